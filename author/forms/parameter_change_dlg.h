// The dialog in which the author types a new value for the selected parameters of a control.
#pragma once

#include <wx/dialog.h>

#include <optional>
#include <string>
#include <vector>

#include "shell/held_text_filter.h"

class wxButton;
class wxStaticText;
class wxTextCtrl;

namespace kx {

class CKXAuthorApp;

/// "パラメータの変更" (dialog 239): the first selected parameter's name as the label (disabled
/// when several are changed at once) and one value for all of them. When every changed
/// parameter is a source file, "参照(&R)..." is shown and files may be dropped on the dialog; the
/// value's tooltip then names the file the typed path leads to. Any text is accepted, save a
/// path that code page 932 cannot hold.
class CParameterChangeDlg : public wxDialog {
public:
    static constexpr int IDD = 239;
    static constexpr int IDC_VALUE = 1237;
    static constexpr int IDC_NAME = 1238;
    static constexpr int IDC_BROWSE = 1198;

    /// selected parameters are changed, selectedFiles of them source files; name is the label
    /// ("name ="), value the first one's value (CP932); item names the control's item when the
    /// author is told of the value's characters.
    CParameterChangeDlg(wxWindow* parent, CKXAuthorApp& app, int selected, int selectedFiles, const std::string& name,
                        const std::string& value, ItemNameOf item = {});

    /// The value as typed (CP932; a character code page 932 cannot hold reads as '?').
    [[nodiscard]] std::string Value() const;
    /// The value to store once the dialog was closed with OK (CP932). A source file's path that
    /// code page 932 cannot hold, or whose picture does not fit the bounds of our picture reader,
    /// is refused with a message (no value); another value is the box's, which kept '?' for such
    /// characters as they came in, the author told which, of which parameter and item
    /// (KeepHeldText).
    [[nodiscard]] std::optional<std::string> TakeValue();
    /// True when every changed parameter is a source file: browsing and dropping work.
    [[nodiscard]] bool AllFiles() const { return m_nSelected == m_nSelectedFiles; }

    [[nodiscard]] wxTextCtrl* ValueEdit() const { return m_value; }
    [[nodiscard]] wxStaticText* NameLabel() const { return m_name; }
    [[nodiscard]] wxButton* BrowseButton() const { return m_browse; }

    /// Files dropped on the dialog (CP932 paths): the last one becomes the value and the edit
    /// takes the focus; ignored unless AllFiles.
    void TakeDroppedFiles(const std::vector<std::string>& paths);
    /// A file chosen in the browse dialog: the value, and the folder the dialog opens in next.
    void TakeChosenFile(const std::string& path);

    /// Where the browse dialog opens; My Documents at first, then the folder of the file chosen
    /// last in any parameter dialog.
    static std::string s_strSourceFolder;

private:
    void OnBrowse(wxCommandEvent& event);
    void OnChangeValue(wxCommandEvent& event);

    CKXAuthorApp& m_app;
    int m_nSelected;
    int m_nSelectedFiles;
    wxStaticText* m_name = nullptr;
    wxTextCtrl* m_value = nullptr;
    wxButton* m_browse = nullptr;
};

}  // namespace kx
