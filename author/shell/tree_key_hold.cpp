#include "shell/tree_key_hold.h"

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "gui/gtk_calls.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

GdkEventType TypeOf(const void* event) { return gdk_event_get_event_type(static_cast<const GdkEvent*>(event)); }

/// The key and the modifiers of the toolkit's key event; false when the event carries none.
bool KeyOf(const void* event, unsigned& key, unsigned& state) {
    const auto* keyEvent = static_cast<const GdkEvent*>(event);
    GdkModifierType modifiers{};
    if (!gdk_event_get_keyval(keyEvent, &key) || !gdk_event_get_state(keyEvent, &modifiers)) return false;
    state = modifiers;
    return true;
}

bool IsModifierKey(unsigned key) { return key >= GDK_KEY_Shift_L && key <= GDK_KEY_Hyper_R; }

/// A key of the window's commands: with Ctrl or Alt, or a function key.
bool IsCommandKey(unsigned key, unsigned state) {
    return (state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) != 0 || (key >= GDK_KEY_F1 && key <= GDK_KEY_F35);
}

/// Where the toolkit's event of the left mouse button happened on the screen; none for another
/// button or an event that carries none.
std::optional<wxPoint> LeftButtonAt(const void* event) {
    const auto* buttonEvent = static_cast<const GdkEvent*>(event);
    guint which = 0;
    double x = 0, y = 0;
    if (!gdk_event_get_button(buttonEvent, &which) || which != 1 || !gdk_event_get_root_coords(buttonEvent, &x, &y)) {
        return std::nullopt;
    }
    return wxPoint(static_cast<int>(x), static_cast<int>(y));
}

/// The widget of a menu or a modal window of the program that takes the keys now; null for none.
void* KeysGrabber() { return gtk_grab_get_current(); }

/// The toolkit's time of its event, in ms of the display's clock.
std::uint32_t TimeOf(const void* event) { return gdk_event_get_time(static_cast<const GdkEvent*>(event)); }

/// One of the desktop's settings of the toolkit for clicks (the double click's time, in ms, or
/// its distance, in pixels); fallback when the toolkit cannot tell.
int ClickSetting(const char* name, int fallback) {
    GtkSettings* own = gtk_settings_get_default();
    if (own == nullptr) return fallback;
    int value = fallback;
    g_object_get(own, name, &value, nullptr);
    return value;
}

/// Whether a menu or a modal window of the program takes the keys now.
bool SomethingGrabsKeys() { return KeysGrabber() != nullptr; }

/// Whether a menu or a modal window takes the keys now, not the tree's own hold on the mouse
/// (taken as a button went down on it, and left when the load disabled it before the let-go).
bool SomethingElseGrabs(const wxWindow& tree) {
    void* grabber = KeysGrabber();
    return grabber != nullptr && !ToolkitWidgetWithin(grabber, tree.GetHandle());
}

}  // namespace

/// Drops the keys held once a menu or another window takes the keys: a menu opens, a modal
/// dialog shows, or the main window is no longer the active one.
class CTreeKeyHold::Watch : public wxEventFilter, public wxModalDialogHook {
public:
    explicit Watch(CTreeKeyHold& hold) : m_hold(hold) {
        wxEvtHandler::AddFilter(this);
        Register();
    }
    ~Watch() override {
        Unregister();
        wxEvtHandler::RemoveFilter(this);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_MENU_OPEN) {
            m_hold.GiveToMenu();
        } else if (type == wxEVT_ACTIVATE && event.GetEventObject() == &m_hold.m_frame &&
                   !static_cast<wxActivateEvent&>(event).GetActive()) {
            // The keys let go elsewhere are never seen here.
            m_hold.m_down.clear();
            m_hold.DropHeld();
        }
        return Event_Skip;
    }

protected:
    int Enter(wxDialog*) override {
        m_hold.DropHeld();
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    CTreeKeyHold& m_hold;
};

void CTreeKeyHold::FreeKeyEvent::operator()(void* event) const { gdk_event_free(static_cast<GdkEvent*>(event)); }

CTreeKeyHold::CTreeKeyHold(wxTopLevelWindow& frame, wxTreeCtrl& tree)
    : m_frame(frame), m_tree(tree), m_window(frame.GetHandle()), m_watch(std::make_unique<Watch>(*this)) {
    // Always watching, so that a key held down before a load began is known by its repeats.
    // The toolkit's key snoopers are deprecated, with nothing else that sees every key the
    // program reads before any of its windows.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    m_snooper = gtk_key_snooper_install(
        [](GtkWidget* grabWidget, GdkEventKey* event, gpointer self) -> gint { return OnKey(grabWidget, event, self); },
        this);
    G_GNUC_END_IGNORE_DEPRECATIONS
    // The disabled tree gets no clicks at all: the window sees them first, on their way down.
    GtkGesture* clickLook = gtk_gesture_multi_press_new(GTK_WIDGET(m_window));
    // Every button: a menu opened by a click takes the keys typed after it.
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(clickLook), 0);
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(clickLook), GTK_PHASE_CAPTURE);
    m_clickLook = clickLook;
    ConnectToolkitSignal(m_clickLook, "pressed", &CTreeKeyHold::OnWindowPress, this);
    // A rebuild during the load takes the row of a click kept with it.
    m_tree.Bind(wxEVT_TREE_DELETE_ITEM, &CTreeKeyHold::OnItemDeleted, this);
}

CTreeKeyHold::~CTreeKeyHold() {
    if (m_clickLook != nullptr) g_object_unref(m_clickLook);
    m_tree.Unbind(wxEVT_TREE_DELETE_ITEM, &CTreeKeyHold::OnItemDeleted, this);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (m_snooper != 0) gtk_key_snooper_remove(m_snooper);
    G_GNUC_END_IGNORE_DEPRECATIONS
    DropHeld();
}


void CTreeKeyHold::Hold() { m_holding = true; }

void CTreeKeyHold::HoldForMenu() { m_forMenu = true; }

void CTreeKeyHold::EndMenuHold() {
    if (!std::exchange(m_forMenu, false)) return;
    if (m_held.Empty()) {
        RestartHeld();
        return;
    }
    // No menu opened: the keys go to the tree, as they would have gone.
    m_holding = true;
    if (m_tree.IsEnabled()) GiveToTree();
}

void CTreeKeyHold::GiveToTree() {
    if (m_giving || m_forMenu) return;
    if (!m_holding && !m_click) {
        // Keys that came while no control had them, for no click since: none was for the tree.
        DropHeld();
        return;
    }
    if (m_held.Empty() && !m_click) {
        m_holding = false;
        RestartHeld();
        return;
    }
    // After what the toolkit has waiting now: a key that opens a menu or a window, pressed
    // before the end of the load, takes the keys first.
    m_giving = true;
    m_frame.CallAfter([this] {
        m_giving = false;
        Give();
    });
}

void CTreeKeyHold::Drop() {
    if (m_forMenu) return;
    m_holding = false;
    DropHeld();
}

void CTreeKeyHold::Give() {
    // The keys held were typed for the tree; once one of them has moved the keys on (Tab into
    // the form), those after it follow where it took them, as keys typed at leisure would.
    bool followKeys = false;
    while (m_holding || m_click) {
        // A key given started another load: the rest waits for its end.
        if (!m_tree.IsEnabled()) return;
        if (m_click) {
            GiveClick();
            continue;
        }
        if (m_held.Empty()) {
            m_holding = false;
            RestartHeld();
            return;
        }
        if (!(followKeys ? WindowHasKeys() : TreeHasKeys())) {
            Drop();
            return;
        }
        CTypedAheadKeys<KeyEvent>::Kept key;
        m_held.TakeFirst(key);
        // To the window, which gives it to the tree that has its keys and does what it does with
        // a key the tree leaves (Tab moves on), as with a key pressed now; a menu or a modal
        // window it brings up drops the rest.
        static_cast<void>(DeliverHeldToolkitKey(m_window, key.event.get()));
        followKeys = followKeys || !TreeHasKeys();
    }
}

bool CTreeKeyHold::WindowHasKeys() const {
    return m_frame.IsActive() && !SomethingGrabsKeys() && ToolkitFocusWidget(m_window) != nullptr;
}

bool CTreeKeyHold::TreeHasKeys() const {
    return WindowHasKeys() && ToolkitWidgetWithin(ToolkitFocusWidget(m_window), m_tree.GetHandle());
}

void CTreeKeyHold::GiveClick() {
    const HeldClick click = *m_click;
    m_click.reset();
    if (!m_frame.IsActive() || SomethingElseGrabs(m_tree)) return;
    // As the tree does with a click of its own: the row is selected (its page loads), and a
    // double click, or a click on its button, opens or closes it.
    if (!click.onButton) m_tree.SelectItem(click.item);
    if ((click.twice || click.onButton) && m_tree.ItemHasChildren(click.item)) m_tree.Toggle(click.item);
}

void CTreeKeyHold::GiveToMenu() {
    // Another menu (opened by its keys, which dropped what was held before them, or by a click
    // elsewhere) takes none of the keys held.
    if (!std::exchange(m_forMenu, false)) {
        DropHeld();
        return;
    }
    // The keys typed after the click that opened the menu (a row's right click) were typed for
    // it; those typed before the click are not. They are read next, before any key the program
    // has not read yet, once the menu holds the keys (it takes them as it comes on the screen).
    const auto held = m_held.TakeAll();
    DropHeld();
    for (const auto& key : held) {
        if (m_lastPressAt && !DisplayTimeBefore(key.key.time, *m_lastPressAt)) {
            gdk_event_put(static_cast<const GdkEvent*>(key.event.get()));
        }
    }
}

void CTreeKeyHold::RestartHeld() {
    // Nothing is left to give: the next hold keeps keys again, also after one that passed its
    // bound and kept none (the let-go of a press dropped there is still dropped).
    static_cast<void>(m_held.TakeAll());
}

void CTreeKeyHold::DropHeld() {
    m_held.Drop();
    m_click.reset();
    m_clickedAt.reset();
}

void CTreeKeyHold::ClickElsewhere(std::uint32_t time) {
    if (!m_held.HasPressTypedSince(time) || m_clickedAt) return;
    m_clickedAt = time;
    // The control under the pointer takes the keys as the press goes on to it.
    m_frame.CallAfter([this] { GiveToClicked(); });
}

void CTreeKeyHold::GiveToClicked() {
    if (!m_clickedAt) return;
    const std::uint32_t time = *m_clickedAt;
    m_clickedAt.reset();
    const auto held = m_held.TakeAll();
    const bool control = WindowHasKeys() && !ToolkitWidgetWithin(ToolkitFocusWidget(m_window), m_tree.GetHandle());
    for (const auto& key : held) {
        if (control && !DisplayTimeBefore(key.key.time, time)) {
            static_cast<void>(DeliverHeldToolkitKey(m_window, key.event.get()));
        }
    }
    // The keys are in a control now: what comes goes there.
    if (control) m_holding = false;
}

void CTreeKeyHold::OnWindowPress(void*, int, double, double, void* data) {
    GdkEvent* event = gtk_get_current_event();
    if (event == nullptr) return;
    static_cast<CTreeKeyHold*>(data)->TakeClick(event);
    gdk_event_free(event);
}

void CTreeKeyHold::TakeClick(void* event) {
    if (TypeOf(event) != GDK_BUTTON_PRESS) return;
    const std::uint32_t time = TimeOf(event);
    // A click after the one that brought the menu: the keys typed after it go where it put them.
    if (m_forMenu && m_lastPressAt && time != *m_lastPressAt) m_forMenu = false;
    m_lastPressAt = time;
    const std::optional<wxPoint> at = LeftButtonAt(event);
    if (!at) return;
    // A press soon after the one before, near it, is the second of a double click, as the
    // desktop's settings tell.
    const int doubleTime = ClickSetting("gtk-double-click-time", 400);
    const int doubleDistance = ClickSetting("gtk-double-click-distance", 5);
    const bool second = m_lastPress && time - m_lastPress->time <= static_cast<std::uint32_t>(doubleTime) &&
                        std::abs(at->x - m_lastPress->at.x) <= doubleDistance &&
                        std::abs(at->y - m_lastPress->at.y) <= doubleDistance;
    m_lastPress = second ? std::nullopt : std::optional<Press>(Press{time, *at});
    if (m_tree.IsEnabled() || SomethingElseGrabs(m_tree)) return;
    if (!ToolkitWidgetWithin(gtk_get_event_widget(static_cast<GdkEvent*>(event)), m_tree.GetHandle())) {
        ClickElsewhere(time);
        return;
    }
    int flags = 0;
    const wxTreeItemId item = m_tree.HitTest(m_tree.ScreenToClient(*at), flags);
    const bool onButton = (flags & wxTREE_HITTEST_ONITEMBUTTON) != 0;
    if (!item.IsOk() || (!onButton && (flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL)) == 0)) return;
    // The second press of a double click whose first selected the row and began the load.
    if (second && !onButton && (m_tree.GetSelection() == item || (m_click && m_click->item == item))) {
        DropHeld();
        m_click = HeldClick{item, true, false};
        return;
    }
    // The last click wins, over the keys given before it too.
    DropHeld();
    m_click = HeldClick{item, false, onButton};
}

void CTreeKeyHold::OnItemDeleted(wxTreeEvent& event) {
    event.Skip();
    if (m_click && m_click->item == event.GetItem()) m_click.reset();
}

int CTreeKeyHold::OnKey(void* grabWidget, void* event, void* data) {
    return static_cast<CTreeKeyHold*>(data)->TakeKey(grabWidget, event);
}

int CTreeKeyHold::TakeKey(void* grabWidget, void* event) {
    const GdkEventType type = TypeOf(event);
    unsigned key = 0, state = 0;
    if ((type != GDK_KEY_PRESS && type != GDK_KEY_RELEASE) || !KeyOf(event, key, state)) return 0;
    const bool press = type == GDK_KEY_PRESS;
    const auto down = std::find(m_down.begin(), m_down.end(), key);
    const bool repeat = press && down != m_down.end();
    if (press && !repeat) m_down.push_back(key);
    if (!press && down != m_down.end()) m_down.erase(down);

    void* focus = ToolkitFocusWidget(m_window);
    // The load leaves no control with the keys: a click the window manager passes on late may
    // still give one of them the keys.
    const bool noOneHasKeys = !m_tree.IsEnabled() && focus == nullptr;
    if (!m_holding && !m_forMenu && !noOneHasKeys && !m_clickedAt) return 0;
    // Another window has the keys (a menu, a dialog): what was held is not for it.
    if (grabWidget != m_window) {
        DropHeld();
        return 0;
    }
    if (IsModifierKey(key)) return 0;
    // A command goes on at once, and what was pressed before it is no longer meant.
    if (IsCommandKey(key, state)) {
        if (press) DropHeld();
        return 0;
    }
    // Once the author has clicked into the form, what is typed goes there; keys that come to
    // the tree while held ones wait for it go after them, and so do those that come while held
    // ones wait for a click to be handled.
    if (!m_forMenu && !m_clickedAt && focus != nullptr &&
        (m_held.Empty() || !ToolkitWidgetWithin(focus, m_tree.GetHandle()))) {
        return 0;
    }
    const auto taken = m_held.Offer({key, press, repeat, TimeOf(event)}, true, [event] {
        return KeyEvent(gdk_event_copy(static_cast<const GdkEvent*>(event)));
    });
    // Held or dropped, the window moves no keys into the form with it.
    return taken == CTypedAheadKeys<KeyEvent>::Taken::Passed ? 0 : 1;
}

}  // namespace kx
