// What the settings keep of each FTP site's TLS, and the author's word on a logon without it.
#pragma once

#include <set>
#include <string>

#include "publish/ftp_plain_logon.h"

namespace kx {

class CKXAuthorApp;
class FtpSaveDialogs;

/// The settings' section of the FTP sites, one value per site ("host:port"): FTP_SITE_TOOK_TLS
/// once the site took TLS, FTP_SITE_PLAIN_ALLOWED once the author let its logon go unencrypted
/// from then on.
inline constexpr const char* FTP_SITES_SECTION = "FTP Sites";
inline constexpr const char* FTP_SITE_TOOK_TLS = "TLS";
inline constexpr const char* FTP_SITE_PLAIN_ALLOWED = "Plain";

/// The plain-logon gate of the program's FTP commands. A site that took TLS before is refused
/// without a question, and so is every site while the settings cannot be read whole; a site the author let log on unencrypted from then on is allowed; any
/// other is asked about through the FTP dialogs, and an answer for this time holds for the
/// connections of the command that made the gate. A logon over TLS marks its site as one that
/// took TLS, whatever was allowed before.
class CStoredFtpSiteTls final : public FtpPlainLogonGate {
public:
    CStoredFtpSiteTls(CKXAuthorApp& app, FtpSaveDialogs& dialogs) : m_app(app), m_dialogs(dialogs) {}

    FtpPlainLogon AskPlainLogon(const std::string& site) override;
    void TookTls(const std::string& site) override;

private:
    CKXAuthorApp& m_app;
    FtpSaveDialogs& m_dialogs;
    std::set<std::string> m_allowedThisTime;
};

}  // namespace kx
