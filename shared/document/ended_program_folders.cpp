#include "document/ended_program_folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

#include "path/owner_lock.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

/// Reads a decimal number at the front of text and the '-' after it; false when there is none.
template <class Number>
bool TakeNumber(std::string_view& text, Number& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data() || end == text.data() + text.size() || *end != '-') return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return true;
}

/// Whether the name is one of OwnedFolderPattern's with prefix.
bool IsOwnedFolderName(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    long pid = 0;
    if (!TakeNumber(name, pid) || pid <= 0) return false;
    // Older programs put the moment they started between the process id and the random part.
    unsigned long long started = 0;
    if (name.size() != 6) static_cast<void>(TakeNumber(name, started));
    return name.size() == 6 && std::all_of(name.begin(), name.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) != 0;
           });
}

/// Whether the folder and every entry directly in it were last written before limit (their
/// own times, links not followed); false when one cannot be read.
bool UntouchedSince(const fs::path& folder, const struct timespec& limit) {
    const auto older = [&](const fs::path& path) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return false;
        return info.st_mtim.tv_sec < limit.tv_sec;
    };
    if (!older(folder)) return false;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return false;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec || !older(it->path())) return false;
    }
    return !ec;
}

}  // namespace

std::string OwnedFolderPattern(std::string_view prefix) {
    const long pid = ::getpid();
    return std::string(prefix) + std::to_string(pid) + "-XXXXXX";
}

int LockFolderForLife(const fs::path& folder) {
    // Locked under another name first and then given its own: no sweep can ever find the lock
    // file there and unlocked while its program runs.
    const fs::path fresh = folder / (std::string(kFolderLockName) + ".new");
    const int fd = ::open(fresh.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::rename(fresh.c_str(), (folder / kFolderLockName).c_str()) == 0) {
        return fd;
    }
    ::unlink(fresh.c_str());
    ::close(fd);
    return -1;
}

void RemoveFoldersOfEndedPrograms(const fs::path& base, std::string_view prefix) {
    std::error_code ec;
    fs::directory_iterator it(base, ec);
    if (ec) return;
    const uid_t user = ::geteuid();
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const struct timespec limit {
        .tv_sec = now.tv_sec - std::chrono::duration_cast<std::chrono::seconds>(kUnlockedFolderAge).count(), .tv_nsec = 0
    };
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return;
        const fs::path folder = it->path();
        if (!IsOwnedFolderName(folder.filename().string(), prefix)) continue;
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != user) continue;
        // Taken: its program is gone, and the lock, held until the folder is removed, keeps
        // another sweep from judging it meanwhile. A lock file that cannot be opened or locked
        // proves nothing; without one, only a long time untouched tells a gone program's folder
        // from a running older program's.
        const OwnerLock gone(folder / kFolderLockName);
        if (!gone.Taken() && (!gone.Missing() || !UntouchedSince(folder, limit))) continue;
        std::error_code removeError;
        fs::remove_all(folder, removeError);  // links inside are removed, not followed
    }
}

}  // namespace kx
