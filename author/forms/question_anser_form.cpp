/*
 * Edits one answer record of the document: its kind, limits, matching rules, link settings,
 * candidate texts and scores. A user's change runs a handler that reads a fresh copy of the
 * record, alters it and stores it back. Helpers such as the row enabling and the question score
 * read the stored record again, so storing comes before calling them. m_bUpdating keeps the
 * handlers from storing what the form itself fills in, and m_bSettingCount does the same for a
 * corrected candidate count. Scores flow from the rows into the record, then into the owning
 * question, and from there to the frame as a new total.
 */
#include "forms/question_anser_form.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "gui/file_dialog_folder.h"
#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "document/score_rules.h"
#include "forms/answer_comment_rules.h"
#include "forms/comment_setting_dialog.h"
#include "forms/form_rules.h"
#include "forms/matching_dialog.h"
#include "forms/order_choice_dialog.h"
#include "forms/point_area_dialog.h"
#include "forms/question_score_rules.h"
#include "forms/url_start_edit.h"
#include "gui/gtk_calls.h"
#include "shell/command_ids.h"
#include "shell/cp932_checks_wx.h"
#include "shell/handled_commands.h"
#include "shell/number_edit.h"
#include "shell/shell_utilities_wx.h"
#include "shell/ui_resources.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

// The edit limits are character counts, so the factor's six include the decimal point.
constexpr int SCORE_DIGITS = 4;   // "9999"
constexpr int FACTOR_DIGITS = 6;  // "100.00"
// Image numbers sent to the frame with WM_KX_SET_ITEM_IMAGE when a figure is released from a click
// answer or taken for one.
constexpr int TREE_IMAGE_QUESTION = 6;
constexpr int TREE_IMAGE_CLICK_QUESTION = 16;

// Stands in the path of m_clickImage while no figure is bound. OnSetClickAreas hands that path to
// ClickFigureRefusal, so the text takes part in a check and is more than a caption.
const char8_t* const UNTITLED = u8"無題";
const char8_t* const OUTPUT_FILE_HINT = u8"この位置に出力ファイル名を入力してください。";

// Turns a UTF-8 literal into the CP932 bytes that the records and the application's messages use.
// Texts that go straight to a control use WxLiteral instead.
std::string J(const char8_t* utf8) { return Cp932Literal(utf8); }

// The state of m_clickImage before a figure is bound and after one is released. The other fields
// keep the defaults of ImageRecord.
ImageRecord UnboundClickImage() {
    ImageRecord image;
    image.Path = J(UNTITLED);
    return image;
}

}  // namespace

// Shared by all instances of the form, so the folder of the last chosen output file outlives one
// form. It is empty until the first browse.
std::string CQuestionAnserForm::s_strOutputFolder;

// Starts with no figure bound. The three build steps add their groups to one vertical sizer, so
// their order is the order on screen.
CQuestionAnserForm::CQuestionAnserForm(wxWindow* parent, CKXAuthorDoc& doc)
    : CChaseFocusFormView(parent, IDD, doc, ITEM_ANSWER), m_clickImage(UnboundClickImage()) {
    // These five ids are also served by the range binding below, which covers everything from the
    // first id given to the last. A command added to one of the two places must fit the other, and
    // OnAnswerCommand needs a case for it.
    RegisterHandledCommands({ID_ANSWER_COPY_CANDIDATES, ID_ANSWER_COPY_COMMENTS, ID_ANSWER_PASTE_CANDIDATES,
                             ID_ANSWER_PASTE_COMMENTS, ID_ANSWER_CANDIDATES_TO_COMMENTS});
    auto* top = new wxBoxSizer(wxVERTICAL);
    BuildKindAndSettings(top);
    BuildHyperlinkGroup(top);
    BuildCandidateRows(top);
    SetSizer(top);
    FitInside();
    Bind(wxEVT_MENU, &CQuestionAnserForm::OnAnswerCommand, this, ID_ANSWER_COPY_CANDIDATES,
         ID_ANSWER_CANDIDATES_TO_COMMENTS);
    Bind(wxEVT_MENU, &CQuestionAnserForm::OnFileDropped, this, static_cast<int>(ID_FORM_FILE_DROPPED));
}

// ---- Building the controls -----------------------------------------------------------------

CNumberEdit* CQuestionAnserForm::MakeCountEdit(int id, int spinId, int min, int max, int digits,
                                               wxSpinButton*& spin) {
    // The width grows with the digits: 8 + 6 * 2 = 20 dialog units for a two-digit count and 26
    // for a three-digit one. The spin button is made by the edit itself, so the pair belongs
    // together, and it goes back through the reference for the caller to lay out.
    auto* edit = new CNumberEdit(this, id);
    edit->SetMaxLength(static_cast<unsigned long>(digits));
    edit->SetMinSize(wxSize(DluWidth(8 + 6 * digits), -1));
    spin = edit->MakeSpin(this, spinId, min, max);
    return edit;
}

// Creates the upper part of the form and binds its events at the end, after the controls exist.
// Initial values and enabling are left to OnInitialUpdate.
void CQuestionAnserForm::BuildKindAndSettings(wxSizer* top) {
    const int gap = DluWidth(4);
    m_kindList = new wxListBox(this, IDC_KIND_LIST, wxDefaultPosition, wxSize(DluWidth(70), DluHeight(116)));
    m_kindList->Bind(wxEVT_LISTBOX, &CQuestionAnserForm::OnSelChangeAnswerKind, this);
    wxSizer* kindGroup = MakeGroup(WxLiteral(u8"解答形式(&A)"));
    kindGroup->Add(m_kindList, 1, wxEXPAND | wxALL, gap);

    // Four columns hold two label and field pairs per row. The cells fill strictly in the order of
    // the Add calls, so a control left out would shift those after it.
    auto* counts = new wxFlexGridSizer(4, gap, gap);
    // Adds two cells, the label and the edit with its spin button. A caller that passes labelOut
    // gets the label back. The group count does so because its label needs its own id and is
    // hidden for one target browser.
    auto addCount = [&](const char8_t* label, CNumberEdit* edit, wxSpinButton* spin, wxStaticText** labelOut) {
        auto* text = new wxStaticText(this, labelOut == &m_groupCountLabel ? IDC_GROUP_COUNT_LABEL : wxID_ANY,
                                      WxLiteral(label));
        if (labelOut != nullptr) *labelOut = text;
        counts->Add(text, 0, wxALIGN_CENTER_VERTICAL);
        auto* pair = new wxBoxSizer(wxHORIZONTAL);
        pair->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
        pair->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
        counts->Add(pair, 0, wxALIGN_CENTER_VERTICAL);
    };
    // The lower bounds differ: a maximum length may be 0, while the candidate, group, column and
    // row counts start at 1. The spin buttons keep to these ranges, and typed text is checked
    // separately in the change handlers.
    m_candidateCount = MakeCountEdit(IDC_CANDIDATE_COUNT, IDC_CANDIDATE_COUNT_SPIN, 1, CANDIDATE_COUNT_MAX, 2,
                                     m_candidateCountSpin);
    m_maxChars = MakeCountEdit(IDC_MAX_CHARS, IDC_MAX_CHARS_SPIN, 0, MAX_CHARS_MAX, 3, m_maxCharsSpin);
    m_groupCount = MakeCountEdit(IDC_GROUP_COUNT, IDC_GROUP_COUNT_SPIN, 1, GROUP_COUNT_MAX, 1, m_groupCountSpin);
    m_columns = MakeCountEdit(IDC_COLUMNS, IDC_COLUMNS_SPIN, 1, TEXT_AREA_MAX, 3, m_columnsSpin);
    m_rows = MakeCountEdit(IDC_ROWS, IDC_ROWS_SPIN, 1, TEXT_AREA_MAX, 3, m_rowsSpin);
    addCount(u8"解答候補数(&F):", m_candidateCount, m_candidateCountSpin, nullptr);
    addCount(u8"最大文字数(&G):", m_maxChars, m_maxCharsSpin, nullptr);
    addCount(u8"グループ数(&N):", m_groupCount, m_groupCountSpin, &m_groupCountLabel);
    m_group = new wxComboBox(this, IDC_GROUP, wxEmptyString, wxDefaultPosition, wxSize(DluWidth(72), -1), 0, nullptr,
                             wxCB_READONLY | wxCB_DROPDOWN);
    static_cast<void>(HideToolkitTextCursor(m_group->GetHandle()));  // the author picks, never types
    counts->Add(m_group, 0, wxALIGN_CENTER_VERTICAL);
    // Fills the fourth cell of the second row, after the group count pair and the group list.
    // Without it the column count would slide up beside the list.
    counts->AddSpacer(0);
    addCount(u8"列数(&X):", m_columns, m_columnsSpin, nullptr);
    addCount(u8"行数(&Y):", m_rows, m_rowsSpin, nullptr);

    m_matchExact = new wxCheckBox(this, IDC_MATCH_EXACT, WxLiteral(u8"完全に一致したとき正解にする(&Q)"));
    m_matchAll = new wxCheckBox(this, IDC_MATCH_ALL,
                                WxLiteral(u8"すべての解答候補文字列が含まれているとき正解にする(&H)"));
    m_matchIgnoreCase = new wxCheckBox(this, IDC_MATCH_IGNORE_CASE,
                                       WxLiteral(u8"大文字と小文字を区別しないで正解にする(&I)"));

    // The kind's own buttons share one place; only the current kind's is shown.
    m_matching = new wxButton(this, IDC_MATCHING, WxLiteral(u8"マッチングの正解..."));
    m_order = new wxButton(this, IDC_ORDER, WxLiteral(u8"順番選択の正解..."));
    m_clickAreas = new wxButton(this, IDC_CLICK_AREAS, WxLiteral(u8"クリック領域..."));
    m_commentsOn = new wxButton(this, IDC_COMMENTS_ON, WxLiteral(u8"コメント表示"));
    m_comments = new wxButton(this, IDC_COMMENTS, WxLiteral(u8"コメント設定..."));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_matching, 0, wxRIGHT, gap);
    buttons->Add(m_order, 0, wxRIGHT, gap);
    buttons->Add(m_clickAreas, 0, wxRIGHT, gap);
    buttons->Add(m_commentsOn, 0, wxRIGHT, gap);
    buttons->Add(m_comments, 0);

    auto* settings = new wxBoxSizer(wxVERTICAL);
    settings->Add(counts, 0, wxBOTTOM, gap);
    settings->Add(m_matchExact, 0, wxBOTTOM, gap);
    settings->Add(m_matchAll, 0, wxBOTTOM, gap);
    settings->Add(m_matchIgnoreCase, 0, wxBOTTOM, gap);
    settings->Add(buttons, 0);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(kindGroup, 0, wxEXPAND | wxRIGHT, DluWidth(7));
    row->Add(settings, 1, wxEXPAND);
    top->Add(row, 0, wxEXPAND | wxALL, DluWidth(7));

    // OnChangeCandidateCount takes no event because the filling and SetLayout call it directly as
    // well, hence the lambda here.
    m_candidateCount->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeCandidateCount(); });
    m_maxChars->Bind(wxEVT_TEXT, &CQuestionAnserForm::OnChangeMaxChars, this);
    m_groupCount->Bind(wxEVT_TEXT, &CQuestionAnserForm::OnChangeGroupCount, this);
    m_columns->Bind(wxEVT_TEXT, &CQuestionAnserForm::OnChangeTextAreaSize, this);
    m_rows->Bind(wxEVT_TEXT, &CQuestionAnserForm::OnChangeTextAreaSize, this);
    for (wxCheckBox* box : {m_matchExact, m_matchAll, m_matchIgnoreCase}) {
        box->Bind(wxEVT_CHECKBOX, &CQuestionAnserForm::OnMatchRule, this);
    }
    m_group->Bind(wxEVT_COMBOBOX, &CQuestionAnserForm::OnSelChangeGroup, this);
    m_group->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent&) { m_bDropDownOpen = 1; });
    m_group->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent&) { m_bDropDownOpen = 0; });
    m_matching->Bind(wxEVT_BUTTON, &CQuestionAnserForm::OnMatchingSettings, this);
    m_order->Bind(wxEVT_BUTTON, &CQuestionAnserForm::OnOrderSettings, this);
    m_clickAreas->Bind(wxEVT_BUTTON, &CQuestionAnserForm::OnSetClickAreas, this);
    m_commentsOn->Bind(wxEVT_BUTTON, &CQuestionAnserForm::OnToggleComments, this);
    m_comments->Bind(wxEVT_BUTTON, &CQuestionAnserForm::OnCommentSettings, this);
}

// Builds the three link fields in one loop, with the kind of output file below them. The arrays
// run in parallel: index 0 is the link name, 1 the URL and 2 the output file.
void CQuestionAnserForm::BuildHyperlinkGroup(wxSizer* top) {
    const int gap = DluWidth(4);
    auto* linkBox = new wxStaticBoxSizer(new wxStaticBox(this, IDC_LINK_GROUP, WxLiteral(u8"ハイパーリンク")),
                                         wxVERTICAL);
    m_linkGroup = linkBox->GetStaticBox();
    auto* grid = new wxFlexGridSizer(3, gap, gap);
    grid->AddGrowableCol(1);
    const char8_t* labels[3] = {u8"リンク名(&K):", u8"リンク先 URL(&L):", u8"出力ファイル(&M):"};
    const int labelIds[3] = {IDC_LINK_NAME_LABEL, IDC_LINK_URL_LABEL, IDC_OUTPUT_FILE_LABEL};
    const int editIds[3] = {IDC_LINK_NAME, IDC_LINK_URL, IDC_OUTPUT_FILE};
    wxTextCtrl* edits[3] = {};
    for (int i = 0; i < 3; ++i) {
        m_linkLabels[i] = new wxStaticText(this, labelIds[i], WxLiteral(labels[i]));
        edits[i] = new wxTextCtrl(this, editIds[i]);
        grid->Add(m_linkLabels[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(edits[i], 1, wxEXPAND);
        // Only the output file has a browse button. The other two rows need an empty third cell so
        // that the next label starts a new row.
        if (i < 2) {
            grid->AddSpacer(0);
        } else {
            m_browse = new wxButton(this, IDC_BROWSE, WxLiteral(u8"参照(&R)..."));
            grid->Add(m_browse, 0);
        }
    }
    m_linkName = edits[0];
    m_linkUrl = edits[1];
    m_outputFile = edits[2];
    linkBox->Add(grid, 0, wxEXPAND | wxALL, gap);

    auto* kindBox = new wxStaticBoxSizer(
        new wxStaticBox(this, IDC_OUTPUT_KIND_GROUP, WxLiteral(u8"出力ファイル種別")), wxHORIZONTAL);
    m_outputKindGroup = kindBox->GetStaticBox();
    // wxRB_GROUP opens a radio group and the next button joins it, so choosing one output kind
    // clears the other. The two must stay next to each other in creation order.
    m_answerOutput = new wxRadioButton(this, IDC_ANSWER_OUTPUT, WxLiteral(u8"解答出力(&O)"), wxDefaultPosition,
                                       wxDefaultSize, wxRB_GROUP);
    m_scoreOutput = new wxRadioButton(this, IDC_SCORE_OUTPUT, WxLiteral(u8"得点出力(&P)"));
    kindBox->Add(m_answerOutput, 0, wxALL, gap);
    kindBox->Add(m_scoreOutput, 0, wxALL, gap);
    linkBox->Add(kindBox, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    top->Add(linkBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, DluWidth(7));

    // The three fields share one handler. The member pointer tells it which field of the record to
    // write, and the edit tells it where to read.
    m_linkName->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeLinkText(*m_linkName, &AnswerRecord::LinkName); });
    m_linkUrl->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnChangeLinkText(*m_linkUrl, &AnswerRecord::LinkUrl); });
    m_outputFile->Bind(wxEVT_TEXT,
                       [this](wxCommandEvent&) { OnChangeLinkText(*m_outputFile, &AnswerRecord::LinkOutputFile); });
    // The start of a URL is offered, and stored only once the author types on.
    MakeUrlStartEdit(*m_linkUrl, [this](const std::string& start) { PutEditText(*m_linkUrl, start); });
    m_browse->Bind(wxEVT_BUTTON, &CQuestionAnserForm::OnBrowseOutputFile, this);
    m_answerOutput->Bind(wxEVT_RADIOBUTTON, &CQuestionAnserForm::OnAnswerOutput, this);
    m_scoreOutput->Bind(wxEVT_RADIOBUTTON, &CQuestionAnserForm::OnScoreOutput, this);
}

// Builds ANSWER_ROWS equal rows. The grid has nine columns: mark, number, text, score with its
// spin button, times sign, factor, equals sign, product and an empty cell. Column 2, the candidate
// text, takes the spare width.
void CQuestionAnserForm::BuildCandidateRows(wxSizer* top) {
    const int gap = DluWidth(3);
    wxSizer* group = MakeGroup(WxLiteral(u8"解答候補文字列"));
    auto* grid = new wxFlexGridSizer(9, gap, gap);
    grid->AddGrowableCol(2);
    for (int i = 0; i < ANSWER_ROWS; ++i) {
        const std::size_t r = Row(i);
        m_correct[r] = new wxCheckBox(this, ANSWER_ROW_CORRECT_IDS[r], WxLiteral(u8"正解"));
        // The number doubles as a keyboard shortcut: row index 0 gives "(&1)", index 8 gives
        // "(&9)", and index 9 gives "(1&0)", so the tenth row answers to the key 0.
        const wxString label = i < 9 ? wxString::Format("(&%d)", i + 1) : wxString("(1&0)");
        m_rowLabels[r] = new wxStaticText(this, ANSWER_ROW_LABEL_IDS[r], label);
        m_candidates[r] = new wxTextCtrl(this, ANSWER_ROW_CANDIDATE_IDS[r]);
        m_candidates[r]->SetMinSize(wxSize(DluWidth(120), -1));
        m_scores[r] = new CNumberEdit(this, ANSWER_ROW_SCORE_IDS[r]);
        m_scores[r]->SetMinSize(wxSize(DluWidth(28), -1));
        m_scoreSpins[r] = m_scores[r]->MakeSpin(this, ANSWER_ROW_SCORE_SPIN_IDS[r], 0, ANSWER_SCORE_MAX);
        m_times[r] = new wxStaticText(this, ANSWER_ROW_TIMES_IDS[r], WxLiteral(u8"×"));
        m_factors[r] = new CDecimalEdit(this, ANSWER_ROW_FACTOR_IDS[r]);
        m_factors[r]->SetMinSize(wxSize(DluWidth(32), -1));
        m_equals[r] = new wxStaticText(this, ANSWER_ROW_EQUALS_IDS[r], "=");
        m_products[r] = new wxStaticText(this, ANSWER_ROW_PRODUCT_IDS[r], wxEmptyString, wxDefaultPosition,
                                         wxSize(DluWidth(36), -1));
        grid->Add(m_correct[r], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_rowLabels[r], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_candidates[r], 1, wxEXPAND);
        auto* score = new wxBoxSizer(wxHORIZONTAL);
        score->Add(m_scores[r], 0, wxALIGN_CENTER_VERTICAL);
        score->Add(m_scoreSpins[r], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(score, 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_times[r], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_factors[r], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_equals[r], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_products[r], 0, wxALIGN_CENTER_VERTICAL);
        // Completes the ninth cell. The grid must receive exactly nine cells per row, or the later
        // rows would be staggered.
        grid->AddSpacer(0);

        // The index is captured by value, so each handler keeps the row it was made for after the
        // loop has moved on.
        m_correct[r]->Bind(wxEVT_CHECKBOX, [this, i](wxCommandEvent&) { OnCorrectCheck(i); });
        m_candidates[r]->Bind(wxEVT_TEXT, [this, i](wxCommandEvent&) { OnCandidateChanged(i); });
        m_scores[r]->Bind(wxEVT_TEXT, [this, i](wxCommandEvent&) { OnScoreChanged(i); });
        m_factors[r]->Bind(wxEVT_TEXT, [this, i](wxCommandEvent&) { OnFactorChanged(i); });
    }
    group->Add(grid, 0, wxEXPAND | wxALL, DluWidth(4));
    top->Add(group, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, DluWidth(7));
}

// Runs near the end of the filling because one tip depends on the record: the output file's tip is
// made from the stored path and the hint, and OnChangeLinkText renews it later.
void CQuestionAnserForm::MakeToolTips() {
    auto tip = [](wxWindow* control, const char8_t* text) { control->SetToolTip(WxLiteral(text)); };
    tip(m_candidateCount, u8"この位置に解答候補数を入力してください。");
    tip(m_maxChars, u8"この位置に入力可能な最大文字数を入力してください。");
    tip(m_matchExact, u8"チェックすると解答候補に完全に一致することが正解の条件になります。");
    tip(m_matchAll, u8"チェックするとすべての解答候補を含むことが正解の条件になります。");
    tip(m_matchIgnoreCase, u8"チェックすると大文字と小文字を区別しないで正解にします。");
    tip(m_clickAreas, u8"クリック解答のポイント領域を設定するダイアログ ボックスを表示します。");
    for (std::size_t r = 0; r < ANSWER_ROWS; ++r) {
        tip(m_correct[r], u8"チェックすると正解になります。");
        tip(m_candidates[r], u8"この位置に解答候補を入力してください。");
        tip(m_scores[r], u8"この位置に解答単位の得点を入力してください。");
        tip(m_factors[r], u8"この位置に難易度を入力してください。");
    }
    tip(m_linkName, u8"この位置にリンク名を入力してください。");
    tip(m_linkUrl, u8"この位置にリンク先URLを入力してください。");
    UpdateFileToolTip(m_outputFile, GetRecord().LinkOutputFile.str(), J(OUTPUT_FILE_HINT));
    tip(m_browse, u8"出力ファイルを参照するダイアログ ボックスを表示します。");
    tip(m_answerOutput, u8"出力ファイルからは解答が出力されるものとして扱います。");
    tip(m_scoreOutput, u8"出力ファイルからは得点が出力されるものとして扱います。");
    tip(m_kindList, u8"解答形式を選択してください。");
    tip(m_groupCount, u8"この位置にマッチングの組合せ数を入力してください。");
    tip(m_columns, u8"この位置にテキスト エリアの列数を入力してください。");
    tip(m_rows, u8"この位置にテキスト エリアの行数を入力してください。");
    tip(m_group, u8"設定する解答候補文字列のグループを選択してください。");
    tip(m_matching, u8"マッチングの正解を設定するダイアログ ボックスを表示します。");
    tip(m_order, u8"順番選択の正解を設定するダイアログ ボックスを表示します。");
    tip(m_commentsOn, u8"解答終了後のコメント表示を切り替えます。");
    tip(m_comments, u8"解答終了後のコメントを設定するダイアログ ボックスを表示します。");
}

// Maps the layout's button to the control. Kinds without a button of their own give nullptr, so a
// caller has to test the result.
wxButton* CQuestionAnserForm::KindButton(AnswerKindButton which) const {
    switch (which) {
        case AnswerKindButton::ClickAreas: return m_clickAreas;
        case AnswerKindButton::OrderSettings: return m_order;
        case AnswerKindButton::MatchingSettings: return m_matching;
        default: return nullptr;
    }
}

// ---- Records ------------------------------------------------------------------------------------

AnswerRecord CQuestionAnserForm::GetRecord() const {
    // Returns a copy. Changes to it reach the document only through SetRecord, and a copy held
    // across another store would undo that store when written back.
    AnswerRecord record;
    Doc().GetAnswerRecord(RecordIndex(), record);
    return record;
}

void CQuestionAnserForm::SetRecord(AnswerRecord record) { Doc().SetAnswerRecord(RecordIndex(), std::move(record)); }

// The list comes first and the stored kind is the fallback. The fallback matters when the stored
// kind is not offered for the target browser, because FillAnswerKindList then leaves the list
// without a selection.
int CQuestionAnserForm::SelectedKind() const {
    const int position = m_kindList->GetSelection();
    if (position == wxNOT_FOUND) return GetRecord().AnswerKind;
    return AnswerKindAtPosition(App().m_nTargetBrowser, position);
}

// Automatic scoring is a setting of the whole document, kept in root record 0, and is read anew at
// each call.
bool CQuestionAnserForm::IsAutoScore() const {
    RootRecord root;
    Doc().GetRootRecord(0, root);
    return root.AutoScore == 1;
}

// ---- Filling ------------------------------------------------------------------------------------

void CQuestionAnserForm::OnInitialUpdate() {
    // Loads the record into the controls. The order matters: the bound figure is known before the
    // count rule runs, the rows are filled before the products are computed, and the output kind
    // is set before it is tested. Nothing is done when BeginInitialUpdate refuses.
    if (!BeginInitialUpdate()) return;
    // Forgets the figure of an earlier filling, so that a stale binding cannot steer the count
    // rule or the click area dialog.
    m_bClickImageBound = 0;
    m_clickImage = UnboundClickImage();
    m_candidateCount->SetMaxLength(2);
    m_maxChars->SetMaxLength(3);
    m_groupCount->SetMaxLength(1);
    m_columns->SetMaxLength(3);
    m_rows->SetMaxLength(3);
    for (std::size_t r = 0; r < ANSWER_ROWS; ++r) {
        m_scores[r]->SetMaxLength(SCORE_DIGITS);
        m_factors[r]->SetMaxLength(FACTOR_DIGITS);
    }

    // The buttons show the pictures named by their captions beside their texts.
    const std::pair<wxButton*, const char*> pictures[] = {{m_matching, "IDB_MATCH"}, {m_clickAreas, "IDB_RECT"},
                                                           {m_order, "IDB_TURN"}, {m_commentsOn, "IDB_C_EXPLANATION"},
                                                           {m_comments, "IDB_EXPLANATION"}};
    for (const auto& [button, caption] : pictures) {
        // The resource name is the caption with "U" added, so "IDB_MATCH" loads "IDB_MATCHU". A
        // picture that does not load leaves the button with its text alone.
        const wxBitmap up = LoadBitmapResource(std::string(caption) + "U");
        if (up.IsOk()) button->SetBitmap(up);
    }

    const AnswerRecord record = GetRecord();
    FillAnswerKindList(record.AnswerKind);
    // A figure in the same container is not enough. The form counts as bound only when
    // FindClickAnswerImage also finds one. This stays ahead of the candidate count rule, which is
    // given the flag.
    ItemPosition image;
    if (Doc().FindItemOfKindInContainer(ITEM_IMAGE, m_posItem, image)) {
        ImageRecord bound;
        if (Doc().FindClickAnswerImage(m_posItem, false, &bound, nullptr)) {
            m_bClickImageBound = 1;
            m_clickImage = bound;
        }
    }
    EnableKindSettings(record.AnswerKind, record);

    PutEditText(*m_candidateCount, std::to_string(record.CandidateCount));
    PutEditText(*m_maxChars, std::to_string(record.MaxChars));
    m_matchExact->SetValue(record.MatchExact == 1);
    m_matchAll->SetValue(record.MatchContainsAll == 1);
    m_matchIgnoreCase->SetValue(record.MatchIgnoreCase == 1);
    PutEditText(*m_groupCount, std::to_string(record.GroupCount));
    PutEditText(*m_columns, std::to_string(record.Columns));
    PutEditText(*m_rows, std::to_string(record.Rows));
    FillGroupCombo(record.GroupCount);
    ShowKindButtons(record.AnswerKind);

    // Shows group slot 0, in step with FillGroupCombo, which has just selected the first group.
    for (std::size_t r = 0; r < ANSWER_ROWS; ++r) {
        m_correct[r]->SetValue(record.Correct[r] != 0);
        PutEditText(*m_candidates[r], record.CandidateText[r][0].str());
        PutEditText(*m_scores[r], std::to_string(record.Points[r]));
        PutEditText(*m_factors[r], FactorText(record.Factor[r]));
    }
    // The candidate-count rule brings the rows and marks in line with the kind and count.
    OnChangeCandidateCount();
    // The products are computed from the texts in the edits, not from the record, so all scores
    // and factors must be in place by now.
    UpdateProductLabels();
    PutEditText(*m_linkName, record.LinkName.str());
    PutEditText(*m_linkUrl, record.LinkUrl.str());
    PutEditText(*m_outputFile, record.LinkOutputFile.str());
    m_answerOutput->SetValue(record.LinkOutputKind == LINK_OUTPUT_ANSWER);
    m_scoreOutput->SetValue(record.LinkOutputKind == LINK_OUTPUT_SCORE);
    SyncLineBreak(record.LineBreakAfter);
    // When the linked output file supplies the score, the candidate settings are greyed. This
    // comes after the count rule, which would enable the rows again. Unlike
    // DisableRowsForScoreOutput it writes no zeros, since opening the form must not change the
    // record.
    if (record.AnswerKind == ANSWER_HYPERLINK && m_scoreOutput->GetValue()) {
        for (wxWindow* control : std::initializer_list<wxWindow*>{m_matchExact, m_candidateCount,
                                                                  m_candidateCountSpin, m_matchAll,
                                                                  m_matchIgnoreCase}) {
            control->Enable(false);
        }
        for (int i = 0; i < ANSWER_ROWS; ++i) {
            m_candidates[Row(i)]->Enable(false);
            m_rowLabels[Row(i)]->Enable(false);
            EnableRowScoring(i);
        }
    }
    // The link and group count controls are hidden for this target browser. Hidden controls give
    // up their place only after a new layout, hence the two calls that follow.
    if (App().m_nTargetBrowser == BROWSER_NETSCAPE) {
        for (wxWindow* control : std::initializer_list<wxWindow*>{
                 m_groupCountLabel, m_groupCount, m_groupCountSpin, m_linkGroup, m_linkLabels[0], m_linkName,
                 m_linkLabels[1], m_linkUrl, m_linkLabels[2], m_outputFile, m_browse, m_outputKindGroup,
                 m_answerOutput, m_scoreOutput}) {
            control->Hide();
        }
        Layout();
        FitInside();
    }
    MakeToolTips();
    EndInitialUpdate();
}

// The names and the position depend on the same target browser, so both calls must be given the
// same value. A kind without a position there leaves nothing selected, and SelectedKind then falls
// back on the record.
void CQuestionAnserForm::FillAnswerKindList(int kind) {
    m_kindList->Clear();
    for (const std::string& name : AnswerKindNames(App().m_nTargetBrowser)) m_kindList->Append(ToWx(name));
    const int position = AnswerKindPosition(App().m_nTargetBrowser, kind);
    if (position >= 0) {
        m_kindList->SetSelection(position);
    } else {
        m_kindList->SetSelection(wxNOT_FOUND);
    }
}

// At most one of the three buttons is shown, as the layout names a single one. The group list goes
// with the matching button, since choosing a group has a use only there.
void CQuestionAnserForm::ShowKindButtons(int kind) {
    const AnswerKindButton button = AnswerLayoutOf(kind).button;
    m_clickAreas->Show(button == AnswerKindButton::ClickAreas);
    m_order->Show(button == AnswerKindButton::OrderSettings);
    m_matching->Show(button == AnswerKindButton::MatchingSettings);
    m_group->Show(button == AnswerKindButton::MatchingSettings);
    Layout();
    FitInside();
}

// Takes the enabling from the layout table of the kind, so a new kind is described there and not
// here. It does not touch the candidate rows; OnChangeCandidateCount sets those.
void CQuestionAnserForm::EnableKindSettings(int kind, const AnswerRecord& record) {
    const AnswerKindLayout layout = AnswerLayoutOf(kind);
    m_candidateCount->Enable(layout.candidateCount);
    m_candidateCountSpin->Enable(layout.candidateCount);
    m_maxChars->Enable(layout.maxChars);
    m_maxCharsSpin->Enable(layout.maxChars);
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_matchExact, m_matchAll, m_matchIgnoreCase}) {
        control->Enable(layout.matchRules);
    }
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{m_linkName, m_linkUrl, m_outputFile, m_browse, m_answerOutput, m_scoreOutput}) {
        control->Enable(layout.hyperlink);
    }
    m_groupCount->Enable(layout.groups);
    m_groupCountSpin->Enable(layout.groups);
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_columns, m_columnsSpin, m_rows, m_rowsSpin}) {
        control->Enable(layout.textArea);
    }
    m_commentsOn->Enable(layout.commentsToggle);
    // Two conditions: the kind must allow comments and the record must have them switched on.
    // OnToggleComments keeps the second one current.
    m_comments->Enable(layout.commentsToggle && record.CommentsEnabled == 1);
}

// ---- Answer kinds --------------------------------------------------------------------------------

void CQuestionAnserForm::OnSelChangeAnswerKind(wxCommandEvent&) {
    // Goes back to the first group before the kind changes. OnCandidateChanged writes into the
    // slot of m_nCurrentGroup, so without this a kind without groups would store its texts in
    // whichever group was last viewed.
    if (m_group->GetCount() > 0) m_group->SetSelection(0);
    m_nCurrentGroup = 0;
    ShowGroupCandidates();
    switch (AnswerKindAtPosition(App().m_nTargetBrowser, m_kindList->GetSelection())) {
        case ANSWER_COMBOBOX: SetLayoutComboBox(); break;
        case ANSWER_CHOICE: SetLayoutChoice(); break;
        case ANSWER_FREE_INPUT: SetLayoutFreeInput(); break;
        case ANSWER_HYPERLINK: SetLayoutHyperlink(); break;
        case ANSWER_CLICK: SetLayoutClick(); break;
        case ANSWER_NUMERIC_RANGE: SetLayoutNumericRange(); break;
        case ANSWER_ORDER_CHOICE: SetLayoutOrderChoice(); break;
        case ANSWER_MATCHING: SetLayoutMatching(); break;
        case ANSWER_SUBMIT: SetLayoutSubmit(); break;
        default: break;
    }
    // Runs after the new kind is stored, because the score is worked out from the stored record.
    // If SetLayout refused the change, the score is computed from the unchanged record.
    if (m_bUpdating == 0) UpdateQuestionScore();
}

void CQuestionAnserForm::SetLayoutComboBox() { SetLayout(ANSWER_COMBOBOX); }
void CQuestionAnserForm::SetLayoutChoice() { SetLayout(ANSWER_CHOICE); }
void CQuestionAnserForm::SetLayoutFreeInput() { SetLayout(ANSWER_FREE_INPUT); }
void CQuestionAnserForm::SetLayoutHyperlink() { SetLayout(ANSWER_HYPERLINK); }
void CQuestionAnserForm::SetLayoutClick() { SetLayout(ANSWER_CLICK); }
void CQuestionAnserForm::SetLayoutNumericRange() { SetLayout(ANSWER_NUMERIC_RANGE); }
void CQuestionAnserForm::SetLayoutOrderChoice() { SetLayout(ANSWER_ORDER_CHOICE); }
void CQuestionAnserForm::SetLayoutMatching() { SetLayout(ANSWER_MATCHING); }
void CQuestionAnserForm::SetLayoutSubmit() { SetLayout(ANSWER_SUBMIT); }

// Changes the kind of the stored answer. The click check comes before anything is stored, so a
// refusal leaves the record alone. The figure is bound before the count rule, which depends on the
// binding, and the special cases come last because the count rule sets the rows' enabling again.
void CQuestionAnserForm::SetLayout(int kind) {
    if (m_bUpdating != 0) return;
    if (kind == ANSWER_CLICK && !CheckClickImageAvailable()) return;
    AnswerRecord record = GetRecord();
    record.AnswerKind = kind;
    SetRecord(record);
    EnableKindSettings(kind, record);
    ShowKindButtons(kind);
    // Called for every kind, not just clicks: leaving the click kind has to release the figure
    // that was marked for it.
    BindClickImage(kind == ANSWER_CLICK);
    OnChangeCandidateCount();
    if (kind == ANSWER_HYPERLINK && m_scoreOutput->GetValue()) {
        DisableRowsForScoreOutput();
        ResetQuestionScore();
    } else if (kind == ANSWER_SUBMIT) {
        SetScoresToZero();
        ResetQuestionScore();
    }
}

// Greys the candidate settings and zeroes the row scores. The scoring controls are not simply
// switched off but follow EnableRowScoring, which reads the stored record, so callers store the
// new kind or output kind first.
void CQuestionAnserForm::DisableRowsForScoreOutput() {
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_matchExact, m_candidateCount, m_candidateCountSpin,
                                                              m_matchAll, m_matchIgnoreCase}) {
        control->Enable(false);
    }
    for (int i = 0; i < ANSWER_ROWS; ++i) {
        m_candidates[Row(i)]->Enable(false);
        m_rowLabels[Row(i)]->Enable(false);
        EnableRowScoring(i);
    }
    SetScoresToZero();
}

// SetValue raises the text event, so OnScoreChanged runs for the rows. It returns early while
// m_bUpdating is set, and the record would then keep its old scores. The factors stay as they are.
void CQuestionAnserForm::SetScoresToZero() {
    // Written as typed: the score handlers store the zeros.
    for (CNumberEdit* score : m_scores) score->SetValue("0");
}

// On failure it tells the author and moves the list back to the stored kind. Selecting a list row
// from code raises no list event, so this does not start another change of kind.
bool CQuestionAnserForm::CheckClickImageAvailable() {
    ItemPosition image;
    if (Doc().FindItemOfKindInContainer(ITEM_IMAGE, m_posItem, image)) return true;
    App().MessageBoxText(J(u8"クリック解答に適用できる図が存在しません。"));
    const int position = AnswerKindPosition(App().m_nTargetBrowser, GetRecord().AnswerKind);
    m_kindList->SetSelection(position >= 0 ? position : wxNOT_FOUND);
    return false;
}

// Brings the figure's click mark, its image in the frame and the form's own copy in line with the
// wanted state. It does nothing when that state is already reached. If no figure is found it
// returns before changing anything, so the flag and the document still agree.
void CQuestionAnserForm::BindClickImage(bool bind) {
    if (!bind && m_bClickImageBound != 0) {
        ItemPosition figure;
        if (!Doc().FindClickAnswerImage(m_posItem, false, nullptr, &figure) || !figure.IsNode()) return;
        SendMessageToFrame(WM_KX_SET_ITEM_IMAGE, TREE_IMAGE_QUESTION, 1);
        ImageRecord image;
        Doc().GetImageRecord(figure->RecordIndex, image);
        image.ClickAnswer = 0;
        Doc().SetImageRecord(figure->RecordIndex, image);
        m_clickImage = UnboundClickImage();
        m_bClickImageBound = 0;
    } else if (bind && m_bClickImageBound == 0) {
        ItemPosition figure;
        if (!Doc().FindItemOfKindInContainer(ITEM_IMAGE, m_posItem, figure) || !figure.IsNode()) return;
        ImageRecord image;
        Doc().GetImageRecord(figure->RecordIndex, image);
        image.ClickAnswer = 1;
        Doc().SetImageRecord(figure->RecordIndex, image);
        // Takes over only the path, which is what the click area dialog needs. The rest of the
        // copy has default values and must not be written back as the figure's record.
        m_clickImage = ImageRecord{};
        m_clickImage.Path = image.Path;
        m_bClickImageBound = 1;
        SendMessageToFrame(WM_KX_SET_ITEM_IMAGE, TREE_IMAGE_CLICK_QUESTION, 1);
    }
}

// ---- General settings -----------------------------------------------------------------------------

void CQuestionAnserForm::PutBackCount(wxTextCtrl& edit, int value, int& guard) {
    // The guard must be the flag that the edit's own handler tests, or the text event of SetValue
    // would start that handler again. The earlier value is restored rather than 0, so a call made
    // while the flag is already set does not clear it too soon. The number ends up selected, so
    // the next digit typed replaces it.
    const int before = guard;
    guard = 1;
    edit.SetValue(wxString::Format("%d", value));
    guard = before;
    edit.SelectAll();
    edit.ShowPosition(edit.GetLastPosition());
}

void CQuestionAnserForm::OnChangeCandidateCount() {
    // Applies a new candidate count to the record and the rows. It returns while its own
    // correction is being written, and when no count edit exists yet.
    if (m_bSettingCount != 0 || m_candidateCount == nullptr) return;
    int count = ParseTypedNumber(FromWx(m_candidateCount->GetValue()));
    // The limits depend on whether a figure is bound. The corrected number is used from here on,
    // so the edit, the record and the rows agree.
    if (const std::optional<int> putBack = CandidateCountPutBack(count, m_bClickImageBound != 0)) {
        count = *putBack;
        PutBackCount(*m_candidateCount, count, m_bSettingCount);
    }
    // The rule needs no stored record while the form is inert.
    if (!m_posItem.IsNode() || m_posItem->Kind != ITEM_ANSWER) return;
    // The rule works on a local copy that already has the new count. It gets the kind from the
    // list, or the stored one when nothing is selected, and returns the state of each row.
    AnswerRecord record = GetRecord();
    record.CandidateCount = count;
    const int kind = SelectedKind();
    const std::array<CandidateRowState, ANSWER_ROWS> rows = ApplyCandidateCountRule(record, kind, count);
    // The filling shows the rows as the rule has them; only the author's count is stored.
    if (m_bUpdating == 0) SetRecord(record);
    for (int i = 0; i < ANSWER_ROWS; ++i) {
        const CandidateRowState& row = rows[Row(i)];
        // Setting a check box from code raises no event, so OnCorrectCheck does not run and its
        // limit on marks is not applied here. The marks come from the rule.
        m_correct[Row(i)]->SetValue(row.correct);
        m_correct[Row(i)]->Enable(row.correctEnabled);
        m_candidates[Row(i)]->Enable(row.inUse);
        m_rowLabels[Row(i)]->Enable(row.inUse);
        EnableRowScoring(i);
    }
    // The filling ends here: opening an answer must not rewrite the question's score or ask for a
    // preview.
    if (m_bUpdating != 0) return;
    UpdateQuestionScore();
    SchedulePreview();
}

void CQuestionAnserForm::OnChangeMaxChars(wxCommandEvent&) {
    // There is no put-back here, unlike for the other counts. The parsed number is stored as it
    // is.
    if (m_bUpdating != 0) return;
    const int value = ParseTypedNumber(FromWx(m_maxChars->GetValue()));
    AnswerRecord record = GetRecord();
    record.MaxChars = value;
    SetRecord(record);
    SchedulePreview();
}

void CQuestionAnserForm::OnChangeGroupCount(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    int value = ParseTypedNumber(FromWx(m_groupCount->GetValue()));
    if (const std::optional<int> putBack = GroupCountPutBack(value)) {
        value = *putBack;
        // Uses m_bUpdating as the guard because this handler tests that flag. The flag is back to
        // 0 afterwards, and the handler goes on with the corrected value.
        PutBackCount(*m_groupCount, value, m_bUpdating);
    }
    AnswerRecord record = GetRecord();
    record.GroupCount = value;
    SetRecord(record);
    FillGroupCombo(value);
    // The group on view may no longer exist. If the count drops from 3 to 2 while index 2 is
    // shown, later typing would go into a group the list does not offer, so the view returns to
    // index 0 and its texts are shown.
    m_nCurrentGroup = 0;
    ShowGroupCandidates();
    SchedulePreview();
}

void CQuestionAnserForm::OnChangeTextAreaSize(wxCommandEvent& event) {
    if (m_bUpdating != 0) return;
    // One handler serves both edits, and the event's id decides which edit is read and which field
    // is written. Any id other than the column edit's counts as the rows.
    const bool columns = event.GetId() == IDC_COLUMNS;
    wxTextCtrl& edit = columns ? *m_columns : *m_rows;
    int value = ParseTypedNumber(FromWx(edit.GetValue()));
    if (const std::optional<int> putBack = TextAreaPutBack(value)) {
        value = *putBack;
        PutBackCount(edit, value, m_bUpdating);
    }
    AnswerRecord record = GetRecord();
    (columns ? record.Columns : record.Rows) = value;
    SetRecord(record);
    SchedulePreview();
}

void CQuestionAnserForm::OnMatchRule(wxCommandEvent& event) {
    if (m_bUpdating != 0) return;
    AnswerRecord record = GetRecord();
    const int id = event.GetId();
    // The id selects the one field to change. The record is stored before the follow-up work
    // below, as both the score and the row enabling read it from the document.
    const std::int32_t state = event.IsChecked() ? 1 : 0;
    if (id == IDC_MATCH_EXACT) record.MatchExact = state;
    if (id == IDC_MATCH_ALL) record.MatchContainsAll = state;
    if (id == IDC_MATCH_IGNORE_CASE) record.MatchIgnoreCase = state;
    SetRecord(record);
    // Exact matching has an effect on the question's score, while the contains-all rule has one on
    // which rows can be scored. Ignoring case needs neither update.
    if (id == IDC_MATCH_EXACT) UpdateQuestionScore();
    if (id == IDC_MATCH_ALL) {
        for (int i = 0; i < ANSWER_ROWS; ++i) EnableRowScoring(i);
    }
    Doc().SetModifiedFlag(true);
}

// The captions count from 1 and the positions from 0, so a count of 3 gives groups 1 to 3 with
// position 0 selected. Selecting from code raises no event, so callers that change the group set
// m_nCurrentGroup and show its texts themselves.
void CQuestionAnserForm::FillGroupCombo(int count) {
    m_group->Clear();
    for (int g = 1; g <= count; ++g) m_group->Append(ToWx(J(u8"グループ ") + std::to_string(g)));
    if (count > 0) m_group->SetSelection(0);
}

void CQuestionAnserForm::OnSelChangeGroup(wxCommandEvent&) {
    const int selection = m_group->GetSelection();
    if (selection == wxNOT_FOUND) return;
    // The selection is limited to the slots of the record, since the value is used as an array
    // index.
    m_nCurrentGroup = std::clamp(selection, 0, ANSWER_GROUP_SLOTS - 1);
    ShowGroupCandidates();
}

// Reads the stored texts of the current group. Rows beyond the candidate count are left as they
// are, and an index outside the record's slots is brought back into range before use.
void CQuestionAnserForm::ShowGroupCandidates() {
    const AnswerRecord record = GetRecord();
    const int count = std::clamp(record.CandidateCount, 0, ANSWER_ROWS);
    const std::size_t group = Row(std::clamp(m_nCurrentGroup, 0, ANSWER_GROUP_SLOTS - 1));
    // The group's texts are shown, not stored again: choosing a group only looks at it.
    for (int i = 0; i < count; ++i) PutEditText(*m_candidates[Row(i)], record.CandidateText[Row(i)][group].str());
}

// SetValue raises the text event, so OnChangeLinkText stores the path and renews the tip, just as
// if it had been typed.
void CQuestionAnserForm::OnFileDropped(wxCommandEvent&) {
    // Any file becomes the output file; the browse dialog offers ".csv" and ".txt" files.
    m_outputFile->SetValue(ToWx(App().GetInsertFilePath()));
}

// The line break is the one format change an answer keeps. For others the result is false, which
// tells the caller that nothing was stored. The value from the application is reduced to 0 or 1.
bool CQuestionAnserForm::StoreFormatChange(FormatChange change) {
    if (change != FormatChange::LineBreak) return false;
    AnswerRecord record = GetRecord();
    record.LineBreakAfter = LineBreakFromApp(App()) != 0 ? 1 : 0;
    SetRecord(record);
    return true;
}

// ---- Candidate rows and scores ----------------------------------------------------------------------

void CQuestionAnserForm::OnCandidateChanged(int row) {
    if (m_bUpdating != 0) return;
    // The text belongs to the row and the current group together, so the same edit writes to
    // different slots as the group changes. Texts set by the paste command and the click area
    // dialog also arrive here through SetValue.
    const std::string text = TakeEditText(*m_candidates[Row(row)], CANDIDATE_FIELD_SIZE);
    AnswerRecord record = GetRecord();
    record.CandidateText[Row(row)][Row(std::clamp(m_nCurrentGroup, 0, ANSWER_GROUP_SLOTS - 1))] = text;
    SetRecord(record);
    SchedulePreview();
}

void CQuestionAnserForm::OnCorrectCheck(int row) {
    if (m_bUpdating != 0) return;
    wxCheckBox& box = *m_correct[Row(row)];
    AnswerRecord record = GetRecord();
    // A new mark is refused on any row while the material holds too many; the box then shows
    // what the record keeps. Taking a mark away is always allowed.
    if (box.GetValue() && record.Correct[Row(row)] == 0 && IsCorrectMarkRefused(Doc().CountMarkedCandidates())) {
        App().MessageBoxText(J(u8"教材全体での正解数が多過ぎます。"));
        box.SetValue(false);
        return;
    }
    // The mark is stored before the two calls below, which read it back from the document. Only
    // this row's scoring controls can be affected, so the others are not checked again.
    record.Correct[Row(row)] = box.GetValue() ? 1 : 0;
    SetRecord(record);
    EnableRowScoring(row);
    UpdateQuestionScore();
    UpdatePreviewNow();
}

void CQuestionAnserForm::OnScoreChanged(int row) {
    if (m_bUpdating != 0) return;
    const std::int32_t score = ParseTypedNumber(FromWx(m_scores[Row(row)]->GetValue()));
    AnswerRecord record = GetRecord();
    // Remembers the old score before it is replaced. If typing a third digit turns 10 into 100 and
    // 100 is refused, the record holds 100 for a moment. The posted call then writes 10 into the
    // edit, and that text event stores 10 again. An unchanged score posts nothing.
    const std::int32_t stored = record.Points[Row(row)];
    // The put-back comes after this change was stored, as a posted message would.
    if (score != stored && IsRowScoreRefused(record, row, score)) {
        CallAfter([this, row, stored] { OnResetEditNumber(row, stored); });
    }
    record.Points[Row(row)] = score;
    SetRecord(record);
    UpdateProductLabels();
    UpdateQuestionScore();
    Doc().SetModifiedFlag(true);
}

void CQuestionAnserForm::OnFactorChanged(int row) {
    if (m_bUpdating != 0) return;
    // The fallback here is a fixed factor, not the earlier one as for scores. The put-back raises
    // this handler again with 1.00, and the test against 1.0 stops it from posting a second time.
    const double factor = ParseTypedDecimal(FromWx(m_factors[Row(row)]->GetValue()));
    AnswerRecord record = GetRecord();
    // A refused factor becomes 1.00; no put-back when 1.00 was typed.
    if (factor != 1.0 && IsRowFactorRefused(record, row, factor)) {
        CallAfter([this, row] { OnResetEditDecimal(row, FACTOR_PUT_BACK); });
    }
    record.Factor[Row(row)] = factor;
    SetRecord(record);
    UpdateProductLabels();
    UpdateQuestionScore();
    Doc().SetModifiedFlag(true);
}

// Runs from a posted call, after the change that caused it has finished. The row is checked
// because it is used as an index. SetValue passes the value through OnScoreChanged, which stores
// it, and the focus returns to the edit so the author can go on typing.
void CQuestionAnserForm::OnResetEditNumber(int row, std::int32_t value) {
    if (row < 0 || row >= ANSWER_ROWS) return;
    m_scores[Row(row)]->SetValue(wxString::Format("%d", value));
    m_scores[Row(row)]->SetFocus();
}

// Same path as for a score, but the value comes as a packed decimal and is turned into text before
// it is shown. OnFactorChanged then stores it.
void CQuestionAnserForm::OnResetEditDecimal(int row, std::int32_t packed) {
    if (row < 0 || row >= ANSWER_ROWS) return;
    m_factors[Row(row)]->SetValue(ToWx(PackedDecimalText(packed)));
    m_factors[Row(row)]->SetFocus();
}

// The answer record, the row, automatic scoring and the question's score unit decide together. The
// six controls of a row are switched as one, so the formula is never half greyed. The record is
// read from the document, so a pending change has to be stored first.
void CQuestionAnserForm::EnableRowScoring(int row) {
    if (!m_posItem.IsNode()) return;
    const bool enabled =
        IsRowScoringEnabled(GetRecord(), row, IsAutoScore(), Doc().GetQuestionScoreUnit(m_posItem));
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_times[Row(row)], m_equals[Row(row)],
                                                              m_products[Row(row)], m_scores[Row(row)],
                                                              m_scoreSpins[Row(row)], m_factors[Row(row)]}) {
        control->Enable(enabled);
    }
}

// Refreshes all rows from what the edits show, so it can be called after any single change. The
// label is display only and nothing is stored from it.
void CQuestionAnserForm::UpdateProductLabels() {
    for (std::size_t r = 0; r < ANSWER_ROWS; ++r) {
        m_products[r]->SetLabel(ToWx(QuestionPointsText(ParseTypedNumber(FromWx(m_scores[r]->GetValue())),
                                                        ParseTypedDecimal(FromWx(m_factors[r]->GetValue())))));
    }
}

// Sends the total and the number of open answers to the frame. The mask keeps the low 16 bits of
// the count, so 65537 would arrive as 1.
void CQuestionAnserForm::ReportScoreTotal() {
    SendMessageToFrame(WM_KX_SCORE_TOTAL_CHANGED, static_cast<std::uintptr_t>(Doc().GetScoreTotal()),
                       Doc().CountOpenScoreAnswers() & 0xFFFF);
}

// Carries the score of the candidates into the owning question. It takes the stored answer record,
// so callers store their change first.
void CQuestionAnserForm::UpdateQuestionScore() {
    ItemPosition owner;
    Doc().FindOwnerContainer(m_posItem, owner);
    // An answer outside a question has no question to score.
    if (!owner.IsNode() || owner->Kind != ITEM_QUESTION) return;
    QuestionRecord question;
    Doc().GetQuestionRecord(owner->RecordIndex, question);
    // With a score unit of 0 the question's score is left alone, and no new total is reported
    // because nothing changed.
    if (question.ScoreUnit == 0) return;
    question.Score = AnswerCandidateScore(GetRecord());
    Doc().SetQuestionRecord(owner->RecordIndex, question);
    ReportScoreTotal();
}

// Sets the question back to no score and a neutral factor of 1. It does not look at the score
// unit, unlike UpdateQuestionScore, so the reset also reaches questions that function would skip.
void CQuestionAnserForm::ResetQuestionScore() {
    ItemPosition owner;
    Doc().FindOwnerContainer(m_posItem, owner);
    if (!owner.IsNode() || owner->Kind != ITEM_QUESTION) return;
    QuestionRecord question;
    Doc().GetQuestionRecord(owner->RecordIndex, question);
    question.Score = 0;
    question.Factor = 1.0;
    Doc().SetQuestionRecord(owner->RecordIndex, question);
    ReportScoreTotal();
}

// ---- Hyperlink output and click areas -------------------------------------------------------------

void CQuestionAnserForm::OnChangeLinkText(wxTextCtrl& edit, PathField AnswerRecord::*field) {
    if (m_bUpdating != 0) return;
    // LINK_FIELD_SIZE is the limit for all three link fields, so it has to suit each of them.
    const std::string text = TakeEditText(edit, LINK_FIELD_SIZE);
    AnswerRecord record = GetRecord();
    record.*field = text;
    SetRecord(record);
    // The tip of the output file shows its path and has to follow the text. The link name and URL
    // keep their fixed tips.
    if (&edit == m_outputFile) UpdateFileToolTip(m_outputFile, text, J(OUTPUT_FILE_HINT));
    SchedulePreview();
}

void CQuestionAnserForm::OnBrowseOutputFile(wxCommandEvent&) {
    // The first browse of a run opens in the documents folder.
    if (s_strOutputFolder.empty()) App().GetMyDocumentsFolder(s_strOutputFolder);
    wxFileDialog dialog(wxGetTopLevelParent(this), WxLiteral(u8"出力ファイルを参照する"),
                        FileDialogFolder(ToWx(s_strOutputFolder)),
                        FileDialogName(m_outputFile->GetValue()),
                        WxLiteral(u8"出力ファイル (*.csv,*.txt)|*.csv;*.txt|すべてのファイル (*.*)|*.*"),
                        wxFD_OPEN);
    dialog.SetFilterIndex(0);
    if (dialog.ShowModal() != wxID_OK) return;
    const std::optional<std::string> path = PathTextFromWx(dialog.GetPath(), this);
    if (!path) return;  // refused with a message: another name would be another file
    std::string chosen = *path;
    // A name without an extension gets ".csv": "result" becomes "result.csv", while "result.txt"
    // stays as it is. The edit's text event then stores the final path.
    if (CKXAuthorApp::GetExtension(chosen).empty()) chosen += ".csv";
    s_strOutputFolder = CKXAuthorApp::GetFolderPart(chosen);
    m_outputFile->SetValue(ToWx(chosen));
}

// Undoes the greying of score output. The choice is stored first so that EnableRowScoring judges
// the rows by it. The scores set to zero earlier are not brought back.
void CQuestionAnserForm::OnAnswerOutput(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    AnswerRecord record = GetRecord();
    record.LinkOutputKind = LINK_OUTPUT_ANSWER;
    SetRecord(record);
    ReportScoreTotal();
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_matchExact, m_matchAll, m_matchIgnoreCase,
                                                              m_candidateCount, m_candidateCountSpin}) {
        control->Enable(true);
    }
    for (int i = 0; i < ANSWER_ROWS; ++i) {
        // A row's text and number become usable only if the row is marked correct, so unmarked
        // rows stay grey although the general settings are enabled again.
        const bool marked = m_correct[Row(i)]->GetValue();
        m_candidates[Row(i)]->Enable(marked);
        m_rowLabels[Row(i)]->Enable(marked);
        EnableRowScoring(i);
    }
    Doc().SetModifiedFlag(true);
}

// The order counts: the output kind is stored first, then the rows are greyed and zeroed by it,
// and the question is reset last, after the score handlers have run and may have written to it.
void CQuestionAnserForm::OnScoreOutput(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    AnswerRecord record = GetRecord();
    record.LinkOutputKind = LINK_OUTPUT_SCORE;
    SetRecord(record);
    ReportScoreTotal();
    DisableRowsForScoreOutput();
    ResetQuestionScore();
    Doc().SetModifiedFlag(true);
}

void CQuestionAnserForm::OnSetClickAreas(wxCommandEvent&) {
    // A refusal ends the command with its message before any dialog opens. While no figure is
    // bound, the path tested is the placeholder from UnboundClickImage.
    if (const std::optional<std::string> refusal = ClickFigureRefusal(m_clickImage.Path.str())) {
        App().MessageBoxText(*refusal);
        return;
    }
    long count = 0;
    // Text that is not a number counts as 0. The clamp keeps the loops below within the candidate
    // rows, whatever the edit holds at this moment.
    if (!m_candidateCount->GetValue().ToLong(&count)) count = 0;
    count = std::clamp(count, 0L, static_cast<long>(ANSWER_ROWS));
    std::vector<std::string> texts;
    // The rectangles live in the candidate texts. They are parsed for the dialog here and written
    // back as text after it is accepted.
    for (long i = 0; i < count; ++i) texts.push_back(FromWx(m_candidates[static_cast<std::size_t>(i)]->GetValue()));
    std::vector<AreaRect> areas;
    CKXAuthorApp::ParseRectList(static_cast<int>(count), texts, areas);
    CPointAreaDlg dialog(nullptr);
    dialog.SetImagePath(m_clickImage.Path.str());
    dialog.SetCurrentArea(0);
    dialog.SetAreaCount(static_cast<int>(count));
    // Stops at the shorter of the two lengths, so a result with fewer rectangles than texts is not
    // read past its end.
    for (long i = 0; i < count && static_cast<std::size_t>(i) < areas.size(); ++i) {
        dialog.SetArea(static_cast<int>(i), areas[static_cast<std::size_t>(i)]);
    }
    App().Host().ShowStatusText(J(u8"ボタンで番号を選択してから、マウスのドラック操作で矩形領域を設定してください..."));
    const int result = dialog.ShowModal();
    // Clears the prompt before looking at the result, so it also goes away when the dialog is
    // cancelled.
    App().ResetStatusText(true);
    if (result != wxID_OK) return;
    for (long i = 0; i < count; ++i) {
        // Raises the text event, and OnCandidateChanged stores the rectangle in the current group.
        // The whole range 0 to count - 1 is rewritten, including areas the author did not move.
        m_candidates[static_cast<std::size_t>(i)]->SetValue(ToWx(ClickAreaText(dialog.GetArea(static_cast<int>(i)))));
    }
    Doc().SetModifiedFlag(true);
}

// ---- Matching, order and comment buttons ------------------------------------------------------------

void CQuestionAnserForm::OnMatchingSettings(wxCommandEvent&) {
    // The record is read after the dialog has closed, not before. The dialog has the document too,
    // and an older copy written back would undo anything it stored meanwhile.
    CMatchingDlg dialog(Doc(), nullptr);
    if (dialog.ShowModal() != wxID_OK) return;
    AnswerRecord record = GetRecord();
    StoreCombinations(record, dialog.m_combinations, dialog.m_bAllCombinations != 0);
    SetRecord(record);
    Doc().SetModifiedFlag(true);
    UpdatePreviewNow();
}

void CQuestionAnserForm::OnOrderSettings(wxCommandEvent&) {
    COrderChoiceDlg dialog(Doc(), nullptr);
    if (dialog.ShowModal() != wxID_OK) return;
    AnswerRecord record = GetRecord();
    // Takes the number of answers, their order, the connecting text and the layout over in one
    // step, so the record is not stored with some of them old and some new.
    StoreOrders(record, dialog.m_nAnswerCount, dialog.m_order, dialog.m_szConnective, dialog.m_nLayout);
    SetRecord(record);
    Doc().SetModifiedFlag(true);
    UpdatePreviewNow();
}

void CQuestionAnserForm::OnCommentSettings(wxCommandEvent&) {
    // A copy from before the dialog, used to roll back. Comparing it first avoids a store when the
    // dialog changed nothing.
    const AnswerRecord snapshot = GetRecord();
    CCommentSettingDlg dialog(Doc(), nullptr);
    if (dialog.ShowModal() != wxID_OK) {
        // The dialogs store as they go: cancelled, the record is as it was before.
        if (!(GetRecord() == snapshot)) SetRecord(snapshot);
        return;
    }
    AnswerRecord record = GetRecord();
    // Only the rows in use take their text from the dialog. With a count of 3, comments 0 to 2 are
    // replaced and later ones keep what the record holds.
    const int rows = std::clamp(record.CandidateCount, 0, ANSWER_ROWS);
    for (std::size_t i = 0; i < static_cast<std::size_t>(rows); ++i) {
        record.CommentHtml[i] = TrimTrailingSpace(dialog.m_comments[i]);
    }
    record.CommentsFromFirstAnswer = dialog.m_nFirstDisplay != 0 ? 1 : 0;
    SetRecord(record);
    Doc().SetModifiedFlag(true);
    SchedulePreview();
}

void CQuestionAnserForm::OnToggleComments(wxCommandEvent&) {
    if (!m_posItem.IsNode() || m_posItem->Kind != ITEM_ANSWER) return;
    AnswerRecord record = GetRecord();
    // A stored 1 becomes 0 and any other value becomes 1. The settings button follows at once, so
    // comments can be edited only while they are switched on.
    record.CommentsEnabled = record.CommentsEnabled == 1 ? 0 : 1;
    m_comments->Enable(record.CommentsEnabled == 1);
    SetRecord(record);
    Doc().SetModifiedFlag(true);
}

// ---- Candidate and comment clipboard -----------------------------------------------------------------

void CQuestionAnserForm::OnAnswerCommand(wxCommandEvent& event) {
    // The commands change or copy the answer's record, so they are ignored unless the form is
    // attached to an answer.
    if (!m_posItem.IsNode() || m_posItem->Kind != ITEM_ANSWER) return;
    switch (event.GetId()) {
        case ID_ANSWER_COPY_CANDIDATES: OnCopyCandidates(); break;
        case ID_ANSWER_COPY_COMMENTS: OnCopyComments(); break;
        case ID_ANSWER_PASTE_CANDIDATES: OnPasteCandidates(); break;
        case ID_ANSWER_PASTE_COMMENTS: OnPasteComments(); break;
        case ID_ANSWER_CANDIDATES_TO_COMMENTS: OnCandidatesToComments(); break;
        default: break;
    }
}

namespace {

// Anything but a clear yes counts as no, so closing the question keeps the existing texts.
bool AskOverwrite(CKXAuthorApp& app) {
    return app.Host().Ask(Cp932Literal(u8"文字列を上書きしてもよろしいですか。"), MessageIcon::Question,
                          AskButtons::YesNo) == AskAnswer::Yes;
}

}  // namespace

// Copies the texts on view, that is those of the current group. Empty rows and rows not in use are
// copied as well, so a later paste replaces a complete set.
void CQuestionAnserForm::OnCopyCandidates() {
    for (int i = 0; i < ANSWER_ROWS; ++i) App().SetCopiedCandidate(i, FromWx(m_candidates[Row(i)]->GetValue()));
}

void CQuestionAnserForm::OnPasteCandidates() {
    // Looks at all rows, also those beyond the candidate count, because the paste overwrites them
    // all.
    const bool anyText =
        std::any_of(m_candidates.begin(), m_candidates.end(), [](wxTextCtrl* edit) { return !edit->IsEmpty(); });
    if (anyText && !AskOverwrite(App())) return;
    // Goes through the edits, so OnCandidateChanged stores each text in the group on view. A set
    // copied from one group can thus be pasted into another.
    for (int i = 0; i < ANSWER_ROWS; ++i) m_candidates[Row(i)]->SetValue(ToWx(App().GetCopiedCandidate(i)));
}

void CQuestionAnserForm::OnCopyComments() { CopyAnswerComments(GetRecord(), App()); }

// Comments have no edits on this form, so they are changed in the record and stored with one call.
// The question is asked before the copy is altered, and a no leaves the document as it was.
void CQuestionAnserForm::OnPasteComments() {
    AnswerRecord record = GetRecord();
    if (AnyCommentText(record) && !AskOverwrite(App())) return;
    PasteAnswerComments(record, App());
    SetRecord(record);
    Doc().SetModifiedFlag(true);
}

void CQuestionAnserForm::OnCandidatesToComments() {
    AnswerRecord record = GetRecord();
    if (AnyCommentText(record) && !AskOverwrite(App())) return;
    std::array<std::string, ANSWER_ROWS> candidates;
    // The candidates are taken from the edits, so with several groups the comments receive the
    // texts of the group being shown. All rows are passed on, including empty ones.
    for (std::size_t r = 0; r < ANSWER_ROWS; ++r) candidates[r] = FromWx(m_candidates[r]->GetValue());
    CandidatesToComments(record, candidates);
    SetRecord(record);
    Doc().SetModifiedFlag(true);
}

}  // namespace kx
