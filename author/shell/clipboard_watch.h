// What the clipboard holds for the paste command, learnt without waiting for the clipboard's
// owner: the command's state is asked at every pause of the program, and a question to the
// owner would run a loop of its own there, in which the author's clicks and keys are put aside
// (and, on a loaded desktop, lost).
#pragma once

#include <wx/event.h>

class wxClipboardEvent;
class wxTopLevelWindow;

namespace kx {

/// Asks the clipboard's owner in the background what it offers: at once, whenever the clipboard
/// changes hands, and whenever window becomes the active window (a desktop that does not report
/// the clipboard's changes). The last answer stays until the next one comes.
class CClipboardWatch : public wxEvtHandler {
public:
    explicit CClipboardWatch(wxTopLevelWindow& window);
    ~CClipboardWatch() override;
    CClipboardWatch(const CClipboardWatch&) = delete;
    CClipboardWatch& operator=(const CClipboardWatch&) = delete;

    /// Whether the clipboard offered an HTML fragment or a picture when it last answered.
    [[nodiscard]] bool HoldsPasteableContent() const { return m_bPasteable; }
    /// Asks again; a question asked while one is out is asked once it is answered.
    void Ask();

private:
    void OnAnswer(wxClipboardEvent& event);
    void OnActivate(wxActivateEvent& event);
    static void OnOwnerChange(void* clipboard, void* event, void* watch);

    wxTopLevelWindow& m_window;
    bool m_bPasteable = false;
    bool m_bAsking = false;
    bool m_bAskAgain = false;
    void* m_clipboard = nullptr;
    unsigned long m_ownerChange = 0;
};

}  // namespace kx
