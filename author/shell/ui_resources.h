// The menus, toolbars and pictures of the main window, read from the folder "ui" beside the
// program.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class wxMenu;
class wxMenuBar;
class wxToolBar;
class wxWindow;

namespace kx {

/// Loads "ui/KXAuthor.xrc" of the program folder (CP932 path text ending with '/'), after
/// giving the resources' command names their fixed ids. False when the file is missing or
/// cannot be read; the program then cannot make its main window. A second call does nothing.
bool LoadUiResources(std::string_view programFolder);

/// The menu bar of the main window; null when the resources are not loaded.
[[nodiscard]] wxMenuBar* LoadMainMenuBar();
/// A context menu of the tree by its resource name ("TREE_ROOT", ...); null when unknown.
[[nodiscard]] wxMenu* LoadContextMenu(const char* name);
/// A toolbar of the resources ("TOOLBAR_MAIN", ...) made as a child of parent; null on failure.
[[nodiscard]] wxToolBar* LoadToolBar(wxWindow* parent, const char* name);

/// The pictures of a toolbar of the resources: their size, and each button's command id with
/// its picture in the toolbar's order (separators left out).
struct ToolBarPictures {
    wxSize imageSize;
    std::vector<std::pair<int, wxBitmap>> buttons;
};
/// The pictures of the toolbar name ("TOOLBAR_MAIN", ...) as the resources give them, without
/// making the toolbar; nothing when the resources are not loaded or have no such toolbar.
[[nodiscard]] std::optional<ToolBarPictures> LoadToolBarPictures(const char* name);

/// The bitmap resource id ("ui/images/bitmaps/<id>.png"); an invalid bitmap when missing.
[[nodiscard]] wxBitmap LoadBitmapResource(int id);
/// The bitmap resource of a name ("ui/images/bitmaps/<name>.png"); an invalid bitmap when missing.
[[nodiscard]] wxBitmap LoadBitmapResource(std::string_view name);
/// The icon resource id ("ui/images/icons/<id>.png"); an invalid bitmap when missing.
[[nodiscard]] wxBitmap LoadIconResource(int id);
/// The program's icon (icon resource 128) as its dialogs show it; the toolkit's question icon
/// when it is missing.
[[nodiscard]] wxBitmap ProgramDialogIcon();

}  // namespace kx
