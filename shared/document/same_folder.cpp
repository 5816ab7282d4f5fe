#include "document/same_folder.h"

#include <cstddef>
#include <filesystem>
#include <system_error>

#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

/// The text without its trailing separators (a trail byte is never one: it follows a lead
/// byte, which the caller's comparison steps over together with it).
std::string_view WithoutTrailingSeparators(std::string_view text) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            ++i;
            end = i + 1;
        } else if (!IsSeparator(text[i])) {
            end = i + 1;
        }
    }
    // Keep the separators that are the whole text ("/" is the root folder).
    return end == 0 ? text.substr(0, text.empty() ? 0 : 1) : text.substr(0, end);
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// Whether the two texts, as they are written, name the same folder.
bool IsSameFolderText(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty() || a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (IsCp932LeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
            ++i;
        } else if (IsSeparator(a[i])) {
            if (!IsSeparator(b[i])) return false;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsSameFolder(std::string_view a, std::string_view b) {
    a = WithoutTrailingSeparators(a);
    b = WithoutTrailingSeparators(b);
    if (a.empty() || b.empty()) return false;
    if (IsSameFolderText(a, b)) return true;
    // The same folder reached another way: through a link, "//" or "/./".
    std::error_code error;
    const std::filesystem::path first = NativePath(a);
    const std::filesystem::path second = NativePath(b);
    return !first.empty() && !second.empty() && std::filesystem::equivalent(first, second, error) && !error;
}

}  // namespace kx
