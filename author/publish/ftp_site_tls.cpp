#include "publish/ftp_site_tls.h"

#include "document/kx_author_app.h"
#include "publish/ftp_save_dialogs.h"

namespace kx {
namespace {

/// What the settings keep of site; reading writes nothing.
std::string StoredSiteTls(const CKXAuthorApp& app, const std::string& site) {
    return app.GetProfile().GetString(FTP_SITES_SECTION, site, "");
}

}  // namespace

FtpPlainLogon CStoredFtpSiteTls::AskPlainLogon(const std::string& site) {
    const std::string stored = StoredSiteTls(m_app, site);
    // A site's "TLS" may be on a line that could not be read: refused as a site that took TLS.
    if (stored == FTP_SITE_TOOK_TLS || !m_app.GetProfile().ReadWhole()) return FtpPlainLogon::Refused;
    if (stored == FTP_SITE_PLAIN_ALLOWED || m_allowedThisTime.contains(site)) return FtpPlainLogon::Allowed;
    switch (m_dialogs.AskPlainLogon(site)) {
        case PlainLogonAnswer::Always:
            m_app.WriteProfileStringValue(FTP_SITES_SECTION, site, FTP_SITE_PLAIN_ALLOWED);
            return FtpPlainLogon::Allowed;
        case PlainLogonAnswer::ThisTime:
            m_allowedThisTime.insert(site);
            return FtpPlainLogon::Allowed;
        case PlainLogonAnswer::No:
            break;
    }
    return FtpPlainLogon::Declined;
}

void CStoredFtpSiteTls::TookTls(const std::string& site) {
    m_allowedThisTime.erase(site);
    if (StoredSiteTls(m_app, site) == FTP_SITE_TOOK_TLS) return;
    m_app.WriteProfileStringValue(FTP_SITES_SECTION, site, FTP_SITE_TOOK_TLS);
}

}  // namespace kx
