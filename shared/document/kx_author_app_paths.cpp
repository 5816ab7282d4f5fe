// The application's folders, file-name utilities, file tests and the copy that asks before it
// replaces a read-only file.
#include "document/kx_author_app.h"

#include <fcntl.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "document/doc_messages.h"
#include "document/file_copy.h"
#include "document/others_file.h"
#include "document/user_data_folder.h"
#include "path/file_replace.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace fs = std::filesystem;
namespace {

const std::string& UntitledName() {
    static const std::string name = Cp932Literal(u8"無題");
    return name;
}

/// base with one '/' at its end, then a folder constant of the stored form ("Parts\").
std::string SubFolder(std::string base, std::string_view storedFolder) {
    if (base.empty() || base.back() != '/') base += '/';
    for (const char c : storedFolder) base += c == '\\' ? '/' : c;
    return base;
}

/// The program's folder in the user's data folder.
constexpr std::string_view USER_DATA_SUBFOLDER = "KXAuthor\\";

/// Makes the folder and its parents; a failure shows later, when a file is made in it.
void MakeFolder(std::string_view folder) {
    std::error_code ec;
    fs::create_directories(NativePath(folder), ec);
}

/// The file-name part of path (after the last separator).
std::string_view NamePart(std::string_view path) {
    const std::size_t separator = Cp932FindLastOf(path, "\\/");
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

/// File systems whose files lie on another computer.
bool IsNetworkFileSystem(long type) {
    switch (static_cast<unsigned long>(type)) {
        case 0x6969:        // NFS
        case 0x517B:        // SMB
        case 0xFF534D42:    // CIFS
        case 0xFE534D42:    // SMB2
        case 0x65735546:    // FUSE (sshfs, the desktop's network shares)
        case 0x5346414F:    // AFS
        case 0x73757245:    // Coda
        case 0x01021997:    // 9P
        case 0x00C36400:    // Ceph
            return true;
        default:
            return false;
    }
}

/// True for an existing file that nobody may write (no write permission bit set), which the
/// program treats as read-only even for a user whom the system would let write it.
bool IsReadOnlyFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec || !fs::exists(status)) return false;
    const fs::perms write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    return (status.permissions() & write) == fs::perms::none;
}

/// True for an existing file that a copy asks about before it replaces it: one that nobody may
/// write (IsReadOnlyFile), as for the material's own file. A colleague's file that only its owner
/// may write is none: the copy replaces it where the folder lets the author. A link is none
/// either: it is replaced, never written through, so whether the file it leads to may be written
/// is nothing to what replaces it (a colleague's link in place of a picture is no read-only file).
bool IsReadOnlyForCopy(const fs::path& file) {
    std::error_code ec;
    const fs::file_status own = fs::symlink_status(file, ec);
    return fs::exists(own) && !fs::is_symlink(own) && IsReadOnlyFile(file);
}

/// "ファイル '%s' のコピーに失敗しました。(%u)" of the file src (CP932 path text) and error.
std::string CopyFailedMessage(std::string_view src, int error) {
    return Cp932Literal(u8"ファイル '") + CKXAuthorApp::GetFileName(src, false) +
           Cp932Literal(u8"' のコピーに失敗しました。(") + std::to_string(static_cast<unsigned>(error)) + ")";
}

/// How a copy ended: OthersFile where the target is another account's file that the author may
/// not write, which no copy replaces (HowReplaced).
enum class CopyResult { Copied, TargetReadOnly, OthersFile, Failed };

/// Copies source over target through a new file beside the target, so that the target is only
/// replaced by a complete copy. error = the errno of a failure.
CopyResult CopyThroughNewFile(const fs::path& source, const fs::path& target, bool failIfExists,
                              int& error, uid_t& owner, const CKXAuthorApp::FileCopier& copier) {
    error = 0;
    std::error_code ec;
    if (source.empty() || !fs::is_regular_file(source, ec)) {
        error = ENOENT;
        return CopyResult::Failed;
    }
    // A copier (a save's staged files) refuses such a file itself, with the save's other files.
    if (!failIfExists && !copier && HowReplaced(AT_FDCWD, target.string(), &owner) == ReplacedBy::Refused) {
        error = EACCES;
        return CopyResult::OthersFile;
    }
    if (!failIfExists && IsReadOnlyForCopy(target)) {
        error = EACCES;
        return CopyResult::TargetReadOnly;
    }
    error = copier ? copier(source, target, !failIfExists) : CopyFileThroughNewFile(source, target, !failIfExists);
    return error == 0 ? CopyResult::Copied : CopyResult::Failed;
}

}  // namespace

// ---- Folders -----------------------------------------------------------------------------

void CKXAuthorApp::GetImageFolder(std::string& out) const {
    std::string pictures;
    GetMyPicturesFolder(pictures);
    out = SubFolder(pictures, PICTURES_SUBFOLDER);
}

void CKXAuthorApp::GetKxaTemplateFolder(std::string& out) const {
    out = SubFolder(SubFolder(UserDataFolder(), USER_DATA_SUBFOLDER), TEMPLATES_FOLDER);
    MakeFolder(out);
}

void CKXAuthorApp::GetProgramKxaTemplateFolder(std::string& out) const {
    out = SubFolder(SubFolder(m_strProgramFolder, TEMPLATES_FOLDER), KXA_TEMPLATES_SUBFOLDER);
    std::error_code ec;
    if (!fs::is_directory(NativePath(out), ec)) out.clear();
}

void CKXAuthorApp::GetHtmlTemplateFolder(std::string& out) const {
    out = SubFolder(SubFolder(m_strProgramFolder, TEMPLATES_FOLDER_2), HTML_TEMPLATES_SUBFOLDER);
}

void CKXAuthorApp::GetPartsFolder(std::string& out) const {
    GetMyDocumentsFolder(out);
    out = SubFolder(SubFolder(out, DOCUMENTS_SUBFOLDER), PARTS_FOLDER);
    MakeFolder(out);
}

void CKXAuthorApp::GetBatchFolder(std::string& out, int mode) const {
    GetMyDocumentsFolder(out);
    out = SubFolder(out, DOCUMENTS_SUBFOLDER_2);
    switch (mode) {
        case 0: out = SubFolder(out, BATCH_FOLDER); break;
        case 1: out = SubFolder(out, BATCH_FOLDER_2); break;
        case 2: out = SubFolder(out, BATCH_FOLDER_3); break;
        default: break;
    }
    MakeFolder(out);
}

// ---- Free names --------------------------------------------------------------------------

void CKXAuthorApp::MakeTemplateDocumentName(std::string& out, std::string_view current) const {
    std::string folder;
    GetKxaTemplateFolder(folder);
    std::string candidate = folder + UntitledName() + ".kxa";
    for (int n = 2; n <= 101; ++n) {
        if (!FileExists(candidate) && candidate != current) break;
        candidate = folder + UntitledName() + std::to_string(n) + ".kxa";
    }
    out = candidate;
}

void CKXAuthorApp::MakeUntitledDocumentPath(std::string& out) const {
    std::string documents;
    GetMyDocumentsFolder(documents);
    std::string candidate = documents + "/" + UntitledName() + ".kxa";
    for (int n = 2; n <= 101; ++n) {
        if (!FileExists(candidate)) break;
        candidate = documents + "/" + UntitledName() + std::to_string(n) + ".kxa";
    }
    out = candidate;
}

void CKXAuthorApp::MakeUniqueFileName(std::string& path) {
    const std::string folder = GetFolderPart(path);
    const std::string title = GetFileName(path, true);
    const std::string extension = GetExtension(path);
    std::string candidate = path;
    for (int n = 2; FileExists(candidate); ++n) {
        candidate = folder + title + std::to_string(n) + extension;
    }
    path = candidate;
}

// ---- Path parts and file tests -------------------------------------------------------------

std::string CKXAuthorApp::ChangeExtension(std::string_view path, std::string_view ext) {
    return GetFolderPart(path) + GetFileName(path, true) + std::string(ext);
}

std::string CKXAuthorApp::GetExtension(std::string_view path) {
    const std::string_view name = NamePart(path);
    const std::size_t dot = Cp932FindLastOf(name, ".");
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string CKXAuthorApp::GetDrivePart(std::string_view path) {
    const bool letter = path.size() >= 2 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return letter && path[1] == ':' ? std::string(path.substr(0, 2)) : std::string();
}

bool CKXAuthorApp::IsFileWritable(std::string_view path) {
    const fs::path native = NativePath(path);
    return !native.empty() && !IsReadOnlyFile(native) && ::access(native.c_str(), W_OK) == 0;
}

bool CKXAuthorApp::IsFolderShortcut(std::string_view folder) {
    std::string text(folder);
    if (!EndsWithSeparator(text)) text += '/';
    return FileExists(text + "target.lnk");
}

std::string CKXAuthorApp::GetExistingFileName(std::string_view path, std::string_view fallback) {
    if (path.empty() || !FileExists(path)) return std::string(fallback);
    std::string name = GetFileName(path, false);
    return name.empty() ? std::string(fallback) : name;
}

bool CKXAuthorApp::IsSharedPath(std::string_view path, bool bAllowOwnComputer) {
    // A UNC path ("\\computer\share\...") names another computer's share.
    if (path.size() >= 2 && (path[0] == '\\' || path[0] == '/') && path[1] == path[0]) return true;
    // The nearest existing folder tells on which file system the path lies.
    fs::path native = NativePath(path);
    std::error_code ec;
    while (!native.empty() && !fs::exists(native, ec) && native.has_parent_path() &&
           native.parent_path() != native) {
        native = native.parent_path();
    }
    struct statfs info {};
    if (!native.empty() && ::statfs(native.c_str(), &info) == 0 && IsNetworkFileSystem(info.f_type)) {
        return true;
    }
    if (!bAllowOwnComputer) return false;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) != 0) return false;
    const std::string computer = GetProfileStringDefault("P2P", "Computer", "");
    const std::string_view own(host);
    return !computer.empty() && computer.size() == own.size() &&
           std::equal(own.begin(), own.end(), computer.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

void CKXAuthorApp::ParseRectList(int count, const std::vector<std::string>& lines,
                                 std::vector<AreaRect>& out) {
    for (int i = 0; i < count; ++i) {
        int fields[4] = {};
        int found = 0;
        if (static_cast<std::size_t>(i) < lines.size()) {
            const std::string& line = lines[static_cast<std::size_t>(i)];
            std::size_t start = 0;
            while (found < 4 && start <= line.size()) {
                const std::size_t comma = line.find(',', start);
                const std::size_t end = comma == std::string::npos ? line.size() : comma;
                if (end > start) fields[found++] = std::atoi(line.substr(start, end - start).c_str());
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
        if (out.size() <= static_cast<std::size_t>(i)) out.resize(static_cast<std::size_t>(i) + 1);
        out[static_cast<std::size_t>(i)] =
            found == 4 ? AreaRect{fields[0], fields[1], fields[2], fields[3]} : AreaRect{};
    }
}

bool CKXAuthorApp::CopyFileConfirm(std::string_view src, std::string_view dst, bool bFailIfExists,
                                   const FileCopier& copier) {
    const fs::path source = NativePath(src);
    const fs::path target = NativePath(dst);
    int error = 0;
    uid_t owner = 0;
    CopyResult result = CopyThroughNewFile(source, target, bFailIfExists, error, owner, copier);
    if (result == CopyResult::TargetReadOnly) {
        const bool replace = AskReplaceReadOnly(dst);
        if (replace && copier) {
            // The copy is renamed over the file later: the file itself stays as it is until then.
            error = copier(source, target, true);
            result = error == 0 ? CopyResult::Copied : CopyResult::Failed;
        } else if (replace) {
            // The copy takes the file's rights and its name, and then its owner may write it, as
            // Yes asks: the file itself keeps its rights until the copy replaces it, however the
            // copy ends.
            error = CopyFileThroughNewFile(source, target, true);
            result = error == 0 ? CopyResult::Copied : CopyResult::Failed;
            struct stat copy {};
            if (error == 0 && ::lstat(target.c_str(), &copy) == 0 && S_ISREG(copy.st_mode)) {
                std::error_code ec;
                fs::permissions(target, fs::perms::owner_write, fs::perm_options::add, ec);
            }
        }
    }
    if (result == CopyResult::Copied) return true;
    if (result == CopyResult::OthersFile) {
        m_host.ShowMessage(CopyFailedMessage(src, error) + "\n\n" + OthersFileReason(owner), MessageIcon::Exclamation);
        return false;
    }
    TellCopyFailed(src, dst, bFailIfExists, error);
    return false;
}

bool CKXAuthorApp::AskReplaceReadOnly(std::string_view dst) {
    const std::string question = Cp932Literal(u8"現在のファイル '") + GetFileName(dst, false) +
                                 Cp932Literal(u8"' は読み取り専用のファイルです。\n上書きしますか?");
    return m_host.AskDefaultNo(question, MessageIcon::Question) == AskAnswer::Yes;
}

bool CKXAuthorApp::ConfirmReplaceReadOnly(std::string_view dst, const fs::path& file, int& error,
                                          std::optional<fs::perms>& rights, std::optional<uid_t>& othersFile) {
    error = 0;
    othersFile.reset();
    uid_t owner = 0;
    if (HowReplaced(AT_FDCWD, file.string(), &owner) == ReplacedBy::Refused) {
        error = EACCES;
        othersFile = owner;
        return false;
    }
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(file, ec)) || !IsReadOnlyFile(file)) return true;
    // A folder that takes no new file fails the save whatever the answer: the save says why.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return true;
    if (!AskReplaceReadOnly(dst)) return false;
    // The new file is made writable for its owner, in place of the old one; the old one stays as
    // it is until then, so that a save that does not end (failed, cut by the program's end) leaves
    // it read-only. A file of another user's, which the author could not make writable, stays as
    // that user made it, and the save does not take place.
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        error = errno;
        return false;
    }
    if (info.st_uid != ::geteuid() && ::geteuid() != 0) {
        error = EPERM;
        return false;
    }
    rights = fs::perms(info.st_mode & 07777) | fs::perms::owner_write;
    return true;
}

void CKXAuthorApp::TellCopyFailed(std::string_view src, std::string_view dst, bool bFailIfExists, int error) {
    if (bFailIfExists && error == EEXIST) {
        const std::string name = GetFileName(dst, false);
        m_host.ShowMessage(IsDanglingLink(NativePath(dst)) ? DanglingLinkMessage(name) : NameTakenMeanwhileMessage(name),
                           MessageIcon::Exclamation);
        return;
    }
    m_host.ShowMessage(CopyFailedMessage(src, error), MessageIcon::None);
}

}  // namespace kx
