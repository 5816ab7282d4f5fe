#include "shell/ftp_dialogs_wx.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "publish/ftp_client.h"
#include "publish/ftp_requests_in_window.h"
#include "publish/ftp_save_texts.h"
#include "publish/ftp_texts.h"
#include "publish/ftp_url.h"
#include "gui/file_dialog_folder.h"
#include "gui/program_dialogs.h"
#include "shell/cp932_checks_wx.h"
#include "shell/dialog_layout_wx.h"
#include "shell/image_button.h"
#include "shell/ui_resources.h"
#include "shell/wx_text.h"
#include "text/cp932.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

constexpr int IMAGE_FILE = 0;
constexpr int IMAGE_FOLDER = 1;
constexpr int LIST_IMAGE_BITMAP = 175;
constexpr int LIST_IMAGE_SIZE = 16;
/// Room beside an item's picture and text in the list, in pixels at 96 dpi.
constexpr int LIST_ITEM_MARGIN = 24;

/// The list's images: a file and a folder, 16 pixels, green transparent in the program's strip,
/// else the desktop's own pictures.
wxImageList* MakeListImages() {
    auto* images = new wxImageList(LIST_IMAGE_SIZE, LIST_IMAGE_SIZE, true);
    const wxBitmap strip = LoadBitmapResource(LIST_IMAGE_BITMAP);
    if (strip.IsOk() && strip.GetWidth() >= 2 * LIST_IMAGE_SIZE) {
        images->Add(strip, *wxGREEN);
        return images;
    }
    const wxSize size(LIST_IMAGE_SIZE, LIST_IMAGE_SIZE);
    images->Add(wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_LIST, size));
    images->Add(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_LIST, size));
    return images;
}

/// The parent of an absolute folder ending with '/' ("/" for "/" itself).
std::string ParentFolder(const std::string& folder) {
    if (folder.size() <= 1) return "/";
    return folder.substr(0, folder.rfind('/', folder.size() - 2) + 1);
}

}  // namespace

// ---- Browse dialog -------------------------------------------------------------------------

CFtpBrowseDialog::CFtpBrowseDialog()
    : wxDialog(nullptr, wxID_ANY, WxLiteral(u8"FTPファイルの参照"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_wait(MSG_FTP_ONLINE) {
    const int gap = ConvertDialogToPixels(wxSize(DIALOG_GAP, 0)).x;
    auto* content = new wxBoxSizer(wxVERTICAL);

    m_location = new wxTextCtrl(this, IDC_LOCATION, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_location->SetToolTip(WxLiteral(u8"現在のFTPのURL"));
    m_newFolder = NewFolderButton(this, IDC_NEW_FOLDER, WxLiteral(u8"フォルダ作成(&C)"));
    m_newFolder->SetToolTip(WxLiteral(u8"新しいフォルダの作成"));
    auto* top = Labelled(this, WxLiteral(u8"場所:"), m_location, 40);
    top->Add(m_newFolder, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    content->Add(top, 0, wxEXPAND);

    m_list = new wxListCtrl(this, IDC_LIST, wxDefaultPosition, ConvertDialogToPixels(wxSize(250, 110)),
                            wxLC_SMALL_ICON | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    m_list->AssignImageList(MakeListImages(), wxIMAGE_LIST_SMALL);
    content->Add(m_list, 1, wxEXPAND | wxTOP, gap);

    m_name = new wxTextCtrl(this, IDC_FILE_NAME);
    content->Add(Labelled(this, WxLiteral(u8"ファイル名(&N):"), m_name, 60), 0, wxEXPAND | wxTOP, gap);
    m_types = new wxChoice(this, IDC_FILE_TYPE);
    content->Add(Labelled(this, WxLiteral(u8"ファイルの種類(&T):"), m_types, 60), 0, wxEXPAND | wxTOP, gap);

    m_save = DialogButton(this, wxID_OK, WxLiteral(u8"保存(&S)"));
    m_save->SetDefault();
    m_save->Disable();
    FinishLayout(*this, content, m_save, DialogButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")));

    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CFtpBrowseDialog::OnItemSelected, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CFtpBrowseDialog::OnItemActivated, this);
    m_types->Bind(wxEVT_CHOICE, &CFtpBrowseDialog::OnTypeChanged, this);
    m_name->Bind(wxEVT_TEXT, &CFtpBrowseDialog::OnNameChanged, this);
    Bind(wxEVT_BUTTON, &CFtpBrowseDialog::OnSave, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CFtpBrowseDialog::OnNewFolder, this, IDC_NEW_FOLDER);
}

CFtpBrowseDialog::~CFtpBrowseDialog() {
    CFtpClient::Disconnect(m_connection);
    WipeText(m_strPassword);
}

void CFtpBrowseDialog::SetConnection(const std::string& site, const std::string& user, const char* password) {
    m_strSite = site;
    m_strUser = user;
    m_strPassword = password != nullptr ? password : "";
}

void CFtpBrowseDialog::SetFilter(std::string_view filter) { m_filter = ParseFtpFilter(filter); }

int CFtpBrowseDialog::ShowModal() {
    if (!ConnectAndList()) return wxID_CANCEL;
    return wxDialog::ShowModal();
}

/// While it lives, the dialog's requests to the server wait in the dialog's wait window, which
/// the outermost one shows (over the dialog once it is shown) naming what is read, and closes:
/// the window repaints and takes the author's input meanwhile, and its cancel ends the request
/// at once.
class CFtpBrowseDialog::ServerWait {
public:
    ServerWait(CFtpBrowseDialog& dialog, std::string_view reading)
        : m_dialog(dialog), m_outer(dialog.m_wait.Window() == nullptr) {
        if (m_outer) {
            dialog.m_wait.SetOwner(dialog.IsShown() ? &dialog : nullptr);
            dialog.m_wait.Create();
        }
        dialog.m_wait.SetStatusText(FtpCheckingText(reading));
    }
    ~ServerWait() {
        if (m_outer) m_dialog.m_wait.Destroy();
    }
    ServerWait(const ServerWait&) = delete;
    ServerWait& operator=(const ServerWait&) = delete;

    /// Runs request, requests of the dialog's connection, beside the window; its answer.
    bool Run(const std::function<bool()>& request) const {
        std::optional<FtpRequestsInWindow> inWindow;
        if (m_dialog.m_connection) {
            inWindow.emplace(*m_dialog.m_connection, m_dialog.m_wait, UntilCancelled(m_dialog.m_wait));
        }
        return request();
    }
    /// Whether the author pressed the window's cancel.
    [[nodiscard]] bool Cancelled() const { return m_dialog.m_wait.IsCancelled(); }

private:
    CFtpBrowseDialog& m_dialog;
    bool m_outer;
};

bool CFtpBrowseDialog::ConnectAndList() {
    if (!m_strTitle.empty()) wxDialog::SetTitle(ToWx(m_strTitle));
    if (!m_strFileName.empty()) m_name->SetValue(ToWx(m_strFileName));
    m_nTypeIndex = 0;
    m_types->Clear();
    for (const std::string& name : m_filter.names) m_types->Append(ToWx(name));
    if (!m_filter.names.empty()) m_types->SetSelection(0);

    std::string server, folder, file;
    CFtpClient::ParseFtpUrl(m_strSite, server, folder, file);
    std::string error;
    std::vector<FtpFindEntry> entries;
    bool connected = false, read = false, cancelled = false;
    {
        // The logon and the first folder's listing in one wait: its cancel closes the dialog.
        const ServerWait wait(*this, folder + file);
        CFtpClient client;
        client.SetConnectOptions(m_options);
        connected = client.ConnectInWindow(m_connection, m_strSite, m_strUser, m_strPassword, error, m_wait);
        if (connected && !file.empty()) {
            wait.Run([&] { return m_connection->SetCurrentDirectory(folder + file, false); });  // else the logon folder
        }
        if (connected && !wait.Cancelled()) read = wait.Run([&] { return m_connection->FindFiles("*.*", entries); });
        // A logon the author declined to send unencrypted ends without a further word too.
        cancelled = wait.Cancelled() || (!connected && m_connection &&
                                         m_connection->LastFailure().code == FTP_ERROR_CANCELLED);
    }
    if (!connected || cancelled) {
        CFtpClient::Disconnect(m_connection);
        if (!cancelled) {
            wxMessageDialog box(CProgramDialogs::WindowAQuestionBlocks(), ToWx(error), AppTitle(), wxOK);
            box.ShowModal();
        }
        return false;
    }
    ShowListing(entries, read);
    return true;
}

void CFtpBrowseDialog::AddItem(const std::string& text, int image, long value) {
    // A server's name may be of any length: a long one is shown shortened in its middle to the
    // list's width, so that its column stays inside the list. The item's value leads to the
    // whole name, which the name box and the folder change take.
    const int room = m_list->GetClientSize().x - LIST_IMAGE_SIZE - FromDIP(LIST_ITEM_MARGIN);
    wxString shown = ToWx(text);
    if (room > 0) {
        wxClientDC dc(m_list);
        dc.SetFont(m_list->GetFont());
        shown = wxControl::Ellipsize(shown, dc, wxELLIPSIZE_MIDDLE, room);
    }
    const long index = m_list->InsertItem(m_list->GetItemCount(), shown, image);
    m_list->SetItemData(index, value);
}

bool CFtpBrowseDialog::RefreshList() {
    if (!m_connection) {
        ShowListing({}, false);
        return true;
    }
    std::vector<FtpFindEntry> entries;
    bool read = false;
    {
        const ServerWait wait(*this, m_connection->GetCurrentDirectory());
        read = wait.Run([&] { return m_connection->FindFiles("*.*", entries); });
        if (wait.Cancelled()) return false;
    }
    ShowListing(entries, read);
    return true;
}

void CFtpBrowseDialog::ShowListing(const std::vector<FtpFindEntry>& entries, bool read) {
    m_folders.clear();
    m_files.clear();
    m_list->DeleteAllItems();
    if (!m_connection) return;
    m_location->ChangeValue(ToWx(m_connection->GetCurrentDirectoryUrl()));

    if (m_connection->GetCurrentDirectory() != "/") {
        m_folders.emplace_back("..");
        AddItem("..", IMAGE_FOLDER, FOLDER_ITEM_BASE);
    }
    // A listing that cannot be read is told, never shown as an empty folder.
    if (!read) {
        const FtpFailure& failure = m_connection->LastFailure();
        const std::string text = FtpListingFailureText(failure.text, failure.reason);
        wxMessageDialog box(this, ToWx(text), AppTitle(), wxOK);
        box.ShowModal();
        return;
    }
    // One listing of the folder gives its folders, and the files the pattern lets through.
    for (const FtpFindEntry& entry : entries) {
        if (!entry.isFolder) continue;
        AddItem(entry.name, IMAGE_FOLDER, FOLDER_ITEM_BASE + static_cast<long>(m_folders.size()));
        m_folders.push_back(entry.name);
    }
    // A name code page 932 cannot hold exactly is no pattern: its '?' for é is none the author typed.
    const std::string typed = m_name->GetValue().utf8_string();
    std::string pattern = CharsWithoutCp932Form(typed, true).empty() ? ToCp932(typed) : std::string();
    if (!IsFtpWildcard(pattern)) {
        const int type = m_types->GetSelection();
        pattern = type >= 0 && static_cast<std::size_t>(type) < m_filter.patterns.size()
                      ? m_filter.patterns[static_cast<std::size_t>(type)]
                      : "*.*";
    }
    for (const FtpFindEntry& entry : entries) {
        if (entry.isFolder || !MatchesFtpPattern(entry.name, pattern)) continue;
        AddItem(entry.name, IMAGE_FILE, static_cast<long>(m_files.size()));
        m_files.push_back(entry.name);
    }
    // A name of the server the program's code page cannot hold is told, never shown as another.
    if (const std::vector<std::string>& leftOut = m_connection->LeftOutNames(); !leftOut.empty()) {
        std::string text = FtpNamesLeftOutText() + "\n";
        // The first ten: a folder of thousands would not fit on the screen.
        for (std::size_t i = 0; i < leftOut.size() && i < 10; ++i) text += "  " + leftOut[i] + "\n";
        if (leftOut.size() > 10) text += "  ...\n";
        wxMessageDialog box(this, ToWx(text), AppTitle(), wxOK);
        box.ShowModal();
    }
    m_name->SetFocus();
}

long CFtpBrowseDialog::SelectedValue(long* index) const {
    const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (index != nullptr) *index = item;
    return item < 0 ? -1 : static_cast<long>(m_list->GetItemData(item));
}

std::string CFtpBrowseDialog::GetItemText(long index) const {
    if (index < 0 || index >= m_list->GetItemCount()) return {};
    const long value = static_cast<long>(m_list->GetItemData(index));
    const std::vector<std::string>& names = value >= FOLDER_ITEM_BASE ? m_folders : m_files;
    const auto at = static_cast<std::size_t>(value >= FOLDER_ITEM_BASE ? value - FOLDER_ITEM_BASE : value);
    return at < names.size() ? names[at] : std::string();
}

bool CFtpBrowseDialog::SelectItem(const std::string& text) {
    for (long item = 0; item < m_list->GetItemCount(); ++item) {
        if (GetItemText(item) != text) continue;
        m_list->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        return true;
    }
    return false;
}

void CFtpBrowseDialog::OnItemSelected(wxListEvent&) {
    const long value = SelectedValue();
    if (value >= 0 && value < FOLDER_ITEM_BASE && static_cast<std::size_t>(value) < m_files.size()) {
        m_name->SetValue(ToWx(m_files[static_cast<std::size_t>(value)]));
    }
}

bool CFtpBrowseDialog::ActivateSelection() {
    const long value = SelectedValue();
    if (value < 0 || !m_connection) return false;
    if (value >= FOLDER_ITEM_BASE) {
        const auto folder = static_cast<std::size_t>(value - FOLDER_ITEM_BASE);
        if (folder >= m_folders.size()) return false;
        EnterFolder(m_folders[folder]);
        return false;
    }
    if (static_cast<std::size_t>(value) >= m_files.size()) return false;
    m_name->SetValue(ToWx(m_files[static_cast<std::size_t>(value)]));
    m_bAcceptFromList = true;
    const bool accepted = AcceptChoice();
    m_bAcceptFromList = false;
    return accepted;
}

bool CFtpBrowseDialog::EnterFolder(const std::string& folder) {
    const CFtpConnection::Place before = m_connection->GetPlace();
    std::vector<FtpFindEntry> entries;
    bool entered = false, read = false, cancelled = false;
    {
        const ServerWait wait(*this, folder == ".." ? ParentFolder(before.folder) : folder);
        entered = wait.Run([&] { return m_connection->SetCurrentDirectory(folder, false); });
        if (entered) read = wait.Run([&] { return m_connection->FindFiles("*.*", entries); });
        cancelled = wait.Cancelled();
    }
    if (cancelled) {
        // The folder shown stays, whatever the server had said of the new one so far.
        m_connection->ReturnTo(before);
        return false;
    }
    if (!entered) {
        const std::string text = FtpTextWithReason(Cp932Literal(u8"フォルダの移動ができませんでした。"),
                                                   m_connection->LastFailure().reason);
        wxMessageDialog box(this, ToWx(text), AppTitle(), wxOK);
        box.ShowModal();
        return false;
    }
    ShowListing(entries, read);
    return true;
}

bool CFtpBrowseDialog::NamesListedFolder(const std::string& name) const {
    // A name typed or kept in one form of a character the code page holds twice is the folder the
    // server lists in the other.
    return name == "." || name == ".." || std::ranges::any_of(m_folders, [&](const std::string& folder) {
               return SameCp932Characters(folder, name);
           });
}

void CFtpBrowseDialog::OpenTypedFolder(const std::string& folder) {
    if (!EnterFolder(folder)) return;
    // The name box waits for the page's name again, as the dialog first proposed it.
    m_name->SetValue(ToWx(m_strFileName));
    m_name->SetFocus();
}

bool CFtpBrowseDialog::AcceptTypedName(const std::string& text) {
    // A name with folders before it goes into those folders first (from the server's root when
    // it begins with '/'), and the name after the last '/' is the page's.
    std::string name = text;
    if (const std::size_t slash = text.rfind('/'); slash != std::string::npos) {
        name = text.substr(slash + 1);
        // Only "." and ".." are folders wherever they stand; any other name is looked up in the
        // listing of its own folder, below.
        if (name.empty() || name == "." || name == "..") {
            OpenTypedFolder(text);
            return false;
        }
        if (!EnterFolder(text.substr(0, slash + 1))) return false;
        m_name->ChangeValue(ToWx(name));
    }
    // A folder of the listing opens, as a double-click on it does: the page is never written
    // over a folder.
    if (NamesListedFolder(name)) {
        OpenTypedFolder(name);
        return false;
    }
    const FtpBrowseChoice choice = MakeFtpBrowseChoice(m_connection->GetCurrentDirectoryUrl(), name, m_strDefaultExt);
    m_strResultUrl = choice.url;
    m_strResultName = choice.name;
    return true;
}

bool CFtpBrowseDialog::AcceptTypedAddress(const std::string& text) {
    const FtpAddress address = ParseFtpAddress(text);
    if (IsSameFtpServer(m_connection->GetCurrentDirectoryUrl(), text)) {
        // An address of this server is followed: its folder opens, and a last part that is a
        // folder opens too; anything else is the page's name in that folder.
        if (address.file.empty() || address.file == "." || address.file == "..") {
            OpenTypedFolder(address.folder + address.file);
            return false;
        }
        if (!EnterFolder(address.folder)) return false;
        if (NamesListedFolder(address.file)) {
            OpenTypedFolder(address.file);
            return false;
        }
    } else if (address.file.empty()) {
        // Another server's folder cannot be looked into from here, and names no page.
        wxMessageDialog box(this, ToWx(Cp932Literal(u8"保存するファイルの名前がアドレスにありません。")), AppTitle(),
                            wxOK | wxICON_EXCLAMATION);
        box.ShowModal();
        return false;
    }
    const FtpBrowseChoice choice = MakeFtpBrowseChoice({}, text, m_strDefaultExt);
    m_strResultUrl = choice.url;
    m_strResultName = choice.name;
    return true;
}

bool CFtpBrowseDialog::AcceptChoice() {
    if (!m_bAcceptFromList) {
        // Enter in the list acts on the list's selection, not on the name box.
        for (const wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent()) {
            if (w == m_list) return ActivateSelection();
            if (w == this) break;
        }
    }
    if (m_name->GetValue().empty() || !m_connection) return false;
    // A name or address code page 932 cannot hold exactly would name another file ('?' for é, a
    // wildcard).
    const std::optional<std::string> typed = PathTextFromWx(m_name->GetValue(), this);
    if (!typed) {
        m_name->SetFocus();
        return false;
    }
    const std::string& text = *typed;
    if (IsFtpWildcard(text)) {
        RefreshList();
        return false;
    }
    return IsFtpAddressText(text) ? AcceptTypedAddress(text) : AcceptTypedName(text);
}

void CFtpBrowseDialog::CreateFolder() {
    std::string name;
    for (;;) {
        CFtpCreateFolderDialog ask(this, name);
        if (ask.ShowModal() != wxID_OK) return;
        name = ask.m_strFolderName;
        bool made = false;
        if (m_connection) {
            const ServerWait wait(*this, name);
            made = wait.Run([&] { return m_connection->CreateDirectory(name); });
            // Whether the server made the folder is not known: the list stays as it was read.
            if (wait.Cancelled()) return;
        }
        if (made) break;
        const std::string reason = m_connection ? m_connection->LastFailure().reason : std::string();
        const std::string text = FtpTextWithReason(Cp932Literal(u8"フォルダを作成できません。"), reason);
        wxMessageDialog box(this, ToWx(text), WxLiteral(u8"エラー"), wxOK);
        box.ShowModal();
    }
    RefreshList();
}

void CFtpBrowseDialog::OnItemActivated(wxListEvent&) {
    if (ActivateSelection()) EndModal(wxID_OK);
}

void CFtpBrowseDialog::OnTypeChanged(wxCommandEvent&) {
    const int type = m_types->GetSelection();
    if (type == m_nTypeIndex) return;
    const int before = m_nTypeIndex;
    m_nTypeIndex = type;
    if (!RefreshList()) {
        // The list still shows the files of the type before.
        m_nTypeIndex = before;
        m_types->SetSelection(before);
    }
}

void CFtpBrowseDialog::OnNameChanged(wxCommandEvent&) { m_save->Enable(!m_name->GetValue().empty()); }

void CFtpBrowseDialog::OnSave(wxCommandEvent&) {
    if (AcceptChoice()) EndModal(wxID_OK);
}

void CFtpBrowseDialog::OnNewFolder(wxCommandEvent&) { CreateFolder(); }

// ---- Folder-name dialog --------------------------------------------------------------------

CFtpCreateFolderDialog::CFtpCreateFolderDialog(wxWindow* parent, const std::string& name)
    : wxDialog(parent, wxID_ANY, WxLiteral(u8"フォルダの作成")) {
    auto* content = new wxBoxSizer(wxVERTICAL);
    m_edit = new wxTextCtrl(this, IDC_FOLDER_NAME, wxEmptyString, wxDefaultPosition,
                            ConvertDialogToPixels(wxSize(120, -1)));
    content->Add(Labelled(this, WxLiteral(u8"フォルダ名(&N):"), m_edit, 50), 0, wxEXPAND);
    m_ok = DialogButton(this, wxID_OK, "OK");
    m_ok->SetDefault();
    FinishLayout(*this, content, m_ok, DialogButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")));
    m_edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_ok->Enable(!m_edit->GetValue().empty()); });
    m_edit->ChangeValue(ToWx(name));
    m_ok->Enable(!name.empty());
    m_edit->SetFocus();
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Accept()) EndModal(wxID_OK);
    }, wxID_OK);
}

bool CFtpCreateFolderDialog::Accept() {
    if (m_edit->GetValue().empty()) return false;
    // A name code page 932 cannot hold exactly would make a folder of another name.
    std::optional<std::string> name = PathTextFromWx(m_edit->GetValue(), this);
    if (!name) {
        m_edit->SetFocus();
        return false;
    }
    m_strFolderName = std::move(*name);
    return true;
}

// ---- Site dialog ---------------------------------------------------------------------------

CFtpSiteDialog::CFtpSiteDialog() : wxDialog(nullptr, wxID_ANY, WxLiteral(u8"FTP サイトの設定")) {
    const int gap = ConvertDialogToPixels(wxSize(DIALOG_GAP, 0)).x;
    auto* content = new wxBoxSizer(wxVERTICAL);
    m_site = new wxTextCtrl(this, IDC_SITE, wxEmptyString, wxDefaultPosition, ConvertDialogToPixels(wxSize(150, -1)));
    content->Add(Labelled(this, WxLiteral(u8"FTP サイト名(&N):"), m_site, 60), 0, wxEXPAND);

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, WxLiteral(u8"ログオン オプション"));
    wxStaticBox* box = group->GetStaticBox();
    m_anonymous = new wxRadioButton(box, IDC_ANONYMOUS, WxLiteral(u8"匿名(&Y)"), wxDefaultPosition, wxDefaultSize,
                                    wxRB_GROUP);
    m_userLogon = new wxRadioButton(box, IDC_USER_LOGON, WxLiteral(u8"ユーザー(&U)"));
    m_user = new wxTextCtrl(box, IDC_USER);
    group->Add(m_anonymous, 0, wxALL, gap);
    auto* userRow = new wxBoxSizer(wxHORIZONTAL);
    userRow->Add(m_userLogon, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    userRow->Add(m_user, 1, wxALIGN_CENTER_VERTICAL);
    group->Add(userRow, 0, wxEXPAND | wxALL, gap);
    content->Add(group, 0, wxEXPAND | wxTOP, gap);

    m_password = new wxTextCtrl(this, IDC_PASSWORD, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
    content->Add(Labelled(this, WxLiteral(u8"パスワード(&P):"), m_password, 60), 0, wxEXPAND | wxTOP, gap);
    m_requireTls = new wxCheckBox(this, IDC_REQUIRE_TLS, WxLiteral(u8"暗号化 (TLS) できないサーバーには接続しない(&T)"));
    m_requireTls->SetToolTip(WxLiteral(
        u8"接続はいつも暗号化 (TLS) を使います。チェックしないときは、TLS を受け付けないサーバーに"
        u8"暗号化せずにログオンする前に確認します。"));
    content->Add(m_requireTls, 0, wxTOP, gap);
    m_caFile = new wxTextCtrl(this, IDC_CA_FILE);
    m_browseCaFile = new wxButton(this, IDC_BROWSE_CA_FILE, WxLiteral(u8"参照(&R)..."));
    auto* caRow = Labelled(this, WxLiteral(u8"CA 証明書(&C):"), m_caFile, 60);
    caRow->Add(m_browseCaFile, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    content->Add(caRow, 0, wxEXPAND | wxTOP, gap);

    m_ok = DialogButton(this, wxID_OK, "OK");
    m_ok->SetDefault();
    m_ok->Disable();
    FinishLayout(*this, content, m_ok, DialogButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")));

    m_site->SetToolTip(WxLiteral(u8"FTPサイトのアドレスを入力します。"));
    m_anonymous->SetToolTip(WxLiteral(u8"匿名でFTPサイトに接続します。"));
    m_userLogon->SetToolTip(WxLiteral(u8"指定ユーザーでFTPサイトに接続します。"));
    m_user->SetToolTip(WxLiteral(u8"指定ユーザーでFTPサイトに接続します。"));
    m_password->SetToolTip(WxLiteral(u8"FTPサイトに接続するパスワードを入力します。"));
    m_caFile->SetToolTip(WxLiteral(u8"サーバーの証明書を発行した私設の認証局の証明書ファイル (PEM) をフルパスで入力します。"
                                   u8"空のときはシステムの認証局だけを信頼します。"));
    m_browseCaFile->SetToolTip(WxLiteral(u8"証明書ファイルを参照します。"));
    m_browseCaFile->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseCaFile(); });

    m_anonymous->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnLogonChanged(true); });
    m_userLogon->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnLogonChanged(true); });
    m_user->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnUserTyped(); });
    m_site->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOkButton(); });
    m_site->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        NormaliseSite();
        event.Skip();
    });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Accept()) EndModal(wxID_OK);
    }, wxID_OK);
}

CFtpSiteDialog::~CFtpSiteDialog() {
    WipeText(m_strPassword);
    m_password->ChangeValue(wxEmptyString);
}

int CFtpSiteDialog::ShowModal() {
    FillControls();
    return wxDialog::ShowModal();
}

void CFtpSiteDialog::SetSiteFixed() {
    m_site->SetEditable(false);
    // The logon asked for one save: the site's certificates are not the question.
    m_caFile->Disable();
    m_browseCaFile->Disable();
}

void CFtpSiteDialog::OnBrowseCaFile() {
    const wxFileName file(m_caFile->GetValue());
    wxFileDialog dialog(this, WxLiteral(u8"CA 証明書"), FileDialogFolder(file.GetPath()), file.GetFullName(),
                        WxLiteral(u8"証明書ファイル (*.pem;*.crt)|*.pem;*.crt|すべてのファイル (*.*)|*"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    if (const std::optional<std::string> path = PathTextFromWx(dialog.GetPath(), this)) m_caFile->SetValue(ToWx(*path));
}

void CFtpSiteDialog::FillControls() {
    const bool anonymous = m_strUser.empty();
    m_anonymous->SetValue(anonymous);
    m_userLogon->SetValue(!anonymous);
    m_user->ChangeValue(ToWx(m_strUser));
    OnLogonChanged(false);
    m_password->ChangeValue(ToWx(m_strPassword));
    if (m_bPasswordUnknown) ShowPasswordUnknown(*m_password);
    m_site->ChangeValue(ToWx(m_strSite));
    m_requireTls->SetValue(m_bRequireTls);
    m_caFile->ChangeValue(ToWx(m_strCaFile));
    UpdateOkButton();
    m_site->SetFocus();
}

void CFtpSiteDialog::OnLogonChanged(bool focusUser) {
    const bool user = m_userLogon->GetValue();
    m_user->Enable(user);
    if (user && focusUser) m_user->SetFocus();
    UpdateOkButton();
}

void CFtpSiteDialog::OnUserTyped() {
    if (!m_user->GetValue().empty() && !m_userLogon->GetValue()) {
        m_userLogon->SetValue(true);  // unchecks the anonymous logon of its group
        m_user->Enable();
    }
    UpdateOkButton();
}

void CFtpSiteDialog::UpdateOkButton() {
    m_ok->Enable(IsFtpSiteAcceptable(FromWx(m_site->GetValue()), m_userLogon->GetValue(),
                                     FromWx(m_user->GetValue())));
}

void CFtpSiteDialog::NormaliseSite() {
    // A site code page 932 cannot hold exactly stays as typed: OK refuses it, naming the characters.
    const std::string utf8 = m_site->GetValue().utf8_string();
    if (CharsWithoutCp932Form(utf8, true).empty()) {
        const std::string site = ToCp932(utf8);
        const std::string normalised = NormalisedFtpSite(site);
        if (normalised != site) m_site->ChangeValue(ToWx(normalised));
    }
    UpdateOkButton();
}

bool CFtpSiteDialog::Accept() {
    NormaliseSite();
    if (!m_ok->IsEnabled()) return false;
    // Names and the password are taken whole or refused, as paths are; nothing is taken until
    // all are.
    const std::optional<std::string> site = TypedValueOf(m_site, this, false);
    if (!site) return false;
    const std::optional<std::string> user =
        m_userLogon->GetValue() ? TypedValueOf(m_user, this, false) : std::optional<std::string>(std::string());
    if (!user) return false;
    std::optional<std::string> password = TypedValueOf(m_password, this, true);
    if (!password) return false;
    const std::optional<std::string> caFile = PathTextFromWx(m_caFile->GetValue(), this);
    if (!caFile) {
        WipeText(*password);
        return false;
    }
    m_strSite = *site;
    m_strUser = *user;
    WipeText(m_strPassword);
    m_strPassword = std::move(*password);
    m_bRequireTls = m_requireTls->GetValue();
    m_strCaFile = *caFile;
    return true;
}

}  // namespace kx
