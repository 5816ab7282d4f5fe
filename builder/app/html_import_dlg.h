// The import dialog: the pages to import in their order, the package title and the optional LOM
// file.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

#include "page_selection.h"

class wxButton;
class wxCheckBox;
class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

namespace kx::sb {

class BuilderDialogs;

/// Dialog 150. The list's order is what the import takes; Add asks for more pages through
/// selectPages (the open-file step with its structure-file check), Browse chooses the LOM file.
class CHtmlImportDlg : public wxDialog {
public:
    enum ControlId {
        IDC_TITLE = 1003, IDC_LOM = 1004, IDC_FILE_LIST = 1018, IDC_ADD = 1019, IDC_SORT_BY_NUMBER = 1020,
        IDC_UP = 1021, IDC_DOWN = 1022, IDC_DELETE = 1023, IDC_BROWSE = 1024
    };

    CHtmlImportDlg(wxWindow* parent, BuilderDialogs& dialogs, std::function<std::vector<std::string>()> selectPages,
                   std::vector<std::string> paths);

    /// Adds pages after the selected row (the same name listed twice is refused with its count).
    /// false when none remained to add.
    bool AddFiles(const std::vector<std::string>& paths);

    // ---- The result, after OK (CP932) ----------------------------------------------------------
    [[nodiscard]] const std::string& Title() const { return m_strTitle; }
    [[nodiscard]] const std::string& LomPath() const { return m_strLomPath; }
    [[nodiscard]] const std::vector<std::string>& Paths() const { return m_list.Paths(); }

    [[nodiscard]] wxListCtrl* FileList() const { return m_fileList; }

private:
    void FillRows();
    void UpdateButtons();
    void OnSelect(wxListEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnUp(wxCommandEvent& event);
    void OnDown(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

    BuilderDialogs* m_dialogs;
    std::function<std::vector<std::string>()> m_selectPages;
    HtmlImportList m_list;
    std::string m_strTitle;
    std::string m_strLomPath;
    wxTextCtrl* m_title;
    wxTextCtrl* m_lom;
    wxListCtrl* m_fileList;
    wxCheckBox* m_sortByNumber;
    wxButton* m_up;
    wxButton* m_down;
    wxButton* m_add;
    wxButton* m_delete;
    wxButton* m_ok;
};

}  // namespace kx::sb
