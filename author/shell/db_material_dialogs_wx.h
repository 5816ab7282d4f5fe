// The dialogs of the DB save and DB open commands: the DB save dialog with its rename dialog,
// the DB open dialog, and the progress window of the save.
#pragma once

#include <wx/dialog.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/db_material_dialogs.h"
#include "database/db_material_tables.h"
#include "shell/db_lock_wait_wx.h"

class wxButton;
class wxChoice;
class wxRadioButton;
class wxSpinButton;
class wxStaticBox;
class wxTextCtrl;

namespace kx {

class CKXAuthorApp;
class CNumberEdit;
class CProgressDlg;

/// Dialog 279 "分類名の変更": a category's code (read-only) and a new name; OK is enabled while
/// the name is not empty and hands it over unchanged.
class CDbRenameDialog : public wxDialog {
public:
    static constexpr int IDC_CODE = 1309;
    static constexpr int IDC_NAME = 1003;

    explicit CDbRenameDialog(wxWindow* parent = nullptr);
    void SetCode(const std::string& code);
    void SetOldName(const std::string& name);
    /// The new name (CP932), after OK.
    std::string m_strNewName;

    [[nodiscard]] wxTextCtrl* NameEdit() const { return m_name; }

private:
    void OnChangeName(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_code = nullptr;
    wxTextCtrl* m_name = nullptr;
};

/// Dialog 276 "DB 教材として保存": over an existing category or into a new one, with the score
/// per question. OK saves the material, its pages and its rows, before the dialog closes;
/// Outcome() then tells the caller where the pages went.
class CDbSaveDialog : public wxDialog {
public:
    static constexpr int IDC_OVERWRITE = 1318;
    static constexpr int IDC_SAVE_AS_NEW = 1319;
    static constexpr int IDC_CODE = 1305;
    static constexpr int IDC_CATEGORY = 1306;
    static constexpr int IDC_NEW_CODE = 1309;
    static constexpr int IDC_NEW_NAME = 1003;
    static constexpr int IDC_SCORE = 1061;
    static constexpr int IDC_SCORE_SPIN = 1062;
    static constexpr int IDC_RENAME = 3;

    CDbSaveDialog(CKXAuthorApp& app, const DbSaveRequest& request);
    ~CDbSaveDialog() override;

    [[nodiscard]] const DbSaveOutcome& Outcome() const { return m_outcome; }
    [[nodiscard]] bool IsSaveAsNew() const;

    [[nodiscard]] wxRadioButton* OverwriteButton() const { return m_overwrite; }
    [[nodiscard]] wxRadioButton* SaveAsNewButton() const { return m_saveAsNew; }
    [[nodiscard]] wxTextCtrl* CodeEdit() const;
    [[nodiscard]] wxChoice* CategoryList() const { return m_categories; }
    [[nodiscard]] wxTextCtrl* NewCodeEdit() const;
    [[nodiscard]] wxTextCtrl* NewNameEdit() const { return m_newName; }
    [[nodiscard]] wxTextCtrl* ScoreEdit() const;
    [[nodiscard]] wxSpinButton* ScoreSpin() const { return m_spin; }
    [[nodiscard]] wxButton* OkButton() const { return m_ok; }
    [[nodiscard]] wxButton* RenameButton() const { return m_rename; }
    /// True once the first mode has been chosen (after the dialog came up).
    [[nodiscard]] bool IsReady() const { return m_ready; }

private:
    void OnChooseInitialMode();
    void OnOverwrite(wxCommandEvent& event);
    void OnSaveAsNew(wxCommandEvent& event);
    void Overwrite();
    void SaveAsNew();
    void OnChangeCode(wxCommandEvent& event);
    void OnCloseupCategory(wxCommandEvent& event);
    void OnChangeNewCategory(wxCommandEvent& event);
    void OnRenameCategory(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    /// The save of OK with the score as typed; false when the dialog stays open.
    bool Save(const std::string& scoreText);
    void UpdateControls();
    void LoadCategories();
    void LoadCategoryScores();
    void SelectCategoryByCode();
    /// The score field shows text (no change event); its arrows count on from it.
    void SetScoreText(const wxString& text);

    CKXAuthorApp& m_app;
    DbSaveRequest m_request;
    CDbMaterialTables m_tables;
    WxDbLockWait m_lockWait;
    DbSaveOutcome m_outcome;
    std::vector<std::string> m_categoryCodes;
    std::vector<std::string> m_categoryNames;
    std::vector<std::string> m_categoryScores;
    bool m_ready = false;

    wxRadioButton* m_overwrite = nullptr;
    wxRadioButton* m_saveAsNew = nullptr;
    wxStaticBox* m_existingBox = nullptr;
    wxStaticBox* m_newBox = nullptr;
    CNumberEdit* m_editCode = nullptr;
    wxChoice* m_categories = nullptr;
    CNumberEdit* m_editNewCode = nullptr;
    wxTextCtrl* m_newName = nullptr;
    CNumberEdit* m_editScore = nullptr;
    wxSpinButton* m_spin = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_rename = nullptr;
};

/// Dialog 275 "DB 教材を開く": a registered category chosen by its code or name; OK reads its
/// page rows.
class CDbOpenDialog : public wxDialog {
public:
    static constexpr int IDC_CODE = 1305;
    static constexpr int IDC_CATEGORY = 1306;

    explicit CDbOpenDialog(CKXAuthorApp& app);
    ~CDbOpenDialog() override;

    /// The chosen material with its rows, after OK.
    [[nodiscard]] const DbOpenChoice& Choice() const { return m_choice; }
    [[nodiscard]] wxTextCtrl* CodeEdit() const;
    [[nodiscard]] wxChoice* CategoryList() const { return m_categories; }
    [[nodiscard]] wxButton* OkButton() const { return m_ok; }
    [[nodiscard]] bool IsReady() const { return m_ready; }

private:
    void OnStart();
    void OnChangeCode(wxCommandEvent& event);
    void OnCloseupCategory(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    CKXAuthorApp& m_app;
    CDbMaterialTables m_tables;
    std::vector<std::string> m_categoryCodes;
    DbOpenChoice m_choice;
    bool m_ready = false;
    CNumberEdit* m_editCode = nullptr;
    wxChoice* m_categories = nullptr;
    wxButton* m_ok = nullptr;
};

/// The dialogs of the two commands on windows, and the save's progress window.
class WxDbMaterialDialogs final : public DbMaterialDialogs {
public:
    explicit WxDbMaterialDialogs(CKXAuthorApp& app) : m_app(app) {}
    ~WxDbMaterialDialogs() override;
    std::optional<DbSaveOutcome> RunSaveDialog(const DbSaveRequest& request) override;
    std::optional<DbOpenChoice> RunOpenDialog() override;
    void BeginProgress(const std::string& caption, int maximum) override;
    void SetProgress(int position) override;
    void EndProgress() override;

private:
    CKXAuthorApp& m_app;
    CProgressDlg* m_progress = nullptr;
};

}  // namespace kx
