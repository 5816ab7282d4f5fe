// Program-wide utilities that need the windows: the tooltip that names a file.
#pragma once

#include <string_view>

class wxWindow;

namespace kx {

/// The tooltip of tool names the file at path (its name and extension), or fallback when path
/// is empty or names no file; at most 255 bytes.
void UpdateFileToolTip(wxWindow* tool, std::string_view path, std::string_view fallback);

}  // namespace kx
