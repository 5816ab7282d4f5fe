/*
 * Collects the outline of a new teaching material on six pages and then asks the main window to
 * create it. The pages keep their values in their own controls and members until OnFinish gathers
 * them and passes them to FinishNewDocOutline, which fills the application's m_newDocOutline or
 * returns a refusal. One value travels earlier: OnNext writes ScoreNotNeeded into the outline, and
 * the score page reads it to decide which of its controls are usable. OnFileNewWizard runs the
 * dialog and, unless it was cancelled, marks the outline as pending and queues the File New
 * command.
 */
#include "questions/new_doc_wizard_dlg.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "questions/new_doc_wizard_rules.h"
#include "questions/question_composition.h"
#include "shell/number_edit.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int IDD_NEW_DOC_WIZARD = 188;
constexpr int IDD_NEW_DOC_INTRO = 189;
constexpr int IDD_NEW_DOC_COMPOSITION = 190;
constexpr int IDD_NEW_DOC_ANSWER = 191;
constexpr int IDD_NEW_DOC_SCORE = 192;
constexpr int IDD_NEW_DOC_COUNT = 193;
constexpr int IDD_NEW_DOC_FINISH = 194;
/// The first page's picture; page i shows picture 190 + i.
constexpr int IDB_NEW_DOC_FIRST = 190;
// Has to match the number of AddPage calls in the wizard's constructor; pages count from 0 to 5.
constexpr int NEW_DOC_PAGES = 6;

constexpr int IDC_COUNT = 1018;
constexpr int IDC_COUNT_SPIN = 1019;
constexpr int IDC_TOTAL_SPIN = 1020;
constexpr int IDC_AUTO_SCORE = 1033;
constexpr int IDC_TOTAL = 1034;
constexpr int IDC_SCORE = 1061;
constexpr int IDC_SCORE_SPIN = 1062;
constexpr int IDC_OUTPUT_ANSWER = 1111;
constexpr int IDC_OUTPUT_SCORE = 1112;
// In the order of the labels and tips in CNewDocAnswerPage. The numbers have a gap after 1041, so
// they cannot be computed from the first one.
constexpr int FORM_BUTTON_IDS[4] = {1039, 1040, 1041, 1043};

/// A page made of its instruction alone (introduction and completion).
class CNewDocTextPage : public CWizardPageDlg {
public:
    CNewDocTextPage(wxWindow* frame, int id, int picture, int textId, const char8_t* text, const char8_t* more)
        : CWizardPageDlg(frame, id, picture) {
        // AddInstruction is given CP932 text throughout, while this text arrives as a UTF-8
        // pointer, so it is converted here; the line below goes straight to a wxString instead.
        AddInstruction(textId, ToCp932(reinterpret_cast<const char*>(text)));
        if (more != nullptr) Content()->Add(new wxStaticText(this, wxID_STATIC, WxLiteral(more)));
    }
};

/// The composition page: the two lists (the default browser of new materials decides the kinds).
/// Return turns the page from the lists, as from a box; Space and a double click add the item
/// list's row, and Return on a focused button (>>, 上へ移動...) presses it.
class CNewDocCompositionPage : public CWizardPageDlg {
public:
    CNewDocCompositionPage(wxWindow* frame, CKXAuthorApp& app, std::unique_ptr<CCompositionLists>& lists)
        : CWizardPageDlg(frame, IDD_NEW_DOC_COMPOSITION, IDB_NEW_DOC_FIRST + 1) {
        // The lists need this page as their parent, so they can only be made here, yet the wizard
        // owns them through the reference and reads them in OnFinish. The nullptr means that
        // nobody is told when the composition runs empty.
        lists = std::make_unique<CCompositionLists>(this, Content(), app, app.m_nDefaultBrowser, nullptr,
                                                    ReturnInList::PressesTheDefaultButton);
    }
    [[nodiscard]] bool ReturnTurnsThePage() const override { return true; }
};

/// Puts a self-correcting number edit right: the correction selected and shown.
void CorrectEdit(CNumberEdit* edit, int lowest, int highest) {
    // No value means the typed text can stand, and the edit is left alone so that the cursor does
    // not jump while the user types.
    const std::optional<std::string> shown = CorrectTypedNumber(FromWx(edit->GetValue()), lowest, highest);
    if (!shown) return;
    // ChangeValue sends no text event; with SetValue the correction would call the handler that
    // led here again.
    edit->ChangeValue(*shown);
    edit->SelectAll();
    edit->ShowPosition(0);
}

}  // namespace

// ---- Page 3: answers ------------------------------------------------------------------------

CNewDocAnswerPage::CNewDocAnswerPage(wxWindow* frame, CKXAuthorApp& app)
    : CWizardPageDlg(frame, IDD_NEW_DOC_ANSWER, IDB_NEW_DOC_FIRST + 2) {
    AddInstruction(1150, Cp932Literal(u8"解答形式の選択と解答候補数の入力をしてください...\n\n新規作成ウィザードでは、すべて同じ解答形式の問題になります。"));
    auto* forms = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"解答形式"));
    const char8_t* labels[4] = {u8"コンボボックス(&A)", u8"選択(&B)", u8"自由入力(&C)", u8"ハイパーリンク(&D)"};
    const char8_t* tips[4] = {u8"解答をコンボボックス形式にします。", u8"解答を選択形式にします。",
                              u8"解答を自由入力形式にします。", u8"解答をハイパーリンク形式にします。"};
    for (int i = 0; i < 4; ++i) {
        // wxRB_GROUP on the first button opens a group that the next three join. The output
        // buttons open their own group, so a choice in one does not clear the other.
        m_form[i] = new wxRadioButton(forms->GetStaticBox(), FORM_BUTTON_IDS[i], WxLiteral(labels[i]),
                                      wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        m_form[i]->SetToolTip(WxLiteral(tips[i]));
        forms->Add(m_form[i], 0, wxBOTTOM, 2);
        // For the first three buttons the form number equals the index; the fourth is mapped to
        // ANSWER_HYPERLINK by name, so that constant need not be 3.
        m_form[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { OnAnswerForm(i == 3 ? ANSWER_HYPERLINK : i); });
    }
    Content()->Add(forms, 0, wxEXPAND | wxBOTTOM, 6);
    Content()->Add(new wxStaticText(this, wxID_STATIC, WxLiteral(u8"解答候補数(&F):")));
    m_editCount = AddSpinNumberEdit(this, Content(), IDC_COUNT, IDC_COUNT_SPIN, 1, MAX_INITIAL_CANDIDATES, 2, &m_spinCount);
    m_editCount->SetToolTip(WxLiteral(u8"この位置に解答候補数を入力してください。"));
    auto* outputs = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"出力ファイル種別"));
    m_output[0] = new wxRadioButton(outputs->GetStaticBox(), IDC_OUTPUT_ANSWER, WxLiteral(u8"解答出力(&L)"),
                                    wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_output[1] = new wxRadioButton(outputs->GetStaticBox(), IDC_OUTPUT_SCORE, WxLiteral(u8"得点出力(&M)"));
    m_output[0]->SetToolTip(WxLiteral(u8"出力ファイルからは解答が出力されるものとして扱います。"));
    m_output[1]->SetToolTip(WxLiteral(u8"出力ファイルからは得点が出力されるものとして扱います。"));
    for (int i = 0; i < 2; ++i) {
        outputs->Add(m_output[i], 0, wxBOTTOM, 2);
        // The output kind matters only for hyperlinks, and the page opens with the combo box form,
        // so both buttons start disabled; OnAnswerForm enables them.
        m_output[i]->Disable();
        m_output[i]->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { OnOutputKind(i); });
    }
    Content()->Add(outputs, 0, wxEXPAND);

    // Setting a radio button from code sends no event, so OnAnswerForm and OnOutputKind do not run
    // here. m_nAnswerForm and m_nOutputKind must therefore start out matching these two choices.
    m_form[0]->SetValue(true);
    m_output[0]->SetValue(true);
    m_editCount->ChangeValue(std::to_string(app.GetDefaultInitialCount()));
    m_editCount->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        OnCandidateCountChanged();
        // Skip lets other handlers of the same text event see the change too.
        event.Skip();
    });
}

// The edit and its spin button change together; otherwise the arrows could still alter a disabled
// number.
void CNewDocAnswerPage::EnableCount(bool enable) {
    m_editCount->Enable(enable);
    m_spinCount->Enable(enable);
}

void CNewDocAnswerPage::OnAnswerForm(int form) {
    m_nAnswerForm = form;
    const bool link = form == ANSWER_HYPERLINK;
    m_output[0]->Enable(link);
    m_output[1]->Enable(link);
    // A count is needed for each form but a hyperlink with score output. Hyperlink with the second
    // output button chosen gives false || false, so the count is disabled; going back to combo box
    // enables it again, and the output choice is kept.
    EnableCount(!link || m_output[0]->GetValue());
}

void CNewDocAnswerPage::OnOutputKind(int kind) {
    m_nOutputKind = kind;
    // Testing the kind alone is enough: these buttons can be clicked only while the hyperlink form
    // is chosen.
    EnableCount(kind == 0);
}

void CNewDocAnswerPage::OnCandidateCountChanged() { CorrectEdit(m_editCount, 1, MAX_INITIAL_CANDIDATES); }

// ---- Page 4: scores -------------------------------------------------------------------------

CNewDocScorePage::CNewDocScorePage(wxWindow* frame, CKXAuthorApp& app)
    : CWizardPageDlg(frame, IDD_NEW_DOC_SCORE, IDB_NEW_DOC_FIRST + 3), m_pApp(&app) {
    AddInstruction(1151, Cp932Literal(u8"問題の得点を設定してください...\n\nハイパーリンク形式で得点出力のときは、設定する必要がありません。"));
    Content()->Add(new wxStaticText(this, wxID_STATIC, WxLiteral(u8"問題得点(&F):")));
    m_editScore = AddSpinNumberEdit(this, Content(), IDC_SCORE, IDC_SCORE_SPIN, 0, 9999, 4, &m_spinScore);
    m_editScore->SetToolTip(WxLiteral(u8"この位置に問題得点を入力してください。"));
    m_checkAuto = new wxCheckBox(this, IDC_AUTO_SCORE, WxLiteral(u8"得点の自動割当をする(&K)"));
    m_checkAuto->SetToolTip(WxLiteral(u8"チェックすると得点の自動割当が有効になります。"));
    Content()->Add(m_checkAuto, 0, wxTOP | wxBOTTOM, 6);
    Content()->Add(new wxStaticText(this, wxID_STATIC, WxLiteral(u8"合計得点(&T):")));
    m_editTotal = AddSpinNumberEdit(this, Content(), IDC_TOTAL, IDC_TOTAL_SPIN, 0, 9999, 4, &m_spinTotal);
    m_editTotal->SetToolTip(WxLiteral(u8"この位置に合計得点を入力してください。"));
    // The box for automatic scores starts unchecked, so the score per question is open and the
    // total is closed. The two are alternatives.
    m_editTotal->Disable();
    m_spinTotal->Disable();
    m_editScore->ChangeValue(std::to_string(app.GetDefaultInitialPoint()));
    m_checkAuto->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAutoScore(); });
}

// Sets the controls from ScoreNotNeeded and the check box. When no score is needed, all five are
// disabled; otherwise an unchecked box opens the question score and a checked one the total. The
// box keeps its check mark while disabled, so the earlier choice returns if the user goes back and
// picks another form.
void CNewDocScorePage::OnShowWindow() {
    const bool notNeeded = m_pApp->m_newDocOutline.ScoreNotNeeded == 1;
    const bool autoScore = m_checkAuto->GetValue();
    m_checkAuto->Enable(!notNeeded);
    m_editScore->Enable(!notNeeded && !autoScore);
    m_spinScore->Enable(!notNeeded && !autoScore);
    m_editTotal->Enable(!notNeeded && autoScore);
    m_spinTotal->Enable(!notNeeded && autoScore);
}

// Leaves ScoreNotNeeded out: when it is set, OnShowWindow has disabled the box and it cannot be
// clicked.
void CNewDocScorePage::OnAutoScore() {
    const bool autoScore = m_checkAuto->GetValue();
    m_editScore->Enable(!autoScore);
    m_spinScore->Enable(!autoScore);
    m_editTotal->Enable(autoScore);
    m_spinTotal->Enable(autoScore);
}

// ---- Page 5: number of questions ------------------------------------------------------------

CNewDocCountPage::CNewDocCountPage(wxWindow* frame)
    : CWizardPageDlg(frame, IDD_NEW_DOC_COUNT, IDB_NEW_DOC_FIRST + 4) {
    AddInstruction(1152, Cp932Literal(u8"問題数を入力してください...\n\n新規作成ウィザードは、設定した数分の問題を繰り返し作成します。"));
    Content()->Add(new wxStaticText(this, wxID_STATIC, WxLiteral(u8"問題数(&F):")));
    // Unlike the other pages, no spin button pointer is kept, because this page does not enable or
    // disable its number.
    m_editCount = AddSpinNumberEdit(this, Content(), IDC_COUNT, IDC_COUNT_SPIN, 1, MAX_WIZARD_QUESTIONS, 3);
    m_editCount->SetToolTip(WxLiteral(u8"この位置に問題数を入力してください。"));
    m_editCount->ChangeValue("1");
    m_editCount->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        OnQuestionCountChanged();
        event.Skip();
    });
}

void CNewDocCountPage::OnQuestionCountChanged() { CorrectEdit(m_editCount, 1, MAX_WIZARD_QUESTIONS); }

// ---- The wizard -------------------------------------------------------------------------------

CNewDocWizardDlg::CNewDocWizardDlg(CKXAuthorApp& app, wxWindow* parent)
    : CWizardFrameDlg(parent, IDD_NEW_DOC_WIZARD, NEW_DOC_PAGES), m_pApp(&app) {
    AddPage(new CNewDocTextPage(this, IDD_NEW_DOC_INTRO, IDB_NEW_DOC_FIRST, 1148,
                                u8"Kexomind Author 新規作成ウィザードです。\n教材のアウトラインを作成します。",
                                u8"継続するときは<次へ>を選択してください..."));
    // The page's constructor fills m_lists; OnFinish uses it without a test, so this page must be
    // made.
    AddPage(new CNewDocCompositionPage(this, app, m_lists));
    m_answerPage = new CNewDocAnswerPage(this, app);
    AddPage(m_answerPage);
    m_scorePage = new CNewDocScorePage(this, app);
    AddPage(m_scorePage);
    m_countPage = new CNewDocCountPage(this);
    AddPage(m_countPage);
    AddPage(new CNewDocTextPage(this, IDD_NEW_DOC_FINISH, IDB_NEW_DOC_FIRST + 5, 1153,
                                u8"設定は完了しました。\n\n<完了>の選択で、教材の作成を開始します...", nullptr));
    ShowFirstPage();
}

CNewDocWizardDlg::~CNewDocWizardDlg() = default;

void CNewDocWizardDlg::UpdateCaption(int index) { SetTitle(ToWx(NewDocWizardCaption(index))); }

void CNewDocWizardDlg::OnNext() {
    // Must come before GoNext: GetPageIndex still names the page being left, and the score page
    // needs the value when its controls are set up.
    m_pApp->m_newDocOutline.ScoreNotNeeded =
        ScoreNotNeededOnNext(GetPageIndex(), m_answerPage->m_nAnswerForm, m_answerPage->m_nOutputKind);
    GoNext(1);
}

void CNewDocWizardDlg::OnFinish() {
    // The numbers are handed over as typed text, so FinishNewDocOutline is the one to turn them
    // into values and judge them.
    NewDocWizardPages pages;
    pages.composition = m_lists->Rows();
    pages.answerForm = m_answerPage->m_nAnswerForm;
    pages.outputKind = m_answerPage->m_nOutputKind;
    pages.candidateCount = FromWx(m_answerPage->GetCountEdit()->GetValue());
    pages.questionScore = FromWx(m_scorePage->GetScoreEdit()->GetValue());
    pages.autoScore = m_scorePage->GetAutoCheck()->GetValue();
    pages.totalScore = FromWx(m_scorePage->GetTotalEdit()->GetValue());
    pages.questionCount = FromWx(m_countPage->GetCountEdit()->GetValue());
    // A returned string is the reason for refusing. It is shown and the wizard stays open with its
    // entries, so the user can go back and correct them.
    if (const std::optional<std::string> refusal = FinishNewDocOutline(pages, m_pApp->m_newDocOutline)) {
        m_pApp->Host().ShowMessage(*refusal, MessageIcon::None);
        return;
    }
    EndWizard(wxID_OK);
}

void OnFileNewWizard(CKXAuthorApp& app, wxWindow* mainWindow) {
    // The inner block destroys the wizard before the outcome is handled; only result outlives it.
    int result = wxID_CANCEL;
    {
        CNewDocWizardDlg wizard(app, nullptr);
        result = wizard.ShowModal();
    }
    if (result == wxID_CANCEL) return;
    // Set before the command is queued, so the flag is already there when ID_FILE_NEW is handled.
    // Without a main window only the flag is set.
    app.m_newDocOutline.BuildPending = 1;
    if (mainWindow != nullptr) {
        auto* command = new wxCommandEvent(wxEVT_MENU, ID_FILE_NEW);
        command->SetEventObject(mainWindow);
        // The event is handled later from the event loop, after this function has returned.
        // wxQueueEvent takes ownership of the heap object, so it must not be deleted or used after
        // this call.
        wxQueueEvent(mainWindow, command);
    }
}

}  // namespace kx
