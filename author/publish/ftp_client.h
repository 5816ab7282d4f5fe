// The program's FTP layer: connection from an ftp:// address and the upload of a list of files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "path/part_file_name.h"
#include "publish/ftp_connection.h"
#include "publish/ftp_copy_progress.h"

namespace kx {

/// Opens a connection from an ftp:// address, user and password, turning failures into the
/// user's texts, and uploads a list of local files into one remote folder, each under its own
/// file name, with copy progress and cancel. Made on the stack by its user; no connection
/// outlives a call. A port in the address is used; the connection options give the port of an
/// address without one, the passive mode and the waits, which bound every wait.
class CFtpClient {
public:
    /// Milliseconds from any fixed point; the remaining-time estimate measures with it.
    using TickSource = std::function<std::uint64_t()>;

    static constexpr std::size_t BLOCK_SIZE = 10240;
    /// The remaining time is measured over this many blocks.
    static constexpr int BLOCKS_PER_MEASUREMENT = 11;
    static constexpr std::uint64_t BYTES_PER_ESTIMATE_UNIT = 102400;
    /// Input is handled this long after the status text of each file.
    static constexpr unsigned PUMP_MS = 10;

    CFtpClient();

    /// Splits address ("ftp://[user@]server[:port]/folder/.../file") into the server, the folder
    /// (the path up to and including its last '/') and the file (the rest). An address without
    /// "://" is read as if "ftp://" stood before it; an address without a path has the folder "/".
    static void ParseFtpUrl(std::string_view address, std::string& server, std::string& folder,
                            std::string& file);
    /// Opens a connection to the server (and port) of address and logs on. False with the user's text in
    /// error: the time-out, logon and connection texts, or the transfer library's own message
    /// (at most 1024 bytes), with the server's reply or the library's reason beneath it.
    bool Connect(std::unique_ptr<CFtpConnection>& connection, std::string_view address,
                 std::string_view user, std::string_view password, std::string& error);
    /// Closes and drops the connection, when there is one.
    /// Connect, the logon's requests running beside window (shown by the caller), which repaints
    /// and takes the author's input meanwhile; its cancel ends the logon at once with the
    /// cancelled failure (FTP_ERROR_CANCELLED). The questions the logon asks are asked on the
    /// calling thread.
    bool ConnectInWindow(std::unique_ptr<CFtpConnection>& connection, std::string_view address,
                         std::string_view user, std::string_view password, std::string& error,
                         FtpCopyProgress& window);
    static void Disconnect(std::unique_ptr<CFtpConnection>& connection);

    /// Uploads the files (CP932 path texts) into the folder of address (created when missing; a
    /// folder of "/" means the logon folder), each under its file name. Every file goes up in
    /// order under a temporary name of its own (PartFileName); only once all have arrived
    /// does each take its name (RNFR, RNTO), the new names first and the last file of the list
    /// last, so that a page put last is replaced only when every file it names is in place. A
    /// file of the folder is never written over by a partial copy. Where the server refuses a
    /// rename over an existing file, that file is renamed aside just before, and removed once
    /// the new one has its name. 0 when all were uploaded; 1 when the author cancelled before
    /// any file took its name (the temporary files are removed) or declined to log on without
    /// TLS (nothing is sent); -1 on failure. A local file that cannot be read before the copy or
    /// a failed connection fails at once with an empty GetError() (a failed connection leaves
    /// its text in GetConnectError()); a folder that is refused or cannot be made gives one entry
    /// for it; a file that fails during the copy adds the entry of FtpFailedFileLine, with the
    /// server's reply or the reason, to GetError(), the next file is still uploaded, and no file
    /// takes its name: GetError() then says the folder was left as it was. One that stops while
    /// the files take their names says which took their new contents, which of new names stay
    /// (another save may be using them already), and which may have taken their contents: a
    /// rename whose reply was never read (a cancel, a silent or dropped connection) is asked of
    /// the server afterwards, and what it cannot tell is never taken as not done.
    int UploadFiles(const std::vector<std::string>& localPaths, std::string_view address,
                    std::string_view user, std::string_view password, FtpCopyProgress& progress);
    /// UploadFiles over connection, logged on to the server of address, which stays open; a
    /// failed connection is not told here.
    int UploadFilesOver(CFtpConnection& connection, const std::vector<std::string>& localPaths,
                        std::string_view address, FtpCopyProgress& progress);
    /// UploadFilesOver in the progress window the caller shows, which stays shown.
    int UploadFilesInWindow(CFtpConnection& connection, const std::vector<std::string>& localPaths,
                            std::string_view address, FtpCopyProgress& progress);
    /// Uploads one file into the connection's current folder as remoteName; the window names it
    /// by its file name. copied grows by the
    /// bytes sent; total is the size of the whole upload, for the estimate. The bar and the
    /// estimate count what the server has taken where that can be seen, and the file's last
    /// byte only once the server said it stored the file. 0 copied, 1
    /// cancelled (the partial remote file is removed), -1 failed with errorCode set (the
    /// FtpFailure code, or the system's error number for a local file) and reason (the
    /// server's reply, or the library's or the system's reason).
    int UploadFile(std::string_view localPath, std::string_view remoteName, CFtpConnection& connection,
                   FtpCopyProgress& progress, std::uint64_t total, std::uint64_t& copied,
                   int& errorCode, std::string& reason);

    /// What an upload knows of a file's name in the folder before the file goes.
    enum class RemoteName {
        Held,  ///< a file of the folder bears it and is replaced (what is assumed without a NameState)
        New,   ///< the folder did not hold it: the store check is asked just before it is taken
        Same,  ///< the folder's file holds these very bytes already: it is neither sent nor touched
        ReadOnly,  ///< a file of the folder bears it that the server keeps from being written: it is refused
    };
    using NameState = std::function<RemoteName(std::string_view localPath, std::string_view remoteName)>;
    void SetNameState(NameState state) { m_nameState = std::move(state); }
    /// The files the last upload sent, by their file names (a file of RemoteName::Same is not).
    [[nodiscard]] const std::vector<std::string>& SentFiles() const { return m_sent; }

    /// The list of files that were not uploaded by the last UploadFiles, and after it the notes
    /// on what the folder holds since (each begins with a blank line).
    [[nodiscard]] std::string GetError() const { return m_strError; }
    /// Whether GetError() holds the entry of a file (or of the folder) that was not uploaded or
    /// was left under another name; a cancelled upload may leave only its notes.
    [[nodiscard]] bool ListsFailedFiles() const { return m_bFilesListed; }
    /// The note for the author on the temporary files that uploads into the folder left, which
    /// the last upload found and could not remove (MSG_FTP_LEFT_OVER and the names); empty when
    /// there are none.
    [[nodiscard]] const std::string& LeftOverNote() const { return m_strLeftOver; }
    /// Why the last UploadFiles could not connect (as Connect tells it); empty otherwise.
    [[nodiscard]] const std::string& GetConnectError() const { return m_strConnectError; }

    void SetConnectOptions(const FtpConnectOptions& options) { m_options = options; }
    [[nodiscard]] const FtpConnectOptions& GetConnectOptions() const { return m_options; }
    void SetTickSource(TickSource ticks) { m_ticks = std::move(ticks); }
    /// Asked just before a file of a new name (RemoteName::New) takes its name, with its local
    /// path and remote name: false keeps the file from the server and lists it with the reason
    /// given, as a file that could not be uploaded, and no file after it takes its name. True
    /// with same set: the folder holds a file of that name with these very bytes, which is left
    /// as it is (neither renamed over nor removed) and the file sent goes.
    using StoreCheck =
        std::function<bool(std::string_view localPath, std::string_view remoteName, bool& same, std::string& reason)>;
    void SetStoreCheck(StoreCheck check) { m_storeCheck = std::move(check); }

    /// The remaining time of an upload: elapsedMs (the time of the last measured blocks) for
    /// each whole 102400-byte unit still to copy; 0 when less than one is left. Nothing while
    /// the blocks give no rate of the line: at the start of a copy they go into the buffers on
    /// the way at once, and a time that comes to less than a second for the whole units left is
    /// no estimate a person could use ("残り 0秒" with most of the file still to go).
    [[nodiscard]] static std::optional<std::uint64_t> EstimateRemainingMs(std::uint64_t total, std::uint64_t copied,
                                                                          std::uint64_t elapsedMs);

private:
    /// Adds the entry of FtpFailedFileLine to GetError().
    void AddFailedFile(std::string_view name, int errorCode, std::string_view reason);
    /// Connect, beside window when there is one.
    bool LogOn(std::unique_ptr<CFtpConnection>& connection, std::string_view address, std::string_view user,
               std::string_view password, std::string& error, FtpCopyProgress* window);
    /// The upload of UploadFilesOver; ownWindow: the progress window is shown and closed here.
    int Upload(CFtpConnection& connection, const std::vector<std::string>& localPaths, std::string_view address,
               FtpCopyProgress& progress, bool ownWindow);
    struct Staged;
    /// What became of a rename.
    enum class Renamed { Done, NotDone, Unknown };
    /// Gives each file sent its name, in order; false when one could not take it (its entry,
    /// or the cancel, told), or may have taken it unseen, with the files that did before it marked.
    bool GiveNames(CFtpConnection& connection, std::vector<Staged>& files, FtpCopyProgress& progress);
    /// Renames the staged file to its name; a file the server will not rename over is put
    /// aside first and removed after. failure: why it could not.
    Renamed TakeName(CFtpConnection& connection, Staged& file, FtpCopyProgress& progress, FtpFailure& failure);
    /// Renames from to to (RNFR, RNTO). A rename whose reply was never read is asked of the
    /// server afterwards, within a moment, on a new connection: done when from is gone and to
    /// holds size bytes, not done while from is there, else unknown.
    Renamed RenameAndLook(CFtpConnection& connection, std::string_view from, std::string_view to,
                          std::uint64_t size);
    /// Removes the files of the upload's own from the server once it stopped, as far as the
    /// server lets it within a moment; notes the names left in GetError() (a name the server
    /// says it does not hold afterwards is not left) and returns them.
    std::vector<std::string> RemoveOwnFiles(CFtpConnection& connection, const std::vector<std::string>& names);
    /// Removes from the connection's current folder the temporary files that uploads into place
    /// left when their programs ended in the middle (their journals, which no running program
    /// holds, name them), within a moment; what cannot be removed stays in its journal for the
    /// next upload and is told in LeftOverNote().
    void RemoveLeftUploads(CFtpConnection& connection, const std::string& place);
    /// The names of RemoveOwnFiles that the server still holds.
    std::vector<std::string> RemainingFiles(CFtpConnection& connection, const std::vector<std::string>& names);

    std::string m_strError;
    bool m_bFilesListed = false;
    std::string m_strConnectError;
    std::string m_strLeftOver;
    /// The copies cut short by a cancel that the server did not confirm removing in time.
    std::vector<std::string> m_cancelledCopiesLeft;
    FtpConnectOptions m_options;
    TickSource m_ticks;
    StoreCheck m_storeCheck;
    NameState m_nameState;
    std::vector<std::string> m_sent;
    FtpFailure m_lastRenameFailure;  ///< why the last RenameAndLook's rename failed
};

}  // namespace kx
