#include "gui/author_elsewhere.h"

#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <chrono>

#include "gui/event_pump.h"
#include "gui/gtk_calls.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

/// The message box about to be made by the toolkit, and the window it belongs to.
struct BoxAndOwner {
    wxWeakRef<wxWindow> box;
    wxWeakRef<wxWindow> owner;
};
BoxAndOwner& NextBox() {
    static BoxAndOwner next;
    return next;
}

/// How long a box waits for the window it belongs to to come on the screen: longer than the
/// toolkit waits for the window manager's frame before it shows a window; only a window manager
/// that never maps the window meets it.
constexpr auto kOwnerOnScreenBound = std::chrono::seconds(10);

/// The toolkit makes a message box as it shows it: the box belongs to its window again before it
/// maps, modal over it.
void OnWindowRealized(void* window, void*) {
    if (!IsToolkitMessageBox(window)) return;
    // Only the program's box is given its owner: a box of the toolkit's own (a file chooser's
    // question) keeps the window the toolkit gave it.
    BoxAndOwner& next = NextBox();
    if (next.box == nullptr || next.box->GetHandle() != window) return;
    wxWindow* const owner = next.owner.get();
    next = {};
    if (owner == nullptr || !GTK_IS_WINDOW(owner->GetHandle())) return;
    gtk_window_set_transient_for(GTK_WINDOW(window), GTK_WINDOW(owner->GetHandle()));
    gtk_window_set_modal(GTK_WINDOW(window), TRUE);
}

}  // namespace

void KeepMessageBoxesOverTheirOwners() {
    static const bool watching = WhenToolkitWindowsRealize(&OnWindowRealized, nullptr);
    static_cast<void>(watching);
}

void ShowBoxOverItsOwner(wxMessageDialog& box) {
    NextBox() = {};
    wxWindow* const owner = box.GetParent();
    if (owner == nullptr) return;
    // A window shown but not on the screen yet (the main window at the start, which the toolkit
    // maps once the window manager has said how wide its frame is) is waited for: the window
    // manager takes a box as a window's own only once it manages the window, and put the start's
    // first question, shown before, below it.
    const wxWeakRef<wxWindow> kept(owner);
    const wxWeakRef<wxTopLevelWindow> top(dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(owner)));
    if (top && top->IsShown() && !top->IsIconized()) {
        const auto end = std::chrono::steady_clock::now() + kOwnerOnScreenBound;
        RunEventsUntil([&] {
            return !top || ToolkitWindowMappedOnDisplay(top->GetHandle()) || std::chrono::steady_clock::now() >= end;
        });
    }
    // An owner that went meanwhile leaves the box its own.
    if (!kept) {
        box.SetParent(nullptr);
        return;
    }
    // The toolkit's message box names no window its own but through its owner, which it brings
    // forward as it shows: it is made without one, and belongs to it again as it is made. (A
    // message box is no child of its owner's: nothing else of the owner's changes.)
    NextBox() = {&box, owner};
    box.SetParent(nullptr);
}

}  // namespace kx
