#include "publish/ftp_output_folder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "path/path_codec.h"

namespace kx {
namespace {

/// The largest page read to learn which files it uses.
constexpr std::size_t kMaxPageBytes = 16u << 20;

}  // namespace

std::vector<std::string> CFtpOutputFolder::FileNames() {
    std::vector<std::string> names;
    if (m_folder != "/" && !m_connection.SetCurrentDirectory(m_folder, false)) return names;
    std::vector<FtpFindEntry> entries;
    if (!m_connection.FindFiles("*.*", entries)) return names;
    for (FtpFindEntry& entry : entries) {
        if (!entry.isFolder) names.push_back(std::move(entry.name));
    }
    return names;
}

std::string CFtpOutputFolder::ReadOwnPage(std::string_view name) {
    std::string text;
    const bool read = m_connection.Retrieve(name, [&text](const char* data, std::size_t size) {
        if (text.size() + size > kMaxPageBytes) return false;
        text.append(data, size);
        return true;
    });
    if (!read || !HeadCarriesGeneratorMark(text)) return {};
    return text;
}

bool CFtpOutputFolder::HoldsBytesOf(std::string_view name, std::string_view source) {
    const std::filesystem::path local = NativePath(source);
    std::error_code ec;
    const std::uintmax_t localSize = std::filesystem::file_size(local, ec);
    std::uint64_t remoteSize = 0;
    std::time_t time = 0;
    if (ec || !m_connection.GetFileFacts(name, remoteSize, time) || remoteSize != localSize) return false;
    std::ifstream in(local, std::ios::binary);
    if (!in) return false;
    // The whole file is read even past a difference: a transfer stopped halfway may cost the
    // connection.
    bool same = true;
    std::uint64_t compared = 0;
    std::string block;
    const bool read = m_connection.Retrieve(name, [&](const char* data, std::size_t size) {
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
    return read && same && compared == localSize;
}

FolderFileFacts CFtpOutputFolder::Facts(std::string_view name) {
    FolderFileFacts facts{.path = m_connection.GetCurrentDirectoryUrl() + std::string(name)};
    std::uint64_t size = 0;
    if (m_connection.GetFileFacts(name, size, facts.time)) facts.size = size;
    return facts;
}

}  // namespace kx
