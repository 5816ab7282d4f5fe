/*
 * Runs the FTP dialogs modally and turns their outcome into plain values. A dialog lives on the
 * stack for one call, is filled from the request or settings, and is read back only after OK, so a
 * cancel leaves the caller's values untouched. Editing a site and asking for a logon share one
 * routine, told apart by whether the site is fixed.
 */
#include "shell/ftp_save_dialogs_wx.h"

#include <wx/msgdlg.h>

#include <algorithm>

#include "gui/program_dialogs.h"
#include "publish/ftp_save_texts.h"
#include "shell/ftp_dialogs_wx.h"
#include "shell/wx_text.h"

namespace kx {

std::optional<FtpSaveTarget> WxFtpSaveDialogs::BrowseFtpTarget(const FtpBrowseRequest& request) {
    CFtpBrowseDialog dialog;
    dialog.SetConnection(request.site, request.user, request.password.c_str());
    dialog.SetTitle(request.title);
    dialog.SetFilter(request.filter);
    dialog.SetDefaultExt(request.defaultExtension);
    dialog.SetFileName(request.fileName);
    // Works on a copy, so the TLS demands and logon gate of this request do not stay in m_options
    // for the next.
    FtpConnectOptions options = m_options;
    options.requireTls = request.requireTls;
    options.caFile = request.caFile;
    options.plainLogonGate = request.plainLogonGate;
    dialog.SetConnectOptions(options);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return FtpSaveTarget{dialog.m_strResultUrl, dialog.m_strResultName};
}

namespace {

/// The site dialog on values; on OK they take the author's (the site stays when it is fixed).
bool RunSiteDialog(FtpSiteSettings& values, bool siteFixed) {
    CFtpSiteDialog dialog;
    dialog.m_strSite = values.site;
    dialog.m_strUser = values.user;
    dialog.m_strPassword = values.password;
    dialog.m_bPasswordUnknown = !values.passwordKnown;
    dialog.m_bRequireTls = values.requireTls;
    dialog.m_strCaFile = values.caFile;
    if (siteFixed) dialog.SetSiteFixed();
    if (dialog.ShowModal() != wxID_OK) return false;
    // With a fixed site only the logon comes back; address, TLS and CA file stay as given.
    if (!siteFixed) values.site = dialog.m_strSite;
    values.user = dialog.m_strUser;
    if (!siteFixed) {
        values.requireTls = dialog.m_bRequireTls;
        values.caFile = dialog.m_strCaFile;
    }
    // Assignment alone could leave old password characters in memory, so they are overwritten
    // first.
    std::fill(values.password.begin(), values.password.end(), '\0');
    values.password = dialog.m_strPassword;
    // False only when the stored password was unreadable and nothing was typed; a known password
    // that was emptied still counts as known.
    values.passwordKnown = !dialog.m_bPasswordUnknown || !dialog.m_strPassword.empty();
    return true;
}

}  // namespace

bool WxFtpSaveDialogs::EditFtpSite(FtpSiteSettings& values) { return RunSiteDialog(values, false); }

bool WxFtpSaveDialogs::AskFtpLogon(FtpSiteSettings& values) { return RunSiteDialog(values, true); }

PlainLogonAnswer WxFtpSaveDialogs::AskPlainLogon(const std::string& site) {
    wxMessageDialog box(CProgramDialogs::WindowAQuestionBlocks(), ToWx(FtpPlainLogonQuestion(site)), AppTitle(),
                        wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
    box.SetYesNoCancelLabels(ToWx(FTP_PLAIN_LOGON_THIS_TIME), ToWx(FTP_PLAIN_LOGON_ALWAYS), ToWx(FTP_PLAIN_LOGON_NO));
    // The buttons are relabelled, so wxID_NO means always, not refusal; Cancel falls to the
    // default.
    switch (box.ShowModal()) {
        case wxID_YES:
            return PlainLogonAnswer::ThisTime;
        case wxID_NO:
            return PlainLogonAnswer::Always;
        default:
            return PlainLogonAnswer::No;
    }
}

}  // namespace kx
