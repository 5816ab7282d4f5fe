// The property form of a figure: its picture file, size and click answer.
#pragma once

#include "forms/media_record_form.h"

namespace kx {

/// The figure form (dialog 169): the picture file 1028 with its browse button 1029, the local
/// box, the size group, and "クリック解答にする(&C)" 1047, which makes the figure the picture of its
/// question's click answer (switching the question's answer to a click answer and back to a
/// combo box). The box is disabled outside a question and while another figure of the question
/// carries the click answer; the group is hidden for Netscape.
class CQuestionImageForm : public CMediaRecordForm<ImageRecord> {
public:
    static constexpr int IDD = 169;
    static constexpr int IDC_FILE = 1028;
    static constexpr int IDC_BROWSE = 1029;
    static constexpr int IDC_CLICK_ANSWER_GROUP = 1397;
    static constexpr int IDC_CLICK_ANSWER = 1047;

    CQuestionImageForm(wxWindow* parent, CKXAuthorDoc& doc);
    void OnInitialUpdate() override;

    [[nodiscard]] wxCheckBox* ClickAnswerCheck() const { return m_clickAnswer; }

    /// Where the picture dialog opens; the folder of the last picture chosen in any figure form.
    static std::string s_strBrowseFolder;

protected:
    [[nodiscard]] bool SizedFileIsPicture() const override { return true; }

private:
    void OnClickAnswer(wxCommandEvent& event);

    wxCheckBox* m_clickAnswer = nullptr;
    wxStaticBox* m_clickAnswerGroup = nullptr;
};

}  // namespace kx
