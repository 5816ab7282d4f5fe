// Test helpers that read a tool bar as the toolkit shows it: which tools stand in the bar and
// which only in its overflow menu, and how the overflow menu names them.
#pragma once

#include <string>
#include <vector>

class wxToolBar;

namespace kx::testing {

/// The toolkit's item of the tool at pos of bar (separators and controls are items too); null
/// when the bar has no toolkit toolbar or no such item.
[[nodiscard]] void* ToolkitToolItem(wxToolBar& bar, int pos);

/// Whether the toolkit shows item in the bar itself (false: only in its overflow menu).
[[nodiscard]] bool ShownInBar(void* item);

/// What the overflow menu of a bar shows, once the toolkit has laid the bar out at its width.
struct OverflowLook {
    /// The tools (not separators) shown only in the overflow menu.
    int overflowed = 0;
    /// The ids of those whose row is not named: a button's row must show a name; a box or a
    /// sample, which a menu cannot hold, must show no row at all (" (control)" follows its id).
    std::vector<std::string> unnamed;
};
[[nodiscard]] OverflowLook LookAtOverflowMenu(wxToolBar& bar);

}  // namespace kx::testing
