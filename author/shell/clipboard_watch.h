// What the clipboard holds for the paste command, learnt without waiting for the clipboard's
// owner: the command's state is asked at every pause of the program, and a question to the
// owner would run a loop of its own there, in which the author's clicks and keys are put aside
// (and, on a loaded desktop, lost).
#pragma once

#include <wx/dataobj.h>
#include <wx/event.h>

#include <memory>
#include <vector>

class wxTopLevelWindow;

namespace kx {

/// Asks the clipboard's owner in the background what it offers: at once, whenever the clipboard
/// changes hands, and whenever window becomes the active window (a desktop that does not report
/// the clipboard's changes). Each question goes out at once, whatever questions are still out
/// (one to an owner that never answers is given up by the toolkit only after 30 s); the answer
/// to the latest question that has been answered stays until a later one comes.
class CClipboardWatch {
public:
    explicit CClipboardWatch(wxTopLevelWindow& window);
    ~CClipboardWatch();
    CClipboardWatch(const CClipboardWatch&) = delete;
    CClipboardWatch& operator=(const CClipboardWatch&) = delete;

    /// Whether the clipboard offered an HTML fragment or a picture when it last answered.
    [[nodiscard]] bool HoldsPasteableContent() const { return m_bPasteable; }
    /// Asks again.
    void Ask();

private:
    void OnAnswer(unsigned long question, const std::vector<wxDataFormat>& formats);
    void OnActivate(wxActivateEvent& event);
    static void OnOwnerChange(void* clipboard, void* event, void* watch);

    wxTopLevelWindow& m_window;
    bool m_bPasteable = false;
    /// The number of the last question asked, and of the latest one answered.
    unsigned long m_asked = 0;
    unsigned long m_answered = 0;
    /// Lives as long as the watch: an answer that comes after it is gone finds it expired.
    std::shared_ptr<CClipboardWatch*> m_self;
    void* m_clipboard = nullptr;
    unsigned long m_ownerChange = 0;
};

}  // namespace kx
