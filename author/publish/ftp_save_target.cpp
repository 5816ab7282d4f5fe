// The choice of the remote folder and page name of a save by FTP.
#include <optional>
#include <string>
#include <vector>

#include "document/doc_messages.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "publish/ftp_save.h"
#include "publish/ftp_save_texts.h"
#include "publish/publish_texts.h"

namespace kx {

bool CFtpSaveCommand::BrowseFtpSaveTarget(std::string_view title, std::string_view proposedName,
                                          std::string& remoteUrl, std::string& fileName) {
    CKXAuthorApp& app = *m_doc.m_pApp;
    DocumentHost& host = app.Host();
    std::vector<std::string> ftp;
    if (!app.GetFtpSettings(ftp, false)) {
        host.ShowMessage(MSG_FTP_NOT_SET, MessageIcon::Exclamation);
        return false;
    }
    // The browse dialog logs on at once: a password that cannot be read stops it (the reason was
    // told) rather than log on without it.
    std::optional<std::string> password = app.ReadPassword("FTP Information", "Password");
    if (!password) return false;
    ftp[2].swap(*password);

    // The online indicator runs while the dialog is connected.
    host.ShowStatusText(MSG_FTP_ONLINE);
    host.StartTimer(TIMER_FTP_ONLINE, TIMER_FTP_ONLINE_MS);
    std::string name(proposedName);
    if (name.empty()) {
        name = DEFAULT_MATERIAL_FILE_TITLE + ".htm";
    } else if (CKXAuthorApp::HasInvalidFileNameChars(name)) {
        name = DEFAULT_MATERIAL_FILE_TITLE + ".htm";
        host.ShowMessage(MSG_NAME_HAS_INVALID_CHARS, MessageIcon::Information);
    }
    const FtpConnectOptions options = OptionsWithStoredTls();
    const FtpBrowseRequest request{.site = ftp[0],
                                   .user = ftp[1],
                                   .password = ftp[2],
                                   .title = std::string(title),
                                   .filter = FTP_BROWSE_FILTER,
                                   .defaultExtension = "htm",
                                   .fileName = name,
                                   .requireTls = options.requireTls,
                                   .caFile = options.caFile,
                                   .plainLogonGate = options.plainLogonGate};
    const std::optional<FtpSaveTarget> target = m_dialogs.BrowseFtpTarget(request);
    host.KillTimer(TIMER_FTP_ONLINE);
    host.ResetStatusText(true);
    if (!target) return false;
    remoteUrl = target->remoteUrl;
    fileName = target->fileName;
    return true;
}

}  // namespace kx
