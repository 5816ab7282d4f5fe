/*
 * Keeps one flag, whether the clipboard's formats include a picture or HTML, current without
 * waiting for the owner. Construction, an owner change and the window's activation lead to Ask,
 * which numbers the question and sends it; the flag changes only in OnAnswer, when the reply
 * arrives. Until then readers see the previous answer.
 */
#include "shell/clipboard_watch.h"

#include <wx/toplevel.h>

#include "gui/gtk_calls.h"
#include "shell/clipboard_questions.h"

#include <glib-object.h>

namespace kx {

CClipboardWatch::CClipboardWatch(wxTopLevelWindow& window)
    : m_window(window), m_self(std::make_shared<CClipboardWatch*>(this)) {
    m_window.Bind(wxEVT_ACTIVATE, &CClipboardWatch::OnActivate, this);
    m_clipboard = ToolkitClipboard();
    if (m_clipboard != nullptr) m_ownerChange = ConnectToolkitSignal(m_clipboard, "owner-change", &OnOwnerChange, this);
    Ask();
}

CClipboardWatch::~CClipboardWatch() {
    m_window.Unbind(wxEVT_ACTIVATE, &CClipboardWatch::OnActivate, this);
    // The handler was given a bare this, so it must not outlive the watch.
    if (m_clipboard != nullptr && m_ownerChange != 0) g_signal_handler_disconnect(m_clipboard, m_ownerChange);
}

void CClipboardWatch::Ask() {
    const unsigned long question = ++m_asked;
    const std::weak_ptr<CClipboardWatch*> watch = m_self;
    AskClipboardFormats([watch, question](const std::vector<wxDataFormat>& formats) {
        if (const std::shared_ptr<CClipboardWatch*> alive = watch.lock()) (*alive)->OnAnswer(question, formats);
    });
}

void CClipboardWatch::OnAnswer(unsigned long question, const std::vector<wxDataFormat>& formats) {
    // An earlier question answered late (an owner the toolkit gave up on) tells of an owner
    // that is gone.
    if (question < m_answered) return;
    // If question 2 is answered before 1, m_answered is 2 and the late 1 is dropped.
    m_answered = question;
    m_bPasteable = FirstOffered(formats, ClipboardPictureFormats()) || FirstOffered(formats, {wxDataFormat("text/html")});
}

void CClipboardWatch::OnActivate(wxActivateEvent& event) {
    if (event.GetActive()) Ask();
    event.Skip();
}

void CClipboardWatch::OnOwnerChange(void* /*clipboard*/, void* /*event*/, void* watch) {
    static_cast<CClipboardWatch*>(watch)->Ask();
}

}  // namespace kx
