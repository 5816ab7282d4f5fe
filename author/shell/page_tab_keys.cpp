#include "shell/page_tab_keys.h"

#include <glib-object.h>
#include <wx/toplevel.h>
#include <wx/webview.h>

#include <utility>

#include "gui/gtk_calls.h"
#include "shell/web_kit_view.h"

namespace kx {

CPageTabKeys::CPageTabKeys(wxWebView& browser) {
    WebKitWebView* view = WebKitViewOf(browser);
    wxWindow* top = wxGetTopLevelParent(&browser);
    if (view == nullptr || top == nullptr || top->GetHandle() == nullptr) return;
    m_view = view;
    m_window = top->GetHandle();
    // Connected after the toolkit's own handlers of the page and the window, before their
    // default handling: the page's own Tab handling, the window's move of the keys.
    m_pageKeyHandler = ConnectToolkitSignal(m_view, "key-press-event", &CPageTabKeys::OnPageKey, this);
    m_windowFocusHandler = ConnectToolkitSignal(m_window, "focus", &CPageTabKeys::OnWindowFocus, this);
    m_windowMoveHandler = ConnectToolkitSignal(m_window, "move-focus", &CPageTabKeys::OnWindowMove, this);
}

CPageTabKeys::~CPageTabKeys() {
    for (const auto& [instance, handler] :
         {std::pair{m_view, m_pageKeyHandler}, std::pair{m_window, m_windowFocusHandler},
          std::pair{m_window, m_windowMoveHandler}}) {
        if (handler != 0) g_signal_handler_disconnect(instance, handler);
    }
    Keep(m_pageTab, nullptr);
    Keep(m_movedTab, nullptr);
}

void CPageTabKeys::Keep(void*& slot, void* event) {
    FreeToolkitEvent(slot);
    slot = event;
}

bool CPageTabKeys::KeysInPage() const { return ToolkitWidgetWithin(ToolkitFocusWidget(m_window), m_view); }

int CPageTabKeys::OnPageKey(void*, void*, void* self) {
    auto& keys = *static_cast<CPageTabKeys*>(self);
    if (ToolkitEventIsTabKey()) keys.Keep(keys.m_pageTab, ToolkitKeyPressNowCopy());
    return 0;  // the page has the key as before
}

int CPageTabKeys::OnWindowFocus(void* window, int direction, void* self) {
    auto& keys = *static_cast<CPageTabKeys*>(self);
    // The page moves the keys on by itself, later than the Tab it had and outside the handling
    // of any event: the move is made here, as the Tab's.
    if (keys.m_moving || keys.m_pageTab == nullptr || !keys.KeysInPage()) return 0;
    if (void* now = ToolkitKeyPressNowCopy(); now != nullptr) {
        FreeToolkitEvent(now);
        return 0;
    }
    keys.m_moving = true;
    static_cast<void>(MoveToolkitFocusAsKey(window, direction, keys.m_pageTab));
    keys.m_moving = false;
    keys.Keep(keys.m_movedTab, keys.m_pageTab);
    keys.m_pageTab = nullptr;
    return 1;  // moved here, once
}

void CPageTabKeys::OnWindowMove(void* window, int, void* self) {
    auto& keys = *static_cast<CPageTabKeys*>(self);
    if (keys.m_movedTab == nullptr) return;
    void* now = ToolkitKeyPressNowCopy();
    // The Tab the page moved the keys at, left to the window afterwards: wherever the keys are
    // by now (a key typed meanwhile may have taken them back into the page), it moves nothing.
    const bool givenBack = now != nullptr && IsSameToolkitKeyPress(now, keys.m_movedTab);
    FreeToolkitEvent(now);
    if (!givenBack) return;
    g_signal_stop_emission_by_name(window, "move-focus");
    keys.Keep(keys.m_movedTab, nullptr);
}

}  // namespace kx
