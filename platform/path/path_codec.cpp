/*
 * Works on paths as CP932 text and turns them into native UTF-8 paths and back. The text functions
 * only look at bytes, stepping over two-byte characters whole; the disk is asked only by the two
 * checks at the end. Both go through NativePath and take its empty result as "names nothing", so a
 * Windows-only path never reaches the file system.
 */
#include "path/path_codec.h"

#include "text/cp932.h"

#include <algorithm>
#include <system_error>

namespace kx {
namespace {

constexpr std::string_view kSeparators = "\\/";

bool HasDriveLetter(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

/// Replaces the single-byte character from by to, leaving two-byte characters alone.
std::string ReplaceSeparator(std::string_view text, char from, char to) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        const auto c = static_cast<unsigned char>(out[i]);
        // The second byte of a character can equal '\', so both are skipped; a lone lead byte at
        // the end just ends the loop.
        if (IsCp932LeadByte(c)) {
            i += 2;
            continue;
        }
        if (out[i] == from) out[i] = to;
        ++i;
    }
    return out;
}

}  // namespace

std::string GetFolderPart(std::string_view path) {
    const std::size_t last = Cp932FindLastOf(path, kSeparators);
    if (last == std::string_view::npos) {
        // "C:pic.gif" has no separator, yet its folder part is "C:".
        return HasDriveLetter(path) ? std::string(path.substr(0, 2)) : std::string();
    }
    return std::string(path.substr(0, last + 1));
}

std::string GetFileName(std::string_view path, bool titleOnly) {
    std::string_view name = path;
    const std::size_t last = Cp932FindLastOf(path, kSeparators);
    if (last != std::string_view::npos) {
        name = path.substr(last + 1);
    } else if (HasDriveLetter(path)) {
        name = path.substr(2);
    }
    if (titleOnly) {
        // Searched in the name alone, so a dot in a folder does not count: "a.b/pic" stays "pic",
        // and "x.tar.gz" gives "x.tar".
        const std::size_t dot = Cp932FindLastOf(name, ".");
        if (dot != std::string_view::npos) name = name.substr(0, dot);
    }
    return std::string(name);
}

bool IsWindowsOnlyPathText(std::string_view path) {
    return HasDriveLetter(path) || path.starts_with("\\\\");
}

bool IsAbsolutePathText(std::string_view path) {
    return IsWindowsOnlyPathText(path) || path.starts_with('/');
}

bool IsContainedRelativePathText(std::string_view path) {
    // A single leading '\' is refused here, as IsAbsolutePathText knows only the double one.
    if (path.empty() || kSeparators.find(path.front()) != std::string_view::npos ||
        IsAbsolutePathText(path)) {
        return false;
    }
    if (path.size() >= 2 && path[1] == ':') return false;  // a drive letter of any kind
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        // Trail bytes of two-byte characters are never separators.
        while (end < path.size() && kSeparators.find(path[end]) == std::string_view::npos) {
            end += IsCp932LeadByte(static_cast<unsigned char>(path[end])) ? 2 : 1;
        }
        // Only a whole part counts: "a/.." is refused, "..a" passes. A lone lead byte at the end
        // puts end one past the text, hence the min.
        if (path.substr(start, std::min(end, path.size()) - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

bool EndsWithSeparator(std::string_view path) {
    // Without the empty check, size() - 1 would wrap to npos and an empty path would pass.
    return !path.empty() && Cp932FindLastOf(path, "\\/") == path.size() - 1;
}

std::string WithFinalSeparator(std::string path) {
    if (!path.empty() && !EndsWithSeparator(path)) path += '/';
    return path;
}

bool IsPlainFileNameText(std::string_view name) {
    return name != "." && IsContainedRelativePathText(name) && GetFileName(name, false) == name;
}

std::filesystem::path NativePath(std::string_view pathText) {
    if (pathText.empty() || IsWindowsOnlyPathText(pathText)) return {};
    // Separators are replaced while the text is still CP932, since ReplaceSeparator would misread
    // UTF-8 bytes as lead bytes.
    const std::string utf8 = ToUtf8(ReplaceSeparator(pathText, '\\', '/'));
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathText(const std::filesystem::path& native) {
    const std::u8string utf8 = native.u8string();
    return ToCp932(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

std::string ToStoredSeparators(std::string_view pathText) {
    return ReplaceSeparator(pathText, '/', '\\');
}

bool PathTextExists(std::string_view pathText) {
    const std::filesystem::path native = NativePath(pathText);
    std::error_code ec;
    // With ec, a failed query gives false instead of throwing.
    return !native.empty() && std::filesystem::exists(native, ec);
}

bool PathTextIsRegularFile(std::string_view pathText) {
    const std::filesystem::path native = NativePath(pathText);
    std::error_code ec;
    return !native.empty() && std::filesystem::is_regular_file(native, ec);
}

}  // namespace kx
