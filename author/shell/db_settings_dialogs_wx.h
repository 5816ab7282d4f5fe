// The dialogs of the DB and P2P settings: "DB 教材の設定" (the connection, the DB folder and the
// transaction switch), "P2P 教材の設定" (the management computer, the database login, the
// engine and the default folder of P2P material), and "新しいフォルダの作成" that both open to
// make a folder. Texts are CP932; a password is never shown in clear and is wiped with its dialog.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include <optional>
#include <string>
#include <vector>

#include "database/db_connection.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxSizer;
class wxStaticBoxSizer;
class wxTextCtrl;

namespace kx {

class CImageButton;

/// "新しいフォルダの作成": a folder name without the characters a file name may not hold. OK
/// is enabled while the name is not empty and holds none of them; a name code page 932 cannot
/// hold exactly is refused as a path is (PathTextFromWx); wxID_OK means m_strName holds it.
class CNewFolderDialog : public wxDialog {
public:
    static constexpr int IDC_NAME = 1056;

    CNewFolderDialog();
    /// OK: true (m_strName set) when the dialog is to close.
    bool Accept();
    /// The name changed: a refused character beeps and disables OK.
    void OnChangeName();

    [[nodiscard]] wxTextCtrl* GetNameBox() const { return m_name; }
    [[nodiscard]] wxButton* GetOkButton() const { return m_ok; }

    std::string m_strName;

private:
    wxTextCtrl* m_name = nullptr;
    wxButton* m_ok = nullptr;
};

/// What the DB and P2P dialogs share: the folder edit (1056) with its browse button (1198) and
/// its new-folder button (1106), which is enabled only while the folder may be taken.
class CFolderSettingsDialog : public wxDialog {
public:
    static constexpr int IDC_FOLDER = 1056;
    static constexpr int IDC_NEW_FOLDER = 1106;
    static constexpr int IDC_BROWSE = 1198;

    /// The folder browser; a chosen folder becomes the text of the folder edit.
    void OnBrowseFolder();
    /// "新しいフォルダの作成", then the folder made (or found) under the entered folder becomes
    /// the entered folder; a failed creation is shown with the system's error code.
    void OnNewFolder();

    [[nodiscard]] wxTextCtrl* GetFolderBox() const { return m_folder; }
    [[nodiscard]] CImageButton* GetNewFolderButton() const { return m_newFolder; }

protected:
    CFolderSettingsDialog(const wxString& title, std::string browseTitle);
    /// The folder box's row (edit, browse and new-folder buttons) in a group box captioned caption.
    wxStaticBoxSizer* MakeFolderGroup(const wxString& caption);

    wxTextCtrl* m_folder = nullptr;
    CImageButton* m_newFolder = nullptr;

private:
    std::string m_strBrowseTitle;
};

/// "DB 教材の設定". SetValues gives the stored connection, folder and transaction switch (as
/// CKXAuthorApp::GetDBSettings reads them) and the password kept for the connection; after
/// wxID_OK the members hold what to store. The connection is chosen in CDbConnectionDialog only.
class CDbSettingsDialog : public CFolderSettingsDialog {
public:
    static constexpr int IDD = 277;
    static constexpr int IDC_CONNECTION = 1314;
    static constexpr int IDC_DATA_SOURCE = 1199;
    static constexpr int IDC_USE_TRANSACTION = 1368;

    CDbSettingsDialog();
    ~CDbSettingsDialog() override;

    void SetValues(const std::vector<std::string>& values, std::string password);
    /// The stored password could not be read: the connection dialog says so in its password box,
    /// and the stored password stays unless the author types one there (m_bPasswordKept).
    void SetPasswordUnknown() { m_bPasswordUnknown = true; }
    int ShowModal() override;
    /// Fills the controls from the values (done by ShowModal).
    void OnInitDialog();

    /// "設定(&S)...": the connection dialog; its OK replaces the connection and its password.
    void OnDataSourceSettings();
    /// OK: the checks in their order; true (members set) when the dialog is to close.
    bool Accept();

    [[nodiscard]] wxTextCtrl* GetConnectionBox() const { return m_connectionBox; }
    [[nodiscard]] wxCheckBox* GetTransactionBox() const { return m_transaction; }
    [[nodiscard]] wxButton* GetDataSourceButton() const { return m_dataSource; }

    std::string m_values[3];
    std::string m_strConnection;
    std::string m_strFolder;
    int m_bUseTransaction = 1;
    /// The connection chosen in the connection dialog and its password; empty when the stored
    /// one was kept (its password then stays as it is kept).
    std::optional<DbConnectionSpec> m_chosenConnection;
    std::string m_strPassword;
    /// After OK: the stored password stays as it is (it was unknown and none was typed).
    bool m_bPasswordKept = false;

private:
    void OnChangeConnection();
    void OnChangeFolder();
    void ShowShortcutFolderMessage();

    bool m_bPasswordUnknown = false;
    wxTextCtrl* m_connectionBox = nullptr;
    wxButton* m_dataSource = nullptr;
    wxCheckBox* m_transaction = nullptr;
};

/// "P2P 教材の設定". SetValues gives the five P2P values (the password in clear) and the share
/// folder of the stored computer; after wxID_OK the members hold what to store. OK is enabled
/// only while computer and user are given; the folder is tested once typing pauses.
class CP2PSettingsDialog : public CFolderSettingsDialog {
public:
    static constexpr int IDD = 266;
    static constexpr int IDC_FOLDER_LABEL = 1159;
    static constexpr int IDC_COMPUTER = 1301;
    static constexpr int IDC_USER = 1302;
    static constexpr int IDC_PASSWORD = 1303;
    static constexpr int IDC_SHARE_FOLDER = 1319;
    static constexpr int IDC_ENGINE = 1400;
    static constexpr int TIMER_P2P_FOLDER_CHECK = 191;
    static constexpr int FOLDER_CHECK_DELAY_MS = 250;

    CP2PSettingsDialog();
    ~CP2PSettingsDialog() override;

    void SetValues(const std::vector<std::string>& values, std::string shareFolder);
    /// The stored password could not be read: the dialog says so in its box, and keeps it unless
    /// the author types one (m_bPasswordKept).
    void SetPasswordUnknown() { m_bPasswordUnknown = true; }
    int ShowModal() override;
    void OnInitDialog();

    /// OK: true (members set from the controls) when the dialog is to close.
    bool Accept();
    void UpdateOkButton();
    /// The folder test: the new-folder button and the folder's tooltip.
    void ValidateFolder();
    /// Whether the folder test waits for typing to pause.
    [[nodiscard]] bool IsFolderCheckPending() const { return m_folderCheck.IsRunning(); }

    [[nodiscard]] wxTextCtrl* GetComputerBox() const { return m_computer; }
    [[nodiscard]] wxTextCtrl* GetUserBox() const { return m_user; }
    [[nodiscard]] wxTextCtrl* GetPasswordBox() const { return m_password; }
    [[nodiscard]] wxTextCtrl* GetShareFolderBox() const { return m_shareFolder; }
    [[nodiscard]] wxChoice* GetEngineList() const { return m_engine; }
    [[nodiscard]] wxButton* GetOkButton() const { return m_ok; }
    [[nodiscard]] wxString GetFolderLabel() const;

    std::string m_values[5];
    std::string m_strComputer;
    std::string m_strUser;
    std::string m_strPassword;
    /// After OK: the stored password stays as it is (it was unknown and none was typed).
    bool m_bPasswordKept = false;
    std::string m_strFolder;
    int m_nEngine = 0;

private:
    void OnChangeFolder();
    void OnTimer(wxTimerEvent& event);

    bool m_bPasswordUnknown = false;
    void OnSelchangeEngine();
    void UpdateShareFolderTip();

    std::string m_strShareFolder;
    wxTextCtrl* m_computer = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxTextCtrl* m_shareFolder = nullptr;
    wxChoice* m_engine = nullptr;
    wxStaticBoxSizer* m_folderGroup = nullptr;
    wxButton* m_ok = nullptr;
    wxTimer m_folderCheck;
};

}  // namespace kx
