/*
 * Picks a folder that only the current user can enter, trying the session's runtime folder first
 * and a program folder in the user's cache second. Both candidates pass the same ownership and
 * mode check, and an empty path tells the caller that neither would do.
 */
#include "path/runtime_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace kx {
namespace {

/// True for a folder (not a link) of this user that only this user may enter.
bool IsPrivateFolder(const std::filesystem::path& folder) {
    // lstat does not follow a link, so a link to a private folder fails S_ISDIR.
    struct stat status {};
    return !folder.empty() && ::lstat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid() && (status.st_mode & 077) == 0;
}

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::filesystem::path(value) : std::filesystem::path();
}

}  // namespace

std::filesystem::path PrivateRuntimeFolder(const char* program) {
    const std::filesystem::path runtime = FromEnvironment("XDG_RUNTIME_DIR");
    if (IsPrivateFolder(runtime)) return runtime;
    std::filesystem::path cache = FromEnvironment("XDG_CACHE_HOME");
    if (cache.empty()) {
        const std::filesystem::path home = FromEnvironment("HOME");
        if (home.empty()) return {};
        cache = home / ".cache";
    }
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
    const std::filesystem::path folder = cache / program;
    // A folder already there is accepted at this step, but its owner and mode are still checked
    // below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivateFolder(folder) ? folder : std::filesystem::path();
}

}  // namespace kx
