/*
 * Edits a question's title, score, factor and scoring unit, and shows the points that score times
 * factor gives. OnInitialUpdate fills the edits from the record while m_bUpdating is nonzero,
 * which makes the change handlers return without storing. Afterwards the edits drive the data: a
 * text change stores the record, refreshes the points text and reports the new total to the main
 * window. UpdateScoreFields decides which edits are open to the user and, outside the filling,
 * relies on those same handlers to store the texts it writes. UpdatePointsText has to run after
 * it, since it reads the edits and locks the page for database material.
 */
#include "forms/question_name_form.h"

#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

#include <algorithm>

#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "document/score_rules.h"
#include "forms/question_score_rules.h"
#include "forms/tag_edit.h"
#include "shell/number_edit.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int SCORE_DIGITS = 4;  // "9999"

}  // namespace

CQuestionNameForm::CQuestionNameForm(wxWindow* parent, CKXAuthorDoc& doc)
    : CChaseFocusFormView(parent, IDD, doc, ITEM_QUESTION) {
    const int gap = DluWidth(4);
    m_title = new CTagEdit(this, IDC_TITLE, App(), wxTE_NOHIDESEL);
    m_title->SetToolTip(WxLiteral(u8"この位置に問題のタイトルを入力してください。"));
    wxSizer* titleGroup = MakeGroup(WxLiteral(u8"問題名(&N)"));
    titleGroup->Add(m_title, 0, wxEXPAND | wxALL, gap);

    m_score = new CNumberEdit(this, IDC_SCORE);
    // Four characters hold at most 9999, so for typed text the range check can fail only through
    // the factor, as with 5000 x 2.00 = 10000.
    m_score->SetMaxLength(SCORE_DIGITS);
    m_score->SetMinSize(wxSize(DluWidth(28), -1));
    m_score->SetToolTip(WxLiteral(u8"この位置に問題の得点を入力してください。"));
    m_spin = m_score->MakeSpin(this, IDC_SCORE_SPIN, 0, QUESTION_SCORE_MAX);
    m_factor = new CDecimalEdit(this, IDC_FACTOR);
    m_factor->SetMaxLength(static_cast<unsigned long>(NUMBER_TEXT_100_00.size()));
    m_factor->SetMinSize(wxSize(DluWidth(32), -1));
    m_factor->SetToolTip(WxLiteral(u8"この位置に難易度を入力してください。"));
    // The label starts empty, so the layout takes its width from the size given here.
    m_points = new wxStaticText(this, IDC_POINTS, wxEmptyString, wxDefaultPosition, wxSize(DluWidth(40), -1));
    auto* scoreRow = new wxBoxSizer(wxHORIZONTAL);
    scoreRow->Add(m_score, 0, wxALIGN_CENTER_VERTICAL);
    scoreRow->Add(m_spin, 0, wxALIGN_CENTER_VERTICAL);
    scoreRow->Add(new wxStaticText(this, wxID_ANY, WxLiteral(u8"×")), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
    scoreRow->Add(m_factor, 0, wxALIGN_CENTER_VERTICAL);
    scoreRow->Add(new wxStaticText(this, wxID_ANY, "="), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, gap);
    scoreRow->Add(m_points, 0, wxALIGN_CENTER_VERTICAL);

    auto* sourceFrame = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN);
    auto* sourceRow = new wxBoxSizer(wxHORIZONTAL);
    // The order typed, automatic, output file must match the order array in OnInitialUpdate, which
    // enables these indicators by index.
    const char8_t* sourceTexts[3] = {u8"手動入力", u8"自動割当", u8"出力ファイル"};
    const int sourceIds[3] = {IDC_SOURCE_TYPED, IDC_SOURCE_AUTO, IDC_SOURCE_OUTPUT};
    for (int i = 0; i < 3; ++i) {
        m_sources[i] = new wxStaticText(sourceFrame, sourceIds[i], WxLiteral(sourceTexts[i]));
        sourceRow->Add(m_sources[i], 0, wxALL, gap);
    }
    sourceFrame->SetSizer(sourceRow);

    wxSizer* scoreGroup = MakeGroup(WxLiteral(u8"問題得点(&P)"));
    scoreGroup->Add(scoreRow, 0, wxALL, gap);
    scoreGroup->Add(sourceFrame, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    // wxRB_GROUP starts a new radio group and the next radio button joins it, so the per-answer
    // button has to be created right after this one.
    m_perQuestion = new wxRadioButton(this, IDC_PER_QUESTION, WxLiteral(u8"問題単位(&Q)"), wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
    m_perQuestion->SetToolTip(WxLiteral(u8"問題単位に得点を割り当てます。"));
    m_perAnswer = new wxRadioButton(this, IDC_PER_ANSWER, WxLiteral(u8"解答単位(&A)"));
    m_perAnswer->SetToolTip(WxLiteral(u8"解答単位に得点を割り当てます。"));
    wxSizer* unitGroup = MakeGroup(WxLiteral(u8"得点割当"));
    unitGroup->Add(m_perQuestion, 0, wxALL, gap);
    unitGroup->Add(m_perAnswer, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(titleGroup, 0, wxEXPAND | wxALL, DluWidth(7));
    top->Add(scoreGroup, 0, wxLEFT | wxRIGHT | wxBOTTOM, DluWidth(7));
    top->Add(unitGroup, 0, wxLEFT | wxRIGHT | wxBOTTOM, DluWidth(7));
    SetSizer(top);

    // Bound last, so nothing done while building the controls can reach a handler.
    m_title->Bind(wxEVT_TEXT, &CQuestionNameForm::OnChangeTitle, this);
    m_score->Bind(wxEVT_TEXT, &CQuestionNameForm::OnChangeScore, this);
    m_factor->Bind(wxEVT_TEXT, &CQuestionNameForm::OnChangeFactor, this);
    m_perQuestion->Bind(wxEVT_RADIOBUTTON, &CQuestionNameForm::OnScorePerQuestion, this);
    m_perAnswer->Bind(wxEVT_RADIOBUTTON, &CQuestionNameForm::OnScorePerAnswer, this);
}

QuestionRecord CQuestionNameForm::GetRecord() const {
    QuestionRecord record;
    Doc().GetQuestionRecord(RecordIndex(), record);
    return record;
}

// Automatic allocation is a setting of the whole material, held in root record 0. It is read again
// on each call, so a change made elsewhere is seen at the next one.
bool CQuestionNameForm::IsAutoScore() const {
    RootRecord root;
    Doc().GetRootRecord(0, root);
    return root.AutoScore == 1;
}

void CQuestionNameForm::OnInitialUpdate() {
    if (!BeginInitialUpdate()) return;
    PutEditText(*m_title, m_posItem->Name.str());
    const QuestionRecord record = GetRecord();
    SyncLineBreak(record.LineBreakAfter);
    // A stored unit other than 0 or 1 sets neither radio button.
    if (record.ScoreUnit == 0) m_perQuestion->SetValue(true);
    if (record.ScoreUnit == 1) m_perAnswer->SetValue(true);
    const bool autoScore = IsAutoScore();
    m_perQuestion->Enable(!autoScore);
    m_perAnswer->Enable(!autoScore);
    PutEditText(*m_score, std::to_string(record.Score));
    PutEditText(*m_factor, FactorText(record.Factor));
    // This may overwrite the score and factor texts put in just before, and the points text is
    // computed from the edits, so the three steps cannot change places.
    UpdateScoreFields(record.ScoreUnit);
    UpdatePointsText();

    const int answerKind = Doc().GetQuestionAnswerKind(m_posItem);
    const ScoreSource source = ScoreSourceOf(autoScore, Doc().GetLinkAnswerFlag(m_posItem), answerKind);
    // Must follow UpdateScoreFields, which would otherwise enable the score and its spin again.
    if (source == ScoreSource::OutputFile) {
        m_score->Enable(false);
        m_spin->Enable(false);
    }
    const ScoreSource order[3] = {ScoreSource::Typed, ScoreSource::Automatic, ScoreSource::OutputFile};
    for (int i = 0; i < 3; ++i) {
        // At most one indicator is enabled. None is for an answer of kind ANSWER_SUBMIT, although
        // its source is the output file, and none for database material.
        m_sources[i]->Enable(order[i] == source && answerKind != ANSWER_SUBMIT && App().m_bDbMaterial == 0);
    }
    SyncFont(record.Font);
    SyncAlign(record.Align);
    EndInitialUpdate();
}

// The cases are tried in order of precedence: automatic allocation, scoring per answer, an
// open-score answer, and otherwise free entry. The first three close the score, spin and factor to
// the user.
void CQuestionNameForm::UpdateScoreFields(std::int32_t scoreUnit) {
    // Outside the filling, the texts written here are stored by the edits' change handlers, and
    // the records follow the score unit; the filling only shows them.
    const bool filling = m_bUpdating != 0;
    auto write = [this, filling](wxTextCtrl& edit, const std::string& text) {
        if (filling) {
            PutEditText(edit, text);
        } else {
            // SetValue raises wxEVT_TEXT, so OnChangeScore or OnChangeFactor runs before this call
            // returns and stores the text.
            edit.SetValue(ToWx(text));
        }
    };
    bool enable = true;
    ItemPosition answerPos;
    AnswerRecord answer;
    const bool hasAnswer = Doc().FindItemOfKindInContainer(ITEM_ANSWER, m_posItem, answerPos) && answerPos.IsNode();
    if (hasAnswer) Doc().GetAnswerRecord(answerPos->RecordIndex, answer);
    if (IsAutoScore()) {
        write(*m_factor, NUMBER_TEXT_1_00);
        enable = false;
    } else if (scoreUnit == 1) {
        enable = false;
        std::int32_t total = 0;
        if (hasAnswer) {
            bool changed = false;
            // This works on a local copy of the answer. Candidates it clears reach the document
            // only outside the filling, so merely opening the page does not alter the answer.
            // Correct candidates worth 3 and 5 give 5 for a combo box and 8 for a choice; without
            // an answer the total stays 0.
            total = TakePerAnswerScore(answer, changed);
            if (changed && !filling) Doc().SetAnswerRecord(answerPos->RecordIndex, answer);
        }
        write(*m_score, std::to_string(total));
    } else if (hasAnswer && IsOpenScoreAnswer(answer)) {
        enable = false;
        write(*m_score, "0");
        write(*m_factor, NUMBER_TEXT_1_00);
        if (!filling) {
            QuestionRecord record = GetRecord();
            record.Score = 0;
            record.Factor = 1.0;
            Doc().SetQuestionRecord(RecordIndex(), record);
            SendMessageToFrame(WM_KX_SCORE_TOTAL_CHANGED, static_cast<std::uintptr_t>(Doc().GetScoreTotal()),
                               Doc().CountOpenScoreAnswers() & 0xFFFF);
        }
        UpdatePointsText();
    }
    m_score->Enable(enable);
    m_spin->Enable(enable);
    m_factor->Enable(enable);
}

void CQuestionNameForm::UpdatePointsText() {
    m_points->SetLabel(ToWx(QuestionPointsText(ParseTypedNumber(FromWx(m_score->GetValue())),
                                               ParseTypedDecimal(FromWx(m_factor->GetValue())))));
    // Database material is read-only here. Callers that also run UpdateScoreFields call this
    // afterwards, because that method may enable the edits.
    if (App().m_bDbMaterial != 0) {
        for (wxWindow* control : std::initializer_list<wxWindow*>{m_score, m_spin, m_factor, m_points, m_sources[0],
                                                                  m_sources[1], m_sources[2], m_perQuestion,
                                                                  m_perAnswer}) {
            control->Enable(false);
        }
    }
}

// The total comes from the document, not from the edits, so the changed record must be stored
// before this is called.
void CQuestionNameForm::ReportScoreChange() {
    SendMessageToFrame(WM_KX_SCORE_TOTAL_CHANGED, static_cast<std::uintptr_t>(Doc().GetScoreTotal()),
                       Doc().CountOpenScoreAnswers() & 0xFFFF);
    Doc().SetModifiedFlag(true);
}

void CQuestionNameForm::OnChangeTitle(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    StoreItemTitle(TakeEditText(*m_title, TITLE_FIELD_SIZE));
}

// A score out of range is stored first and then replaced by the one before it. With factor 2.00,
// typing 5000 digit by digit has stored 500 when the last zero arrives; 5000 would give 10000
// points, so the edit returns to 500.
void CQuestionNameForm::OnChangeScore(wxCommandEvent&) {
    const std::int32_t score = ParseTypedNumber(FromWx(m_score->GetValue()));
    if (m_bUpdating != 0) return;
    QuestionRecord record = GetRecord();
    // The correction comes after this change was stored, as a posted message would.
    if (IsScoreOutOfRange(score, record.Factor)) {
        // The old score is captured by value here, before the record takes the new one. The later
        // SetValue raises the text event again, and that stores the old score.
        CallAfter([this, stored = record.Score] { ResetEditNumber(IDC_SCORE, stored); });
    }
    record.Score = score;
    Doc().SetQuestionRecord(RecordIndex(), record);
    UpdatePointsText();
    ReportScoreChange();
}

void CQuestionNameForm::OnChangeFactor(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const double factor = ParseTypedDecimal(FromWx(m_factor->GetValue()));
    QuestionRecord record = GetRecord();
    if (IsFactorOutOfRange(factor, record.Score)) {
        // Unlike the score, a refused factor does not return to its previous value: 0x10000
        // unpacks to 1.00.
        CallAfter([this] { ResetEditDecimal(IDC_FACTOR, 0x10000); });
    }
    record.Factor = factor;
    Doc().SetQuestionRecord(RecordIndex(), record);
    UpdatePointsText();
    ReportScoreChange();
}

void CQuestionNameForm::ResetEditNumber(int id, std::int32_t value) {
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id))) {
        edit->SetValue(wxString::Format("%d", value));
        edit->SetFocus();
    }
}

// The upper 16 bits hold the whole part and the lower 16 bits the hundredths, so 0x10000 gives
// "1.00" and 0x2000A gives "2.10".
void CQuestionNameForm::ResetEditDecimal(int id, std::int32_t packed) {
    if (auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id))) {
        edit->SetValue(wxString::Format("%d.%02d", (packed >> 16) & 0xFFFF, packed & 0xFFFF));
        edit->SetFocus();
    }
}

void CQuestionNameForm::ChangeScoreUnit(std::int32_t unit) {
    if (m_bUpdating != 0) return;
    // Setting the edit runs OnChangeFactor at once, which stores the factor 1.0. The record is
    // therefore read afterwards; a copy taken earlier would write the old factor back.
    if (GetRecord().ScoreUnit != unit) m_factor->SetValue(ToWx(NUMBER_TEXT_1_00));
    QuestionRecord record = GetRecord();
    record.ScoreUnit = unit;
    Doc().SetQuestionRecord(RecordIndex(), record);
    UpdateScoreFields(unit);
    UpdatePointsText();
    Doc().SetModifiedFlag(true);
}

void CQuestionNameForm::OnScorePerQuestion(wxCommandEvent&) { ChangeScoreUnit(0); }
void CQuestionNameForm::OnScorePerAnswer(wxCommandEvent&) { ChangeScoreUnit(1); }

bool CQuestionNameForm::StoreFormatChange(FormatChange change) {
    QuestionRecord record = GetRecord();
    // The change is applied to fields of the local copy, and a false result leaves the document
    // untouched.
    if (!ApplyFormatChange(change, App(), {&record.Font, &record.Align, &record.LineBreakAfter})) return false;
    Doc().SetQuestionRecord(RecordIndex(), record);
    return true;
}

}  // namespace kx
