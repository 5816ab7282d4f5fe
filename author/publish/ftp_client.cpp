// The upload of a list of files over one connection, with the copy progress window.
#include "publish/ftp_client.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <system_error>

#include "path/path_codec.h"
#include "publish/ftp_remote_path.h"
#include "publish/ftp_requests_in_window.h"
#include "publish/ftp_texts.h"
#include "publish/ftp_upload_journal.h"
#include "publish/ftp_upload_texts.h"
#include "publish/ftp_url.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// How long the removal of a partly written copy may wait for the server once the author cancelled.
constexpr auto kRemoveAfterCancelBound = std::chrono::seconds(5);

std::uint64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

/// The size of a local regular file; nullopt when it cannot be opened for reading.
std::optional<std::uint64_t> ReadableFileSize(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    std::ifstream probe(path, std::ios::binary);
    if (!probe) return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

/// Whether reason is a server's reply refusing a request (a code of 5xx).
bool IsRefusalReply(std::string_view reason) {
    return reason.size() >= 3 && reason[0] == '5' && std::isdigit(static_cast<unsigned char>(reason[1])) &&
           std::isdigit(static_cast<unsigned char>(reason[2]));
}

/// The size of all the files together; nullopt when one cannot be read.
std::optional<std::uint64_t> TotalSize(const std::vector<std::string>& localPaths) {
    std::uint64_t total = 0;
    for (const std::string& path : localPaths) {
        const auto size = ReadableFileSize(NativePath(path));
        if (!size) return std::nullopt;
        total += *size;
    }
    return total;
}

}  // namespace

CFtpClient::CFtpClient() : m_ticks(&SteadyMilliseconds) {}

std::optional<std::uint64_t> CFtpClient::EstimateRemainingMs(std::uint64_t total, std::uint64_t copied,
                                                             std::uint64_t elapsedMs) {
    const std::uint64_t units = copied < total ? (total - copied) / BYTES_PER_ESTIMATE_UNIT : 0;
    if (units > 0 && elapsedMs * units < 1000) return std::nullopt;
    return elapsedMs * units;
}

bool CFtpClient::Connect(std::unique_ptr<CFtpConnection>& connection, std::string_view address,
                         std::string_view user, std::string_view password, std::string& error) {
    return LogOn(connection, address, user, password, error, nullptr);
}

bool CFtpClient::ConnectInWindow(std::unique_ptr<CFtpConnection>& connection, std::string_view address,
                                 std::string_view user, std::string_view password, std::string& error,
                                 FtpCopyProgress& window) {
    return LogOn(connection, address, user, password, error, &window);
}

bool CFtpClient::LogOn(std::unique_ptr<CFtpConnection>& connection, std::string_view address, std::string_view user,
                       std::string_view password, std::string& error, FtpCopyProgress* window) {
    error.clear();
    connection = std::make_unique<CFtpConnection>();
    if (!connection->HasSession()) {
        error = FtpSessionFailedText();
        return false;
    }
    const FtpAddress parts = ParseFtpAddress(address);
    // The questions of the logon (a logon without TLS) are asked between its requests, on this
    // thread, while the window stays.
    std::optional<FtpRequestsInWindow> inWindow;
    if (window != nullptr) inWindow.emplace(*connection, *window, UntilCancelled(*window));
    if (connection->Open(parts.server, parts.port, user, password, m_options)) return true;
    error = FtpTextWithReason(connection->LastFailure().text, connection->LastFailure().reason);
    return false;
}

void CFtpClient::Disconnect(std::unique_ptr<CFtpConnection>& connection) {
    if (connection) connection->Close();
    connection.reset();
}

int CFtpClient::UploadFiles(const std::vector<std::string>& localPaths, std::string_view address,
                            std::string_view user, std::string_view password,
                            FtpCopyProgress& progress) {
    m_strError.clear();
    m_bFilesListed = false;
    m_strConnectError.clear();
    if (!TotalSize(localPaths)) return -1;

    std::unique_ptr<CFtpConnection> connection;
    if (!Connect(connection, address, user, password, m_strConnectError)) {
        const bool declined = connection && connection->LastFailure().code == FTP_ERROR_CANCELLED;
        Disconnect(connection);
        return declined ? 1 : -1;
    }
    const int result = UploadFilesOver(*connection, localPaths, address, progress);
    Disconnect(connection);
    return result;
}

int CFtpClient::UploadFilesOver(CFtpConnection& connection, const std::vector<std::string>& localPaths,
                                std::string_view address, FtpCopyProgress& progress) {
    return Upload(connection, localPaths, address, progress, true);
}

int CFtpClient::UploadFilesInWindow(CFtpConnection& connection, const std::vector<std::string>& localPaths,
                                    std::string_view address, FtpCopyProgress& progress) {
    return Upload(connection, localPaths, address, progress, false);
}

/// A file of the upload: where it comes from, the name it takes, the name it goes up under.
struct CFtpClient::Staged {
    std::string path;
    std::string name;
    RemoteName state = RemoteName::Held;
    std::uint64_t size = 0;  ///< the bytes sent
    std::string temporary;  ///< empty until it was stored under it
    bool named = false;     ///< it took its name
    bool maybeNamed = false;  ///< it may have taken its name: the server could not tell
};

namespace {

/// What the entry of a file or folder that failed says of the failure: the program's words with
/// the server's reply or the reason beneath, the name the entry gives not said again.
std::string FailureLines(const FtpFailure& failure, std::string_view name) {
    return failure.text == name ? failure.reason : FtpFailureLines(failure.text, failure.reason);
}

}  // namespace

void CFtpClient::AddFailedFile(std::string_view name, int errorCode, std::string_view reason) {
    m_strError += FtpFailedFileLine(name, errorCode, reason);
    m_bFilesListed = true;
}

int CFtpClient::Upload(CFtpConnection& connection, const std::vector<std::string>& localPaths,
                       std::string_view address, FtpCopyProgress& progress, bool ownWindow) {
    m_strError.clear();
    m_strLeftOver.clear();
    m_cancelledCopiesLeft.clear();
    m_bFilesListed = false;
    m_sent.clear();
    std::vector<Staged> files;
    for (const std::string& path : localPaths) {
        Staged file;
        file.path = path;
        file.name = GetFileName(path, false);
        if (m_nameState) file.state = m_nameState(file.path, file.name);
        files.push_back(std::move(file));
    }
    std::vector<std::string> toSend;
    for (const Staged& file : files) {
        if (file.state != RemoteName::Same && file.state != RemoteName::ReadOnly) toSend.push_back(file.path);
    }
    const std::optional<std::uint64_t> total = TotalSize(toSend);
    if (!total) return -1;
    std::string server, folder, file;
    ParseFtpUrl(address, server, folder, file);
    // Every request of the upload runs beside the window, which takes the author's input and
    // repaints meanwhile, bytes coming or not.
    // The window's cancel ends any of them at once, the change into the folder as the copies.
    const FtpRequestsInWindow inWindow(connection, progress,
                                       [outer = connection.GetWaitTick(), &progress] {
                                           return (!outer || outer()) && !progress.IsCancelled();
                                       });
    // The logon folder ("/") serves only where its name could be read: the upload's renames
    // name their files by their paths.
    if (!(folder != "/" ? connection.SetCurrentDirectory(folder, true) : connection.KnowsCurrentFolder())) {
        if (progress.IsCancelled()) return 1;
        AddFailedFile(folder, connection.LastFailure().code, FailureLines(connection.LastFailure(), folder));
        return -1;
    }
    // The temporary files that uploads into this folder left when their programs were ended go
    // first; the names this one makes are noted before it makes them, for the next upload
    // should this one be ended too. Another program's upload that runs holds its journal: its
    // files are never touched.
    const std::string place = connection.LogonSite() + folder;
    RemoveLeftUploads(connection, place);
    if (progress.IsCancelled()) return 1;
    CFtpUploadJournal journal(place);

    std::uint64_t copied = 0;
    if (ownWindow) progress.Create();
    progress.SetRange(*total);
    progress.SetPos(0);
    // Every file arrives under a name of its own: a file of the folder, which a page may show,
    // is never written over by a partial copy.
    bool cancelled = false;
    bool failed = false;
    for (Staged& staged : files) {
        if (staged.state == RemoteName::Same) continue;
        if (staged.state == RemoteName::ReadOnly) {
            // A rename would replace it where the server refuses to write it: it is refused as
            // the server would refuse it, and the folder stays as it was.
            AddFailedFile(staged.name, FTP_ERROR_EXTENDED, MSG_FTP_FILE_READ_ONLY);
            failed = true;
            continue;
        }
        const std::string temporary = PartFileName(staged.name);
        journal.Note(temporary);
        int errorCode = 0;
        std::string reason;
        const std::uint64_t copiedBefore = copied;
        const int r = UploadFile(staged.path, temporary, connection, progress, *total, copied, errorCode, reason);
        staged.size = copied - copiedBefore;
        if (r < 0) {
            AddFailedFile(staged.name, errorCode, reason);
            failed = true;
            // A copy that failed after bytes moved (also one the server then refused, as with
            // 552 for a full disk) or without a refusal may have left part of itself under its
            // name; one the server refused before any byte left nothing.
            if (IsSafeRemoteName(temporary) && (staged.size > 0 || !IsRefusalReply(reason))) {
                staged.temporary = temporary;
            }
            continue;
        }
        if (r == 0) staged.temporary = temporary;
        if (progress.IsCancelled() || r == 1) {
            cancelled = true;
            break;
        }
    }
    // Then each takes its name, the new ones first, the last file (the page) last.
    bool stopped = cancelled || failed || progress.IsCancelled();
    if (!stopped) stopped = !GiveNames(connection, files, progress);
    if (ownWindow) progress.Destroy();

    std::vector<std::string> own;
    std::vector<std::string> replaced;
    std::vector<std::string> maybeReplaced;
    std::vector<std::string> placed;
    for (const Staged& staged : files) {
        // A copy that may have taken its name is no longer known to be the upload's own.
        if (!staged.temporary.empty() && !staged.named && !staged.maybeNamed) own.push_back(staged.temporary);
        if (staged.maybeNamed) maybeReplaced.push_back(staged.name);
        if (staged.named) {
            m_sent.push_back(staged.name);
            (staged.state != RemoteName::New ? replaced : placed).push_back(staged.name);
        }
    }
    // What of its own it could not remove stays noted for the next upload into the folder; so
    // does a copy cut short by the cancel whose removal the server did not confirm in time.
    const auto keepLeft = [&](std::vector<std::string> left) {
        left.insert(left.end(), m_cancelledCopiesLeft.begin(), m_cancelledCopiesLeft.end());
        journal.Keep(std::move(left));
    };
    if (!stopped) {
        // The copies of files found already there with their bytes go.
        keepLeft(RemoveOwnFiles(connection, own));
        return 0;
    }
    // Its temporary files go. The files of new names it made stay: another save into the folder
    // may have found their very bytes there and be using them already.
    keepLeft(RemoveOwnFiles(connection, own));
    if (!replaced.empty()) {
        m_strError += "\n" + (maybeReplaced.empty() ? MSG_SAVE_HALF_DONE : MSG_FTP_REPLACED_BEFORE_STOP) + "\n";
        for (const std::string& name : replaced) m_strError += "  " + name + "\n";
    }
    if (!maybeReplaced.empty()) {
        m_strError += "\n" + MSG_FTP_MAYBE_REPLACED + "\n";
        for (const std::string& name : maybeReplaced) m_strError += "  " + name + "\n";
    }
    if (!placed.empty()) {
        m_strError += "\n" + MSG_SAVE_NEW_NAMES_LEFT + "\n";
        for (const std::string& name : placed) m_strError += "  " + name + "\n";
    }
    if (!replaced.empty() || !maybeReplaced.empty()) return -1;
    if (!m_strError.empty()) {
        // The failed files, or the files left over, are told; the folder is as it was.
        if (failed || !progress.IsCancelled()) m_strError += "\n" + MSG_FTP_FOLDER_UNCHANGED + "\n";
        return -1;
    }
    return 1;
}

bool CFtpClient::GiveNames(CFtpConnection& connection, std::vector<Staged>& files, FtpCopyProgress& progress) {
    const auto isNew = [](const Staged& staged) { return staged.state == RemoteName::New; };
    for (Staged* staged : NamingOrder(files, isNew)) {
        if (staged->state == RemoteName::Same) continue;
        if (progress.IsCancelled()) return false;
        std::string reason;
        // A name the folder did not hold is checked the moment before it is taken.
        bool same = false;
        if (staged->state == RemoteName::New && m_storeCheck &&
            !m_storeCheck(staged->path, staged->name, same, reason)) {
            if (!progress.IsCancelled()) AddFailedFile(staged->name, FTP_ERROR_EXTENDED, reason);
            return false;
        }
        if (same) {
            // Another page's file: its copy sent goes with the upload's own files.
            staged->state = RemoteName::Same;
            continue;
        }
        FtpFailure failure;
        const Renamed taken = TakeName(connection, *staged, progress, failure);
        if (taken == Renamed::Unknown) {
            staged->maybeNamed = true;
            return false;
        }
        if (taken == Renamed::NotDone) {
            if (!progress.IsCancelled()) AddFailedFile(staged->name, failure.code, FailureLines(failure, staged->name));
            return false;
        }
        // A rename the server did, though its reply was lost, is done: the next file goes on.
        staged->named = true;
    }
    return true;
}

namespace {

/// Runs job with the requests bounded to until: what must still be said to the server once the
/// author cancelled (a file put back, a file of the upload's own removed) waits no longer.
template <typename Job>
auto WithinBound(CFtpConnection& connection, std::chrono::steady_clock::time_point until, Job job) {
    const CFtpConnection::WaitTick outer = connection.GetWaitTick();
    connection.SetWaitTick([until] { return std::chrono::steady_clock::now() < until; });
    const auto done = job();
    connection.SetWaitTick(outer);
    return done;
}

std::chrono::steady_clock::time_point CancelBound() { return std::chrono::steady_clock::now() + kRemoveAfterCancelBound; }

}  // namespace

CFtpClient::Renamed CFtpClient::RenameAndLook(CFtpConnection& connection, std::string_view from,
                                              std::string_view to, std::uint64_t size) {
    if (connection.Rename(from, to)) return Renamed::Done;
    m_lastRenameFailure = connection.LastFailure();
    if (!connection.RenameUnanswered()) return Renamed::NotDone;
    // The server may have renamed the file before the reply was lost: it is asked, on a new
    // connection, by what no other program repeats. The name from is this upload's own (or the
    // file it moves) and goes only by this rename; to holds the bytes moved.
    Renamed found = Renamed::Unknown;
    WithinBound(connection, CancelBound(), [&] {
        bool held = true;
        if (!connection.HoldsFile(from, held)) return false;
        if (held) {
            found = Renamed::NotDone;
            return true;
        }
        std::uint64_t got = 0;
        std::time_t time = 0;
        if (connection.GetFileFacts(to, got, time) && got == size) found = Renamed::Done;
        return true;
    });
    return found;
}

CFtpClient::Renamed CFtpClient::TakeName(CFtpConnection& connection, Staged& file, FtpCopyProgress& progress,
                                         FtpFailure& failure) {
    const Renamed first = RenameAndLook(connection, file.temporary, file.name, file.size);
    if (first != Renamed::NotDone) return first;
    failure = m_lastRenameFailure;
    // A server that renames over no existing file: the file the save replaces steps aside just
    // before, and comes back if the new one cannot take its name. A file the folder did not hold
    // is never moved: it may be another program's.
    if (progress.IsCancelled() || file.state != RemoteName::Held) return Renamed::NotDone;
    // Only a file is put aside (a folder of that name has no size).
    std::uint64_t size = 0;
    std::time_t time = 0;
    if (!connection.GetFileFacts(file.name, size, time)) return Renamed::NotDone;
    const std::string aside = PartFileName(file.name, ".kxold-");
    const Renamed away = RenameAndLook(connection, file.name, aside, size);
    if (away == Renamed::Unknown) {
        // The earlier file may be under the name it was to step aside to: the author is told
        // where, and that the file may be gone from its name.
        AddFailedFile(aside, m_lastRenameFailure.code, m_lastRenameFailure.reason);
        return Renamed::Unknown;
    }
    if (away == Renamed::NotDone) return Renamed::NotDone;
    const Renamed in = WithinBound(connection, CancelBound(), [&] {
        return RenameAndLook(connection, file.temporary, file.name, file.size);
    });
    if (in == Renamed::Done) {
        bool removed = WithinBound(connection, CancelBound(), [&] { return connection.Remove(aside); });
        if (!removed) m_strError += "\n" + MSG_FTP_LEFT_OVER + "\n  " + aside + "\n";
        return Renamed::Done;
    }
    failure = m_lastRenameFailure;
    if (in == Renamed::Unknown ||
        WithinBound(connection, CancelBound(), [&] { return RenameAndLook(connection, aside, file.name, size); }) !=
            Renamed::Done) {
        // The earlier file stays under the name it stepped aside to: the author is told where.
        AddFailedFile(aside, m_lastRenameFailure.code, m_lastRenameFailure.reason);
    }
    return in;
}

std::vector<std::string> CFtpClient::RemainingFiles(CFtpConnection& connection,
                                                   const std::vector<std::string>& names) {
    std::vector<std::string> left;
    const auto until = CancelBound();
    for (const std::string& name : names) {
        // A removal the server refused is checked: a copy refused before any byte arrived left
        // nothing to remove.
        const bool gone = WithinBound(connection, until, [&] {
            if (connection.Remove(name)) return true;
            if (!IsRefusalReply(connection.LastFailure().reason)) return false;
            bool held = true;
            return connection.HoldsFile(name, held) && !held;
        });
        if (!gone) left.push_back(name);
    }
    return left;
}

std::vector<std::string> CFtpClient::RemoveOwnFiles(CFtpConnection& connection, const std::vector<std::string>& names) {
    std::vector<std::string> left = RemainingFiles(connection, names);
    if (left.empty()) return left;
    m_strError += "\n" + MSG_FTP_LEFT_OVER + "\n";
    for (const std::string& name : left) m_strError += "  " + name + "\n";
    return left;
}

void CFtpClient::RemoveLeftUploads(CFtpConnection& connection, const std::string& place) {
    std::vector<std::string> told;
    for (FtpLeftJournal& journal : FindLeftFtpUploadJournals(place)) {
        // Each name is random and was noted before its upload made it: a file of it in this
        // folder is that upload's own.
        std::vector<std::string> names;
        for (const std::string& name : journal.names) {
            if (IsSafeRemoteName(name) && name.starts_with(".kxpart-")) names.push_back(name);
        }
        const std::vector<std::string> left = RemainingFiles(connection, names);
        SettleFtpUploadJournal(journal, left);
        told.insert(told.end(), left.begin(), left.end());
    }
    if (told.empty()) return;
    m_strLeftOver = MSG_FTP_LEFT_OVER + "\n";
    for (const std::string& name : told) m_strLeftOver += "  " + name + "\n";
}

int CFtpClient::UploadFile(std::string_view localPath, std::string_view remoteName,
                           CFtpConnection& connection, FtpCopyProgress& progress, std::uint64_t total,
                           std::uint64_t& copied, int& errorCode, std::string& reason) {
    errorCode = 0;
    reason.clear();
    // The window names the file as the author knows it: neither the place it is sent from (a
    // long path of a temporary folder or of the program's own files) nor the name it goes up
    // under before it takes its own.
    const std::string shown = GetFileName(localPath, false);
    progress.SetStatusText(FtpCopyingText(shown));
    progress.PumpMessages(PUMP_MS);

    const std::filesystem::path native = NativePath(localPath);
    std::ifstream in(native, std::ios::binary);
    std::error_code sizeError;
    const std::uint64_t size = in ? std::filesystem::file_size(native, sizeError) : 0;
    if (!in || sizeError) {
        errorCode = errno != 0 ? errno : ENOENT;
        reason = Cp932FromLocale(std::generic_category().message(errorCode));
        return -1;
    }

    std::uint64_t remaining = size;
    const std::uint64_t copiedBefore = copied;
    // The window counts what the server has taken, not what went into the connection's buffers
    // (a picture that fits them would show whole from its start), and the last byte only once
    // the server said the file is stored. Where the server's side cannot be seen (a data
    // connection it opened), what went is counted, held below the whole until that reply.
    bool measured = false;
    bool stored = false;
    std::uint64_t handed = 0;
    std::uint64_t shownBytes = 0;
    // The remaining time is measured over every eleven blocks the bar passes: the time since the
    // bar passed the ones before, for as many measurements as it passed at once.
    const std::uint64_t blocks = (size + BLOCK_SIZE - 1) / BLOCK_SIZE;
    std::uint64_t measurements = 0;
    std::uint64_t startTime = 0;
    bool started = false;
    const auto show = [&](std::uint64_t bytes) {
        bytes = std::min(bytes, stored ? size : size > 0 ? size - 1 : 0);
        if (!started && (bytes > 0 || handed > 0)) {
            started = true;
            startTime = m_ticks();
        }
        if (bytes <= shownBytes) return;
        shownBytes = bytes;
        std::uint64_t passed = measurements;
        while ((passed + 1) * BLOCKS_PER_MEASUREMENT <= blocks &&
               std::min<std::uint64_t>((passed + 1) * BLOCKS_PER_MEASUREMENT * BLOCK_SIZE, size) <= shownBytes) {
            ++passed;
        }
        if (passed > measurements) {
            const std::uint64_t endTime = m_ticks();
            const std::uint64_t elapsed = endTime > startTime ? (endTime - startTime) / (passed - measurements) : 0;
            const std::uint64_t point = std::min<std::uint64_t>(passed * BLOCKS_PER_MEASUREMENT * BLOCK_SIZE, size);
            const std::optional<std::uint64_t> left = EstimateRemainingMs(total, copiedBefore + point, elapsed);
            progress.SetStatusText(left ? FtpRemainingText(shown, *left) : FtpEstimatingText(shown));
            measurements = passed;
            startTime = endTime;
        }
        progress.SetPos(copiedBefore + shownBytes);
    };
    const CFtpConnection::Taken taken = [&](std::uint64_t bytes) {
        measured = true;
        show(std::min(bytes, handed));
    };
    bool cancelled = false;
    int localError = 0;
    const CFtpConnection::BlockSource source = [&](char* buf, std::size_t room) -> std::size_t {
        if (remaining == 0) return 0;
        const std::size_t block = static_cast<std::size_t>(
            std::min<std::uint64_t>({remaining, BLOCK_SIZE, static_cast<std::uint64_t>(room)}));
        errno = 0;
        if (!in.read(buf, static_cast<std::streamsize>(block))) {
            localError = errno != 0 ? errno : EIO;
            return CFtpConnection::ABORT_TRANSFER;
        }
        remaining -= block;
        copied += block;
        handed += block;
        // The window takes the author's input all the while the request waits beside it.
        if (!measured) show(handed);
        if (progress.IsCancelled()) {
            cancelled = true;
            return CFtpConnection::ABORT_TRANSFER;
        }
        return block;
    };

    // The cancel ends the copy at once, also while the server takes no byte (the tick of the
    // requests in the window) and while it has the bytes but not yet said it stored them.
    if (connection.Store(remoteName, size, source, taken)) {
        stored = true;
        show(size);
        return 0;
    }
    if (cancelled || progress.IsCancelled()) {
        // The partly written copy goes, as far as a server that answers within a moment lets it:
        // the author who cancelled waits no longer than that.
        if (!WithinBound(connection, CancelBound(), [&] { return connection.Remove(remoteName); })) {
            m_cancelledCopiesLeft.emplace_back(remoteName);
        }
        return 1;
    }
    errorCode = localError != 0 ? localError : connection.LastFailure().code;
    reason = localError != 0 ? Cp932FromLocale(std::generic_category().message(localError))
                             : FailureLines(connection.LastFailure(), remoteName);
    return -1;
}

}  // namespace kx
