// Saving the material as a Web page on an FTP server, and the stored FTP site it logs on with.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "publish/ftp_connection.h"
#include "publish/ftp_save_dialogs.h"

namespace kx {

class CKXAuthorDoc;

/// The save of the open material as a Web page on an FTP server: the command with its checks,
/// summary and browse dialog, and the engine that writes the page into a private temporary
/// folder and uploads it with its media and support files; and the command that edits the stored
/// FTP site. The temporary page and its folder are removed when the engine returns, whatever
/// happened. Made by its user for one document and its dialogs (neither owned).
class CFtpSaveCommand {
public:
    /// A server that refuses TLS gets the logon unencrypted only as the settings or the author
    /// allow it (CStoredFtpSiteTls), an answer for this time holding for the command.
    CFtpSaveCommand(CKXAuthorDoc& doc, FtpSaveDialogs& dialogs);

    /// Command 32813: the SCORM questions, the gate of a Web output, the browse dialog, the
    /// upload and its closing message. A stop in the checks, the summary or the dialog ends
    /// without a further message, and so does a copy cancelled before every file took its name
    /// (one cancelled later says that the new page stands); a failed save ends with the list
    /// of files that were not uploaded or with the failure message.
    void OnSaveAsWebPageByFtp();

    /// Writes the page as fileName into the temporary folder and uploads it, every media file it
    /// refers to and the support files (the runtime page only with bWithRuntimePage) into the
    /// folder of remoteUrl (an ftp:// address; its last component is not used) with the stored
    /// logon when remoteUrl names the stored site's server and port, else with the logon the
    /// author gives for that server in the logon dialog (its Cancel gives 1, nothing written);
    /// statusText is shown in the status bar meanwhile. 0 when every file was uploaded, 1
    /// when the author cancelled the copy, -1 on failure: errorText then lists the files that
    /// were not uploaded, or is empty when the failure was told otherwise or not at all. A cancel
    /// that came once every file had taken its name (while the files sent were read back) gives
    /// 1 with errorText saying the new page stands and which files were left unread; the page
    /// counts as written then. An empty fileName is taken from remoteUrl.
    int SaveByFtp(std::string_view remoteUrl, std::string_view fileName, std::string_view statusText,
                  std::string& errorText, bool bWithRuntimePage);

    /// The stored FTP settings and the browse dialog with the status text and the online
    /// indicator while it is open; proposedName becomes the default page name when it is empty
    /// or cannot be a file name (the latter is told). False when the settings are missing (told)
    /// or the dialog did not end with a choice.
    bool BrowseFtpSaveTarget(std::string_view title, std::string_view proposedName,
                             std::string& remoteUrl, std::string& fileName);

    /// Command 32791: the FTP site dialog on the stored site, user and password; on OK they are
    /// stored in this order (the password in the secret store), else nothing changes.
    void OnFtpPathSettings();

    /// How the upload reaches its server (the port, passive mode and the waits).
    void SetConnectOptions(const FtpConnectOptions& options) { m_options = options; }
    /// Whether the save asks the author before a file of the page takes a name that another
    /// material's page in the server folder uses for other bytes (on by default; a batch gives
    /// such a file a name of its own without asking).
    void SetAsksAboutOtherPages(bool ask) { m_asksAboutOtherPages = ask; }
    /// The plain-logon gate of a command that saves more than once (the batch), so that an answer
    /// for this time holds for all its saves.
    void SetPlainLogonGate(std::shared_ptr<FtpPlainLogonGate> gate) { m_plainLogonGate = std::move(gate); }

private:
    /// The connection options with the stored TLS settings ("Require TLS", "CA File") and the
    /// command's plain-logon gate.
    [[nodiscard]] FtpConnectOptions OptionsWithStoredTls() const;

    CKXAuthorDoc& m_doc;
    FtpSaveDialogs& m_dialogs;
    FtpConnectOptions m_options;
    std::shared_ptr<FtpPlainLogonGate> m_plainLogonGate;
    bool m_asksAboutOtherPages = true;
};

}  // namespace kx
