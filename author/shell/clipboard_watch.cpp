#include "shell/clipboard_watch.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/toplevel.h>

#include "gui/gtk_calls.h"

namespace kx {

CClipboardWatch::CClipboardWatch(wxTopLevelWindow& window) : m_window(window) {
    Bind(wxEVT_CLIPBOARD_CHANGED, &CClipboardWatch::OnAnswer, this);
    m_window.Bind(wxEVT_ACTIVATE, &CClipboardWatch::OnActivate, this);
    using Intern = void* (*)(const char*, int);
    using ClipboardOf = void* (*)(void*);
    const auto intern = ToolkitFunction<Intern>("gdk_atom_intern");
    const auto clipboardOf = ToolkitFunction<ClipboardOf>("gtk_clipboard_get");
    if (intern != nullptr && clipboardOf != nullptr) {
        m_clipboard = clipboardOf(intern("CLIPBOARD", 0));
        m_ownerChange = ConnectToolkitSignal(m_clipboard, "owner-change", &OnOwnerChange, this);
    }
    Ask();
}

CClipboardWatch::~CClipboardWatch() {
    m_window.Unbind(wxEVT_ACTIVATE, &CClipboardWatch::OnActivate, this);
    using Disconnect = void (*)(void*, unsigned long);
    const auto disconnect = ToolkitFunction<Disconnect>("g_signal_handler_disconnect");
    if (disconnect != nullptr && m_clipboard != nullptr && m_ownerChange != 0) disconnect(m_clipboard, m_ownerChange);
}

void CClipboardWatch::Ask() {
    if (m_bAsking) {
        m_bAskAgain = true;
        return;
    }
    // The answer comes as an event to this object (none when another question is out: the next
    // change or activation asks again).
    m_bAsking = wxTheClipboard->IsSupportedAsync(this);
}

void CClipboardWatch::OnAnswer(wxClipboardEvent& event) {
    m_bAsking = false;
    m_bPasteable = event.SupportsFormat(wxDataFormat("text/html")) || event.SupportsFormat(wxDataFormat(wxDF_BITMAP));
    if (m_bAskAgain) {
        m_bAskAgain = false;
        Ask();
    }
}

void CClipboardWatch::OnActivate(wxActivateEvent& event) {
    if (event.GetActive()) Ask();
    event.Skip();
}

void CClipboardWatch::OnOwnerChange(void* /*clipboard*/, void* /*event*/, void* watch) {
    static_cast<CClipboardWatch*>(watch)->Ask();
}

}  // namespace kx
