#include "publish/parts_files.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include "constants/kx_constants.h"
#include "document/chosen_link.h"
#include "document/doc_messages.h"
#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The remembered folder, or the application's folder of its kind while it is still empty.
template <typename GetDefault>
const std::string& Remembered(std::string& folder, GetDefault getDefault) {
    if (folder.empty()) getDefault(folder);
    return folder;
}

/// A result without words: the command ends silently, or the author cancelled.
DocumentFileResult Quiet(DocumentFileResult::Status status) {
    DocumentFileResult result;
    result.status = status;
    return result;
}

bool CanOpenForReading(std::string_view path) {
    if (!PathTextIsRegularFile(path)) return false;
    std::ifstream in(NativePath(path), std::ios::binary);
    return in.good();
}

}  // namespace

const std::string& PartsFileFilter() {
    static const std::string text = Cp932Literal(
        u8"Kexomind Author 部品ファイル (*.kxb)|*.kxb|すべてのファイル (*.*)|*.*||");
    return text;
}

const std::string& TemplateFileFilter() {
    static const std::string text =
        Cp932Literal(u8"テンプレート ファイル (*.kxa)|*.kxa|すべてのファイル (*.*)|*.*||");
    return text;
}

const std::string& ExportPartsTitle() {
    static const std::string text = Cp932Literal(u8"部品ファイルの書き出し");
    return text;
}

const std::string& ImportPartsTitle() {
    static const std::string text = Cp932Literal(u8"部品ファイルの取り込み");
    return text;
}

const std::string& OpenTemplateTitle() {
    static const std::string text = Cp932Literal(u8"テンプレートを開く");
    return text;
}

std::string PartsDefaultFileName(std::string_view title) {
    if (title.empty() || title == "." || title == "..") return {};
    // Walk by characters: the second byte of a two-byte character may look like '\'.
    for (std::size_t i = 0; i < title.size(); ++i) {
        const auto c = static_cast<unsigned char>(title[i]);
        if (IsCp932LeadByte(c)) {
            ++i;
            continue;
        }
        if (c < 0x20 || c == '/' || c == '\\' || c == ':') return {};
    }
    return std::string(title) + ".kxb";
}

DocumentFileResult ImportPartsFile(CKXAuthorDoc& doc, std::string_view path) {
    if (!CanOpenForReading(path)) return Quiet(DocumentFileResult::Status::CannotOpen);
    DocumentHost& host = doc.m_pApp->Host();
    DocumentFileResult result;
    {
        ScopedWaitCursor wait(host);
        result = ReadPartsFile(doc, path);
    }
    if (result.status == DocumentFileResult::Status::NotDocument) {
        host.ShowMessage(MSG_NOT_A_DOCUMENT, MessageIcon::Error);
        return result;
    }
    if (!result.Ok()) {
        // A body that broke off: nothing of it is offered to the tree.
        doc.m_partsItems.clear();
        host.ShowMessage(FileNamedMessage(path, result.message), MessageIcon::Error);
        return result;
    }
    host.SendToFrame(WM_COMMAND, ID_KX_PASTE_PARTS, 0);
    return result;
}

DocumentFileResult PartsFileCommands::ExportParts(CKXAuthorDoc& doc, PartsFileDialogs& dialogs) {
    CKXAuthorApp& app = *doc.m_pApp;
    const ItemPosition selected = doc.m_posCurrentItem;
    if (!selected.IsNode()) {
        app.Host().Beep();
        return Quiet(DocumentFileResult::Status::CannotOpen);
    }
    ItemNodeList list;
    if (doc.CopySubtree(selected, list, false) < 0) {
        DocumentFileResult result = Quiet(DocumentFileResult::Status::OutOfMemory);
        result.messageId = IDS_OUT_OF_MEMORY;
        result.message = MSG_OUT_OF_MEMORY;
        return result;
    }
    std::string title;
    doc.MakePartsTitle(title, *selected, true);

    const OutputFileRequest request{
        .title = ExportPartsTitle(),
        .initialFolder = Remembered(m_exportFolder, [&](std::string& f) { app.GetPartsFolder(f); }),
        .fileName = PartsDefaultFileName(title),
        .defaultExtension = "kxb",
        .filter = PartsFileFilter(),
        .otherFolders = {}};
    const std::optional<std::string> path = dialogs.ChooseSaveFile(request);
    if (!path) return Quiet(DocumentFileResult::Status::CannotOpen);
    m_exportFolder = CKXAuthorApp::GetFolderPart(*path);
    // Written where the chosen name leads now, and only over the file that stands there now; a
    // link that leads out of its folder, or another account's, only replaced when the author says so.
    const ChosenName chosen = AskAboutChosenName(app.Host(), *path);
    if (chosen == ChosenName::Declined) return Quiet(DocumentFileResult::Status::CannotOpen);
    SaveDestination destination = chosen == ChosenName::ReplaceLink ? DestinationOfName(*path) : DestinationOf(*path);
    // A read-only parts file is replaced only when the author says so; it keeps its rights until
    // the new file takes its name.
    int error = 0;
    std::optional<uid_t> othersFile;
    if (!app.ConfirmReplaceReadOnly(*path, destination.file, error, destination.rights, othersFile)) {
        DocumentFileResult declined = Quiet(DocumentFileResult::Status::WriteFailed);
        declined.systemError = error;
        // Another account's file the author may not write stays its owner's, and the author is
        // told so.
        if (othersFile) {
            declined.message = MSG_FILE_SAVE_FAILED + "\n\n" + OthersFileReason(*othersFile);
            app.Host().ShowMessage(FileNamedMessage(*path, declined.message), MessageIcon::Exclamation);
        }
        return declined;
    }

    ScopedWaitCursor wait(app.Host());
    return WritePartsFile(doc, list, *path, &destination);
}

void PartsFileCommands::ImportParts(CKXAuthorDoc& doc, PartsFileDialogs& dialogs) {
    CKXAuthorApp& app = *doc.m_pApp;
    const OutputFileRequest request{
        .title = ImportPartsTitle(),
        .initialFolder = Remembered(m_importFolder, [&](std::string& f) { app.GetPartsFolder(f); }),
        .fileName = {},
        .defaultExtension = "kxb",
        .filter = PartsFileFilter(),
        .otherFolders = {}};
    const std::optional<std::string> path = dialogs.ChooseOpenFile(request);
    if (!path) return;
    m_importFolder = CKXAuthorApp::GetFolderPart(*path);
    static_cast<void>(ImportPartsFile(doc, *path));
    // At once: the keys typed during the import, read after it, go on from the tree.
    app.Host().SendToFrame(WM_COMMAND, ID_KX_ACTIVATE_TREE, 0);
}

void PartsFileCommands::ImportDroppedParts(CKXAuthorDoc& doc) {
    static_cast<void>(ImportPartsFile(doc, doc.m_pApp->GetDroppedPartsPath()));
}

PartsFileCommands::TemplateResult PartsFileCommands::OpenTemplate(CKXAuthorDoc& doc, PartsFileDialogs& dialogs) {
    CKXAuthorApp& app = *doc.m_pApp;
    DocumentHost& host = app.Host();
    OutputFileRequest request{
        .title = OpenTemplateTitle(),
        .initialFolder =
            Remembered(m_templateFolder, [&](std::string& f) { app.GetKxaTemplateFolder(f); }),
        .fileName = {},
        .defaultExtension = "kxa",
        .filter = TemplateFileFilter(),
        .otherFolders = {}};
    // The templates that come with the program are offered beside the author's own.
    std::string programTemplates;
    app.GetProgramKxaTemplateFolder(programTemplates);
    if (!programTemplates.empty()) request.otherFolders.push_back(programTemplates);
    const std::optional<std::string> templatePath = dialogs.ChooseOpenFile(request);
    if (!templatePath) return TemplateResult::Ended;
    m_templateFolder = CKXAuthorApp::GetFolderPart(*templatePath);

    if (doc.IsModified()) {
        static const std::string kAskSave = Cp932Literal(u8" への変更を保存しますか?");
        switch (host.Ask(doc.GetTitle() + kAskSave, MessageIcon::None, AskButtons::YesNoCancel)) {
        case AskAnswer::Yes:
            host.SendToFrame(WM_COMMAND, ID_FILE_SAVE, 0);
            if (doc.IsModified()) return TemplateResult::Ended;
            break;
        case AskAnswer::No:
            doc.SetModifiedFlag(false);
            break;
        default:
            return TemplateResult::Ended;
        }
    }

    // The template is read where it lies, so that the media it names beside itself are found
    // there; nothing is written beside it (the program's templates may lie in a read-only
    // folder). A template that cannot be read gives the open's own message and leaves the new
    // material of every failed open, without a path.
    doc.m_bAddToMru = 0;
    const bool opened = doc.OpenDocumentFile(*templatePath);
    doc.m_bAddToMru = 1;
    if (!opened) return TemplateResult::OpenFailed;

    // Until a save takes them beside the material, its media are those beside the template.
    app.m_strMaterialTemplateFolder = CKXAuthorApp::GetFolderPart(*templatePath);
    std::string untitled;
    app.MakeUntitledDocumentPath(untitled);
    doc.SetPathName(untitled, false);
    return TemplateResult::Opened;
}

}  // namespace kx
