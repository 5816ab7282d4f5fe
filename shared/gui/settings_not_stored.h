// What either program says when its settings file cannot take what was written, and the store of
// the settings that still wait when the program ends.
#pragma once

#include <wx/string.h>

#include <string_view>

#include "profile/profile.h"

class wxWindow;

namespace kx {

/// The message: the settings file of program, and that the next write tries again. lockFile,
/// when given, is the settings' lock file that could not be opened (see
/// Profile::LockFileNotOpened): the message names it, not the folder.
[[nodiscard]] wxString SettingsNotStoredText(std::string_view program, const std::string& lockFile = {});

/// Shows that message over parent (none: over the screen), with title as its caption.
void TellSettingsNotStored(wxWindow* parent, std::string_view program, const wxString& title,
                           const std::string& lockFile = {});

/// The message for settings left unstored at the end (its cause named, the settings listed);
/// empty when there is nothing to tell: nothing left, or a file that could not be read or written,
/// which was told when a write met it.
[[nodiscard]] wxString SettingsLeftUnstoredText(std::string_view program, const ProfileUnstored& left);

/// The message for a settings folder whose file system takes no locks.
[[nodiscard]] wxString SettingsNotLockedText(std::string_view program);

/// Where StoreSettingsBeforeEnd tells what it could not store.
enum class TellAtEnd {
    Window,  ///< a message box, over the screen
    Stderr,  ///< the standard error (no window can be shown: a signal ends the program)
};

/// Stores the settings that wait for the lock another program holds, waiting at most
/// kProfileEndWait with the windows painted, and tells which settings were not stored and why.
/// For the last steps of the program, after its last write of the settings; profile may be
/// several stores together (see PendingStores). False when some were not stored.
bool StoreSettingsBeforeEnd(PendingStore& profile, std::string_view program, const wxString& title, TellAtEnd tell);

}  // namespace kx
