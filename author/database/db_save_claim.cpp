#include "database/db_save_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "database/db_page_paths.h"
#include "path/path_codec.h"

namespace kx {
namespace {

constexpr std::string_view kPrefix = ".kxsave-";
constexpr std::size_t kDigits = 16;

int LastError() { return errno != 0 ? errno : EIO; }

/// Writes the whole of text to fd; 0 or the system's error code.
int WriteAll(int fd, const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return LastError();
        at += static_cast<std::size_t>(n);
    }
    return 0;
}

/// The lines of the file open at fd, read from its start; nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadLines(int fd) {
    std::string text;
    char block[4096];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, block, sizeof block, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        text.append(block, static_cast<std::size_t>(n));
        at += n;
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    // A last line without its end is a name being written: its file is not made yet.
    return lines;
}

}  // namespace

DbSaveClaim::DbSaveClaim(std::string folder) : m_folder(std::move(folder)) {}

DbSaveClaim::~DbSaveClaim() {
    if (m_fd < 0) return;
    // Removed while still locked, so that no clean-up finds it over before it is gone.
    std::error_code ignored;
    std::filesystem::remove(NativePath(m_path), ignored);
    ::close(m_fd);
}

int DbSaveClaim::Claim(const std::string& name) {
    if (m_unlockable) return 0;
    if (m_fd < 0) {
        std::random_device random;
        for (int tries = 0; m_fd < 0; ++tries) {
            char digits[kDigits + 1];
            std::snprintf(digits, sizeof digits, "%08x%08x", static_cast<unsigned>(random()),
                          static_cast<unsigned>(random()));
            const std::string path = JoinDbPath(m_folder, std::string(kPrefix) + digits);
            const int fd = ::open(NativePath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST && tries < 100) continue;
                return LastError();
            }
            // A clean-up that tries the fresh file before this lock finds it over, but empty:
            // it has claimed nothing yet, and it is not old enough to be removed.
            int locked = ::flock(fd, LOCK_EX);
            while (locked != 0 && errno == EINTR) locked = ::flock(fd, LOCK_EX);
            if (locked != 0) {
                // A folder that takes no lock: no save there can tell a clean-up what it owns,
                // and the clean-ups keep to the age of the files (a claim file left there would
                // stop them all).
                ::close(fd);
                std::error_code ignored;
                std::filesystem::remove(NativePath(path), ignored);
                m_unlockable = true;
                return 0;
            }
            m_fd = fd;
            m_path = path;
        }
    }
    // Flushed, so that a clean-up on another computer reads it before it can see the file.
    if (const int error = WriteAll(m_fd, name + "\n"); error != 0) return error;
    return ::fdatasync(m_fd) == 0 || errno == EINVAL ? 0 : LastError();
}

void DbSaveClaim::Unclaim(const std::string& name) {
    // Not flushed: a clean-up that does not see it yet only leaves the file a while longer.
    if (m_fd >= 0) static_cast<void>(WriteAll(m_fd, "-" + name + "\n"));
}

bool IsSaveClaimFileName(const std::string& name) {
    if (!name.starts_with(kPrefix) || name.size() != kPrefix.size() + kDigits) return false;
    for (std::size_t i = kPrefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

DbSaveClaims ReadSaveClaims(const std::string& folder) {
    DbSaveClaims claims;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(NativePath(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = PathText(entry->path().filename());
        if (!IsSaveClaimFileName(name)) continue;
        const int fd = ::open(entry->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            if (errno != ENOENT) claims.unknown = true;  // gone meanwhile: its save is over
            continue;
        }
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
            claims.over.push_back(name);
        } else if (errno == EWOULDBLOCK) {
            const std::optional<std::vector<std::string>> lines = ReadLines(fd);
            if (lines) {
                std::vector<std::string> names;
                for (const std::string& line : *lines) {
                    if (!line.starts_with('-')) {
                        names.push_back(line);
                        continue;
                    }
                    const auto given = std::find(names.begin(), names.end(), line.substr(1));
                    if (given != names.end()) names.erase(given);
                }
                claims.claimed.insert(claims.claimed.end(), names.begin(), names.end());
            } else {
                claims.unknown = true;
            }
        } else {
            claims.unknown = true;  // a folder without locks: no save can be told over
        }
        ::close(fd);
    }
    if (error) claims.unknown = true;
    return claims;
}

}  // namespace kx
