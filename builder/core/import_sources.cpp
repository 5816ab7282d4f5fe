/*
 * Opens source files early, remembers the outcome and descriptor under each path text, and copies
 * from those descriptors later. OpenInside walks down from a folder one part at a time and
 * OpenChosen opens a path directly; both end in OpenRegular and record the result through Keep.
 * OpenPageFiles applies OpenInside to a page's lists and removes what was refused. IsMissing and
 * CopyTo only consult the map, so the opening calls must come first; descriptors stay open until
 * the object is destroyed.
 */
#include "import_sources.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "path/path_codec.h"

namespace kx {
namespace {

/// A descriptor closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Swaps instead of closing: the descriptor held before moves into other and is closed when
    // that object goes.
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    [[nodiscard]] int get() const { return fd_; }
    // Gives the descriptor away, so the destructor no longer closes it.
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

/// openat, once more after raising the soft limit of open descriptors to the hard one when the
/// limit was reached: an import keeps every file it copies open.
int OpenAt(int dir, const char* name, int flags) {
    int fd = ::openat(dir, name, flags);
    if (fd < 0 && errno == EMFILE) {
        rlimit limit{};
        if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
            // This raises the limit for the whole process, and it is not lowered again afterwards.
            limit.rlim_cur = limit.rlim_max;
            if (::setrlimit(RLIMIT_NOFILE, &limit) == 0) fd = ::openat(dir, name, flags);
        }
    }
    return fd;
}

/// Why opening failed with error; name (inside dir) when no link was to be followed there: a
/// link met then is refused, whatever the system called it.
ImportSources::Outcome FailureOf(int error, int dir = AT_FDCWD, const char* name = nullptr) {
    struct stat status {};
    // Checked before the error code, because a link opened with O_DIRECTORY and O_NOFOLLOW can
    // fail with ENOTDIR, which the switch below would report as Missing.
    if (name != nullptr && ::fstatat(dir, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode)) {
        return ImportSources::Outcome::Refused;
    }
    switch (error) {
    case ENOENT:
    case ENOTDIR: return ImportSources::Outcome::Missing;
    case ENXIO:  // a socket
    case EISDIR: return ImportSources::Outcome::Refused;
    default: return ImportSources::Outcome::Unreadable;
    }
}

/// Opens name (inside dir) for reading when it is a regular file; a pipe is not waited for.
ImportSources::Outcome OpenRegular(int dir, const char* name, bool followLinks, Fd& out) {
    // Without O_NONBLOCK, opening a pipe that has no writer would hang; O_NOCTTY keeps a terminal
    // from becoming the controlling one.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    Fd fd(OpenAt(dir, name, flags));
    if (fd.get() < 0) return FailureOf(errno, dir, followLinks ? nullptr : name);
    struct stat status {};
    // Asks the descriptor, not the name, so the file checked is the very one that will be read
    // even if the name is replaced meanwhile.
    if (::fstat(fd.get(), &status) != 0) return ImportSources::Outcome::Unreadable;
    if (!S_ISREG(status.st_mode)) return ImportSources::Outcome::Refused;
    // Non-blocking mode served only the opening; it is cleared before the descriptor is handed
    // out.
    const int mode = ::fcntl(fd.get(), F_GETFL);
    if (mode != -1) ::fcntl(fd.get(), F_SETFL, mode & ~O_NONBLOCK);
    out = std::move(fd);
    return ImportSources::Outcome::Opened;
}

}  // namespace

ImportSources::~ImportSources() {
    for (auto& [path, entry] : m_files) {
        if (entry.fd >= 0) ::close(entry.fd);
    }
}

// Takes over entry.fd. The first result for a path text stands: a later one is dropped, its
// descriptor closed, and the earlier outcome returned.
ImportSources::Outcome ImportSources::Keep(const std::string& pathText, Entry entry) {
    auto [at, added] = m_files.try_emplace(pathText, entry);
    if (!added && entry.fd >= 0) ::close(entry.fd);  // the same file named twice: opened once
    return at->second.outcome;
}

ImportSources::Outcome ImportSources::OpenInside(const std::string& pathText, std::string_view folderText) {
    if (const auto found = m_files.find(pathText); found != m_files.end()) return found->second.outcome;
    const std::filesystem::path folder = NativePath(folderText);
    // A purely textual step: folder "/a/b" and path "/a/b/img/x.png" give "img/x.png", while
    // "/a/c/x.png" gives "../c/x.png" and is refused below.
    const std::filesystem::path relative = NativePath(pathText).lexically_relative(folder);
    std::vector<std::filesystem::path> parts;
    for (const std::filesystem::path& part : relative) {
        if (part.empty() || part == ".") continue;
        if (part == "..") return Keep(pathText, {Outcome::Refused});
        parts.push_back(part);
    }
    // Nothing is left when the path is the folder itself, or when one of the two is absolute and
    // the other relative.
    if (parts.empty()) return Keep(pathText, {Outcome::Refused});
    // The page's folder itself is where the author exported to; below it no link is followed.
    Fd dir(OpenAt(AT_FDCWD, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return Keep(pathText, {FailureOf(errno)});
    // Opens every part but the last as a folder, each relative to the one before: for "img/x.png"
    // only "img". O_NOFOLLOW guards just the final component of a name, so a single open of the
    // whole path would follow links in the middle.
    for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
        Fd next(OpenAt(dir.get(), parts[k].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0) return Keep(pathText, {FailureOf(errno, dir.get(), parts[k].c_str())});
        // The parent folder's descriptor passes into next and is closed at the end of this round.
        dir = std::move(next);
    }
    Fd file;
    const Outcome outcome = OpenRegular(dir.get(), parts.back().c_str(), false, file);
    return Keep(pathText, {outcome, file.release()});
}

ImportSources::Outcome ImportSources::OpenChosen(const std::string& pathText) {
    // Shares the map with OpenInside, so a path text already refused there stays refused here.
    if (const auto found = m_files.find(pathText); found != m_files.end()) return found->second.outcome;
    Fd file;
    const Outcome outcome = OpenRegular(AT_FDCWD, NativePath(pathText).c_str(), true, file);
    return Keep(pathText, {outcome, file.release()});
}

std::vector<std::string> ImportSources::OpenPageFiles(ImportedPage& page, std::string_view folderText) {
    std::vector<std::string> refused;
    // True only for a refused file, which it also records; missing or unreadable files stay in the
    // page, and an empty path is not opened at all.
    const auto refuses = [&](const std::string& path) {
        if (path.empty() || OpenInside(path, folderText) != Outcome::Refused) return false;
        refused.push_back(path);
        return true;
    };
    if (refuses(page.strExtraFile)) page.strExtraFile.clear();
    for (std::vector<std::string>* list : {&page.pageFiles, &page.assetFiles}) {
        std::vector<std::string> kept;
        // The lists hold pairs in turn, first file then second; a list of odd length gets an empty
        // second for its last pair.
        for (std::size_t k = 0; k < list->size(); k += 2) {
            const std::string& first = (*list)[k];
            std::string second = k + 1 < list->size() ? (*list)[k + 1] : std::string();
            if (refuses(first)) {
                // The pair is dropped either way; this call only adds the second file to the
                // returned paths if it is refused too.
                static_cast<void>(refuses(second));
                continue;
            }
            if (refuses(second)) second.clear();
            kept.push_back(first);
            kept.push_back(second);
        }
        *list = std::move(kept);
    }
    return refused;
}

bool ImportSources::IsMissing(const std::string& pathText) const {
    const auto found = m_files.find(pathText);
    return found == m_files.end() || found->second.outcome == Outcome::Missing;
}

// Reading with pread leaves the descriptor's own position alone, so the method can be const and
// repeated.
bool ImportSources::CopyTo(const std::string& pathText, const std::filesystem::path& target) const {
    const auto found = m_files.find(pathText);
    if (found == m_files.end() || found->second.fd < 0) return false;
    const int in = found->second.fd;
    Fd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.get() < 0) return false;
    // Read from the start whatever was read before: a file named twice is copied twice.
    char buffer[64 * 1024];
    // A file of 150000 bytes is read as 65536, 65536 and 18928 bytes, then 0 ends the loop. An
    // interrupted read is tried again at the same offset.
    for (off_t offset = 0;;) {
        const ssize_t n = ::pread(in, buffer, sizeof buffer, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        // write may take fewer bytes than offered, so the rest is sent again from where it
        // stopped.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.get(), buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w < 0) return false;
            done += w;
        }
        offset += n;
    }
    // Closed by hand because some write errors appear only at close; release keeps the destructor
    // from closing the number a second time.
    return ::close(out.release()) == 0;
}

}  // namespace kx
