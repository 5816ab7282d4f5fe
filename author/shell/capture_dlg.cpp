#include "shell/capture_dlg.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "gui/gtk_calls.h"
#include "shell/capture_scroll_view.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

wxString PromptText() { return WxLiteral(u8"マウスのドラック操作で、切り出す矩形領域を設定してください..."); }

}  // namespace

CCaptureDlg::CCaptureDlg(wxWindow* parent, const wxBitmap& picture)
    : wxDialog(parent, wxID_ANY, WxLiteral(u8"キャプチャ - Kexomind Author"), wxPoint(0, 0), wxDefaultSize,
               wxCAPTION | wxRESIZE_BORDER),
      m_picture(picture) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    ok->Disable();
    auto* selectAll = new wxButton(this, IDC_SELECT_ALL, WxLiteral(u8"すべて選択(&A)"));
    auto* clear = new wxButton(this, IDC_CLEAR_SELECTION, WxLiteral(u8"選択解除(&E)"));
    selectAll->SetToolTip(WxLiteral(u8"イメージ全体を選択します。"));
    clear->SetToolTip(WxLiteral(u8"イメージの選択を解除します。"));
    row->Add(new wxButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")), 0, wxRIGHT, 4);
    row->Add(ok, 0, wxRIGHT, 12);  // the desktop's order: Cancel, then OK
    row->Add(selectAll, 0, wxRIGHT, 4);
    row->Add(clear, 0, wxRIGHT, 12);
    m_status = new wxStaticText(this, IDC_STATUS, PromptText(), wxDefaultPosition, wxDefaultSize,
                                wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE | wxBORDER_SUNKEN);
    m_status->SetMinSize(wxSize(m_status->GetBestSize().x + 240, -1));
    row->Add(m_status, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxALL, 6);
    // The view takes the place of this placeholder when the dialog starts.
    m_placeholder = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxSize(320, 200));
    m_placeholder->Hide();
    top->Add(m_placeholder, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(top);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_pView->SelectAll(); }, IDC_SELECT_ALL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_pView->ClearSelection(); }, IDC_CLEAR_SELECTION);
}

int CCaptureDlg::ShowModal() {
    if (m_pView == nullptr) OnInitDialog();
    // The author asked for the dialog a moment ago, but the main window went out of the way
    // meanwhile and the window manager may have given the keys to another program's window: the
    // dialog takes them once it is on the screen, so that Escape and Return reach it; with the
    // time of the asking, which a later click of the author's on another program overrules.
    CallAfter([this] { static_cast<void>(ActivateToolkitWindowAsAsked(GetHandle())); });
    return wxDialog::ShowModal();
}

void CCaptureDlg::OnInitDialog() {
    m_pView = new CCaptureScrollView(this, IDC_VIEW, m_picture, wxDefaultPosition, m_placeholder->GetSize());
    GetSizer()->Replace(m_placeholder, m_pView);
    m_placeholder->Destroy();
    m_placeholder = nullptr;
    m_pView->SetAreaListener([this](const AreaRect& area) { OnAreaChanged(area); });
    m_rcArea = {};
    m_pView->SetAreaRect(0, m_rcArea);
    m_pView->SetActiveArea(0);
    // Over the whole screen but its panels, from its top-left corner.
    const int display = wxDisplay::GetFromWindow(GetParent() != nullptr ? GetParent() : this);
    SetSize(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea());
    Layout();
    Raise();
}

void CCaptureDlg::OnAreaChanged(const AreaRect& area) {
    const bool exists = !(area.left == 0 && area.top == 0 && area.right == 0 && area.bottom == 0);
    Button(wxID_OK)->Enable(exists);
    Button(IDC_CLEAR_SELECTION)->Enable(exists);
    if (exists) {
        m_status->SetLabel(wxString::Format(WxLiteral(u8"原点座標: %d, %d    幅: %d  高さ: %d"), area.left, area.top,
                                            area.right - area.left, area.bottom - area.top));
    } else {
        m_status->SetLabel(PromptText());
    }
}

void CCaptureDlg::OnOk() {
    m_rcArea = m_pView->GetAreaRect(0);
    if (m_rcArea.right <= m_rcArea.left || m_rcArea.bottom <= m_rcArea.top) {
        wxBell();
        return;
    }
    EndModal(wxID_OK);
}

wxButton* CCaptureDlg::Button(int id) const { return dynamic_cast<wxButton*>(FindWindow(id)); }

wxString CCaptureDlg::StatusText() const { return m_status->GetLabel(); }

}  // namespace kx
