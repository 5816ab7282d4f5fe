// The dialogs of the batch save: the choice of a stored setting (new or existing, edit, delete)
// and the editor of one setting (its name and its source documents with their output pages).
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

#include "publish/batch_settings_store.h"

class wxButton;
class wxChoice;
class wxListBox;
class wxRadioButton;
class wxStaticBox;
class wxTextCtrl;

namespace kx {

class CKXAuthorApp;

/// The FTP browse dialog of an output: from the current ftp:// address, the chosen one; false
/// when the author cancelled.
using BrowseFtpOutputFn = std::function<bool(const std::string& current, std::string& chosen)>;

/// Control ids of the two dialogs.
inline constexpr int IDC_BATCH_NEW = 1319;
inline constexpr int IDC_BATCH_EXISTING = 1372;
inline constexpr int IDC_BATCH_GROUP = 1310;
inline constexpr int IDC_BATCH_SETTINGS = 1306;
inline constexpr int IDC_BATCH_EDIT = 1371;
inline constexpr int IDC_BATCH_DELETE = 1324;
inline constexpr int IDC_SETTING_NAME = 1003;
inline constexpr int IDC_SETTING_SOURCES = 1142;
inline constexpr int IDC_SETTING_ADD = 3;
inline constexpr int IDC_SETTING_DELETE = 1144;
inline constexpr int IDC_SETTING_DELETE_ALL = 1145;
inline constexpr int IDC_SETTING_OUTPUTS = 1370;
inline constexpr int IDC_SETTING_CHANGE = 4;
inline constexpr int IDC_SETTING_SAME_FOLDER = 5;

/// "一括保存の設定": one setting's name and its (source, output) rows, the output proposed from
/// the mode's folder for every source added (chosen or dropped), changed one by one or moved into
/// one folder. OK stores nothing itself: on wxID_OK the caller reads m_strName, m_sources and
/// m_outputs (at least one row, equal lengths).
class CBatchSettingDialog : public wxDialog {
public:
    CBatchSettingDialog(CKXAuthorApp& app, int mode, bool bExisting, std::vector<std::string> existingNames,
                        std::string name, std::vector<std::string> sources, std::vector<std::string> outputs,
                        BrowseFtpOutputFn browseFtp, wxWindow* parent = nullptr);

    /// Adds path as a source with its proposed output, unless it is listed already or (FTP) no
    /// site is set: both are told.
    void AddSourceFile(const std::string& path);

    [[nodiscard]] wxTextCtrl* GetNameEdit() const { return m_nameEdit; }
    [[nodiscard]] wxListBox* GetSourceList() const { return m_sourceList; }
    [[nodiscard]] wxListBox* GetOutputList() const { return m_outputList; }

    std::string m_strName;
    std::vector<std::string> m_sources;
    std::vector<std::string> m_outputs;

private:
    void UpdateButtons();
    /// False (told) for a name with a forbidden character or the name of another setting.
    bool ValidateName();
    void OnSourceSelChange(wxCommandEvent& event);
    void OnOutputSelChange(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnDeleteAll(wxCommandEvent& event);
    void OnChangeOutput(wxCommandEvent& event);
    void OnSameFolder(wxCommandEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnOK(wxCommandEvent& event);
    /// The row's new output from the mode's browse dialog; false when cancelled.
    bool BrowseOutput(const std::string& current, std::string& chosen);
    /// Replaces row of the output list by text.
    void SetOutput(int row, const std::string& text);

    CKXAuthorApp& m_app;
    int m_nMode;
    bool m_bExisting;
    std::vector<std::string> m_existingNames;
    std::string m_strOldName;
    BrowseFtpOutputFn m_browseFtp;
    wxTextCtrl* m_nameEdit = nullptr;
    wxListBox* m_sourceList = nullptr;
    wxListBox* m_outputList = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_deleteAll = nullptr;
    wxButton* m_change = nullptr;
    wxButton* m_sameFolder = nullptr;
    wxButton* m_ok = nullptr;
};

/// The batch-save dialog: a new setting (edited first) or one of the stored settings of the
/// mode, which may be edited or deleted here. On wxID_OK m_sources and m_outputs hold the
/// chosen setting's lists, and that setting has moved to the top of the list.
class CBatchSaveDialog : public wxDialog {
public:
    CBatchSaveDialog(CKXAuthorApp& app, int mode, const std::string& caption, BrowseFtpOutputFn browseFtp);

    [[nodiscard]] wxChoice* GetSettingList() const { return m_settings; }

    std::vector<std::string> m_sources;
    std::vector<std::string> m_outputs;

private:
    /// Refills the list from the index and selects row (none when beyond the end).
    void FillSettingList(int row);
    void UpdateControls();
    /// Runs the setting dialog and stores its result; false when cancelled or not stored (told).
    bool EditSetting(bool bExisting, const std::string& name, const std::vector<std::string>& sources,
                     const std::vector<std::string>& outputs);
    [[nodiscard]] std::vector<std::string> RowNames() const;
    void OnRadio(wxCommandEvent& event);
    void OnEditSetting(wxCommandEvent& event);
    void OnDeleteSetting(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    CKXAuthorApp& m_app;
    int m_nMode;
    CBatchSettingsStore m_store;
    BrowseFtpOutputFn m_browseFtp;
    std::vector<BatchSettingRow> m_rows;
    wxRadioButton* m_new = nullptr;
    wxRadioButton* m_existing = nullptr;
    wxStaticBox* m_group = nullptr;
    wxChoice* m_settings = nullptr;
    wxButton* m_edit = nullptr;
    wxButton* m_delete = nullptr;
};

}  // namespace kx
