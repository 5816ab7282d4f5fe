// The lifecycle of a material in the one document object: new (also for close and the wizard),
// open, save, save as with the backup of a database material, and the question before a
// material is discarded. The file itself is read and written by Serialize through the
// document file functions; the user is asked and told through the application's host.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "archive/save_leftovers.h"
#include "docfile/body_io.h"
#include "docfile/document_file.h"
#include "docfile/recovery_copies.h"
#include "docfile/save_under_way.h"
#include "document/chosen_link.h"
#include "document/doc_messages.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "document/same_folder.h"
#include "path/content_digest.h"
#include "path/path_codec.h"
#include "path/save_target.h"

namespace kx {
namespace {

/// Whether the folder of file stands elsewhere than known (a link put in its place on the way);
/// a folder that cannot be looked at now is left to the write, which tells the system's reason.
bool FolderStandsElsewhere(const std::filesystem::path& file, const FileIdentity& known) {
    if (!known.exists) return false;
    const FileIdentity now = FolderIdentityOf(file);
    return now.exists && now != known;
}

/// The database save command (Part of the database store), run through the main window.
constexpr std::uint32_t ID_SAVE_AS_DB_MATERIAL = 32948;
constexpr std::string_view DOCUMENT_EXTENSION = ".kxa";

/// The main window closes the error report, the find results and the Property Jump window,
/// which belong to the material that is going away. Without a main window nothing happens.
void CloseMaterialWindows(CKXAuthorDoc& doc) {
    DocumentHost& host = doc.m_pApp->Host();
    const auto self = reinterpret_cast<std::uintptr_t>(&doc);
    host.SendToFrame(WM_KX_SHOW_ERROR_REPORT, self, REPORT_MODE_CLOSE_ONLY);
    host.SendToFrame(WM_KX_SHOW_FIND_REPORT, self, REPORT_MODE_CLOSE_ONLY);
    host.SendToFrame(WM_COMMAND, ID_KX_CLOSE_JUMP, 0);
}

/// The open step of the class library failed when the file could not be read at all (not
/// opened, broken off, damaged, memory); a refused header is the document's own verdict.
bool IsReadFailure(const DocumentFileResult& result) {
    using Status = DocumentFileResult::Status;
    return result.status != Status::Ok && result.status != Status::NotDocument &&
           result.status != Status::OldVersion;
}

/// The open step of a material: read gives the document file's contents; path names the
/// material in a message.
template <class Read>
bool OpenMaterial(CKXAuthorDoc& doc, std::string_view path, Read read) {
    DocumentHost& host = doc.m_pApp->Host();
    host.MaterialReplaced();
    doc.m_bLoadOk = 1;
    doc.m_bOldVersion = 0;
    host.ShowStatusText(MSG_RESTORING_WORK);
    doc.m_pApp->m_bDbMaterial = 0;
    doc.m_pApp->m_strMaterialTemplateFolder.clear();
    doc.m_strDbCategoryCode.clear();
    doc.m_bPagesWritten = 0;
    doc.ClearRedo();
    doc.ClearUndo();

    // Whatever a refused or failed read left behind gives way to a new empty material, so no
    // position into the emptied list survives.
    const DocumentFileResult result = read();
    if (IsReadFailure(result)) {
        host.ShowMessage(FileNamedMessage(path, result.message), MessageIcon::Error);
        doc.SetModifiedFlag(false);
        doc.OnNewDocument();
        doc.m_pApp->ResetStatusText(true);
        return false;
    }
    doc.m_pApp->ResetStatusText(true);
    CloseMaterialWindows(doc);
    if (doc.m_bOldVersion != 0 || doc.m_bLoadOk == 0) {
        const std::string& message = doc.m_bOldVersion != 0 ? MSG_OLD_DOCUMENT : MSG_NOT_A_DOCUMENT;
        doc.SetModifiedFlag(false);
        doc.OnNewDocument();
        host.ShowMessage(message, MessageIcon::Error);
        return false;
    }
    doc.m_posCurrentItem = ItemPosition::Begin(doc.m_items);
    // Mended item levels are not yet in the file: saving keeps them.
    doc.SetModifiedFlag(result.repairedLevels > 0);
    doc.m_bSkipModifiedOnce = 1;
    return true;
}

/// The author's file as it stands: its FileContentDigest, or kFileContentNotKnown.
std::string DigestOfFile(const std::filesystem::path& file) {
    return FileContentDigest(file).value_or(std::string(CKXAuthorDoc::kFileContentNotKnown));
}

/// The file named path (CP932 path text), made absolute where it can be.
std::filesystem::path NamedFile(std::string_view path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(NativePath(path), ec);
    return ec ? NativePath(path) : absolute;
}

/// Settles where a save of path writes (destination.file; what stands there is looked at later):
/// where the name led when this program read or last saved the file under it, or, for another
/// name, where it leads now. A name that has since become a link to another file is never written
/// through: the author is asked, saying where it leads now (Return keeps the link and the
/// change), and はい replaces the link itself, its file staying as it is (linkReplaced); so is a
/// name chosen for the save that is a link leading out of its folder or another account's. The save
/// writes into the folder that held the file then (destination.folder), or, for another name, the
/// one that holds it now. False when the author said no, or when the folder that held the name
/// then is no longer the one its path reaches (folderReplaced), which nothing is asked about.
bool SettleDestination(CKXAuthorDoc& doc, std::string_view path, SaveDestination& destination, bool& linkReplaced,
                       bool& folderReplaced) {
    linkReplaced = false;
    folderReplaced = false;
    const CKXAuthorDoc::FileAsKnown& known = doc.m_fileAsKnown;
    const SaveDestination now = DestinationOf(path);
    std::error_code ec;
    const std::filesystem::path named = std::filesystem::absolute(NativePath(path), ec);
    const bool settledBefore = known.path == path && !known.target.empty();
    const auto knownOr = [&](const FileIdentity& folder) { return folder.exists ? folder : now.folder; };
    // A folder on the way to the name renamed and another one or a link put in its place: what
    // the name leads to there is no file of the author's opening.
    if (settledBefore && !ec && FolderStandsElsewhere(named, known.nameFolder)) {
        folderReplaced = true;
        return false;
    }
    // A name this program never read or wrote is written where it leads now; one chosen for the
    // save (not the material's own, of a copy kept at an end) that is a link leading out of its
    // folder or another account's is asked about first, as a name that became a link is, and はい
    // replaces the link.
    if (!settledBefore || ec) {
        const bool chosenNow = known.path != path && !ec;
        const ChosenName chosen = chosenNow ? AskAboutChosenName(doc.m_pApp->Host(), path) : ChosenName::AsItLeads;
        if (chosen == ChosenName::Declined) return false;
        if (chosen == ChosenName::ReplaceLink) {
            destination.file = named;
            destination.folder = FolderIdentityOf(named);
            linkReplaced = true;
            return true;
        }
        destination.file = now.file;
        destination.folder = now.folder;
        return true;
    }
    if (now.file == known.target) {
        destination.file = now.file;
        destination.folder = knownOr(known.folder);
        return true;
    }
    if (now.file == named) {
        destination.file = now.file;
        destination.folder = knownOr(known.nameFolder);
        return true;
    }
    // Where it leads is shown as the file system names it.
    if (doc.m_pApp->Host().AskDefaultNoUtf8(LinkQuestionUtf8(path, NAME_NOW_A_LINK_HEAD, now.file),
                                            MessageIcon::Exclamation) != AskAnswer::Yes) {
        return false;
    }
    // The new file takes the rights of a new file there: a link, and the file it leads to, is
    // no model for them.
    destination.file = named;
    destination.folder = knownOr(known.nameFolder);
    linkReplaced = true;
    return true;
}

/// Whether a save may go over file (where path leads): yes unless it is the file this program
/// last read or wrote (however path spells it) and another program has saved other bytes there
/// since (or they cannot be read), when the author is asked, Return keeping the other program's
/// file. A file gone since has nothing to lose. replaced gets the FileContentDigest of the file
/// there when it was read for this, else stays empty.
bool MayReplaceFile(CKXAuthorDoc& doc, std::string_view path, const std::filesystem::path& file, std::string& replaced) {
    const CKXAuthorDoc::FileAsKnown& known = doc.m_fileAsKnown;
    if (known.path.empty()) return true;
    std::error_code ec;
    // The same file spelled otherwise ("./a.kxa", a link to it) is the same file.
    if (known.path != path && !std::filesystem::equivalent(NativePath(known.path), NativePath(path), ec)) return true;
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
    if (known.digest != CKXAuthorDoc::kFileContentNotKnown) {
        const std::string now = DigestOfFile(file);
        if (now != CKXAuthorDoc::kFileContentNotKnown) replaced = now;
        if (now == known.digest) return true;
    }
    return doc.m_pApp->Host().AskDefaultNo(FileNamedMessage(path, MSG_FILE_SAVED_ELSEWHERE), MessageIcon::Exclamation) ==
           AskAnswer::Yes;
}

/// Tells that the save of path failed: the file named above message, and why the system refused
/// it (systemError) beneath.
void TellSaveFailed(DocumentHost& host, std::string_view path, const std::string& message, int systemError) {
    const std::string reason = FileFailureReason(systemError);
    host.ShowMessage(FileNamedMessage(path, reason.empty() ? message : message + "\n\n" + reason), MessageIcon::Error);
}

}  // namespace

bool CKXAuthorDoc::OnNewDocument() {
    m_pApp->Host().MaterialReplaced();
    BeginNewDocument();
    CKXAuthorApp& app = *m_pApp;
    app.m_bDbMaterial = 0;
    app.m_strMaterialTemplateFolder.clear();
    m_strDbCategoryCode.clear();
    m_fileAsKnown = {};
    m_bPagesWritten = 0;
    app.m_nDocVersion = DOC_VERSION_CURRENT;  // a new material is never an old document
    ClearRedo();
    ClearUndo();
    m_materialStrings = DefaultMaterialStrings();
    CloseMaterialWindows(*this);
    m_nSelectIndex = 0;
    m_nNextRecordIndex.fill(0);
    ClearRecords();
    ClearItemList();
    m_posCurrentItem = {};
    m_nAnswerNumber = 0;  // a new material's page numbers its answers from the first again

    const bool fromWizard = app.m_newDocOutline.BuildPending != 0;
    const int result = fromWizard ? BuildMaterialFromWizard() : BuildEmptyMaterial();
    app.m_newDocOutline.BuildPending = 0;
    if (result != 0) return false;
    m_posCurrentItem = ItemPosition::Begin(m_items);
    SetModifiedFlag(fromWizard);
    m_bSkipModifiedOnce = 1;  // the first preview of the fresh material does not modify it
    return true;
}

bool CKXAuthorDoc::OnOpenDocument(std::string_view path) {
    // The digest of the very bytes read, taken as they are read: bytes saved by another program
    // meanwhile make a later save ask, never pass unasked.
    std::string digest;
    if (!OpenMaterial(*this, path, [&] {
            DocumentFileResult result = ReadDocumentFile(*this, path);
            digest = result.contentDigest;
            return result;
        })) {
        return false;
    }
    // Where the name leads now is where its saves write, into the folder that holds it now.
    const SaveDestination opened = DestinationOf(path);
    const std::filesystem::path& target = opened.file;
    m_fileAsKnown = {std::string(path), digest.empty() ? std::string(kFileContentNotKnown) : digest, target,
                     opened.folder, FolderIdentityOf(NamedFile(path))};
    // Temporary files of this material's saves that were cut off long ago (beside the file a link
    // of the author's leads to, where the saves write).
    RemoveSaveLeftovers(target);
    return true;
}

bool OpenRecoveryCopy(CKXAuthorDoc& doc, const RecoveryCopy& copy) {
    const std::string shown = copy.originalPath.empty() ? copy.name : copy.originalPath;
    if (!OpenMaterial(doc, shown, [&] { return ReadRecoveryCopy(doc, copy); })) return false;
    doc.SetPathName(copy.originalPath, false);
    if (copy.originalPath.empty()) {
        // A material without a file (a database material, an untitled one) is a new material
        // now, titled by its own name, which a save proposes as the new file's name.
        const std::string materialName = doc.m_items.empty() ? std::string() : doc.m_items.front().Name.str();
        if (!materialName.empty() && !CKXAuthorApp::HasInvalidFileNameChars(materialName)) {
            doc.SetTitle(materialName);
        } else if (!copy.name.empty() && !CKXAuthorApp::HasInvalidFileNameChars(copy.name)) {
            doc.SetTitle(copy.name);
        }
    }
    // The author's file as the material knew it: a save over it asks when it holds other bytes
    // now (always, for a copy that does not say).
    doc.m_fileAsKnown = {copy.originalPath,
                         copy.originalDigest.empty() ? std::string(CKXAuthorDoc::kFileContentNotKnown)
                                                     : copy.originalDigest,
                         {},
                         {},
                         {}};
    doc.SetModifiedFlag(true);
    return true;
}

bool CKXAuthorDoc::OnSaveDocument(std::string_view path) {
    // The material as it stands is held before the author's folder is touched (the checks below
    // read it, the pictures are copied there, the save writes there): an end that cannot wait for
    // a slow or silent folder keeps these bytes, until the save's own take their place. They are
    // made as the save writes them, so that the save writes them unless the pictures' copies
    // change the paths they store.
    const std::string known = m_fileAsKnown.path == path ? m_fileAsKnown.digest : std::string();
    SaveUnderWay underWay{std::string(path), known};
    std::shared_ptr<const std::string> made;
    // The material the bytes are made of: a change that comes while a question of the save stands
    // (a name edited in the tree ends as the question takes the focus) moves the count.
    const std::uint64_t madeOf = ChangeCount();
    try {
        made = MakeSavedBytes(*this, path);
        if (made) {
            underWay.Made(made, madeOf);
        } else {
            underWay.Held(std::make_shared<const std::string>(MaterialSnapshot(*this)), madeOf);
        }
    } catch (const std::exception&) {
        // Not held: the copy the program keeps while the material is changed stands for it.
        made.reset();
    }
    DocumentHost& host = m_pApp->Host();
    std::string databaseFolder;
    m_pApp->GetDBPath(databaseFolder);
    if (!databaseFolder.empty() &&
        IsSameFolder(CKXAuthorApp::GetFolderPart(path), databaseFolder)) {
        host.ShowMessage(MSG_NO_SAVE_INTO_DB_FOLDER, MessageIcon::Exclamation);
        return false;
    }
    if (!CheckNotTempFolder(path)) return false;
    SaveDestination destination;
    bool linkReplaced = false;
    bool folderReplaced = false;
    const bool settled = SettleDestination(*this, path, destination, linkReplaced, folderReplaced);
    // Nothing is written into a folder that has taken the place of the one the author opened the
    // file from or chose, nor asked about what stands there.
    if (folderReplaced || (settled && FolderStandsElsewhere(destination.file, destination.folder))) {
        host.ShowMessage(FileNamedMessage(path, MSG_FILE_SAVE_FAILED + "\n\n" + FolderReplacedReason()), MessageIcon::Error);
        return false;
    }
    if (!settled) return false;
    // What stands there now is what the checks look at, and what the save replaces: another file
    // or a link put there before the rename fails the save.
    destination.found = IdentityOf(destination.file);
    std::string replaced;
    if (!linkReplaced && !MayReplaceFile(*this, path, destination.file, replaced)) return false;
    // A read-only file is replaced only when the author says so; it keeps its rights until the
    // new file takes its name.
    int notPermitted = 0;
    std::optional<uid_t> othersFile;
    if (!m_pApp->ConfirmReplaceReadOnly(path, destination.file, notPermitted, destination.rights, othersFile)) {
        // Another account's file the author may not write stays its owner's: 名前を付けて保存 is
        // offered in its place.
        if (othersFile) {
            m_bSaveUnderAnotherName =
                host.Ask(FileNamedMessage(path, MSG_FILE_SAVE_FAILED + "\n\n" + OthersFileReason(*othersFile) + "\n\n" +
                                                    MSG_SAVE_UNDER_ANOTHER_NAME),
                         MessageIcon::Exclamation, AskButtons::YesNo) == AskAnswer::Yes;
        } else if (notPermitted != 0) {
            TellSaveFailed(host, path, MSG_FILE_SAVE_FAILED, notPermitted);
        }
        return false;
    }

    int copied = 0;
    const std::size_t pathsMovedBefore = RecordPathsMovedBySaves();
    const bool picturesCopied = WithWaitCursor(host, [&] {
        return m_pPageOutput == nullptr || m_pPageOutput->CopyTempImageFiles(*this, path, &copied);
    });
    if (!picturesCopied) {
        host.ShowMessage(MSG_CAPTURE_COPY_FAILED, MessageIcon::Error);
        return false;
    }
    // The pictures copied beside the file are stored under their new paths: the bytes are made
    // again.
    if (copied > 0 || RecordPathsMovedBySaves() != pathsMovedBefore) made.reset();
    // The material changed after its bytes were made, while the save asked: the save writes it
    // as it stands after the last question, its bytes made again.
    if (ChangeCount() != madeOf) made.reset();
    // No copy of the material is written first: the save keeps the author's file whole until its
    // rename, and the bytes held for it are what an end that comes meanwhile keeps.
    const std::uint64_t writtenOf = ChangeCount();
    const DocumentFileResult result = WriteDocumentFile(*this, path, replaced, &destination, std::move(made));
    if (copied > 0 || RecordPathsMovedBySaves() != pathsMovedBefore) {
        // The form of the current item shows the new paths of the pictures and media.
        const int kind = m_posCurrentItem.IsNode() ? m_posCurrentItem->Kind : ITEM_ROOT;
        const bool known = kind >= 0 && kind < ITEM_KIND_COUNT;
        host.PostToFrame(WM_KX_SHOW_ITEM_FORM,
                         static_cast<std::uintptr_t>(FORM_IDD_BY_KIND[known ? kind : ITEM_ROOT]), 0);
    }
    if (!result.Ok()) {
        // A wait the author gave up is told by nothing more.
        if (!result.message.empty()) TellSaveFailed(host, path, result.message, result.systemError);
        return false;
    }
    // A change that came in while the bytes were written is not in the file: the material stays
    // marked changed, and is never told as saved.
    if (ChangeCount() == writtenOf) SetModifiedFlag(false);
    // The digest of the bytes the save wrote, not of the file read again; and the file written,
    // where later saves of this name write.
    const FileIdentity nameFolder = linkReplaced ? destination.folder
                                    : m_fileAsKnown.path == path && m_fileAsKnown.nameFolder.exists
                                        ? m_fileAsKnown.nameFolder
                                        : FolderIdentityOf(NamedFile(path));
    m_fileAsKnown = {std::string(path),
                     result.contentDigest.empty() ? DigestOfFile(destination.file) : result.contentDigest,
                     destination.file, destination.folder, nameFolder};
    RemoveSaveLeftovers(destination.file);
    return true;
}

bool CKXAuthorDoc::SaveModified(bool bQuitting) {
    const AskAnswer answer = AskSaveChanges();
    if (answer == AskAnswer::Cancel) return false;
    if (m_pApp->m_bDbMaterial != 0) {
        // A database material is saved into the database, by the database save command.
        if (answer != AskAnswer::Yes) return true;
        m_bDbSaveDone = 0;
        m_pApp->Host().SendToFrame(WM_COMMAND, ID_SAVE_AS_DB_MATERIAL, 0);
        return m_bDbSaveDone == 1;
    }
    // A save that left the material changed (a change came in while it wrote) keeps it open.
    if (answer == AskAnswer::Yes && (!DoFileSave() || IsModified())) return false;
    if (bQuitting && IsModified() && m_bPagesWritten == 1) {
        // Pages written from a material that is not kept cannot be edited again.
        return m_pApp->Host().AskDefaultNo(MSG_QUIT_WITHOUT_SAVING, MessageIcon::Question) ==
               AskAnswer::Yes;
    }
    return true;
}

bool CKXAuthorDoc::DoSave(std::string_view path, bool bReplace) {
    std::string target(path);
    if (target.empty()) {
        std::string proposed = GetPathName();
        if (proposed.empty()) {
            proposed = GetTitle();
            const bool hasExtension =
                CKXAuthorApp::GetFileName(proposed, true) != CKXAuthorApp::GetFileName(proposed, false);
            if (!hasExtension) proposed += DOCUMENT_EXTENSION;
        }
        std::optional<std::string> chosen = m_pApp->Host().AskSaveFilePath(proposed);
        if (!chosen || chosen->empty()) return false;
        target = std::move(*chosen);
    }
    m_bSaveUnderAnotherName = false;
    if (!OnSaveDocument(target)) {
        // The author chose another name for a material whose file is another account's.
        if (std::exchange(m_bSaveUnderAnotherName, false)) return DoSave("", bReplace);
        return false;
    }
    if (bReplace) SetPathName(target);
    return true;
}

bool CKXAuthorDoc::DoFileSave() { return DoSave(GetPathName()); }

bool CKXAuthorDoc::OnFileSave() { return DoFileSave(); }

bool CKXAuthorDoc::OnFileSaveAs() {
    CKXAuthorApp& app = *m_pApp;
    if (app.m_bDbMaterial == 0) {
        const bool saved = DoSave("");
        m_bPagesWritten = 0;
        return saved;
    }

    // A database material: a backup document file in the documents folder; the document stays
    // bound to the database under its own title and path.
    const std::string title = GetTitle();
    const std::string pathName = GetPathName();
    const bool modified = IsModified();
    if (app.Host().Ask(title + MSG_ASK_BACKUP_TAIL, MessageIcon::Question, AskButtons::YesNo) !=
        AskAnswer::Yes) {
        return false;
    }
    const std::string materialName = m_items.empty() ? std::string() : m_items.front().Name.str();
    std::string name = BACKUP_NAME_BARE;
    if (CKXAuthorApp::HasInvalidFileNameChars(materialName)) {
        app.Host().ShowMessage(MSG_NAME_HAS_INVALID_CHARS, MessageIcon::Information);
    } else if (!materialName.empty()) {
        name = BACKUP_NAME_OPEN + materialName + BACKUP_NAME_CLOSE;
    }
    std::string documents;
    app.GetMyDocumentsFolder(documents);
    SetPathName(documents + "/" + name + BACKUP_NAME_TAIL, false);

    app.m_bDbMaterial = 0;  // the dialog and the save treat it as a file document
    const bool saved = DoSave("");
    app.m_bDbMaterial = 1;
    RestoreModifiedFlag(modified);
    SetPathName(pathName, false);
    SetTitle(title);
    return saved;
}

bool CKXAuthorDoc::OnFileNew() {
    if (!SaveModified()) return false;
    return OnNewDocument();
}

bool CKXAuthorDoc::OnFileClose() { return OnFileNew(); }

bool CKXAuthorDoc::OpenDocumentFile(std::string_view path) {
    if (!SaveModified()) return false;
    if (!OnOpenDocument(path)) return false;
    SetPathName(std::string(path));
    return true;
}

}  // namespace kx
