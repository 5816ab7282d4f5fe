// The main window's Property Jump window: opened by its command, following the tree's
// selection, destroyed by ID_KX_CLOSE_JUMP and with the main window.
#include "shell/main_frame.h"
#include "shell/property_jump_dlg.h"

namespace kx {

void CMainFrame::OnEditPropertyJump(wxCommandEvent&) {
    if (CPropertyJumpDlg* open = FindPropertyJumpWindow(*this)) {
        open->Show();
        open->Raise();
        open->SetFocus();
        return;
    }
    auto* jump = new CPropertyJumpDlg(*this, *m_pApp);
    jump->RefreshJump();
}

void CMainFrame::RefreshJumpWindow() {
    CPropertyJumpDlg* jump = FindPropertyJumpWindow(*this);
    if (jump == nullptr) return;
    wxWindow* focus = wxWindow::FindFocus();
    jump->RefreshJump();
    if (focus != nullptr && wxGetTopLevelParent(focus) == this && wxWindow::FindFocus() != focus) focus->SetFocus();
}

void CMainFrame::OnCloseJump(wxCommandEvent&) { DestroyJumpWindow(); }

void CMainFrame::DestroyJumpWindow() {
    if (CPropertyJumpDlg* jump = FindPropertyJumpWindow(*this)) jump->Destroy();
}

}  // namespace kx
