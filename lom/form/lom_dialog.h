// The LOM dialog: one tabbed sheet with a page per LOM category in LOM order, OK and Cancel.
// A viewer: nothing typed or chosen on it goes back into the record.
#pragma once

#include <wx/dialog.h>
#include <wx/notebook.h>

#include <string>
#include <string_view>

namespace kx {
class CKXSLomFormApp;
}

namespace kx::lomform {

/// Dialog and sheet identifiers.
inline constexpr int IDD_LOM_DIALOG = 4000;
inline constexpr int IDC_LOM_SHEET = 4001;

/// The sheet of the nine pages.
class CKxslfPropertySheet : public wxNotebook {
public:
    explicit CKxslfPropertySheet(wxWindow* parent);
};

/// "LOM 情報": General and Life Cycle take binders 0 and 1 of the library's application object
/// when the dialog is built.
class CLomDialog : public wxDialog {
public:
    CLomDialog(wxWindow* parent, CKXSLomFormApp& app);
    /// The title handed to the dialog (kept, not shown).
    void SetTitleText(std::string_view title) { m_strTitle = std::string(title); }
    [[nodiscard]] const std::string& TitleText() const { return m_strTitle; }

private:
    std::string m_strTitle;
    CKxslfPropertySheet* m_sheet;
};

}  // namespace kx::lomform
