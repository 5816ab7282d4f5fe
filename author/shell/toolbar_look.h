// The look of the main window's toolbars: buttons as small as their pictures allow.
#pragma once

class wxMenuBar;
class wxToolBar;

namespace kx {

/// Gives the buttons of bar the padding of the classic toolbars (a 16x15 picture in a button
/// a few pixels larger) in place of the desktop theme's roomy one, so that the three toolbars
/// fit the first window whole instead of hiding commands in the toolkit's overflow menu, which
/// shows them without their texts or pictures. False when the bar has no widget yet or there is
/// no screen to give the style sheet to (the buttons keep the theme's size).
bool UseCompactToolBarButtons(wxToolBar& bar);

/// Lays bar out anew after each change of its size, so that it shows what it shows when it is
/// made at that size: the toolkit may keep the buttons and the overflow arrow of a wider bar
/// on the screen after the window is narrowed from a width wider than it had at first.
void RedrawBarWhenResized(wxToolBar& bar);

/// Gives each button of bar that has no prompt of its own the prompt of the menu item of its
/// command, which the status bar shows while the pointer is over the button, and each button
/// without a label its tip as the label, which names it in the toolkit's overflow menu when the
/// window is too narrow for the bar (the bar itself shows only the pictures).
void GiveToolsTheirTexts(wxToolBar& bar, const wxMenuBar* menus);

}  // namespace kx
