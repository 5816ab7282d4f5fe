// The temporary files of saves that were cut off before their rename (".<name>.XXXXXX" beside
// the file they were to replace), and their removal once they are old.
#pragma once

#include <chrono>
#include <filesystem>

namespace kx {

/// How old the temporary file of a save must be before it is taken for the leftover of a
/// program that was killed while it saved (a save lasts seconds at most; a day allows for the
/// clocks of computers that share a folder).
inline constexpr std::chrono::hours kSaveLeftoverAge{24};

/// Removes the temporary files that saves into target left beside it (".<name>.XXXXXX", six
/// letters or digits, a regular file), once they are age old and no save holds them: a save
/// holds its temporary file locked until its rename, so a slow save of another program keeps
/// its file however old it looks. Failures are ignored: a leftover that stays is tried again
/// at the next save or open.
void RemoveSaveLeftovers(const std::filesystem::path& target, std::chrono::hours age = kSaveLeftoverAge);

}  // namespace kx
