// The property form of a question's hint.
#pragma once

#include "forms/chase_focus_form_view.h"

namespace kx {

class CTagEdit;

/// The hint form (dialog 171): the text edit 1060 alone (65535 bytes at most, preview 500 ms
/// after the last edit). It leaves the format toolbar as it was.
class CQuestionHintForm : public CChaseFocusFormView {
public:
    static constexpr int IDD = 171;
    static constexpr int IDC_TEXT = 1060;

    CQuestionHintForm(wxWindow* parent, CKXAuthorDoc& doc);
    void OnInitialUpdate() override;
    void OnEditFormatted(wxWindow* edit) override;

    [[nodiscard]] CTagEdit* TextEdit() const { return m_text; }

private:
    void OnChangeText(wxCommandEvent& event);

    CTagEdit* m_text = nullptr;
};

}  // namespace kx
