#include "gui/command_wait.h"

#include <wx/dialog.h>
#include <wx/dnd.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <list>
#include <utility>
#include <vector>

#include "gui/conversion_keys.h"
#include "gui/gtk_calls.h"
#include "gui/input_after_wait.h"
#include "gui/input_method_key_order.h"
#include "gui/stale_key_repeats.h"
#include "gui/toolkit_input.h"

// Xlib's macros (None, Success, ...) stay in this file.
#include <gtk/gtk.h>
#include <gdk/gdkx.h>

namespace kx {
namespace {

/// One hold: the windows it holds, the dialog whose modal wait it lasts for (if any), and the
/// window the command waits in, which it never holds (if any) with the toolkit's group that
/// keeps that window apart from the modal windows' grabs (null when another hold keeps it so).
struct Hold {
    unsigned long number = 0;
    std::vector<wxWeakRef<wxWindow>> windows;
    bool forDialog = false;
    wxWeakRef<wxWindow> dialog;
    wxWeakRef<wxWindow> own;
    void* apart = nullptr;
    /// The toolkit's stop of the input to the windows (a modal dialog's own modal wait stops it
    /// already).
    void* stop = nullptr;
    /// The windows the command showed during the wait (its own windows too), each with the
    /// toolkit's group that keeps it apart from the stop.
    std::vector<std::pair<wxWeakRef<wxWindow>, void*>> later;
    /// The widgets of the held windows whose tooltips the hold stopped (the toolkit shows a
    /// tooltip where the pointer rests whatever stops the input).
    std::vector<void*> quietTips;
};

/// What the holds of the program know; used on the user-interface thread only.
struct HoldState {
    std::list<Hold> holds;
    unsigned long lastHold = 0;
    /// The timers that fell due on a held window, to fire once no window is held.
    std::vector<wxWeakRef<wxTimer>> putOff;
    /// The timers that only draw: owner and id.
    std::vector<std::pair<const wxEvtHandler*, int>> drawing;
};

HoldState& State() {
    static HoldState state;
    return state;
}

/// Whether the dialog is on the screen in its modal wait: its window is shown and modal, whether
/// wx runs its loop or the toolkit does (a message box, the colour chooser). A dialog that
/// another hook answered in its place never shows; one shown later without a modal wait is not
/// modal. Only the window's own calls are made, so that a dialog on its way out is never asked
/// as a dialog.
bool IsWaitingIn(const wxWindow& dialog) { return ToolkitWindowShownModal(dialog.GetHandle()); }

/// A window on its way out is no dialog to wait in any more.
void ForgetDialog(const wxObject* window) {
    for (Hold& hold : State().holds) {
        if (hold.forDialog && static_cast<const wxObject*>(hold.dialog.get()) == window) hold.dialog = nullptr;
    }
}

bool IsActive(const Hold& hold) { return !hold.forDialog || (hold.dialog && IsWaitingIn(*hold.dialog)); }

bool AnyActive() {
    const auto& holds = State().holds;
    return std::any_of(holds.begin(), holds.end(), IsActive);
}

/// Whether window is one some command waits in: the one it began the wait in, or one it showed
/// during the wait.
bool IsOwnWindow(const wxWindow* window) {
    const auto& holds = State().holds;
    return std::any_of(holds.begin(), holds.end(), [window](const Hold& hold) {
        return hold.own.get() == window ||
               std::any_of(hold.later.begin(), hold.later.end(), [window](const auto& l) { return l.first.get() == window; });
    });
}

/// Whether window was among those shown when some hold began.
bool IsAmongHeld(const wxWindow* window) {
    const auto& holds = State().holds;
    return std::any_of(holds.begin(), holds.end(), [window](const Hold& hold) {
        return std::any_of(hold.windows.begin(), hold.windows.end(),
                           [window](const wxWeakRef<wxWindow>& held) { return held.get() == window; });
    });
}

/// A window of the program coming on the screen during a command's wait: the command showed it
/// (nothing else runs meanwhile), so it is the command's own and takes the author's input, apart
/// from the toolkit's stop, until that wait is over. A modal window stops the input itself, and a
/// popup (a menu, a tooltip) belongs to a window already there.
void OnToolkitWindowMapped(void* handle, void*) {
    auto& holds = State().holds;
    const auto waiting = std::find_if(holds.rbegin(), holds.rend(), [](const Hold& hold) { return !hold.forDialog; });
    if (waiting == holds.rend() || !IsPlainToolkitWindow(handle)) return;
    const auto shown = std::find_if(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
                                    [handle](const wxWindow* window) { return window->GetHandle() == handle; });
    if (shown == wxTopLevelWindows.end() || IsOwnWindow(*shown) || IsAmongHeld(*shown)) return;
    waiting->later.emplace_back(*shown, SetToolkitWindowApart(handle));
}

/// A message box or a question (one of the program's own too) coming on the screen takes no key
/// given before: typed ahead for the window that had the keys then (or kept during a command's
/// wait for after it), a Return or an Escape would answer a box the author had not seen.
void OnToolkitWindowMappedForKeys(void* handle, void*) {
    if (IsToolkitQuestion(handle)) static_cast<void>(DropKeysGivenBefore(handle));
}

/// A window of the program about to come on the screen while a command waits in a window of its
/// own (its progress window): what the command shows (a message, a question) stays above that
/// window, which would cover it otherwise.
void OnToolkitWindowRealized(void* handle, void*) {
    auto& holds = State().holds;
    const auto waiting = std::find_if(holds.rbegin(), holds.rend(), [](const Hold& hold) {
        return !hold.forDialog && hold.own && hold.own->IsShown() && hold.own->GetHandle() != nullptr;
    });
    // A message box stands over the window the program gave it (KeepMessageBoxesOverTheirOwners),
    // not over a progress window that goes once the box is answered.
    if (waiting == holds.rend() || !IsTopLevelToolkitWindow(handle) || IsToolkitMessageBox(handle)) return;
    KeepToolkitWindowAbove(handle, waiting->own->GetHandle());
}

/// The last command's wait is over: what the author gave during it and the program reads only
/// now (a close request the window manager sent late, clicks given while the command went on
/// without reading them) is dropped, so that it does not act on what follows the command. The
/// display is asked its time through any window of the program on it.
void MarkCommandWaitsOver() {
    for (const wxWindow* window : wxTopLevelWindows) {
        if (!window->IsBeingDeleted() && window->GetHandle() != nullptr &&
            DropInputGivenUntilNow(window->GetHandle())) {
            return;
        }
    }
}

bool IsHeld(const wxWindow* window) {
    if (window == nullptr || IsOwnWindow(window)) return false;
    for (const Hold& hold : State().holds) {
        if (!IsActive(hold)) continue;
        for (const wxWeakRef<wxWindow>& held : hold.windows) {
            if (held.get() == window) return true;
        }
    }
    return false;
}

/// The display's window of a top-level window; 0 when it has none (yet).
unsigned long DisplayWindowOf(const wxWindow& window) {
    GdkWindow* shown = window.GetHandle() != nullptr ? gtk_widget_get_window(window.GetHandle()) : nullptr;
    return GDK_IS_X11_WINDOW(shown) ? gdk_x11_window_get_xid(shown) : 0;
}

/// The display's window of the first window hold holds that is shown: the window the author's
/// keys went to before the wait; 0 when there is none.
unsigned long KeysBeforeTheWait(const Hold& hold) {
    for (const wxWeakRef<wxWindow>& held : hold.windows) {
        if (held && held->IsShown() && !held->IsBeingDeleted() && !IsOwnWindow(held.get())) return DisplayWindowOf(*held);
    }
    return 0;
}

/// Where a key given during a command's wait goes (see KeepKeysDuringWaits): text typed ahead is
/// kept for the window that has the keys once the wait is over. A key given to a held window
/// goes to it then; one given to the window the command waits in (a progress window shown over
/// the author's typing), but for its cancel key, goes to the window held before it; the windows
/// the command shows meanwhile (a question, a prompt) take their keys now.
unsigned long WindowForKeptKey(unsigned long display, bool escape) {
    const auto& holds = State().holds;
    const bool commandWaits =
        std::any_of(holds.begin(), holds.end(), [](const Hold& hold) { return !hold.forDialog; });
    if (!commandWaits || display == 0) return 0;
    const auto target = std::find_if(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
                                     [display](const wxWindow* window) { return DisplayWindowOf(*window) == display; });
    if (target == wxTopLevelWindows.end()) return 0;
    if (IsHeld(*target)) return display;
    const bool waitedIn = std::any_of(holds.begin(), holds.end(), [&](const Hold& hold) { return hold.own.get() == *target; });
    if (escape || !waitedIn) return 0;
    for (const Hold& hold : holds) {
        if (const unsigned long before = KeysBeforeTheWait(hold); before != 0) return before;
    }
    return 0;
}

/// Fires, once, each put-off timer that is not running any more (a running one falls due again
/// by itself).
void FirePutOffTimers() {
    std::vector<wxWeakRef<wxTimer>> timers;
    timers.swap(State().putOff);
    for (const wxWeakRef<wxTimer>& timer : timers) {
        if (timer && !timer->IsRunning()) timer->StartOnce(1);
    }
}

/// The windows shown now.
std::vector<wxWeakRef<wxWindow>> ShownTopLevelWindows() {
    std::vector<wxWeakRef<wxWindow>> windows;
    for (wxWindow* window : wxTopLevelWindows) {
        // A modal dialog about to show is not shown yet: it is what the wait is in.
        if (window->IsShown() && !window->IsBeingDeleted()) windows.emplace_back(window);
    }
    return windows;
}

bool IsInHeldWindow(const wxWindow* window) {
    return window != nullptr && IsHeld(wxGetTopLevelParent(const_cast<wxWindow*>(window)));
}

/// The window an event from the author's hand is aimed at: the window itself, or for a menu
/// command the window of its menu or tool bar; null for a command the program sends itself.
const wxWindow* InputTarget(const wxEvent& event) {
    wxObject* object = event.GetEventObject();
    if (event.GetEventType() == wxEVT_MENU) {
        if (auto* menu = wxDynamicCast(object, wxMenu)) {
            const wxMenu* top = menu;
            while (top->GetParent() != nullptr) top = top->GetParent();
            if (top->GetWindow() != nullptr) return top->GetWindow();
            return top->GetInvokingWindow();
        }
        return wxDynamicCast(object, wxToolBarBase);
    }
    return wxDynamicCast(object, wxWindow);
}

/// The events that only the author's hand (or the window manager or desktop on the author's
/// behalf) makes: a held window takes none of them.
bool IsFromTheAuthor(wxEventType type) {
    static const wxEventType kTypes[] = {
        wxEVT_CLOSE_WINDOW,   wxEVT_DROP_FILES,   wxEVT_MENU,         wxEVT_KEY_DOWN,     wxEVT_KEY_UP,
        wxEVT_CHAR,           wxEVT_CHAR_HOOK,    wxEVT_LEFT_DOWN,    wxEVT_LEFT_UP,      wxEVT_LEFT_DCLICK,
        wxEVT_MIDDLE_DOWN,    wxEVT_MIDDLE_UP,    wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN,  wxEVT_RIGHT_UP,
        wxEVT_RIGHT_DCLICK,   wxEVT_AUX1_DOWN,    wxEVT_AUX1_UP,      wxEVT_AUX1_DCLICK,  wxEVT_AUX2_DOWN,
        wxEVT_AUX2_UP,        wxEVT_AUX2_DCLICK,  wxEVT_MOUSEWHEEL,   wxEVT_CONTEXT_MENU,
    };
    return std::find(std::begin(kTypes), std::end(kTypes), type) != std::end(kTypes);
}

/// Refuses what the author does to a held window and puts off the timers of held windows.
class HeldWindowFilter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_DESTROY) ForgetDialog(event.GetEventObject());
        if (!AnyActive()) {
            // The last hold went without a word (its dialog was answered by another hook).
            if (!State().putOff.empty()) FirePutOffTimers();
            return Event_Skip;
        }
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_TIMER) return PutOff(static_cast<wxTimerEvent&>(event));
        if (!IsFromTheAuthor(type) || !IsInHeldWindow(InputTarget(event))) return Event_Skip;
        if (type == wxEVT_CLOSE_WINDOW) {
            auto& close = static_cast<wxCloseEvent&>(event);
            if (!close.CanVeto()) return Event_Skip;  // the desktop's session ends: nothing stops it
            close.Veto();
        }
        return Event_Processed;
    }

private:
    static int PutOff(wxTimerEvent& event) {
        wxTimer& timer = event.GetTimer();
        const wxEvtHandler* owner = timer.GetOwner();
        if (!IsInHeldWindow(wxDynamicCast(owner, wxWindow))) return Event_Skip;
        HoldState& state = State();
        const std::pair<const wxEvtHandler*, int> key{owner, timer.GetId()};
        if (std::find(state.drawing.begin(), state.drawing.end(), key) != state.drawing.end()) return Event_Skip;
        const bool known = std::any_of(state.putOff.begin(), state.putOff.end(),
                                       [&timer](const wxWeakRef<wxTimer>& t) { return t.get() == &timer; });
        if (!known) state.putOff.emplace_back(&timer);
        return Event_Processed;
    }
};

/// Each modal dialog's wait holds the windows shown before it.
class ModalDialogHolds : public wxModalDialogHook {
public:
    ModalDialogHolds() = default;
    ModalDialogHolds(const ModalDialogHolds&) = delete;
    ModalDialogHolds& operator=(const ModalDialogHolds&) = delete;

protected:
    int Enter(wxDialog* dialog) override {
        // Holds of dialogs that never showed (another hook answered them) are dropped here.
        std::erase_if(m_holds, [](const auto& hold) { return !hold.first; });
        m_holds.emplace_back(dialog, HeldWindows::WhileModal(*dialog));
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        // Dialogs close in the reverse order of opening; a dialog another hook kept from opening
        // has no Exit, so its hold goes with the dialog below it.
        const auto entry = std::find_if(m_holds.rbegin(), m_holds.rend(),
                                        [dialog](const auto& hold) { return hold.first.get() == dialog; });
        if (entry == m_holds.rend()) return;
        m_holds.erase(std::prev(entry.base()), m_holds.end());
    }

private:
    std::vector<std::pair<wxWeakRef<wxDialog>, std::unique_ptr<HeldWindows>>> m_holds;
};

}  // namespace

HeldWindows::HeldWindows(wxWindow* ownWindow) {
    HoldState& state = State();
    m_number = ++state.lastHold;
    // The own window is set apart once, by the first hold that waits in it.
    void* apart = nullptr;
    if (ownWindow != nullptr && ownWindow->GetHandle() != nullptr && !IsOwnWindow(ownWindow)) {
        apart = SetToolkitWindowApart(ownWindow->GetHandle());
    }
    std::vector<wxWeakRef<wxWindow>> windows = ShownTopLevelWindows();
    std::vector<void*> quietTips;
    HideToolkitToolTips();
    for (const wxWeakRef<wxWindow>& window : windows) {
        if (!window || window.get() == ownWindow || IsOwnWindow(window.get())) continue;
        const std::vector<void*> stopped = SuspendToolkitToolTips(window->GetHandle());
        quietTips.insert(quietTips.end(), stopped.begin(), stopped.end());
    }
    state.holds.push_back(Hold{.number = m_number,
                               .windows = std::move(windows),
                               .forDialog = false,
                               .dialog = {},
                               .own = ownWindow,
                               .apart = apart,
                               .stop = StopProgramInput(),
                               .later = {},
                               .quietTips = std::move(quietTips)});
}

std::unique_ptr<HeldWindows> HeldWindows::WhileModal(wxDialog& dialog) {
    return std::unique_ptr<HeldWindows>(new HeldWindows(dialog, ModalTag{}));
}

HeldWindows::HeldWindows(wxDialog& dialog, ModalTag) {
    HoldState& state = State();
    m_number = ++state.lastHold;
    state.holds.push_back(Hold{.number = m_number,
                               .windows = ShownTopLevelWindows(),
                               .forDialog = true,
                               .dialog = &dialog,
                               .own = {},
                               .apart = nullptr,
                               .stop = nullptr,
                               .later = {},
                               .quietTips = {}});
}

HeldWindows::~HeldWindows() {
    HoldState& state = State();
    const auto mine = std::find_if(state.holds.begin(), state.holds.end(),
                                   [this](const Hold& hold) { return hold.number == m_number; });
    if (mine != state.holds.end()) {
        Hold ended = std::move(*mine);
        state.holds.erase(mine);
        LetProgramInputGo(ended.stop);
        ResumeToolkitToolTips(ended.quietTips);
        // The windows the command showed stay its own through the wait around this one, if any;
        // else they go back among the others.
        const auto outer = std::find_if(state.holds.rbegin(), state.holds.rend(),
                                        [](const Hold& hold) { return !hold.forDialog; });
        for (auto& [window, group] : ended.later) {
            if (outer != state.holds.rend() && window) {
                outer->later.emplace_back(window, group);
            } else {
                PutToolkitWindowBack(window ? window->GetHandle() : nullptr, group);
            }
        }
        if (ended.apart != nullptr) {
            // Another hold that waits in the same window keeps it apart; else it goes back.
            const auto heir = std::find_if(state.holds.begin(), state.holds.end(), [&ended](const Hold& hold) {
                return ended.own && hold.own.get() == ended.own.get();
            });
            if (heir != state.holds.end()) {
                heir->apart = ended.apart;
            } else {
                PutToolkitWindowBack(ended.own ? ended.own->GetHandle() : nullptr, ended.apart);
            }
        }
        // The end of a modal dialog's wait marks nothing: keys typed ahead after its answer go
        // to the window below, as on every desktop.
        if (!ended.forDialog && outer == state.holds.rend()) {
            MarkCommandWaitsOver();
            // The keys given to the window the wait was in and read after it go with the others.
            std::vector<std::pair<unsigned long, unsigned long>> waitedIn;
            const unsigned long before = KeysBeforeTheWait(ended);
            if (ended.own && before != 0) waitedIn.emplace_back(DisplayWindowOf(*ended.own), before);
            GiveBackKeptKeys(waitedIn);
        }
    }
    if (!AnyActive()) FirePutOffTimers();
}

bool HeldWindows::AnyHeld() { return AnyActive(); }

bool HeldWindows::IsHeld(const wxWindow& window) { return AnyActive() && kx::IsHeld(&window); }

namespace {

/// Files dropped on a window, refused while the window is held.
class FileDropsUnlessHeld : public wxFileDropTarget {
public:
    explicit FileDropsUnlessHeld(wxWindow& window) : m_window(window) {}
    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override { return OnDragOver(x, y, def); }
    wxDragResult OnDragOver(wxCoord, wxCoord, wxDragResult def) override { return Held() ? wxDragNone : def; }
    bool OnDrop(wxCoord, wxCoord) override { return !Held(); }
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override {
        if (Held()) return false;
        auto* names = new wxString[files.size()];  // the event deletes the array
        for (std::size_t i = 0; i < files.size(); ++i) names[i] = files[i];
        wxDropFilesEvent drop(wxEVT_DROP_FILES, static_cast<int>(files.size()), names);
        drop.SetEventObject(&m_window);
        drop.m_pos = wxPoint(x, y);
        return m_window.HandleWindowEvent(drop);
    }

private:
    [[nodiscard]] bool Held() const {
        const wxWindow* top = wxGetTopLevelParent(&m_window);
        return top != nullptr && HeldWindows::IsHeld(*top);
    }
    wxWindow& m_window;
};

}  // namespace

void AcceptDroppedFilesUnlessHeld(wxWindow& window) { window.SetDropTarget(new FileDropsUnlessHeld(window)); }

void LetTimerRunWhileHeld(const wxEvtHandler& owner, int id) {
    HoldState& state = State();
    const std::pair<const wxEvtHandler*, int> key{&owner, id};
    if (std::find(state.drawing.begin(), state.drawing.end(), key) == state.drawing.end()) {
        state.drawing.push_back(key);
    }
}

struct CCommandWaitGuard::Hooks {
    ModalDialogHolds modal;
    HeldWindowFilter filter;
    unsigned long shownWatch = 0;
    unsigned long boxWatch = 0;
};

CCommandWaitGuard::CCommandWaitGuard() : m_hooks(std::make_unique<Hooks>()) {
    m_hooks->modal.Register();
    wxEvtHandler::AddFilter(&m_hooks->filter);
    m_hooks->shownWatch = WhenToolkitWindowsMap(&OnToolkitWindowMapped, nullptr);
    m_hooks->boxWatch = WhenToolkitWindowsMap(&OnToolkitWindowMappedForKeys, nullptr);
    static const bool watchingBoxesGo =
        WhenToolkitWindowsUnmap([](void* window, void*) { ForgetKeysGivenBefore(window); }, nullptr);
    static_cast<void>(watchingBoxesGo);
    WatchInputAfterWaits();
    DropRepeatsOfKeysLetGo();
    GiveConversionKeysToTheInputMethod();
    KeepKeysInOrderThroughTheInputMethod();
    KeepKeysDuringWaits(&WindowForKeptKey);
    static const bool watchingRealize = WhenToolkitWindowsRealize(&OnToolkitWindowRealized, nullptr);
    static_cast<void>(watchingRealize);
}

CCommandWaitGuard::~CCommandWaitGuard() {
    KeepKeysDuringWaits(nullptr);
    GiveBackKeptKeys();
    StopWatchingToolkitWindows(m_hooks->shownWatch);
    StopWatchingToolkitWindows(m_hooks->boxWatch);
    wxEvtHandler::RemoveFilter(&m_hooks->filter);
    m_hooks->modal.Unregister();
}

}  // namespace kx
