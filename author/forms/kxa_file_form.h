// The property form of an inserted document file.
#pragma once

#include "forms/chase_focus_form_view.h"

class wxButton;
class wxTextCtrl;

namespace kx {

/// The document-insertion form (dialog 204): the path of the inserted document file as typed
/// (1199, 259 bytes, preview 500 ms after the last edit; neither checked nor made relative) and
/// the toolbar's line break. Its browse (1198) and edit (1039) buttons do nothing. Unlike the
/// other forms it is filled even while the document skips its first output.
class CKxaFileForm : public CChaseFocusFormView {
public:
    static constexpr int IDD = 204;
    static constexpr int IDC_FILE_PATH = 1199;
    static constexpr int IDC_BROWSE = 1198;
    static constexpr int IDC_EDIT = 1039;

    CKxaFileForm(wxWindow* parent, CKXAuthorDoc& doc);
    void OnInitialUpdate() override;

    [[nodiscard]] wxTextCtrl* FilePathEdit() const { return m_path; }
    [[nodiscard]] wxButton* BrowseButton() const { return m_browse; }
    [[nodiscard]] wxButton* EditButton() const { return m_edit; }

private:
    void OnChangeFilePath(wxCommandEvent& event);
    bool StoreFormatChange(FormatChange change) override;

    wxTextCtrl* m_path = nullptr;
    wxButton* m_browse = nullptr;
    wxButton* m_edit = nullptr;
};

}  // namespace kx
