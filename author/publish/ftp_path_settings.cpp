// Editing the stored FTP site, logon and password.
#include <string>
#include <vector>

#include "document/kx_author_doc.h"
#include "publish/ftp_save.h"

namespace kx {
namespace {

constexpr const char* FTP_SECTION = "FTP Information";

}  // namespace

FtpConnectOptions CFtpSaveCommand::OptionsWithStoredTls() const {
    CKXAuthorApp& app = *m_doc.m_pApp;
    FtpConnectOptions options = m_options;
    options.requireTls = app.GetProfileIntDefault(FTP_SECTION, "Require TLS", 0) != 0;
    options.caFile = app.GetProfileStringDefault(FTP_SECTION, "CA File", "");
    return options;
}

void CFtpSaveCommand::OnFtpPathSettings() {
    CKXAuthorApp& app = *m_doc.m_pApp;
    std::vector<std::string> stored;
    FtpSiteSettings values;
    if (app.GetFtpSettings(stored)) values = FtpSiteSettings{stored[0], stored[1], stored[2]};
    const FtpConnectOptions tls = OptionsWithStoredTls();
    values.requireTls = tls.requireTls;
    values.caFile = tls.caFile;
    if (!m_dialogs.EditFtpSite(values)) return;
    app.WriteProfileStringValue(FTP_SECTION, "Site", values.site);
    app.WriteProfileStringValue(FTP_SECTION, "User", values.user);
    app.WriteProfileStringValue(FTP_SECTION, "Password", values.password);
    app.WriteProfileIntValue(FTP_SECTION, "Require TLS", values.requireTls ? 1 : 0);
    app.WriteProfileStringValue(FTP_SECTION, "CA File", values.caFile);
}

}  // namespace kx
