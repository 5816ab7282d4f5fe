// What either program says when its settings file cannot take what was written.
#pragma once

#include <wx/string.h>

#include <string_view>

class wxWindow;

namespace kx {

/// The message: the settings file of program, and that the next write tries again.
[[nodiscard]] wxString SettingsNotStoredText(std::string_view program);

/// Shows that message over parent (none: over the screen), with title as its caption.
void TellSettingsNotStored(wxWindow* parent, std::string_view program, const wxString& title);

}  // namespace kx
