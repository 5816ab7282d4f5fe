// Who decides whether a logon may go to an FTP server without TLS.
#pragma once

#include <string>

namespace kx {

/// The answer for a server that refused TLS before the logon.
enum class FtpPlainLogon {
    Allowed,   ///< the logon and the files go unencrypted
    Declined,  ///< the author said no: nothing is sent and nothing more is said
    Refused,   ///< the site took TLS before: its refusal now is a failure to tell
};

/// Asked by a connection whose server (or anything on the way to it) refused TLS, before the
/// logon goes out unencrypted; told of every logon that went over TLS. The site is
/// "host:port" (the host in lower case, the port the one connected to).
class FtpPlainLogonGate {
public:
    virtual ~FtpPlainLogonGate() = default;
    virtual FtpPlainLogon AskPlainLogon(const std::string& site) = 0;
    virtual void TookTls(const std::string& site) = 0;
};

}  // namespace kx
