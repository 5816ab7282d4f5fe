// The recent-file list a program stores when it ends, merged with the one another program stored
// meanwhile.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "profile/profile.h"

namespace kx {

/// The recent-file list to store (newest first, at most count): the files this program put in
/// front of its list since it read the list (own against read), then the list the settings hold
/// now (stored: another program may have stored its own meanwhile) without the files this
/// program took off its list. So each program's changes stay, as with the other settings.
[[nodiscard]] std::vector<std::string> MergeRecentFiles(const std::vector<std::string>& read,
                                                        const std::vector<std::string>& own,
                                                        const std::vector<std::string>& stored, std::size_t count);

/// The recent-file list the settings hold now ("Recent File List", File1 .. File<count>), newest
/// first, without empty entries.
[[nodiscard]] std::vector<std::string> StoredRecentFiles(const Profile& profile, std::size_t count);
[[nodiscard]] std::vector<std::string> StoredRecentFiles(const ProfileValues& values, std::size_t count);

/// Stores the recent-file list merged (see MergeRecentFiles) with the one the settings hold at
/// the store, in one store under the settings' lock: two programs that end at once each keep
/// their files. Gives the list the settings hold then (with it: while another program holds the
/// lock, the one that will be stored). False when it could not be stored (see Profile::Update).
bool StoreRecentFiles(Profile& profile, const std::vector<std::string>& read, const std::vector<std::string>& own,
                      std::size_t count, std::vector<std::string>* stored = nullptr);

}  // namespace kx
