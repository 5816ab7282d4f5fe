// The dialog "コメントの設定": the comments an answer shows after answering, one per candidate
// (or one for the forms with a single comment). It opens the composition and detail dialogs of a
// row, copies the first row's comment to every row and sets whether the comments show from the
// first answer on. Its sub-dialogs write into the document while they run; the answer form keeps
// a copy of the record to put back on Cancel.
#pragma once

#include <wx/dialog.h>

#include <array>
#include <string>

#include "document/answer_record.h"

class wxButton;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

namespace kx {

class CKXAuthorDoc;
class CImageButton;

class CCommentSettingDlg : public wxDialog {
public:
    static constexpr int IDC_FIRST_COMMENT = 1258;      ///< 1258 .. 1267
    static constexpr int IDC_FIRST_LABEL = 1268;        ///< 1268 .. 1277
    static constexpr int IDC_HINT = 1287;
    static constexpr int IDC_FIRST_DISPLAY = 1339;
    static constexpr int IDC_FIRST_COMPOSITION = 1347;  ///< 1347 .. 1356
    static constexpr int IDC_FIRST_DETAILS = 1357;      ///< 1357 .. 1366
    static constexpr int IDC_COPY_FIRST = 1367;

    CCommentSettingDlg(CKXAuthorDoc& doc, wxWindow* parent);

    // The results, valid after OK.
    std::array<std::string, ANSWER_CANDIDATE_SLOTS> m_comments;  ///< CP932, as the edits show them
    int m_nFirstDisplay = 0;

    [[nodiscard]] wxTextCtrl* CommentEdit(int row) const { return m_edits[static_cast<std::size_t>(row)]; }
    [[nodiscard]] wxButton* CompositionButton(int row) const { return m_compose[static_cast<std::size_t>(row)]; }
    [[nodiscard]] wxButton* DetailsButton(int row) const { return m_details[static_cast<std::size_t>(row)]; }
    [[nodiscard]] wxTextCtrl* HintEdit() const { return m_hint; }
    [[nodiscard]] wxCheckBox* FirstDisplay() const { return m_firstDisplay; }
    [[nodiscard]] wxWindow* CopyButton() const;

    void ShowCandidateHint(int row);
    void EditComposition(int row);
    void EditDetails(int row);
    void CopyFirstComment();

private:
    void OnInitDialog();
    void OnOK();
    /// The row composed again from the record, stored and shown.
    void StoreComposedRow(int row);
    void RunHidden(wxDialog& dialog, int& result);

    CKXAuthorDoc* m_pDoc;
    wxTextCtrl* m_hint = nullptr;
    std::array<wxStaticText*, ANSWER_CANDIDATE_SLOTS> m_labels{};
    std::array<wxTextCtrl*, ANSWER_CANDIDATE_SLOTS> m_edits{};
    std::array<wxButton*, ANSWER_CANDIDATE_SLOTS> m_compose{};
    std::array<wxButton*, ANSWER_CANDIDATE_SLOTS> m_details{};
    wxCheckBox* m_firstDisplay = nullptr;
    CImageButton* m_copy = nullptr;
};

}  // namespace kx
