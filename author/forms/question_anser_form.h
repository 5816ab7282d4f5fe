// The property form of an Answer item: its answer kind, the settings of the kind, the ten
// candidate rows with their correct marks and points, the hyperlink output and the copying of
// candidates and comments between answers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "document/answer_record.h"
#include "document/media_records.h"
#include "forms/answer_form_rules.h"
#include "forms/chase_focus_form_view.h"

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxListBox;
class wxRadioButton;
class wxSpinButton;
class wxStaticText;
class wxTextCtrl;

namespace kx {

class CDecimalEdit;
class CNumberEdit;

/// The answer form (dialog 168). Every edit stores the one field it shows into the Answer record
/// at once; counts out of range are put back in their edit, refused scores and factors after
/// their change was stored. The answer kind decides which settings are enabled, which rows are
/// in use and which correct marks the author sets; choosing another kind rearranges the form
/// and keeps the other fields of the record.
class CQuestionAnserForm : public CChaseFocusFormView {
public:
    static constexpr int IDD = 168;
    static constexpr int IDC_KIND_LIST = 1194;
    static constexpr int IDC_CANDIDATE_COUNT = 1018;
    static constexpr int IDC_CANDIDATE_COUNT_SPIN = 1019;
    static constexpr int IDC_MAX_CHARS = 1016;
    static constexpr int IDC_MAX_CHARS_SPIN = 1017;
    static constexpr int IDC_MATCH_EXACT = 1058;
    static constexpr int IDC_MATCH_ALL = 1057;
    static constexpr int IDC_MATCH_IGNORE_CASE = 1059;
    static constexpr int IDC_GROUP_COUNT = 1033;
    static constexpr int IDC_GROUP_COUNT_SPIN = 1034;
    static constexpr int IDC_GROUP_COUNT_LABEL = 1385;
    static constexpr int IDC_COLUMNS = 1020;
    static constexpr int IDC_COLUMNS_SPIN = 1030;
    static constexpr int IDC_ROWS = 1031;
    static constexpr int IDC_ROWS_SPIN = 1032;
    static constexpr int IDC_GROUP = 1239;
    static constexpr int IDC_MATCHING = 1240;
    static constexpr int IDC_ORDER = 1241;
    static constexpr int IDC_CLICK_AREAS = 1134;
    static constexpr int IDC_COMMENTS_ON = 1135;
    static constexpr int IDC_COMMENTS = 1136;
    static constexpr int IDC_LINK_GROUP = 1380;
    static constexpr int IDC_LINK_NAME = 1044;
    static constexpr int IDC_LINK_NAME_LABEL = 1381;
    static constexpr int IDC_LINK_URL = 1045;
    static constexpr int IDC_LINK_URL_LABEL = 1382;
    static constexpr int IDC_OUTPUT_FILE = 1056;
    static constexpr int IDC_OUTPUT_FILE_LABEL = 1383;
    static constexpr int IDC_BROWSE = 1085;
    static constexpr int IDC_OUTPUT_KIND_GROUP = 1384;
    static constexpr int IDC_ANSWER_OUTPUT = 1111;
    static constexpr int IDC_SCORE_OUTPUT = 1112;

    CQuestionAnserForm(wxWindow* parent, CKXAuthorDoc& doc);
    void OnInitialUpdate() override;

    // ---- The controls, for the tests that drive them ---------------------------------------
    [[nodiscard]] wxListBox* KindList() const { return m_kindList; }
    [[nodiscard]] CNumberEdit* CandidateCountEdit() const { return m_candidateCount; }
    [[nodiscard]] CNumberEdit* MaxCharsEdit() const { return m_maxChars; }
    [[nodiscard]] CNumberEdit* GroupCountEdit() const { return m_groupCount; }
    [[nodiscard]] CNumberEdit* ColumnsEdit() const { return m_columns; }
    [[nodiscard]] CNumberEdit* RowsEdit() const { return m_rows; }
    [[nodiscard]] wxComboBox* GroupCombo() const { return m_group; }
    [[nodiscard]] wxCheckBox* MatchExactBox() const { return m_matchExact; }
    [[nodiscard]] wxCheckBox* MatchAllBox() const { return m_matchAll; }
    [[nodiscard]] wxCheckBox* MatchIgnoreCaseBox() const { return m_matchIgnoreCase; }
    [[nodiscard]] wxTextCtrl* CandidateEdit(int row) const { return m_candidates[Row(row)]; }
    [[nodiscard]] wxCheckBox* CorrectBox(int row) const { return m_correct[Row(row)]; }
    [[nodiscard]] CNumberEdit* ScoreEdit(int row) const { return m_scores[Row(row)]; }
    [[nodiscard]] CDecimalEdit* FactorEdit(int row) const { return m_factors[Row(row)]; }
    [[nodiscard]] wxStaticText* ProductLabel(int row) const { return m_products[Row(row)]; }
    [[nodiscard]] wxTextCtrl* LinkNameEdit() const { return m_linkName; }
    [[nodiscard]] wxTextCtrl* LinkUrlEdit() const { return m_linkUrl; }
    [[nodiscard]] wxTextCtrl* OutputFileEdit() const { return m_outputFile; }
    [[nodiscard]] wxRadioButton* AnswerOutputRadio() const { return m_answerOutput; }
    [[nodiscard]] wxRadioButton* ScoreOutputRadio() const { return m_scoreOutput; }
    [[nodiscard]] wxButton* KindButton(AnswerKindButton which) const;
    [[nodiscard]] wxButton* CommentsOnButton() const { return m_commentsOn; }
    [[nodiscard]] wxButton* CommentsButton() const { return m_comments; }
    [[nodiscard]] bool IsClickImageBound() const { return m_bClickImageBound != 0; }
    [[nodiscard]] int CurrentGroup() const { return m_nCurrentGroup; }

    // ---- Operations the other parts of the form share ---------------------------------------
    void FillAnswerKindList(int kind);
    void ShowKindButtons(int kind);
    void FillGroupCombo(int count);
    void ShowGroupCandidates();
    void OnChangeCandidateCount();
    void BindClickImage(bool bind);
    [[nodiscard]] bool CheckClickImageAvailable();
    void EnableRowScoring(int row);
    void UpdateProductLabels();
    void UpdateQuestionScore();
    void ResetQuestionScore();

    // ---- The layouts of the nine kinds -------------------------------------------------------
    void SetLayoutComboBox();
    void SetLayoutChoice();
    void SetLayoutFreeInput();
    void SetLayoutHyperlink();
    void SetLayoutClick();
    void SetLayoutNumericRange();
    void SetLayoutOrderChoice();
    void SetLayoutMatching();
    void SetLayoutSubmit();

    // ---- Commands of the main window ----------------------------------------------------------
    void OnCopyCandidates();
    void OnCopyComments();
    void OnPasteCandidates();
    void OnPasteComments();
    void OnCandidatesToComments();

private:
    [[nodiscard]] static std::size_t Row(int row) { return static_cast<std::size_t>(row); }
    void BuildKindAndSettings(wxSizer* top);
    void BuildHyperlinkGroup(wxSizer* top);
    void BuildCandidateRows(wxSizer* top);
    void MakeToolTips();
    /// A digits edit with its spin of min..max right of it; spinning writes the edit's text.
    CNumberEdit* MakeCountEdit(int id, int spinId, int min, int max, int digits, wxSpinButton*& spin);

    [[nodiscard]] AnswerRecord GetRecord() const;
    void SetRecord(AnswerRecord record);
    /// The answer kind the list shows (the record's when the list has no selection).
    [[nodiscard]] int SelectedKind() const;
    [[nodiscard]] bool IsAutoScore() const;
    /// Enables the settings of kind and shows its own button (the first arrangement and every
    /// layout share it).
    void EnableKindSettings(int kind, const AnswerRecord& record);
    /// The common steps of the nine layouts, then the tail of the two kinds without points.
    void SetLayout(int kind);
    /// Score output of a hyperlink answer: rows and settings off, scores 0.
    void DisableRowsForScoreOutput();
    void SetScoresToZero();
    /// The material's score total and the answers with open points, to the main window.
    void ReportScoreTotal();
    /// A count edit's put-back: the text becomes value (nested notifications store nothing),
    /// selected whole.
    void PutBackCount(wxTextCtrl& edit, int value, int& guard);

    void OnSelChangeAnswerKind(wxCommandEvent& event);
    void OnChangeMaxChars(wxCommandEvent& event);
    void OnChangeGroupCount(wxCommandEvent& event);
    void OnChangeTextAreaSize(wxCommandEvent& event);
    void OnMatchRule(wxCommandEvent& event);
    void OnSelChangeGroup(wxCommandEvent& event);
    void OnFileDropped(wxCommandEvent& event);
    bool StoreFormatChange(FormatChange change) override;
    void OnCandidateChanged(int row);
    void OnCorrectCheck(int row);
    void OnScoreChanged(int row);
    void OnFactorChanged(int row);
    void OnResetEditNumber(int row, std::int32_t value);
    void OnResetEditDecimal(int row, std::int32_t packed);
    void OnChangeLinkText(wxTextCtrl& edit, PathField AnswerRecord::*field);
    void OnBrowseOutputFile(wxCommandEvent& event);
    void OnAnswerOutput(wxCommandEvent& event);
    void OnScoreOutput(wxCommandEvent& event);
    void OnMatchingSettings(wxCommandEvent& event);
    void OnOrderSettings(wxCommandEvent& event);
    void OnSetClickAreas(wxCommandEvent& event);
    void OnToggleComments(wxCommandEvent& event);
    void OnCommentSettings(wxCommandEvent& event);
    void OnAnswerCommand(wxCommandEvent& event);
    /// The settings dialog of a button that the program does not offer yet.

    int m_bSettingCount = 0;
    int m_bClickImageBound = 0;
    ImageRecord m_clickImage;
    int m_nCurrentGroup = 0;

    wxListBox* m_kindList = nullptr;
    CNumberEdit* m_candidateCount = nullptr;
    CNumberEdit* m_maxChars = nullptr;
    CNumberEdit* m_groupCount = nullptr;
    CNumberEdit* m_columns = nullptr;
    CNumberEdit* m_rows = nullptr;
    wxSpinButton* m_candidateCountSpin = nullptr;
    wxSpinButton* m_maxCharsSpin = nullptr;
    wxSpinButton* m_groupCountSpin = nullptr;
    wxSpinButton* m_columnsSpin = nullptr;
    wxSpinButton* m_rowsSpin = nullptr;
    wxStaticText* m_groupCountLabel = nullptr;
    wxComboBox* m_group = nullptr;
    wxCheckBox* m_matchExact = nullptr;
    wxCheckBox* m_matchAll = nullptr;
    wxCheckBox* m_matchIgnoreCase = nullptr;
    wxButton* m_matching = nullptr;
    wxButton* m_order = nullptr;
    wxButton* m_clickAreas = nullptr;
    wxButton* m_commentsOn = nullptr;
    wxButton* m_comments = nullptr;

    wxWindow* m_linkGroup = nullptr;
    wxWindow* m_outputKindGroup = nullptr;
    wxStaticText* m_linkLabels[3] = {};
    wxTextCtrl* m_linkName = nullptr;
    wxTextCtrl* m_linkUrl = nullptr;
    wxTextCtrl* m_outputFile = nullptr;
    wxButton* m_browse = nullptr;
    wxRadioButton* m_answerOutput = nullptr;
    wxRadioButton* m_scoreOutput = nullptr;

    std::array<wxCheckBox*, ANSWER_ROWS> m_correct{};
    std::array<wxStaticText*, ANSWER_ROWS> m_rowLabels{};
    std::array<wxTextCtrl*, ANSWER_ROWS> m_candidates{};
    std::array<CNumberEdit*, ANSWER_ROWS> m_scores{};
    std::array<wxSpinButton*, ANSWER_ROWS> m_scoreSpins{};
    std::array<wxStaticText*, ANSWER_ROWS> m_times{};
    std::array<CDecimalEdit*, ANSWER_ROWS> m_factors{};
    std::array<wxStaticText*, ANSWER_ROWS> m_equals{};
    std::array<wxStaticText*, ANSWER_ROWS> m_products{};

    /// The folder the output-file dialog opens in, shared by every answer form of a run.
    static std::string s_strOutputFolder;
};

}  // namespace kx
