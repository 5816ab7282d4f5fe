// The property form of an HTML fragment.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "forms/chase_focus_form_view.h"
#include "forms/html_form_rules.h"

class wxButton;
class wxTextCtrl;

namespace kx {

/// The HTML form (dialog 201): the fragment of an HTML file, taken from a chosen template
/// (1122) or a dropped file, shown with its file's path (1056, read-only), corrected as text
/// (1195, preview 500 ms after the last edit) or edited in the program associated with HTML
/// files (1039); and the toolbar's style, alignment and line break. A file that cannot be read
/// gives an empty fragment; an editor that cannot be found or started gives a beep.
class CHtmlForm : public CChaseFocusFormView {
public:
    static constexpr int IDD = 201;
    static constexpr int IDC_SELECT_TEMPLATE = 1122;
    static constexpr int IDC_FILE_PATH = 1056;
    static constexpr int IDC_HTML_TEXT = 1195;
    static constexpr int IDC_EDIT_ASSOCIATED = 1039;

    /// Shows the template dialog and answers the path text chosen, nothing on cancel.
    using TemplateChooser = std::function<std::optional<std::string>(const HtmlTemplateRequest&)>;
    /// The association's edit command of HTML files, "%1" standing for the file; empty when
    /// there is none.
    using EditCommandFinder = std::function<std::string()>;
    /// Starts a program with its arguments; false when it did not start.
    using ProgramStarter = std::function<bool(const std::vector<std::string>&)>;

    CHtmlForm(wxWindow* parent, CKXAuthorDoc& doc);
    void OnInitialUpdate() override;

    /// Takes the fragment of the HTML file at path (CP932 path text), asking first when the
    /// text edit holds text.
    void OpenHtmlFile(const std::string& path);

    [[nodiscard]] wxTextCtrl* FilePathEdit() const { return m_path; }
    [[nodiscard]] wxTextCtrl* HtmlTextEdit() const { return m_text; }
    [[nodiscard]] wxButton* SelectTemplateButton() const { return m_select; }
    [[nodiscard]] wxButton* EditAssociatedButton() const { return m_editAssociated; }

    /// The folder the template dialog opens in, shared by every HTML form while the program runs.
    static std::string s_strTemplateFolder;
    /// The file dialog, the association lookup and the program start the form uses (replaced
    /// by tests; an empty function restores the program's own).
    static TemplateChooser s_chooseTemplate;
    static EditCommandFinder s_findEditCommand;
    static ProgramStarter s_startProgram;

private:
    void OnChangeFilePath();
    void OnChangeHtmlText();
    void OnSelectTemplate(wxCommandEvent& event);
    void OnEditAssociated(wxCommandEvent& event);
    void OnFormFileDropped(wxCommandEvent& event);
    bool StoreFormatChange(FormatChange change) override;

    /// The body of the file at path into the text edit (an unreadable file empties it).
    void LoadHtmlText(const std::string& path);
    /// A new temporary .htm file holding the text edit's text; false when it could not be made.
    bool WriteTempHtmlFile(std::string& path);

    wxButton* m_select = nullptr;
    wxTextCtrl* m_path = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxButton* m_editAssociated = nullptr;
};

}  // namespace kx
