// The FTP dialogs: the browse dialog that picks the remote folder and page name, the folder-name
// dialog it opens to create a remote folder, and the site dialog of the stored FTP settings.
#pragma once

#include <wx/dialog.h>

#include <memory>
#include <string>
#include <vector>

#include "publish/ftp_connection.h"
#include "shell/ftp_copy_progress_wx.h"
#include "shell/ftp_dialog_rules.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxRadioButton;
class wxTextCtrl;

namespace kx {

class CImageButton;

/// "FTPファイルの参照": lists the remote folder over its own connection, folders first and then
/// the files of the chosen type, and returns an ftp:// address and a page name, much like a
/// file-save dialog. Set it up, then ShowModal: it connects first and, when that fails, shows why
/// and ends with wxID_CANCEL without opening (without a word when the author cancelled it). Every
/// request to the server waits in a window with a cancel, which ends it at once. wxID_OK means m_strResultUrl and m_strResultName
/// hold the choice. Texts are CP932; the password is never shown and is wiped with the dialog.
class CFtpBrowseDialog : public wxDialog {
public:
    static constexpr int IDC_LIST = 1104;
    static constexpr int IDC_LOCATION = 1105;
    static constexpr int IDC_NEW_FOLDER = 1106;
    static constexpr int IDC_FILE_NAME = 1107;
    static constexpr int IDC_FILE_TYPE = 1108;
    /// Item values of folders begin here; files have their index in the file list.
    static constexpr long FOLDER_ITEM_BASE = 10000;

    /// Made without a parent, as every dialog of the program opens.
    CFtpBrowseDialog();
    ~CFtpBrowseDialog() override;

    void SetConnection(const std::string& site, const std::string& user, const char* password);
    void SetFilter(std::string_view filter);
    using wxDialog::SetTitle;
    void SetTitle(const std::string& title) { m_strTitle = title; }
    void SetDefaultExt(std::string_view extension) { m_strDefaultExt = WithLeadingDot(extension); }
    void SetFileName(const std::string& name) { m_strFileName = name; }
    /// How the dialog reaches the server (the port, passive mode and the waits).
    void SetConnectOptions(const FtpConnectOptions& options) { m_options = options; }

    int ShowModal() override;

    /// Connects, enters the folder of the site address and lists it. False when the connection
    /// failed (the reason has been shown).
    bool ConnectAndList();
    /// Lists the current folder again: ".." (below the logon root), the folders, then the files
    /// matching the wildcard of the name box or the selected type. The server is read in the
    /// wait window; false when the author cancelled the read there: the list stays as it was.
    bool RefreshList();
    /// What a double-click does with the selected item: a folder is entered (".." goes up), a
    /// file accepts the dialog with its name. True when the dialog is to close with OK.
    bool ActivateSelection();
    /// The Save button: true when the dialog is to close with OK (the results are set); a
    /// wildcard lists again and an empty name does nothing. A typed name goes where it says: a
    /// folder of the listing (or "..") opens, folders before a '/' are entered first, and an
    /// ftp:// address of the dialog's server is followed to its folder, which opens when the
    /// address names no page or a folder; a folder that cannot be entered is told and the
    /// dialog stays. An address of another server is returned as it is, or told when it names
    /// no page.
    bool AcceptChoice();
    /// "フォルダ作成(&C)": the folder-name dialog until the folder is made or the author cancels.
    void CreateFolder();

    [[nodiscard]] wxListCtrl* GetList() const { return m_list; }
    [[nodiscard]] wxTextCtrl* GetNameBox() const { return m_name; }
    [[nodiscard]] wxTextCtrl* GetLocationBox() const { return m_location; }
    [[nodiscard]] wxChoice* GetTypeList() const { return m_types; }
    [[nodiscard]] wxButton* GetSaveButton() const { return m_save; }
    [[nodiscard]] const std::vector<std::string>& GetFolders() const { return m_folders; }
    [[nodiscard]] const std::vector<std::string>& GetFiles() const { return m_files; }
    /// The whole name of the list item at index (CP932), which its label may show shortened.
    [[nodiscard]] std::string GetItemText(long index) const;
    /// Selects the list item of the whole name text (CP932); false when there is none.
    bool SelectItem(const std::string& text);

    std::string m_strResultUrl;
    std::string m_strResultName;

private:
    /// One wait of the dialog for its server, in m_wait.
    class ServerWait;

    /// Shows the listing of the current folder read (entries), or tells that it could not be
    /// read (read false) and shows no entry of it.
    void ShowListing(const std::vector<FtpFindEntry>& entries, bool read);
    void OnItemSelected(wxListEvent& event);
    void OnItemActivated(wxListEvent& event);
    void OnTypeChanged(wxCommandEvent& event);
    void OnNameChanged(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnNewFolder(wxCommandEvent& event);
    void AddItem(const std::string& text, int image, long value);
    /// Makes folder (a name, "..", a relative or an absolute path) the current folder and lists
    /// it; false (told) when the server refuses.
    bool EnterFolder(const std::string& folder);
    /// Enters folder; the name box shows the proposed page name again.
    void OpenTypedFolder(const std::string& folder);
    /// True for ".", ".." and the folders of the listing.
    [[nodiscard]] bool NamesListedFolder(const std::string& name) const;
    bool AcceptTypedName(const std::string& text);
    bool AcceptTypedAddress(const std::string& text);
    /// The item value of the first selected list item; -1 when none is selected.
    [[nodiscard]] long SelectedValue(long* index = nullptr) const;

    bool m_bAcceptFromList = false;
    int m_nTypeIndex = 0;
    std::string m_strUser;
    std::string m_strPassword;
    std::string m_strSite;
    std::string m_strTitle;
    std::string m_strDefaultExt;
    std::string m_strFileName;
    std::vector<std::string> m_folders;
    std::vector<std::string> m_files;
    FtpFileFilter m_filter;
    FtpConnectOptions m_options;
    std::unique_ptr<CFtpConnection> m_connection;
    /// The window the dialog's requests to the server wait in: "オンライン中...", naming the
    /// folder read, with its cancel.
    WxFtpCopyProgress m_wait;

    wxButton* m_save = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxChoice* m_types = nullptr;
    wxTextCtrl* m_location = nullptr;
    wxListCtrl* m_list = nullptr;
    CImageButton* m_newFolder = nullptr;
};

/// "フォルダの作成": a folder name; OK is enabled while the name is not empty. wxID_OK means
/// m_strFolderName holds it (CP932).
class CFtpCreateFolderDialog : public wxDialog {
public:
    static constexpr int IDC_FOLDER_NAME = 1109;

    /// Opens on name (the name refused last time, or empty).
    explicit CFtpCreateFolderDialog(wxWindow* parent, const std::string& name = {});

    /// OK: true (m_strFolderName set) when the dialog is to close.
    bool Accept();

    [[nodiscard]] wxTextCtrl* GetNameBox() const { return m_edit; }
    [[nodiscard]] wxButton* GetOkButton() const { return m_ok; }

    std::string m_strFolderName;

private:
    wxTextCtrl* m_edit = nullptr;
    wxButton* m_ok = nullptr;
};

/// "FTP サイトの設定": the site address, the anonymous or user logon and the password (masked).
/// The caller sets the three members, runs it and on wxID_OK reads them back (the user empty
/// for the anonymous logon). OK is enabled only for a usable address (IsFtpSiteAcceptable).
class CFtpSiteDialog : public wxDialog {
public:
    static constexpr int IDC_SITE = 1096;
    static constexpr int IDC_ANONYMOUS = 1099;
    static constexpr int IDC_USER_LOGON = 1100;
    static constexpr int IDC_USER = 1101;
    static constexpr int IDC_PASSWORD = 1102;
    static constexpr int IDC_REQUIRE_TLS = 1103;
    static constexpr int IDC_CA_FILE = 1104;
    static constexpr int IDC_BROWSE_CA_FILE = 1105;

    CFtpSiteDialog();
    ~CFtpSiteDialog() override;

    int ShowModal() override;
    /// The site is shown but cannot be changed: the dialog asks only for the logon to it.
    void SetSiteFixed();
    /// Fills the controls from the members.
    void FillControls();
    /// OK: the site normalised, then checked; true (members set) when the dialog is to close.
    bool Accept();
    /// The site box left: "ftp://" in front of an address without "://".
    void NormaliseSite();

    [[nodiscard]] wxTextCtrl* GetSiteBox() const { return m_site; }
    [[nodiscard]] wxTextCtrl* GetUserBox() const { return m_user; }
    [[nodiscard]] wxTextCtrl* GetPasswordBox() const { return m_password; }
    [[nodiscard]] wxRadioButton* GetAnonymousButton() const { return m_anonymous; }
    [[nodiscard]] wxRadioButton* GetUserLogonButton() const { return m_userLogon; }
    [[nodiscard]] wxButton* GetOkButton() const { return m_ok; }
    [[nodiscard]] wxCheckBox* GetRequireTlsBox() const { return m_requireTls; }
    [[nodiscard]] wxTextCtrl* GetCaFileBox() const { return m_caFile; }
    [[nodiscard]] wxButton* GetBrowseCaFileButton() const { return m_browseCaFile; }

    std::string m_strUser;
    std::string m_strPassword;
    std::string m_strSite;
    bool m_bRequireTls = false;  ///< connect only over TLS
    std::string m_strCaFile;     ///< PEM certificates of a private authority to trust
    /// The stored password could not be read: the box says so, and OK with the box left empty
    /// keeps the stored password.
    bool m_bPasswordUnknown = false;

private:
    void OnLogonChanged(bool focusUser);
    void OnUserTyped();
    void UpdateOkButton();
    void OnBrowseCaFile();

    wxButton* m_ok = nullptr;
    wxTextCtrl* m_user = nullptr;
    wxTextCtrl* m_password = nullptr;
    wxTextCtrl* m_site = nullptr;
    wxRadioButton* m_anonymous = nullptr;
    wxRadioButton* m_userLogon = nullptr;
    wxCheckBox* m_requireTls = nullptr;
    wxTextCtrl* m_caFile = nullptr;
    wxButton* m_browseCaFile = nullptr;
};

}  // namespace kx
