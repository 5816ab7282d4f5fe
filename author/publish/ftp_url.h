// The parts of an ftp:// address and the comparison of the servers two addresses name.
#pragma once

#include <string>
#include <string_view>

namespace kx {

/// An ftp:// address taken apart. Texts are CP932.
struct FtpAddress {
    std::string server;  ///< host name or address ("[...]" for IPv6)
    int port = 0;        ///< 0: none given; -1: one that is not a port number (1 to 65535)
    std::string folder;  ///< the path up to and including its last '/'
    std::string file;    ///< the rest of the path
};

/// Splits "ftp://[user@]server[:port]/folder/.../file". Logon details in the address are
/// dropped (the caller gives user and password). An address without a path has the folder "/";
/// one without "://" is read as if "ftp://" stood before it, as a site is often written; an
/// empty one gives empty parts.
[[nodiscard]] FtpAddress ParseFtpAddress(std::string_view address);

/// "ftp://server[:port]" of a taken-apart address, the port only when one was given: the
/// server as the author types it, without logon details.
[[nodiscard]] std::string FtpServerAddress(const FtpAddress& address);

/// The address of the file name in the folder of address, as the author types it
/// ("ftp://server[:port]/folder/name"): the address's own last component and any logon details
/// in it are left out.
[[nodiscard]] std::string FtpFileAddress(std::string_view address, std::string_view name);

/// True when both addresses name the same server on the same port: host names compared without
/// regard to case, a missing port standing for the protocol's own (21). False when either names
/// no server or a port that is not a number.
[[nodiscard]] bool IsSameFtpServer(std::string_view address, std::string_view other);

}  // namespace kx
