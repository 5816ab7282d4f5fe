// The dialogs of the two SCORM tools: the interface added to a plain HTML page, and the frame
// file written around a page.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "publish/scorm_commands.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxDropFilesEvent;
class wxRadioButton;
class wxTextCtrl;

namespace kx {

class CKXAuthorApp;

/// "HTML ファイルに SCORM 機能の追加": the page, the send button's caption, the target browser,
/// the project type and the backup switch. OK is enabled only for an existing HTML or ASP file;
/// the caption, the project type, the backup switch and the browse folder are remembered for the
/// rest of the program run. A file dropped on the dialog becomes the page.
class CScormAddDialog : public wxDialog {
public:
    CScormAddDialog(wxWindow* parent, CKXAuthorApp& app, int browser);

    /// The values after OK (texts CP932).
    [[nodiscard]] ScormAddRequest Request() const;

    int m_nProjectType = 0;
    int m_nBrowser = 0;
    std::string m_strHtmlPath;
    std::string m_strButtonCaption;
    int m_bBackup = 1;

    [[nodiscard]] wxTextCtrl* GetPathEdit() const { return m_path; }
    [[nodiscard]] wxButton* GetOKButton() const { return m_ok; }

private:
    void OnPathChanged(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnBrowserChanged(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    CKXAuthorApp& m_app;
    wxTextCtrl* m_path = nullptr;
    wxTextCtrl* m_caption = nullptr;
    wxChoice* m_browsers = nullptr;
    wxRadioButton* m_types[3] = {};
    wxCheckBox* m_backup = nullptr;
    wxButton* m_ok = nullptr;
};

/// "SCORM フレーム ファイルの作成": the page to frame (chosen at once through the browse dialog,
/// or dropped on the dialog), the title, the frame file's name, the caption, the server alias,
/// the target browser and the project type. OK writes the frame file and the CMI page and closes
/// only when they were written.
class CScormFrameDialog : public wxDialog {
public:
    CScormFrameDialog(wxWindow* parent, CKXAuthorApp& app, int browser);

    /// The six fields, the project type and the browser (texts CP932).
    [[nodiscard]] ScormFrameRequest Request() const;
    /// Takes path as the page to frame: its folder, its name and the frame file's name.
    void TakePage(const std::string& path);

    int m_nBrowser = 0;
    std::string m_strFolder;
    std::string m_strFrameFileName;

    [[nodiscard]] wxButton* GetOKButton() const { return m_ok; }

private:
    [[nodiscard]] int SelectedType() const;
    void ApplyProjectType(int type);
    void Browse();
    void OnFieldChanged(wxCommandEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnOK(wxCommandEvent& event);

    CKXAuthorApp& m_app;
    wxTextCtrl* m_folder = nullptr;
    wxTextCtrl* m_page = nullptr;
    wxTextCtrl* m_title = nullptr;
    wxTextCtrl* m_frameName = nullptr;
    wxTextCtrl* m_caption = nullptr;
    wxTextCtrl* m_alias = nullptr;
    wxChoice* m_browsers = nullptr;
    wxRadioButton* m_types[3] = {};
    wxButton* m_ok = nullptr;
};

/// Commands 32832 and 32952: each dialog with the default target browser, then the command's
/// work on the files chosen.
void OnAddScormToHtml(wxWindow* parent, CKXAuthorApp& app);
void OnCreateScormFrame(wxWindow* parent, CKXAuthorApp& app);

}  // namespace kx
