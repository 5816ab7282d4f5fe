#include "publish/ftp_upload_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <system_error>

namespace kx {
namespace {

namespace fs = std::filesystem;

/// The first line of every journal.
constexpr std::string_view kHeading = "KXAuthor FTP upload 1";
/// The names of journals in use, and of journals still being made (which note nothing yet).
constexpr std::string_view kJournalPrefix = "upload-";
constexpr std::string_view kNewPrefix = ".new-";

/// Writes all of text at fd's position; false when it could not.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

/// Puts text in place of the journal open at fd: written over its start, then cut to its length,
/// so that a stop between the two leaves the heading and the names given, followed by names of
/// before (a later upload finds those gone from the server), never a journal without its names.
bool RewriteJournal(int fd, std::string_view text) {
    return ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, text) && ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
}

std::string JournalText(std::string_view place, const std::vector<std::string>& names) {
    std::string text = std::string(kHeading) + "\n" + std::string(place) + "\n";
    for (const std::string& name : names) text += name + "\n";
    return text;
}

/// Makes folder and its missing parents; the last private to the user.
bool MakeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return fs::is_directory(folder, ec);
}

}  // namespace

fs::path FtpUploadJournalFolder() {
    fs::path state;
    if (const char* home = std::getenv("XDG_STATE_HOME"); home != nullptr && home[0] == '/') {
        state = home;
    } else {
        const char* user = std::getenv("HOME");
        state = fs::path(user != nullptr && user[0] != '\0' ? user : "/") / ".local" / "state";
    }
    return state / "TAVRIN" / "ftp-uploads";
}

CFtpUploadJournal::CFtpUploadJournal(std::string_view place) : m_place(place) {
    const fs::path folder = FtpUploadJournalFolder();
    if (!MakeFolder(folder)) return;
    // Made and locked under a name no search takes, then given its own: a journal is never
    // seen without its lock.
    for (int attempt = 0; attempt < 8 && m_fd < 0; ++attempt) {
        std::string pattern = (folder / (std::string(kNewPrefix) + "XXXXXX")).string();
        const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) return;
        const fs::path made = pattern;
        // A file system that takes no locks could not tell this journal from a left one. Another
        // program's search may take the lock of the new file before it is taken here, and remove
        // the file as one a program left: another is made.
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        const bool othersLock = !locked && errno == EWOULDBLOCK;
        if (!locked || !WriteAll(fd, JournalText(place, {}))) {
            ::unlink(made.c_str());
            ::close(fd);
            if (othersLock) continue;
            return;
        }
        const fs::path named =
            folder / (std::string(kJournalPrefix) + made.filename().string().substr(kNewPrefix.size()));
        const bool linked = ::link(made.c_str(), named.c_str()) == 0;
        const int error = errno;
        ::unlink(made.c_str());
        if (!linked) {
            ::close(fd);
            // A journal kept from before bears that name, or another program's search removed
            // the new file before it was locked here.
            if (error == EEXIST || error == ENOENT) continue;
            return;
        }
        m_file = named;
        m_fd = fd;
    }
}

CFtpUploadJournal::~CFtpUploadJournal() {
    if (m_fd < 0) return;
    if (std::uncaught_exceptions() > m_uncaught) {
        // The upload broke off without settling what it left: every name noted stays, for the
        // next upload to remove what the server still holds of them.
        ::close(m_fd);
        return;
    }
    if (m_kept.empty()) {
        // Removed while still locked: no search takes it meanwhile.
        ::unlink(m_file.c_str());
    } else {
        // Should this fail half-way, the names are still only removed where the server holds them.
        static_cast<void>(RewriteJournal(m_fd, JournalText(m_place, m_kept)));
    }
    ::close(m_fd);
}

bool CFtpUploadJournal::Note(std::string_view name) {
    if (m_fd < 0) return false;
    return WriteAll(m_fd, std::string(name) + "\n");
}

std::vector<FtpLeftJournal> FindLeftFtpUploadJournals(std::string_view place) {
    std::vector<FtpLeftJournal> left;
    std::error_code ec;
    for (fs::directory_iterator it(FtpUploadJournalFolder(), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path file = it->path();
        const std::string name = file.filename().string();
        const bool journal = name.starts_with(kJournalPrefix);
        if (!journal && !name.starts_with(kNewPrefix)) continue;
        OwnerLock lock(file);
        if (!lock.Taken()) continue;  // its upload runs, or nothing can be proven
        if (!journal) {
            // One being made when its program ended: it noted nothing.
            ::unlink(file.c_str());
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::string heading;
        std::string itsPlace;
        if (!std::getline(in, heading) || heading != kHeading || !std::getline(in, itsPlace) || itsPlace != place) {
            continue;
        }
        FtpLeftJournal found{file, itsPlace, std::move(lock), {}};
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) found.names.push_back(line);
        }
        left.push_back(std::move(found));
    }
    return left;
}

void SettleFtpUploadJournal(FtpLeftJournal& journal, const std::vector<std::string>& left) {
    if (left.empty()) {
        ::unlink(journal.file.c_str());
        return;
    }
    const int fd = ::open(journal.file.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    static_cast<void>(RewriteJournal(fd, JournalText(journal.place, left)));
    ::close(fd);
}

}  // namespace kx
