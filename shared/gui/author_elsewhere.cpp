#include "gui/author_elsewhere.h"

#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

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

/// Makes box, a message box not yet shown, stand over owner, the window it blocks: transient for
/// it and centred on it by the toolkit, the box's own area on the owner's, the position being
/// the box's own area's (not its frame's corner), so that the two frames, drawn alike, stand
/// centred too.
void KeepBoxOver(GtkWindow* box, GtkWindow* owner) {
    gtk_window_set_transient_for(box, owner);
    gtk_window_set_gravity(box, GDK_GRAVITY_STATIC);
    gtk_window_set_position(box, GTK_WIN_POS_CENTER_ON_PARENT);
}

/// Centres box on the area of owner on the screen; false when owner is not on the screen.
bool CentreBoxOn(GtkWindow* box, GtkWidget* owner) {
    int x = 0, y = 0, width = 0, height = 0, boxWidth = 0, boxHeight = 0;
    if (!ToolkitWindowOnScreen(owner, x, y, width, height)) return false;
    gtk_window_get_size(box, &boxWidth, &boxHeight);
    gtk_window_move(box, x + (width - boxWidth) / 2, y + (height - boxHeight) / 2);
    return true;
}

/// The owner of a box shown before its owner came on the display moves or takes another size (the
/// main window at the start comes on the screen small, in the screen's corner, and takes its kept
/// place and size a moment later): the box stays centred on it, as a modal dialog attached to
/// its window does.
gboolean OnOwnerConfigured(GtkWidget* owner, GdkEventConfigure*, gpointer data) {
    static_cast<void>(CentreBoxOn(GTK_WINDOW(data), owner));
    return FALSE;
}

/// The owner of a box shown before it came on the display is there now (see OnWindowRealized):
/// the box is made its own, and centred on it.
gboolean OnOwnerOnTheDisplay(GtkWidget* owner, GdkEvent*, gpointer data) {
    auto* box = GTK_WINDOW(data);
    g_signal_handlers_disconnect_by_func(owner, reinterpret_cast<gpointer>(&OnOwnerOnTheDisplay), data);
    KeepBoxOver(box, GTK_WINDOW(owner));
    static_cast<void>(CentreBoxOn(box, owner));
    g_signal_connect_object(owner, "configure-event", G_CALLBACK(OnOwnerConfigured), box, GConnectFlags{});
    return FALSE;
}

/// The owner of a box that came minimised with it is back on the screen: a window manager that
/// does not restore a window's transients with it (openbox does) leaves the box minimised over
/// the window it blocks, and it is asked back with it.
gboolean OnOwnerRestored(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    GdkWindow* const drawn = gtk_widget_get_window(GTK_WIDGET(data));
    if ((event->changed_mask & GDK_WINDOW_STATE_ICONIFIED) != 0 &&
        (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) == 0 && drawn != nullptr &&
        (gdk_window_get_state(drawn) & GDK_WINDOW_STATE_ICONIFIED) != 0) {
        gtk_window_deiconify(GTK_WINDOW(data));
    }
    return FALSE;
}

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
    GtkWindow* const box = GTK_WINDOW(window);
    GtkWindow* const ownerWindow = GTK_WINDOW(owner->GetHandle());
    gtk_window_set_modal(box, TRUE);
    // An owner the window manager has not taken yet (the main window at the start, shown by the
    // program but held back by the toolkit until the window manager says how wide its frame is)
    // is none the window manager knows of: a box transient for it would stand alone, and the
    // owner, taken after it, above it. A box of no window is one of the program's windows, which
    // a window manager keeps over the program's window it takes next (openbox: a dialog of the
    // program's group stands over each of the group's windows); it becomes the owner's own once
    // the owner is on the display. Nothing waits for it.
    if (!ToolkitWindowTakenByDisplay(ownerWindow)) {
        g_signal_connect_object(ownerWindow, "map-event", G_CALLBACK(OnOwnerOnTheDisplay), box, GConnectFlags{});
        return;
    }
    KeepBoxOver(box, ownerWindow);
    // A box over a minimised window comes minimised with it, not alone on the desktop: the
    // window manager restores the two together when the author comes back to the program
    // (openbox restores a window's transients with it, and a modal one takes the keys). Asked of
    // the display: the author may have minimised it while the program was busy.
    if (ToolkitWindowMinimisedOnDisplay(ownerWindow)) {
        gtk_window_iconify(box);
        g_signal_connect_object(ownerWindow, "window-state-event", G_CALLBACK(OnOwnerRestored), box, GConnectFlags{});
    }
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
    // The class library's box asks the window manager to bring its owner forward with the keys
    // as it shows, which it grants whatever the author does meanwhile: it took the keys from the
    // program the author was in, and brought up a minimised owner. The box is made without one,
    // and belongs to its owner again as it is made. (A message box is no child of its owner's:
    // nothing else of the owner's changes.)
    NextBox() = {&box, owner};
    box.SetParent(nullptr);
}

}  // namespace kx
