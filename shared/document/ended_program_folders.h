// The private temporary folders of programs that are gone (killed, or ended by a crash).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kx {

/// The name of a private temporary folder of the running process: prefix, its process id, '-',
/// the moment it started (in the system's clock ticks since boot, which tells it from a later
/// process given the same id), '-', then mkdtemp's six random characters ("XXXXXX").
[[nodiscard]] std::string OwnedFolderPattern(std::string_view prefix);

/// Removes the folders in base named by OwnedFolderPattern with prefix whose process is gone:
/// no process of that id runs, or the one that does started at another moment. Only this user's
/// own folders are looked at, and links are never followed. A folder of a program that runs,
/// another one at the same time included, stays; so does one whose process's start cannot be
/// read (processes: where the system lists its processes).
void RemoveFoldersOfEndedPrograms(const std::filesystem::path& base, std::string_view prefix,
                                  const std::filesystem::path& processes = "/proc");

}  // namespace kx
