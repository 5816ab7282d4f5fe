#include "shell/progress_dlg.h"

#include <wx/gauge.h>
#include <wx/sizer.h>

#include <algorithm>

#include "shell/wx_text.h"

namespace kx {

CProgressDlg::CProgressDlg(wxWindow* /*parent*/) {}

bool CProgressDlg::Create() {
    // Created without a parent, like the class library's modeless dialogs of this kind.
    if (!wxDialog::Create(nullptr, wxID_ANY, WxLiteral(u8"DB 教材の保存中..."), wxDefaultPosition, wxDefaultSize,
                          wxCAPTION)) {
        return false;
    }
    m_progress = new wxGauge(this, 1280, m_nMax > 0 ? m_nMax : 1, wxDefaultPosition,
                             ConvertDialogToPixels(wxSize(192, 10)), wxGA_HORIZONTAL | wxGA_SMOOTH);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_progress, 0, wxALL, ConvertDialogToPixels(wxSize(10, 10)).GetWidth());
    SetSizerAndFit(sizer);
    if (!m_strTitle.empty()) SetTitle(m_strTitle);
    CentreOnScreen();
    Show();
    return true;
}

void CProgressDlg::SetPos(int position) {
    if (m_progress != nullptr) m_progress->SetValue(std::clamp(position, 0, m_progress->GetRange()));
}

int CProgressDlg::GetPos() const { return m_progress != nullptr ? m_progress->GetValue() : 0; }

}  // namespace kx
