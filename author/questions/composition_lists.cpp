/*
 * Lets the user build an ordered list of question items by moving rows from a list of kinds into a
 * composition. The composition list box is itself the only store: each change reads its rows out
 * as strings, passes them to a rule function such as AddItems or MoveItem, and writes the result
 * back with SetRows. Rewriting the list drops its selection, and selecting from code sends no
 * event, so the handlers set the button states themselves. The owner is told through m_onEmptied
 * when the composition runs empty or is filled again.
 */
#include "questions/composition_lists.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "gui/list_keys.h"
#include "questions/question_composition.h"
#include "questions/whole_rows_list.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int IDC_ITEM_LIST = 1142;
constexpr int IDC_ADD_ITEMS = 1143;
constexpr int IDC_DELETE_ITEMS = 1144;
constexpr int IDC_DELETE_ALL = 1145;
constexpr int IDC_MOVE_UP = 1146;
constexpr int IDC_MOVE_DOWN = 1147;
constexpr int IDC_COMPOSITION = 1148;

// Both lists allow extended selection, so the answer is a set of indices, empty when nothing is
// selected.
std::vector<int> Selections(const wxListBox* list) {
    wxArrayInt selected;
    list->GetSelections(selected);
    return {selected.begin(), selected.end()};
}

// Turns the shown rows back into the strings the rule functions work on; SetRows is the way back.
std::vector<std::string> RowsOf(const wxListBox* list) {
    std::vector<std::string> rows;
    for (unsigned i = 0; i < list->GetCount(); ++i) rows.push_back(FromWx(list->GetString(i)));
    return rows;
}

wxButton* AddButton(wxWindow* parent, wxSizer* sizer, int id, const char8_t* label, const char8_t* tip) {
    auto* button = new wxButton(parent, id, WxLiteral(label));
    button->SetToolTip(WxLiteral(tip));
    sizer->Add(button, 0, wxEXPAND | wxBOTTOM, 3);
    return button;
}

}  // namespace

CCompositionLists::CCompositionLists(wxWindow* parent, wxSizer* sizer, const CKXAuthorApp& app, int browser,
                                     std::function<void(bool)> onEmptied, ReturnInList listsReturn)
    : m_onEmptied(std::move(onEmptied)) {
    sizer->Add(new wxStaticText(parent, 1149,
                                WxLiteral(u8"問題に含める項目を順番に追加してください...\n\n[問題構成]の順番が、問題項目の並び順になります。\n解答は必須項目で、一つだけ選択できます。")),
               0, wxBOTTOM, 8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(parent, wxID_STATIC, WxLiteral(u8"項目一覧(&L)")));
    m_itemList = new wxListBox(parent, IDC_ITEM_LIST, wxDefaultPosition, parent->ConvertDialogToPixels(wxSize(50, 99)),
                               0, nullptr, wxLB_EXTENDED);
    left->Add(m_itemList, 1, wxEXPAND);
    row->Add(left, 0, wxEXPAND | wxRIGHT, 4);
    m_add = new wxButton(parent, IDC_ADD_ITEMS, ">>", wxDefaultPosition, parent->ConvertDialogToPixels(wxSize(25, 14)));
    m_add->SetToolTip(WxLiteral(u8"[項目一覧]の選択項目を[問題構成]へ追加します。"));
    row->Add(m_add, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    auto* middle = new wxBoxSizer(wxVERTICAL);
    middle->Add(new wxStaticText(parent, wxID_STATIC, WxLiteral(u8"問題構成(&S)")));
    m_composition = new wxListBox(parent, IDC_COMPOSITION, wxDefaultPosition,
                                  parent->ConvertDialogToPixels(wxSize(50, 115)), 0, nullptr,
                                  wxLB_EXTENDED | wxLB_ALWAYS_SB);
    middle->Add(m_composition, 1, wxEXPAND);
    row->Add(middle, 0, wxEXPAND | wxRIGHT, 4);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->AddSpacer(15);
    m_up = AddButton(parent, buttons, IDC_MOVE_UP, u8"上へ移動(&F)", u8"[問題構成]の選択項目を上へ移動します。");
    m_down = AddButton(parent, buttons, IDC_MOVE_DOWN, u8"下へ移動(&R)", u8"[問題構成]の選択項目を下へ移動します。");
    m_delete = AddButton(parent, buttons, IDC_DELETE_ITEMS, u8"削除(&D)", u8"[問題構成]の選択項目を削除します。");
    m_deleteAll = AddButton(parent, buttons, IDC_DELETE_ALL, u8"すべて削除(&A)", u8"[問題構成]の項目をすべて削除します。");
    row->Add(buttons, 0);
    sizer->Add(row, 1, wxEXPAND);
    m_itemList->SetToolTip(WxLiteral(u8"新規作成ウィザードで追加可能な問題項目の一覧です。"));
    m_composition->SetToolTip(WxLiteral(u8"新規作成ウィザードで作成する問題項目の構成です。"));

    ShowAllRows(*m_itemList);  // the kinds to choose from, all in view
    KeepWholeRows(*m_composition);
    // Both lists depend on browser: it decides the kinds offered here and the rows the composition
    // starts with.
    for (const std::string& text : QuestionItemRows(browser)) m_itemList->Append(ToWx(text));
    SetRows(DefaultCompositionRows(app, browser));
    // Nothing is selected yet, and these four buttons act on a selection; the selection handlers
    // enable them later.
    m_add->Disable();
    m_up->Disable();
    m_down->Disable();
    m_delete->Disable();

    // The handlers capture this, and this object is not a window itself, so it must not be copied
    // or moved to another address while the controls can still send events.
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddItems(); });
    OnRowDoubleClickedOrSpace(*m_itemList, [this] { OnDblClkItemList(); }, listsReturn);
    // The item list receives listsReturn in either case; the composition gets a Return handler
    // only in this mode.
    if (listsReturn == ReturnInList::PressesTheDefaultButton) PressTheDefaultButtonAtReturn(*m_composition);
    m_itemList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelChangeItemList(); });
    m_composition->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelChangeComposition(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteItems(); });
    m_deleteAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteAll(); });
    m_up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveUp(); });
    m_down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveDown(); });
}

std::vector<std::string> CCompositionLists::Rows() const { return RowsOf(m_composition); }

std::vector<std::string> CCompositionLists::ItemRows() const { return RowsOf(m_itemList); }

// Clear also drops the selection. A caller has to select rows again or disable the buttons that
// need one.
void CCompositionLists::SetRows(const std::vector<std::string>& rows) {
    m_composition->Clear();
    for (const std::string& row : rows) m_composition->Append(ToWx(row));
}

void CCompositionLists::OnAddItems() {
    std::vector<std::string> rows = Rows();
    // Changes the local copy only; the list box still shows the old rows, so the selection and the
    // empty state below can be read before SetRows replaces them.
    const bool answerAdded = AddItems(ItemRows(), Selections(m_itemList), rows);
    const std::vector<int> kept = Selections(m_composition);
    const bool wasEmpty = m_composition->IsEmpty();
    SetRows(rows);
    // Puts the old selection back by index, which relies on AddItems leaving the earlier rows
    // where they were.
    for (const int i : kept) m_composition->SetSelection(i);
    // A composition takes a single answer, so Add is locked once one has come in; OnDeleteItems
    // and OnDeleteAll release it.
    if (answerAdded && HasAnswerRow(rows)) m_add->Disable();
    m_deleteAll->Enable();
    // Called only on the change from empty to filled: adding to a composition of three rows
    // reports nothing. The callback may be unset, and calling an empty std::function throws.
    if (wasEmpty && !rows.empty() && m_onEmptied) m_onEmptied(false);
}

void CCompositionLists::OnDblClkItemList() {
    const std::vector<int> selected = Selections(m_itemList);
    // A double click or Space does not pass through the Add button, so its disabled state gives no
    // protection and the same test is made here.
    if (!selected.empty() && !CanAddItems(ItemRows(), selected, Rows())) {
        wxBell();
        return;
    }
    OnAddItems();
}

void CCompositionLists::OnSelChangeItemList() {
    // Depends on the composition too, since its present rows are part of the test.
    m_add->Enable(CanAddItems(ItemRows(), Selections(m_itemList), Rows()));
}

void CCompositionLists::OnSelChangeComposition() {
    const CompositionButtons buttons =
        CompositionButtonStates(Selections(m_composition), static_cast<int>(m_composition->GetCount()));
    m_delete->Enable(buttons.remove);
    m_up->Enable(buttons.up);
    m_down->Enable(buttons.down);
}

void CCompositionLists::OnDeleteItems() {
    std::vector<std::string> rows = Rows();
    DeleteItems(Selections(m_composition), rows);
    SetRows(rows);
    // SetRows has left nothing selected, so the three buttons that need a selection go off.
    m_up->Disable();
    m_down->Disable();
    m_delete->Disable();
    if (rows.empty()) {
        m_deleteAll->Disable();
        if (m_onEmptied) m_onEmptied(true);
    }
    // Releases the lock set in OnAddItems once the deleted rows included the answer, or when there
    // was none.
    if (!HasAnswerRow(rows)) m_add->Enable();
}

void CCompositionLists::OnDeleteAll() {
    m_composition->Clear();
    m_delete->Disable();
    m_deleteAll->Disable();
    m_up->Disable();
    m_down->Disable();
    if (m_onEmptied) m_onEmptied(true);
    m_add->Enable();
}

void CCompositionLists::OnMoveUp() {
    const std::vector<int> selected = Selections(m_composition);
    // Only a single row can be moved; with none or several selected nothing changes.
    if (selected.size() != 1) return;
    std::vector<std::string> rows = Rows();
    const int moved = MoveItem(rows, selected[0], true);
    SetRows(rows);
    m_composition->SetSelection(moved);
    // SetSelection sends no event, so the buttons are set by hand. A row moved from 1 to 0 turns
    // Up off; Down is on because the row it passed now lies below.
    m_up->Enable(moved > 0);
    m_down->Enable();
}

void CCompositionLists::OnMoveDown() {
    const std::vector<int> selected = Selections(m_composition);
    if (selected.size() != 1) return;
    std::vector<std::string> rows = Rows();
    const int moved = MoveItem(rows, selected[0], false);
    SetRows(rows);
    m_composition->SetSelection(moved);
    // With three rows, a row moved from 1 to 2 fails 2 < 2 and turns Down off, while Up is on
    // because a row now lies above.
    m_down->Enable(moved < static_cast<int>(rows.size()) - 1);
    m_up->Enable();
}

}  // namespace kx
