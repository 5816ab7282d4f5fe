// Keeping an FTP save from taking a name that another program takes in the same folder at the
// same moment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "publish/ftp_output_folder.h"

namespace kx {

/// Guards the names an FTP save stores in its folder. A server has no exclusive create: a name
/// the folder's listing did not show when the save chose its names is asked about by itself
/// just before it is stored, and must still be free (a listing may leave names out: a server
/// that refuses the machine listing may list a folder it cannot open as empty); after the
/// upload, each file the page shows must still hold the bytes that were sent. Either check that
/// finds another program's file, or cannot tell, stops the save from reporting success. Made by
/// the save over its upload folder (not owned).
class CFtpStoreGuard {
public:
    /// held: the names of the folder's files when the save chose its names.
    CFtpStoreGuard(CFtpOutputFolder& folder, std::vector<std::string> held)
        : m_folder(folder), m_held(std::move(held)) {}

    /// True when the file at localPath (CP932 path text) may be stored as name now: the folder
    /// held that name already (the save chose to replace it), or the server says the folder
    /// lacks it, or the file of that name holds the very bytes (a support file of every page;
    /// same is set then: that file is another page's, neither to be replaced nor removed).
    /// False with the reason for the author otherwise.
    bool MayStore(std::string_view localPath, std::string_view name, bool& same, std::string& reason);
    /// True when the folder held name when the save chose its names, or this save stored it.
    [[nodiscard]] bool Held(std::string_view name) const { return FolderHoldsName(m_held, name); }
    /// The entries (as in the list of files that were not uploaded) of the files of localPaths,
    /// each stored under its file name, that no longer hold their bytes on the server, or whose
    /// bytes could not be read back; empty when every file holds what was sent. Once the author
    /// cancelled, nothing more is read: the names of the files left unread then (the one being
    /// read included) are put into unchecked.
    std::string FilesNotHeld(const std::vector<std::string>& localPaths, std::vector<std::string>& unchecked);

private:
    CFtpOutputFolder& m_folder;
    std::vector<std::string> m_held;
};

/// Why a new name was not stored: the folder holds a file of that name that its listing did not
/// show (our own words).
[[nodiscard]] const std::string& FtpNameTakenMeanwhileText();
/// Why a new name was not stored: the server could not tell whether the folder holds it (our
/// own words).
[[nodiscard]] const std::string& FtpNameNotCheckedText();
/// Why a stored file fails the check after the upload (our own words).
[[nodiscard]] const std::string& FtpFileReplacedMeanwhileText();

}  // namespace kx
