#include "shell/progress_dlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>

#include <algorithm>

#include "gui/gtk_calls.h"
#include "gui/program_dialogs.h"
#include "gui/wait_window_look.h"
#include "shell/wx_text.h"

namespace kx {

CProgressDlg::CProgressDlg(wxWindow* /*parent*/) {}

CProgressDlg* CProgressDlg::Open(const wxString& title, int maximum) {
    auto* window = new CProgressDlg(nullptr);
    window->m_nMax = maximum;
    window->m_strTitle = title;
    if (window->Create()) return window;
    window->Destroy();
    return nullptr;
}

bool CProgressDlg::Create() {
    // Created without a parent, like the class library's modeless dialogs of this kind.
    if (!wxDialog::Create(nullptr, wxID_ANY, WxLiteral(u8"DB 教材の保存中..."), wxDefaultPosition, wxDefaultSize,
                          wxCAPTION)) {
        return false;
    }
    // It stands over the main window, which it keeps the author from while its operation runs:
    // the window manager keeps it there and brings it forward with the main window, and gives it
    // no keys of another program the author is in.
    if (wxWindow* main = CProgramDialogs::MainWindow()) KeepToolkitWindowOver(GetHandle(), main->GetHandle());
    m_progress = new wxGauge(this, 1280, m_nMax > 0 ? m_nMax : 1, wxDefaultPosition,
                             ConvertDialogToPixels(wxSize(192, 10)), wxGA_HORIZONTAL | wxGA_SMOOTH);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const int margin = ConvertDialogToPixels(wxSize(10, 10)).GetWidth();
    sizer->Add(m_progress, 0, wxALL, margin);
    if (m_bCancellable) {
        auto* cancel = new wxButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル"));
        cancel->Bind(wxEVT_BUTTON, [this, cancel](wxCommandEvent&) {
            m_bCancelled = true;
            cancel->Disable();  // the operation stops at its next step
        });
        sizer->Add(cancel, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, margin);
    }
    SetSizerAndFit(sizer);
    // The window goes only with its operation: its close box and Alt+F4 ask what Cancel asks
    // where it has one, and are refused where it has none (the operation goes on, and the
    // window is what tells the author so).
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (!event.CanVeto()) {
            event.Skip();
            return;
        }
        event.Veto();
        if (auto* cancel = FindWindow(wxID_CANCEL); cancel != nullptr && cancel->IsEnabled()) {
            m_bCancelled = true;
            cancel->Disable();
        }
    });
    if (!m_strTitle.empty()) SetTitle(m_strTitle);
    CProgramDialogs::PlaceOnMainWindow(*this);
    LookAsWaitWindow(*this);
    m_held.emplace(this);
    Show();
    return true;
}

bool CProgressDlg::Destroy() {
    m_held.reset();
    return wxDialog::Destroy();
}

void CProgressDlg::SetPos(int position) {
    if (m_progress != nullptr) m_progress->SetValue(std::clamp(position, 0, m_progress->GetRange()));
}

int CProgressDlg::GetPos() const { return m_progress != nullptr ? m_progress->GetValue() : 0; }

}  // namespace kx
