// The few calls of the toolkit underneath wxWidgets (GTK 3) that wx does not offer: found by
// name in the running program, where wx has loaded the toolkit, so that the build needs none
// of its headers.
#pragma once

#include <string>
#include <vector>

namespace kx {

/// Hides every tooltip the toolkit shows now; true when one was shown.
bool HideToolkitToolTips();
/// Whether the toolkit window is shown as a modal window (false for null).
[[nodiscard]] bool ToolkitWindowShownModal(void* window);
/// Whether the toolkit shows a tooltip now.
[[nodiscard]] bool ToolkitToolTipShown();
/// The texts of the tooltips the toolkit shows now.
[[nodiscard]] std::vector<std::string> ShownToolkitToolTipTexts();
/// Stops the toolkit from showing the tooltips of widget and everything in it, pending ones
/// included; returns the widgets so stopped, each held until ResumeToolkitToolTips.
[[nodiscard]] std::vector<void*> SuspendToolkitToolTips(void* widget);
/// Lets the widgets SuspendToolkitToolTips stopped show their tooltips again, and lets go of them.
void ResumeToolkitToolTips(const std::vector<void*>& widgets);
/// From now on every tooltip the toolkit shows lets the pointer's clicks through to what lies
/// under it and, on an X display, stands beside the pointer instead of below it; returns what
/// StopPlacingToolkitToolTips takes (0 when the toolkit offers no such hook).
[[nodiscard]] unsigned long PlaceToolkitToolTipsBesidePointer();
/// Ends what PlaceToolkitToolTipsBesidePointer started.
void StopPlacingToolkitToolTips(unsigned long placement);
/// Where the tooltips the toolkit shows now stand on the screen: x, y, width, height each.
[[nodiscard]] std::vector<std::vector<int>> ShownToolkitToolTipRects();

/// One stock item of the toolkit's buttons: its name ("gtk-cancel") and label with the
/// toolkit's mnemonic mark ("キャンセル(_C)").
struct StockButtonLabel {
    std::string stockId;
    std::string label;
};
/// Gives the toolkit's stock buttons these labels (UTF-8), in place of the ones in the desktop's
/// language; false when the toolkit offers no stock items.
bool RelabelToolkitStockItems(const std::vector<StockButtonLabel>& labels);

/// The label of the toolkit's stock item stockId ("gtk-cancel"), as its buttons show it; empty
/// when there is no such item.
[[nodiscard]] std::string ToolkitStockLabel(const char* stockId);

/// Lets the menu item widget (a GtkImageMenuItem) show its picture whatever the desktop's
/// setting for menu pictures; false when the widget is not such an item.
bool ShowMenuItemPicture(void* menuItemWidget);

/// The texts of the toolkit's labels inside widget and its children, in their order (for
/// buttons, the label the toolkit shows, a stock item's included).
[[nodiscard]] std::vector<std::string> ToolkitLabelsIn(void* widget);

}  // namespace kx
