/*
 * Lets the author tick controls in a list and hands the ticked names to the app. The constructor
 * fills the list box and m_names in step, so one row number serves both. After that the list box
 * alone holds the checks, and ShowCount and CheckedNames read them afresh at each call. The app's
 * enabled controls are set only once OnOptionsSelectControls sees OK.
 */
#include "forms/control_select_dlg.h"

#include <wx/sizer.h>

#include <algorithm>
#include <deque>

#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "shell/notify_check_list_box.h"
#include "shell/wx_text.h"

namespace kx {

CControlSelectDlg::CControlSelectDlg(wxWindow* parent, CKXAuthorApp& app)
    : wxDialog(parent, IDD, WxLiteral(u8"コントロールの選択")) {
    m_listControls = new CNotifyCheckListBox(this, IDC_CONTROLS, wxLB_EXTENDED);
    m_listControls->SetMinSize(ConvertDialogToPixels(wxSize(180, 120)));
    m_listControls->SetToolTip(WxLiteral(u8"常に使用するコントロールをチェックしてください。"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_listControls, 1, wxEXPAND | wxALL, FromDIP(8));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetSizerAndFit(top);
    CentreOnParent();

    // Every control of the catalogue, sorted by the names shown; the names are kept as the
    // catalogue spells them, so the result never depends on a round trip through the window.
    std::deque<ControlListEntry> all;
    app.LoadControlList(all, false);
    std::vector<std::pair<wxString, std::string>> entries;
    for (const ControlListEntry& entry : all) entries.emplace_back(ToWx(entry.Name), entry.Name);
    // Stable, so entries shown with equal text keep the order in which LoadControlList delivered
    // them.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [shown, name] : entries) {
        const int i = m_listControls->Append(shown);
        // The list is created without wxLB_SORT, so the row just appended and the name pushed here
        // get the same index; CheckedNames relies on that.
        m_names.push_back(name);
        if (app.IsEnabledControl(name)) m_listControls->Check(static_cast<unsigned>(i), true);
    }
    // The handlers are bound only below, so the first caption needs this direct call.
    ShowCount();

    // A change may be reported by either route; ShowCount recounts from zero, so being called
    // twice for one change does no harm.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { ShowCount(); }, static_cast<int>(ID_CHECKLIST_CHANGED));
    m_listControls->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { ShowCount(); });
}

std::vector<std::string> CControlSelectDlg::CheckedNames() const {
    std::vector<std::string> names;
    // The second bound keeps m_names[i] in range. With rows A, B, C and only A and C checked, the
    // result is {A, C}.
    for (unsigned i = 0; i < m_listControls->GetCount() && i < m_names.size(); ++i) {
        if (m_listControls->IsChecked(i)) names.push_back(m_names[i]);
    }
    return names;
}

void CControlSelectDlg::ShowCount() {
    unsigned checked = 0;
    for (unsigned i = 0; i < m_listControls->GetCount(); ++i) {
        if (m_listControls->IsChecked(i)) ++checked;
    }
    SetTitle(wxString::Format(WxLiteral(u8"コントロールの選択 - [%u/%u]"), checked, m_listControls->GetCount()));
}

void OnOptionsSelectControls(wxWindow* parent, CKXAuthorApp& app) {
    CControlSelectDlg dialog(parent, app);
    if (dialog.ShowModal() != wxID_OK) return;
    app.SetEnabledControls(dialog.CheckedNames());
}

}  // namespace kx
