#include "shell/tree_key_hold.h"

#include <wx/toplevel.h>

#include "gui/gtk_calls.h"

namespace kx {
namespace {

constexpr int KEY_PRESS = 8, KEY_RELEASE = 9;  // GDK_KEY_PRESS, GDK_KEY_RELEASE
constexpr unsigned CONTROL_MASK = 1u << 2, ALT_MASK = 1u << 3;   // GDK_CONTROL_MASK, GDK_MOD1_MASK
constexpr unsigned F1 = 0xffbe, F35 = 0xffe0;                    // GDK_KEY_F1 .. GDK_KEY_F35
constexpr unsigned FIRST_MODIFIER = 0xffe1, LAST_MODIFIER = 0xffee;  // GDK_KEY_Shift_L .. Hyper_R

int TypeOf(const void* event) {
    using Type = int (*)(const void*);
    static const auto type = ToolkitFunction<Type>("gdk_event_get_event_type");
    return type == nullptr ? -1 : type(event);
}

/// Whether the toolkit's key event is one the tree takes: no command key (Ctrl, Alt, a function
/// key) and no modifier key alone.
bool IsTreeKey(const void* event) {
    using KeyOf = int (*)(const void*, unsigned*);
    using StateOf = int (*)(const void*, unsigned*);
    static const auto keyOf = ToolkitFunction<KeyOf>("gdk_event_get_keyval");
    static const auto stateOf = ToolkitFunction<StateOf>("gdk_event_get_state");
    unsigned key = 0, state = 0;
    if (keyOf == nullptr || stateOf == nullptr || keyOf(event, &key) == 0 || stateOf(event, &state) == 0) return false;
    if ((state & (CONTROL_MASK | ALT_MASK)) != 0) return false;
    return !(key >= F1 && key <= F35) && !(key >= FIRST_MODIFIER && key <= LAST_MODIFIER);
}

void FreeEvent(void* event) {
    using Free = void (*)(void*);
    static const auto free = ToolkitFunction<Free>("gdk_event_free");
    if (free != nullptr) free(event);
}

}  // namespace

CTreeKeyHold::CTreeKeyHold(wxTopLevelWindow& frame) : m_window(frame.GetHandle()) {}

CTreeKeyHold::~CTreeKeyHold() {
    StopWatching();
    DropHeld();
}

void CTreeKeyHold::Hold() {
    m_holding = true;
    if (m_snooper != 0) return;
    using Install = unsigned (*)(int (*)(void*, void*, void*), void*);
    static const auto install = ToolkitFunction<Install>("gtk_key_snooper_install");
    if (install != nullptr) m_snooper = install(&CTreeKeyHold::OnKey, this);
}

void CTreeKeyHold::Release(bool toTree) {
    m_holding = false;
    StopWatching();
    if (!toTree) {
        DropHeld();
        return;
    }
    // Back in the window's queue, after what came before them and before what comes later; a
    // key that starts another load is met by the next holding with the keys after it.
    using Put = void (*)(const void*);
    static const auto put = ToolkitFunction<Put>("gdk_event_put");
    std::vector<void*> held;
    held.swap(m_held);
    for (void* event : held) {
        if (put != nullptr) put(event);
        FreeEvent(event);
    }
}

void CTreeKeyHold::StopWatching() {
    using Remove = void (*)(unsigned);
    static const auto remove = ToolkitFunction<Remove>("gtk_key_snooper_remove");
    if (m_snooper != 0 && remove != nullptr) remove(m_snooper);
    m_snooper = 0;
}

void CTreeKeyHold::DropHeld() {
    for (void* event : m_held) FreeEvent(event);
    m_held.clear();
}

int CTreeKeyHold::OnKey(void* grabWidget, void* event, void* data) {
    auto* hold = static_cast<CTreeKeyHold*>(data);
    // Only the keys of the main window that no control takes: once the author has clicked into
    // the form, what is typed goes there.
    if (!hold->m_holding || grabWidget != hold->m_window || ToolkitFocusWidget(hold->m_window) != nullptr) return 0;
    const int type = TypeOf(event);
    if ((type != KEY_PRESS && type != KEY_RELEASE) || !IsTreeKey(event)) return 0;
    using Copy = void* (*)(const void*);
    static const auto copy = ToolkitFunction<Copy>("gdk_event_copy");
    if (copy == nullptr) return 0;
    hold->m_held.push_back(copy(event));
    return 1;  // the window moves no keys into the form with it
}

}  // namespace kx
