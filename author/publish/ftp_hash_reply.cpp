#include "publish/ftp_hash_reply.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "publish/file_digest.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

/// A byte position: decimal digits only.
std::optional<std::uint64_t> Position(std::string_view text) {
    std::uint64_t value = 0;
    if (text.empty() || !std::ranges::all_of(text, [](unsigned char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

/// Whether range ("start-end") covers the whole file of size bytes and nothing else.
bool CoversWholeFile(std::string_view range, std::uint64_t size) {
    const std::size_t dash = range.find('-');
    if (dash == std::string_view::npos) return false;
    const std::optional<std::uint64_t> start = Position(range.substr(0, dash));
    const std::optional<std::uint64_t> end = Position(range.substr(dash + 1));
    if (!start || !end || *start != 0) return false;
    // A server that names the last byte gives size - 1; an empty file has none and is 0-0.
    return *end == size || (size > 0 && *end == size - 1);
}

}  // namespace

std::optional<std::string> WholeFileDigest(std::string_view reply, std::string_view algorithm, std::uint64_t size) {
    if (!reply.starts_with("213 ")) return std::nullopt;
    std::istringstream fields{std::string(reply.substr(4))};
    std::string named, range, hex;
    fields >> named >> range >> hex;
    if (!EqualIgnoringCaseCp932(named, algorithm) || !CoversWholeFile(range, size)) return std::nullopt;
    if (hex.size() != DigestHexLength(algorithm) ||
        !std::ranges::all_of(hex, [](unsigned char c) { return std::isxdigit(c) != 0; })) {
        return std::nullopt;
    }
    std::ranges::transform(hex, hex.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return hex;
}

}  // namespace kx
