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

#include "gui/gtk_calls.h"

namespace kx {
namespace {

constexpr int BUTTON_PRESS = 4;  // GDK_BUTTON_PRESS
constexpr int KEY_PRESS = 8, KEY_RELEASE = 9;  // GDK_KEY_PRESS, GDK_KEY_RELEASE
constexpr unsigned CONTROL_MASK = 1u << 2, ALT_MASK = 1u << 3;   // GDK_CONTROL_MASK, GDK_MOD1_MASK
constexpr unsigned F1 = 0xffbe, F35 = 0xffe0;                    // GDK_KEY_F1 .. GDK_KEY_F35
constexpr unsigned FIRST_MODIFIER = 0xffe1, LAST_MODIFIER = 0xffee;  // GDK_KEY_Shift_L .. Hyper_R

int TypeOf(const void* event) {
    using Type = int (*)(const void*);
    static const auto type = ToolkitFunction<Type>("gdk_event_get_event_type");
    return type == nullptr ? -1 : type(event);
}

/// The key and the modifiers of the toolkit's key event; false when the toolkit cannot tell.
bool KeyOf(const void* event, unsigned& key, unsigned& state) {
    using KeyValue = int (*)(const void*, unsigned*);
    using State = int (*)(const void*, unsigned*);
    static const auto keyOf = ToolkitFunction<KeyValue>("gdk_event_get_keyval");
    static const auto stateOf = ToolkitFunction<State>("gdk_event_get_state");
    return keyOf != nullptr && stateOf != nullptr && keyOf(event, &key) != 0 && stateOf(event, &state) != 0;
}

bool IsModifierKey(unsigned key) { return key >= FIRST_MODIFIER && key <= LAST_MODIFIER; }

/// A key of the window's commands: with Ctrl or Alt, or a function key.
bool IsCommandKey(unsigned key, unsigned state) {
    return (state & (CONTROL_MASK | ALT_MASK)) != 0 || (key >= F1 && key <= F35);
}

void FreeEvent(void* event) {
    using Free = void (*)(void*);
    static const auto free = ToolkitFunction<Free>("gdk_event_free");
    if (free != nullptr) free(event);
}

/// Where the toolkit's event of the left mouse button happened on the screen; none for another
/// button or when the toolkit cannot tell.
std::optional<wxPoint> LeftButtonAt(const void* event) {
    using Button = int (*)(const void*, unsigned*);
    using Coords = int (*)(const void*, double*, double*);
    static const auto button = ToolkitFunction<Button>("gdk_event_get_button");
    static const auto coords = ToolkitFunction<Coords>("gdk_event_get_root_coords");
    unsigned which = 0;
    double x = 0, y = 0;
    if (button == nullptr || coords == nullptr || button(event, &which) == 0 || which != 1 || coords(event, &x, &y) == 0) {
        return std::nullopt;
    }
    return wxPoint(static_cast<int>(x), static_cast<int>(y));
}

/// The widget of a menu or a modal window of the program that takes the keys now; null for none.
void* KeysGrabber() {
    using Current = void* (*)();
    static const auto current = ToolkitFunction<Current>("gtk_grab_get_current");
    return current == nullptr ? nullptr : current();
}

/// The toolkit's time of its event, in ms of the display's clock.
std::uint32_t TimeOf(const void* event) {
    using Time = std::uint32_t (*)(const void*);
    static const auto time = ToolkitFunction<Time>("gdk_event_get_time");
    return time == nullptr ? 0 : time(event);
}

/// One of the desktop's settings of the toolkit for clicks (the double click's time, in ms, or
/// its distance, in pixels); fallback when the toolkit cannot tell.
int ClickSetting(const char* name, int fallback) {
    using Default = void* (*)();
    using Get = void (*)(void*, const char*, ...);
    static const auto settings = ToolkitFunction<Default>("gtk_settings_get_default");
    static const auto get = ToolkitFunction<Get>("g_object_get");
    void* own = settings == nullptr ? nullptr : settings();
    if (own == nullptr || get == nullptr) return fallback;
    int value = fallback;
    get(own, name, &value, nullptr);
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
            m_hold.DropHeld();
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

CTreeKeyHold::CTreeKeyHold(wxTopLevelWindow& frame, wxTreeCtrl& tree)
    : m_frame(frame), m_tree(tree), m_window(frame.GetHandle()), m_watch(std::make_unique<Watch>(*this)) {
    // Always watching, so that a key held down before a load began is known by its repeats.
    using Install = unsigned (*)(int (*)(void*, void*, void*), void*);
    static const auto install = ToolkitFunction<Install>("gtk_key_snooper_install");
    if (install != nullptr) m_snooper = install(&CTreeKeyHold::OnKey, this);
    // The disabled tree gets no clicks at all: the window sees them first, on their way down.
    using NewPress = void* (*)(void*);
    using SetButton = void (*)(void*, unsigned);
    using SetPhase = void (*)(void*, int);
    static const auto newPress = ToolkitFunction<NewPress>("gtk_gesture_multi_press_new");
    static const auto setButton = ToolkitFunction<SetButton>("gtk_gesture_single_set_button");
    static const auto setPhase = ToolkitFunction<SetPhase>("gtk_event_controller_set_propagation_phase");
    if (newPress != nullptr && setButton != nullptr && setPhase != nullptr) {
        m_clickLook = newPress(m_window);
        setButton(m_clickLook, 1);
        setPhase(m_clickLook, 1);  // GTK_PHASE_CAPTURE
        ConnectToolkitSignal(m_clickLook, "pressed", &CTreeKeyHold::OnWindowPress, this);
    }
    // A rebuild during the load takes the row of a click kept with it.
    m_tree.Bind(wxEVT_TREE_DELETE_ITEM, &CTreeKeyHold::OnItemDeleted, this);
}

CTreeKeyHold::~CTreeKeyHold() {
    using Unref = void (*)(void*);
    static const auto unref = ToolkitFunction<Unref>("g_object_unref");
    if (m_clickLook != nullptr && unref != nullptr) unref(m_clickLook);
    m_tree.Unbind(wxEVT_TREE_DELETE_ITEM, &CTreeKeyHold::OnItemDeleted, this);
    using Remove = void (*)(unsigned);
    static const auto remove = ToolkitFunction<Remove>("gtk_key_snooper_remove");
    if (m_snooper != 0 && remove != nullptr) remove(m_snooper);
    DropHeld();
}

void CTreeKeyHold::Hold() { m_holding = true; }

void CTreeKeyHold::GiveToTree() {
    if (m_giving) return;
    if (!m_holding && !m_click) {
        // Keys that came while no control had them, for no click since: none was for the tree.
        DropHeld();
        return;
    }
    if (m_held.empty() && !m_click) {
        m_holding = false;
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
    m_holding = false;
    DropHeld();
}

void CTreeKeyHold::Give() {
    while (m_holding || m_click) {
        // A key given started another load: the rest waits for its end.
        if (!m_tree.IsEnabled()) return;
        if (m_click) {
            GiveClick();
            continue;
        }
        if (m_held.empty()) {
            m_holding = false;
            return;
        }
        if (!TreeHasKeys()) {
            Drop();
            return;
        }
        const HeldKey key = m_held.front();
        m_held.erase(m_held.begin());
        // To the window, which gives it to the tree that has its keys and does what it does with
        // a key the tree leaves (Tab moves on), as with a key pressed now; a menu or a modal
        // window it brings up drops the rest.
        static_cast<void>(DeliverHeldToolkitKey(m_window, key.event));
        FreeEvent(key.event);
    }
}

bool CTreeKeyHold::TreeHasKeys() const {
    void* focus = ToolkitFocusWidget(m_window);
    return m_frame.IsActive() && !SomethingGrabsKeys() && focus != nullptr &&
           ToolkitWidgetWithin(focus, m_tree.GetHandle());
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

void CTreeKeyHold::DropHeld() {
    for (const HeldKey& key : m_held) FreeEvent(key.event);
    m_held.clear();
    m_click.reset();
    m_clickedAt.reset();
}

void CTreeKeyHold::ClickElsewhere(std::uint32_t time) {
    const bool typedAfter = std::any_of(m_held.begin(), m_held.end(), [time](const HeldKey& held) {
        return held.press && static_cast<std::int32_t>(held.time - time) >= 0;
    });
    if (!typedAfter || m_clickedAt) return;
    m_clickedAt = time;
    // The control under the pointer takes the keys as the press goes on to it.
    m_frame.CallAfter([this] { GiveToClicked(); });
}

void CTreeKeyHold::GiveToClicked() {
    if (!m_clickedAt) return;
    const std::uint32_t time = *m_clickedAt;
    m_clickedAt.reset();
    std::vector<HeldKey> held;
    held.swap(m_held);
    void* focus = ToolkitFocusWidget(m_window);
    const bool control = m_frame.IsActive() && !SomethingGrabsKeys() && focus != nullptr &&
                         !ToolkitWidgetWithin(focus, m_tree.GetHandle());
    for (const HeldKey& key : held) {
        if (control && static_cast<std::int32_t>(key.time - time) >= 0) {
            static_cast<void>(DeliverHeldToolkitKey(m_window, key.event));
        }
        FreeEvent(key.event);
    }
    // The keys are in a control now: what comes goes there.
    if (control) m_holding = false;
}

void CTreeKeyHold::OnWindowPress(void*, int, double, double, void* data) {
    using Current = void* (*)();
    static const auto current = ToolkitFunction<Current>("gtk_get_current_event");
    void* event = current == nullptr ? nullptr : current();
    if (event == nullptr) return;
    static_cast<CTreeKeyHold*>(data)->TakeClick(event);
    FreeEvent(event);
}

void CTreeKeyHold::TakeClick(void* event) {
    if (TypeOf(event) != BUTTON_PRESS) return;
    const std::optional<wxPoint> at = LeftButtonAt(event);
    if (!at) return;
    // A press soon after the one before, near it, is the second of a double click, as the
    // desktop's settings tell.
    const std::uint32_t time = TimeOf(event);
    static const int doubleTime = ClickSetting("gtk-double-click-time", 400);
    static const int doubleDistance = ClickSetting("gtk-double-click-distance", 5);
    const bool second = m_lastPress && time - m_lastPress->time <= static_cast<std::uint32_t>(doubleTime) &&
                        std::abs(at->x - m_lastPress->at.x) <= doubleDistance &&
                        std::abs(at->y - m_lastPress->at.y) <= doubleDistance;
    m_lastPress = second ? std::nullopt : std::optional<Press>(Press{time, *at});
    if (m_tree.IsEnabled() || SomethingElseGrabs(m_tree)) return;
    using EventWidget = void* (*)(void*);
    static const auto widgetOf = ToolkitFunction<EventWidget>("gtk_get_event_widget");
    if (widgetOf == nullptr) return;
    if (!ToolkitWidgetWithin(widgetOf(event), m_tree.GetHandle())) {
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

void CTreeKeyHold::DropRepeatsOf(unsigned key) {
    const auto repeat = [key](const HeldKey& held) { return held.key == key && held.press && held.repeat; };
    for (const HeldKey& held : m_held) {
        if (repeat(held)) FreeEvent(held.event);
    }
    m_held.erase(std::remove_if(m_held.begin(), m_held.end(), repeat), m_held.end());
}

bool CTreeKeyHold::PressOfKeyWaits(unsigned key) const {
    for (auto held = m_held.rbegin(); held != m_held.rend(); ++held) {
        if (held->key == key) return held->press;
    }
    return false;
}

int CTreeKeyHold::OnKey(void* grabWidget, void* event, void* data) {
    return static_cast<CTreeKeyHold*>(data)->TakeKey(grabWidget, event);
}

int CTreeKeyHold::TakeKey(void* grabWidget, void* event) {
    const int type = TypeOf(event);
    unsigned key = 0, state = 0;
    if ((type != KEY_PRESS && type != KEY_RELEASE) || !KeyOf(event, key, state)) return 0;
    const bool press = type == KEY_PRESS;
    const auto down = std::find(m_down.begin(), m_down.end(), key);
    const bool repeat = press && down != m_down.end();
    if (press && !repeat) m_down.push_back(key);
    if (!press && down != m_down.end()) m_down.erase(down);

    void* focus = ToolkitFocusWidget(m_window);
    // The load leaves no control with the keys: a click the window manager passes on late may
    // still give one of them the keys.
    const bool noOneHasKeys = !m_tree.IsEnabled() && focus == nullptr;
    if (!m_holding && !noOneHasKeys && !m_clickedAt) return 0;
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
    if (!m_clickedAt && focus != nullptr && (m_held.empty() || !ToolkitWidgetWithin(focus, m_tree.GetHandle()))) {
        return 0;
    }
    if (repeat && PressOfKeyWaits(key)) return 1;  // the key's press waits already
    if (!press) {
        // Let go: the key stops where it is. A release whose press is not held goes its usual way.
        DropRepeatsOf(key);
        if (std::none_of(m_held.begin(), m_held.end(), [key](const HeldKey& held) { return held.key == key; })) {
            return 0;
        }
    }
    using Copy = void* (*)(const void*);
    static const auto copy = ToolkitFunction<Copy>("gdk_event_copy");
    if (copy == nullptr) return 0;
    m_held.push_back({copy(event), key, TimeOf(event), press, repeat});
    return 1;  // the window moves no keys into the form with it
}

}  // namespace kx
