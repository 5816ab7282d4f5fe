// The recent-file list a program stores when it ends, merged with the one another program stored
// meanwhile.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kx {

/// The recent-file list to store (newest first, at most count): the files this program put in
/// front of its list since it read the list (own against read), then the list the settings hold
/// now (stored: another program may have stored its own meanwhile) without the files this
/// program took off its list. So each program's changes stay, as with the other settings.
[[nodiscard]] std::vector<std::string> MergeRecentFiles(const std::vector<std::string>& read,
                                                        const std::vector<std::string>& own,
                                                        const std::vector<std::string>& stored, std::size_t count);

}  // namespace kx
