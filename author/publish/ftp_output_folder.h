// The folder on the server an FTP save uploads into, as the names of the save's files are chosen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/output_folder.h"
#include "publish/ftp_connection.h"

namespace kx {

/// The folder of a logged-on connection that the save uploads into: its files from the listing,
/// the pages this program wrote there read over the connection, a file compared with a local
/// one by its size and then its bytes. A folder that does not exist yet, or cannot be listed, holds
/// nothing; a file that cannot be read is missing. Made by the save on its connection (not owned),
/// which it leaves in that folder.
class CFtpOutputFolder final : public OutputFolder {
public:
    /// folder: the remote folder as the upload address gives it ("/" for the logon folder).
    CFtpOutputFolder(CFtpConnection& connection, std::string folder)
        : m_connection(connection), m_folder(std::move(folder)) {}

    std::vector<std::string> FileNames() override;
    std::string ReadOwnPage(std::string_view name) override;
    bool HoldsBytesOf(std::string_view name, std::string_view source) override;
    FolderFileFacts Facts(std::string_view name) override;

private:
    CFtpConnection& m_connection;
    std::string m_folder;
};

}  // namespace kx
