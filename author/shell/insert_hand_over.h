// A file brought in from outside (dropped, pasted, captured, scanned) becomes an item: the path
// goes to the application, the insert command to the tree view, and the path is cleared again.
#pragma once

#include <string>

namespace kx {

class CMainFrame;

/// Hands path to the application's insert-file value, sends command (ID_INSERT_IMAGE, ...) to the
/// tree view at once and clears the value when the command returns. A figure's picture that does
/// not fit the bounds of our picture reader is refused with its message, and no item is made:
/// false then.
bool InsertFileThroughTree(CMainFrame& frame, const std::string& path, int command);

}  // namespace kx
