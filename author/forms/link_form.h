// The property form of a hyperlink.
#pragma once

#include "forms/chase_focus_form_view.h"

class wxCheckBox;
class wxTextCtrl;

namespace kx {

/// The hyperlink form (dialog 202): link text 1044 and URL 1045 (259 bytes each, preview 500 ms
/// after the last edit), the new-window check box 1398 (immediate preview), and the toolbar's
/// style, alignment and line break of the link text.
class CLinkForm : public CChaseFocusFormView {
public:
    static constexpr int IDD = 202;
    static constexpr int IDC_LINK_TEXT = 1044;
    static constexpr int IDC_URL = 1045;
    static constexpr int IDC_NEW_WINDOW = 1398;

    CLinkForm(wxWindow* parent, CKXAuthorDoc& doc);
    void OnInitialUpdate() override;

    [[nodiscard]] wxTextCtrl* LinkTextEdit() const { return m_linkText; }
    [[nodiscard]] wxTextCtrl* UrlEdit() const { return m_url; }
    [[nodiscard]] wxCheckBox* NewWindowCheck() const { return m_newWindow; }

private:
    void OnChangeLinkText(wxCommandEvent& event);
    void OnChangeUrl(wxCommandEvent& event);
    void OnNewWindowClicked(wxCommandEvent& event);
    bool StoreFormatChange(FormatChange change) override;

    wxCheckBox* m_newWindow = nullptr;
    wxTextCtrl* m_url = nullptr;
    wxTextCtrl* m_linkText = nullptr;
};

}  // namespace kx
