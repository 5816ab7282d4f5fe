/*
 * Lets the author edit the composition of new questions together with the material's display
 * switches. OnOptionsQuestionLayout copies the switches from the document into the dialog's public
 * members, has OnInitDialog show them, and runs the dialog modally. OnOK validates, writes the two
 * numbers to the application and moves the remaining choices back into the members, from which
 * ApplyQuestionLayout updates the document and the default items. The dialog itself never writes
 * to the document.
 */
#include "questions/question_compose_dlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>

#include "document/kx_author_doc.h"
#include "gui/best_size_fit.h"
#include "questions/question_composition.h"
#include "questions/wizard_page_dlg.h"
#include "shell/number_edit.h"
#include "text/cp932.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

constexpr int IDD_QUESTION_COMPOSE = 262;
constexpr int IDC_INITIAL_COUNT = 1018;
constexpr int IDC_INITIAL_COUNT_SPIN = 1019;
constexpr int IDC_INITIAL_POINT = 1061;
constexpr int IDC_INITIAL_POINT_SPIN = 1062;
// GetCheck is called with these ids, and the constants are local to this source, so callers
// elsewhere must pass the bare number, such as 1320 for the details box. Renumbering one means
// changing those callers too.
constexpr int IDC_SAVE_DETAILS = 1320;
constexpr int IDC_ALL_CHECK_BOX = 1321;
constexpr int IDC_SHOW_CORRECTNESS = 1322;
constexpr int IDC_CLICK_RECT = 1323;
constexpr int IDC_SET_DEFAULTS = 1150;

wxCheckBox* AddCheck(wxWindow* parent, wxSizer* sizer, int id, const char8_t* label, const char8_t* tip) {
    auto* check = new wxCheckBox(parent, id, WxLiteral(label));
    check->SetToolTip(WxLiteral(tip));
    sizer->Add(check, 0, wxBOTTOM, 3);
    return check;
}

}  // namespace

CQuestionComposeDlg::CQuestionComposeDlg(CKXAuthorApp& app, wxWindow* parent)
    : wxDialog(parent, IDD_QUESTION_COMPOSE, WxLiteral(u8"問題の構成")), m_pApp(&app) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxBoxSizer(wxVERTICAL);
    // The callback reads m_ok when it runs, not when it is created, and m_ok is assigned only near
    // the end of this constructor. The lists must therefore not report a change before then. Once
    // running, it disables OK while the composition is empty.
    m_lists = std::make_unique<CCompositionLists>(this, lists, app, app.GetTargetBrowser(),
                                                  [this](bool empty) { m_ok->Enable(!empty); });
    column->Add(lists, 1, wxEXPAND | wxALL, 7);

    auto* numbers = new wxBoxSizer(wxHORIZONTAL);
    auto* scoreBox = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"初期得点(&P)"));
    // The edits and check boxes are children of the static box rather than of the dialog, which is
    // how wxWidgets expects the contents of a wxStaticBoxSizer to be parented.
    m_editScore = AddSpinNumberEdit(scoreBox->GetStaticBox(), scoreBox, IDC_INITIAL_POINT, IDC_INITIAL_POINT_SPIN, 0, 9999, 4);
    m_editScore->SetToolTip(WxLiteral(u8"この位置に問題の初期得点を入力してください。"));
    numbers->Add(scoreBox, 0, wxRIGHT, 7);
    auto* countBox = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"解答候補数(&Q)"));
    // The range starts at 0 although an answer needs a candidate; OnOK raises 0 to 1 through
    // CheckInitialCandidateCount.
    m_editCount = AddSpinNumberEdit(countBox->GetStaticBox(), countBox, IDC_INITIAL_COUNT, IDC_INITIAL_COUNT_SPIN, 0,
                                    MAX_INITIAL_CANDIDATES, 2);
    m_editCount->SetToolTip(WxLiteral(u8"この位置に解答候補数の初期値を入力してください。"));
    numbers->Add(countBox, 0);
    column->Add(numbers, 0, wxLEFT | wxRIGHT, 7);

    auto* common = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"すべての問題に共通する設定"));
    wxWindow* box = common->GetStaticBox();
    m_checkDetails = AddCheck(box, common, IDC_SAVE_DETAILS, u8"解答の詳細を保存する(&M)",
                              u8"チェックすると解答詳細の保存が有効になります。");
    m_checkCorrectness = AddCheck(box, common, IDC_SHOW_CORRECTNESS, u8"解答の正誤を表示する(&A)",
                                  u8"チェックすると解答の正誤表示が有効になります。");
    m_checkAllCheckBox = AddCheck(box, common, IDC_ALL_CHECK_BOX, u8"選択形式の解答をすべてチェック ボックスにする(&B)",
                                  u8"チェックすると選択形式の解答がすべてチェック ボックスになります。");
    m_checkClickRect = AddCheck(box, common, IDC_CLICK_RECT, u8"クリック解答の選択領域を矩形で表示する(&R)",
                                u8"チェックするとクリック解答の選択領域が矩形で表示されます。");
    auto* defaults = new wxButton(box, IDC_SET_DEFAULTS, WxLiteral(u8"現在の設定を初期値にする(&I)"));
    defaults->SetToolTip(WxLiteral(u8"現在の設定が新規作成したときの状態になります。"));
    common->Add(defaults, 0, wxALIGN_RIGHT);
    column->Add(common, 0, wxEXPAND | wxALL, 7);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    m_ok = ok;
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")), 0, wxRIGHT, 5);
    buttons->Add(ok);  // the desktop's order: Cancel, then OK
    column->Add(buttons, 0, wxEXPAND | wxALL, 7);
    SetSizerAndFit(column);
    FitControlsToBestSize(*this);
    ok->SetDefault();

    // The handler does not skip the event, so wxDialog's own treatment of wxID_OK does not run and
    // OnOK alone decides whether the dialog closes. Cancel has no handler here and takes the
    // wxDialog default, which ends with wxID_CANCEL.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); });
    defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSetDefaults(); });
}

CQuestionComposeDlg::~CQuestionComposeDlg() = default;

wxCheckBox* CQuestionComposeDlg::GetCheck(int id) const {
    switch (id) {
        case IDC_SAVE_DETAILS: return m_checkDetails;
        case IDC_SHOW_CORRECTNESS: return m_checkCorrectness;
        case IDC_ALL_CHECK_BOX: return m_checkAllCheckBox;
        case IDC_CLICK_RECT: return m_checkClickRect;
        // An id that is not one of the four check boxes gives null, so callers must test the
        // result unless they pass a known id.
        default: return nullptr;
    }
}

void CQuestionComposeDlg::OnInitDialog() {
    m_editScore->ChangeValue(std::to_string(m_pApp->GetDefaultInitialPoint()));
    m_editCount->ChangeValue(std::to_string(m_pApp->GetDefaultInitialCount()));
    // Only a value of exactly 1 ticks a box; OnOK later stores 0 or 1, whatever number was there
    // before.
    m_checkDetails->SetValue(m_bSaveAnswerDetails == 1);
    m_checkCorrectness->SetValue(m_bShowCorrectness == 1);
    m_checkAllCheckBox->SetValue(m_bAllCheckBox == 1);
    m_checkClickRect->SetValue(m_bClickAnswerRect == 1);
    // The hidden box still holds the material's value, so OnOK and OnSetDefaults read it back
    // unchanged for the other browsers. Layout then closes the gap it leaves.
    if (m_pApp->GetTargetBrowser() != BROWSER_IE) m_checkClickRect->Hide();
    Layout();
}

void CQuestionComposeDlg::OnOK() {
    const std::vector<std::string> rows = m_lists->Rows();
    // Both checks come before the first write, so a refusal leaves the application's defaults and
    // the dialog's members as they were.
    if (!HasAnswerRow(rows)) {
        m_pApp->Host().ShowMessage(Cp932Literal(u8"問題構成に解答が含まれていません。"), MessageIcon::None);
        return;
    }
    const InitialCountCheck count = CheckInitialCandidateCount(EditNumber(m_editCount));
    // Typing 15 puts 10 in the edit and keeps the dialog open, with the number selected so that
    // the next key replaces it. The author has to press OK again to accept the 10.
    if (count.refused) {
        m_editCount->ChangeValue(std::to_string(count.value));
        m_pApp->Host().ShowMessage(Cp932Literal(u8"選択肢の数には 1 から 10 までの数を入力してください。"),
                                   MessageIcon::Exclamation);
        m_editCount->SetFocus();
        m_editCount->SelectAll();
        return;
    }
    m_editCount->ChangeValue(std::to_string(count.value));
    // The rows are turned into plain kind names here because the answer's row carries a mark that
    // ApplyQuestionLayout does not strip.
    m_kindNames = CompositionKindNames(rows, m_pApp->GetTargetBrowser());
    m_pApp->SetDefaultInitialPoint(EditNumber(m_editScore));
    m_pApp->SetDefaultInitialCount(count.value);
    m_bSaveAnswerDetails = m_checkDetails->GetValue() ? 1 : 0;
    m_bShowCorrectness = m_checkCorrectness->GetValue() ? 1 : 0;
    m_bAllCheckBox = m_checkAllCheckBox->GetValue() ? 1 : 0;
    m_bClickAnswerRect = m_checkClickRect->GetValue() ? 1 : 0;
    // EndModal is valid only for a dialog shown with ShowModal. Shown otherwise, the dialog
    // records the same return code and hides, so a caller can read the result either way.
    if (IsModal()) {
        EndModal(wxID_OK);
    } else {
        SetReturnCode(wxID_OK);
        Hide();
    }
}

// Reads the check boxes, not the members, so changes not yet confirmed with OK count. A later
// Cancel does not take these defaults back, and the open material, the two numbers and the
// composition are not affected.
void CQuestionComposeDlg::OnSetDefaults() {
    m_pApp->SetAnswerDetailsSave(m_checkDetails->GetValue() ? 1 : 0);
    m_pApp->SetSeigoDisp(m_checkCorrectness->GetValue() ? 1 : 0);
    m_pApp->SetAllCheckBox(m_checkAllCheckBox->GetValue() ? 1 : 0);
    m_pApp->SetClickAnswerRect(m_checkClickRect->GetValue() ? 1 : 0);
}

void OnOptionsQuestionLayout(CKXAuthorDoc& doc) {
    CQuestionComposeDlg dialog(*doc.m_pApp, nullptr);
    const QuestionLayoutFlags flags = ReadQuestionLayoutFlags(doc);
    dialog.m_bSaveAnswerDetails = flags.saveAnswerDetails;
    dialog.m_bShowCorrectness = flags.showCorrectness;
    dialog.m_bAllCheckBox = flags.allCheckBox;
    dialog.m_bClickAnswerRect = flags.clickAnswerRect;
    // Has to follow the four assignments above, since it copies the members to the check boxes;
    // run earlier, it would show every switch as off and OK would then store that.
    dialog.OnInitDialog();
    if (dialog.ShowModal() != wxID_OK) return;
    ApplyQuestionLayout(doc,
                        {dialog.m_bSaveAnswerDetails, dialog.m_bShowCorrectness, dialog.m_bAllCheckBox,
                         dialog.m_bClickAnswerRect},
                        dialog.m_kindNames);
}

}  // namespace kx
