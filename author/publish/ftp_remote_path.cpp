#include "publish/ftp_remote_path.h"

#include "text/cp932.h"

namespace kx {
namespace {

/// A byte that can follow a lead byte in a two-byte character of code page 932.
constexpr bool IsCp932TrailByte(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

}  // namespace

bool IsSafeRemoteName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // A control character ends or splits an FTP command whatever byte stands before it.
        if (c < 0x20 || c == 0x7F) return false;
        if (IsCp932LeadByte(c) && i + 1 < name.size() && IsCp932TrailByte(static_cast<unsigned char>(name[i + 1]))) {
            ++i;  // a trail byte may be '\\' or any other value of its range
            continue;
        }
        if (c == '/' || c == '\\') return false;
    }
    return true;
}

std::optional<std::string> CheckedRemoteFolder(std::string_view folder) {
    if (folder.empty() || folder.front() != '/') return std::nullopt;
    std::string checked = "/";
    std::string_view rest = folder.substr(1);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (!IsSafeRemoteName(part)) return std::nullopt;
        checked.append(part).push_back('/');
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
    return checked;
}

bool IsSafeServerName(std::string_view server) {
    if (server.empty()) return false;
    if (server.front() == '[') {
        if (server.size() < 3 || server.back() != ']') return false;
        for (char c : server.substr(1, server.size() - 2)) {
            const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!hex && c != ':' && c != '.') return false;
        }
        return true;
    }
    for (char c : server) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        c == '.' || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace kx
