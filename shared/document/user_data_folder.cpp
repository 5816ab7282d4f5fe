/*
 * Works the folder out from the environment on every call and creates nothing on disk.
 */
#include "document/user_data_folder.h"

#include <cstdlib>
#include <filesystem>

#include "path/path_codec.h"

namespace kx {

std::string UserDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') return PathText(std::filesystem::path(dataHome));
    const char* home = std::getenv("HOME");
    // With HOME unset or empty this gives /.local/share.
    return PathText(std::filesystem::path(home != nullptr && home[0] != '\0' ? home : "/") / ".local" / "share");
}

}  // namespace kx
