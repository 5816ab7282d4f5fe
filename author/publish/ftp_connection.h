// One logged-on connection to an FTP server, over libcurl.
#pragma once

#include <cstddef>
#include <cstdint>
#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "publish/ftp_listing.h"
#include "publish/ftp_name_encoding.h"
#include "publish/ftp_plain_logon.h"

namespace kx {

/// How a connection reaches its server and how long it waits. Every wait is bounded, so a
/// silent or vanished server ends a call with the time-out failure instead of hanging.
struct FtpConnectOptions {
    int port = 0;                      ///< for an address without a port; 0: the protocol's own (21)
    /// Data connections opened by us (on) or by the server (off). Over TLS they are always opened
    /// by us: the transfer library sends the data of a connection the server opens unencrypted.
    bool passive = false;
    long connectTimeoutMs = 15000;     ///< to open the control connection
    long responseTimeoutMs = 30000;    ///< for each reply of the server
    long stalledTransferSeconds = 30;  ///< a transfer that moves no byte this long fails
    /// The logon, the commands and every data connection go over TLS (explicit FTPS), the
    /// server's certificate and name checked. A server that refuses TLS gets the logon
    /// unencrypted only when plainLogonGate allows it; with requireTls, or without a gate, it is
    /// refused.
    bool requireTls = false;
    std::string caFile;  ///< the CA certificates (PEM) trusted; empty: the system's
    std::shared_ptr<FtpPlainLogonGate> plainLogonGate;
};

/// Why the last call failed: a code in the numbering of the program's original internet layer
/// (12002 time-out, 12014 logon refused, 12029 no connection, 12007 unknown server name, 12017
/// cancelled, 12003 any other refusal of the server), a text for the user (CP932) and the
/// reason in the words of whoever gave it: the server's own reply to the failed request, else
/// the transfer library's message (empty when there is none, as for a cancel).
struct FtpFailure {
    int code = 0;
    std::string text;
    std::string reason;
};

/// What the server said in one request: its last reply line, and whether it took TLS (a reply
/// of 234 or 334, which only AUTH gets).
struct FtpReplies {
    /// The password of the logon, hidden in every line kept of the replies (the peer may say it
    /// back); a view of the connection's own.
    std::string_view secret;
    std::string last;
    bool tlsTaken = false;
    /// The lines of the reply to the last look-up of a name (MLST or SIZE) sent.
    std::vector<std::string> lookUp;
    /// The first line of that reply as it came (unconverted, uncut but for a bound).
    std::string lookUpRaw;
    bool inLookUp = false;  ///< the replies coming now answer that look-up
    /// The first line of the reply to the last OPTS HASH sent; empty while none came.
    std::string optionReply;
    bool inOption = false;  ///< the replies coming now answer that OPTS
    /// The lines of the reply to the last FEAT sent.
    std::vector<std::string> features;
    bool inFeatures = false;  ///< the replies coming now answer that FEAT
    /// A line came that is no FTP reply (nor a line of one): the peer is no FTP server, or out
    /// of step; strayLine: the first such line.
    bool notFtp = false;
    std::string strayLine;
    /// A control connection opened in the request closed with bytes received and not one line
    /// of them whole: a peer that sent something with no line end (as an SSH server's greeting),
    /// no FTP server, whose greeting is a line.
    bool unlinedBytes = false;
    /// The code of the multi-line reply coming now ("211" of "211-Features:"); empty between replies.
    std::string openReply;
    /// A RNTO went out in the request; renameReply: the first line of its reply, empty while none came.
    bool renameSent = false;
    std::string renameReply;
    /// How many steps the transfer library reported (a reply, a command, bytes, a connect): a
    /// count that grows while the request moves.
    unsigned long steps = 0;
    /// How many control connections the transfer library opened in the request.
    int controlConnections = 0;
    /// The control connection of the request (its number in controlConnections, 0 for the one
    /// kept from before) that was sent "OPTS UTF8 ON"; -1: none.
    int utf8SaidOn = -1;
    /// The library opened a control connection in a request that would not say "OPTS UTF8 ON"
    /// first: it was refused before it connected, and the request goes again saying it.
    bool unsaidConnection = false;
};

/// How long the transfer queue waits for its sockets at most between two looks at a cancel,
/// when nothing else wakes it (a cancel beside the calling thread wakes it at once). A step that
/// waits for this bound instead of its socket costs up to this much.
inline constexpr int FTP_QUEUE_WAIT_MS = 1000;

/// The codes of FtpFailure.
inline constexpr int FTP_ERROR_TIMEOUT = 12002;
inline constexpr int FTP_ERROR_EXTENDED = 12003;
inline constexpr int FTP_ERROR_NAME_NOT_RESOLVED = 12007;
inline constexpr int FTP_ERROR_LOGIN_FAILURE = 12014;
inline constexpr int FTP_ERROR_CANCELLED = 12017;
inline constexpr int FTP_ERROR_CANNOT_CONNECT = 12029;

/// A session and a logged-on FTP connection in one. Names and folders are CP932; they go to the
/// server, and come from it, in UTF-8 where the server offers it (FEAT; each control connection
/// then says "OPTS UTF8 ON" once, in its first request), else as those bytes. A name
/// that does not convert exactly fails (FtpNameNotCarriedText); a listed name that does not is
/// left out of the listing and told by LeftOutNames(). The current folder starts as the logon
/// folder (asked after that option; a logon folder whose name cannot be read fails the logon);
/// every file operation acts in it. The password is handed to the transfer library apart
/// from any address, so it never shows in an address, a message or a log, and it is wiped from
/// this object when the connection closes. Calls return false on failure and leave the reason in LastFailure().
class CFtpConnection {
public:
    /// Where a file's bytes come from: fills at most size bytes at buf and returns how many
    /// (0 at the end of the file), or ABORT_TRANSFER to stop the transfer.
    using BlockSource = std::function<std::size_t(char* buf, std::size_t size)>;
    /// Where a file's bytes go: takes size bytes at data, false to stop the transfer.
    using BlockSink = std::function<bool(const char* data, std::size_t size)>;
    static constexpr std::size_t ABORT_TRANSFER = static_cast<std::size_t>(-1);
    /// The program's words for a failure the transfer library gave result for (a CURLcode).
    static const std::string& OwnWordsFor(int result);
    /// Asked again and again while a request runs, whether bytes come or not; false ends the
    /// request at once with the cancelled failure.
    using WaitTick = std::function<bool()>;
    /// Waits on the calling thread while a request runs on a thread of its own: calls ready()
    /// every few milliseconds, and at once after each wake, and returns once it answers true.
    using Waiter = std::function<void(const std::function<bool()>& ready)>;
    /// Makes the waiter call ready() again at once; called from the request's thread whenever
    /// it hands a job over or ends.
    using Wake = std::function<void()>;
    /// Told, on the calling thread, how many bytes of a file being sent the server has taken so
    /// far (its side acknowledged them on the data connection; over TLS with the few bytes of
    /// the handshake and the records' own), whenever that may have grown.
    using Taken = std::function<void(std::uint64_t bytes)>;

    CFtpConnection();
    ~CFtpConnection();
    CFtpConnection(const CFtpConnection&) = delete;
    CFtpConnection& operator=(const CFtpConnection&) = delete;

    /// False when no session could be started (then nothing else works).
    [[nodiscard]] bool HasSession() const { return m_curl != nullptr; }

    /// Logs on to server (a host name or address) on port (0: the port of the options) as user
    /// (anonymous when empty), over TLS unless the server refuses it and the options' gate lets
    /// the logon go unencrypted. A logon the author declined fails with the cancelled code and
    /// no text.
    bool Open(std::string_view server, int port, std::string_view user, std::string_view password,
              const FtpConnectOptions& options);
    /// Closes the connection; the object can be opened again.
    void Close();

    /// The server and the logon of the connection as they name where its uploads go:
    /// "user@host:port" (the port the connection uses), the password never part of it.
    [[nodiscard]] std::string LogonSite() const { return m_user + "@" + SiteName(); }

    /// The current folder, absolute, ending with '/'; "/" for a logon folder whose name could not
    /// be read.
    [[nodiscard]] const std::string& GetCurrentDirectory() const { return m_currentDir; }
    /// Fails (the failure kept) while the current folder is the logon folder and the server named
    /// it so that it could not be read: a request that names a file or folder by its path from
    /// the root cannot be made there. Requests in other folders, named from the root, go on.
    bool KnowsCurrentFolder();
    /// Where the connection is: the current folder and whether it is the logon folder.
    struct Place {
        std::string folder;
        bool atLogon = true;
    };
    [[nodiscard]] Place GetPlace() const { return {m_currentDir, m_atLogon}; }
    /// Makes place, one the connection was in since it opened, the current folder again without
    /// asking the server (as when a change of folder is taken back).
    void ReturnTo(const Place& place) {
        m_currentDir = place.folder;
        m_atLogon = place.atLogon;
    }
    /// The current folder as an address: "ftp://" + server (with ":" and the port when one was
    /// given to Open) + the current folder.
    [[nodiscard]] std::string GetCurrentDirectoryUrl() const { return ServerUrl() + m_currentDir; }
    /// The entries of the current folder whose names match pattern (MatchesFtpPattern), in
    /// the server's order, always read afresh: the machine listing, or the plain listing from a
    /// server that does not know it, or, where a line of the plain listing is of a form not
    /// known, the names of the name listing. A refused listing, one above 16 MB, or one whose
    /// names cannot be read fails: a folder is never taken as empty for it.
    bool FindFiles(std::string_view pattern, std::vector<FtpFindEntry>& out);
    /// Makes folder the current folder: an absolute folder, a name in the current folder, or
    /// ".." for the parent. Folders that do not exist are created when createMissing is set;
    /// otherwise such a folder fails. A folder CheckedRemoteFolder refuses fails at once.
    bool SetCurrentDirectory(std::string_view folder, bool createMissing);
    /// Creates the folder name in the current folder.
    bool CreateDirectory(std::string_view name);
    /// Removes the file name from the current folder.
    bool Remove(std::string_view name);
    /// Gives the file from of the current folder the name to (RNFR, RNTO); whether a file
    /// called to is replaced is the server's to decide: some refuse it. True once the server
    /// said it renamed, whatever failed after. A RNTO that went out without its reply read (a
    /// cancel, a silent or dropped connection) fails with RenameUnanswered() set: the server may
    /// have renamed the file; the connection is dropped, the next request logs on anew.
    bool Rename(std::string_view from, std::string_view to);
    /// Whether the last Rename failed after its RNTO went out, the server's reply unread.
    [[nodiscard]] bool RenameUnanswered() const { return m_renameUnanswered; }
    /// Writes the file name into the current folder (binary, replacing a file of that name)
    /// with size bytes taken from source, creating the current folder's missing parents.
    /// A source that answers ABORT_TRANSFER ends it with the cancelled failure. taken, when
    /// given, is told what the server has taken, also while the last bytes are on their way
    /// after the source gave its last; never over a data connection the server opened (active
    /// mode), whose socket the transfer library keeps to itself.
    bool Store(std::string_view name, std::uint64_t size, const BlockSource& source, const Taken& taken = {});

    /// Reads the file name of the current folder (binary) into sink. A sink that stops it ends
    /// it with the cancelled failure.
    bool Retrieve(std::string_view name, const BlockSink& sink);
    /// The size of the file name of the current folder, and the time it was last changed (0 when
    /// the server does not tell it).
    bool GetFileFacts(std::string_view name, std::uint64_t& size, std::time_t& time);
    /// Whether the current folder holds a file (not a folder) called name, asked with one round
    /// trip: MLST, or SIZE from a server that does not know MLST. A reply that does not tell (a
    /// refusal other than "not there", one that says the server may not look, a failed
    /// request) fails: a name is never taken as free for it.
    bool HoldsFile(std::string_view name, bool& held);
    /// The server's own digest of the whole file name of the current folder, of size bytes (HASH,
    /// asked in kServerDigestAlgorithm, which is chosen once per connection: OPTS HASH), in
    /// lower-case hex digits. False when the server offers none that vouches for the whole file
    /// in that algorithm (a part of the file, another algorithm, a reply that does not parse: the
    /// file is then read to compare it), or the request failed. A server that does not know HASH,
    /// refuses the algorithm, or lets a HASH run into the reply bound is not asked again by this
    /// connection (the save's): each would cost as much again for every file.
    bool GetServerDigest(std::string_view name, std::uint64_t size, std::string& hex);
    /// Whether the last FindFiles read the plain listing (LIST), which a server may send empty
    /// for a folder it cannot open, rather than the machine listing.
    [[nodiscard]] bool LastListingWasPlain() const { return m_plainListing; }
    /// How the server names its files, as learnt at the logon.
    [[nodiscard]] FtpNameEncoding NameEncoding() const { return m_names; }
    /// The names of the last FindFiles left out because CP932 cannot hold them (ToldServerName).
    [[nodiscard]] const std::vector<std::string>& LeftOutNames() const { return m_leftOutNames; }

    [[nodiscard]] const FtpFailure& LastFailure() const { return m_failure; }

    /// The wait tick of the requests from now on; an empty one for none.
    void SetWaitTick(WaitTick tick) { m_waitTick = std::move(tick); }
    [[nodiscard]] const WaitTick& GetWaitTick() const { return m_waitTick; }
    /// The waiter of the requests from now on. With one, each request runs beside the calling
    /// thread, which waits in it; the sources, sinks and the wait tick are still called on the
    /// calling thread, from inside ready(). Without one (empty), requests run on the calling
    /// thread.
    void SetWaiter(Waiter waiter, Wake wake = {}) {
        m_waiter = std::move(waiter);
        m_wake = std::move(wake);
    }
    [[nodiscard]] const Waiter& GetWaiter() const { return m_waiter; }
    [[nodiscard]] const Wake& GetWake() const { return m_wake; }

private:
    /// "ftp://" + server, with the port given to Open.
    [[nodiscard]] std::string ServerUrl() const;
    /// The address of the current folder for the transfer library, ending with '/': absolute from
    /// the server's root, every component escaped; relative to the logon for a logon folder whose
    /// name is not known.
    std::string FolderUrl() const;
    /// "host:port" of the connection, as the plain-logon gate knows sites.
    [[nodiscard]] std::string SiteName() const;
    /// Sets the handle up afresh for a request on the file name of the current folder; false
    /// (the failure kept) without a connection or for a name that would leave the folder.
    bool StartFileRequest(std::string_view name);
    /// Runs the request set up on the handle; on failure fills m_failure. A request that found
    /// the kept connection closed by the server (as servers close an idle one) before anything
    /// of it moved runs once more on a new connection, logged on anew.
    bool Perform();
    /// Runs the request once through the connection's transfer queue, beside the calling
    /// thread when there is a waiter; the transfer library's result.
    int Run();
    /// Whether the request that ended with result failed only because the connection it reused
    /// was gone, before any of its bytes moved.
    [[nodiscard]] bool LostKeptConnection(int result) const;
    /// Calls job on the thread that made the request (at once when that is this one).
    void OnCallingThread(const std::function<void()>& job);
    /// The socket of the control connection while one is open; -1 when none is known.
    [[nodiscard]] int ControlSocket() const { return m_sockets.empty() ? -1 : m_sockets.front(); }
    /// Notes a socket the library opened for a connection; false refuses it (a control
    /// connection of a request that does not say "OPTS UTF8 ON" first, where the server takes
    /// UTF-8 names).
    bool NoteSocket(int socket);
    /// Closes a socket of the library's. The data connection of a file being sent is kept
    /// open beside it, its sending side shut (the server sees the file end as before), to tell
    /// what the server takes of the last bytes until the request ends.
    int CloseSocket(int socket);
    /// Ends every connection of the running request at once, from the calling thread: the
    /// library's waits on them (also those it makes without looking at a cancel, as for the
    /// server's last reply to a file sent) end with them.
    void ShutSockets();
    /// Tells the running Store's taken what the server has taken, where that can be seen.
    void ReportTaken();
    /// Closes the data connection kept for ReportTaken.
    void CloseKeptDataSocket();
    friend struct SocketNotes;
    /// A request without a transfer: logs on and learns the logon folder.
    bool LogOn();
    /// Reads the listing of the current folder sent for command into text.
    bool ReadListing(const char* command, std::string& text);
    /// Runs a request without a transfer whose only work is the raw command.
    bool RunCommand(const std::string& command);
    /// RunCommand with the commands in order; the first one refused ends it.
    bool RunCommands(const std::vector<std::string>& commands);
    /// Sends commands in order, with no transfer, over a request to url.
    bool RunCommandsAt(const std::string& url, const std::vector<std::string>& commands);
    /// Puts the handle back to the connection's own settings between requests.
    void ResetRequest();
    /// Ends the connection to the server, keeping the logon: the next request logs on anew.
    void DropConnection();
    bool Fail(int code, std::string text, std::string_view reason = {});
    /// The CP932 name or path as the server names it, in out; false (the failure kept) when the
    /// server's encoding cannot hold it.
    bool ToServer(std::string_view cp932, std::string& out);
    /// Learns the logon folder as the current folder once logged on; a name the program cannot
    /// read is kept for KnowsCurrentFolder to tell.
    bool LearnLogonFolder();
    /// How long the transfer library keeps an idle control connection for the next request.
    [[nodiscard]] long KeptConnectionSeconds() const;
    /// Why the transfer library could not read the CA certificates: the file's path and the reason.
    bool FailCaFile();

    struct Beside;
    void* m_curl = nullptr;  // CURL*, kept opaque so users need not include the library
    void* m_multi = nullptr;  // CURLM*: the queue the requests run in, which keeps the connection
    int m_controlSocket = -1;  ///< the socket of the kept connection after the last request; -1: none known
    /// The running request's source was asked for bytes: its data connection is open. Set on the
    /// request's thread, read on the calling thread too.
    std::atomic<bool> m_sourceStarted = false;
    Beside* m_beside = nullptr;  ///< the running request's exchange with the calling thread
    std::string m_server;
    int m_port = 0;
    std::string m_user;
    std::string m_password;
    FtpConnectOptions m_options;
    std::string m_currentDir = "/";
    bool m_atLogon = true;  ///< the current folder is the logon folder, never changed
    /// The logon folder's name as the author is told of it, where the program could not read it;
    /// empty where it could.
    std::string m_logonUnread;
    std::string m_errorBuffer;
    FtpReplies m_replies;  ///< what the server said in the running request
    int m_lastResult = 0;  ///< the transfer library's result of the last request
    bool m_plain = false;  ///< the author let this logon go unencrypted
    FtpFailure m_failure;
    WaitTick m_waitTick;
    Waiter m_waiter;
    Wake m_wake;
    /// The sockets the library opened for connections (not those it accepted) and has not
    /// closed, oldest first: the control connection's comes before its data connections'.
    std::vector<int> m_sockets;
    /// The data connection of the file being sent that the library closed, kept open for
    /// ReportTaken until the request ends; -1: none.
    int m_keptDataSocket = -1;
    /// m_sockets and m_keptDataSocket change under it and are closed under it, so that the
    /// calling thread never acts on a number the system gave to another file meanwhile.
    std::mutex m_socketsMutex;
    const Taken* m_taken = nullptr;  ///< the running Store's
    bool m_noMlst = false;  ///< the server does not know MLST
    bool m_noHash = false;  ///< the server offers no digest worth asking for
    bool m_hashAlgorithmChosen = false;  ///< the kept connection took OPTS HASH
    bool m_plainListing = false;  ///< the last FindFiles read the plain listing
    bool m_renameUnanswered = false;  ///< the last Rename's RNTO went out, its reply unread
    FtpNameEncoding m_names = FtpNameEncoding::Cp932;  ///< how the server names its files
    /// The commands the request set up sends before its own work (the transfer library's quote
    /// commands); Perform puts "OPTS UTF8 ON" before them where the connection needs it.
    std::vector<std::string> m_requestCommands;
    bool m_utf8Taken = false;  ///< the kept control connection took "OPTS UTF8 ON"
    bool m_requestSaysUtf8 = false;  ///< the running request's commands begin with "OPTS UTF8 ON"
    std::vector<std::string> m_leftOutNames;  ///< the last FindFiles's
};

}  // namespace kx
