// The body of an HTML page: cut out of a text, or read from a file.
#include "document/kx_author_doc.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

#include "pagegen/page_text.h"
#include "path/path_codec.h"

namespace kx {
namespace {

/// The text and its upper-cased twin, cut alike: markers are found in the twin and the cuts
/// applied to both, so the text keeps its letter case. No marker ("<", ">") can be the trail
/// byte of a two-byte character, and the twin leaves trail bytes as they are.
struct TwinText {
    std::string text;
    std::string upper;

    explicit TwinText(std::string_view original) : text(original), upper(UpperCaseAscii(original)) {}

    void DropFront(std::size_t count) {
        text.erase(0, count);
        upper.erase(0, count);
    }
    void KeepFront(std::size_t count) {
        text.resize(count);
        upper.resize(count);
    }
    void DropLeadingSpace() {
        std::size_t n = 0;
        while (n < upper.size() && IsTextSpace(upper[n])) ++n;
        DropFront(n);
    }
};

}  // namespace

void CKXAuthorDoc::ExtractHtmlBody(std::string& html) {
    TwinText body(html);
    // Past the body tag: the first tag, after "<" and white space, that starts with "body".
    for (;;) {
        const std::size_t open = body.upper.find('<');
        if (open == std::string::npos) return;
        body.DropFront(open + 1);
        body.DropLeadingSpace();
        if (body.upper.starts_with("BODY")) {
            body.DropFront(4);
            break;
        }
    }
    const std::size_t firstTag = body.upper.find('<');
    if (firstTag == std::string::npos) return;
    body.DropFront(firstTag);
    const std::size_t end = body.upper.find("</BODY>");
    if (end == std::string::npos) return;
    body.KeepFront(end);
    const std::size_t lastClose = body.upper.rfind('>');
    if (lastClose == std::string::npos) return;
    body.KeepFront(lastClose + 1);
    html = std::move(body.text);
}

void CKXAuthorDoc::ReadHtmlFileBody(std::string_view path, std::string& out) {
    const std::filesystem::path file = NativePath(path);
    std::error_code ec;
    // Only regular files: a pipe or device could block or never end.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return;
    // The page is a C string: it ends at its first zero byte.
    text.resize(std::min(text.size(), text.find('\0')));
    ExtractHtmlBody(text);
    out = std::move(text);
}

}  // namespace kx
