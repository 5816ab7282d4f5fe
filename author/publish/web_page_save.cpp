// Saving the material as a Web page or as P2P material: the commands, their pre-checks, the
// output checks and the summary, the choice of the file, the page with its media files, the
// support files beside it and, for a SCORM material's Web page, the structure file.
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "checks/report_line.h"
#include "constants/kx_constants.h"
#include "docfile/document_file.h"
#include "document/chosen_link.h"
#include "document/doc_messages.h"
#include "document/file_copy.h"
#include "document/kx_author_doc.h"
#include "pagegen/program_file.h"
#include "path/path_codec.h"
#include "publish/ftp_upload_texts.h"
#include "publish/local_save_texts.h"
#include "publish/output_dialogs.h"
#include "publish/output_gate.h"
#include "publish/output_names.h"
#include "publish/publish_texts.h"
#include "publish/structure_csv.h"
#include "publish/support_file_copy.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// SoundRecord::Display of a sound shown with the standard sound icon.
constexpr int SOUND_SHOWS_ICON = 1;
/// The program's file; only its folder matters to the copies.
constexpr std::string_view PROGRAM_FILE_NAME = "KXAuthor";

/// The page's file name proposed from the material's name; tells the author when the name
/// cannot be one.
std::string ProposedFileName(const CKXAuthorDoc& doc) {
    std::string title = doc.m_items.empty() ? std::string() : doc.m_items.front().Name.str();
    if (title.empty()) {
        title = DEFAULT_MATERIAL_FILE_TITLE;
    } else if (CKXAuthorApp::HasInvalidFileNameChars(title)) {
        title = DEFAULT_MATERIAL_FILE_TITLE;
        doc.m_pApp->Host().ShowMessage(MSG_NAME_HAS_INVALID_CHARS, MessageIcon::Information);
    }
    return title + ".htm";
}

const std::string& CompletionMessage(int successId) {
    return successId == IDS_P2P_SAVE_DONE ? MSG_P2P_SAVE_DONE : MSG_WEB_SAVE_DONE;
}

/// A failure of the support files, told once the wait cursor is gone; no message where there is
/// nothing to tell (the author gave up a wait).
struct OutputFailure {
    std::string message;
    MessageIcon icon;
};

/// The support files beside the written page at pagePath: the runtime page of the target
/// browser, the sound icon, the P2P support images, the answer marks and, for a SCORM material,
/// the structure file listing them. Nothing, or the first failure.
std::optional<OutputFailure> WriteSupportFiles(CKXAuthorDoc& doc, const std::string& pagePath, bool bP2P) {
    DocumentHost& host = doc.m_pApp->Host();
    const std::string modulePath = ProgramFilePath(*doc.m_pApp, PROGRAM_FILE_NAME);
    const std::string programFolder = CKXAuthorApp::GetFolderPart(modulePath);
    const std::string outputFolder = CKXAuthorApp::GetFolderPart(pagePath);
    const bool scorm = doc.m_bScormOutput == 1;
    const OutputFailure copyFailed{MSG_SUPPORT_COPY_FAILED, MessageIcon::Error};
    auto copySupport = [&](const std::string& name, bool listed) {
        if (!CopySupportFile(programFolder + name, outputFolder + name, doc.m_pStagedOutput)) return false;
        if (listed && scorm) doc.m_structureInfo.AddSupportFile(name, "");
        return true;
    };

    const int browser = doc.m_pApp->GetTargetBrowser() == BROWSER_NETSCAPE ? BROWSER_NETSCAPE : BROWSER_IE;
    if (!copySupport(RUNTIME_ASP_PAGES[browser], true)) return copyFailed;
    if (doc.CountSoundItemsWithValue(SOUND_SHOWS_ICON) > 0 && !copySupport(SOUND_ICON_FILE, true)) {
        return copyFailed;
    }
    if (bP2P) {
        for (const std::string& image : SUPPORT_IMAGES) {
            if (!copySupport(image, false)) return copyFailed;
        }
    }
    RootRecord root;
    doc.GetRootRecord(0, root);
    if (root.ShowRightWrong == 1) {
        if (!doc.CopyAnswerMarkImages(pagePath, modulePath)) return copyFailed;
        if (scorm) {
            for (const std::string* name : {&CORRECT_MARK_IMAGE, &WRONG_MARK_IMAGE, &SPACER_IMAGE}) {
                doc.m_structureInfo.AddSupportFile(*name, "");
            }
        }
    }

    if (scorm) {
        const std::string csvPath = CKXAuthorApp::ChangeExtension(pagePath, ".csv");
        const bool staged = doc.m_pStagedOutput != nullptr;
        const std::string written = staged ? doc.m_pStagedOutput->PathFor(csvPath) : csvPath;
        if (WriteStructureCsv(doc.m_structureInfo, written, host, staged ? csvPath : std::string()) != 1) {
            return OutputFailure{csvPath + "\n\n" + MSG_STRUCTURE_FILE_FAILED, MessageIcon::Exclamation};
        }
    }
    return std::nullopt;
}

/// A failure before any file of a local save took its name: the folder is as it was.
OutputFailure FolderUnchanged(OutputFailure failure) {
    failure.message += "\n\n" + MSG_LOCAL_FOLDER_UNCHANGED;
    return failure;
}

/// The files of a save into the local folder of a page, written under names of the save's own
/// while it lives (the document's page writer and copies write there); what did not take its
/// name goes with it.
class StagedSave {
public:
    StagedSave(CKXAuthorDoc& doc, const std::string& pagePath)
        : m_doc(doc), m_files(CKXAuthorApp::GetFolderPart(pagePath)), m_pagePath(pagePath) {
        m_doc.m_pStagedOutput = &m_files;
    }
    ~StagedSave() { m_doc.m_pStagedOutput = nullptr; }
    StagedSave(const StagedSave&) = delete;
    StagedSave& operator=(const StagedSave&) = delete;

    /// Gives every file written its name, the page last; the failure, with what it left, when
    /// one could not take it.
    std::optional<OutputFailure> GiveNames() {
        m_doc.m_pStagedOutput = nullptr;
        const StagedOutcome outcome = m_files.Commit(m_pagePath);
        if (outcome.done) return std::nullopt;
        // The author gave up the wait for a file another program held: nothing more to tell.
        if (outcome.busy && outcome.error == ECANCELED) return OutputFailure{{}, MessageIcon::Exclamation};
        // The file named, and why the system refused it in words.
        std::string message;
        if (outcome.error == EEXIST) {
            message = NameLostMessage(outcome.failedName);
        } else if (outcome.moved) {
            message = Cp932Literal(u8"ファイル '") + outcome.failedName + MSG_LOCAL_RENAME_FAILED + "\n" + OwnFileMovedReason();
        } else if (outcome.othersFile) {
            message = Cp932Literal(u8"ファイル '") + outcome.failedName + MSG_LOCAL_RENAME_FAILED + "\n" +
                      OthersFileReason(outcome.owner);
        } else if (outcome.busy || outcome.changedMeanwhile) {
            message = Cp932Literal(u8"ファイル '") + outcome.failedName + MSG_LOCAL_WRITE_IN_PLACE_FAILED + "\n" +
                      (outcome.busy ? FileInUseReason() : MSG_LOCAL_WRITTEN_MEANWHILE);
        } else if (outcome.inPlace) {
            message = Cp932Literal(u8"ファイル '") + outcome.failedName + MSG_LOCAL_WRITE_IN_PLACE_FAILED + "\n" +
                      FileFailureReason(outcome.error) + (outcome.cutShort ? "\n" + MSG_LOCAL_CUT_SHORT : std::string());
        } else {
            message = Cp932Literal(u8"ファイル '") + outcome.failedName + MSG_LOCAL_RENAME_FAILED + "\n" +
                      (outcome.error == ENOTSUP ? MSG_LOCAL_NO_NAME_WITHOUT_REPLACING : FileFailureReason(outcome.error));
        }
        if (outcome.replaced.empty() && !outcome.cutShort && !outcome.changedMeanwhile) {
            message += "\n\n" + MSG_LOCAL_FOLDER_UNCHANGED;
        } else if (!outcome.replaced.empty()) {
            // The file cut short may be the page: the page is then not as it was.
            message += "\n\n" + (outcome.cutShort ? MSG_FTP_REPLACED_BEFORE_STOP : MSG_SAVE_HALF_DONE) + "\n";
            for (const std::string& name : outcome.replaced) message += "  " + name + "\n";
        }
        // Each list stands in a paragraph of its own.
        const auto addList = [&message](const std::string& head, const std::vector<std::string>& names) {
            if (names.empty()) return;
            if (!message.ends_with("\n")) message += "\n";
            message += "\n" + head + "\n";
            for (const std::string& name : names) message += "  " + name + "\n";
        };
        addList(MSG_SAVE_NEW_NAMES_LEFT, outcome.placed);
        addList(MSG_LOCAL_LEFT_OVER, outcome.leftOver);
        return OutputFailure{message, MessageIcon::Exclamation};
    }

    /// When a file found the free name it was to take taken since the folder was listed, the
    /// failure of the save: that name lost, and the folder as it was. A copy that lost its name
    /// told nothing, and the page or support file it failed is no failure of its own.
    [[nodiscard]] std::optional<OutputFailure> LostName() const {
        if (m_files.LostName().empty()) return std::nullopt;
        return FolderUnchanged({NameLostMessage(m_files.LostName()), MessageIcon::Exclamation});
    }

private:
    /// The file called name lost its name: another program's file, or a link to nothing, bears it.
    [[nodiscard]] std::string NameLostMessage(const std::string& name) const {
        return IsDanglingLink(NativePath(JoinFolder(CKXAuthorApp::GetFolderPart(m_pagePath), name)))
                   ? DanglingLinkMessage(name)
                   : NameTakenMeanwhileMessage(name);
    }

    CKXAuthorDoc& m_doc;
    CStagedOutput m_files;
    std::string m_pagePath;
};

/// Why the page, or the structure file beside it, cannot take its name in its folder, told
/// before anything is written: a folder bears the name, or the name is longer than the folder's
/// file system holds.
std::optional<OutputFailure> PageNameRefused(const CKXAuthorDoc& doc, const std::string& pagePath) {
    std::vector<std::string> paths{pagePath};
    if (doc.m_bScormOutput == 1) paths.push_back(CKXAuthorApp::ChangeExtension(pagePath, ".csv"));
    const std::filesystem::path folder = NativePath(CKXAuthorApp::GetFolderPart(pagePath));
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    for (const std::string& path : paths) {
        const std::filesystem::path native = NativePath(path);
        const std::string name = CKXAuthorApp::GetFileName(path, false);
        std::error_code ec;
        if (std::filesystem::is_directory(std::filesystem::symlink_status(native, ec))) {
            return OutputFailure{FolderOfPageNameMessage(name), MessageIcon::Exclamation};
        }
        if (longest > 0 && native.filename().native().size() > static_cast<std::size_t>(longest)) {
            return OutputFailure{PageNameTooLongMessage(name, longest), MessageIcon::Exclamation};
        }
    }
    return std::nullopt;
}

/// Tells the author of the files that saves into the page's folder which ended before their
/// files took their names left there (the next save is the first to see them), and of those of
/// other users' saves, which this program cannot look into to tell whether they ended.
void TellFilesLeftByEndedSaves(DocumentHost& host, const std::string& pagePath) {
    const std::string folder = CKXAuthorApp::GetFolderPart(pagePath);
    std::string message;
    const auto addList = [&message](const std::string& head, const std::vector<std::string>& names) {
        if (names.empty()) return;
        if (!message.empty()) message += "\n";
        message += head + "\n";
        for (const std::string& name : names) message += "  " + name + "\n";
    };
    addList(MSG_LOCAL_LEFT_BY_ENDED_SAVES, CStagedOutput::LeftByEndedSaves(folder));
    addList(MSG_LOCAL_LEFT_BY_OTHERS_SAVES, CStagedOutput::OfOthersSaves(folder));
    if (!message.empty()) host.ShowMessage(message, MessageIcon::Exclamation);
}

/// Writes the page with its media files, then the support files beside it, all under names of
/// the save's own; then each takes its name, the page last. Nothing, or the failure.
std::optional<OutputFailure> WritePageWithItsFiles(CKXAuthorDoc& doc, const std::string& pagePath, bool bP2P,
                                                   const std::function<void(bool)>& pageWritten = {}) {
    if (std::optional<OutputFailure> refused = PageNameRefused(doc, pagePath)) {
        if (pageWritten) pageWritten(false);
        return FolderUnchanged(*refused);
    }
    TellFilesLeftByEndedSaves(doc.m_pApp->Host(), pagePath);
    StagedSave save(doc, pagePath);
    const bool written = doc.UpdateOutput(pagePath, false, false, false, false, bP2P) == 0;
    if (pageWritten) pageWritten(written);
    if (!written) return save.LostName().value_or(FolderUnchanged({MSG_PAGE_WRITE_FAILED, MessageIcon::Error}));
    if (std::optional<OutputFailure> failure = WriteSupportFiles(doc, pagePath, bP2P)) {
        return save.LostName().value_or(FolderUnchanged(*failure));
    }
    return save.GiveNames();
}

}  // namespace

void CKXAuthorDoc::OnSaveAsWebPage() {
    if (!ConfirmScormOutput(*this)) return;
    SaveAsWebPages(WEB_SAVE_TITLE, IDS_WEB_SAVE_DONE, false);
}

void CKXAuthorDoc::OnSaveAsP2PMaterial() {
    if (!CheckP2PSettings()) return;
    SaveAsWebPages(P2P_SAVE_TITLE, IDS_P2P_SAVE_DONE, true);
}

void CKXAuthorDoc::SaveAsWebPages(std::string_view title, int successId, bool bP2P) {
    DocumentHost& host = m_pApp->Host();

    // The pre-checks, the output checks and the summary: each stop has told the author.
    if (!PassesOutputGate(*this, bP2P)) return;

    // The file: a P2P save opens in the P2P default folder when there is one, without making
    // it the folder remembered for the next dialog.
    const std::string fileName = ProposedFileName(*this);
    // The first page of the run goes beside the material's file; a new material's, into the
    // documents folder.
    if (m_strWebSaveFolder.empty()) m_strWebSaveFolder = CKXAuthorApp::GetFolderPart(GetPathName());
    if (m_strWebSaveFolder.empty()) m_pApp->GetMyDocumentsFolder(m_strWebSaveFolder);
    std::string initialFolder = m_strWebSaveFolder;
    bool usedP2PFolder = false;
    if (bP2P) {
        const std::string p2pFolder = m_pApp->GetP2PDefaultFolder();
        if (!p2pFolder.empty()) {
            initialFolder = p2pFolder;
            usedP2PFolder = true;
        }
    }
    const OutputFileRequest request{.title = std::string(title),
                                    .initialFolder = initialFolder,
                                    .fileName = fileName,
                                    .defaultExtension = "htm",
                                    .filter = WEB_PAGE_FILTER,
                                    .otherFolders = {}};
    const std::optional<OutputFileChoice> choice =
        m_pOutputDialogs != nullptr ? m_pOutputDialogs->ChooseOutputFile(request) : std::nullopt;
    if (!choice) return;
    if (choice->folder.empty() || !IsPlainOutputName(choice->fileName)) {
        host.ShowMessage(MSG_OUTPUT_NAME_REFUSED, MessageIcon::Exclamation);
        return;
    }
    const std::string pagePath = JoinFolder(choice->folder, choice->fileName);
    if (!usedP2PFolder) m_strWebSaveFolder = CKXAuthorApp::GetFolderPart(pagePath);

    if (!CheckNotTempFolder(pagePath)) return;
    // A chosen name that is a link leading out of its folder, or another account's, is replaced
    // only when the author says so.
    if (AskAboutChosenName(host, pagePath) == ChosenName::Declined) return;
    if (bP2P && !m_pApp->IsSharedPath(pagePath, true) &&
        host.Ask(FormatReportText(MSG_P2P_LOCAL_PATH, {pagePath}), MessageIcon::Question,
                 AskButtons::YesNo) == AskAnswer::No) {
        return;
    }

    // The page with its media files, then the support files it needs beside it: no file of the
    // folder is replaced until all are there, and the page takes its name last.
    std::optional<ScopedWaitCursor> wait;
    const std::optional<OutputFailure> failure =
        WritePageWithItsFiles(*this, pagePath, bP2P, [&](bool written) {
            if (written) wait.emplace(host);
        });
    wait.reset();
    if (failure) {
        if (!failure->message.empty()) host.ShowMessage(failure->message, failure->icon);
        return;
    }
    host.ShowMessage(CompletionMessage(successId), MessageIcon::Information);
    m_bPagesWritten = 1;
}

int CKXAuthorDoc::SaveAsWebPagesBatch(std::string_view outputPath, std::string_view /*fileName*/,
                                      std::string_view statusText, std::string* errorText,
                                      bool /*bFolderChanged*/, bool bP2P) {
    // The batch's passes and its summary stand in for the checks and dialogs of a single save.
    const std::string pagePath(outputPath);
    if (!CheckNotTempFolder(pagePath)) return -1;
    DocumentHost& host = m_pApp->Host();
    // A failure names the page it stopped at: the batch shows the error text once, in place of
    // a message of the engine followed by a second one that names nothing.
    // A wait the author gave up has nothing more to say.
    const auto failed = [&](const OutputFailure& failure) {
        if (failure.message.empty()) return kPageSaveGivenUp;
        if (errorText != nullptr) {
            *errorText = pagePath + "\n\n" + failure.message;
        } else {
            host.ShowMessage(failure.message, failure.icon);
        }
        return -1;
    };
    // The idle prompt comes back once the page is written; the wait cursor stands until the
    // support files are copied and every file has its name.
    std::optional<ScopedWaitCursor> wait(std::in_place, host);
    host.ShowStatusText(statusText);
    const std::optional<OutputFailure> failure =
        WritePageWithItsFiles(*this, pagePath, bP2P, [&](bool) { host.ResetStatusText(true); });
    wait.reset();
    if (failure) return failed(*failure);
    m_bPagesWritten = 1;
    return 0;
}

}  // namespace kx
