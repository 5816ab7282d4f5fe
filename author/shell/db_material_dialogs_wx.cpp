/*
 * Lets the author pick a category of the teaching-material database to save into, rename or open
 * from, and shows the progress window of the commands. WxDbMaterialDialogs runs a dialog modally
 * and reads its result only after OK. The save and open dialogs put off their first database read
 * until they are on the screen, then fill a code list that shares its indexes with the choice of
 * names. In both, typing a code selects the name, and picking a name writes the code, whose text
 * event does the rest. Both reach the database through their own m_tables, and their OK closes the
 * dialog only when the save or the read succeeded.
 */
#include "shell/db_material_dialogs_wx.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>

#include "database/db_material_texts.h"
#include "database/db_save_steps.h"
#include "database/db_text_rules.h"
#include "document/kx_author_app.h"
#include "gui/best_size_fit.h"
#include "shell/dialog_layout_wx.h"
#include "shell/number_edit.h"
#include "shell/progress_dlg.h"
#include "shell/wx_text.h"
#include "text/cp932.h"
#include "shell/held_text_filter.h"

namespace kx {
namespace {

// Bounds the category codes that SaveAsNew hands out and the top of the score's spin button.
// kCodeLength must follow it: 9999 has 4 digits, and a limit of 10000 would need 5, which the
// edits would not let the author type.
constexpr int kMaxCode = 9999;
/// The length of the text of the highest code: the limit of the code and score edits.
constexpr int kCodeLength = 4;

}  // namespace

// ---- Rename dialog ---------------------------------------------------------------------------

CDbRenameDialog::CDbRenameDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, WxLiteral(u8"分類名の変更")) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, WxLiteral(u8"新しい分類名(&B)"));
    wxStaticBox* box = group->GetStaticBox();
    box->SetId(1311);
    m_code = new wxTextCtrl(box, IDC_CODE, wxEmptyString, wxDefaultPosition, ConvertDialogToPixels(wxSize(30, -1)),
                            wxTE_READONLY);
    m_name = new wxTextCtrl(box, IDC_NAME, wxEmptyString, wxDefaultPosition, ConvertDialogToPixels(wxSize(200, -1)));
    KeepHeldText(*m_name);
    group->Add(m_code, 0, wxRIGHT, ConvertDialogToPixels(wxSize(4, 0)).x);
    group->Add(m_name, 1);
    content->Add(group, 0, wxEXPAND);
    wxButton* ok = DialogButton(this, wxID_OK, "OK");
    ok->SetDefault();
    // OK is off while the name is empty. The text event of m_name, which SetOldName also raises,
    // turns it on through OnChangeName.
    ok->Disable();
    FinishLayout(*this, content, ok, DialogButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")));
    m_name->SetFocus();  // the code cannot be changed: the cursor starts in the name
    m_name->Bind(wxEVT_TEXT, &CDbRenameDialog::OnChangeName, this);
    Bind(wxEVT_BUTTON, &CDbRenameDialog::OnOK, this, wxID_OK);
}

void CDbRenameDialog::SetCode(const std::string& code) { m_code->ChangeValue(ToWx(code)); }

// SetValue is needed here, since ChangeValue sends no text event and would leave OK disabled under
// a name that is already filled in.
void CDbRenameDialog::SetOldName(const std::string& name) {
    m_name->SetValue(ToWx(name));  // OK follows at once
}

void CDbRenameDialog::OnChangeName(wxCommandEvent&) {
    FindWindow(wxID_OK)->Enable(!m_name->GetValue().empty());
}

// Copies the name out before the modal loop ends. Callers read m_strNewName after wxID_OK; after a
// cancel it has not been set from the box.
void CDbRenameDialog::OnOK(wxCommandEvent&) {
    m_strNewName = FromWx(m_name->GetValue());
    EndModal(wxID_OK);
}

// ---- Save dialog -----------------------------------------------------------------------------

CDbSaveDialog::CDbSaveDialog(CKXAuthorApp& app, const DbSaveRequest& request)
    : wxDialog(nullptr, wxID_ANY, WxLiteral(u8"DB 教材として保存")),
      m_app(app), m_request(request), m_tables(app, app.Secrets()), m_lockWait(m_tables.m_nExclusiveWaitSeconds) {
    // Lets m_tables show the progress window while it waits for another program's save. m_lockWait
    // takes its length from m_tables in the initializer list, so m_tables must stay declared
    // before it in the class.
    m_tables.m_pLockWait = &m_lockWait;
    const int gap = ConvertDialogToPixels(wxSize(4, 0)).x;
    auto* content = new wxBoxSizer(wxVERTICAL);

    auto* modes = new wxStaticBoxSizer(wxHORIZONTAL, this, wxEmptyString);
    m_overwrite = new wxRadioButton(modes->GetStaticBox(), IDC_OVERWRITE, WxLiteral(u8"上書き保存(&U)"),
                                    wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_saveAsNew = new wxRadioButton(modes->GetStaticBox(), IDC_SAVE_AS_NEW, WxLiteral(u8"名前を付けて保存(&N)"));
    modes->Add(m_overwrite, 0, wxRIGHT, gap * 4);
    modes->Add(m_saveAsNew);
    // Neither mode is chosen until the dialog is up.
    m_overwrite->SetValue(false);
    m_saveAsNew->SetValue(false);
    content->Add(modes, 0, wxEXPAND);

    auto* existing = new wxStaticBoxSizer(wxHORIZONTAL, this, WxLiteral(u8"既存の分類(&A)"));
    // The frames of the two category groups are kept as members because UpdateControls enables and
    // disables them together with the boxes inside them.
    m_existingBox = existing->GetStaticBox();
    m_existingBox->SetId(1310);
    m_editCode = new CNumberEdit(m_existingBox, IDC_CODE);
    m_editCode->SetMaxLength(kCodeLength);
    m_editCode->SetMinSize(ConvertDialogToPixels(wxSize(30, -1)));
    m_editCode->SetToolTip(WxLiteral(u8"この位置に既存の分類コードを入力してください。"));
    m_categories = new wxChoice(m_existingBox, IDC_CATEGORY, wxDefaultPosition, ConvertDialogToPixels(wxSize(180, -1)));
    m_categories->SetToolTip(WxLiteral(u8"既存の分類名を選択してください。"));
    existing->Add(m_editCode, 0, wxRIGHT, gap);
    existing->Add(m_categories, 1);
    content->Add(existing, 0, wxEXPAND | wxTOP, gap);

    auto* fresh = new wxStaticBoxSizer(wxHORIZONTAL, this, WxLiteral(u8"新しい分類(&B)"));
    m_newBox = fresh->GetStaticBox();
    m_newBox->SetId(1311);
    m_editNewCode = new CNumberEdit(m_newBox, IDC_NEW_CODE);
    m_editNewCode->SetMaxLength(kCodeLength);
    m_editNewCode->SetMinSize(ConvertDialogToPixels(wxSize(30, -1)));
    m_editNewCode->SetToolTip(WxLiteral(u8"この位置に新しい分類コードを入力してください。"));
    m_newName = new wxTextCtrl(m_newBox, IDC_NEW_NAME);
    m_newName->SetToolTip(WxLiteral(u8"この位置に新しい分類名を入力してください。"));
    KeepHeldText(*m_newName);
    fresh->Add(m_editNewCode, 0, wxRIGHT, gap);
    fresh->Add(m_newName, 1);
    content->Add(fresh, 0, wxEXPAND | wxTOP, gap);

    auto* score = new wxStaticBoxSizer(wxHORIZONTAL, this, WxLiteral(u8"問題得点(&T)"));
    m_editScore = new CNumberEdit(score->GetStaticBox(), IDC_SCORE);
    m_editScore->SetMaxLength(kCodeLength);
    m_editScore->SetMinSize(ConvertDialogToPixels(wxSize(30, -1)));
    m_editScore->SetToolTip(WxLiteral(u8"この位置に問題１問当たりの得点を入力してください。"));
    // The spin button reaches down to 0, but OnOK refuses a score of 0, so the lowest score that
    // can be saved is 1.
    m_spin = m_editScore->MakeSpin(score->GetStaticBox(), IDC_SCORE_SPIN, 0, kMaxCode);
    score->Add(m_editScore);
    score->Add(m_spin);
    content->Add(score, 0, wxTOP, gap);

    m_ok = DialogButton(this, wxID_OK, "OK");
    m_ok->SetDefault();
    m_ok->Disable();
    m_rename = DialogButton(this, IDC_RENAME, WxLiteral(u8"名称変更(&R)..."));
    m_rename->SetToolTip(WxLiteral(u8"分類名を変更するダイアログ ボックスを表示します。"));
    m_rename->Disable();
    FinishLayout(*this, content, m_ok, DialogButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")), m_rename);

    // With neither radio button set this counts as saving under a new category with empty boxes:
    // the existing group, the rename button and OK all start disabled.
    UpdateControls();
    SetScoreText(wxString::Format("%d", m_app.GetDefaultInitialPoint()));
    m_overwrite->Bind(wxEVT_RADIOBUTTON, &CDbSaveDialog::OnOverwrite, this);
    m_saveAsNew->Bind(wxEVT_RADIOBUTTON, &CDbSaveDialog::OnSaveAsNew, this);
    m_editCode->Bind(wxEVT_TEXT, &CDbSaveDialog::OnChangeCode, this);
    m_categories->Bind(wxEVT_CHOICE, &CDbSaveDialog::OnCloseupCategory, this);
    m_editNewCode->Bind(wxEVT_TEXT, &CDbSaveDialog::OnChangeNewCategory, this);
    m_newName->Bind(wxEVT_TEXT, &CDbSaveDialog::OnChangeNewCategory, this);
    m_rename->Bind(wxEVT_BUTTON, &CDbSaveDialog::OnRenameCategory, this);
    m_ok->Bind(wxEVT_BUTTON, &CDbSaveDialog::OnOK, this);
    // The mode is chosen, and the database first read, once the dialog is on the screen.
    CallAfter(&CDbSaveDialog::OnChooseInitialMode);
}

CDbSaveDialog::~CDbSaveDialog() = default;

wxTextCtrl* CDbSaveDialog::CodeEdit() const { return m_editCode; }
wxTextCtrl* CDbSaveDialog::NewCodeEdit() const { return m_editNewCode; }
wxTextCtrl* CDbSaveDialog::ScoreEdit() const { return m_editScore; }

// Anything but a set overwrite button counts as new, including the time before OnChooseInitialMode
// has chosen a mode.
bool CDbSaveDialog::IsSaveAsNew() const { return !m_overwrite->GetValue(); }

// Runs once from the event loop, after the constructor. A material that came from the database may
// only overwrite its own category; any other material starts in the new-category mode, from which
// the author can switch.
void CDbSaveDialog::OnChooseInitialMode() {
    wxBusyCursor wait;
    if (m_request.bDbMaterial) {
        // Setting a radio button from code sends no event, so the mode's own method has to be
        // called directly after it.
        m_overwrite->SetValue(true);
        Overwrite();
        // Overwrite has just enabled the code box and the choice, because m_ready is still false;
        // they are disabled here, after it, together with both modes.
        for (wxWindow* control : {static_cast<wxWindow*>(m_overwrite), static_cast<wxWindow*>(m_saveAsNew),
                                  static_cast<wxWindow*>(m_editCode), static_cast<wxWindow*>(m_categories)}) {
            control->Disable();
        }
        // Overwrite put the focus into the code box, which is now disabled, so it moves on to OK.
        m_ok->SetFocus();
    } else {
        m_saveAsNew->SetValue(true);
        SaveAsNew();
    }
    // Set last: from now on UpdateControls itself keeps the code box and the choice of a database
    // material locked.
    m_ready = true;
}

// Derives what is enabled from the mode and from what the boxes hold. Call it after each change
// made with ChangeValue or SetSelection, since those send no event that would lead here.
void CDbSaveDialog::UpdateControls() {
    const bool fresh = IsSaveAsNew();
    for (wxWindow* control : {static_cast<wxWindow*>(m_editNewCode), static_cast<wxWindow*>(m_newName),
                              static_cast<wxWindow*>(m_newBox)}) {
        control->Enable(fresh);
    }
    const bool locked = m_request.bDbMaterial && m_ready;  // the own category only
    for (wxWindow* control : {static_cast<wxWindow*>(m_editCode), static_cast<wxWindow*>(m_categories),
                              static_cast<wxWindow*>(m_existingBox)}) {
        // For a locked material in overwrite mode the frame stays enabled while the code box and
        // the choice are off. Disabling the frame is left to the new-category mode.
        control->Enable(!fresh && !(locked && control != m_existingBox));
    }
    if (fresh) {
        m_rename->Disable();
        m_ok->Enable(!m_editNewCode->GetValue().empty() && !m_newName->GetValue().empty());
    } else {
        // Both tests are needed: SelectCategoryByCode leaves the old selection in place when the
        // code box is emptied, and a code that matches nothing leaves text without a selection.
        const bool chosen = !m_editCode->GetValue().empty() && m_categories->GetSelection() != wxNOT_FOUND;
        m_rename->Enable(chosen);
        m_ok->Enable(chosen);
    }
}

void CDbSaveDialog::OnOverwrite(wxCommandEvent&) { Overwrite(); }
void CDbSaveDialog::OnSaveAsNew(wxCommandEvent&) { SaveAsNew(); }

// Starts the overwrite mode afresh from the database each time it is chosen. The order matters:
// the scores are read for the codes just loaded, and the selection needs both lists. ChangeValue
// does not run OnChangeCode, so the selection and the update are called here.
void CDbSaveDialog::Overwrite() {
    m_editCode->ChangeValue(ToWx(m_request.categoryCode));
    LoadCategories();
    LoadCategoryScores();
    SelectCategoryByCode();
    UpdateControls();
    m_editCode->SetFocus();
}

// Fills m_categoryCodes, m_categoryNames and the choice in the same order, so that one index
// serves all three. The old contents go first, because the mode can be chosen again.
void CDbSaveDialog::LoadCategories() {
    wxBusyCursor wait;
    m_categoryCodes.clear();
    m_categoryNames.clear();
    m_categories->Clear();
    if (!m_tables.ReadCategories(m_categoryCodes, m_categoryNames)) return;
    if (m_categoryCodes.empty()) {
        m_app.Host().ShowMessage(Cp932Literal(u8"分類管理テーブルに登録がありません。"), MessageIcon::None);
        return;
    }
    for (const std::string& name : m_categoryNames) m_categories->Append(ToWx(name));
}

// Builds the scores as texts in the order of m_categoryCodes. A failed read ends the loop and
// leaves the list shorter than the codes, so whoever uses an index here must check it against the
// size.
void CDbSaveDialog::LoadCategoryScores() {
    wxBusyCursor wait;
    m_categoryScores.clear();
    for (const std::string& code : m_categoryCodes) {
        int score = 0;
        if (!m_tables.ReadCategoryScore(code, score)) return;
        // A category whose score is 0 gets the program's default, since OnOK would not accept a 0
        // in the score box.
        if (score == 0) score = m_app.GetDefaultInitialPoint();
        m_categoryScores.push_back(std::to_string(score));
    }
}

// Makes the choice and the score follow the code box. With codes "1" and "2" and scores "10" and
// "5", typing 2 finds index 1, selects the second name and shows 5. An unknown code clears the
// selection and leaves the score as it was.
void CDbSaveDialog::SelectCategoryByCode() {
    const std::string code = FromWx(m_editCode->GetValue());
    if (code.empty()) return;
    for (std::size_t i = 0; i < m_categoryCodes.size(); ++i) {
        if (!EqualsNoCase(m_categoryCodes[i], code)) continue;
        m_categories->SetSelection(static_cast<int>(i));
        // The scores may have stopped early on a failed read; the score box then keeps its text.
        if (i < m_categoryScores.size()) SetScoreText(ToWx(m_categoryScores[i]));
        return;
    }
    m_categories->SetSelection(wxNOT_FOUND);
}

void CDbSaveDialog::SetScoreText(const wxString& text) {
    m_editScore->ChangeValue(text);
}

void CDbSaveDialog::OnChangeCode(wxCommandEvent&) {
    SelectCategoryByCode();
    UpdateControls();
}

// Goes by way of the code box, so that a name picked from the list takes the same path as a typed
// code and brings its score along.
void CDbSaveDialog::OnCloseupCategory(wxCommandEvent&) {
    const int selected = m_categories->GetSelection();
    if (selected != wxNOT_FOUND && static_cast<std::size_t>(selected) < m_categoryCodes.size()) {
        m_editCode->SetValue(ToWx(m_categoryCodes[static_cast<std::size_t>(selected)]));  // runs OnChangeCode
    }
    UpdateControls();
}

void CDbSaveDialog::OnChangeNewCategory(wxCommandEvent&) { UpdateControls(); }

// Proposes the code after the highest one in use and the material's own name, both of which the
// author can still change. If 41 is the highest code, the box shows 42.
void CDbSaveDialog::SaveAsNew() {
    int max = 0;
    if (!m_tables.ReadMaxCategoryCode(max)) return;
    // The next code would be 10000, which is over the limit and too long for the code box. The box
    // is emptied, so UpdateControls turns OK off, and the message points to overwriting instead.
    if (max >= kMaxCode) {
        m_editNewCode->ChangeValue(wxEmptyString);
        UpdateControls();
        m_editNewCode->SetFocus();
        char head[96];
        std::snprintf(head, sizeof head, "%d", max);
        m_app.Host().ShowMessage(
            Cp932Literal(u8"分類の登録件数がいっぱいになりました。（最大") + head + Cp932Literal(u8"件）\n") +
                Cp932Literal(u8"DB 教材を新規に保存することはできません。\n\n"
                             u8"DB 教材を保存するには...\n"
                             u8"1. [DB 教材として保存]ダイアログ ボックスの保存種別を上書き保存にしてください。\n"
                             u8"2. 既存の分類から上書きしてもよい分類を選択してください。\n"),
            MessageIcon::Information);
        return;
    }
    m_editNewCode->ChangeValue(wxString::Format("%d", max + 1));
    m_newName->ChangeValue(ToWx(m_request.materialName));
    UpdateControls();
    m_newName->SetFocus();
}

// Renames the category in the database at once, apart from any save: cancelling the save dialog
// afterwards does not take the name back.
void CDbSaveDialog::OnRenameCategory(wxCommandEvent&) {
    const int selected = m_categories->GetSelection();
    if (selected == wxNOT_FOUND) return;
    const std::string code = FromWx(m_editCode->GetValue());
    CDbRenameDialog rename(this);
    rename.SetCode(code);
    rename.SetOldName(m_categoryNames[static_cast<std::size_t>(selected)]);
    if (rename.ShowModal() != wxID_OK) return;
    wxBusyCursor wait;
    // The list and m_categoryNames change only after the database has taken the name, so a failure
    // leaves them showing the old one.
    if (!m_tables.RenameCategory(code, rename.m_strNewName)) return;
    m_categoryNames[static_cast<std::size_t>(selected)] = rename.m_strNewName;
    // The entry is replaced at the same index to stay in step with m_categoryCodes. Deleting it
    // loses the selection, which is therefore set again below.
    m_categories->Delete(static_cast<unsigned>(selected));
    m_categories->Insert(ToWx(rename.m_strNewName), static_cast<unsigned>(selected));
    m_categories->SetSelection(selected);
    m_categories->SetFocus();
}

void CDbSaveDialog::OnOK(wxCommandEvent&) {
    const std::string scoreText = FromWx(m_editScore->GetValue());
    // Refuses a score whose leading number is 0 before anything is asked or saved, and selects the
    // text so that typing replaces it.
    if (LeadingDecimalValue(scoreText) == 0) {
        m_app.Host().ShowMessage(MSG_DB_SCORE_OUT_OF_RANGE, MessageIcon::Exclamation);
        m_editScore->SetFocus();
        m_editScore->SelectAll();
        return;
    }
    bool saved = false;
    {
        // The inner block ends the busy cursor before the dialog closes.
        wxBusyCursor wait;
        saved = Save(scoreText);
    }
    if (saved) EndModal(wxID_OK);
}

// Turns the controls into a DbSaveTarget and runs the save. False keeps the dialog open with its
// values, whether the author said no, an entry was refused or the save failed. m_outcome is for
// the caller to read after wxID_OK.
bool CDbSaveDialog::Save(const std::string& scoreText) {
    DocumentHost& host = m_app.Host();
    DbSaveTarget target;
    target.scoreText = scoreText;
    if (!IsSaveAsNew()) {
        const std::string code = FromWx(m_editCode->GetValue());
        const int selected = m_categories->GetSelection();
        // The index is used on m_categoryNames just below, so wxNOT_FOUND, which is -1, must not
        // get past this point.
        if (selected == wxNOT_FOUND) {
            host.ShowMessage(MSG_DB_NO_CATEGORY_CHOSEN, MessageIcon::Exclamation);
            m_categories->SetFocus();
            return false;
        }
        std::string name = m_categoryNames[static_cast<std::size_t>(selected)];
        // Overwriting a category other than the material's own destroys what is stored there, so
        // it is confirmed twice. A material that did not come from the database has no own
        // category and takes this path for each overwrite.
        if (!m_request.bDbMaterial || !EqualsNoCase(code, m_request.categoryCode)) {
            const std::string first = Cp932Literal(u8"分類 '") + name +
                                      Cp932Literal(u8"' へ上書き保存しようとしています。\n"
                                                   u8"上書きすると、この分類に従属するすべての教材情報が消滅します。\n\n"
                                                   u8"DB 教材の上書き保存を継続してよろしいですか?");
            if (host.Ask(first, MessageIcon::Question, AskButtons::YesNo) != AskAnswer::Yes) return false;
            // The second question has No as its default, so pressing Enter twice does not destroy
            // a category.
            if (host.AskDefaultNo(Cp932Literal(u8"本当に DB 教材の上書き保存を継続してよろしいですか?\n\n"
                                               u8"注意!!  <はい>を選択すると元に戻すことはできません。"),
                                  MessageIcon::Exclamation) != AskAnswer::Yes) {
                return false;
            }
            // The category is registered again under the new name in the save's own
            // transaction: a save that fails leaves it its old name.
            CDbRenameDialog rename(this);
            rename.SetCode(code);
            // The box offers the material's name, not the category's present one. Cancelling the
            // rename does not stop the save: name then still holds the existing category name.
            rename.SetOldName(m_request.materialName);
            if (rename.ShowModal() == wxID_OK) name = rename.m_strNewName;
            target.kind = DbSaveTarget::Kind::OtherCategory;
        } else {
            // The own category keeps its code and its name and is saved without questions.
            target.kind = DbSaveTarget::Kind::OwnCategory;
        }
        target.code = code;
        target.name = name;
        return SaveDbMaterial(m_tables, m_request, target, m_outcome);
    }
    target.kind = DbSaveTarget::Kind::NewCategory;
    target.code = FromWx(m_editNewCode->GetValue());
    target.name = FromWx(m_newName->GetValue());
    // Codes start at 1; 0 is refused here because OK is enabled for any text that is not empty.
    if (LeadingDecimalValue(target.code) == 0) {
        host.ShowMessage(Cp932Literal(u8"分類コードは1以上にしてください。"), MessageIcon::None);
        m_editNewCode->SetFocus();
        return false;
    }
    if (!SaveDbMaterial(m_tables, m_request, target, m_outcome)) {
        m_editNewCode->SetFocus();
        return false;
    }
    return true;
}

// ---- Open dialog -----------------------------------------------------------------------------

CDbOpenDialog::CDbOpenDialog(CKXAuthorApp& app)
    : wxDialog(nullptr, wxID_ANY, WxLiteral(u8"DB 教材を開く")), m_app(app), m_tables(app, app.Secrets()) {
    const int gap = ConvertDialogToPixels(wxSize(4, 0)).x;
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, this, WxLiteral(u8"分類(&A)"));
    m_editCode = new CNumberEdit(group->GetStaticBox(), IDC_CODE);
    m_editCode->SetMaxLength(kCodeLength);
    m_editCode->SetMinSize(ConvertDialogToPixels(wxSize(30, -1)));
    m_editCode->SetToolTip(WxLiteral(u8"この位置に分類コードを入力してください。"));
    m_categories = new wxChoice(group->GetStaticBox(), IDC_CATEGORY, wxDefaultPosition, ConvertDialogToPixels(wxSize(180, -1)));
    m_categories->SetToolTip(WxLiteral(u8"分類名を選択してください。"));
    group->Add(m_editCode, 0, wxRIGHT, gap);
    group->Add(m_categories, 1);
    content->Add(group, 0, wxEXPAND);
    m_ok = DialogButton(this, wxID_OK, "OK");
    m_ok->SetDefault();
    m_ok->Disable();
    FinishLayout(*this, content, m_ok, DialogButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")));
    m_editCode->Bind(wxEVT_TEXT, &CDbOpenDialog::OnChangeCode, this);
    m_categories->Bind(wxEVT_CHOICE, &CDbOpenDialog::OnCloseupCategory, this);
    m_ok->Bind(wxEVT_BUTTON, &CDbOpenDialog::OnOK, this);
    CallAfter(&CDbOpenDialog::OnStart);
}

CDbOpenDialog::~CDbOpenDialog() = default;

wxTextCtrl* CDbOpenDialog::CodeEdit() const { return m_editCode; }

// Reads the categories once the dialog is up. Having been posted by the constructor, it runs
// inside ShowModal's event loop, which EndModal needs. A failed read or an empty table ends the
// dialog as a cancel, so the caller gets no choice.
void CDbOpenDialog::OnStart() {
    wxBusyCursor wait;
    std::vector<std::string> names;
    if (!m_tables.ReadCategoriesToOpen(m_categoryCodes, names)) {
        EndModal(wxID_CANCEL);
        return;
    }
    if (m_categoryCodes.empty()) {
        m_app.Host().ShowMessage(Cp932Literal(u8"分類管理テーブルに登録がありません。"), MessageIcon::Information);
        EndModal(wxID_CANCEL);
        return;
    }
    // The names live on in the choice alone; their order must stay that of m_categoryCodes, which
    // the handlers index by the selection.
    for (const std::string& name : names) m_categories->Append(ToWx(name));
    m_ready = true;
}

// Selects the entry whose code matches the whole text, and allows OK only for a match. With codes
// "1" and "12", typing 1 selects the first, and adding a 2 moves on to the second. An empty box
// skips the loop and clears the selection.
void CDbOpenDialog::OnChangeCode(wxCommandEvent&) {
    const std::string code = FromWx(m_editCode->GetValue());
    int found = wxNOT_FOUND;
    for (std::size_t i = 0; !code.empty() && i < m_categoryCodes.size(); ++i) {
        if (EqualsNoCase(m_categoryCodes[i], code)) {
            found = static_cast<int>(i);
            break;
        }
    }
    m_categories->SetSelection(found);
    m_ok->Enable(found != wxNOT_FOUND);
}

// Writing the code raises the text event, and OnChangeCode then confirms the selection and enables
// OK. Setting the selection there sends no choice event, so the two handlers do not call each
// other endlessly.
void CDbOpenDialog::OnCloseupCategory(wxCommandEvent&) {
    const int selected = m_categories->GetSelection();
    if (selected != wxNOT_FOUND) m_editCode->SetValue(ToWx(m_categoryCodes[static_cast<std::size_t>(selected)]));
}

void CDbOpenDialog::OnOK(wxCommandEvent&) {
    wxBusyCursor wait;
    // Drops what an earlier failed try may have left, since the dialog stays open after a failure
    // and OK can be pressed again.
    m_choice = {};
    m_choice.code = FromWx(m_editCode->GetValue());
    m_choice.name = TrimRight(FromWx(m_categories->GetStringSelection()));
    // The pages are read before the dialog closes, so wxID_OK means that m_choice holds the
    // material's pages and state as well as the category.
    if (m_tables.ReadMaterialPages(m_choice.code, m_choice.pages, &m_choice.state)) EndModal(wxID_OK);
}

// ---- The dialogs of the commands -------------------------------------------------------------

WxDbMaterialDialogs::~WxDbMaterialDialogs() { EndProgress(); }

// The outcome is copied into the returned value while the dialog still exists; nullopt means that
// nothing was saved through it.
std::optional<DbSaveOutcome> WxDbMaterialDialogs::RunSaveDialog(const DbSaveRequest& request) {
    CDbSaveDialog dialog(m_app, request);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Outcome();
}

std::optional<DbOpenChoice> WxDbMaterialDialogs::RunOpenDialog() {
    CDbOpenDialog dialog(m_app);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    return dialog.Choice();
}

// Closes a progress window left from before, so that m_progress, the one pointer to it, is not
// overwritten while its window is open.
void WxDbMaterialDialogs::BeginProgress(const std::string& caption, int maximum) {
    EndProgress();
    m_progress = CProgressDlg::Open(ToWx(caption), maximum);
}

// Does nothing when no progress window is open, so callers need not check.
void WxDbMaterialDialogs::SetProgress(int position) {
    if (m_progress != nullptr) m_progress->SetPos(position);
}

// Clearing the pointer makes a second call harmless; the destructor calls this too, even after a
// command has already ended its progress.
void WxDbMaterialDialogs::EndProgress() {
    if (m_progress == nullptr) return;
    m_progress->Destroy();
    m_progress = nullptr;
}

}  // namespace kx
