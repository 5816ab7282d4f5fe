// The FTP connection on libcurl. Folders are addressed from the server's root ("%2F" first), so
// a request never depends on where the previous one left the connection; only a logon folder whose
// name is not known is addressed relative to the logon, which libcurl returns to before each such
// request.
//
// A request with a data connection that failed is not trusted to have left the control
// connection in step: when a server refuses a transfer it drops the data connection in the
// middle of its TLS handshake, and libcurl then takes the refusal for a failed passive mode,
// sends PASV before the refusal is read, and stays one reply behind (the next transfer reads a
// stale port, and a later command the reply of the one before). Such a connection is dropped;
// the next request logs on anew and addresses its folder from the root as always.
#include "publish/ftp_connection.h"

#include <curl/curl.h>

#include <linux/tcp.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>

#include "publish/ftp_hash_reply.h"
#include "publish/ftp_remote_path.h"
#include "publish/ftp_texts.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The longest server or library message given to the user.
constexpr std::size_t kMaxMessageBytes = 1024;
/// The longest reply line of a look-up kept as it came: a folder's path of any length a server
/// gives (the transfer library reads a line of a few thousand bytes whole).
constexpr std::size_t kMaxLookUpBytes = 64u << 10;
/// The longest folder listing read.
constexpr std::size_t kMaxListingBytes = 16u << 20;

CURL* Handle(void* curl) { return static_cast<CURL*>(curl); }

bool InitialiseLibrary() {
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

void Wipe(std::string& secret) {
    if (!secret.empty()) explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

/// One component of a remote path as it stands in an address.
std::string Escaped(CURL* curl, std::string_view part) {
    std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(curl, part.data(), static_cast<int>(part.size())), &curl_free);
    return escaped ? std::string(escaped.get()) : std::string();
}

/// The parent of an absolute folder ending with '/' ("/" for "/" itself).
std::string ParentFolder(const std::string& folder) {
    if (folder.size() <= 1) return "/";
    const std::size_t slash = folder.rfind('/', folder.size() - 2);
    return folder.substr(0, slash + 1);
}

struct ReadContext {
    const CFtpConnection::BlockSource* source;
    bool aborted = false;
};

size_t ReadBlock(char* buf, size_t size, size_t count, void* userdata) {
    auto* context = static_cast<ReadContext*>(userdata);
    const std::size_t n = (*context->source)(buf, size * count);
    if (n == CFtpConnection::ABORT_TRANSFER) {
        context->aborted = true;
        return CURL_READFUNC_ABORT;
    }
    return std::min(n, size * count);
}

struct WriteContext {
    const CFtpConnection::BlockSink* sink;
    bool stopped = false;
};

size_t WriteBlock(char* data, size_t size, size_t count, void* userdata) {
    auto* context = static_cast<WriteContext*>(userdata);
    if ((*context->sink)(data, size * count)) return size * count;
    context->stopped = true;
    return 0;  // ends the transfer
}

size_t IgnoreBlock(char*, size_t size, size_t count, void*) { return size * count; }

size_t AppendListing(char* data, size_t size, size_t count, void* userdata) {
    auto* text = static_cast<std::string*>(userdata);
    if (text->size() + size * count > kMaxListingBytes) return 0;  // ends the transfer
    text->append(data, size * count);
    return size * count;
}

/// A line a peer sent as the author may be shown it: CP932, cut to maxBytes, a control character
/// a blank.
std::string ShownLine(std::string_view line, std::size_t maxBytes) {
    // A server in a Japanese locale may give its system's words in UTF-8.
    std::string shown = CutCp932(Cp932FromUtf8OrCp932(line), maxBytes);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    return shown;
}

/// The folder a reply to PWD names ("257 \"/a \"\"b\"\"\" is the current directory": /a "b"), its
/// bytes as the server gave them; nullopt for a reply of another form.
std::optional<std::string> QuotedFolder(std::string_view reply) {
    if (!reply.starts_with("257")) return std::nullopt;
    const std::size_t open = reply.find('"');
    if (open == std::string_view::npos) return std::nullopt;
    std::string folder;
    for (std::size_t at = open + 1; at < reply.size(); ++at) {
        if (reply[at] != '"') {
            folder += reply[at];
        } else if (at + 1 < reply.size() && reply[at + 1] == '"') {
            folder += '"';
            ++at;
        } else {
            return folder;
        }
    }
    return std::nullopt;
}

/// line with every occurrence of secret (when there is one) as "****".
std::string HidingSecret(std::string_view line, std::string_view secret) {
    std::string said(line);
    if (secret.empty()) return said;
    for (std::size_t at = said.find(secret); at != std::string::npos; at = said.find(secret, at)) {
        said.replace(at, secret.size(), "****");
    }
    return said;
}

/// Whether line begins as an FTP reply does: three digits, then a blank, a '-' or the line's end.
bool BeginsReply(std::string_view line) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return line.size() >= 3 && digit(line[0]) && digit(line[1]) && digit(line[2]) &&
           (line.size() == 3 || line[3] == ' ' || line[3] == '-');
}

/// Follows the replies' form line by line: a line outside a multi-line reply that does not begin
/// as a reply marks the peer as no FTP server (the transfer library would wait for a reply to the
/// end of its bound). Within a multi-line reply any line may come, until the one that begins with
/// its code and a blank.
void NoteReplyForm(FtpReplies& replies, std::string_view line) {
    if (!replies.openReply.empty()) {
        if (line.starts_with(replies.openReply) && (line.size() == 3 || line[3] == ' ')) replies.openReply.clear();
        return;
    }
    if (!BeginsReply(line)) {
        if (!replies.notFtp) replies.strayLine = ShownLine(line, 200);
        replies.notFtp = true;
        return;
    }
    if (line.size() > 3 && line[3] == '-') replies.openReply = line.substr(0, 3);
}

/// Keeps the last line of the server's replies as they arrive in *userdata (FtpReplies), and
/// notes a reply that starts TLS.
int KeepLastReply(CURL*, curl_infotype kind, char* data, size_t size, void* userdata) {
    FtpReplies& replies = *static_cast<FtpReplies*>(userdata);
    ++replies.steps;
    if (kind == CURLINFO_HEADER_OUT) {
        // Only the name of what is sent is looked at (the password is among it).
        const std::string_view sent(data, size);
        replies.inLookUp = sent.starts_with("MLST ") || sent.starts_with("SIZE ") || sent.starts_with("HASH ") ||
                           sent.starts_with("PWD");
        if (replies.inLookUp) {
            replies.lookUp.clear();
            replies.lookUpRaw.clear();
        }
        if (sent.starts_with("OPTS UTF8 ON")) replies.utf8SaidOn = replies.controlConnections;
        replies.inOption = sent.starts_with("OPTS HASH");
        replies.inFeatures = sent.starts_with("FEAT");
        if (replies.inFeatures) replies.features.clear();
        if (replies.inOption) replies.optionReply.clear();
        if (sent.starts_with("RNTO ")) {
            replies.renameSent = true;
            replies.renameReply.clear();
        }
        return 0;
    }
    if (kind != CURLINFO_HEADER_IN) return 0;
    std::string& reply = replies.last;
    std::string_view text(data, size);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!raw.empty() && (raw.back() == '\r' || raw.back() == ' ')) raw.remove_suffix(1);
        if (raw.empty()) continue;
        // A peer may say anything back: the password it was sent is hidden in the whole line,
        // before anything of it is kept, cut or shown.
        const std::string hidden = HidingSecret(raw, replies.secret);
        const std::string_view line = hidden;
        NoteReplyForm(replies, line);
        if (line.starts_with("234") || line.starts_with("334")) replies.tlsTaken = true;
        reply = ShownLine(line, kMaxMessageBytes);
        if (replies.inLookUp && replies.lookUp.size() < 16) {
            if (replies.lookUp.empty()) replies.lookUpRaw = line.substr(0, kMaxLookUpBytes);
            replies.lookUp.push_back(reply);
        }
        if (replies.renameSent && replies.renameReply.empty()) replies.renameReply = reply;
        if (replies.inOption && replies.optionReply.empty()) replies.optionReply = reply;
        if (replies.inFeatures && replies.features.size() < 64) replies.features.push_back(reply);
    }
    return 0;
}

/// The longest wait of the transfer queue when the wait tick is asked on the thread of the
/// transfer itself (FTP_QUEUE_WAIT_MS otherwise).
constexpr int kTickedQueueWaitMs = 20;
/// How many bytes a read beside the calling thread gathers before it hands them over.
constexpr std::size_t kHandOverBytes = 256u << 10;
/// How many calls in a row the queue makes at once while each moves the request on, before it
/// waits for its sockets again.
constexpr int kCallsAtOnce = 64;

/// The type fact of an MLST reply line (" type=file;size=5; /dir/name"), lower case; empty
/// when the line has none, as a line of another form.
std::string TypeFact(std::string_view line) {
    if (!line.starts_with(' ')) return {};
    line.remove_prefix(1);
    std::string facts(line.substr(0, line.find(' ')));
    std::transform(facts.begin(), facts.end(), facts.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const std::size_t at = (";" + facts).find(";type=");
    if (at == std::string::npos) return {};
    const std::string type = facts.substr(at + 5);
    return type.substr(0, type.find(';'));
}

/// Whether a refusal says the server may not look rather than that nothing is there.
bool SaysDenied(std::string_view reply) {
    std::string lower(reply);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return lower.find("denied") != std::string::npos || lower.find("permission") != std::string::npos;
}

/// Whether the transfer library waits for socket to be readable in the next wait of queue.
bool WatchesForReading(CURLM* queue, int socket) {
    if (socket < 0 || socket >= FD_SETSIZE) return true;
    fd_set read, write, error;
    FD_ZERO(&read);
    FD_ZERO(&write);
    FD_ZERO(&error);
    int highest = -1;
    if (curl_multi_fdset(queue, &read, &write, &error, &highest) != CURLM_OK) return true;
    return FD_ISSET(socket, &read) != 0;
}

/// How many bytes the other side of the TCP connection socket acknowledged; nullopt when the
/// system does not tell.
std::optional<std::uint64_t> AcknowledgedBytes(int socket) {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) return std::nullopt;
    if (length < offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked) return std::nullopt;
    return static_cast<std::uint64_t>(info.tcpi_bytes_acked);
}

/// Whether socket has bytes waiting to be read now.
bool HasBytesWaiting(int socket) {
    pollfd look{socket, POLLIN, 0};
    return ::poll(&look, 1, 0) != 0;
}

}  // namespace

/// The library's calls about the sockets of a connection.
struct SocketNotes {
    static int Opened(void* self, curl_socket_t socket, curlsocktype purpose) {
        if (purpose != CURLSOCKTYPE_IPCXN) return CURL_SOCKOPT_OK;
        return static_cast<CFtpConnection*>(self)->NoteSocket(socket) ? CURL_SOCKOPT_OK : CURL_SOCKOPT_ERROR;
    }
    static int Closed(void* self, curl_socket_t socket) {
        return static_cast<CFtpConnection*>(self)->CloseSocket(socket);
    }
};

/// The exchange of a request running beside the calling thread with that thread: the job it
/// hands over (a source's or a sink's call), and whether the request is over.
struct CFtpConnection::Beside {
    std::mutex mutex;
    std::condition_variable handed;
    const std::function<void()>* job = nullptr;
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::thread::id caller = std::this_thread::get_id();
    /// What a job threw: the request is ended, and it is thrown again once the thread is over.
    std::exception_ptr thrown;
};

CFtpConnection::CFtpConnection() {
    if (InitialiseLibrary()) {
        m_curl = curl_easy_init();
        m_multi = curl_multi_init();
        if (m_multi == nullptr && m_curl != nullptr) {
            curl_easy_cleanup(Handle(m_curl));
            m_curl = nullptr;
        }
    }
    m_errorBuffer.assign(CURL_ERROR_SIZE + 1, '\0');
}

CFtpConnection::~CFtpConnection() {
    Wipe(m_password);
    if (m_multi != nullptr) {
        DropConnection();
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    }
    if (m_curl != nullptr) curl_easy_cleanup(Handle(m_curl));
}

bool CFtpConnection::Fail(int code, std::string text, std::string_view reason) {
    m_failure.code = code;
    m_failure.text = CutCp932(text, kMaxMessageBytes);
    m_failure.reason = CutCp932(reason, kMaxMessageBytes);
    return false;
}


void CFtpConnection::ResetRequest() {
    CURL* curl = Handle(m_curl);
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorBuffer.data());
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &KeepLastReply);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &m_replies);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);  // hands the replies to KeepLastReply, prints nothing
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, &SocketNotes::Opened);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &SocketNotes::Closed);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
    if (m_port == 0 && m_options.port > 0) curl_easy_setopt(curl, CURLOPT_PORT, static_cast<long>(m_options.port));
    if (!m_user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, m_user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, m_password.c_str());
    }
    // Active mode opens the data connection on the address of the control connection. Over TLS
    // the data connections are ours (passive mode): on a connection the server opens, the
    // transfer library sends and reads the data in the clear even after "PROT P".
    curl_easy_setopt(curl, CURLOPT_FTPPORT, m_options.passive || !m_plain ? nullptr : "-");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, m_options.connectTimeoutMs);
    const long replySeconds = std::max(1L, (m_options.responseTimeoutMs + 999) / 1000);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, replySeconds);
    // The library counts the time a kept connection lay idle against the wait for its next
    // reply: one idle for half the bound is not used again, the next request logs on anew.
    curl_easy_setopt(curl, CURLOPT_MAXAGE_CONN, KeptConnectionSeconds());
    curl_easy_setopt(curl, CURLOPT_ACCEPTTIMEOUT_MS, m_options.responseTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_options.stalledTransferSeconds);
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
    // Explicit FTPS: "AUTH TLS" first; the logon, commands and data then go encrypted ("PROT P"),
    // or the request fails. Only a logon the author let go unencrypted asks for no TLS. The
    // certificate checks keep the library's defaults, which check the chain and the name.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(m_plain ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
    if (!m_options.caFile.empty()) {
        // The setting is a path text of the program's; the library opens the file by the system's.
        const std::string native = NativePath(m_options.caFile).string();
        curl_easy_setopt(curl, CURLOPT_CAINFO, native.c_str());  // the library keeps its own copy
    }
    m_requestCommands.clear();
    // TLS 1.2: under TLS 1.3 the transfer library resumes each data connection on the session of
    // the one before, not on that of the control connection, and servers that require the
    // latter (as ProFTPD and vsftpd do by default) refuse every other data connection.
    curl_easy_setopt(curl, CURLOPT_SSLVERSION,
                     static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
}

bool CFtpConnection::NoteSocket(int socket) {
    const std::lock_guard lock(m_socketsMutex);
    // A data connection is opened only beside its open control connection: a connection opened
    // while none of the library's is open is a new control connection (the library closes one
    // it will not use again before it opens another).
    if (m_sockets.empty()) {
        ++m_replies.controlConnections;
        // A new connection has not said that it takes UTF-8 names: a request that would not say
        // it first is refused here, before anything of it goes out, and made again saying it.
        if (m_names == FtpNameEncoding::Utf8 && !m_requestSaysUtf8) {
            m_replies.unsaidConnection = true;
            return false;
        }
    }
    std::erase(m_sockets, socket);
    m_sockets.push_back(socket);
    return true;
}

int CFtpConnection::CloseSocket(int socket) {
    const std::lock_guard lock(m_socketsMutex);
    // The control connection is the first one the request noted; a socket not noted (the one
    // that listens for the server in active mode) is no connection. Before the source gave a
    // byte, a second connection closed is no file's: an attempt at the server's other address
    // that lost to the first.
    const bool data = m_sourceStarted && std::ranges::find(m_sockets, socket) != m_sockets.end() &&
                      m_sockets.front() != socket;
    // The transfer library keeps a line to itself until its end comes: what the connection took
    // is counted by the system.
    if (!m_sockets.empty() && m_sockets.front() == socket && m_replies.controlConnections > 0 &&
        m_replies.last.empty()) {
        tcp_info info{};
        socklen_t length = sizeof info;
        if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) == 0 &&
            length >= offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received &&
            info.tcpi_bytes_received > 0) {
            m_replies.unlinedBytes = true;
        }
    }
    std::erase(m_sockets, socket);
    if (data && m_taken != nullptr && *m_taken && m_keptDataSocket < 0) {
        // Never handed to a program the preview or a tool starts meanwhile.
        m_keptDataSocket = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
        // The end of the file goes after the bytes on their way, as the close would send it.
        if (m_keptDataSocket >= 0) ::shutdown(socket, SHUT_WR);
    }
    return ::close(socket);
}

void CFtpConnection::ShutSockets() {
    const std::lock_guard lock(m_socketsMutex);
    for (const int socket : m_sockets) ::shutdown(socket, SHUT_RDWR);
    if (m_keptDataSocket >= 0) ::shutdown(m_keptDataSocket, SHUT_RDWR);
}

void CFtpConnection::ReportTaken() {
    // Until the source is asked for bytes a second socket may be an attempt at the server's
    // other address, which tells nothing of a file.
    if (m_taken == nullptr || !*m_taken || !m_sourceStarted) return;
    std::optional<std::uint64_t> taken;
    {
        const std::lock_guard lock(m_socketsMutex);
        const int socket = m_keptDataSocket >= 0 ? m_keptDataSocket : m_sockets.size() >= 2 ? m_sockets.back() : -1;
        if (socket >= 0) taken = AcknowledgedBytes(socket);
    }
    if (taken) (*m_taken)(*taken);
}

void CFtpConnection::CloseKeptDataSocket() {
    const std::lock_guard lock(m_socketsMutex);
    if (m_keptDataSocket >= 0) ::close(m_keptDataSocket);
    m_keptDataSocket = -1;
}

void CFtpConnection::OnCallingThread(const std::function<void()>& job) {
    Beside* beside = m_beside;
    if (beside == nullptr || std::this_thread::get_id() == beside->caller) {
        job();
        return;
    }
    std::unique_lock lock(beside->mutex);
    beside->job = &job;
    if (m_wake) m_wake();
    beside->handed.wait(lock, [beside] { return beside->job == nullptr; });
}

int CFtpConnection::Run() {
    CURL* easy = Handle(m_curl);
    auto* queue = static_cast<CURLM*>(m_multi);
    m_controlSocket = -1;
    CloseKeptDataSocket();  // one an earlier request left behind an exception
    if (curl_multi_add_handle(queue, easy) != CURLM_OK) return CURLE_FAILED_INIT;
    Beside beside;
    const bool besideCaller = static_cast<bool>(m_waiter);
    CURLcode result = CURLE_OK;
    const auto transfer = [&] {
        const int waitMs = !besideCaller && m_waitTick ? kTickedQueueWaitMs : FTP_QUEUE_WAIT_MS;
        int callsAtOnce = 0;
        for (;;) {
            int running = 0;
            const unsigned long stepsBefore = m_replies.steps;
            if (curl_multi_perform(queue, &running) != CURLM_OK) {
                result = CURLE_FAILED_INIT;
                return;
            }
            int left = 0;
            while (const CURLMsg* message = curl_multi_info_read(queue, &left)) {
                if (message->msg != CURLMSG_DONE || message->easy_handle != easy) continue;
                result = message->data.result;
                // The connection kept for the next request, while it is sure to be open.
                curl_socket_t socket = CURL_SOCKET_BAD;
                if (curl_easy_getinfo(easy, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD) {
                    m_controlSocket = socket;
                }
                return;
            }
            if (running == 0) {
                result = CURLE_FAILED_INIT;  // ended without a result: never taken for success
                return;
            }
            // A peer that answers with no FTP reply is not waited for.
            if (m_replies.notFtp) {
                result = CURLE_WEIRD_SERVER_REPLY;
                return;
            }
            if (!besideCaller) ReportTaken();
            if (!besideCaller && m_waitTick && !m_waitTick()) beside.cancel = true;
            if (beside.cancel) {
                result = CURLE_ABORTED_BY_CALLBACK;
                return;
            }
            // A call that moved the request on is followed by another at once: the library leaves
            // some steps to its next call without a socket or timer to wake on (the connect of a
            // data connection after a passive-mode reply that came in the same call), and takes
            // only one of several replies that came together (over TLS they wait in its buffer,
            // not on the socket).
            if (m_replies.steps != stepsBefore && ++callsAtOnce < kCallsAtOnce) continue;
            callsAtOnce = 0;
            // While a data connection's TLS handshake is pending, the library watches only that
            // connection, although the server goes on with it only after the next command, whose
            // reply comes on the control connection: that one wakes the queue too, unless bytes
            // wait on it that the library leaves for later.
            const int control = ControlSocket();
            curl_waitfd extra{control, CURL_WAIT_POLLIN, 0};
            const bool watchControl =
                control >= 0 && !WatchesForReading(queue, control) && !HasBytesWaiting(control);
            curl_multi_poll(queue, watchControl ? &extra : nullptr, watchControl ? 1 : 0, waitMs, nullptr);
        }
    };
    if (!besideCaller) {
        transfer();
    } else {
        m_beside = &beside;
        std::thread worker([&] {
            transfer();
            beside.finished = true;
            if (m_wake) m_wake();
        });
        const auto ready = [&] {
            const std::function<void()>* job = nullptr;
            {
                std::lock_guard lock(beside.mutex);
                job = beside.job;
            }
            if (job != nullptr) {
                try {
                    (*job)();
                } catch (...) {
                    // The job's answer stays the one that stops the transfer.
                    beside.thrown = std::current_exception();
                    beside.cancel = true;
                }
                std::lock_guard lock(beside.mutex);
                beside.job = nullptr;
                beside.handed.notify_all();
            }
            if (!beside.cancel && m_waitTick && !m_waitTick()) {
                beside.cancel = true;
                curl_multi_wakeup(queue);
                // The library may be waiting without looking at the cancel (for the server's
                // last reply to a file sent, or its answer to the farewell): its connections
                // end now, and with them that wait.
                ShutSockets();
            }
            if (!beside.finished) ReportTaken();
            return beside.finished.load();
        };
        try {
            m_waiter(ready);
        } catch (...) {
            // The wait itself failed: the request ends before anything is thrown on.
            if (!beside.thrown) beside.thrown = std::current_exception();
            beside.cancel = true;
            curl_multi_wakeup(queue);
            ShutSockets();
        }
        // A waiter that gave up early still hands the jobs over until the request is over.
        while (!ready()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        worker.join();
        m_beside = nullptr;
        // A cancelled request is cancelled, whatever its shut connections made the library say.
        if (beside.cancel && result != CURLE_OK) result = CURLE_ABORTED_BY_CALLBACK;
    }
    // A request taken out before its end ends it, and closes its connection without a word.
    curl_multi_remove_handle(queue, easy);
    CloseKeptDataSocket();
    // Connections shut by a cancel are no use to the next request, even where the request
    // itself ended well just before.
    if (beside.cancel && !beside.thrown) DropConnection();
    if (beside.thrown) {
        DropConnection();
        std::rethrow_exception(beside.thrown);
    }
    return result;
}

bool CFtpConnection::LostKeptConnection(int result) const {
    if (result == CURLE_OK || result == CURLE_ABORTED_BY_CALLBACK || result == CURLE_LOGIN_DENIED) return false;
    CURL* easy = Handle(m_curl);
    long connects = 0;
    curl_off_t received = 0;
    curl_easy_getinfo(easy, CURLINFO_NUM_CONNECTS, &connects);
    curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
    if (connects != 0 || received != 0 || m_sourceStarted) return false;
    // The reply of a server closing the connection (which the library reports as a time-out),
    // or a connection gone without a word; a server that only stays silent is not asked twice.
    if (m_replies.last.starts_with("421")) return true;
    return m_replies.last.empty() && result != CURLE_OPERATION_TIMEDOUT && result != CURLE_FTP_ACCEPT_TIMEOUT;
}

const std::string& CFtpConnection::OwnWordsFor(int result) {
    switch (result) {
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT: return FtpTimeoutText();
        case CURLE_LOGIN_DENIED: return FtpLoginFailedText();
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT: return FtpCannotConnectText();
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM: return FtpCertificateRefusedText();
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_CONNECT_ERROR: return FtpTlsFailedText();
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_FTP_ACCEPT_FAILED:
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_PORT_FAILED: return FtpConnectionLostText();
        // The trusted certificates this computer holds could not be read: nothing of the
        // server's.
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_READ_ERROR:
        case CURLE_WRITE_ERROR: return FtpLocalFileFailedText();
        // A reply the library could not read (a passive-mode address of another form, say): the
        // connection stands, the exchange failed.
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT:
        case CURLE_WEIRD_SERVER_REPLY:
        default: return FtpTransferFailedText();
    }
}

bool CFtpConnection::Perform() {
    const auto once = [this] {
        m_errorBuffer.assign(m_errorBuffer.size(), '\0');
        m_replies = {};
        m_replies.secret = m_password;
        m_sourceStarted = false;
        // Where the server names its files in UTF-8, each control connection says so once ("*": a
        // server that offers UTF-8 names without the option takes them as they come), first thing
        // in a request on a connection that has not said it. A request that finds its connection
        // gone and opens another without saying it is refused as it opens it (NoteSocket).
        m_requestSaysUtf8 = m_names == FtpNameEncoding::Utf8 && !(m_utf8Taken && m_controlSocket >= 0);
        curl_slist* commands = m_requestSaysUtf8 ? curl_slist_append(nullptr, "*OPTS UTF8 ON") : nullptr;
        for (const std::string& command : m_requestCommands) commands = curl_slist_append(commands, command.c_str());
        curl_easy_setopt(Handle(m_curl), CURLOPT_QUOTE, commands);
        const auto result = static_cast<CURLcode>(Run());
        curl_easy_setopt(Handle(m_curl), CURLOPT_QUOTE, nullptr);
        curl_slist_free_all(commands);
        // The connection kept now said it: the one of before, or the last one opened.
        if (m_replies.controlConnections > 0) {
            m_utf8Taken = m_replies.utf8SaidOn == m_replies.controlConnections;
        } else if (m_replies.utf8SaidOn == 0) {
            m_utf8Taken = true;
        }
        return result;
    };
    CURLcode rc = once();
    if (m_replies.unsaidConnection) rc = once();
    if (rc != CURLE_OK && LostKeptConnection(rc)) {
        DropConnection();
        rc = once();
    }
    // A connection made in the request knows nothing of the options the last one took.
    long connects = 0;
    curl_easy_getinfo(Handle(m_curl), CURLINFO_NUM_CONNECTS, &connects);
    if (connects != 0) m_hashAlgorithmChosen = false;
    m_lastResult = rc;
    if (rc == CURLE_OK) {
        m_failure = {};
        return true;
    }
    // The server's refusal in its own words; else the program's words for what the library
    // found. The library's own (English) words never reach the author.
    const std::string& lastReply = m_replies.last;
    const bool refused = !lastReply.empty() && (lastReply.front() == '4' || lastReply.front() == '5');
    const std::string message = OwnWordsFor(rc);
    const std::string reason = refused ? lastReply : message;
    // A peer that is no FTP server, told by what it sent, however the request ended after.
    if (m_replies.notFtp) return Fail(FTP_ERROR_CANNOT_CONNECT, FtpNotFtpReplyText(), m_replies.strayLine);
    if (m_replies.unlinedBytes && rc != CURLE_ABORTED_BY_CALLBACK) {
        return Fail(FTP_ERROR_CANNOT_CONNECT, FtpNotFtpReplyText());
    }
    // The server has no room for the file (552 exceeded storage allocation, 452 insufficient
    // storage): its own words beneath the program's.
    if (refused && (lastReply.starts_with("552") || lastReply.starts_with("452"))) {
        return Fail(FTP_ERROR_EXTENDED, FtpServerFullText(), reason);
    }
    switch (rc) {
        case CURLE_OPERATION_TIMEDOUT:
        case CURLE_FTP_ACCEPT_TIMEOUT:
            return Fail(FTP_ERROR_TIMEOUT, FtpTimeoutText(), reason);
        case CURLE_LOGIN_DENIED:
            return Fail(FTP_ERROR_LOGIN_FAILURE, FtpLoginFailedText(), reason);
        case CURLE_COULDNT_RESOLVE_HOST:
            return Fail(FTP_ERROR_NAME_NOT_RESOLVED, FtpCannotConnectText(), reason);
        case CURLE_COULDNT_CONNECT:
            return Fail(FTP_ERROR_CANNOT_CONNECT, FtpCannotConnectText(), reason);
        case CURLE_USE_SSL_FAILED:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
            return Fail(FTP_ERROR_CANNOT_CONNECT, FtpTlsFailedText(), reason);
        case CURLE_SSL_CACERT_BADFILE:
            return FailCaFile();
        case CURLE_ABORTED_BY_CALLBACK:
            return Fail(FTP_ERROR_CANCELLED, message);
        default:
            return Fail(FTP_ERROR_EXTENDED, reason, reason);
    }
}

bool CFtpConnection::FailCaFile() {
    // The file of the settings, else the one the transfer library trusts by default.
    std::string path = m_options.caFile;
    std::filesystem::path native = NativePath(path);
    if (path.empty()) {
        char* builtIn = nullptr;
        curl_easy_getinfo(Handle(m_curl), CURLINFO_CAINFO, &builtIn);
        native = builtIn != nullptr ? builtIn : "";
        path = Cp932FromLocale(native.string());
    }
    std::string reason;
    errno = 0;
    std::ifstream file(native, std::ios::binary);
    if (!file || std::filesystem::is_directory(native)) {
        const int error = std::filesystem::is_directory(native) ? EISDIR : errno != 0 ? errno : ENOENT;
        reason = Cp932FromLocale(std::generic_category().message(error));
    } else {
        reason = FtpNoCertificatesText();
    }
    return Fail(FTP_ERROR_CANNOT_CONNECT, FtpCaFileFailedText(path), reason);
}

bool CFtpConnection::Open(std::string_view server, int port, std::string_view user, std::string_view password,
                          const FtpConnectOptions& options) {
    Close();
    if (m_curl == nullptr) return Fail(FTP_ERROR_EXTENDED, FtpSessionFailedText());
    if (!IsSafeServerName(server) || port < 0 || port > 65535) {
        return Fail(FTP_ERROR_NAME_NOT_RESOLVED, FtpCannotConnectText());
    }
    // The user and password go into commands of their own: a control character would add another.
    for (const std::string_view logon : {user, password}) {
        if (std::any_of(logon.begin(), logon.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
            return Fail(FTP_ERROR_LOGIN_FAILURE, FtpLoginFailedText(), FtpNameRefusedText());
        }
    }
    m_server = server;
    m_port = port;
    m_user = user;
    m_password = password;
    m_options = options;
    m_plain = false;
    bool ok = LogOn();
    const std::shared_ptr<FtpPlainLogonGate> gate = m_options.plainLogonGate;
    if (ok && gate) gate->TookTls(SiteName());
    if (!ok && !m_replies.tlsTaken && m_lastResult == CURLE_USE_SSL_FAILED) {
        // The server, or something on the way to it, refused TLS before anything of the logon
        // went out: the logon goes unencrypted only with the author's word.
        const FtpPlainLogon answer =
            m_options.requireTls || !gate ? FtpPlainLogon::Refused : gate->AskPlainLogon(SiteName());
        if (answer == FtpPlainLogon::Allowed) {
            m_plain = true;
            ok = LogOn();
        } else if (answer == FtpPlainLogon::Declined) {
            Fail(FTP_ERROR_CANCELLED, std::string());
        } else if (gate && !m_options.requireTls) {
            Fail(m_failure.code, m_failure.text, FtpTlsDroppedText() + "\n" + m_failure.reason);
        }
    }
    if (!ok) {
        Close();
        return false;
    }
    if (!LearnLogonFolder()) {
        Close();
        return false;
    }
    return true;
}

bool CFtpConnection::KnowsCurrentFolder() {
    if (!m_atLogon || m_logonUnread.empty()) return true;
    return Fail(FTP_ERROR_EXTENDED, FtpLogonFolderUnreadableText(), m_logonUnread);
}

bool CFtpConnection::LearnLogonFolder() {
    // The transfer library asks for the folder (PWD) as it logs on, before the connection can
    // say it takes UTF-8: a server may name it in its own code page until then. Where the server
    // names its files in UTF-8 it is asked again after the option.
    std::optional<std::string> named;
    m_logonUnread.clear();
    if (m_names == FtpNameEncoding::Utf8) {
        if (!RunCommandsAt(ServerUrl() + "/", {"*PWD"})) return false;
        named = m_replies.lookUp.empty() ? std::nullopt : QuotedFolder(m_replies.lookUpRaw);
        // A reply that names the folder in a form not read (its closing quote missing).
        if (!named && m_replies.lookUpRaw.starts_with("257")) {
            m_logonUnread = ShownLine(m_replies.lookUpRaw, kMaxMessageBytes);
        }
    } else {
        char* entry = nullptr;
        curl_easy_getinfo(Handle(m_curl), CURLINFO_FTP_ENTRY_PATH, &entry);
        if (entry != nullptr) named = std::string(entry);
    }
    m_atLogon = true;
    m_currentDir = "/";
    // A server that does not tell its logon folder: the program's files go there all the same,
    // named from it (FolderUrl); it is shown as the root. One whose name cannot be read is shown
    // so too, and only what needs its name fails there (KnowsCurrentFolder): the folders named
    // from the root serve as ever.
    if (!named) return true;
    const std::optional<std::string> folder = Cp932FromServerName(*named, m_names);
    const std::optional<std::string> logon = folder ? CheckedRemoteFolder(*folder) : std::nullopt;
    if (!logon) {
        m_logonUnread = ToldServerName(*named, m_names);
        if (m_logonUnread.empty()) m_logonUnread = "\"\"";
        return true;
    }
    m_currentDir = *logon;
    return true;
}

bool CFtpConnection::LogOn() {
    // The server's features tell how it names its files ("*": a server that does not know FEAT
    // names them in its own way, taken as CP932).
    m_names = FtpNameEncoding::Cp932;
    if (!RunCommandsAt(ServerUrl() + "/", {"*FEAT"})) return false;
    m_names = NameEncodingOffered(m_replies.features);
    return true;
}

long CFtpConnection::KeptConnectionSeconds() const {
    return std::max(1L, std::max(1L, (m_options.responseTimeoutMs + 999) / 1000) / 2);
}

bool CFtpConnection::ToServer(std::string_view cp932, std::string& out) {
    std::optional<std::string> converted = ServerNameFromCp932(cp932, m_names);
    if (!converted) return Fail(FTP_ERROR_EXTENDED, std::string(cp932), FtpNameNotCarriedText());
    out = *std::move(converted);
    return true;
}

std::string CFtpConnection::SiteName() const {
    std::string host = m_server;
    std::transform(host.begin(), host.end(), host.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const int port = m_port > 0 ? m_port : m_options.port > 0 ? m_options.port : 21;
    return host + ":" + std::to_string(port);
}

void CFtpConnection::DropConnection() {
    if (m_multi == nullptr) return;
    // The kept connection is shut before the queue closes it: the farewell then fails at once
    // instead of waiting for the reply of a server that may never give one.
    if (m_controlSocket >= 0) ::shutdown(m_controlSocket, SHUT_RDWR);
    m_controlSocket = -1;
    m_hashAlgorithmChosen = false;
    m_utf8Taken = false;
    curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    {
        const std::lock_guard lock(m_socketsMutex);
        m_sockets.clear();
    }
    m_multi = curl_multi_init();
    if (m_multi == nullptr && m_curl != nullptr) {
        curl_easy_cleanup(Handle(m_curl));
        m_curl = nullptr;
    }
}

void CFtpConnection::Close() {
    if (!m_server.empty()) DropConnection();
    Wipe(m_password);
    m_user.clear();
    m_server.clear();
    m_port = 0;
    m_plain = false;
    m_noMlst = false;
    m_names = FtpNameEncoding::Cp932;
    m_currentDir = "/";
    m_atLogon = true;
}

std::string CFtpConnection::ServerUrl() const {
    return "ftp://" + m_server + (m_port > 0 ? ":" + std::to_string(m_port) : std::string());
}

std::string CFtpConnection::FolderUrl() const {
    std::string url = ServerUrl() + "/";
    // The logon folder is named from the root too where its name is known: the transfer library
    // goes back to it on a kept connection by the name the server gave before the connection
    // said it takes UTF-8, which such a server reads as another after it.
    if (m_atLogon && (m_currentDir == "/" || !m_logonUnread.empty())) return url;
    url += "%2F/";
    std::string_view rest = std::string_view(m_currentDir).substr(1);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        // Every folder of the current folder was checked to go over (SetCurrentDirectory).
        const std::string_view part = rest.substr(0, slash);
        url += Escaped(Handle(m_curl), ServerNameFromCp932(part, m_names).value_or(std::string(part))) + "/";
        rest = rest.substr(slash + 1);
    }
    return url;
}

bool CFtpConnection::SetCurrentDirectory(std::string_view folder, bool createMissing) {
    if (m_server.empty()) return Fail(FTP_ERROR_CANNOT_CONNECT, FtpCannotConnectText());
    std::string target;
    if (!folder.empty() && folder.front() == '/') {
        target = folder;
    } else if (!KnowsCurrentFolder()) {
        return false;
    } else if (folder == "..") {
        target = ParentFolder(m_currentDir);
    } else {
        target = m_currentDir + std::string(folder);
    }
    const auto checked = CheckedRemoteFolder(target);
    if (!checked) return Fail(FTP_ERROR_EXTENDED, std::string(folder), FtpNameRefusedText());
    std::string onServer;
    if (!ToServer(*checked, onServer)) return Fail(FTP_ERROR_EXTENDED, std::string(folder), FtpNameNotCarriedText());
    const std::string before = m_currentDir;
    const bool beforeAtLogon = m_atLogon;
    m_currentDir = *checked;
    m_atLogon = false;
    ResetRequest();
    const std::string url = FolderUrl();
    curl_easy_setopt(Handle(m_curl), CURLOPT_URL, url.c_str());
    curl_easy_setopt(Handle(m_curl), CURLOPT_NOBODY, 1L);
    if (createMissing) {
        curl_easy_setopt(Handle(m_curl), CURLOPT_FTP_CREATE_MISSING_DIRS,
                         static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
    }
    if (Perform()) return true;
    m_currentDir = before;
    m_atLogon = beforeAtLogon;
    return false;
}

bool CFtpConnection::ReadListing(const char* command, std::string& text) {
    text.clear();
    ResetRequest();
    const std::string url = FolderUrl();
    CURL* curl = Handle(m_curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    if (command != nullptr) curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, command);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendListing);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &text);
    const bool ok = Perform();
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    if (!ok) DropConnection();
    return ok;
}

bool CFtpConnection::FindFiles(std::string_view pattern, std::vector<FtpFindEntry>& out) {
    out.clear();
    if (m_server.empty()) return Fail(FTP_ERROR_CANNOT_CONNECT, FtpCannotConnectText());
    std::string text;
    std::vector<FtpFindEntry> entries;
    const bool machineRead = ReadListing("MLSD", text);
    std::optional<std::vector<FtpFindEntry>> machine;
    if (machineRead) machine = ParseMachineListing(text);
    m_plainListing = !machine;
    if (machine) {
        entries = std::move(*machine);
    } else {
        // Only a server that does not know the machine listing (a reply of 500 to 504), or one
        // that sent it with a line of another form, is asked for the plain one: a server that
        // refuses to list the folder may send an empty plain listing, which would show the
        // folder empty.
        const std::string& reply = m_replies.last;
        if (!machineRead && (reply.size() < 3 || !reply.starts_with("50") || reply[2] < '0' || reply[2] > '4')) {
            return false;
        }
        if (!ReadListing(nullptr, text)) return false;
        if (std::optional<std::vector<FtpFindEntry>> plain = ParsePlainListing(text)) {
            entries = std::move(*plain);
        } else {
            // A plain listing of a form not known here: the names come from the name listing,
            // and a folder that cannot be told from its names is never taken as empty.
            std::string names;
            if (!ReadListing("NLST", names)) {
                return Fail(FTP_ERROR_EXTENDED, FtpListingFailedText(), m_failure.reason);
            }
            std::optional<std::vector<FtpFindEntry>> named = ParseNameListing(names, text);
            if (!named || named->empty()) return Fail(FTP_ERROR_EXTENDED, FtpListingFailedText());
            entries = std::move(*named);
        }
        // The machine listing had a line: the folder is not empty.
        if (machineRead && entries.empty()) return Fail(FTP_ERROR_EXTENDED, FtpListingFailedText());
    }
    // The names come as the server names them; one CP932 cannot hold exactly is left out, and told.
    m_leftOutNames.clear();
    for (FtpFindEntry& entry : entries) {
        std::optional<std::string> name = Cp932FromServerName(entry.name, m_names);
        if (!name) {
            m_leftOutNames.push_back(ToldServerName(entry.name, m_names));
            continue;
        }
        entry.name = *std::move(name);
        if (MatchesFtpPattern(entry.name, pattern)) out.push_back(std::move(entry));
    }
    return true;
}

bool CFtpConnection::RunCommand(const std::string& command) { return RunCommands({command}); }

bool CFtpConnection::CreateDirectory(std::string_view name) {
    if (m_server.empty()) return Fail(FTP_ERROR_CANNOT_CONNECT, FtpCannotConnectText());
    if (!KnowsCurrentFolder()) return false;
    if (!IsSafeRemoteName(name)) return Fail(FTP_ERROR_EXTENDED, std::string(name), FtpNameRefusedText());
    std::string path;
    if (!ToServer(m_currentDir + std::string(name), path)) return false;
    return RunCommand("MKD " + path);
}

bool CFtpConnection::Remove(std::string_view name) {
    if (m_server.empty()) return Fail(FTP_ERROR_CANNOT_CONNECT, FtpCannotConnectText());
    if (!KnowsCurrentFolder()) return false;
    if (!IsSafeRemoteName(name)) return Fail(FTP_ERROR_EXTENDED, std::string(name), FtpNameRefusedText());
    std::string path;
    if (!ToServer(m_currentDir + std::string(name), path)) return false;
    return RunCommand("DELE " + path);
}

bool CFtpConnection::Rename(std::string_view from, std::string_view to) {
    if (m_server.empty()) return Fail(FTP_ERROR_CANNOT_CONNECT, FtpCannotConnectText());
    if (!KnowsCurrentFolder()) return false;
    for (const std::string_view name : {from, to}) {
        if (!IsSafeRemoteName(name)) return Fail(FTP_ERROR_EXTENDED, std::string(name), FtpNameRefusedText());
    }
    m_renameUnanswered = false;
    std::string fromPath;
    std::string toPath;
    if (!ToServer(m_currentDir + std::string(from), fromPath) || !ToServer(m_currentDir + std::string(to), toPath)) {
        return false;
    }
    // A refused RNTO does not end the request ("*"): the library would close the connection over
    // it, and a server that renames over no file refuses one for each file a save replaces.
    const bool ran = RunCommands({"RNFR " + fromPath, "*RNTO " + toPath});
    // What the server said to the RNTO tells what became of the file, not what failed after it.
    if (m_replies.renameReply.starts_with('2')) {
        m_failure = {};
        return true;
    }
    if (ran && !m_replies.renameReply.empty()) {
        return Fail(FTP_ERROR_EXTENDED, m_replies.renameReply, m_replies.renameReply);
    }
    if (m_replies.renameSent && m_replies.renameReply.empty()) {
        m_renameUnanswered = true;
        DropConnection();
    }
    return false;
}

bool CFtpConnection::RunCommands(const std::vector<std::string>& commands) {
    // The commands name their files from the root: the connection stays in its folder.
    return RunCommandsAt(FolderUrl(), commands);
}

bool CFtpConnection::RunCommandsAt(const std::string& url, const std::vector<std::string>& commands) {
    ResetRequest();
    m_requestCommands = commands;
    curl_easy_setopt(Handle(m_curl), CURLOPT_URL, url.c_str());
    curl_easy_setopt(Handle(m_curl), CURLOPT_NOBODY, 1L);
    return Perform();
}

bool CFtpConnection::StartFileRequest(std::string_view name) {
    if (m_server.empty()) return Fail(FTP_ERROR_CANNOT_CONNECT, FtpCannotConnectText());
    if (!IsSafeRemoteName(name)) return Fail(FTP_ERROR_EXTENDED, std::string(name), FtpNameRefusedText());
    std::string onServer;
    if (!ToServer(name, onServer)) return false;
    ResetRequest();
    const std::string url = FolderUrl() + Escaped(Handle(m_curl), onServer);
    curl_easy_setopt(Handle(m_curl), CURLOPT_URL, url.c_str());  // the library keeps its own copy
    return true;
}

bool CFtpConnection::Store(std::string_view name, std::uint64_t size, const BlockSource& source,
                           const Taken& taken) {
    if (!StartFileRequest(name)) return false;
    CURL* curl = Handle(m_curl);
    // The library's buffer is filled in one turn of the calling thread with as many whole blocks
    // of the source (the size of its first) as it holds.
    const BlockSource onCaller = [&](char* buf, std::size_t size) {
        m_sourceStarted = true;
        std::size_t n = ABORT_TRANSFER;  // also when the source throws
        OnCallingThread([&] {
            ReportTaken();
            n = 0;
            std::size_t block = 0;
            while (n < size && size - n >= block) {
                const std::size_t more = source(buf + n, size - n);
                if (more == ABORT_TRANSFER) {
                    n = ABORT_TRANSFER;
                    return;
                }
                if (more == 0) return;
                n += std::min(more, size - n);
                block = std::max(block, more);
            }
        });
        return n;
    };
    ReadContext context{&onCaller};
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadBlock);
    curl_easy_setopt(curl, CURLOPT_READDATA, &context);
    curl_easy_setopt(curl, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
    m_taken = &taken;
    const bool ok = Perform();
    m_taken = nullptr;
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    if (!ok && context.aborted) m_failure.code = FTP_ERROR_CANCELLED;
    if (!ok) DropConnection();
    return ok;
}

bool CFtpConnection::Retrieve(std::string_view name, const BlockSink& sink) {
    if (!StartFileRequest(name)) return false;
    CURL* curl = Handle(m_curl);
    // Beside the calling thread the bytes go over in larger blocks, the last once the file is in.
    std::string pending;
    const BlockSink onCaller = [&](const char* data, std::size_t size) {
        if (m_beside == nullptr) return sink(data, size);
        pending.append(data, size);
        if (pending.size() < kHandOverBytes) return true;
        bool goOn = false;
        OnCallingThread([&] { goOn = sink(pending.data(), pending.size()); });
        pending.clear();
        return goOn;
    };
    WriteContext context{&onCaller};
    curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBlock);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &context);
    bool ok = Perform();
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, nullptr);
    if (ok && !pending.empty() && !sink(pending.data(), pending.size())) {
        context.stopped = true;
        ok = Fail(FTP_ERROR_EXTENDED, FtpLocalFileFailedText());
    }
    if (!ok && context.stopped) m_failure.code = FTP_ERROR_CANCELLED;
    if (!ok) DropConnection();
    return ok;
}

bool CFtpConnection::GetFileFacts(std::string_view name, std::uint64_t& size, std::time_t& time) {
    size = 0;
    time = 0;
    if (!StartFileRequest(name)) return false;
    CURL* curl = Handle(m_curl);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    // The size and time come as header lines, which nobody reads.
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &IgnoreBlock);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &IgnoreBlock);
    if (!Perform()) return false;
    curl_off_t length = -1;
    curl_off_t changed = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &changed);
    if (length < 0) return Fail(FTP_ERROR_EXTENDED, std::string(name), m_replies.last);
    size = static_cast<std::uint64_t>(length);
    if (changed > 0) time = static_cast<std::time_t>(changed);
    return true;
}

bool CFtpConnection::GetServerDigest(std::string_view name, std::uint64_t size, std::string& hex) {
    hex.clear();
    if (m_noHash) return false;
    if (m_server.empty()) return Fail(FTP_ERROR_CANNOT_CONNECT, FtpCannotConnectText());
    if (!KnowsCurrentFolder()) return false;
    if (!IsSafeRemoteName(name)) return Fail(FTP_ERROR_EXTENDED, std::string(name), FtpNameRefusedText());
    // A refusal does not end the request ("*"): it tells only that no digest is offered. The
    // algorithm is chosen once per connection: a connection made again has the server's own.
    std::vector<std::string> commands;
    const bool choose = !m_hashAlgorithmChosen;
    if (choose) commands.push_back("*OPTS HASH " + std::string(kServerDigestAlgorithm));
    std::string path;
    if (!ToServer(m_currentDir + std::string(name), path)) return false;
    commands.push_back("*HASH " + path);
    if (!RunCommands(commands)) {
        // A digest slower than the reply bound would cost the bound again for every file.
        if (m_failure.code == FTP_ERROR_TIMEOUT) m_noHash = true;
        return false;
    }
    if (choose) {
        // A server that does not take the algorithm answers in another, which is never trusted.
        if (!m_replies.optionReply.starts_with('2')) {
            m_noHash = true;
            return false;
        }
        m_hashAlgorithmChosen = true;
    }
    for (const std::string& line : m_replies.lookUp) {
        if (line.starts_with("500") || line.starts_with("502")) m_noHash = true;
        if (std::optional<std::string> digest = WholeFileDigest(line, kServerDigestAlgorithm, size)) {
            hex = *std::move(digest);
            return true;
        }
    }
    return false;
}

bool CFtpConnection::HoldsFile(std::string_view name, bool& held) {
    held = false;
    if (m_server.empty()) return Fail(FTP_ERROR_CANNOT_CONNECT, FtpCannotConnectText());
    if (!KnowsCurrentFolder()) return false;
    if (!IsSafeRemoteName(name)) return Fail(FTP_ERROR_EXTENDED, std::string(name), FtpNameRefusedText());
    std::string path;
    if (!ToServer(m_currentDir + std::string(name), path)) return false;
    for (;;) {
        const bool machine = !m_noMlst;
        // "*": the request goes on whatever the look-up's reply, which is read here. SIZE tells
        // the size of a file only in binary mode (some servers refuse it with 550 otherwise).
        // The request's address is the current folder, which the connection is in already:
        // nothing but the look-up goes to the server.
        ResetRequest();
        const std::string url = FolderUrl();
        m_requestCommands =
            machine ? std::vector<std::string>{"*MLST " + path} : std::vector<std::string>{"TYPE I", "*SIZE " + path};
        curl_easy_setopt(Handle(m_curl), CURLOPT_URL, url.c_str());
        curl_easy_setopt(Handle(m_curl), CURLOPT_NOBODY, 1L);
        if (!Perform()) return false;
        const std::vector<std::string>& lines = m_replies.lookUp;
        const std::string reply = lines.empty() ? std::string() : lines.back();
        // MLST answers with the entry's facts on a line of their own, which begins with a blank;
        // a folder of the name is no file (storing the file there fails with the server's word).
        std::string type;
        for (const std::string& line : lines) {
            if (type.empty()) type = TypeFact(line);
        }
        if (reply.starts_with('2') && (!machine || !type.empty())) {
            held = !machine || (type != "dir" && type != "cdir" && type != "pdir");
            return true;
        }
        // "Not there", unless the server says it may not look (then nothing is known).
        if (reply.starts_with("550") && !SaysDenied(reply)) return true;
        // A server that does not know MLST (500 to 504), or answers it without the entry's type,
        // is asked with SIZE from now on.
        const bool unknown = reply.size() >= 3 && reply.starts_with("50") && reply[2] >= '0' && reply[2] <= '4';
        if (machine && (unknown || reply.starts_with('2'))) {
            m_noMlst = true;
            continue;
        }
        return Fail(FTP_ERROR_EXTENDED, std::string(name), reply);
    }
}

}  // namespace kx
