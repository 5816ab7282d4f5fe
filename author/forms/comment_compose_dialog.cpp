/*
 * Builds and runs a dialog that puts together the ordered element list of one row's comment. Kinds
 * picked on the left are appended by name to the list on the right, whose rows can then be moved
 * up or down or deleted. That right-hand list box is the working state: handlers read the current
 * order from it, and the caller's names are replaced only on OK. Moves and deletions also rewrite
 * the document's answer record at once, so that the element strings follow their rows, whereas
 * adding touches only the list. Each handler that changes the list also sets the buttons to suit
 * the new state.
 */
#include "forms/comment_compose_dialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <cstdio>

#include "constants/kx_constants.h"
#include "forms/answer_comment_rules.h"
#include "forms/answer_dialog_support.h"
#include "gui/list_keys.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {

// Takes over the names by move and shows them in the right-hand list. The handlers are bound after
// both lists are filled and the buttons exist, because Button() finds a button by searching the
// dialog's windows.
CCommentComposeDlg::CCommentComposeDlg(CKXAuthorDoc& doc, int row, std::vector<std::string> names, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, WxLiteral(u8"コメントの構成")), m_names(std::move(names)), m_pDoc(&doc), m_nRow(row) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    const wxSize listSize = ConvertDialogToPixels(wxSize(90, 100));

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_STATIC, WxLiteral(u8"項目一覧(&L)")));
    m_kinds = new wxListBox(this, IDC_KINDS, wxDefaultPosition, listSize, 0, nullptr, wxLB_EXTENDED);
    m_kinds->SetToolTip(WxLiteral(u8"コメントに追加可能な項目の一覧です。"));
    left->Add(m_kinds, 1, wxEXPAND);
    columns->Add(left, 0, wxEXPAND | wxALL, 6);

    auto* addButtons = new wxBoxSizer(wxVERTICAL);
    auto* add = new wxButton(this, IDC_ADD, ">>");
    add->SetToolTip(WxLiteral(u8"[項目一覧]の選択項目を[コメント構成]へ追加します。"));
    auto* addBreak = new wxButton(this, IDC_ADD_WITH_BREAK, ">>+");
    addBreak->SetToolTip(WxLiteral(u8"[項目一覧]の選択項目を[コメント構成]へ改行を付けて追加します。"));
    addButtons->AddStretchSpacer();
    addButtons->Add(add, 0, wxBOTTOM, 4);
    addButtons->Add(addBreak);
    addButtons->AddStretchSpacer();
    columns->Add(addButtons, 0, wxEXPAND | wxTOP | wxBOTTOM, 6);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_STATIC, WxLiteral(u8"コメント構成(&S)")));
    // Single selection, unlike the kinds list, because moving and deleting work on exactly one
    // row.
    m_elements = new wxListBox(this, IDC_ELEMENTS, wxDefaultPosition, listSize, 0, nullptr, wxLB_SINGLE | wxLB_ALWAYS_SB);
    m_elements->SetToolTip(WxLiteral(u8"コメントの構成です。"));
    right->Add(m_elements, 1, wxEXPAND);
    columns->Add(right, 0, wxEXPAND | wxALL, 6);

    auto* side = new wxBoxSizer(wxVERTICAL);
    const struct {
        int id;
        const char8_t* label;
        const char8_t* tip;
    } buttons[] = {
        {IDC_UP, u8"上へ移動(&F)", u8"[コメント構成]の選択項目を上へ移動します。"},
        {IDC_DOWN, u8"下へ移動(&R)", u8"[コメント構成]の選択項目を下へ移動します。"},
        {IDC_DELETE, u8"削除(&D)", u8"[コメント構成]の選択項目を削除します。"},
        {IDC_DELETE_ALL, u8"すべて削除(&A)", u8"[コメント構成]の項目をすべて削除します。"},
    };
    for (const auto& b : buttons) {
        auto* button = new wxButton(this, b.id, WxLiteral(b.label));
        button->SetToolTip(WxLiteral(b.tip));
        // No row is selected at the start, so the buttons that need one begin disabled.
        button->Disable();
        side->Add(button, 0, wxEXPAND | wxBOTTOM, 4);
    }
    side->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    side->Add(ok, 0, wxEXPAND | wxBOTTOM, 4);
    side->Add(new wxButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")), 0, wxEXPAND);
    columns->Add(side, 0, wxEXPAND | wxALL, 6);
    top->Add(columns, 1, wxEXPAND);
    SetSizerAndFit(top);
    add->Disable();
    addBreak->Disable();

    for (const std::string& name : COMMENT_ELEMENT_KIND_NAMES) m_kinds->Append(ToWx(name));
    for (const std::string& name : m_names) m_elements->Append(ToWx(name));
    // Deleting everything depends on there being rows, not on a selection, so it can be enabled
    // from the start.
    Button(IDC_DELETE_ALL)->Enable(!m_names.empty());

    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddSelected(false); });
    addBreak->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddSelected(true); });
    OnRowDoubleClickedOrSpace(*m_kinds, [this] { AddSelected(false); });
    m_kinds->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelChangeKinds(); });
    m_elements->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelChangeElements(); });
    Button(IDC_UP)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveUp(); });
    Button(IDC_DOWN)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveDown(); });
    Button(IDC_DELETE)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    Button(IDC_DELETE_ALL)->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteAll(); });
    // The event is not skipped, so the dialog's default OK handling does not run and OnOK must
    // close the dialog itself.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

// Gives null for an id that is not a button of this dialog; callers use the result unchecked, so
// pass only ids of buttons the constructor made.
wxButton* CCommentComposeDlg::Button(int id) const { return dynamic_cast<wxButton*>(FindWindow(id)); }

// Reads the rows as they stand now, including additions and moves that m_names does not yet have.
std::vector<std::string> CCommentComposeDlg::ListedNames() const {
    std::vector<std::string> names;
    for (unsigned i = 0; i < m_elements->GetCount(); ++i) names.push_back(FromWx(m_elements->GetString(i)));
    return names;
}

void CCommentComposeDlg::OnSelChangeKinds() {
    wxArrayInt selected;
    const bool any = m_kinds->GetSelections(selected) > 0;
    Button(IDC_ADD)->Enable(any);
    Button(IDC_ADD_WITH_BREAK)->Enable(any);
}

void CCommentComposeDlg::AddSelected(bool withBreak) {
    wxArrayInt selected;
    m_kinds->GetSelections(selected);
    const int adding = static_cast<int>(selected.size()) + (withBreak ? 1 : 0);
    // The whole addition is counted before anything is appended, so it goes in completely or not
    // at all. With room for two rows, two kinds plus a break make three and none is added.
    if (adding + static_cast<int>(m_elements->GetCount()) > MAX_COMMENT_ELEMENTS) {
        char message[128];
        std::snprintf(message, sizeof message, Cp932Literal(u8"コメント構成に含められる項目は%d個までです。").c_str(),
                      MAX_COMMENT_ELEMENTS);
        ShowPlainMessage(*m_pDoc, message);
        return;
    }
    // Appends in the order of the kinds list, whatever order the selections are reported in: 4, 1,
    // 2 becomes 1, 2, 4.
    selected.Sort([](int* a, int* b) { return *a - *b; });
    for (const int index : selected) m_elements->Append(m_kinds->GetString(static_cast<unsigned>(index)));
    // One break follows the whole group, not each element: three kinds give four new rows.
    if (withBreak) m_elements->Append(ToWx(COMMENT_ELEMENT_KIND_NAMES[COMMENT_ELEMENT_BREAK]));
    Button(IDC_DELETE_ALL)->Enable(m_elements->GetCount() > 0);
}

// With three rows, row 0 can only go down, row 2 only up and row 1 both ways; a lone row can do
// neither. The move handlers call this themselves, since SetSelection sends no selection event.
void CCommentComposeDlg::OnSelChangeElements() {
    const int s = m_elements->GetSelection();
    const int n = static_cast<int>(m_elements->GetCount());
    Button(IDC_DELETE)->Enable(s != wxNOT_FOUND);
    Button(IDC_UP)->Enable(s != wxNOT_FOUND && s > 0);
    Button(IDC_DOWN)->Enable(s != wxNOT_FOUND && s < n - 1);
}

void CCommentComposeDlg::OnMoveUp() {
    const int s = m_elements->GetSelection();
    // Covers both the top row and no selection, as wxNOT_FOUND is -1.
    if (s < 1) return;
    AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    // Must run before the list box changes: the names passed are the old order, which the two
    // positions refer to.
    MoveElementStrings(record, m_nRow, ListedNames(), s, s - 1);
    StoreCurrentAnswerRecord(*m_pDoc, std::move(record));
    const wxString text = m_elements->GetString(static_cast<unsigned>(s));
    m_elements->Delete(static_cast<unsigned>(s));
    m_elements->Insert(text, static_cast<unsigned>(s - 1));
    m_elements->SetSelection(s - 1);
    OnSelChangeElements();
}

void CCommentComposeDlg::OnMoveDown() {
    const int s = m_elements->GetSelection();
    if (s == wxNOT_FOUND || s + 1 >= static_cast<int>(m_elements->GetCount())) return;
    AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    MoveElementStrings(record, m_nRow, ListedNames(), s, s + 1);
    StoreCurrentAnswerRecord(*m_pDoc, std::move(record));
    const wxString text = m_elements->GetString(static_cast<unsigned>(s));
    m_elements->Delete(static_cast<unsigned>(s));
    // The row is already removed here, so s + 1 may equal the count: moving row 1 of three inserts
    // at 2, the end of the remaining two.
    m_elements->Insert(text, static_cast<unsigned>(s + 1));
    m_elements->SetSelection(s + 1);
    OnSelChangeElements();
}

void CCommentComposeDlg::OnDelete() {
    const int s = m_elements->GetSelection();
    if (s == wxNOT_FOUND) return;
    AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    // The names still include the row being deleted, so the list box may drop it only afterwards.
    DeleteElementStrings(record, m_nRow, ListedNames(), s);
    StoreCurrentAnswerRecord(*m_pDoc, std::move(record));
    m_elements->Delete(static_cast<unsigned>(s));
    // These act on a selected row and stay off until one is picked again.
    for (int id : {IDC_UP, IDC_DOWN, IDC_DELETE}) Button(id)->Disable();
    Button(IDC_DELETE_ALL)->Enable(m_elements->GetCount() > 0);
}

void CCommentComposeDlg::OnDeleteAll() {
    m_elements->Clear();
    AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    // Needs no names, only the row, so the list can already be empty by now.
    ClearElements(record, m_nRow);
    StoreCurrentAnswerRecord(*m_pDoc, std::move(record));
    for (int id : {IDC_UP, IDC_DOWN, IDC_DELETE, IDC_DELETE_ALL}) Button(id)->Disable();
}

void CCommentComposeDlg::OnOK() {
    // The names must be copied before the dialog ends, because the caller reads the result from
    // m_names.
    m_names = ListedNames();
    EndDialogWith(*this, wxID_OK);
}

}  // namespace kx
