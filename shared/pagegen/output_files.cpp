// The files a page refers to: image references inside HTML text redirected to copies beside
// the page, captured and pasted images moved into the document's folder, and click areas
// scaled to the size their figure is shown at.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>

#include "document/file_copy.h"
#include "document/kx_author_doc.h"
#include "pagegen/click_area_entry.h"
#include "pagegen/page_text.h"
#include "path/path_codec.h"
#include "text/cp932.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

/// A captured picture is given up after this many names of its own, each taken.
constexpr int kCopyNames = 10000;

constexpr std::string_view FILE_URL_PREFIX = "file:///";

/// a x b / c rounded to the nearest integer (halves away from zero) with a 64-bit product;
/// -1 when c is 0 or the result leaves the int range.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t magnitude = static_cast<std::uint64_t>(product < 0 ? -product : product);
    const std::uint64_t divisor = static_cast<std::uint64_t>(std::llabs(c));
    const std::uint64_t quotient = (magnitude + divisor / 2) / divisor;
    if (quotient > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return -1;
    return negative ? -static_cast<int>(quotient) : static_cast<int>(quotient);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && IsTextSpace(text[pos])) ++pos;
    return pos;
}

/// Where the "img" of an image tag's inside ends: "img" followed by a blank or a tab.
std::size_t FindImageName(std::string_view inside) {
    for (std::size_t at = inside.find("img"); at != std::string_view::npos;
         at = inside.find("img", at + 1)) {
        if (at + 3 < inside.size() && IsBlank(inside[at + 3])) return at + 3;
    }
    return std::string_view::npos;
}

bool SameFolder(std::string_view a, std::string_view b) {
    return LowerAsciiCp932(PathText(NativePath(a))) == LowerAsciiCp932(PathText(NativePath(b)));
}

}  // namespace

std::string CKXAuthorDoc::FileUrlToPath(std::string_view url) {
    if (url.substr(0, FILE_URL_PREFIX.size()) != FILE_URL_PREFIX) return std::string(url);
    std::string_view rest = url.substr(FILE_URL_PREFIX.size());
    std::string path;
    for (std::size_t at; (at = rest.find("%20")) != std::string_view::npos;) {
        path.append(rest.substr(0, at));
        path += ' ';
        rest.remove_prefix(at + 3);
    }
    path.append(rest);
    return path;
}

void CKXAuthorDoc::ConvertHtmlFileLinks(
    std::string& html, std::vector<std::string>& files,
    const std::function<std::optional<std::string>(const std::string&)>& nameOf) {
    std::size_t scan = 0;
    for (;;) {
        const std::string lower = LowerAsciiCp932(html);
        const std::size_t open = lower.find('<', scan);
        if (open == std::string::npos) return;
        const std::size_t close = lower.find('>', open + 1);
        if (close == std::string::npos) return;
        scan = close;

        const std::string_view inside = std::string_view(lower).substr(open + 1, close - open - 1);
        const std::size_t afterName = FindImageName(inside);
        if (afterName == std::string_view::npos) continue;
        const std::size_t src = inside.find("src", afterName);
        if (src == std::string_view::npos) return;
        std::size_t at = SkipBlanks(inside, src + 3);
        if (at >= inside.size() || inside[at] != '=') return;
        at = SkipBlanks(inside, at + 1);
        if (at >= inside.size() || inside[at] != '"') return;
        const std::size_t end = inside.find('"', at + 1);
        if (end == std::string_view::npos || end == at + 1) return;
        const std::string_view lowerValue = inside.substr(at + 1, end - at - 1);

        // The value as written, at the place of the source's value (an attribute before it may
        // hold the same text).
        const std::size_t valueAt = open + 1 + at + 1;
        const std::string value = html.substr(valueAt, lowerValue.size());
        std::optional<std::string> name;
        try {
            files.push_back(FileUrlToPath(value));
            if (nameOf) name = nameOf(files.back());
        } catch (const std::bad_alloc&) {
            return;
        }
        std::string quoted(1, '"');
        quoted += name ? *name : CKXAuthorApp::GetFileName(value, false);
        quoted += '"';
        html.replace(valueAt - 1, value.size() + 2, quoted);
        scan = scan + quoted.size() - (value.size() + 2);
    }
}

int CKXAuthorDoc::CountTempImageFiles(bool bLocalOnly) {
    std::string imageFolder;
    m_pApp->GetImageFolder(imageFolder);
    int count = 0;
    for (const ItemNode& node : m_items) {
        if (node.Kind != ITEM_IMAGE) continue;
        ImageRecord record;
        GetImageRecord(node.RecordIndex, record);
        if (bLocalOnly && record.FileIsLocal == 0) continue;
        if (SameFolder(CKXAuthorApp::GetFolderPart(record.Path), imageFolder)) ++count;
    }
    return count;
}

bool CKXAuthorDoc::CopyTempImageFiles(std::string_view documentPath, int* pCopied) {
    const std::string documentFolder = CKXAuthorApp::GetFolderPart(documentPath);
    std::string imageFolder;
    m_pApp->GetImageFolder(imageFolder);
    for (const ItemNode& node : m_items) {
        if (node.Kind != ITEM_IMAGE) continue;
        ImageRecord record;
        GetImageRecord(node.RecordIndex, record);
        const std::string source = record.Path.str();
        if (!CKXAuthorApp::FileExists(source) ||
            !SameFolder(CKXAuthorApp::GetFolderPart(source), imageFolder)) {
            continue;
        }
        // The name is taken by the finished copy itself, never over a file: one that another
        // program puts there meanwhile stays as it is, and the copy takes the next name (the
        // names of MakeUniqueFileName). A failed copy leaves nothing behind.
        const std::string first = documentFolder + CKXAuthorApp::GetFileName(source, false);
        const std::string title = documentFolder + CKXAuthorApp::GetFileName(source, true);
        const std::string extension = CKXAuthorApp::GetExtension(source);
        std::string target;
        int error = EEXIST;
        for (int n = 1; error == EEXIST && n <= kCopyNames; ++n) {
            target = n == 1 ? first : title + std::to_string(n) + extension;
            if (!CKXAuthorApp::FileExists(target)) error = CopyFileThroughNewFile(NativePath(source), NativePath(target), false);
        }
        if (error != 0) return false;
        record.Path = target;
        SetImageRecord(node.RecordIndex, record);
        if (pCopied) ++*pCopied;
    }
    return true;
}

void CKXAuthorDoc::ScaleClickAreas(std::string_view imagePath, int width, int height, int count,
                                   ClickAreaEntry* areas) {
    const PixelSize natural = GetMediaFileSize(imagePath);
    if (natural.Width <= 0 || natural.Height <= 0) return;  // no size to scale from
    for (int i = 0; i < count; ++i) {
        ClickAreaEntry& area = areas[i];
        area.Left = MulDiv(width, area.Left, natural.Width);
        area.Right = MulDiv(width, area.Right, natural.Width);
        area.Top = MulDiv(height, area.Top, natural.Height);
        area.Bottom = MulDiv(height, area.Bottom, natural.Height);
    }
}

}  // namespace kx
