// Saving the material as a Web page on an FTP server: the command, and the engine that writes
// the page into a temporary folder and uploads it with every file it needs.
#include "publish/ftp_save.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "constants/kx_constants.h"
#include "document/doc_messages.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "document/output_folder.h"
#include "pagegen/program_file.h"
#include "path/path_codec.h"
#include "path/part_file_name.h"
#include "publish/ftp_client.h"
#include "publish/ftp_output_folder.h"
#include "publish/ftp_remote_path.h"
#include "publish/ftp_save_texts.h"
#include "publish/ftp_store_guard.h"
#include "publish/ftp_texts.h"
#include "publish/ftp_upload_texts.h"
#include "publish/ftp_url.h"
#include "publish/output_gate.h"
#include "publish/publish_texts.h"
#include "secret/secret_wipe.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

/// SoundRecord::Display of a sound shown with the standard sound icon.
constexpr int SOUND_SHOWS_ICON = 1;

/// The temporary folder of one upload beside the temporary name it was made from, in the
/// application's private temporary folder. Removed with its contents, and the placeholder of
/// the name with it, when it goes out of scope.
class FtpTempFolder {
public:
    explicit FtpTempFolder(const std::string& tempName)
        : m_placeholder(CKXAuthorApp::ChangeExtension(tempName, ".tmp")),
          m_folder(CKXAuthorApp::GetFolderPart(tempName) + FTP_TEMP_FOLDER) {
        std::error_code ignored;  // an existing folder is used as it is
        fs::create_directory(NativePath(m_folder), ignored);
    }
    ~FtpTempFolder() {
        std::error_code ignored;
        fs::remove_all(NativePath(m_folder), ignored);
        fs::remove(NativePath(m_placeholder), ignored);
    }
    FtpTempFolder(const FtpTempFolder&) = delete;
    FtpTempFolder& operator=(const FtpTempFolder&) = delete;

    /// The folder's path text, ending with its separator.
    [[nodiscard]] const std::string& Folder() const { return m_folder; }

private:
    std::string m_placeholder;
    std::string m_folder;
};

/// Appends the program's support files the page needs to the upload list: the runtime page of
/// the target browser (when asked), the sound icon and the answer marks. Throws bad_alloc.
void AppendSupportFiles(CKXAuthorDoc& doc, bool bWithRuntimePage) {
    const CKXAuthorApp& app = *doc.m_pApp;
    std::vector<std::string>& paths = doc.m_outputPaths;
    if (bWithRuntimePage) {
        const int browser = app.GetTargetBrowser() == BROWSER_NETSCAPE ? BROWSER_NETSCAPE : BROWSER_IE;
        paths.push_back(ProgramFilePath(app, RUNTIME_ASP_PAGES[browser]));
    }
    if (doc.CountSoundItemsWithValue(SOUND_SHOWS_ICON) > 0) {
        paths.push_back(ProgramFilePath(app, SOUND_ICON_FILE));
    }
    RootRecord root;
    doc.GetRootRecord(0, root);
    if (root.ShowRightWrong == 1) {
        for (const std::string* name : {&CORRECT_MARK_IMAGE, &WRONG_MARK_IMAGE, &SPACER_IMAGE}) {
            paths.push_back(ProgramFilePath(app, *name));
        }
    }
}

/// The note for the author on the files of names that the folder holds under a ".kxold-" name
/// alone: a save ended between its two renames left each there, its own name missing. Each line
/// names both. A name the aside name may hold cut short is said to be so, and is told whatever
/// the folder holds: a file whose name starts so may be another file of a name alike (as
/// "...1.gif" beside "...2.gif") as well as its own, and nothing the folder shows tells which;
/// where there is such a file, the line says so. Empty when there is none.
std::string FtpAsideFilesNote(const std::vector<std::string>& names) {
    constexpr std::string_view prefix = ".kxold-";
    std::string lines;
    for (const std::string& aside : names) {
        const std::optional<std::string> name = NameOfPartFile(aside, prefix);
        if (!name) continue;
        if (!PartFileRestMayBeCut(*name, prefix)) {
            if (!FolderHoldsName(names, *name)) lines += "  " + aside + " -> " + *name + "\n";
            continue;
        }
        const bool alike = std::any_of(names.begin(), names.end(), [&](const std::string& other) {
            return !NameOfPartFile(other, prefix) && PartFileRest(other, prefix) == *name;
        });
        lines += "  " + aside + " -> " + *name + (alike ? MSG_FTP_ASIDE_NAME_CUT_ALIKE : MSG_FTP_ASIDE_NAME_CUT) + "\n";
    }
    return lines.empty() ? std::string() : MSG_FTP_ASIDE_LEFT + "\n" + lines;
}

/// The name of the page on the server: the file name given, else the address's last component.
std::string PageName(std::string_view remoteUrl, std::string_view fileName) {
    return fileName.empty() ? ParseFtpAddress(remoteUrl).file : std::string(fileName);
}

}  // namespace

void CFtpSaveCommand::OnSaveAsWebPageByFtp() {
    if (!ConfirmScormOutput(m_doc) || !PassesOutputGate(m_doc, false)) return;

    const std::string title = m_doc.m_items.empty() ? std::string() : m_doc.m_items.front().Name.str();
    std::string remoteUrl;
    std::string fileName;
    if (!BrowseFtpSaveTarget(FTP_SAVE_TITLE, title + ".htm", remoteUrl, fileName)) return;

    std::string errorText;
    const int result = SaveByFtp(remoteUrl, fileName, MSG_FTP_ONLINE, errorText, true);
    DocumentHost& host = m_doc.m_pApp->Host();
    if (result < 0) {
        if (!errorText.empty()) {
            host.ShowMessage(errorText, MessageIcon::None);
        } else {
            host.ShowMessage(MSG_FTP_SAVE_FAILED, MessageIcon::Error);
        }
    } else if (result == 0) {
        host.ShowMessage(FtpSaveDoneText(FtpFileAddress(remoteUrl, PageName(remoteUrl, fileName))),
                         MessageIcon::Information);
        m_doc.m_bPagesWritten = 1;
    } else if (!errorText.empty()) {
        // Cancelled once the new page stood on the server: the author is told it does.
        host.ShowMessage(errorText, MessageIcon::Information);
    }
}

int CFtpSaveCommand::SaveByFtp(std::string_view remoteUrl, std::string_view fileName,
                               std::string_view statusText, std::string& errorText,
                               bool bWithRuntimePage) {
    CKXAuthorApp& app = *m_doc.m_pApp;
    DocumentHost& host = app.Host();
    errorText.clear();
    const ScopedWaitCursor wait(host);
    auto fail = [&host](const std::string& message, MessageIcon icon) {
        host.KillTimer(TIMER_FTP_ONLINE);
        host.ShowMessage(message, icon);
        return -1;
    };

    // The page's name is the name of a file in the temporary folder and on the server alike.
    const std::string pageName = PageName(remoteUrl, fileName);
    if (!IsSafeRemoteName(pageName)) return fail(MSG_FTP_PAGE_NAME_REFUSED, MessageIcon::Exclamation);

    // The stored logon, read before anything is written: reading the password may wait for the
    // desktop's secret store. The server comes from the address alone.
    std::vector<std::string> ftp;
    if (!app.GetFtpSettings(ftp, false)) {
        host.ShowMessage(MSG_FTP_NOT_SET, MessageIcon::Exclamation);
        return -1;
    }
    const SecretWipedAtScopeEnd wipe(ftp[2]);
    if (IsSameFtpServer(ftp[0], remoteUrl)) {
        // A password that cannot be read is unknown: the save stops (the reason was told)
        // rather than log on without it.
        std::optional<std::string> password = app.ReadPassword("FTP Information", "Password");
        if (!password) return -1;
        ftp[2].swap(*password);
    }
    // The stored logon goes only to the server it was stored for; another server gets the logon
    // the author gives for it now.
    if (!IsSameFtpServer(ftp[0], remoteUrl)) {
        const FtpAddress target = ParseFtpAddress(remoteUrl);
        FtpSiteSettings logon;
        logon.site = FtpServerAddress(target) + "/";
        WipeSecret(ftp[2]);
        ftp[1].clear();
        ftp[2].clear();
        const bool given = m_dialogs.AskFtpLogon(logon);
        ftp[1] = std::move(logon.user);
        ftp[2] = std::move(logon.password);
        if (!given) return 1;
    }

    std::string tempName;
    if (!app.CreateTempHtmlFile(tempName)) return fail(MSG_TEMP_FILE_FAILED, MessageIcon::Error);
    const FtpTempFolder temp(tempName);
    const std::string pagePath = temp.Folder() + pageName;
    app.ReplaceLastTempFile(pagePath);

    host.ShowStatusText(statusText);
    host.StartTimer(TIMER_FTP_ONLINE, TIMER_FTP_ONLINE_MS);
    const auto offline = [&host] {
        host.KillTimer(TIMER_FTP_ONLINE);
        host.ResetStatusText(true);
    };
    std::string server, folder, file;
    CFtpClient::ParseFtpUrl(remoteUrl, server, folder, file);
    // The copy window is up from the logon to the last file sent, painted before the server is
    // asked for anything: the logon and the reads of the server folder show in it, and its
    // cancel ends them, and with them the save.
    FtpCopyProgress& progress = m_dialogs.CopyProgress();
    struct CopyWindow {
        FtpCopyProgress& progress;
        bool shown = false;
        void Close() {
            if (shown) progress.Destroy();
            shown = false;
        }
        ~CopyWindow() { Close(); }
    } window{progress};
    progress.Create();
    window.shown = true;
    progress.SetRange(0);
    progress.SetPos(0);
    progress.SetStatusText(FtpCheckingText(folder));
    // One logon for the whole save: the folder is read before the page chooses its files' names,
    // and the files go up over the same connection.
    CFtpClient client;
    client.SetConnectOptions(OptionsWithStoredTls());
    std::unique_ptr<CFtpConnection> connection;
    std::string connectError;
    if (!client.ConnectInWindow(connection, remoteUrl, ftp[1], ftp[2], connectError, progress)) {
        // A logon cancelled in the window, or one the author declined to send unencrypted, ends
        // without a further word.
        const bool cancelled = progress.IsCancelled() ||
                               (connection && connection->LastFailure().code == FTP_ERROR_CANCELLED);
        CFtpClient::Disconnect(connection);
        window.Close();
        offline();
        if (cancelled) return 1;
        errorText = MSG_FTP_SAVE_FAILED + "\n\n" + connectError;
        return -1;
    }
    struct ConnectionEnd {
        std::unique_ptr<CFtpConnection>& connection;
        ~ConnectionEnd() { CFtpClient::Disconnect(connection); }
    } const connectionEnd{connection};

    // The page (with the FTP flag its media files are listed, not copied), then the support
    // files, in the order they are uploaded. A file of the page does not take the name of another
    // material's file that a page on the server uses.
    // The server folder is read only while the page is written, and is forgotten before the
    // connection closes.
    struct UploadFolderEnd {
        CKXAuthorDoc& doc;
        ~UploadFolderEnd() {
            doc.m_uploadFolder.reset();
            doc.m_bAskAboutUploadFolder = false;
            doc.m_outputNames.OtherPages().UseFolder(nullptr, {});
        }
    } const uploadFolderEnd{m_doc};
    const auto uploadFolder = std::make_shared<CFtpOutputFolder>(*connection, folder, progress);
    m_doc.m_uploadFolder = uploadFolder;
    m_doc.m_bAskAboutUploadFolder = m_asksAboutOtherPages;
    const auto stop = [&](const std::string& message, MessageIcon icon) {
        window.Close();
        offline();
        host.ShowMessage(message, icon);
        return -1;
    };
    // The folder as the save finds it. A listing that cannot be read is never taken as an empty
    // folder: the save stops before any name is chosen.
    const std::optional<std::vector<std::string>> held = uploadFolder->FileNames();
    if (!held) {
        window.Close();
        offline();
        if (progress.IsCancelled()) return 1;
        const FtpFailure& failure = connection->LastFailure();
        errorText = MSG_FTP_SAVE_FAILED + "\n\n" + FtpListingFailureText(failure.text, failure.reason);
        return -1;
    }
    // A file stepped aside by a save ended between its two renames (killed, its connection lost)
    // is under its ".kxold-" name while its own name is missing. It is not put back: another
    // program may be saving into the folder between those two renames right now, and nothing the
    // folder shows tells the two apart. The author is told, naming both. For the same reason a
    // ".kxpart-" file is never removed unless it is this save's own, or one a save on this
    // computer that ended noted as its own in a journal no program holds (the upload removes
    // those): it may be the copy another program is sending at this moment.
    if (const std::string aside = FtpAsideFilesNote(*held); !aside.empty()) {
        host.ShowMessage(aside, MessageIcon::Exclamation);
    }
    // The names the folder did not hold are checked the moment before they are taken, and every
    // file sent after the upload: another program saving into the folder at the same time never
    // has its file taken over unsaid.
    CFtpStoreGuard guard(*uploadFolder, *held);
    client.SetStoreCheck([&guard](std::string_view path, std::string_view name, bool& same, std::string& reason) {
        return guard.MayStore(path, name, same, reason);
    });
    if (m_doc.UpdateOutput(pagePath, false, false, true, false, false) != 0) {
        return stop(MSG_PAGE_WRITE_FAILED, MessageIcon::Error);
    }
    if (progress.IsCancelled()) {
        window.Close();
        offline();
        return 1;
    }
    // The files to upload are this save's own: what runs while the upload waits cannot change them.
    // The page goes last: it takes its name once every file it shows has taken its own.
    std::vector<std::string> files;
    std::vector<OutputFile> placed;
    std::vector<std::string> support;
    try {
        const std::size_t written = m_doc.m_outputPaths.size();
        AppendSupportFiles(m_doc, bWithRuntimePage);
        support.assign(m_doc.m_outputPaths.begin() + static_cast<std::ptrdiff_t>(written), m_doc.m_outputPaths.end());
        files = m_doc.m_outputPaths;
        std::erase(files, pagePath);
        files.push_back(pagePath);
        placed = m_doc.m_outputNames.PlacedFiles();
    } catch (const std::bad_alloc&) {
        return stop(MSG_OUT_OF_MEMORY, MessageIcon::Error);
    }
    // A file the folder was found to hold already, byte for byte, while the names were chosen
    // is neither sent again nor read back. Nor is a support file the folder holds byte for byte
    // (every page of the folder uses the one of its name), as a save into a local folder leaves
    // it: it is compared by its size first, then by the server's digest where it offers one.
    // The page is written anew each time (its answers are encoded afresh): it always goes.
    const COtherPages& otherPages = m_doc.m_outputNames.OtherPages();
    std::vector<std::string> unchanged;
    for (const std::string& path : support) {
        const std::string name = CKXAuthorApp::GetFileName(path, false);
        if (guard.Held(name) && uploadFolder->HoldsBytesOf(name, path)) unchanged.push_back(path);
    }
    client.SetNameState([&](std::string_view path, std::string_view name) {
        if (std::ranges::find(unchanged, path) != unchanged.end()) return CFtpClient::RemoteName::Same;
        if (path != pagePath) {
            for (const OutputFile& file : placed) {
                if (file.name == name && otherPages.FoundSame(name, file.source)) return CFtpClient::RemoteName::Same;
            }
        }
        if (uploadFolder->KeepsReadOnly(name)) return CFtpClient::RemoteName::ReadOnly;
        return guard.Held(name) ? CFtpClient::RemoteName::Held : CFtpClient::RemoteName::New;
    });

    int result = client.UploadFilesInWindow(*connection, files, remoteUrl, progress);
    std::string notHeld;
    std::vector<std::string> unchecked;
    if (result == 0) {
        // The files the page shows that went up; the page itself has the name the author chose
        // for it.
        std::vector<std::string> shown;
        for (const std::string& path : files) {
            if (path != pagePath && std::ranges::find(client.SentFiles(), CKXAuthorApp::GetFileName(path, false)) !=
                                        client.SentFiles().end()) {
                shown.push_back(path);
            }
        }
        notHeld = guard.FilesNotHeld(shown, unchecked);
    }
    window.Close();
    offline();
    // Files that earlier saves into the folder left and that could not be removed yet.
    if (!client.LeftOverNote().empty()) host.ShowMessage(client.LeftOverNote(), MessageIcon::Exclamation);
    if (result == 0) {
        // Every file took its name: the page on the server is the new one, whatever the author
        // pressed after that. A cancel only cut short the reading back.
        m_doc.m_bPagesWritten = 1;
        const bool cancelled = progress.IsCancelled();
        const std::string cut = cancelled ? FtpSavedCheckCutText(unchecked) : std::string();
        if (!notHeld.empty()) {
            errorText = MSG_FTP_FILES_NOT_SAVED + "\n\n" + notHeld + (cut.empty() ? "" : "\n" + cut);
            return -1;
        }
        if (!cancelled) return 0;
        errorText = cut;
        return 1;
    }
    if (result < 0) {
        // The files that did not go, or why the server could not be reached, under the message;
        // a stop that left no such file tells only what the folder holds since.
        std::string error = client.GetError();
        if (!error.empty()) {
            if (client.ListsFailedFiles()) {
                errorText = MSG_FTP_FILES_NOT_SAVED + "\n\n" + error;
            } else {
                if (error.starts_with('\n')) error.erase(0, 1);
                errorText = progress.IsCancelled() ? error : MSG_FTP_SAVE_FAILED + "\n\n" + error;
            }
        }
        return -1;
    }
    return 1;
}

}  // namespace kx
