/*
 * Two wizard pages that edit the cloze data held by the application object. On the first the
 * author selects text and adds or deletes blanks; a timer watches the selection, and the page
 * keeps its own list of ranges in step with the combo box rows. On the second the blanks are
 * sorted into text order and listed, and the handlers change the candidates of the chosen one
 * through the cloze rule functions, then refill the list and set the buttons. Selections set by
 * code send no event, so the handlers call each other directly where a selection has to take
 * effect.
 */
#include "questions/cloze_item_pages.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/kx_author_app.h"
#include "questions/whole_rows_list.h"
#include "gui/gtk_calls.h"
#include "shell/wx_text.h"
#include "shell/held_text_filter.h"

namespace kx {
namespace {

constexpr int IDD_CLOZE_ITEMS = 283;
constexpr int IDD_CLOZE_ANSWERS = 284;
constexpr int IDB_CLOZE_ITEMS = 290;
constexpr int IDB_CLOZE_ANSWERS = 291;
constexpr int IDT_CLOZE_SELECTION = 186;
// The selection is polled at this interval, so the range label and the Add button can lag behind
// the mouse by up to a quarter of a second.
constexpr int CLOZE_SELECTION_MS = 250;

constexpr int IDC_ITEM_TEXT = 1321;
constexpr int IDC_ITEM_RANGE = 1327;
constexpr int IDC_ITEM_ADD = 1323;
constexpr int IDC_ITEM_DELETE = 1324;
constexpr int IDC_ITEM_LIST = 1136;
constexpr int IDC_ITEM_COUNT = 1328;
constexpr int IDC_FORM_COMBO = 1039;
constexpr int IDC_FORM_FREE = 1041;

// Some numbers repeat those of the other page, such as 1323, 1324 and 1328. The handlers are bound
// to the controls themselves, so an equal id does not mix up the pages.
constexpr int IDC_CORRECT_LIST = 1328;
constexpr int IDC_CANDIDATE_EDIT = 1335;
constexpr int IDC_CANDIDATE_LIST = 1330;
constexpr int IDC_CANDIDATE_ADD = 1323;
constexpr int IDC_CANDIDATE_UP = 1331;
constexpr int IDC_CANDIDATE_DOWN = 1332;
constexpr int IDC_CANDIDATE_DELETE = 1324;
constexpr int IDC_CANDIDATE_DELETE_ALL = 3;

}  // namespace

// ---- Page 3: blanks -----------------------------------------------------------------------------

CClozeItemPage::CClozeItemPage(wxWindow* frame, CKXAuthorApp& app)
    : CWizardPageDlg(frame, IDD_CLOZE_ITEMS, IDB_CLOZE_ITEMS), m_pApp(&app), m_timer(this, IDT_CLOZE_SELECTION) {
    AddInstruction(1148, Cp932Literal(u8"穴埋めにする項目を次の手順で設定してください。\n1. 穴埋め項目にする文字列を選択する。\n2. <追加>ボタンを押す。\n3. 1-2を穴埋めにする項目数分繰り返す。\n4. 解答形式を選択し<次へ>ボタンを押す。"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Read-only, because the blanks are stored as positions in this text: typing here would shift
    // the characters away from the ranges already added.
    m_editText = new wxTextCtrl(this, IDC_ITEM_TEXT, wxEmptyString, wxDefaultPosition,
                                ConvertDialogToPixels(wxSize(110, 137)),
                                wxTE_MULTILINE | wxTE_READONLY | wxTE_NOHIDESEL);
    m_editText->SetToolTip(WxLiteral(u8"穴埋め項目にする文字列を選択してください。"));
    row->Add(m_editText, 1, wxEXPAND | wxRIGHT, 5);
    auto* side = new wxBoxSizer(wxVERTICAL);
    // The fixed size keeps the layout still while the label switches between empty and a range.
    m_rangeLabel = new wxStaticText(this, IDC_ITEM_RANGE, wxEmptyString, wxDefaultPosition,
                                    ConvertDialogToPixels(wxSize(60, 10)), wxBORDER_SUNKEN | wxST_NO_AUTORESIZE);
    m_rangeLabel->SetToolTip(WxLiteral(u8"選択文字列の位置"));
    side->Add(m_rangeLabel, 0, wxEXPAND | wxBOTTOM, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_add = new wxButton(this, IDC_ITEM_ADD, WxLiteral(u8"追加(&A)"));
    m_add->SetToolTip(WxLiteral(u8"選択文字列を穴埋め項目に追加します。"));
    m_delete = new wxButton(this, IDC_ITEM_DELETE, WxLiteral(u8"削除(&D)"));
    m_delete->SetToolTip(WxLiteral(u8"選択文字列を穴埋め項目から削除します。"));
    buttons->Add(m_add, 0, wxRIGHT, 3);
    buttons->Add(m_delete);
    side->Add(buttons, 0, wxBOTTOM, 4);
    m_items = new wxComboBox(this, IDC_ITEM_LIST, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                             wxCB_READONLY | wxCB_DROPDOWN);
    static_cast<void>(HideToolkitTextCursor(m_items->GetHandle()));  // the author picks, never types
    m_items->SetToolTip(WxLiteral(u8"穴埋め項目の一覧"));
    side->Add(m_items, 0, wxEXPAND | wxBOTTOM, 2);
    m_countLabel = new wxStaticText(this, IDC_ITEM_COUNT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    side->Add(m_countLabel, 0, wxEXPAND | wxBOTTOM, 6);
    auto* forms = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"解答形式"));
    // wxRB_GROUP opens the group and the second button joins it by not having the flag, so the two
    // exclude each other.
    m_form[0] = new wxRadioButton(forms->GetStaticBox(), IDC_FORM_COMBO, WxLiteral(u8"コンボボックス(&C)"),
                                  wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_form[1] = new wxRadioButton(forms->GetStaticBox(), IDC_FORM_FREE, WxLiteral(u8"自由入力(&I)"));
    m_form[0]->SetToolTip(WxLiteral(u8"解答形式をコンボボックス形式にします。"));
    m_form[1]->SetToolTip(WxLiteral(u8"解答形式を自由入力形式にします。"));
    forms->Add(m_form[0]);
    forms->Add(m_form[1]);
    side->Add(forms, 0, wxEXPAND);
    row->Add(side, 0, wxEXPAND);
    Content()->Add(row, 1, wxEXPAND);

    // There is no blank to delete or pick yet; OnAdd switches both on.
    m_delete->Disable();
    m_items->Disable();
    m_form[0]->SetValue(true);
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDelete(); });
    // Closing the list is handled as well as a change of choice, so picking the blank that is
    // already shown marks it in the text again. Both events may arrive for one pick, which does no
    // harm: the handler sets the same selection twice.
    m_items->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) { OnCloseUpItems(); });
    m_items->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnCloseUpItems(); });
    m_form[0]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnAnswerForm(0); });
    m_form[1]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnAnswerForm(1); });
    // The timer was created with this page as its owner and this id, so its ticks arrive here.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); }, IDT_CLOZE_SELECTION);
    m_timer.Start(CLOZE_SELECTION_MS);
}

// No tick may reach the page once it is being taken down.
CClozeItemPage::~CClozeItemPage() { m_timer.Stop(); }

// Loaded anew whenever the page is shown, so the box follows changes made to the text in between.
void CClozeItemPage::OnPageShown(int) { m_editText->ChangeValue(ToWx(m_pApp->m_strClozeText)); }

// Turns a change of the text selection into m_current, the range label and the state of the Add
// button. It polls because the text control has no event of its own for a changed selection.
void CClozeItemPage::OnTimer() {
    long start = -1;
    long end = -1;
    m_editText->GetSelection(&start, &end);
    // Most ticks end here, so the label and the button are not set again four times a second.
    if (start == m_prevStart && end == m_prevEnd) return;
    // A bare caret counts as no selection. m_current keeps its old range then, and the disabled
    // button is what stops it from being added.
    if (start < 0 || end < 0 || start == end) {
        m_add->Disable();
        m_rangeLabel->SetLabel(wxEmptyString);
    } else {
        // Selecting 東京 in 首都は東京 gives the range 3 to 5; the end is the position after the last
        // character.
        m_current = {static_cast<int>(start), static_cast<int>(end)};
        m_rangeLabel->SetLabel(ToWx(ClozeRangeLabel(m_current)));
        m_add->Enable();
    }
    m_prevStart = start;
    m_prevEnd = end;
}

void CClozeItemPage::OnAdd() {
    // A negative start means that no range has been selected so far.
    if (m_current.start < 0) return;
    // The rule function gets the ranges taken so far and returns a message when it refuses. The
    // page then stays as it was, since its own lists are changed only further down.
    if (const std::optional<std::string> refused = AddClozeItem(*m_pApp, m_ranges, m_current)) {
        m_pApp->Host().ShowMessage(*refused, MessageIcon::Information);
        return;
    }
    // The combo box row and the entry in m_ranges are added together: row w must stand for
    // m_ranges[w], which deleting and showing a blank rely on.
    m_items->Append(ToWx(ClozeRangeLabel(m_current)));
    m_items->SetSelection(static_cast<int>(m_items->GetCount()) - 1);
    m_delete->Enable();
    m_items->Enable();
    m_ranges.push_back(m_current);
    UpdateItemCount();
}

// Removes the chosen blank from the combo box, from m_ranges and from the application's data. If
// one of the three were left out, later rows would point to the wrong range.
void CClozeItemPage::OnDelete() {
    const int w = m_items->GetSelection();
    if (w >= 0 && w < static_cast<int>(m_ranges.size())) {
        m_items->Delete(static_cast<unsigned>(w));
        // A copy, because the erase on the next line would leave a reference pointing at another
        // element or past the end.
        const ClozeRange range = m_ranges[static_cast<std::size_t>(w)];
        m_ranges.erase(m_ranges.begin() + w);
        // Removed by range and not by row, since the application's blanks may stand in another
        // order: the next page sorts them, while the rows here keep the order of adding.
        RemoveClozeItem(*m_pApp, range);
        if (!m_ranges.empty()) {
            // The row that moves up is chosen, or the new last one. With three rows, deleting row
            // 1 leaves row 1 chosen, deleting row 2 leaves row 1.
            m_items->SetSelection(w < static_cast<int>(m_ranges.size()) ? w : w - 1);
            OnCloseUpItems();
        } else {
            // With the last blank gone the marking in the text collapses to the caret. The next
            // tick sees an empty selection and switches Add off.
            const long caret = m_editText->GetInsertionPoint();
            m_editText->SetSelection(caret, caret);
            m_editText->ShowPosition(caret);
            m_delete->Disable();
            m_items->Disable();
        }
    }
    UpdateItemCount();
}

void CClozeItemPage::OnCloseUpItems() {
    const int w = m_items->GetSelection();
    // Without a valid row there is no range to show, and the index below would be out of bounds.
    if (w < 0 || w >= static_cast<int>(m_ranges.size())) {
        m_delete->Disable();
        return;
    }
    m_delete->Enable();
    const ClozeRange range = m_ranges[static_cast<std::size_t>(w)];
    // The timer notices this selection as well, so the blank shown also becomes m_current and its
    // range appears in the label.
    m_editText->SetSelection(range.start, range.end);
    m_editText->ShowPosition(range.start);
}

void CClozeItemPage::UpdateItemCount() {
    m_countLabel->SetLabel(ToWx(ClozeItemCountLabel(static_cast<int>(m_items->GetCount()))));
}

// Receives 0 for the combo box and 1 for free input; the question build tests for exactly 1.
void CClozeItemPage::OnAnswerForm(int form) { m_pApp->m_bClozeFreeInput = form; }

// ---- Page 4: candidates ---------------------------------------------------------------------------

CClozeAnswerPage::CClozeAnswerPage(wxWindow* frame, CKXAuthorApp& app)
    : CWizardPageDlg(frame, IDD_CLOZE_ANSWERS, IDB_CLOZE_ANSWERS), m_pApp(&app) {
    AddInstruction(1148, Cp932Literal(u8"穴埋めにする項目の解答候補文字列を設定してください。"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_STATIC, WxLiteral(u8"正解(&A)")));
    m_correct = new wxListBox(this, IDC_CORRECT_LIST, wxDefaultPosition, ConvertDialogToPixels(wxSize(75, 123)), 0,
                              nullptr, wxLB_SINGLE | wxHSCROLL);
    m_correct->SetToolTip(WxLiteral(u8"穴埋め項目（正解）の一覧"));
    left->Add(m_correct, 1, wxEXPAND);
    row->Add(left, 0, wxEXPAND | wxRIGHT, 6);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_STATIC, WxLiteral(u8"解答候補(&B)")));
    // wxTE_PROCESS_ENTER is needed for the Enter event bound below; without it the key would not
    // reach that handler.
    m_editCandidate = new wxTextCtrl(this, IDC_CANDIDATE_EDIT, wxEmptyString, wxDefaultPosition,
                                     ConvertDialogToPixels(wxSize(90, 13)), wxTE_PROCESS_ENTER);
    m_editCandidate->SetToolTip(WxLiteral(u8"この位置に解答候補文字列を入力してください。"));
    KeepHeldText(*m_editCandidate);
    right->Add(m_editCandidate, 0, wxEXPAND | wxBOTTOM, 3);
    // The buttons keep the toolkit's usual size and room around their labels, in two rows
    // that share the column's width.
    const int gap = ConvertDialogToPixels(wxSize(3, 3)).x;
    // The row parameter hides the outer sizer of the same name. The gap goes in only before a
    // second or later button, and equal proportions share out the width.
    const auto button = [&](wxSizer* row, int id, const char8_t* label, const char8_t* tip) {
        auto* b = new wxButton(this, id, WxLiteral(label));
        b->SetToolTip(WxLiteral(tip));
        if (!row->IsEmpty()) row->AddSpacer(gap);
        row->Add(b, 1);
        // The buttons start disabled; the handlers enable them once there is text, a chosen row or
        // enough candidates.
        b->Disable();
        return b;
    };
    auto* moves = new wxBoxSizer(wxHORIZONTAL);
    m_add = button(moves, IDC_CANDIDATE_ADD, u8"追加", u8"追加");
    m_up = button(moves, IDC_CANDIDATE_UP, u8"上へ", u8"上へ移動");
    m_down = button(moves, IDC_CANDIDATE_DOWN, u8"下へ", u8"下へ移動");
    auto* deletes = new wxBoxSizer(wxHORIZONTAL);
    m_delete = button(deletes, IDC_CANDIDATE_DELETE, u8"削除", u8"削除");
    m_deleteAll = button(deletes, IDC_CANDIDATE_DELETE_ALL, u8"すべて削除", u8"すべて削除");
    right->Add(moves, 0, wxEXPAND | wxBOTTOM, gap);
    right->Add(deletes, 0, wxEXPAND | wxBOTTOM, gap);
    m_candidates = new wxListBox(this, IDC_CANDIDATE_LIST, wxDefaultPosition, ConvertDialogToPixels(wxSize(90, 83)), 0,
                                 nullptr, wxLB_SINGLE | wxHSCROLL);
    m_candidates->SetToolTip(WxLiteral(u8"解答候補文字列の一覧"));
    right->Add(m_candidates, 1, wxEXPAND);
    row->Add(right, 1, wxEXPAND);
    Content()->Add(row, 1, wxEXPAND);
    KeepWholeRows(*m_correct);
    KeepWholeRows(*m_candidates);

    m_correct->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelChangeCorrect(); });
    m_candidates->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelChangeCandidate(); });
    m_editCandidate->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnCandidateTextChanged(); });
    m_editCandidate->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
        // Enter obeys the same condition as the Add button, so an empty box adds nothing.
        if (m_add->IsEnabled()) OnAddCandidate();
    });
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddCandidate(); });
    m_up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveUp(); });
    m_down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveDown(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteCandidate(); });
    m_deleteAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteAllCandidates(); });
}

// Gives the button for a control id, or null for an id that is not one of the five.
wxButton* CClozeAnswerPage::GetButton(int id) const {
    switch (id) {
        case IDC_CANDIDATE_ADD: return m_add;
        case IDC_CANDIDATE_UP: return m_up;
        case IDC_CANDIDATE_DOWN: return m_down;
        case IDC_CANDIDATE_DELETE: return m_delete;
        case IDC_CANDIDATE_DELETE_ALL: return m_deleteAll;
        default: return nullptr;
    }
}

// Uses the list row directly as the index into the application's blanks. That holds because
// OnPageShown sorts the blanks and fills the list in one go. The pointer leads into that deque and
// is fetched again in each handler, not kept. Null when no row is chosen.
ClozeItem* CClozeAnswerPage::ChosenItem() {
    const int row = m_correct->GetSelection();
    if (row < 0 || row >= static_cast<int>(m_pApp->m_clozeItems.size())) return nullptr;
    return &m_pApp->m_clozeItems[static_cast<std::size_t>(row)];
}

wxWindow* CClozeAnswerPage::StartControl() const { return m_editCandidate; }

void CClozeAnswerPage::OnPageShown(int) {
    m_correct->Clear();
    m_candidates->Clear();
    // Sorts the application's own data, not a copy, so that list rows and indexes agree from here
    // on.
    SortClozeItems(m_pApp->m_clozeItems);
    for (const ClozeItem& item : m_pApp->m_clozeItems) m_correct->Append(ToWx(item.Word));
    if (!m_correct->IsEmpty()) m_correct->SetSelection(0);
    // Choosing a row by code sends no event, so the candidates and buttons are brought up to date
    // by hand. With an empty list this clears them.
    OnSelChangeCorrect();
    m_editCandidate->SetFocus();
}

// Rebuilds the candidate rows of the chosen blank and then chooses row select. -1 or a row out of
// range leaves nothing chosen, so callers can pass on a computed row unchecked.
void CClozeAnswerPage::FillCandidates(int select) {
    m_candidates->Clear();
    const ClozeItem* item = ChosenItem();
    if (item == nullptr) return;
    // The clamp keeps the loop within the candidate slots, whatever count is stored.
    for (int k = 0; k < std::clamp(item->CandidateCount, 0, MAX_CLOZE_CANDIDATES); ++k) {
        m_candidates->Append(ToWx(ClozeCandidateRow(*item, k)));
    }
    if (select >= 0 && select < static_cast<int>(m_candidates->GetCount())) m_candidates->SetSelection(select);
}

void CClozeAnswerPage::OnSelChangeCorrect() {
    EmptyCandidateBox();
    FillCandidates(-1);
    // The refilled list has no chosen row, so there is nothing to move or delete. Deleting all
    // depends on the number of rows alone.
    m_up->Disable();
    m_down->Disable();
    m_delete->Disable();
    m_deleteAll->Enable(m_candidates->GetCount() > 1);
}

void CClozeAnswerPage::OnCandidateTextChanged() { m_add->Enable(!m_editCandidate->GetValue().empty()); }

void CClozeAnswerPage::EmptyCandidateBox() {
    m_editCandidate->ChangeValue(wxEmptyString);
    // ChangeValue sends no text event, so the handler is called here; otherwise Add would stay
    // enabled over an empty box.
    OnCandidateTextChanged();
}

void CClozeAnswerPage::OnAddCandidate() {
    ClozeItem* item = ChosenItem();
    if (item == nullptr) return;
    if (const std::optional<std::string> refused = AddClozeCandidate(*item, FromWx(m_editCandidate->GetValue()))) {
        m_pApp->Host().ShowMessage(*refused, MessageIcon::Information);
        // After a refusal the typed text stays in the box and gets the focus, ready to be
        // corrected.
        m_editCandidate->SetFocus();
        return;
    }
    FillCandidates(-1);
    // Emptied only after the text has been stored, which also switches Add off until something is
    // typed.
    EmptyCandidateBox();
    m_editCandidate->SetFocus();
    m_deleteAll->Enable(m_candidates->GetCount() > 1);
}

void CClozeAnswerPage::OnSelChangeCandidate() {
    const ClozeItem* item = ChosenItem();
    if (item == nullptr) return;
    // The rules for the four buttons come from one function, given the row or -1 when none is
    // chosen.
    const ClozeCandidateButtons buttons = ClozeCandidateButtonStates(*item, m_candidates->GetSelection());
    m_delete->Enable(buttons.remove);
    m_up->Enable(buttons.up);
    m_down->Enable(buttons.down);
    m_deleteAll->Enable(buttons.removeAll);
}

void CClozeAnswerPage::OnMoveUp() {
    ClozeItem* item = ChosenItem();
    if (item == nullptr) return;
    // The move changes the stored order first; the row it returns is chosen in the rebuilt list,
    // so that the buttons can then be set for that row.
    FillCandidates(MoveClozeCandidate(*item, m_candidates->GetSelection(), true));
    OnSelChangeCandidate();
}

void CClozeAnswerPage::OnMoveDown() {
    ClozeItem* item = ChosenItem();
    if (item == nullptr) return;
    FillCandidates(MoveClozeCandidate(*item, m_candidates->GetSelection(), false));
    OnSelChangeCandidate();
}

void CClozeAnswerPage::OnDeleteCandidate() {
    ClozeItem* item = ChosenItem();
    const int s = m_candidates->GetSelection();
    if (item == nullptr || s < 0) return;
    DeleteClozeCandidate(*item, s);
    const int rows = std::clamp(item->CandidateCount, 0, MAX_CLOZE_CANDIDATES);
    // Chooses the row that moved up, else the one before. Deleting row 2 of three leaves two rows
    // and chooses row 1; deleting the single row gives -1, no choice.
    FillCandidates(s < rows ? s : s - 1);
    OnSelChangeCandidate();
    // With no candidates left, the next useful step is typing one.
    if (rows == 0) m_editCandidate->SetFocus();
}

void CClozeAnswerPage::OnDeleteAllCandidates() {
    ClozeItem* item = ChosenItem();
    if (item == nullptr) return;
    DeleteAllClozeCandidates(*item);
    FillCandidates(-1);
    m_editCandidate->SetFocus();
    // Runs after the refill, because the button states depend on the remaining candidates and on
    // no row being chosen.
    OnSelChangeCandidate();
}

}  // namespace kx
