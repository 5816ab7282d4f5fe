// Editing the stored FTP site, logon and password.
#include <optional>
#include <string>
#include <vector>

#include "document/kx_author_doc.h"
#include "publish/ftp_save.h"
#include "publish/ftp_site_tls.h"
#include "secret/secret_wipe.h"

namespace kx {
namespace {

constexpr const char* FTP_SECTION = "FTP Information";

/// "Require TLS" as the settings hold it. A value the program never writes (typed by hand:
/// "yes", "on") is taken as required, never as the weaker setting.
bool StoredRequireTls(CKXAuthorApp& app) {
    if (app.GetProfileIntDefault(FTP_SECTION, "Require TLS", 0) != 0) return true;
    if (!app.GetProfile().HasValue(FTP_SECTION, "Require TLS")) return false;
    std::string text = app.GetProfile().GetString(FTP_SECTION, "Require TLS", "");
    std::erase_if(text, [](char c) { return c == ' ' || c == '\t'; });
    return text != "0";
}

}  // namespace

CFtpSaveCommand::CFtpSaveCommand(CKXAuthorDoc& doc, FtpSaveDialogs& dialogs)
    : m_doc(doc), m_dialogs(dialogs), m_plainLogonGate(std::make_shared<CStoredFtpSiteTls>(*doc.m_pApp, dialogs)) {}

FtpConnectOptions CFtpSaveCommand::OptionsWithStoredTls() const {
    CKXAuthorApp& app = *m_doc.m_pApp;
    FtpConnectOptions options = m_options;
    // Settings that could not be read whole may have lost "Require TLS=1" or a site's "TLS":
    // no logon goes out without TLS then (the profile told the author which lines it could not
    // read).
    options.requireTls = StoredRequireTls(app) || !app.GetProfile().ReadWhole();
    options.caFile = app.GetProfileStringDefault(FTP_SECTION, "CA File", "");
    options.plainLogonGate = m_plainLogonGate;
    return options;
}

void CFtpSaveCommand::OnFtpPathSettings() {
    CKXAuthorApp& app = *m_doc.m_pApp;
    std::vector<std::string> stored;
    FtpSiteSettings values;
    // Without a site and a user the dialog opens empty, the stored password not shown either.
    if (app.GetFtpSettings(stored, false)) {
        values.site = stored[0];
        values.user = stored[1];
        std::optional<std::string> password = app.ReadPassword(FTP_SECTION, "Password");
        values.passwordKnown = password.has_value();
        if (password) values.password.swap(*password);
    }
    // The dialog shows the setting as stored (one typed by hand that cannot be read: required).
    values.requireTls = StoredRequireTls(app);
    values.caFile = app.GetProfileStringDefault(FTP_SECTION, "CA File", "");
    const SecretWipedAtScopeEnd wipe(values.password);
    if (!m_dialogs.EditFtpSite(values)) return;
    app.WriteProfileStringValue(FTP_SECTION, "Site", values.site);
    app.WriteProfileStringValue(FTP_SECTION, "User", values.user);
    if (values.passwordKnown) app.WriteProfileStringValue(FTP_SECTION, "Password", values.password);
    app.WriteProfileIntValue(FTP_SECTION, "Require TLS", values.requireTls ? 1 : 0);
    app.WriteProfileStringValue(FTP_SECTION, "CA File", values.caFile);
}

}  // namespace kx
