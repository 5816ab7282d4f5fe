#include "document/other_pages.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "constants/kx_constants.h"
#include "document/file_bytes.h"
#include "document/kx_author_app.h"
#include "pagegen/page_text.h"
#include "path/path_codec.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

/// How much of a file is read to find the generator line in its head.
constexpr std::size_t HEAD_BYTES = 8192;

bool IsPageName(std::string_view name) {
    const std::string extension = LowerAsciiCp932(CKXAuthorApp::GetExtension(name));
    return extension == ".htm" || extension == ".html";
}

/// The text of a page this program wrote; empty for any other file or one that cannot be read.
std::string ReadOwnPage(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(HEAD_BYTES, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (head.find(KXAUTHOR_GENERATOR_MARK) == std::string::npos) return {};
    std::string rest{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return {};
    return head + rest;
}

bool OpensName(char c) { return c == '"' || c == '\'' || c == '=' || c == '(' || c == '>' || IsTextSpace(c); }

bool ClosesName(char c) {
    return c == '"' || c == '\'' || c == ')' || c == '?' || c == '#' || c == '<' || c == '>' || c == '\\' ||
           IsTextSpace(c);
}

bool NamesAt(std::string_view text, std::string_view name) {
    if (name.empty()) return false;
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        // The byte before is single-byte (below the trail bytes), so the name starts a character.
        if ((at == 0 || OpensName(text[at - 1])) && (end == text.size() || ClosesName(text[end]))) return true;
    }
    return false;
}

}  // namespace

bool PageTextNames(std::string_view lowerText, std::string_view lowerName) {
    if (NamesAt(lowerText, lowerName)) return true;
    const std::string quoted = QuoteSafeAttributeValue(lowerName);
    return quoted != lowerName && NamesAt(lowerText, quoted);
}

void COtherPages::Clear() {
    m_folder.clear();
    m_files.clear();
    m_read.clear();
    m_written.clear();
}

void COtherPages::ReadFolder(std::string_view folder, std::string_view ownPage) {
    m_folder = WithFinalSeparator(std::string(folder));
    std::error_code ec;
    for (fs::directory_iterator it(NativePath(m_folder), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::string name = PathText(it->path().filename());
        if (IsPageName(name) && name != ownPage) {
            std::string text = ReadOwnPage(it->path());
            if (!text.empty()) m_read.push_back({name, LowerAsciiCp932(text)});
        }
        m_files.push_back(std::move(name));
    }
}

void COtherPages::Add(WrittenPage page) { m_written.push_back(std::move(page)); }

std::string COtherPages::PageUsing(std::string_view name, std::string_view source) const {
    const std::string lowerName = LowerAsciiCp932(name);
    for (const ReadPage& page : m_read) {
        if (!EqualIgnoringCaseCp932(page.name, name) && !PageTextNames(page.lowerText, lowerName)) continue;
        for (const std::string& file : m_files) {
            if (EqualIgnoringCaseCp932(file, name) && !SameFileBytes(NativePath(m_folder + file), NativePath(source))) {
                return page.name;
            }
        }
        break;  // the file is not there, or holds the same bytes: every page using it shows the same
    }
    for (const WrittenPage& page : m_written) {
        if (EqualIgnoringCaseCp932(page.name, name)) return page.name;
        for (const OutputFile& file : page.files) {
            if (EqualIgnoringCaseCp932(file.name, name) && !SameFileBytes(NativePath(file.source), NativePath(source))) {
                return page.name;
            }
        }
    }
    return {};
}

}  // namespace kx
