// The main window's Property Jump window: opened by its command, following the tree's
// selection, destroyed by ID_KX_CLOSE_JUMP and with the main window.
#include "shell/main_frame.h"
#include "shell/property_jump_dlg.h"

namespace kx {

void CMainFrame::OnEditPropertyJump(wxCommandEvent&) {
    // The window, new or open, comes forward and takes the keys.
    CPropertyJumpDlg* jump = FindPropertyJumpWindow(*this);
    if (jump == nullptr) jump = new CPropertyJumpDlg(*this, *m_pApp);
    jump->Show();
    jump->Raise();
    jump->RefreshJump();
}

void CMainFrame::RefreshJumpWindow() {
    // The window follows the selection behind the main window; the keys stay where they are.
    if (CPropertyJumpDlg* jump = FindPropertyJumpWindow(*this)) jump->RefreshJump();
}

void CMainFrame::OnCloseJump(wxCommandEvent&) { DestroyJumpWindow(); }

void CMainFrame::DestroyJumpWindow() {
    if (CPropertyJumpDlg* jump = FindPropertyJumpWindow(*this)) jump->Destroy();
}

}  // namespace kx
