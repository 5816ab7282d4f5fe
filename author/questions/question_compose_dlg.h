// The question composition dialog "問題の構成" and the command that runs it.
#pragma once

#include <wx/dialog.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "questions/composition_lists.h"

class wxCheckBox;

namespace kx {

class CKXAuthorApp;
class CKXAuthorDoc;
class CNumberEdit;

/// The composition of a new question (the default items, for the document's target browser),
/// the initial score and candidate count of new questions, and the four display switches of
/// the material. OK needs the answer in the composition and a candidate count of at most 10
/// (a larger one is put back to 10 with a beep, 0 is raised to 1); it writes the initial score
/// and count to the profile, fills m_kindNames and the switches and ends with wxID_OK. The
/// button "現在の設定を初期値にする" writes the switches as the defaults of new materials at once.
class CQuestionComposeDlg : public wxDialog {
public:
    CQuestionComposeDlg(CKXAuthorApp& app, wxWindow* parent);
    ~CQuestionComposeDlg() override;

    /// Shows the switch members on the check boxes and the profile's numbers in the edits;
    /// call after setting the switches, before the dialog is shown.
    void OnInitDialog();
    void OnOK();
    void OnSetDefaults();

    [[nodiscard]] CCompositionLists& GetLists() { return *m_lists; }
    [[nodiscard]] CNumberEdit* GetScoreEdit() const { return m_editScore; }
    [[nodiscard]] CNumberEdit* GetCountEdit() const { return m_editCount; }
    [[nodiscard]] wxCheckBox* GetCheck(int id) const;

    /// The composition's kind names after OK (the answer as 解答).
    std::vector<std::string> m_kindNames;
    std::int32_t m_bSaveAnswerDetails = 0;
    std::int32_t m_bShowCorrectness = 0;
    std::int32_t m_bAllCheckBox = 0;
    std::int32_t m_bClickAnswerRect = 0;

private:
    CKXAuthorApp* m_pApp;
    std::unique_ptr<CCompositionLists> m_lists;
    CNumberEdit* m_editScore = nullptr;
    CNumberEdit* m_editCount = nullptr;
    wxCheckBox* m_checkDetails = nullptr;
    wxCheckBox* m_checkCorrectness = nullptr;
    wxCheckBox* m_checkAllCheckBox = nullptr;
    wxCheckBox* m_checkClickRect = nullptr;
    wxWindow* m_ok = nullptr;
};

/// Command 32898 "問題の構成(&Q)...": the dialog with the material's switches; OK stores the
/// switches into the material (rewriting the preview when one changed) and the composition as
/// the default items of new questions. Cancel changes nothing.
void OnOptionsQuestionLayout(CKXAuthorDoc& doc);

}  // namespace kx
