#include "publish/ftp_output_folder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <system_error>

#include "path/path_codec.h"
#include "publish/file_digest.h"
#include "publish/ftp_hash_reply.h"
#include "publish/ftp_texts.h"

namespace kx {
CFtpOutputFolder::Waiting::Waiting(CFtpOutputFolder& folder)
    : FtpRequestsInWindow(folder.m_connection, folder.m_progress, [&folder] { return folder.GoOn(); }) {}

CFtpOutputFolder::Reading::Reading(CFtpOutputFolder& folder, std::string_view name)
    : m_waiting(folder) {
    folder.m_progress.SetStatusText(FtpCheckingText(name));
}

bool CFtpOutputFolder::GoOn() {
    // The window takes the author's input in the wait beside each request, which asks this.
    if (!m_cancelled) m_cancelled = m_progress.IsCancelled();
    return !m_cancelled;
}

std::optional<std::vector<std::string>> CFtpOutputFolder::FileNames() {
    if (!m_listed) {
        m_listing = List();
        m_listed = !m_cancelled;
    }
    return m_listing;
}

bool CFtpOutputFolder::EnterFolder(bool& gone) {
    gone = false;
    if (m_folder == "/" || m_connection.GetCurrentDirectory() == m_folder ||
        m_connection.SetCurrentDirectory(m_folder, false)) {
        return true;
    }
    // A folder the server says is not there holds nothing yet; any other failure leaves what it
    // holds unknown.
    const FtpFailure& failure = m_connection.LastFailure();
    gone = failure.code == FTP_ERROR_EXTENDED && failure.reason.starts_with('5');
    return gone;
}

std::optional<bool> CFtpOutputFolder::HoldsFile(std::string_view name) {
    if (m_cancelled) return std::nullopt;
    const Reading reading(*this, m_folder);  // the folder is what is looked at
    bool gone = false;
    if (!EnterFolder(gone)) return std::nullopt;
    if (gone) return false;
    bool held = false;
    if (!m_connection.HoldsFile(name, held)) return std::nullopt;
    return held;
}

std::optional<std::vector<std::string>> CFtpOutputFolder::List() {
    if (m_cancelled) return std::nullopt;
    const Reading reading(*this, m_folder);
    std::vector<std::string> names;
    bool gone = false;
    if (!EnterFolder(gone)) return std::nullopt;
    if (gone) return names;
    std::vector<FtpFindEntry> entries;
    if (!m_connection.FindFiles("*.*", entries)) return std::nullopt;
    m_listingMayLeaveOut = entries.empty() && m_connection.LastListingWasPlain();
    for (FtpFindEntry& entry : entries) {
        if (entry.isFolder) continue;
        if (entry.readOnly) m_readOnly.push_back(entry.name);
        names.push_back(std::move(entry.name));
    }
    return names;
}

std::optional<bool> CFtpOutputFolder::HoldsUnlistedFile(std::string_view name) {
    if (!m_listingMayLeaveOut) return false;
    return HoldsFile(name);
}

bool CFtpOutputFolder::ReadFile(std::string_view name, const BlockSink& sink) {
    if (m_cancelled) return false;
    const Reading reading(*this, name);
    return m_connection.Retrieve(name, [&](const char* data, std::size_t size) { return GoOn() && sink(data, size); });
}

bool CFtpOutputFolder::HoldsBytesOf(std::string_view name, std::string_view source) {
    return Compare(name, source, false);
}

bool CFtpOutputFolder::HoldsBytesSent(std::string_view name, std::string_view source) {
    return Compare(name, source, true);
}

bool CFtpOutputFolder::Compare(std::string_view name, std::string_view source, bool sent) {
    if (m_cancelled) return false;
    const std::filesystem::path local = NativePath(source);
    std::error_code ec;
    const std::uintmax_t localSize = std::filesystem::file_size(local, ec);
    if (ec) return false;
    const Reading reading(*this, name);
    std::uint64_t remoteSize = 0;
    std::time_t time = 0;
    if (!m_connection.GetFileFacts(name, remoteSize, time) || remoteSize != localSize) return false;
    // The server's own digest of its whole file, where it offers one, spares reading the file.
    std::string digest;
    if (m_connection.GetServerDigest(name, remoteSize, digest)) {
        if (const std::optional<std::string> own = LocalFileDigest(source, kServerDigestAlgorithm)) {
            // A digest that disagrees with bytes this save sent, or read whole and found the
            // same, tells of a server that errs as much as of a file that changed: the file is read.
            if (*own == digest) return true;
            if (!sent && !FolderHoldsName(m_readSame, name)) return false;
        }
    }
    if (!GoOn()) return false;
    std::ifstream in(local, std::ios::binary);
    if (!in) return false;
    // The whole file is read even past a difference: a transfer stopped halfway may cost the
    // connection.
    bool same = true;
    std::uint64_t compared = 0;
    std::string block;
    const bool read = m_connection.Retrieve(name, [&](const char* data, std::size_t size) {
        if (!GoOn()) return false;
        compared += size;
        if (same && compared <= localSize) {
            block.resize(size);
            same = in.read(block.data(), static_cast<std::streamsize>(size)) &&
                   std::memcmp(block.data(), data, size) == 0;
        } else {
            same = false;
        }
        return true;
    });
    same = read && same && compared == localSize;
    if (same && !FolderHoldsName(m_readSame, name)) m_readSame.emplace_back(name);
    return same;
}

FolderFileFacts CFtpOutputFolder::Facts(std::string_view name) {
    FolderFileFacts facts{.path = m_connection.GetCurrentDirectoryUrl() + std::string(name)};
    const Waiting waiting(*this);
    std::uint64_t size = 0;
    if (m_connection.GetFileFacts(name, size, facts.time)) facts.size = size;
    return facts;
}

}  // namespace kx
