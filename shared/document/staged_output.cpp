#include "document/staged_output.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <optional>
#include <system_error>

#include "document/file_bytes.h"
#include "document/file_copy.h"
#include "path/file_replace.h"
#include "path/file_rights.h"
#include "document/kx_author_app.h"
#include "path/part_file_name.h"
#include "path/path_codec.h"

namespace kx {
namespace {

/// The names the files of a save wait under.
constexpr std::string_view PART_PREFIX = ".kxpart-";

/// True when a file, a folder or a link bears path; a placeholder that a save left (ended before
/// its rename) is none.
bool NameTaken(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && !IsLeftOverPlaceholder(path);
}

/// Puts what the folder at path holds on the disk. Only a failure of the disk counts: a file
/// system that cannot do it for a folder says so with another error.
int SyncFolder(const std::filesystem::path& path) {
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return 0;
    const int error = ::fsync(folder) == 0 ? 0 : errno;
    ::close(folder);
    return error == EIO ? EIO : 0;
}

/// Whether the file at path, a save's file of a name of its own, is no longer held by the save
/// that wrote it. A save holds each such file locked from the moment it makes it, empty, until
/// the save ends; a file that has bytes, is not held and still bears its name was left.
bool LeftByAnEndedSave(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    const bool left = ::flock(fd, LOCK_SH | LOCK_NB) == 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                      info.st_size > 0 && NameTaken(path);
    ::close(fd);
    return left;
}

}  // namespace

CStagedOutput::CStagedOutput(std::string_view folder) : m_folder(WithFinalSeparator(std::string(folder))) {}

CStagedOutput::~CStagedOutput() {
    RemoveOwnFiles(nullptr);
    Release();
}

bool CStagedOutput::Holds(std::string_view target) const {
    return NativePath(CKXAuthorApp::GetFolderPart(target)) == NativePath(m_folder);
}

std::filesystem::path CStagedOutput::Path(std::string_view name) const {
    return NativePath(m_folder + std::string(name));
}

int CStagedOutput::Entry(std::string_view target, bool replaces, File*& entry) {
    const std::string name = CKXAuthorApp::GetFileName(target, false);
    auto file = std::ranges::find_if(m_files, [&](const File& f) { return f.name == name; });
    if (file == m_files.end()) {
        m_files.push_back(File{.name = name, .temporary = {}, .replaces = replaces});
        file = std::prev(m_files.end());
    } else if (file->written) {
        // Written again: the earlier bytes go.
        ::unlink(Path(file->temporary).c_str());
        file->written = false;
    }
    if (file->held >= 0) ::close(file->held);
    file->temporary = PartFileName(name, PART_PREFIX);
    // Made for the author alone (the rights it is to have come at Commit, when it is whole),
    // and locked before it holds a byte.
    file->held = ::open(Path(file->temporary).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    entry = &*file;
    if (file->held < 0) return errno;
    file->written = true;
    (void)::flock(file->held, LOCK_EX);
    return 0;
}

std::string CStagedOutput::PathFor(std::string_view target) {
    File* file = nullptr;
    (void)Entry(target, NameTaken(NativePath(target)), file);
    file->written = true;  // the writer may make it where this could not
    return m_folder + file->temporary;
}

int CStagedOutput::Copy(const std::filesystem::path& source, std::string_view target, bool replace) {
    if (!replace && NameTaken(NativePath(target))) {
        if (m_lostName.empty()) m_lostName = CKXAuthorApp::GetFileName(target, false);
        return EEXIST;
    }
    // A folder of the name is never replaced: the copy fails now, before anything is written.
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(NativePath(target), ec))) return EISDIR;
    File* file = nullptr;
    int error = Entry(target, replace, file);
    if (error == 0) error = CopyIntoOpenFile(source, file->held);
    if (error != 0 && file->written) {
        ::unlink(Path(file->temporary).c_str());
        file->written = false;
    }
    return error;
}

int CStagedOutput::RefusedReplacement(const std::vector<File*>& order, StagedOutcome& outcome) const {
    for (const File* file : order) {
        if (!file->replaces || file->unchanged) continue;
        uid_t owner = 0;
        if (HowReplaced(AT_FDCWD, Path(file->name).string(), &owner) == ReplacedBy::Refused) {
            outcome.failedName = file->name;
            outcome.othersFile = true;
            outcome.owner = owner;
            return EACCES;
        }
    }
    return 0;
}

std::optional<FileRights> CStagedOutput::RightsOfNewFile(int& error) const {
    const std::filesystem::path probe = Path(PartFileName("rights", PART_PREFIX));
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        return std::nullopt;
    }
    std::optional<FileRights> rights = FileRights::OfNewFile(fd);
    if (!rights) error = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return rights;
}

int CStagedOutput::Flush(const std::vector<File*>& order, std::string& failedName) const {
    bool any = false;
    std::optional<FileRights> usual;  // those of a new file, learnt at the first that needs them
    for (File* file : order) {
        if (file->unchanged) continue;
        any = true;
        const int fd = file->held >= 0 ? file->held : ::open(Path(file->temporary).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        int error = fd < 0 ? errno : 0;
        if (error == 0) {
            // A file that replaces a file takes its rights; one that replaces a link, anything
            // else or nothing those of a new file.
            const std::optional<FileRights> replaced =
                file->replaces ? FileRights::OfReplaced(Path(file->name)) : std::nullopt;
            if (!replaced && !usual) usual = RightsOfNewFile(error);
            if (error == 0) error = (replaced ? *replaced : *usual).GiveTo(fd);
        }
        if (error == 0 && ::fsync(fd) != 0) error = errno;
        if (fd >= 0 && fd != file->held) ::close(fd);
        if (error != 0) {
            failedName = file->name;
            return error;
        }
    }
    if (!any) return 0;
    const int error = SyncFolder(NativePath(m_folder));
    if (error != 0) failedName = CKXAuthorApp::GetFileName(order.back()->name, false);
    return error;
}

StagedOutcome CStagedOutput::Commit(std::string_view last) {
    StagedOutcome outcome;
    // The last file goes to the end of the list, where the order puts it.
    const std::string lastName = CKXAuthorApp::GetFileName(last, false);
    std::stable_partition(m_files.begin(), m_files.end(), [&](const File& f) { return f.name != lastName; });
    std::vector<File> written;
    for (File& file : m_files) {
        if (file.written) {
            written.push_back(file);
        } else if (file.held >= 0) {
            ::close(file.held);
        }
    }
    m_files = std::move(written);
    const std::vector<File*> order = NamingOrder(m_files, [](const File& f) { return !f.replaces; });
    // A file that holds these very bytes already stays as it is.
    for (File* file : order) {
        file->unchanged = file->replaces && SameFileBytes(Path(file->temporary), Path(file->name));
    }
    // Every file a page names is on the disk before the page takes its name.
    int error = Flush(order, outcome.failedName);
    if (error == 0) error = RefusedReplacement(order, outcome);
    for (File* file : order) {
        if (error != 0 || outcome.moved) break;
        if (file->unchanged) continue;
        const std::filesystem::path temporary = Path(file->temporary);
        const std::filesystem::path target = Path(file->name);
        bool inPlace = false;
        bool cutShort = false;
        // Only the file the save wrote, still under the save's own name, takes the name
        // (ReplaceFile checks it for the files that replace others).
        if (file->replaces) {
            const Replacement put = ReplaceFile(AT_FDCWD, temporary.string(), file->held, target.string());
            outcome.moved = put.moved;
            error = put.moved ? 0 : put.error;
            inPlace = put.inPlace;
            cutShort = put.cutShort;
            outcome.othersFile = put.othersFile;
            outcome.owner = put.owner;
            outcome.busy = put.busy;
            outcome.changedMeanwhile = put.changedMeanwhile;
        } else if (file->held >= 0 && !StillBearsName(file->held, AT_FDCWD, temporary.string())) {
            outcome.moved = true;
        } else {
            error = RenameWithoutReplacing(temporary, target);
        }
        if (outcome.moved) {
            outcome.failedName = file->name;
            break;
        }
        // A new name that another save gave the very same bytes meanwhile (a support file of
        // the program) is as good as taken by this one.
        if (error == EEXIST && !file->replaces && SameFileBytes(temporary, target)) {
            error = 0;
            continue;
        }
        if (error != 0) {
            outcome.failedName = file->name;
            outcome.inPlace = inPlace;
            outcome.cutShort = cutShort;
            break;
        }
        file->named = true;
        // Written into its file in place, the file of the save's own stays to be removed.
        file->written = inPlace;
        if (file->replaces) outcome.replaced.push_back(file->name);
    }
    (void)SyncFolder(NativePath(m_folder));
    if (error == 0 && !outcome.moved) {
        outcome.replaced.clear();
        outcome.done = true;
        RemoveOwnFiles(&outcome.leftOver);
        return outcome;
    }
    outcome.error = error;
    // The new names this save made stay: another save into the folder may have found the very
    // bytes under one of them and be using it already. Only the temporary files go.
    for (const File& file : m_files) {
        if (file.named && !file.replaces) outcome.placed.push_back(file.name);
    }
    RemoveOwnFiles(&outcome.leftOver);
    return outcome;
}

std::vector<std::string> CStagedOutput::LeftByEndedSaves(std::string_view folder) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(NativePath(WithFinalSeparator(std::string(folder))), ec);
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = PathText(it->path().filename());
        if (NameOfPartFile(name, PART_PREFIX) && LeftByAnEndedSave(it->path())) names.push_back(name);
    }
    std::ranges::sort(names);
    return names;
}

std::vector<std::string> CStagedOutput::OfOthersSaves(std::string_view folder) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(NativePath(WithFinalSeparator(std::string(folder))), ec);
    for (const std::filesystem::directory_iterator end; !ec && it != end; it.increment(ec)) {
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid == ::geteuid()) continue;
        const std::string name = PathText(it->path().filename());
        const bool part = NameOfPartFile(name, PART_PREFIX) && info.st_size > 0;
        if (!part && !LooksLikePlaceholder(info)) continue;
        // One this process may open is told by whether a save holds it (LeftByEndedSaves).
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            continue;
        }
        if (errno == EACCES) names.push_back(name);
    }
    std::ranges::sort(names);
    return names;
}

void CStagedOutput::RemoveOwnFiles(std::vector<std::string>* leftOver) {
    for (File& file : m_files) {
        if (!file.written) continue;
        file.written = false;
        // What another program put under the save's own name is not the save's to remove.
        if (file.held >= 0 && !StillBearsName(file.held, AT_FDCWD, Path(file.temporary).string())) continue;
        if (::unlink(Path(file.temporary).c_str()) != 0 && errno != ENOENT && leftOver != nullptr) {
            leftOver->push_back(file.temporary);
        }
    }
}

void CStagedOutput::Release() {
    for (File& file : m_files) {
        if (file.held >= 0) ::close(file.held);
        file.held = -1;
    }
}

}  // namespace kx
