/*
 * Builds the material's property form group by group with sizers, fills it from the document's
 * Root record and connects its controls to code that writes changes back. The constructor creates
 * the controls and then binds the handlers; the values arrive later, in OnInitialUpdate. Most
 * edits take one path: a handler reads its control and StoreAndMarkModified copies the record,
 * changes it and puts it back, unless m_bUpdating says the form is writing its own controls.
 * Controls are found by id at the time of use, so the ids tie layout, filling and handlers
 * together. The target browser goes its own way: it is checked first, then kept in both record and
 * application, and the frame is asked for a new form.
 */
#include "forms/root_name_form.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

#include "checks/browser_change.h"
#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "forms/folder_path_edit.h"
#include "forms/form_rules.h"
#include "forms/root_form_rules.h"
#include "forms/tag_edit.h"
#include "gui/gtk_calls.h"
#include "shell/number_edit.h"
#include "shell/shell_utilities_wx.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

constexpr unsigned SCORE_DIGITS = 4;  // "9999"
// The largest number four digits can hold, so the spin and the typed length end at the same value.
constexpr int SCORE_SPIN_MAX = 9999;
constexpr unsigned TIME_DIGITS = 2;   // "99"
constexpr int MINUTES_SPIN_MAX = 99;
// Five digits also admit 32768 to 99999, so the length alone does not keep an id within the range.
constexpr unsigned MATERIAL_ID_DIGITS = 5;  // "32767"
constexpr unsigned USER_NAME_PREFIX_CHARS = 8;

// The position in this array is the value stored in RepeatControl, so reordering the entries would
// change the meaning of saved records.
constexpr int REPEAT_RADIOS[3] = {CRootNameForm::IDC_REPEAT_NONE, CRootNameForm::IDC_REPEAT_FROM_START,
                                  CRootNameForm::IDC_REPEAT_WRONG_ONLY};
// The position is the stored ProjectType. The ids run 1375, 1376, 1374, so the value cannot be had
// by subtracting the first id from the clicked one.
constexpr int PROJECT_RADIOS[3] = {CRootNameForm::IDC_PROJECT_WBT_AUTO, CRootNameForm::IDC_PROJECT_WBT_MANUAL,
                                   CRootNameForm::IDC_PROJECT_STANDARD};
// The lists whose opening and closing are tracked in m_bDropDownOpen. A new drop-down list on this
// form needs an entry here to be tracked too.
constexpr int DROP_DOWN_LISTS[] = {CRootNameForm::IDC_TARGET_BROWSER, CRootNameForm::IDC_STATUS_BORDER1,
                                   CRootNameForm::IDC_STATUS_BORDER2, CRootNameForm::IDC_STATUS_BELOW_BORDER2,
                                   CRootNameForm::IDC_PAGE_EFFECT_PATTERN};

// The parent window owns the label and deletes it, so callers only place it in a sizer. An id is
// needed just for a label that must be found again later.
wxStaticText* Label(wxWindow* parent, const char8_t* text, int id = wxID_ANY) {
    return new wxStaticText(parent, id, WxLiteral(text));
}

}  // namespace

// The sequence matters: controls first, then SetSizer, then the handlers. No record is read here.
CRootNameForm::CRootNameForm(wxWindow* parent, CKXAuthorDoc& doc)
    : CChaseFocusFormView(parent, IDD, doc, ITEM_ROOT) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    const int margin = DluWidth(7);
    top->Add(MakeTitleAndBrowserGroups(), 0, wxEXPAND | wxALL, margin);
    // A braced list is evaluated from left to right, so the groups' controls are created in the
    // order shown. That order is also the keyboard's tab order; reordering the calls changes both.
    for (wxSizer* group : {MakeBorderGroup(), MakeTimeLimitGroup(), MakeAppearanceGroup(), MakeSettingsGroup(),
                           MakeP2PGroup()}) {
        top->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, margin);
    }
    SetSizer(top);
    // Comes last because it binds directly on m_title, m_swatch and the image path edit, which
    // must exist by then.
    BindHandlers();
}

// ---- Layout ----------------------------------------------------------------------------------------

wxCheckBox* CRootNameForm::MakeCheck(int id, const char8_t* label, const char8_t* tip) {
    // The form is the parent, so this helper does not suit a box that has to sit inside a framed
    // panel; MakeP2PGroup creates those two itself. A null tip leaves the box without one.
    auto* box = new wxCheckBox(this, id, WxLiteral(label));
    if (tip != nullptr) box->SetToolTip(WxLiteral(tip));
    return box;
}

// The list comes back empty and the caller appends the names. The order of appending matters, as
// the selected index is what gets stored.
wxComboBox* CRootNameForm::MakeList(int id, const char8_t* tip) {
    auto* list = new wxComboBox(this, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxCB_READONLY);
    static_cast<void>(HideToolkitTextCursor(list->GetHandle()));  // the author picks, never types
    list->SetToolTip(WxLiteral(tip));
    return list;
}

// Adds both the edit and its spin to the row, in that order, and returns the edit so that the
// caller can chain its tooltip.
CNumberEdit* CRootNameForm::MakeNumberEdit(int id, int spinId, unsigned digits, int spinMax, wxSizer* row) {
    auto* edit = new CNumberEdit(this, id);
    edit->SetMaxLength(digits);
    // The width is 6 dialog units per digit and 6 to spare: 4 digits give 30 units, 2 digits give
    // 18.
    edit->SetMinSize(wxSize(DluWidth(static_cast<int>(digits) * 6 + 6), -1));
    wxSpinButton* spin = edit->MakeSpin(this, spinId, 0, spinMax);
    row->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    return edit;
}

wxSizer* CRootNameForm::MakeTitleAndBrowserGroups() {
    const int gap = DluWidth(4);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // The style keeps selected text visible while another window has the focus, on platforms that
    // would otherwise hide it.
    m_title = new CTagEdit(this, IDC_TITLE, App(), wxTE_NOHIDESEL);
    m_title->SetToolTip(WxLiteral(u8"この位置に教材のタイトルを入力してください。"));
    wxSizer* titleGroup = MakeGroup(WxLiteral(u8"教材名(&N)"));
    titleGroup->Add(m_title, 0, wxEXPAND | wxALL, gap);
    column->Add(titleGroup, 0, wxEXPAND | wxBOTTOM, DluWidth(7));

    wxComboBox* browser = MakeList(IDC_TARGET_BROWSER, u8"ターゲットにするブラウザを選択してください。");
    // An entry's index is the browser's number: OnInitialUpdate selects by App().m_nTargetBrowser
    // and the selection handler stores the index as it is.
    for (const std::string& name : BROWSER_NAMES) browser->Append(ToWx(name));
    wxSizer* browserGroup = MakeGroup(WxLiteral(u8"ターゲット ブラウザ(&5)"));
    browserGroup->Add(browser, 0, wxALL, gap);
    column->Add(browserGroup, 0, wxEXPAND);
    return column;
}

// The two scores cut the range into three bands with a status each. With border 1 at 80 and border
// 2 at 60, a score of 80 or 85 falls into the first band, 60 or 70 into the second and 59 into the
// third, as the labels describe them.
wxSizer* CRootNameForm::MakeBorderGroup() {
    const int gap = DluWidth(4);
    wxSizer* group = MakeGroup(WxLiteral(u8"境界点"));
    auto* scores = new wxBoxSizer(wxHORIZONTAL);
    scores->Add(Label(this, u8"境界点１(&X):"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    MakeNumberEdit(IDC_BORDER_SCORE1, IDC_BORDER_SCORE1_SPIN, SCORE_DIGITS, SCORE_SPIN_MAX, scores)
        ->SetToolTip(WxLiteral(u8"この位置に境界点１を入力してください。"));
    scores->Add(Label(this, u8"境界点２(&Y):"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
    MakeNumberEdit(IDC_BORDER_SCORE2, IDC_BORDER_SCORE2_SPIN, SCORE_DIGITS, SCORE_SPIN_MAX, scores)
        ->SetToolTip(WxLiteral(u8"この位置に境界点２を入力してください。"));
    group->Add(scores, 0, wxALL, gap);

    auto* statuses = new wxFlexGridSizer(2, gap, gap);
    wxComboBox* lists[3] = {
        MakeList(IDC_STATUS_BORDER1, u8"境界点１以上のときのステータスを選択してください。"),
        MakeList(IDC_STATUS_BORDER2, u8"境界点１未満で境界点２以上のときのステータスを選択してください。"),
        MakeList(IDC_STATUS_BELOW_BORDER2, u8"境界点２未満（境界点１未満）のときのステータスを選択してください。")};
    for (wxComboBox* list : lists) {
        // All three lists get the same names in the same order, so an index means the same status
        // in each of the three record fields.
        for (const char* name : LESSON_STATUS_NAMES) list->Append(name);
    }
    statuses->Add(Label(this, u8"境界点１以上のとき(&A):"), 0, wxALIGN_CENTER_VERTICAL);
    statuses->Add(lists[0]);
    // The middle band's label is a check box, because this band can be switched on and off. It
    // takes the label's cell in the two-column grid.
    statuses->Add(MakeCheck(IDC_USE_BORDER_SCORE2, u8"境界点１未満で境界点２以上のとき(&B):",
                            u8"チェックすると境界点１未満で境界点２以上のときのステータスが有効になります。"),
                  0, wxALIGN_CENTER_VERTICAL);
    statuses->Add(lists[1]);
    statuses->Add(Label(this, u8"境界点２未満のとき(&C):"), 0, wxALIGN_CENTER_VERTICAL);
    statuses->Add(lists[2]);
    group->Add(statuses, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    // Kept in a member because HideForOtherBrowsers hides the group as a whole. The box gets its
    // own id so that it can also be found with FindWindow.
    m_repeatGroup = new wxStaticBoxSizer(new wxStaticBox(this, IDC_REPEAT_GROUP, WxLiteral(u8"境界点１未満のとき")),
                                         wxHORIZONTAL);
    const char8_t* labels[3] = {u8"制御しない(&0)", u8"最初から解答(&1)", u8"不正解のみ解答(&2)"};
    const char8_t* tips[3] = {u8"境界点１未満のとき特別な制御は行いません。", u8"境界点１未満のとき最初から解答させます。",
                              u8"境界点１未満のとき不正解のみ再度解答させます。"};
    for (int i = 0; i < 3; ++i) {
        // wxRB_GROUP on the first button starts a new group and the next two join it. Without it
        // they would not be sure to exclude just each other.
        auto* radio = new wxRadioButton(this, REPEAT_RADIOS[i], WxLiteral(labels[i]), wxDefaultPosition, wxDefaultSize,
                                        i == 0 ? wxRB_GROUP : 0);
        radio->SetToolTip(WxLiteral(tips[i]));
        m_repeatGroup->Add(radio, 0, wxALL, gap);
    }
    group->Add(m_repeatGroup, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    return group;
}

wxSizer* CRootNameForm::MakeTimeLimitGroup() {
    const int gap = DluWidth(4);
    wxSizer* group = MakeGroup(WxLiteral(u8"制限時間"));
    group->Add(MakeCheck(IDC_TIME_LIMIT, u8"制限時間を有効にする(&D)", u8"チェックすると制限時間が指定した時間になります。"),
               0, wxALL, gap);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    MakeNumberEdit(IDC_TIME_LIMIT_MINUTES, IDC_TIME_LIMIT_MINUTES_SPIN, TIME_DIGITS, MINUTES_SPIN_MAX, row)
        ->SetToolTip(WxLiteral(u8"この位置に制限時間の分単位を入力してください。"));
    row->Add(Label(this, u8"分"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
    // The seconds take their own ceiling for the spin, while the minutes may go up to the largest
    // two-digit number.
    MakeNumberEdit(IDC_TIME_LIMIT_SECONDS, IDC_TIME_LIMIT_SECONDS_SPIN, TIME_DIGITS, TIME_LIMIT_SECONDS_MAX, row)
        ->SetToolTip(WxLiteral(u8"この位置に制限時間の秒単位を入力してください。"));
    row->Add(Label(this, u8"秒"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    group->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    return group;
}

wxSizer* CRootNameForm::MakeAppearanceGroup() {
    const int gap = DluWidth(4);
    wxSizer* group = MakeGroup(WxLiteral(u8"効果"));
    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    colourRow->Add(MakeCheck(IDC_BACKGROUND_COLOR, u8"背景色を指定する(&G)", u8"チェックすると背景色が指定した色になります。"),
                   1, wxALIGN_CENTER_VERTICAL);
    // A plain panel of fixed size that stands for the colour. It is kept in a member, since its
    // double click is bound on the panel itself.
    m_swatch = new wxPanel(this, IDC_COLOR_SWATCH, wxDefaultPosition, wxSize(DluWidth(15), DluHeight(15)),
                           wxBORDER_SUNKEN);
    colourRow->Add(m_swatch, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
    auto* choose = new wxButton(this, IDC_CHOOSE_COLOR, WxLiteral(u8"色の選択(&V)..."));
    choose->SetToolTip(WxLiteral(u8"背景色を選択するダイアログ ボックスを表示します。"));
    colourRow->Add(choose, 0, wxALIGN_CENTER_VERTICAL);
    group->Add(colourRow, 0, wxEXPAND | wxALL, gap);

    group->Add(MakeCheck(IDC_BACKGROUND_IMAGE, u8"背景画像を指定する(&J)",
                         u8"チェックすると背景画像が指定した画像ファイルになります。"),
               0, wxLEFT | wxRIGHT, gap);
    auto* imageRow = new wxBoxSizer(wxHORIZONTAL);
    // No tooltip is set here; OnInitialUpdate gives this edit one through UpdateFileToolTip, using
    // the stored path and a prompt.
    imageRow->Add(new wxTextCtrl(this, IDC_BACKGROUND_IMAGE_PATH, wxEmptyString), 1, wxALIGN_CENTER_VERTICAL);
    auto* browse = new wxButton(this, IDC_BROWSE_IMAGE, WxLiteral(u8"参照(&W)..."));
    browse->SetToolTip(WxLiteral(u8"画像ファイルを参照するダイアログ ボックスを表示します。"));
    imageRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    group->Add(imageRow, 0, wxEXPAND | wxALL, gap);

    auto* effectRow = new wxBoxSizer(wxHORIZONTAL);
    effectRow->Add(MakeCheck(IDC_PAGE_EFFECT, u8"ページ エフェクトを指定する(&K)", u8"チェックするとページ エフェクトが有効になります。"),
                   0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    MakeNumberEdit(IDC_PAGE_EFFECT_SECONDS, IDC_PAGE_EFFECT_SECONDS_SPIN, TIME_DIGITS, MINUTES_SPIN_MAX, effectRow)
        ->SetToolTip(WxLiteral(u8"この位置にページ エフェクトの時間を入力してください。"));
    // Unlike the form's other labels this one has an id, so it can be looked up and enabled or
    // hidden together with the edit it belongs to.
    effectRow->Add(Label(this, u8"秒", IDC_PAGE_EFFECT_SECONDS_LABEL), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
    wxComboBox* pattern = MakeList(IDC_PAGE_EFFECT_PATTERN, u8"ページ エフェクトのパターンを選択してください。");
    // As with the browser list, the index of the name is the value stored in PageEffectPattern.
    for (const std::string& name : PAGE_EFFECT_PATTERNS) pattern->Append(ToWx(name));
    effectRow->Add(pattern, 0, wxALIGN_CENTER_VERTICAL);
    group->Add(effectRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    return group;
}

wxSizer* CRootNameForm::MakeSettingsGroup() {
    const int gap = DluWidth(4);
    wxSizer* group = MakeGroup(WxLiteral(u8"設定"));
    group->Add(MakeCheck(IDC_SHOW_RESULTS, u8"解答の結果を表示する(&L)", u8"チェックすると解答の結果を表示する教材を作成します。"),
               0, wxALL, gap);
    auto* scoreRow = new wxBoxSizer(wxHORIZONTAL);
    scoreRow->Add(MakeCheck(IDC_AUTO_SCORE, u8"得点の自動割当をする(&M)", u8"チェックすると得点の自動割当が有効になります。"),
                  0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    scoreRow->Add(Label(this, u8"合計得点:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    MakeNumberEdit(IDC_PERFECT_SCORE, IDC_PERFECT_SCORE_SPIN, SCORE_DIGITS, SCORE_SPIN_MAX, scoreRow)
        ->SetToolTip(WxLiteral(u8"この位置に合計得点を入力してください。"));
    group->Add(scoreRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* scormRow = new wxBoxSizer(wxHORIZONTAL);
    scormRow->Add(MakeCheck(IDC_SCORM, u8"SCORM 機能を付加する(&P)", u8"チェックすると SCORM 機能を付加した教材を作成します。"),
                  0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    // The project radio buttons are children of this panel and not of the form, which keeps them
    // apart from the repeat buttons. Their events still reach the form's handlers, because command
    // events travel up through the parents, and FindWindow searches nested children as well.
    auto* frame = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    auto* frameRow = new wxBoxSizer(wxHORIZONTAL);
    // Labels and tips follow the order of PROJECT_RADIOS; the three arrays must be changed
    // together.
    const char8_t* labels[3] = {u8"VE DED #1", u8"VE DED #2", u8"標準"};
    const char8_t* tips[3] = {u8"Kexomind WBT 用 （自動モード）", u8"Kexomind WBT 用 （手動モード）", u8"他社の LMS 用"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new wxRadioButton(frame, PROJECT_RADIOS[i], WxLiteral(labels[i]), wxDefaultPosition,
                                        wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        radio->SetToolTip(WxLiteral(tips[i]));
        frameRow->Add(radio, 0, wxALL, DluWidth(2));
    }
    frame->SetSizer(frameRow);
    scormRow->Add(frame, 0, wxALIGN_CENTER_VERTICAL);
    group->Add(scormRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    return group;
}

wxSizer* CRootNameForm::MakeP2PGroup() {
    const int gap = DluWidth(4);
    // The sizer is kept in a member and also returned: the constructor adds it to the form, and
    // HideForOtherBrowsers later hides it there.
    m_p2pGroup = new wxStaticBoxSizer(new wxStaticBox(this, IDC_P2P_GROUP, WxLiteral(u8"P2P 教材")), wxVERTICAL);
    m_p2pGroup->Add(MakeCheck(IDC_NEXT_MATERIAL, u8"次の教材へリンクする(&Q)",
                              u8"チェックすると次に表示する HTML 教材が有効になります。"),
                    0, wxALL, gap);
    auto* nextRow = new wxBoxSizer(wxHORIZONTAL);
    m_nextMaterial = new CFolderPathEdit(this, IDC_NEXT_MATERIAL_PATH);
    nextRow->Add(m_nextMaterial, 1, wxALIGN_CENTER_VERTICAL);
    auto* browse = new wxButton(this, IDC_BROWSE_NEXT_MATERIAL, WxLiteral(u8"参照(&Z)..."));
    browse->SetToolTip(WxLiteral(u8"次に表示する HTML 教材を選択するダイアログ ボックスを表示します。"));
    nextRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    m_p2pGroup->Add(nextRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* grid = new wxFlexGridSizer(2, gap, gap);
    grid->Add(MakeCheck(IDC_EDIT_MATERIAL_ID, u8"教材 ID を変更する(&R)", u8"チェックすると教材 ID の手動入力が有効になります。"),
              0, wxALIGN_CENTER_VERTICAL);
    // Created directly because this number has no spin, which MakeNumberEdit would add.
    auto* materialId = new CNumberEdit(this, IDC_MATERIAL_ID);
    materialId->SetMaxLength(MATERIAL_ID_DIGITS);
    materialId->SetToolTip(WxLiteral(u8"この位置に教材 ID を入力してください。"));
    grid->Add(materialId);
    grid->Add(MakeCheck(IDC_USER_NAME_PREFIX_ON, u8"許可するユーザー名の先頭文字列を指定する(&S)",
                        u8"チェックすると許可するユーザー名の先頭文字列の指定が有効になります。"),
              0, wxALIGN_CENTER_VERTICAL);
    auto* prefix = new wxTextCtrl(this, IDC_USER_NAME_PREFIX, wxEmptyString);
    // This limit counts characters, whereas the record holds bytes of code page 932, where a kanji
    // takes two: eight kanji make 16 bytes. The text handler therefore checks the field's size on
    // its own.
    prefix->SetMaxLength(USER_NAME_PREFIX_CHARS);
    prefix->SetToolTip(WxLiteral(u8"許可するユーザー名の先頭文字列を入力してください。"));
    grid->Add(prefix);
    m_p2pGroup->Add(grid, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    // Both boxes are children of this panel, so hiding or disabling the panel takes them along.
    // Their clicks still climb to the handlers bound on the form.
    m_runFrame = new wxPanel(this, IDC_RUN_FRAME, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME);
    auto* runColumn = new wxBoxSizer(wxVERTICAL);
    auto* rerun = new wxCheckBox(m_runFrame, IDC_ALLOW_RERUN, WxLiteral(u8"再実行を許可する(&T)"));
    rerun->SetToolTip(WxLiteral(u8"チェックすると採点済みの教材の再実行を許可します。"));
    auto* noAuto = new wxCheckBox(m_runFrame, IDC_NO_AUTO_COMPLETE, WxLiteral(u8"オート コンプリートを無効にする(&U)"));
    noAuto->SetToolTip(WxLiteral(u8"チェックするとログオン画面のオート コンプリートが無効になります。"));
    runColumn->Add(rerun, 0, wxALL, DluWidth(2));
    runColumn->Add(noAuto, 0, wxALL, DluWidth(2));
    m_runFrame->SetSizer(runColumn);
    m_p2pGroup->Add(m_runFrame, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    return m_p2pGroup;
}

// ---- Controls ----------------------------------------------------------------------------------------

wxTextCtrl* CRootNameForm::Edit(int id) const { return dynamic_cast<wxTextCtrl*>(FindWindow(id)); }
// These lookups return null both when no control has the id and when the control is of another
// kind, so asking for a check box with an edit's id also gives null.
wxCheckBox* CRootNameForm::Check(int id) const { return dynamic_cast<wxCheckBox*>(FindWindow(id)); }
wxComboBox* CRootNameForm::List(int id) const { return dynamic_cast<wxComboBox*>(FindWindow(id)); }
wxRadioButton* CRootNameForm::Radio(int id) const { return dynamic_cast<wxRadioButton*>(FindWindow(id)); }

// A box that does not exist counts as unchecked.
bool CRootNameForm::IsChecked(int id) const {
    const wxCheckBox* box = Check(id);
    return box != nullptr && box->GetValue();
}

// Ids without a control are skipped, so a list may name controls that the form does not have.
void CRootNameForm::EnableControls(std::initializer_list<int> ids, bool enable) {
    for (const int id : ids) {
        if (wxWindow* control = FindWindow(id)) control->Enable(enable);
    }
}

// A missing edit reads as 0, the same as a typed 0; the caller cannot tell them apart.
std::int32_t CRootNameForm::EditNumber(int id) const {
    const wxTextCtrl* edit = Edit(id);
    return edit == nullptr ? 0 : ParseTypedNumber(FromWx(edit->GetValue()));
}

// Goes through PutEditText and not SetValue, which would send a text event and run the edit's
// handler.
void CRootNameForm::PutNumber(int id, std::int32_t value) {
    if (wxTextCtrl* edit = Edit(id)) PutEditText(*edit, std::to_string(value));
}

// Meant to be called from the edit's own text handler. SetValue sends the text event at once, so
// that handler runs a second time, nested, with the limit as its number. With a max of 100 and 250
// typed, the nested run sees 100 and gets false here; the outer call then returns true, and its
// caller must not store 250 afterwards.
bool CRootNameForm::PutBackAboveLimit(int id, std::int32_t max) {
    wxTextCtrl* edit = Edit(id);
    if (edit == nullptr) return false;
    const std::optional<std::string> limit = NumberAboveLimit(FromWx(edit->GetValue()), max);
    if (!limit) return false;
    App().Host().Beep();
    edit->SetValue(ToWx(*limit));  // its handler runs again and stores the limit
    edit->SetFocus();
    // SetValue leaves the insertion point at the start; moving it to the end lets the author go on
    // typing after the last digit.
    edit->SetInsertionPointEnd();
    return true;
}

// The result is a copy. Changing it has no effect on the document until it is handed to SetRecord.
RootRecord CRootNameForm::GetRecord() const {
    RootRecord record;
    Doc().GetRootRecord(RecordIndex(), record);
    return record;
}

void CRootNameForm::SetRecord(const RootRecord& record) { Doc().SetRootRecord(RecordIndex(), record); }

// Reads the record afresh each time, so a change to one field does not undo what another handler
// has stored since. The change function runs before this method returns, which is why callers may
// capture their locals by reference.
void CRootNameForm::StoreAndMarkModified(const std::function<void(RootRecord&)>& change) {
    // Text events also come from the form's own writing; without this test, filling the controls
    // could mark an untouched document as modified.
    if (m_bUpdating != 0) return;
    RootRecord record = GetRecord();
    change(record);
    SetRecord(record);
    Doc().SetModifiedFlag(true);
}

// ---- Initial update ------------------------------------------------------------------------------

void CRootNameForm::OnInitialUpdate() {
    // Pairs with EndInitialUpdate below. Everything that fills the controls belongs between the
    // two, and a return in between would leave the update unfinished.
    if (!BeginInitialUpdate()) return;
    PutEditText(*m_title, m_posItem->Name.str());
    // One copy serves all the fill functions, so the whole form shows the same state of the
    // record.
    const RootRecord record = GetRecord();
    FillScoring(record);
    FillAppearance(record);
    FillP2P(record);

    SyncLineBreak(record.LineBreakAfter);
    SyncFont(record.Font);
    SyncAlign(record.Align);

    // The list shows the application's browser, which is the material's.
    List(IDC_TARGET_BROWSER)->SetSelection(App().m_nTargetBrowser >= 0 && App().m_nTargetBrowser < BROWSER_COUNT
                                               ? App().m_nTargetBrowser
                                               : wxNOT_FOUND);
    // Done after filling, so the hidden controls hold the record's values too.
    if (App().m_nTargetBrowser != BROWSER_IE) HideForOtherBrowsers();
    UpdateFileToolTip(Edit(IDC_BACKGROUND_IMAGE_PATH), record.BackgroundImage.str(),
                      Cp932Literal(u8"この位置に画像ファイルを入力してください。"));
    UpdateFileToolTip(m_nextMaterial, record.NextMaterial.str(), NextMaterialPrompt());
    // Must follow the hiding: Layout closes the gaps left by hidden controls and FitInside then
    // adjusts the scrollable area to the new height.
    Layout();
    FitInside();
    EndInitialUpdate();
}

// Nothing here shows the controls again. A change of browser does not toggle them but asks the
// frame for a new form, which starts with everything visible.
void CRootNameForm::HideForOtherBrowsers() {
    for (const int id : NON_IE_HIDDEN_CONTROLS) {
        if (wxWindow* control = FindWindow(id)) control->Hide();
    }
    m_repeatGroup->ShowItems(false);
    m_p2pGroup->ShowItems(false);
    // Hides the group's entry in the form's main sizer, so that the layout gives it no space.
    GetSizer()->Hide(m_p2pGroup);
}

// ---- Title, browser, format commands, dropped files ---------------------------------------------

void CRootNameForm::OnChangeTitle(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    // The title belongs to the tree item and not to the Root record, so it is stored through
    // StoreItemTitle; OnInitialUpdate reads it from the item's Name accordingly.
    StoreItemTitle(TakeEditText(*m_title, TITLE_FIELD_SIZE));
}

// Acts only on a change that the check allows. When it is refused the list is set back to the
// application's browser, and as SetSelection sends no selection event, this handler does not run
// again.
void CRootNameForm::OnSelChangeTargetBrowser(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    wxComboBox* list = List(IDC_TARGET_BROWSER);
    const int browser = list->GetSelection();
    switch (TestBrowserChange(Doc(), browser)) {
        case BrowserChange::Unchanged:
            return;
        case BrowserChange::Refused:
            // The Error Report lists the items that would not work.
            list->SetSelection(App().m_nTargetBrowser);
            return;
        case BrowserChange::Allowed:
            break;
    }
    // The record gets the browser before OnTargetBrowserChanged, since the steps there rebuild the
    // form and may rewrite the preview.
    RootRecord record = GetRecord();
    record.TargetBrowser = browser;
    SetRecord(record);
    OnTargetBrowserChanged(browser);
}

// The application's value is set first because the new form reads it to select the list entry and
// to decide what to hide. The page writer is recreated before the preview, so that the preview is
// not written for the former browser.
void CRootNameForm::OnTargetBrowserChanged(int browser) {
    App().m_nTargetBrowser = browser;
    App().SaveDefaultItems(browser);
    SendMessageToFrame(WM_KX_SHOW_BROWSER, static_cast<std::uintptr_t>(browser), 0);
    // The tree has a new form of the material built for the browser once this handler returns.
    SendCommandToFrame(ID_RELOAD_ROOT_FORM);
    Doc().RecreatePageWriter(browser);
    if (App().m_bAutoPreview != 0) UpdatePreviewNow();
}

// ApplyFormatChange gets pointers into the local copy and changes it in place. When it returns
// false the copy is dropped and the stored record stays as it was.
bool CRootNameForm::StoreFormatChange(FormatChange change) {
    RootRecord record = GetRecord();
    if (!ApplyFormatChange(change, App(), {&record.Font, &record.Align, &record.LineBreakAfter})) return false;
    SetRecord(record);
    return true;
}

void CRootNameForm::OnFormFileDropped(wxCommandEvent&) {
    const std::string path = App().GetInsertFilePath();
    wxTextCtrl* image = Edit(IDC_BACKGROUND_IMAGE_PATH);
    // The next-material edit is the default, so only the cases that choose the image edit assign a
    // target.
    wxTextCtrl* target = m_nextMaterial;
    switch (DropTargetOf(path)) {
        case DropTarget::BackgroundImage:
            target = image;
            break;
        case DropTarget::NextMaterial:
            break;
        case DropTarget::NearerEdit:
            // The mouse position and both edges are in screen coordinates, so the comparison holds
            // however far the form is scrolled.
            if (DropGoesToImageEdit(wxGetMousePosition().y, image->GetScreenRect().GetTop(),
                                    m_nextMaterial->GetScreenRect().GetTop())) {
                target = image;
            }
            break;
    }
    target->SetValue(ToWx(path));  // its handler stores the path, shown or not
}

// ---- Handlers -----------------------------------------------------------------------------------

void CRootNameForm::BindHandlers() {
    // Most handlers below are bound on the form with the control's id, which works because command
    // events climb from the control to its parents.
    m_title->Bind(wxEVT_TEXT, &CRootNameForm::OnChangeTitle, this);
    Bind(wxEVT_COMBOBOX, &CRootNameForm::OnSelChangeTargetBrowser, this, IDC_TARGET_BROWSER);
    // m_bDropDownOpen is 1 from the moment one of these lists opens until it closes.
    for (const int id : DROP_DOWN_LISTS) {
        Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) { m_bDropDownOpen = 1; }, id);
        Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) { m_bDropDownOpen = 0; }, id);
    }
    Bind(wxEVT_MENU, &CRootNameForm::OnFormFileDropped, this, static_cast<int>(ID_FORM_FILE_DROPPED));

    // Scoring and completion.
    Bind(wxEVT_TEXT, &CRootNameForm::OnChangeBorderScore1, this, IDC_BORDER_SCORE1);
    Bind(wxEVT_TEXT, &CRootNameForm::OnChangeBorderScore2, this, IDC_BORDER_SCORE2);
    Bind(wxEVT_CHECKBOX, &CRootNameForm::OnUseBorderScore2, this, IDC_USE_BORDER_SCORE2);
    // Pairs each status list with the record field it sets, so that one handler body serves all
    // three.
    const struct {
        int id;
        std::int32_t RootRecord::*field;
    } statusLists[] = {{IDC_STATUS_BORDER1, &RootRecord::StatusAboveBorder1},
                       {IDC_STATUS_BORDER2, &RootRecord::StatusBetweenBorders},
                       {IDC_STATUS_BELOW_BORDER2, &RootRecord::StatusBelowBorder2}};
    for (const auto& list : statusLists) {
        // The id and field are copied and captured by value: the table is a local array that no
        // longer exists when an event arrives.
        const int id = list.id;
        const auto field = list.field;
        Bind(wxEVT_COMBOBOX, [this, id, field](wxCommandEvent&) {
            const int selection = List(id)->GetSelection();
            StoreAndMarkModified([&](RootRecord& r) { r.*field = selection; });
        }, id);
    }
    // The captured index is the stored value. Choosing the button IDC_PROJECT_STANDARD, the third
    // in its array, stores ProjectType 2; choosing IDC_REPEAT_FROM_START stores RepeatControl 1.
    for (int i = 0; i < 3; ++i) {
        Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { StoreAndMarkModified([i](RootRecord& r) { r.RepeatControl = i; }); },
             REPEAT_RADIOS[i]);
        Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { StoreAndMarkModified([i](RootRecord& r) { r.ProjectType = i; }); },
             PROJECT_RADIOS[i]);
    }
    Bind(wxEVT_CHECKBOX, &CRootNameForm::OnTimeLimit, this, IDC_TIME_LIMIT);
    Bind(wxEVT_TEXT, &CRootNameForm::OnUpdateTimeLimitMinutes, this, IDC_TIME_LIMIT_MINUTES);
    Bind(wxEVT_TEXT, &CRootNameForm::OnUpdateTimeLimitSeconds, this, IDC_TIME_LIMIT_SECONDS);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        const bool on = IsChecked(IDC_SHOW_RESULTS);
        StoreAndMarkModified([on](RootRecord& r) { r.ShowResults = on ? 1 : 0; });
    }, IDC_SHOW_RESULTS);
    Bind(wxEVT_CHECKBOX, &CRootNameForm::OnAutoScore, this, IDC_AUTO_SCORE);
    Bind(wxEVT_TEXT, &CRootNameForm::OnUpdatePerfectScore, this, IDC_PERFECT_SCORE);
    Bind(wxEVT_CHECKBOX, &CRootNameForm::OnScorm, this, IDC_SCORM);

    // Appearance.
    Bind(wxEVT_CHECKBOX, &CRootNameForm::OnBackgroundColor, this, IDC_BACKGROUND_COLOR);
    Bind(wxEVT_BUTTON, &CRootNameForm::OnChooseBackgroundColor, this, IDC_CHOOSE_COLOR);
    // Mouse events do not travel up to the parent as command events do, so this one has to be
    // bound on the swatch itself.
    m_swatch->Bind(wxEVT_LEFT_DCLICK, &CRootNameForm::OnSwatchDoubleClick, this);
    Bind(wxEVT_CHECKBOX, &CRootNameForm::OnBackgroundImage, this, IDC_BACKGROUND_IMAGE);
    Bind(wxEVT_TEXT, &CRootNameForm::OnChangeBackgroundImage, this, IDC_BACKGROUND_IMAGE_PATH);
    // Typing ends when the box loses the keyboard focus.
    Edit(IDC_BACKGROUND_IMAGE_PATH)->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        m_bTypingBackground = false;
        // Passes the event on, so that the edit's own handling of the lost focus still runs.
        event.Skip();
    });
    Bind(wxEVT_BUTTON, &CRootNameForm::OnBrowseBackgroundImage, this, IDC_BROWSE_IMAGE);
    Bind(wxEVT_CHECKBOX, &CRootNameForm::OnPageEffect, this, IDC_PAGE_EFFECT);
    // The number is stored without a limit check; the edit's length of two digits already keeps it
    // to 99, the top of its spin.
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        const std::int32_t seconds = EditNumber(IDC_PAGE_EFFECT_SECONDS);
        StoreAndMarkModified([seconds](RootRecord& r) { r.PageEffectSeconds = seconds; });
    }, IDC_PAGE_EFFECT_SECONDS);
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        const int selection = List(IDC_PAGE_EFFECT_PATTERN)->GetSelection();
        StoreAndMarkModified([selection](RootRecord& r) { r.PageEffectPattern = selection; });
    }, IDC_PAGE_EFFECT_PATTERN);

    // P2P.
    Bind(wxEVT_CHECKBOX, &CRootNameForm::OnNextMaterial, this, IDC_NEXT_MATERIAL);
    Bind(wxEVT_TEXT, &CRootNameForm::OnChangeNextMaterial, this, IDC_NEXT_MATERIAL_PATH);
    Bind(wxEVT_BUTTON, &CRootNameForm::OnBrowseNextMaterial, this, IDC_BROWSE_NEXT_MATERIAL);
    Bind(wxEVT_CHECKBOX, &CRootNameForm::OnEditMaterialId, this, IDC_EDIT_MATERIAL_ID);
    Bind(wxEVT_TEXT, &CRootNameForm::OnChangeMaterialId, this, IDC_MATERIAL_ID);
    Bind(wxEVT_CHECKBOX, &CRootNameForm::OnUserNamePrefix, this, IDC_USER_NAME_PREFIX_ON);
    Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        // Characters code page 932 cannot hold and a text longer than the record holds are
        // told, and the edit shows what the record keeps.
        const std::string prefix = TakeEditText(*Edit(IDC_USER_NAME_PREFIX), decltype(RootRecord::UserNamePrefix)::kFieldSize);
        // Capturing by reference is enough, since the function is called before prefix goes out of
        // scope.
        StoreAndMarkModified([&prefix](RootRecord& r) { r.UserNamePrefix = prefix; });
    }, IDC_USER_NAME_PREFIX);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        const bool on = IsChecked(IDC_ALLOW_RERUN);
        StoreAndMarkModified([on](RootRecord& r) { r.AllowRerun = on ? 1 : 0; });
    }, IDC_ALLOW_RERUN);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        const bool on = IsChecked(IDC_NO_AUTO_COMPLETE);
        StoreAndMarkModified([on](RootRecord& r) { r.DisableAutoComplete = on ? 1 : 0; });
    }, IDC_NO_AUTO_COMPLETE);
    // Both insert commands share one handler, and the event's id tells them apart.
    Bind(wxEVT_MENU, &CRootNameForm::OnInsertP2PFolder, this, ID_EDIT_INSERT_P2P_DB_FOLDER);
    Bind(wxEVT_MENU, &CRootNameForm::OnInsertP2PFolder, this, ID_EDIT_INSERT_P2P_FOLDER);
}

}  // namespace kx
