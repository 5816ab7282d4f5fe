// The words for another account's file that no save replaces: the author may not write it, and
// a save never takes a file from its owner.
#pragma once

#include <sys/types.h>

#include <string>

namespace kx {

/// Why the system refused a file or folder the author may not write (CP932).
[[nodiscard]] const std::string& NoRightToWriteReason();

/// Why a save may not replace another account's file that the author may not write, in the
/// words of NoRightToWriteReason, naming the file's owner (the account's name, else its number)
/// (CP932).
[[nodiscard]] std::string OthersFileReason(uid_t owner);

}  // namespace kx
