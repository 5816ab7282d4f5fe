// The few calls of the toolkit underneath wxWidgets (GTK 3) that wx does not offer. The toolkit's
// objects are passed as void*, as wx's own handles come; the calls go through GTK's headers in
// gtk_calls.cpp, so that no header of the program's pulls the toolkit's (or Xlib's) in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kx {

/// Connects handler to signal of the toolkit's object instance, with data as its last argument;
/// the connection's id, 0 when there is no instance.
unsigned long ConnectToolkitSignal(void* instance, const char* signal, void (*handler)(), void* data);
/// The same for a handler taking the signal's own arguments ("input" of a spin button:
/// int (void* spin, double* value, void* data)).
template <typename Handler>
unsigned long ConnectToolkitSignal(void* instance, const char* signal, Handler* handler, void* data) {
    return ConnectToolkitSignal(instance, signal, reinterpret_cast<void (*)()>(handler), data);
}

/// Marks the toolkit's object instance with name; true when it was not marked so before (false
/// also for no instance), so that what is done once for an object is done once.
bool MarkToolkitObjectOnce(void* instance, const char* name);
/// The label the toolkit shows on the frame of a group box (frame: the box's widget); null when
/// frame is no frame or has no label.
[[nodiscard]] void* ToolkitFrameLabel(void* frame);

/// The widget that has the keys in the toolkit's window (a dialog's), whether or not the window
/// is the active one on the screen; null for none.
[[nodiscard]] void* ToolkitFocusWidget(void* window);
/// Whether widget is inside (or is) the toolkit's widget outer.
[[nodiscard]] bool ToolkitWidgetWithin(void* widget, void* outer);

/// The toolkit's name of the type of instance ("GtkButton"); empty for none.
[[nodiscard]] std::string ToolkitTypeName(void* instance);
/// Lets no label inside the toolkit's window take the keys (a message box's text, which Tab
/// stopped on and which came up selected whole when it had them); the text can still be
/// selected with the mouse.
void KeepKeysOffToolkitLabels(void* window);

/// Whether the toolkit's event is a key press.
[[nodiscard]] bool IsToolkitKeyPress(const void* event);
/// Whether the toolkit is handling a press of Return (or of the keypad's Enter) now.
[[nodiscard]] bool ToolkitEventIsEnterKey();
/// Whether the toolkit is handling a press of Tab or Shift+Tab (without Ctrl or Alt) now: also
/// when a control that had the key first (the preview's page) left it to the window later.
[[nodiscard]] bool ToolkitEventIsTabKey();

/// Moves the keys of the toolkit's window one step in direction (a GtkDirectionType) as a key
/// press event read earlier and kept moves them, where the toolkit handles no event of its own:
/// while they move, ToolkitEventIsTabKey answers for that key. Whether a control took the keys.
bool MoveToolkitFocusAsKey(void* window, int direction, void* event);
/// A copy of the key press the toolkit is handling now, to be freed with FreeToolkitEvent; null
/// when it handles none.
[[nodiscard]] void* ToolkitKeyPressNowCopy();
/// Whether the key press events a and b are one press (one key at one moment), as a control that
/// had the key first gives it back to its window.
[[nodiscard]] bool IsSameToolkitKeyPress(const void* a, const void* b);
/// Frees a toolkit event that the program holds (null: nothing).
void FreeToolkitEvent(void* event);

/// Leaves the toolkit's window without a default button: Return presses only a focused button
/// (and what takes Return itself).
void ClearToolkitDefaultButton(void* window);
/// Presses the default button of the toolkit's window as Return in a box does (a focused control
/// that takes the default itself is pressed in its place); false when nothing was pressed.
bool ActivateToolkitDefaultButton(void* window);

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
/// StopPlacingToolkitToolTips takes.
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
/// language.
void RelabelToolkitStockItems(const std::vector<StockButtonLabel>& labels);

/// The label of the toolkit's stock item stockId ("gtk-cancel"), as its buttons show it; empty
/// when there is no such item.
[[nodiscard]] std::string ToolkitStockLabel(const char* stockId);

/// Lets the menu item widget (a GtkImageMenuItem) show its picture whatever the desktop's
/// setting for menu pictures; false when the widget is not such an item.
bool ShowMenuItemPicture(void* menuItemWidget);

/// The texts of the toolkit's labels inside widget and its children, in their order (for
/// buttons, the label the toolkit shows, a stock item's included).
[[nodiscard]] std::vector<std::string> ToolkitLabelsIn(void* widget);
/// Clicks the first enabled button inside widget whose label reads text as the toolkit shows it
/// (its access key's mark left out); false when there is none.
bool ClickToolkitButton(void* widget, const std::string& text);
/// Whether widget holds a picture that is shown (a message box's icon, say).
[[nodiscard]] bool ToolkitPictureShownIn(void* widget);

/// Whether window is one of the toolkit's own dialogs (a message box, a file or colour
/// chooser), not a window that wx draws itself.
[[nodiscard]] bool IsToolkitDialog(void* window);
/// Calls mapped(window, data) each time a window of the toolkit (a frame, a dialog, a menu or a
/// tooltip) is put on the screen, once it has its size and before the screen draws it;
/// returns what StopWatchingToolkitWindows takes.
unsigned long WhenToolkitWindowsMap(void (*mapped)(void* window, void* data), void* data);
/// Ends what WhenToolkitWindowsMap started.
void StopWatchingToolkitWindows(unsigned long watch);
/// Calls unmapped(window, data) each time the program takes a window of the toolkit off the
/// screen (hides or destroys it), as it does so but before the display is told, for the rest of
/// the program's life; true once it watches.
bool WhenToolkitWindowsUnmap(void (*unmapped)(void* window, void* data), void* data);
/// Calls realized(window, data) each time a window of the toolkit is made on the display, as it
/// is first shown and before it takes its size, for the rest of the program's life; true once it
/// watches.
bool WhenToolkitWindowsRealize(void (*realized)(void* window, void* data), void* data);
/// For a toolkit window that had the keys and is going off the screen (on an X display): gives
/// the keys at once to the window it blocks (a modal dialog's transient parent); a window that
/// blocks none (a command's progress window) gives them to the program's modal dialog on the
/// screen, or else to the window it belongs to, or to mainWindow (the program's main window; may
/// be null). A key typed before the window manager answers the closing goes there too. False, and the keys left where they are, when the
/// display no longer gives window the keys (the author went to another program) or there is no
/// such window on the screen. The keys are given with the display's time of the author's last
/// key or click in the program, or of the change of the active window that gave window the keys,
/// not of now: a click the author made on another program meanwhile, which a busy window manager
/// answers only later, still takes the keys there (see WatchActiveWindowChanges); where the
/// display keeps them with window all the same (its window manager gave them to it again after
/// that time), as of now. closing and owner, when given, take the display's windows of both.
bool GiveKeysToOwnerOfClosingWindow(void* window, void* mainWindow, unsigned long* closing = nullptr,
                                    unsigned long* owner = nullptr);
/// From now on, for the program's life, the program notes the display's time of each change of
/// the active window that the window manager names, for GiveKeysToOwnerOfClosingWindow; once
/// for the program (later calls do nothing). False off an X display.
bool WatchActiveWindowChanges();
/// The values of the display window's property (format 32, as longs), at most count of them,
/// where it holds them as type (an atom's name, as "CARDINAL" or "WINDOW"); empty where it does
/// not, or the window is gone. display is the toolkit's display (a GdkDisplay on X).
std::vector<long> DisplayWindowProperty(void* display, unsigned long window, const char* property, const char* type,
                                        long count);
/// Marks window so that its closing gives the keys to nothing: a window that goes off the screen
/// for another about to show leaves them to the window manager, which gives them to the new one.
void LeaveKeysToNextWindow(void* window);
/// Gives the controls of widget's top-level window their places and sizes at once, as the
/// display's next frame would: a click already waiting is then taken by the control the window
/// shows under it, not by what stood there before. False when widget is in no top-level window.
bool LayOutToolkitWindowNow(void* widget);
/// The size of the toolkit's window as it will be shown; false for a window of no size.
bool ToolkitWindowSize(void* window, int& width, int& height);
/// Makes the toolkit's window (shown on an X display) the active one, as a window the user has
/// just asked for: with the display's time of now, which the window manager sets above every
/// earlier use of another program's window. False for no window or one not on an X display.
bool ActivateToolkitWindowNow(void* window);
/// Makes the toolkit's window (shown on an X display) the active one for a command the author
/// asked for: with the display's time of the author's last key or click in the program, so that
/// the window manager lets a later use of another program's window stand. False for no window
/// or one not on an X display.
bool ActivateToolkitWindowAsAsked(void* window);
/// Draws no text cursor in widget (a text box, or the box of a drop-down list that shows its
/// choice in one): for a list the author cannot type into. False when widget has no text box or
/// the style that hides the cursor does not load.
bool HideToolkitTextCursor(void* widget);
/// Makes the toolkit's top-level window, not yet shown, stand over owner, the toolkit's window
/// it belongs to (transient for it), as a dialog stands over its window: the window manager
/// keeps it there and brings it forward with it. Nothing for a null owner; the window's life
/// stays its own.
void KeepToolkitWindowOver(void* window, void* owner);
/// The toolkit's window that window stands over (its transient parent); null for none.
[[nodiscard]] void* ToolkitWindowOwner(void* window);
/// Whether window is one of the toolkit's message boxes.
[[nodiscard]] bool IsToolkitMessageBox(void* window);
/// Marks a dialog of the program's own that asks the author a question (its buttons answer it),
/// so that it is told as a message box is by IsToolkitQuestion.
void MarkToolkitQuestion(void* window);
/// Whether window asks the author a question: a message box, or a dialog marked as one.
[[nodiscard]] bool IsToolkitQuestion(void* window);
/// Puts text (UTF-8) in place of the message the toolkit's message box window shows; false when
/// window is no message box.
bool SetToolkitMessageBoxText(void* window, const std::string& text);
/// The width in pixels of window's title set in window's own font, bold as title bars set it,
/// and the height of a line of that font; false for a window without a title.
bool ToolkitTitleExtent(void* window, int& width, int& lineHeight);
/// Keeps the toolkit's window at least width pixels wide from now on; it grows at once where it
/// is narrower.
void KeepToolkitWindowWide(void* window, int width);
/// Moves the toolkit's window so that its top-left corner lies at (x, y) on the screen.
void MoveToolkitWindow(void* window, int x, int y);
/// Where the toolkit's window stands on the screen now, as the display has it: its top-left
/// corner and its size; false when it is not on the screen.
bool ToolkitWindowOnScreen(void* window, int& x, int& y, int& width, int& height);
/// Where the toolkit's top-level window stands on the screen now with the window manager's frame
/// around it (its title bar and borders), as the author sees it: the frame's top-left corner and
/// its size; false when it is not on the screen (not yet mapped by the display either).
bool ToolkitWindowFrameOnScreen(void* window, int& x, int& y, int& width, int& height);
/// Whether the toolkit's top-level window has laid itself out at the size the display shows it
/// at: false while a size the display gave it (a window shown small first, then sized by the
/// window manager) waits to be taken in, and for a window not on the screen.
[[nodiscard]] bool ToolkitWindowLaidOutAtShownSize(void* window);
/// Whether the display has mapped the toolkit's top-level window: under a window manager, once
/// the manager has placed it (its place known), not as soon as the program asked for it, and
/// while the manager shows it (openbox unmaps a window it minimises or keeps on a desktop not
/// shown).
[[nodiscard]] bool ToolkitWindowMappedOnDisplay(void* window);
/// Whether the window manager keeps the toolkit's top-level window minimised now (hidden, by the
/// desktop's conventions: not merely on a desktop not shown), asked of the display with a round
/// trip: the toolkit hears of it only once it reads the display's events, which a busy program
/// has not done yet. False off an X display.
[[nodiscard]] bool ToolkitWindowMinimisedOnDisplay(void* window);
/// Whether the toolkit's top-level window is on the display as the window manager's (it gave it
/// its state: shown, minimised or on a desktop not shown) or, where no window manager runs,
/// mapped; false for a window the program shows that the window manager has not taken yet (the
/// main window at the start, which the toolkit maps once it knows the frame's extents). True
/// off an X display.
[[nodiscard]] bool ToolkitWindowTakenByDisplay(void* window);
/// The X display's time now (its clock in milliseconds, as its events carry it), asked of the
/// display through the toolkit's window (a top-level one shown on an X display) with one round
/// trip; false off an X display or for a window not on it.
bool ToolkitDisplayTimeNow(void* window, std::uint32_t& time);
/// The X display (Xlib's Display) the toolkit shows the program's windows on; null off X.
[[nodiscard]] void* ToolkitXDisplay();
/// The opcode of the display's input extension (XInput 2), which the toolkit's key and button
/// events come through; -1 off X or where the display has none.
[[nodiscard]] int ToolkitXInputOpcode();

}  // namespace kx
