// What either program says when its settings file, or some of its lines, could not be read.
#pragma once

#include <wx/string.h>

#include <functional>
#include <string_view>

#include "profile/profile.h"

class wxWindow;

namespace kx {

/// The message: the settings file of program, the lines that could not be read (kept as they
/// are; no logon goes to an FTP server without TLS meanwhile) and the lines read as code page
/// 932, or that the file could not be read at all.
[[nodiscard]] wxString SettingsNotReadText(std::string_view program, const ProfileReadProblems& problems);

/// Shows that message over the window parent gives then (none: over the screen), with title as
/// its caption: after the current event, as a read may find it anywhere (while a window paints,
/// say), and once that window stands where it stays (placed, when given, answers true then; a
/// window that has just been shown takes its size and place a moment later).
void TellSettingsNotReadLater(std::function<wxWindow*()> parent, std::string_view program,
                              const ProfileReadProblems& problems, const wxString& title,
                              std::function<bool()> placed = {});

/// Shows text about the settings as TellSettingsNotReadLater shows its message.
void TellSettingsLater(std::function<wxWindow*()> parent, const wxString& text, const wxString& title,
                       std::function<bool()> placed = {});

}  // namespace kx
