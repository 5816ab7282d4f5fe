// The temporary files of saves: the name a save writes its file under beside the file it is to
// replace (".kxnew-XXXXXX-<name>"), and the removal of those that saves cut off before their
// rename left, once they are old.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

/// What the name of a save's temporary file holds: the six letters or digits drawn for it and
/// the name of the file it is written for, as the temporary name keeps it (cut where the whole
/// would pass 255 bytes).
struct SaveTemporaryName {
    std::string drawn;
    std::string name;
};

/// The pattern of the temporary file of a save of the file named name, for mkostemps: ".kxnew-",
/// six X to be drawn, "-" and name, cut on a character's boundary (UTF-8) where the whole would
/// pass 255 bytes; suffixLength is the length after the X. No file of an author's bears such a
/// name, so the removal of old ones never takes one (an author's ".a.kxa.backup" stays).
[[nodiscard]] std::string SaveTemporaryPattern(std::string_view name, int& suffixLength);

/// What the name file of a save's temporary file holds; nothing when file is no such name.
[[nodiscard]] std::optional<SaveTemporaryName> ReadSaveTemporaryName(std::string_view file);

/// Whether file is the name of the temporary file of a save of the file named name.
[[nodiscard]] bool IsSaveTemporaryOf(std::string_view file, std::string_view name);

/// How old the temporary file of a save must be before it is taken for the leftover of a
/// program that was killed while it saved (a save lasts seconds at most; a day allows for the
/// clocks of computers that share a folder).
inline constexpr std::chrono::hours kSaveLeftoverAge{24};

/// Removes the temporary files that saves into target left beside it (IsSaveTemporaryOf, a
/// regular file), once they are age old and no save holds them: a save holds its temporary file
/// locked until its rename, so a slow save of another program keeps its file however old it
/// looks. Failures are ignored: a leftover that stays is tried again at the next save or open.
void RemoveSaveLeftovers(const std::filesystem::path& target, std::chrono::hours age = kSaveLeftoverAge);

}  // namespace kx
