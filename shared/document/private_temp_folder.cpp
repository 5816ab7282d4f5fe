#include "document/private_temp_folder.h"

#include "document/ended_program_folders.h"

#include <stdlib.h>  // mkdtemp, mkstemps
#include <unistd.h>

#include <string>
#include <system_error>

namespace kx {

const std::filesystem::path& PrivateTempFolder::Folder() {
    if (!folder_.empty()) return folder_;
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return folder_;
    // The folders that killed programs left go first; the name tells whose this one is.
    RemoveFoldersOfEndedPrograms(base, prefix_);
    std::string pattern = (base / OwnedFolderPattern(prefix_)).string();
    // mkdtemp makes the folder with mode 0700 and never reuses an existing name. Where the file
    // system takes no lock the folder goes without a lock file, which the sweeps leave until it
    // has long been untouched.
    if (::mkdtemp(pattern.data()) == nullptr) return folder_;
    lock_ = LockFolderForLife(pattern);
    folder_ = pattern;
    return folder_;
}

void PrivateTempFolder::Remove() {
    if (folder_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);  // symbolic links inside are removed, not followed
    folder_.clear();
    // Let go only once the folder is gone: until then it is a running program's.
    if (lock_ >= 0) ::close(lock_);
    lock_ = -1;
}

std::filesystem::path PrivateTempFolder::CreateUniqueFile(const std::filesystem::path& folder,
                                                          std::string_view prefix,
                                                          std::string_view suffix) {
    if (folder.empty()) return {};
    std::string pattern = (folder / (std::string(prefix) + "XXXXXX" + std::string(suffix))).string();
    const int fd = ::mkstemps(pattern.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return {};
    ::close(fd);
    return pattern;
}

}  // namespace kx
