// The new-document wizard "新規作成ウィザード" and the command that runs it.
#pragma once

#include <memory>

#include "questions/composition_lists.h"
#include "questions/wizard_page_dlg.h"

class wxCheckBox;
class wxRadioButton;
class wxSpinButton;

namespace kx {

class CKXAuthorApp;

/// Page 3: the answer form of every answer, the candidate count (1-10, corrected as typed) and,
/// for hyperlink answers, the output kind.
class CNewDocAnswerPage : public CWizardPageDlg {
public:
    CNewDocAnswerPage(wxWindow* frame, CKXAuthorApp& app);
    void OnAnswerForm(int form);
    void OnOutputKind(int kind);
    void OnCandidateCountChanged();
    [[nodiscard]] wxRadioButton* GetFormButton(int form) const { return m_form[form]; }
    [[nodiscard]] wxRadioButton* GetOutputButton(int kind) const { return m_output[kind]; }
    [[nodiscard]] CNumberEdit* GetCountEdit() const { return m_editCount; }

    int m_nAnswerForm = 0;
    int m_nOutputKind = 0;

private:
    void EnableCount(bool enable);
    wxRadioButton* m_form[4] = {};
    wxRadioButton* m_output[2] = {};
    CNumberEdit* m_editCount = nullptr;
    wxSpinButton* m_spinCount = nullptr;
};

/// Page 4: the question score, or the automatic allocation of a total score; all off when the
/// answers are hyperlinks with score output.
class CNewDocScorePage : public CWizardPageDlg {
public:
    CNewDocScorePage(wxWindow* frame, CKXAuthorApp& app);
    void OnShowWindow() override;
    void OnAutoScore();
    [[nodiscard]] CNumberEdit* GetScoreEdit() const { return m_editScore; }
    [[nodiscard]] CNumberEdit* GetTotalEdit() const { return m_editTotal; }
    [[nodiscard]] wxCheckBox* GetAutoCheck() const { return m_checkAuto; }

private:
    CKXAuthorApp* m_pApp;
    wxCheckBox* m_checkAuto = nullptr;
    CNumberEdit* m_editScore = nullptr;
    CNumberEdit* m_editTotal = nullptr;
    wxSpinButton* m_spinScore = nullptr;
    wxSpinButton* m_spinTotal = nullptr;
};

/// Page 5: the number of questions (1-900, corrected as typed).
class CNewDocCountPage : public CWizardPageDlg {
public:
    explicit CNewDocCountPage(wxWindow* frame);
    void OnQuestionCountChanged();
    [[nodiscard]] CNumberEdit* GetCountEdit() const { return m_editCount; }

private:
    CNumberEdit* m_editCount = nullptr;
};

/// The six pages that outline a new material: introduction, the composition of a question, the
/// answers, the scores, the number of questions and the completion. Finish checks every page
/// in one pass (a refusal names the page to mend and leaves the wizard where it is), fills the
/// application's NewDocOutline and ends with wxID_OK.
class CNewDocWizardDlg : public CWizardFrameDlg {
public:
    CNewDocWizardDlg(CKXAuthorApp& app, wxWindow* parent);
    ~CNewDocWizardDlg() override;

    void OnNext() override;
    void OnFinish() override;

    [[nodiscard]] CCompositionLists& GetCompositionLists() { return *m_lists; }
    [[nodiscard]] CNewDocAnswerPage* GetAnswerPage() const { return m_answerPage; }
    [[nodiscard]] CNewDocScorePage* GetScorePage() const { return m_scorePage; }
    [[nodiscard]] CNewDocCountPage* GetCountPage() const { return m_countPage; }

protected:
    void UpdateCaption(int index) override;

private:
    CKXAuthorApp* m_pApp;
    std::unique_ptr<CCompositionLists> m_lists;
    CNewDocAnswerPage* m_answerPage = nullptr;
    CNewDocScorePage* m_scorePage = nullptr;
    CNewDocCountPage* m_countPage = nullptr;
};

/// Command 32842 "新規作成ウィザード(&R)...": runs the wizard; after Finish the next new material
/// is built from its outline and the new-file command is posted to mainWindow, which asks to
/// save the open material first. Cancel changes nothing.
void OnFileNewWizard(CKXAuthorApp& app, wxWindow* mainWindow);

}  // namespace kx
