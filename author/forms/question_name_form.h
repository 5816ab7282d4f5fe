// The property form of a question: its title and style, and its score.
#pragma once

#include "document/text_records.h"
#include "forms/chase_focus_form_view.h"

class wxRadioButton;
class wxSpinButton;
class wxStaticText;

namespace kx {

class CDecimalEdit;
class CNumberEdit;
class CTagEdit;

/// The question form (dialog 162): the title edit 1003 (as the indent's), the score 1061 (0 to
/// 9999) with its spin, the factor 1063 (at most 100.00), the points they give, the source of
/// the points (typed, allocated automatically, output file) and the allocation per question or
/// per answer. Score changes mark the document modified and report the material's score total
/// to the main window; a score or factor out of range is put back after it was stored.
class CQuestionNameForm : public CChaseFocusFormView {
public:
    static constexpr int IDD = 162;
    static constexpr int IDC_TITLE = 1003;
    static constexpr int IDC_SCORE = 1061;
    static constexpr int IDC_SCORE_SPIN = 1062;
    static constexpr int IDC_FACTOR = 1063;
    static constexpr int IDC_POINTS = 1191;
    static constexpr int IDC_SOURCE_TYPED = 1113;
    static constexpr int IDC_SOURCE_AUTO = 1114;
    static constexpr int IDC_SOURCE_OUTPUT = 1115;
    static constexpr int IDC_PER_QUESTION = 1178;
    static constexpr int IDC_PER_ANSWER = 1179;

    CQuestionNameForm(wxWindow* parent, CKXAuthorDoc& doc);
    void OnInitialUpdate() override;

    [[nodiscard]] CTagEdit* TitleEdit() const { return m_title; }
    [[nodiscard]] CNumberEdit* ScoreEdit() const { return m_score; }
    [[nodiscard]] CDecimalEdit* FactorEdit() const { return m_factor; }
    [[nodiscard]] wxStaticText* PointsText() const { return m_points; }

    /// The allocation radios as a click on them.
    void OnScorePerQuestion(wxCommandEvent& event);
    void OnScorePerAnswer(wxCommandEvent& event);

private:
    void OnChangeTitle(wxCommandEvent& event);
    void OnChangeScore(wxCommandEvent& event);
    void OnChangeFactor(wxCommandEvent& event);
    bool StoreFormatChange(FormatChange change) override;
    void UpdateScoreFields(std::int32_t scoreUnit);
    void UpdatePointsText();
    /// The radio click of unit: factor back to "1.00" when the unit changes, the unit stored.
    void ChangeScoreUnit(std::int32_t unit);
    /// The document modified and the score total shown by the main window.
    void ReportScoreChange();
    void ResetEditNumber(int id, std::int32_t value);
    void ResetEditDecimal(int id, std::int32_t packed);
    [[nodiscard]] QuestionRecord GetRecord() const;
    [[nodiscard]] bool IsAutoScore() const;

    CTagEdit* m_title = nullptr;
    CDecimalEdit* m_factor = nullptr;
    CNumberEdit* m_score = nullptr;
    wxSpinButton* m_spin = nullptr;
    wxStaticText* m_points = nullptr;
    wxStaticText* m_sources[3] = {};
    wxRadioButton* m_perQuestion = nullptr;
    wxRadioButton* m_perAnswer = nullptr;
};

}  // namespace kx
