// The private temporary folders of programs that are gone (killed, or ended by a crash).
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace kx {

/// The file in a private temporary folder that its program holds locked (flock) from the moment
/// it made the folder until it removes it: the lock says that the program runs, whatever process
/// namespace or machine it runs in, and goes with the program however it ends.
inline constexpr std::string_view kFolderLockName = "owner.lock";

/// How long a folder without a lock file (made by an older program, or by one that ended before
/// it locked it) and everything directly in it must have stayed untouched before a sweep takes
/// it for a gone program's: as long as the system's own sweep of its temporary folder waits.
inline constexpr std::chrono::hours kUnlockedFolderAge{24 * 10};

/// The name of a private temporary folder of the running process: prefix, its process id, '-',
/// then mkdtemp's six random characters ("XXXXXX"). The name only tells the folder as one of
/// these (older programs' names, with the moment they started after the id, too); whether its
/// program runs is told by its lock file.
[[nodiscard]] std::string OwnedFolderPattern(std::string_view prefix);

/// Makes folder's lock file (kFolderLockName) and locks it: the lock holds until the returned
/// descriptor is closed (it is not handed to programs this one starts). -1 when it could not be
/// made or locked; no lock file is left then.
[[nodiscard]] int LockFolderForLife(const std::filesystem::path& folder);

/// Removes the folders in base named by OwnedFolderPattern with prefix whose program is proven
/// gone: its lock file is there and its lock can be taken at once. A folder whose lock is held
/// stays; so does one whose lock file cannot be opened or locked (nothing is proven), and one
/// without a lock file unless it and everything directly in it are older than
/// kUnlockedFolderAge. Only this user's own folders are looked at, and links are never followed.
void RemoveFoldersOfEndedPrograms(const std::filesystem::path& base, std::string_view prefix);

}  // namespace kx
