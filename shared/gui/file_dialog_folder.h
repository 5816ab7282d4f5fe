// The folder a file dialog of either program opens in.
#pragma once

#include <wx/string.h>

namespace kx {

/// The folder a file dialog opens in: wanted when it names an existing folder, else the folder
/// of wanted when that names a file or a file's place in an existing folder, else the user's
/// documents folder (the desktop's XDG folder). Never the program's folder or the working folder
/// that the toolkit would take for an empty one.
[[nodiscard]] wxString FileDialogFolder(const wxString& wanted = wxString());

}  // namespace kx
