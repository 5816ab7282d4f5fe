// The modeless progress dialog of long document operations.
#pragma once

#include <wx/dialog.h>
#include <wx/string.h>

#include <optional>

#include "gui/command_wait.h"

class wxGauge;

namespace kx {

/// A progress bar in a small window, without any button unless m_bCancellable is set: then a
/// Cancel button (and the close box) asks the operation to stop, which it learns from
/// IsCancelled at its next step. Without it, a close request is refused: the window goes only
/// with its operation.
/// The caller sets m_nMax (and m_strTitle when wanted), calls Create, updates the position and
/// destroys the window when the operation ends. It pumps no messages of its own; while it is
/// shown, the windows shown before it are held (see HeldWindows): the operation waits in it.
class CProgressDlg : public wxDialog {
public:
    /// The window is made without a parent whatever parent is given, as the operations make it.
    explicit CProgressDlg(wxWindow* parent = nullptr);

    /// Makes and shows a window of the caption and range given; nothing when it could not be made.
    static CProgressDlg* Open(const wxString& title, int maximum);

    /// Makes and shows the window: range 0 .. m_nMax, the caption m_strTitle unless it is empty
    /// ("DB 教材の保存中..." then). False when the window could not be made.
    bool Create();
    /// Lets the held windows go with the window.
    bool Destroy() override;
    /// The position, held within the range.
    void SetPos(int position);
    [[nodiscard]] int GetPos() const;
    /// Whether the author pressed Cancel.
    [[nodiscard]] bool IsCancelled() const { return m_bCancelled; }

    int m_nMax = 0;
    wxString m_strTitle;
    bool m_bCancellable = false;
    wxGauge* m_progress = nullptr;

private:
    bool m_bCancelled = false;
    std::optional<HeldWindows> m_held;
};

}  // namespace kx
