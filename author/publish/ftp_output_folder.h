// The folder on the server an FTP save uploads into, as the names of the save's files are chosen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/output_folder.h"
#include "publish/ftp_connection.h"
#include "publish/ftp_copy_progress.h"
#include "publish/ftp_requests_in_window.h"

namespace kx {

/// The folder of a logged-on connection that the save uploads into: its files from the listing,
/// a file read over the connection, a file compared with a local one by its size and then by the
/// server's digest of it (HASH) where it offers one, else by its bytes. A folder that does not exist yet holds nothing; one the server refuses to list, does
/// not list in time, or lists in a way whose names cannot be read, cannot be listed. Every read runs in the save's copy progress window, which
/// names the file being read and whose cancel ends the read at once, bytes coming or not, and
/// every read after it. Made by the save on its connection (not owned), which it leaves in that
/// folder.
class CFtpOutputFolder final : public OutputFolder {
public:
    /// folder: the remote folder as the upload address gives it ("/" for the logon folder);
    /// progress: the save's window, shown while the folder is read.
    CFtpOutputFolder(CFtpConnection& connection, std::string folder, FtpCopyProgress& progress)
        : m_connection(connection), m_folder(std::move(folder)), m_progress(progress) {}

    /// Lists the folder the first time; later calls give that listing again.
    std::optional<std::vector<std::string>> FileNames() override;
    /// Whether the folder holds a file called name now, asked of the server for that name alone
    /// (one round trip); nothing when the server cannot tell.
    std::optional<bool> HoldsFile(std::string_view name);
    /// Whether the first listing showed name as a file the server keeps from being written.
    [[nodiscard]] bool KeepsReadOnly(std::string_view name) const { return FolderHoldsName(m_readOnly, name); }
    bool ReadFile(std::string_view name, const BlockSink& sink) override;
    bool HoldsBytesOf(std::string_view name, std::string_view source) override;
    /// As HoldsBytesOf, for a file this save just sent: the server's digest that disagrees with
    /// them is no proof that the file differs (the bytes are read then), as for a file this save
    /// read whole and found the same.
    bool HoldsBytesSent(std::string_view name, std::string_view source);
    FolderFileFacts Facts(std::string_view name) override;
    bool Cancelled() const override { return m_cancelled; }
    /// An empty plain listing may be a folder the server cannot open: the name is asked about
    /// alone (HoldsFile). Any other listing is whole.
    std::optional<bool> HoldsUnlistedFile(std::string_view name) override;

private:
    /// While it lives the connection's requests run beside the window, which takes the
    /// author's input meanwhile, and end on its cancel.
    class Waiting : public FtpRequestsInWindow {
    public:
        explicit Waiting(CFtpOutputFolder& folder);
    };
    /// Waiting, with name shown in the window.
    class Reading {
    public:
        Reading(CFtpOutputFolder& folder, std::string_view name);

    private:
        Waiting m_waiting;
    };

    /// False once the author cancelled.
    bool GoOn();
    /// HoldsBytesOf; with sent, a digest that disagrees is read past.
    bool Compare(std::string_view name, std::string_view source, bool sent);
    /// Makes the folder the connection's current one; false when it cannot, true with gone set
    /// when the server says it is not there.
    bool EnterFolder(bool& gone);
    /// The regular files of the folder read from the server.
    std::optional<std::vector<std::string>> List();

    CFtpConnection& m_connection;
    std::string m_folder;
    FtpCopyProgress& m_progress;
    bool m_cancelled = false;
    bool m_listed = false;
    std::optional<std::vector<std::string>> m_listing;  ///< the first listing
    std::vector<std::string> m_readOnly;                ///< its files the server keeps read-only
    bool m_listingMayLeaveOut = false;  ///< the first listing was plain and empty
    std::vector<std::string> m_readSame;  ///< files read whole and found the same as their sources
};

}  // namespace kx
