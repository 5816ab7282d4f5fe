// Taking an ftp:// address apart.
#include "publish/ftp_url.h"

#include <charconv>

#include "publish/ftp_client.h"
#include "text/cp932.h"

namespace kx {
namespace {

// Stands in for a missing port when two servers are compared; ParseFtpAddress itself leaves a
// missing port at 0.
constexpr int FTP_DEFAULT_PORT = 21;
constexpr int HIGHEST_PORT = 65535;

/// The port text after the server's ':' (0 when empty, -1 when it is not a port number).
int ParsePort(std::string_view text) {
    // Tested first because from_chars reports an error for empty text; "host:" thus gives 0, just
    // as "host" does.
    if (text.empty()) return 0;
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The end test refuses trailing text such as "21x"; a number too large for int arrives here as
    // an error, and "-5" fails the range.
    if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > HIGHEST_PORT) return -1;
    return port;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

FtpAddress ParseFtpAddress(std::string_view address) {
    FtpAddress parts;
    // A site written without its scheme ("host:port") is the server all the same.
    const std::size_t scheme = address.find("://");
    std::string_view rest = scheme == std::string_view::npos ? address : address.substr(scheme + 3);
    if (rest.empty()) return parts;
    const std::size_t pathStart = rest.find('/');
    std::string_view authority = rest.substr(0, pathStart);
    // The path is never empty and starts with '/', which the split at its last slash relies on.
    const std::string_view path = pathStart == std::string_view::npos ? "/" : rest.substr(pathStart);

    // The last '@' ends the logon part, so "me@corp:pw@host" leaves "host". The search is
    // CP932-aware because 0x40, the code of '@', can also be the second byte of a two-byte
    // character.
    const std::size_t at = Cp932FindLastOf(authority, "@");
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view port;
    // A bracketed IPv6 address holds colons of its own, so the port is looked for only behind the
    // ']': "[::1]:2121" gives "[::1]" and 2121. Without a ']' the whole text is the server.
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        const std::size_t hostEnd = close == std::string_view::npos ? authority.size() : close + 1;
        parts.server = authority.substr(0, hostEnd);
        if (hostEnd < authority.size()) {
            port = authority.substr(hostEnd);
            // Text after ']' that does not start with ':' is replaced by "x", which ParsePort
            // turns into -1.
            port = port.front() == ':' ? port.substr(1) : std::string_view("x");
        }
    } else {
        const std::size_t colon = authority.find(':');
        parts.server = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    parts.port = ParsePort(port);

    // "/a/b.htm" splits into "/a/" and "b.htm"; "/a/" leaves the file empty.
    const std::size_t lastSlash = path.rfind('/');
    parts.folder = path.substr(0, lastSlash + 1);
    parts.file = path.substr(lastSlash + 1);
    return parts;
}

// A port of -1 is left out just like 0, so the result does not show that the port was bad.
std::string FtpServerAddress(const FtpAddress& address) {
    return "ftp://" + address.server + (address.port > 0 ? ":" + std::to_string(address.port) : std::string());
}

std::string FtpFileAddress(std::string_view address, std::string_view name) {
    const FtpAddress parts = ParseFtpAddress(address);
    return FtpServerAddress(parts) + parts.folder + std::string(name);
}

bool IsSameFtpServer(std::string_view address, std::string_view other) {
    const FtpAddress a = ParseFtpAddress(address);
    const FtpAddress b = ParseFtpAddress(other);
    // Without this test two addresses lacking a server, or two with bad ports (-1 on both sides),
    // would compare as equal.
    if (a.server.empty() || b.server.empty() || a.port < 0 || b.port < 0) return false;
    const auto effective = [](int port) { return port == 0 ? FTP_DEFAULT_PORT : port; };
    return EqualIgnoringAsciiCase(a.server, b.server) && effective(a.port) == effective(b.port);
}

// The port is not handed on. The outputs are assigned only after the parsing has copied its parts,
// so address may view one of them.
void CFtpClient::ParseFtpUrl(std::string_view address, std::string& server, std::string& folder,
                             std::string& file) {
    FtpAddress parts = ParseFtpAddress(address);
    server = std::move(parts.server);
    folder = std::move(parts.folder);
    file = std::move(parts.file);
}

}  // namespace kx
