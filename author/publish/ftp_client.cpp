// The upload of a list of files over one connection, with the copy progress window.
#include "publish/ftp_client.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <system_error>

#include "path/path_codec.h"
#include "publish/ftp_requests_in_window.h"
#include "publish/ftp_texts.h"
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

std::uint64_t CFtpClient::EstimateRemainingMs(std::uint64_t total, std::uint64_t copied,
                                              std::uint64_t elapsedMs) {
    const std::uint64_t units = copied < total ? (total - copied) / BYTES_PER_ESTIMATE_UNIT : 0;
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

int CFtpClient::Upload(CFtpConnection& connection, const std::vector<std::string>& localPaths,
                       std::string_view address, FtpCopyProgress& progress, bool ownWindow) {
    m_strError.clear();
    const std::optional<std::uint64_t> total = TotalSize(localPaths);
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
    if (folder != "/" && !connection.SetCurrentDirectory(folder, true)) {
        if (progress.IsCancelled()) return 1;
        m_strError = FtpFailedFileLine(folder, connection.LastFailure().code, connection.LastFailure().reason);
        return -1;
    }

    std::uint64_t copied = 0;
    if (ownWindow) progress.Create();
    progress.SetRange(*total);
    progress.SetPos(0);
    int result = 0;
    for (const std::string& path : localPaths) {
        const std::string remoteName = GetFileName(path, false);
        int errorCode = 0;
        std::string reason;
        if (m_storeCheck && !m_storeCheck(path, remoteName, reason)) {
            if (progress.IsCancelled()) {
                result = 1;
                break;
            }
            m_strError += FtpFailedFileLine(remoteName, FTP_ERROR_EXTENDED, reason);
            continue;
        }
        const int r = UploadFile(path, remoteName, connection, progress, *total, copied, errorCode, reason);
        if (r < 0) {
            m_strError += FtpFailedFileLine(remoteName, errorCode, reason);
            continue;
        }
        if (progress.IsCancelled() || r == 1) {
            result = 1;
            break;
        }
    }
    if (ownWindow) progress.Destroy();
    if (!m_strError.empty() && result != 1) result = -1;
    return result;
}

int CFtpClient::UploadFile(std::string_view localPath, std::string_view remoteName,
                           CFtpConnection& connection, FtpCopyProgress& progress, std::uint64_t total,
                           std::uint64_t& copied, int& errorCode, std::string& reason) {
    errorCode = 0;
    reason.clear();
    // The window names the file as the author knows it, not the place it is sent from (a
    // long path of a temporary folder or of the program's own files).
    progress.SetStatusText(FtpCopyingText(remoteName));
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
    int blockCounter = 0;
    std::uint64_t startTime = 0;
    bool cancelled = false;
    int localError = 0;
    const CFtpConnection::BlockSource source = [&](char* buf, std::size_t room) -> std::size_t {
        if (remaining == 0) return 0;
        const std::size_t block = static_cast<std::size_t>(
            std::min<std::uint64_t>({remaining, BLOCK_SIZE, static_cast<std::uint64_t>(room)}));
        if (blockCounter == 0) startTime = m_ticks();
        errno = 0;
        if (!in.read(buf, static_cast<std::streamsize>(block))) {
            localError = errno != 0 ? errno : EIO;
            return CFtpConnection::ABORT_TRANSFER;
        }
        remaining -= block;
        copied += block;
        if (blockCounter == BLOCKS_PER_MEASUREMENT - 1) {
            const std::uint64_t endTime = m_ticks();
            const std::uint64_t elapsed = endTime > startTime ? endTime - startTime : 0;
            progress.SetStatusText(FtpRemainingText(remoteName, EstimateRemainingMs(total, copied, elapsed)));
        }
        // The window takes the author's input all the while the request waits beside it.
        progress.SetPos(copied);
        if (progress.IsCancelled()) {
            cancelled = true;
            return CFtpConnection::ABORT_TRANSFER;
        }
        blockCounter = blockCounter + 1 < BLOCKS_PER_MEASUREMENT ? blockCounter + 1 : 0;
        return block;
    };

    // The cancel ends the copy at once, also while the server takes no byte (the tick of the
    // requests in the window).
    const bool stored = connection.Store(remoteName, size, source);
    if (stored) return 0;
    if (cancelled || progress.IsCancelled()) {
        // The partly written copy goes, as far as a server that answers within a moment lets it:
        // the author who cancelled waits no longer than that.
        const CFtpConnection::WaitTick outer = connection.GetWaitTick();
        const auto until = std::chrono::steady_clock::now() + kRemoveAfterCancelBound;
        connection.SetWaitTick([until] { return std::chrono::steady_clock::now() < until; });
        connection.Remove(remoteName);
        connection.SetWaitTick(outer);
        return 1;
    }
    errorCode = localError != 0 ? localError : connection.LastFailure().code;
    reason = localError != 0 ? Cp932FromLocale(std::generic_category().message(localError))
                             : connection.LastFailure().reason;
    return -1;
}

}  // namespace kx
