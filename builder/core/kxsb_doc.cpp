/*
 * Runs the life of the builder's single document, whose content is the unpacked work folder and
 * not data in memory. Opening unpacks into a side folder, asks about unsaved changes, swaps that
 * folder in by renaming and only then resets the document; saving packs the work folder into a
 * ZIP. New, open and close share AskToSaveChanges and end in OnNewDocument, which clears the path
 * and the modified flag, so whatever describes a newly opened package must be set after it. The
 * manifest calls pass through to the loader.
 */
#include "kxsb_doc.h"

#include <cstdint>
#include <functional>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <system_error>

#include "kxsb_app.h"
#include "kxsb_constants.h"
#include "package_zip.h"
#include "path/path_codec.h"

namespace kx {

// The loader is given a reference to the linked library, so m_linkedLibrary has to be declared
// before m_manifestLoader in the class: members are built in declaration order and destroyed in
// reverse.
CKXSBuilderDoc::CKXSBuilderDoc(CKXSBuilderApp& app, CKXSLomIOApp& library)
    : m_linkedLibrary(std::make_unique<LinkedManifestLibrary>(library)),
      m_manifestLoader(app, *m_linkedLibrary),
      m_pApp(&app) {}

// The library stays the caller's: m_linkedLibrary remains null here.
CKXSBuilderDoc::CKXSBuilderDoc(CKXSBuilderApp& app, ManifestLibrary& library)
    : m_manifestLoader(app, library), m_pApp(&app) {}

void CKXSBuilderDoc::ResetContents() {
    m_strManifestPath.clear();
    m_pApp->m_bImported = 0;
    // The records are emptied in place, so the number of entries in m_pages does not change.
    for (ImportedPage& page : m_pages) page.Clear();
    m_pageFilesLeftOut.clear();
}

int CKXSBuilderDoc::OnNewDocument() {
    ResetContents();
    m_strPathName.clear();
    m_bModified = false;
    // This replaces the path that ResetContents has just cleared. With a pending manifest the new
    // document has content but no package file, so it starts out modified, and the flag must be
    // set after the reset above.
    m_strManifestPath = m_pApp->GetPendingManifest();
    if (!m_strManifestPath.empty()) SetModifiedFlag();
    return 1;
}

int CKXSBuilderDoc::NewDocumentCommand() {
    if (!SaveModified()) return 0;
    return OnNewDocument();
}

namespace {

/// What tells a file's content apart from a later one: the file itself (a save puts a new one in
/// its place), its size and the time it was written.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t writtenSeconds = 0;
    long writtenNanoseconds = 0;
    // Memberwise, so a difference in any one field makes two stamps unequal.
    bool operator==(const FileStamp&) const = default;
};

// No stamp means the file could not be examined. Two missing stamps compare equal, while a missing
// one differs from every real one.
std::optional<FileStamp> StampOf(std::string_view path) {
    struct stat status {};
    if (::stat(NativePath(path).c_str(), &status) != 0) return std::nullopt;
    return FileStamp{status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

// Needed before a suffix is added or a folder renamed: "/t/w/" + ".opening" would name a child of
// the folder, while "/t/w" + ".opening" names its neighbour. A lone "/" is kept.
std::string WithoutTrailingSeparator(std::string text) {
    while (text.size() > 1 && EndsWithSeparator(text)) text.pop_back();
    return text;
}

}  // namespace

// Answers true at once for an unmodified document, which CloseContents relies on. No leaves the
// modified flag set; Yes has it cleared by OnSaveDocument.
bool CKXSBuilderDoc::AskToSaveChanges() {
    if (!IsModified()) return true;
    BuilderHost& host = m_pApp->Host();
    switch (host.AskSaveChanges(m_strPathName.empty() ? KXSB_UNTITLED : GetFileName(m_strPathName, false))) {
    case SaveChangesAnswer::Cancel:
        return false;
    case SaveChangesAnswer::No:
        return true;
    case SaveChangesAnswer::Yes:
        break;
    }
    const std::optional<std::string> target =
        m_strPathName.empty() ? host.AskSavePackagePath() : std::optional(m_strPathName);
    // A cancelled save dialog gives no target and counts like Cancel, so the changes are not lost.
    return target.has_value() && OnSaveDocument(*target) == 1;
}

int CKXSBuilderDoc::OnOpenDocument(std::string_view path) {
    const std::string opening = SideFolderText(".opening");
    if (opening.empty()) {
        m_pApp->Host().ShowMessage(MSG_KXSB_NO_TEMP_FOLDER, BuilderIcon::Warning);
        return 0;
    }
    // The package is read first, into a folder of its own: a file that cannot be read is
    // refused with a message that says why, before the save question, and leaves the open
    // package as it is.
    std::error_code ec;
    // Remains of an earlier attempt must not mix with the files unpacked now.
    std::filesystem::remove_all(NativePath(opening), ec);
    // Taken before the reading, so that a change made while the package is being unpacked is
    // noticed below too.
    const std::optional<FileStamp> read = StampOf(path);
    if (!LoadPackage(path, opening)) {
        std::filesystem::remove_all(NativePath(opening), ec);
        return 0;
    }
    if (!AskToSaveChanges()) {
        std::filesystem::remove_all(NativePath(opening), ec);
        return 0;
    }
    // A Yes may have saved the current package over the very file being opened: it is then
    // read again, as the save left it.
    if (StampOf(path) != read) {
        std::filesystem::remove_all(NativePath(opening), ec);
        if (!LoadPackage(path, opening)) {
            std::filesystem::remove_all(NativePath(opening), ec);
            return 0;
        }
    }
    // On failure ReplaceWorkFolder has already removed the side folder, so nothing is left to tidy
    // here.
    if (!ReplaceWorkFolder(opening)) {
        m_pApp->Host().ShowMessage(std::string(path) + "\n\n" + MSG_KXSB_PACKAGE_READ_FAILED, BuilderIcon::Warning);
        return 0;
    }
    // Must come before the two assignments below, because it clears both the manifest path and the
    // package path.
    CloseContents();
    m_strManifestPath = m_pApp->WorkFolderText() + std::string(KXSB_MANIFEST_FILE);
    m_strPathName = path;
    return 1;
}

// For a work folder "/t/w/" and ".opening" this gives "/t/w.opening/". Sharing the parent folder
// is what lets ReplaceWorkFolder move it by a plain rename.
std::string CKXSBuilderDoc::SideFolderText(std::string_view suffix) {
    const std::string work = m_pApp->WorkFolderText();
    if (work.empty()) return {};
    return WithoutTrailingSeparator(work) + std::string(suffix) + "/";
}

bool CKXSBuilderDoc::ReplaceWorkFolder(const std::string& folderText) {
    namespace fs = std::filesystem;
    const fs::path from = NativePath(WithoutTrailingSeparator(folderText));
    std::error_code ec;
    std::string workText;
    // GetWorkFolder makes the folder when it is missing, so the first rename below has something
    // to move even after a close deleted it.
    if (!m_pApp->GetWorkFolder(workText)) {
        fs::remove_all(from, ec);
        return false;
    }
    // The closed package's folder steps aside first, so that it can come back when the new one
    // cannot take its place.
    const fs::path work = NativePath(WithoutTrailingSeparator(workText));
    const fs::path aside = NativePath(WithoutTrailingSeparator(SideFolderText(".closing")));
    // A folder cannot be renamed onto one that still has entries, so a leftover from before has to
    // go first.
    fs::remove_all(aside, ec);
    fs::rename(work, aside, ec);
    if (ec) {
        fs::remove_all(from, ec);
        return false;
    }
    fs::rename(from, work, ec);
    if (ec) {
        // Puts the old package back under its name, so a false answer leaves the open document
        // with its files.
        fs::rename(aside, work, ec);
        fs::remove_all(from, ec);
        return false;
    }
    // The new folder is in place by now, so a failure to delete the old one does not change the
    // answer.
    fs::remove_all(aside, ec);
    return true;
}

void CKXSBuilderDoc::CloseContents() {
    // Cleared first, or NewDocumentCommand would ask the save question a second time. With it
    // cleared, the command cannot be refused, which is why its result is ignored.
    m_bModified = false;
    NewDocumentCommand();  // asks nothing now: releases the manifest and clears the views
}

bool CKXSBuilderDoc::LoadPackage(std::string_view path, const std::string& folder) {
    BuilderHost& host = m_pApp->Host();
    BuilderWaitCursor wait(host);
    m_pApp->SetStatusText(MSG_KXSB_UNZIPPING);
    std::string reason;
    // Starts as Failed, so only a result assigned by the step itself can count as success.
    UnzipResult result = UnzipResult::Failed;
    host.RunLongStep(MSG_KXSB_UNZIPPING, [&](const std::function<void(double)>& report) {
        result = UnzipPackage(path, folder, &reason, {}, report);
    });
    // The idle text returns before any message box opens, so the box does not appear over a status
    // that still says unzipping.
    m_pApp->ShowIdleStatus(true);
    // Every report names the file; a failure says why it could not be read.
    const std::string head = std::string(path) + "\n\n";
    switch (result) {
    case UnzipResult::Done:
        return true;
    case UnzipResult::Failed:
        host.ShowMessage(head + MSG_KXSB_PACKAGE_READ_FAILED + "\n\n" + reason, BuilderIcon::Warning);
        return false;
    case UnzipResult::NoSpace:
        host.ShowMessage(head + MSG_KXSB_PACKAGE_READ_FAILED + "\n\n" + MSG_KXSB_NO_DISK_SPACE, BuilderIcon::Warning);
        return false;
    case UnzipResult::NoManifest:
        host.ShowMessage(head + MSG_KXSB_NO_MANIFEST_IN_ZIP, BuilderIcon::Warning);
        return false;
    }
    return false;
}

// Packs whatever lies in the work folder at this moment. The path and the modified flag change
// only after success, so a failed save under a new name keeps the old name.
int CKXSBuilderDoc::OnSaveDocument(std::string_view path) {
    BuilderHost& host = m_pApp->Host();
    std::string workFolder;
    if (!m_pApp->GetWorkFolder(workFolder)) {
        host.ShowMessage(MSG_KXSB_NO_TEMP_FOLDER, BuilderIcon::Warning);
        return 0;
    }
    BuilderWaitCursor wait(host);
    m_pApp->SetStatusText(MSG_KXSB_ZIPPING);
    std::string output;
    int result = 0;
    host.RunLongStep(MSG_KXSB_ZIPPING, [&](const std::function<void(double)>& report) {
        result = ZipPackage(path, workFolder, output, report);
    });
    m_pApp->ShowIdleStatus(true);
    // Only a positive result is a failure, and the archiver's output then follows the message.
    if (result > 0) {
        host.ShowMessage(MSG_KXSB_PACKAGE_SAVE_FAILED + output, BuilderIcon::Warning);
        return 0;
    }
    m_bModified = false;
    m_strPathName = path;
    return 1;
}

int CKXSBuilderDoc::SaveModified() {
    if (!AskToSaveChanges()) return 0;
    // Reached after No as well, with the modified flag still set; OnNewDocument clears it later.
    m_manifestLoader.Remove();
    m_pApp->Host().SendToFrame(WM_KXSB_CLEAR, 0, 0);
    return 1;
}

// Asks no question, so any saving has to be settled before this call.
void CKXSBuilderDoc::OnCloseDocument() {
    // DeleteWorkFolder answers 0 both for an absent folder and for a failed deletion; the second
    // check lets only the failure raise the warning.
    if (!DeleteWorkFolder() && PathTextExists(m_pApp->WorkFolderText())) {
        m_pApp->Host().ShowMessage(MSG_KXSB_DELETE_TEMP_FAILED, BuilderIcon::Warning);
    }
}

int CKXSBuilderDoc::OnFileClose() {
    // Has to come before CloseContents, which drops the modified flag and with it the reason to
    // ask.
    if (!AskToSaveChanges()) return 0;
    CloseContents();
    // An absent work folder (closed twice) has nothing to delete and says nothing.
    if (!DeleteWorkFolder() && PathTextExists(m_pApp->WorkFolderText())) {
        m_pApp->Host().ShowMessage(MSG_KXSB_DELETE_TEMP_FAILED, BuilderIcon::Warning);
    }
    // A folder that could not be deleted only brings the warning; the document is closed all the
    // same.
    return 1;
}

int CKXSBuilderDoc::DeleteWorkFolder() {
    const std::string folder = m_pApp->WorkFolderText();
    if (folder.empty() || !PathTextExists(folder)) return 0;
    std::error_code ec;
    // With an error code given, a failure is reported through it and not thrown. Some entries may
    // already be gone when it fails.
    std::filesystem::remove_all(NativePath(folder), ec);
    return ec ? 0 : 1;
}

int CKXSBuilderDoc::LoadManifest(std::string_view path, std::string_view rootName, void* window,
                                 unsigned message) {
    if (!m_manifestLoader.Load(path)) return 0;
    if (m_manifestLoader.GetAllItem(rootName, window, message)) return 1;
    // The manifest did load but its items could not be delivered, so it is released again and does
    // not stay loaded behind a failed answer.
    m_manifestLoader.Remove();
    return 0;
}

// Works on the same loader that LoadManifest fills, as FindCloneInfo does, and hands back its
// answer unchanged.
int CKXSBuilderDoc::LoadResources(std::string_view elementName, void* window, unsigned message) {
    return m_manifestLoader.GetResources(elementName, window, message);
}

int CKXSBuilderDoc::FindCloneInfo(std::uintptr_t treeItem, void* window, unsigned message) {
    return m_manifestLoader.FindCloneInfo(treeItem, window, message);
}

}  // namespace kx
