/*
 * Runs a modal dialog in which up to nine rectangles are edited over a picture. The count must be
 * set before the rectangles, because setting it empties them all. The first ShowModal builds the
 * view and copies the rectangles into it; from then on the view holds the working copy, and the
 * radio buttons only choose which rectangle is active there. The close button copies the view's
 * rectangles back into m_areas, where GetArea reads them.
 */
#include "forms/point_area_dialog.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include <algorithm>

#include "forms/answer_dialog_support.h"
#include "forms/bitmap_scroll_view.h"
#include "path/path_codec.h"
#include "shell/wx_text.h"

namespace kx {

CPointAreaDlg::CPointAreaDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, WxLiteral(u8"ポイント領域の設定 - Kexomind Author"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < MAX_AREAS; ++i) {
        // Only the first button carries wxRB_GROUP, which joins all nine into one exclusive group;
        // i = 8 gets id 1132 and label "&9".
        auto* button = new wxRadioButton(this, IDC_FIRST_AREA + i, wxString::Format("&%d", i + 1), wxDefaultPosition,
                                         wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        button->Disable();
        button->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { OnAreaButton(i); });
        m_buttons[static_cast<std::size_t>(i)] = button;
        row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    }
    row->AddStretchSpacer();
    auto* close = new wxButton(this, wxID_OK, WxLiteral(u8"閉じる(&C)"));
    close->SetDefault();
    row->Add(close, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxEXPAND | wxALL, 6);
    // The view takes the place of this placeholder when the dialog starts.
    m_placeholder = new wxWindow(this, wxID_ANY, wxDefaultPosition, ConvertDialogToPixels(wxSize(300, 180)));
    m_placeholder->Hide();
    top->Add(m_placeholder, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizerAndFit(top);
    // The event is not skipped, so wxDialog's own OK handling does not run and OnClose has to end
    // the dialog itself.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClose(); }, wxID_OK);
}

void CPointAreaDlg::SetAreaCount(int n) {
    // A count of 12 becomes 9 and -1 becomes 0, so an index below the count always fits m_buttons.
    m_nAreaCount = std::clamp(n, 0, MAX_AREAS);
    m_areas.assign(static_cast<std::size_t>(m_nAreaCount), AreaRect{});
}

void CPointAreaDlg::SetArea(int index, const AreaRect& area) {
    if (index < 0 || index >= m_nAreaCount) return;
    m_areas[static_cast<std::size_t>(index)] = area;
}

AreaRect CPointAreaDlg::GetArea(int index) const {
    if (index < 0 || index >= m_nAreaCount) return {};
    return m_areas[static_cast<std::size_t>(index)];
}

int CPointAreaDlg::ShowModal() {
    // The view is built once, so the path, areas and current index must be set before the first
    // run.
    if (m_pView == nullptr) OnInitDialog();
    return wxDialog::ShowModal();
}

void CPointAreaDlg::OnInitDialog() {
    wxSizer* sizer = GetSizer();
    m_pView = new CBitmapScrollView(this, IDC_VIEW, NativePath(m_strImagePath), wxDefaultPosition,
                                    m_placeholder->GetSize());
    // Replace needs the placeholder still in the sizer, so it has to come before Destroy; the view
    // inherits its slot.
    sizer->Replace(m_placeholder, m_pView);
    m_placeholder->Destroy();
    m_placeholder = nullptr;
    for (int i = 0; i < m_nAreaCount; ++i) {
        m_buttons[static_cast<std::size_t>(i)]->Enable();
        m_pView->SetAreaRect(i, m_areas[static_cast<std::size_t>(i)]);
    }
    // With no areas the default index 0 fails this test and nothing is selected. SetValue raises
    // no radio event, so the view is told separately.
    if (m_nCurrentArea >= 0 && m_nCurrentArea < m_nAreaCount) {
        m_buttons[static_cast<std::size_t>(m_nCurrentArea)]->SetValue(true);
        m_pView->SetActiveArea(m_nCurrentArea);
    }
    // Gives the view its real size before it is measured below.
    Layout();
    // Fit the dialog to the figure when it is larger than the view both ways (never past the
    // screen: the view scrolls there).
    const wxSize viewSize = m_pView->GetSize();
    const wxSize figure = m_pView->GetImageSize();
    // A 500x400 figure in a 450x300 view gives dx 50 and dy 100, so the dialog grows by 54 and
    // 104.
    const int dx = figure.GetWidth() - viewSize.GetWidth();
    const int dy = figure.GetHeight() - viewSize.GetHeight();
    if (dx > 0 && dy > 0) {
        wxSize grown = GetSize() + wxSize(dx + 4, dy + 4);
        const int display = wxDisplay::GetFromWindow(this);
        const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
        grown.SetWidth(std::min(grown.GetWidth(), screen.GetWidth()));
        grown.SetHeight(std::min(grown.GetHeight(), screen.GetHeight()));
        SetSize(grown);
    }
}

void CPointAreaDlg::OnAreaButton(int index) {
    if (m_pView != nullptr) m_pView->SetActiveArea(index);
}

void CPointAreaDlg::OnClose() {
    if (m_pView != nullptr) {
        for (int i = 0; i < m_nAreaCount; ++i) m_areas[static_cast<std::size_t>(i)] = m_pView->GetAreaRect(i);
    }
    EndDialogWith(*this, wxID_OK);
}

}  // namespace kx
