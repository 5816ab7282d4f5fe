/*
 * Lets the author put together the right combinations of a matching question, one entry from each
 * group. The constructor builds the controls and fills them from the document's current answer
 * record. Adding and deleting change the list box and m_combinations together, row for row, and
 * each change sets the buttons anew. Nothing here writes to the document: the result stays in
 * m_combinations and m_bAllCombinations for whoever opened the dialog.
 */
#include "forms/matching_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

#include "forms/answer_dialog_support.h"
#include "forms/order_matching_rules.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

// Keeps a stored count within the slots, since it is used to index m_groups: a negative count
// gives 0, and one that is too large gives ANSWER_GROUP_SLOTS.
int GroupCountOf(const AnswerRecord& record) { return std::clamp(record.GroupCount, 0, ANSWER_GROUP_SLOTS); }

}  // namespace

CMatchingDlg::CMatchingDlg(CKXAuthorDoc& doc, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, WxLiteral(u8"マッチングの設定")), m_pDoc(&doc) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_STATIC,
                              WxLiteral(u8"マッチング形式問題の正解の組合せを設定してください...\n"
                                        u8"※各グループから一つ解答候補を選択して<追加>ボタンを押してください。")),
             0, wxALL, 8);
    auto* candidates = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"解答候補"));
    auto* grid = new wxFlexGridSizer(2, 4, 4);
    grid->AddGrowableCol(1);
    // The loop below takes one label and one tip for each group slot, so both arrays must grow
    // with ANSWER_GROUP_SLOTS.
    const char8_t* const labels[] = {u8"グループ &1:", u8"グループ &2:", u8"グループ &3:"};
    const char8_t* const tips[] = {u8"グループ 1 の正解を選択してください。", u8"グループ 2 の正解を選択してください。",
                                   u8"グループ 3 の正解を選択してください。"};
    for (int g = 0; g < ANSWER_GROUP_SLOTS; ++g) {
        grid->Add(new wxStaticText(candidates->GetStaticBox(), wxID_STATIC, WxLiteral(labels[g])), 0,
                  wxALIGN_CENTER_VERTICAL);
        auto* list = new wxChoice(candidates->GetStaticBox(), IDC_GROUP1 + g, wxDefaultPosition,
                                  wxSize(ConvertDialogToPixels(wxSize(160, 0)).GetWidth(), -1));
        // A list is made for every slot, used or not. OnInitDialog enables those that the record
        // uses, and the rest stay grey and empty.
        list->Disable();
        list->SetToolTip(WxLiteral(tips[g]));
        list->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateAddButton(); });
        m_groups[static_cast<std::size_t>(g)] = list;
        grid->Add(list, 1, wxEXPAND);
    }
    candidates->Add(grid, 0, wxEXPAND | wxALL, 4);
    top->Add(candidates, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    auto* combos = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"正解の組合せ(&M)"));
    // The list is not sorted, so a row keeps the place at which it was added. OnDelete needs this
    // to find the matching key.
    m_list = new wxListBox(combos->GetStaticBox(), IDC_COMBINATIONS, wxDefaultPosition,
                           ConvertDialogToPixels(wxSize(200, 70)), 0, nullptr, wxLB_SINGLE);
    m_list->SetToolTip(WxLiteral(u8"マッチングの正解の組合せです。"));
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateDeleteButton(); });
    combos->Add(m_list, 1, wxEXPAND | wxALL, 4);
    m_limitNote = new wxStaticText(combos->GetStaticBox(), wxID_STATIC, wxEmptyString);
    combos->Add(m_limitNote, 0, wxALL, 4);
    middle->Add(combos, 1, wxEXPAND);
    auto* side = new wxBoxSizer(wxVERTICAL);
    m_add = new wxButton(this, IDC_ADD, WxLiteral(u8"追加(&A)"));
    m_add->SetToolTip(WxLiteral(u8"マッチングの正解の組合せへ追加します。"));
    m_add->Disable();
    m_delete = new wxButton(this, IDC_DELETE, WxLiteral(u8"削除(&D)"));
    m_delete->SetToolTip(WxLiteral(u8"マッチングの正解の組合せから削除します。"));
    m_delete->Disable();
    side->Add(m_add, 0, wxEXPAND | wxBOTTOM, 4);
    side->Add(m_delete, 0, wxEXPAND);
    middle->Add(side, 0, wxLEFT | wxTOP, 8);
    top->Add(middle, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);

    m_all = new wxCheckBox(this, IDC_ALL_COMBINATIONS, WxLiteral(u8"すべての組合せが含まれているとき正解にする(&H)"));
    m_all->SetToolTip(WxLiteral(u8"チェックするとすべての組合せを含むことが正解の条件になります。"));
    top->Add(m_all, 0, wxALL, 8);

    auto* buttons = new wxStdDialogButtonSizer();
    m_ok = new wxButton(this, wxID_OK, "OK");
    m_ok->Disable();
    buttons->AddButton(m_ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")));
    buttons->Realize();
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    SetSizerAndFit(top);
    // Enter adds a combination instead of pressing OK, which suits entering several in a row.
    m_add->SetDefault();

    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    // Takes the place of wxDialog's own handling of OK, so that a refusal can keep the dialog
    // open. Cancel is left to wxDialog.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    // Comes last because it fills controls and sets buttons that must exist by then.
    OnInitDialog();
}

void CMatchingDlg::OnInitDialog() {
    const AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    const int groups = GroupCountOf(record);
    const int candidates = std::clamp(record.CandidateCount, 0, ANSWER_CANDIDATE_SLOTS);
    for (int g = 0; g < groups; ++g) {
        wxChoice* list = m_groups[static_cast<std::size_t>(g)];
        list->Enable();
        // Every candidate gets a row, so the row number in the list is the candidate's number.
        // ChosenEntries uses the selection as that number; leaving out a candidate here would
        // shift those after it.
        for (int c = 0; c < candidates; ++c) list->Append(ToWx(MatchGroupText(record, c, g)));
    }
    const int stored = std::clamp(record.MatchComboCount, 0, MATCH_COMBO_SLOTS);
    for (int k = 0; k < stored; ++k) {
        // The stored key is split into entry numbers and the label is made anew from the record,
        // so the row shows the candidates' present texts.
        AddCombination(record, ParseCombinationKey(record.MatchCombos[static_cast<std::size_t>(k)].str(), groups));
    }
    UpdateOkButton();
    UpdateAddButton();
    m_all->SetValue(record.MatchAllCombos != 0);
    m_bAllCombinations = record.MatchAllCombos != 0 ? 1 : 0;
}

// The one place where both lists grow. A row added to one of them alone would make OnDelete remove
// the wrong key.
void CMatchingDlg::AddCombination(const AnswerRecord& record, const std::vector<int>& chosen) {
    m_list->Append(ToWx(MakeCombinationLabel(record, chosen)));
    m_combinations.push_back(MakeCombinationKey(chosen));
}

// Gives one number for each group in use, in group order, with wxNOT_FOUND where nothing is
// selected. With two groups, the second entry chosen in the first and nothing in the other, the
// result is {1, -1}. Without groups it is empty, which callers must treat as no choice.
std::vector<int> CMatchingDlg::ChosenEntries(const AnswerRecord& record) const {
    std::vector<int> chosen;
    for (int g = 0; g < GroupCountOf(record); ++g) chosen.push_back(m_groups[static_cast<std::size_t>(g)]->GetSelection());
    return chosen;
}

void CMatchingDlg::OnAdd() {
    const AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    // The limit is tested again here with a message, although UpdateAddButton already greys the
    // button when the list is full.
    if (const std::optional<std::string> refusal = CombinationLimitRefusal(static_cast<int>(m_list->GetCount()))) {
        ShowPlainMessage(*m_pDoc, *refusal);
        return;
    }
    const std::vector<int> chosen = ChosenEntries(record);
    if (chosen.empty() || std::find(chosen.begin(), chosen.end(), wxNOT_FOUND) != chosen.end()) return;
    AddCombination(record, chosen);
    // The combination just added is now a duplicate of the selection, so this turns the button off
    // until another entry is chosen.
    UpdateAddButton();
    UpdateOkButton();
}

void CMatchingDlg::OnDelete() {
    const int row = m_list->GetSelection();
    if (row == wxNOT_FOUND) return;
    m_list->Delete(static_cast<unsigned>(row));
    // The same row is removed from the keys, which keeps them in step with the list.
    m_combinations.erase(m_combinations.begin() + row);
    UpdateDeleteButton();
    // A deletion can make room below the limit, or remove the very combination that is selected
    // above, so adding may become possible again.
    UpdateAddButton();
    UpdateOkButton();
}

void CMatchingDlg::UpdateAddButton() {
    const AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    const std::vector<int> chosen = ChosenEntries(record);
    // Each group must have a selection. The test for empty matters because a search in an empty
    // list finds no gap and would pass.
    bool enable = !chosen.empty() && std::find(chosen.begin(), chosen.end(), wxNOT_FOUND) == chosen.end();
    if (enable) {
        const wxString label = ToWx(MakeCombinationLabel(record, chosen));
        // Duplicates are found by the text shown, not by the key. The loop ends at the first
        // match, since that clears enable.
        for (unsigned i = 0; i < m_list->GetCount() && enable; ++i) enable = m_list->GetString(i) != label;
    }
    const std::optional<std::string> full = CombinationLimitRefusal(static_cast<int>(m_list->GetCount()));
    // The note depends on the number of rows alone, so a full list is explained even while no
    // entry is selected.
    m_limitNote->SetLabel(full ? ToWx(*full) : wxString());
    m_add->Enable(enable && !full);
}

void CMatchingDlg::UpdateDeleteButton() { m_delete->Enable(m_list->GetSelection() != wxNOT_FOUND); }

// At least one combination is needed, so deleting the last row turns OK off again.
void CMatchingDlg::UpdateOkButton() { m_ok->Enable(m_list->GetCount() > 0); }

void CMatchingDlg::OnOK() {
    std::vector<std::string> labels;
    for (unsigned i = 0; i < m_list->GetCount(); ++i) labels.push_back(FromWx(m_list->GetString(i)));
    // The check works on the labels as shown. If it refuses, the dialog stays open and
    // m_bAllCombinations keeps its earlier value.
    if (const std::optional<std::string> refusal = CombinationsRefusal(labels)) {
        ShowPlainMessage(*m_pDoc, *refusal);
        return;
    }
    m_bAllCombinations = m_all->GetValue() ? 1 : 0;
    EndDialogWith(*this, wxID_OK);
}

}  // namespace kx
