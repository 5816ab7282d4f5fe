#include "kxsb_wx_app.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <filesystem>

#include "about_dlg.h"
#include "builder_texts.h"
#include "form_views.h"
#include "gui/main_window_show.h"
#include "gui/command_wait.h"
#include "gui/settings_not_read.h"
#include "gui/settings_not_stored.h"
#include "gui/toolkit_language.h"
#include "gui/wide_menu_ids.h"
#include "html_import_dlg.h"
#include "kxsb_constants.h"
#include "organization_view.h"
#include "page_selection.h"
#include "property_pages.h"
#include "path/path_codec.h"
#include "path/runtime_folder.h"
#include "profile/recent_file_merge.h"

namespace kx::sb {
namespace {

constexpr std::string_view kProgram = "KXSBuilder";

std::string PathOfWx(const wxString& path) { return PathText(std::filesystem::path(path.utf8_string())); }

/// How many files the recent-file list keeps.
constexpr std::size_t kRecentFileCount = 4;

/// The name of the single-instance lock and of the socket by which a later start of the same
/// user finds the running instance.
wxString InstanceName() { return wxString(KXSB_MUTEX_NAME.data(), KXSB_MUTEX_NAME.size()) + "-" + wxGetUserId(); }
/// The user's private folder that holds both: in the shared temporary folder another user could
/// take the names first and keep the builder from starting. Empty when there is none.
wxString InstanceFolder() { return wxString::FromUTF8(PrivateRuntimeFolder(kProgram.data()).string()); }
wxString ActivationSocket() {
    return InstanceFolder() + wxFileName::GetPathSeparator() + InstanceName() + ".socket";
}
const wxString kActivationTopic = "activate";

/// A later start's request to come forward.
class ActivationConnection final : public wxConnection {
public:
    explicit ActivationConnection(KXSBuilderWxApp& app) : m_app(&app) {}
    bool OnExec(const wxString&, const wxString&) override {
        m_app->CallAfter([app = m_app] { app->Activate(); });
        return true;
    }

private:
    KXSBuilderWxApp* m_app;
};

class ActivationServer final : public wxServer {
public:
    explicit ActivationServer(KXSBuilderWxApp& app) : m_app(&app) {}
    wxConnectionBase* OnAcceptConnection(const wxString& topic) override {
        return topic == kActivationTopic ? new ActivationConnection(*m_app) : nullptr;
    }

private:
    KXSBuilderWxApp* m_app;
};

/// Asks the running instance to come forward; false when none answers.
bool ActivateRunningInstance() {
    wxLogNull quiet;
    wxClient client;
    std::unique_ptr<wxConnectionBase> connection(client.MakeConnection("localhost", ActivationSocket(), kActivationTopic));
    return connection && connection->Execute("show");
}

}  // namespace

KXSBuilderWxApp::KXSBuilderWxApp() { Bind(EVT_KXSB_LOM_PREVIEW, &KXSBuilderWxApp::OnLomPreview, this); }
KXSBuilderWxApp::~KXSBuilderWxApp() = default;

void KXSBuilderWxApp::SetArguments(std::vector<std::string> arguments) {
    m_arguments = std::move(arguments);
    m_bArgumentsGiven = true;
}

bool KXSBuilderWxApp::Initialize(int& argc, wxChar** argv) {
    UseJapaneseLocaleWhereInstalled();
    return wxApp::Initialize(argc, argv);
}

bool KXSBuilderWxApp::OnInit() {
    AcceptWideMenuIds();
    if (!m_bArgumentsGiven) {
        for (int i = 1; i < argc; ++i) m_arguments.push_back(argv[i].utf8_string());
    }
    // One instance per user: a second start brings the first one's window forward and ends.
    // Without a private folder for the lock the builder starts unchecked.
    const wxString instanceFolder = InstanceFolder();
    if (!instanceFolder.empty()) {
        m_instance = std::make_unique<wxSingleInstanceChecker>();
        if (!m_instance->Create(InstanceName(), instanceFolder)) return false;
        if (m_instance->IsAnotherRunning()) {
            static_cast<void>(ActivateRunningInstance());
            return false;
        }
    }
    SetAppName(wxString(kProgram.data(), kProgram.size()));
    UseJapaneseToolkitTexts();
    m_toolTips = std::make_unique<CToolTipGuard>();
    m_wheel = std::make_unique<CWheelPastControls>();
    m_commandWaits = std::make_unique<CCommandWaitGuard>();
    m_dialogs = std::make_unique<CProgramDialogs>([this]() -> wxWindow* { return m_frame.get(); });
    // Settings that cannot be stored (a folder chosen last, the recent files) are told over the
    // main window, once for each run of failed writes.
    const auto tellNotStored = [this] {
        TellSettingsNotStored(m_frame.get(), kProgram, BuilderTitle(), m_profile->LockFileNotOpened());
    };
    const auto tellNotRead = [this](const ProfileReadProblems& problems) {
        TellSettingsNotReadLater([this]() -> wxWindow* { return m_frame.get(); }, kProgram, problems, BuilderTitle());
    };
    const auto tellNotLocked = [this] {
        TellSettingsLater([this]() -> wxWindow* { return m_frame.get(); }, SettingsNotLockedText(kProgram),
                          BuilderTitle());
    };
    m_profile = OpenUserProfile(kProgram, tellNotStored, tellNotRead, tellNotLocked);
    // The window's first start writes its factory place and sizes: stored together when the start
    // ends, and told then, over the window.
    const ProfileWriteHold defaults(*m_profile, tellNotStored);
    m_desktopDialogs.KeepFoldersIn(m_profile.get());
    m_library = std::make_unique<SharedManifestLibrary>();
    m_app = std::make_unique<CKXSBuilderApp>(m_host, m_profile.get());
    if (!m_strProgramFolder.empty()) m_app->SetProgramFolder(std::filesystem::path(m_strProgramFolder));
    m_doc = std::make_unique<CKXSBuilderDoc>(*m_app, *m_library);
    std::string workFolder;
    if (!m_app->GetWorkFolder(workFolder)) {
        wxMessageBox(ToWxText(MSG_KXSB_NO_TEMP_FOLDER), BuilderTitle(), wxOK | wxICON_WARNING);
        return false;
    }
    auto* frame = new CMainFrame(*m_app, *m_doc);
    m_frame = frame;
    m_host.SetFrame(frame, frame);
    SetTopWindow(frame);
    m_history.UseMenu(frame->RecentMenu());
    m_recentRead = StoredRecentFiles(*m_profile, kRecentFileCount);
    for (auto path = m_recentRead.rbegin(); path != m_recentRead.rend(); ++path) m_history.AddFileToHistory(ToWxText(*path));
    frame->Bind(wxEVT_MENU, &KXSBuilderWxApp::OnFileNew, this, ID_FILE_NEW);
    frame->Bind(wxEVT_MENU, &KXSBuilderWxApp::OnFileOpen, this, ID_FILE_OPEN);
    frame->Bind(wxEVT_MENU, &KXSBuilderWxApp::OnFileClose, this, ID_FILE_CLOSE);
    frame->Bind(wxEVT_MENU, &KXSBuilderWxApp::OnFileSave, this, ID_FILE_SAVE);
    frame->Bind(wxEVT_MENU, &KXSBuilderWxApp::OnFileSaveAs, this, ID_FILE_SAVE_AS);
    frame->Bind(wxEVT_MENU, &KXSBuilderWxApp::OnFileImport, this, ID_FILE_IMPORT);
    frame->Bind(wxEVT_MENU, &KXSBuilderWxApp::OnRecentFile, this, ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 3);
    frame->Bind(wxEVT_MENU, &KXSBuilderWxApp::OnAppExit, this, ID_APP_EXIT);
    frame->Bind(wxEVT_MENU, &KXSBuilderWxApp::OnAppAbout, this, ID_APP_ABOUT);
    frame->Bind(wxEVT_UPDATE_UI, &KXSBuilderWxApp::OnUpdateImport, this, ID_FILE_IMPORT);
    frame->Bind(wxEVT_UPDATE_UI, &KXSBuilderWxApp::OnUpdateSave, this, ID_FILE_SAVE, ID_FILE_SAVE_AS);
    frame->Bind(wxEVT_CLOSE_WINDOW, &KXSBuilderWxApp::OnCloseFrame, this);
    frame->Bind(wxEVT_DROP_FILES, &KXSBuilderWxApp::OnDropFiles, this);

    m_doc->OnNewDocument();
    UpdateViews();
    // A package named on the command line opens after the empty document exists. One that cannot
    // be opened has said why; the program runs on with the empty package.
    for (const std::string& argument : m_arguments) {
        if (argument.empty() || argument.front() == '-') continue;
        OpenPackage(PathOfWx(wxString::FromUTF8(argument)));
        break;
    }
    frame->RestoreWindowPlacement();
    ShowMainWindowAtItsSize(*frame);
    AcceptDroppedFilesUnlessHeld(*frame);
    m_app->ShowIdleStatus(true);
    // Only now may a later start find this instance's window.
    if (!instanceFolder.empty()) {
        m_activation = std::make_unique<ActivationServer>(*this);
        if (!m_activation->Create(ActivationSocket())) m_activation.reset();
    }
    return true;
}

void KXSBuilderWxApp::Activate() {
    ++m_nActivations;
    if (m_frame == nullptr) return;
    if (m_frame->IsIconized()) m_frame->Iconize(false);
    m_frame->Show();
    m_frame->Raise();
}

int KXSBuilderWxApp::OnExit() {
    if (m_profile) {
        // Merged with the list another program stored since the start, or stores at the same
        // moment: its files stay, after the ones this program opened.
        std::vector<std::string> own;
        for (std::size_t i = 0; i < m_history.GetCount(); ++i) own.push_back(PathOfWx(m_history.GetHistoryFile(i)));
        StoreRecentFiles(*m_profile, m_recentRead, own, kRecentFileCount);
        StoreSettingsBeforeEnd(*m_profile, kProgram, BuilderTitle(), TellAtEnd::Window);
    }
    m_activation.reset();
    m_instance.reset();
    return wxApp::OnExit();
}

void KXSBuilderWxApp::UpdateViews() {
    if (m_frame == nullptr) return;
    // The panes are filled anew from the manifest: nothing of what they showed stays.
    m_frame->OnPrivateMessage(WM_KXSB_CLEAR, 0, 0);
    m_frame->GetResourceView()->OnInitialUpdate();
    m_frame->GetOrganizationView()->OnInitialUpdate();
    m_frame->FitOrganizationPane();
    UpdateTitle();
}

void KXSBuilderWxApp::UpdateTitle() {
    if (m_frame == nullptr) return;
    const std::string& path = m_doc->GetPathName();
    const std::string name = path.empty() ? KXSB_UNTITLED : CKXSBuilderApp::GetFileName(path, false);
    m_frame->SetTitle(ToWxText(name) + " - " + BuilderTitle());
}

bool KXSBuilderWxApp::OpenPackage(const std::string& path) {
    // The whole open is one wait, from the unpacking to the panes of the new package: what the
    // author gives the main window meanwhile is dropped, none of it read once the open is over.
    const HeldWindows held;
    // An open that does not finish leaves the package open as it was, and its panes with it
    // (its save question may have given it a name).
    if (m_doc->OnOpenDocument(path) != 1) {
        UpdateTitle();
        return false;
    }
    m_history.AddFileToHistory(ToWxText(path));
    UpdateViews();
    return true;
}

std::vector<std::string> KXSBuilderWxApp::SelectHtmlFiles() {
    const std::vector<std::string> chosen = m_host.Dialogs().ChooseHtmlFiles(m_frame);
    if (chosen.empty()) return {};
    const HtmlFileSelection selection = ClassifyHtmlFiles(chosen);
    if (selection.missing.empty()) return selection.accepted;
    if (selection.accepted.empty()) {
        m_host.ShowMessage(MissingStructureFilesText(selection, false), BuilderIcon::Warning);
        return {};
    }
    wxMessageDialog question(m_frame, ToWxText(MissingStructureFilesText(selection, true)), BuilderTitle(),
                             wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    return question.ShowModal() == wxID_YES ? selection.accepted : std::vector<std::string>{};
}

bool KXSBuilderWxApp::OpenWithAssociatedProgram(const std::string& path) {
    // The desktop's opener with the path as its one argument; no shell reads the path.
    const std::string native = NativePath(path).string();
    const char* argv[] = {"xdg-open", native.c_str(), nullptr};
    if (!native.empty() && wxExecute(argv, wxEXEC_ASYNC) > 0) return true;
    std::string text = MSG_KXSB_OPEN_ASSOCIATED_FAILED;
    char code[16];
    std::snprintf(code, sizeof code, "%08x", static_cast<unsigned>(errno));
    text.replace(text.find("%08x"), 4, code);
    m_host.ShowMessage(text, BuilderIcon::Warning);
    return false;
}

bool KXSBuilderWxApp::OpenManifestFile(std::string_view manifestPath, std::string_view shownName) {
    // Only a file inside the work folder is opened.
    const std::string path = m_app->FindPackageFile(manifestPath, shownName);
    return !path.empty() && OpenWithAssociatedProgram(path);
}

void KXSBuilderWxApp::OnFileNew(wxCommandEvent&) {
    const HeldWindows held;  // its save, if asked for, and the clearing of the panes
    if (m_doc->NewDocumentCommand()) UpdateViews();
}

void KXSBuilderWxApp::OnFileOpen(wxCommandEvent&) {
    const std::optional<std::string> path = m_host.Dialogs().ChooseOpenPackage(m_frame);
    if (path) OpenPackage(*path);
}

void KXSBuilderWxApp::OnFileClose(wxCommandEvent&) {
    const HeldWindows held;  // its save, if asked for, the work folder's removal and the panes
    if (m_doc->OnFileClose()) UpdateViews();
}

void KXSBuilderWxApp::OnFileSave(wxCommandEvent&) {
    if (m_doc->GetPathName().empty()) {
        SaveAs();
        return;
    }
    const HeldWindows held;
    m_doc->OnSaveDocument(m_doc->GetPathName());
    UpdateTitle();
}

void KXSBuilderWxApp::OnFileSaveAs(wxCommandEvent&) { SaveAs(); }

bool KXSBuilderWxApp::SaveAs() {
    const std::string proposed = m_doc->GetPathName().empty() ? "KXSB.zip" : m_doc->GetPathName();
    const std::optional<std::string> path = m_host.Dialogs().ChooseSavePackage(m_frame, proposed);
    if (!path) return false;
    // The save is one wait, from the packing to the title that names the package.
    const HeldWindows held;
    if (m_doc->OnSaveDocument(*path) != 1) return false;
    m_history.AddFileToHistory(ToWxText(*path));
    UpdateTitle();
    return true;
}

void KXSBuilderWxApp::OnFileImport(wxCommandEvent&) {
    if (m_app->m_bImported != 0) return;
    std::vector<std::string> pages = SelectHtmlFiles();
    if (pages.empty()) return;
    CHtmlImportDlg dialog(m_frame, m_host.Dialogs(), [this] { return SelectHtmlFiles(); }, std::move(pages));
    if (dialog.ShowModal() != wxID_OK) return;
    const std::string title = dialog.Title();
    const std::string lom = dialog.LomPath();
    const std::vector<std::string> paths = dialog.Paths();
    // The import is one wait, from the copying to the panes that show the pages.
    const HeldWindows held;
    if (m_doc->ImportPages(title, lom, paths) == 1) {
        UpdateViews();
    } else {
        UpdateTitle();  // unchanged, but for a name its save question may have given it
    }
}

void KXSBuilderWxApp::OnRecentFile(wxCommandEvent& event) {
    const std::size_t index = static_cast<std::size_t>(event.GetId() - ID_FILE_MRU_FILE1);
    if (index < m_history.GetCount()) OpenPackage(PathOfWx(m_history.GetHistoryFile(index)));
}

void KXSBuilderWxApp::OnAppExit(wxCommandEvent&) {
    if (m_frame != nullptr) m_frame->Close();
}

void KXSBuilderWxApp::OnAppAbout(wxCommandEvent&) {
    CKXSBuilderAboutDlg dialog(m_frame);
    dialog.ShowModal();
}

void KXSBuilderWxApp::OnUpdateImport(wxUpdateUIEvent& event) { event.Enable(m_app->m_bImported == 0); }

void KXSBuilderWxApp::OnUpdateSave(wxUpdateUIEvent& event) { event.Enable(m_app->m_bImported == 1); }

void KXSBuilderWxApp::OnCloseFrame(wxCloseEvent& event) {
    if (event.CanVeto() && !m_doc->SaveModified()) {
        event.Veto();
        return;
    }
    m_doc->OnCloseDocument();
    m_frame->SaveGeometry(wxGetKeyState(WXK_SHIFT));
    m_host.SetFrame(nullptr, nullptr);
    m_frame->Destroy();
}

void KXSBuilderWxApp::OnDropFiles(wxDropFilesEvent& event) {
    if (m_frame != nullptr) m_frame->Raise();
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) OpenPackage(PathOfWx(event.GetFiles()[i]));
}

}  // namespace kx::sb
