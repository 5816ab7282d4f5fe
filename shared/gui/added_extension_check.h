// The save dialogs' own question covers the name typed; an extension added after it makes a
// name the author was not asked about.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace kx {

/// True when the save may go to finalPath. chosenPath is what the file dialog returned (it has
/// already asked about replacing that file); finalPath is the same path with the default
/// extension added. When they differ and finalPath names an existing file, the author is asked
/// whether to replace it, No being the default.
[[nodiscard]] bool MayReplaceWithAddedExtension(const wxString& chosenPath, const wxString& finalPath,
                                                wxWindow* parent);

}  // namespace kx
