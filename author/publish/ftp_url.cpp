// Splitting an ftp:// address into server, folder and file.
#include "publish/ftp_client.h"

#include "text/cp932.h"

namespace kx {

void CFtpClient::ParseFtpUrl(std::string_view address, std::string& server, std::string& folder,
                             std::string& file) {
    server.clear();
    folder.clear();
    file.clear();
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) return;
    std::string_view rest = address.substr(scheme + 3);
    const std::size_t pathStart = rest.find('/');
    std::string_view authority = rest.substr(0, pathStart);
    const std::string_view path = pathStart == std::string_view::npos ? "/" : rest.substr(pathStart);

    // Logon details in the address are not used (the caller gives user and password).
    const std::size_t at = Cp932FindLastOf(authority, "@");
    if (at != std::string_view::npos) authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const std::size_t close = authority.find(']');
        server = authority.substr(0, close == std::string_view::npos ? authority.size() : close + 1);
    } else {
        server = authority.substr(0, authority.find(':'));  // the port is not used either
    }

    const std::size_t lastSlash = path.rfind('/');
    folder = path.substr(0, lastSlash + 1);
    file = path.substr(lastSlash + 1);
}

}  // namespace kx
