// The package builder's wx application: start-up, the document's file commands, the import and
// the About command.
#pragma once

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/ipc.h>
#include <wx/snglinst.h>
#include <wx/weakref.h>

#include <memory>
#include <string>
#include <vector>

#include "builder_dialogs.h"
#include "gui/command_wait.h"
#include "gui/program_dialogs.h"
#include "gui/tooltip_guard.h"
#include "gui/wheel_past_controls.h"
#include "kxsb_app.h"
#include "kxsb_constants.h"
#include "kxsb_doc.h"
#include "main_frame.h"
#include "private_message_target.h"
#include "shared_manifest_library.h"
#include "profile/profile.h"
#include "wx_builder_host.h"

namespace kx::sb {

/// Owns the settings, the application state, the manifest reader, the one document and the main
/// window. Start-up: one instance per user, the settings, the work folder, the main window with
/// an empty document, the package named on the command line, the window placement.
class KXSBuilderWxApp : public wxApp {
public:
    KXSBuilderWxApp();
    ~KXSBuilderWxApp() override;

    /// The arguments after the program name (UTF-8); without them OnInit reads argv.
    void SetArguments(std::vector<std::string> arguments);
    /// The folder of the support files (the manifest template); without it, the folder of the
    /// executable.
    void SetProgramFolder(std::string folder) { m_strProgramFolder = std::move(folder); }
    /// The file choices (the desktop's dialogs by default).
    void SetDialogs(BuilderDialogs& dialogs) { m_host.SetDialogs(dialogs); }

    /// Takes the Japanese locale where it is installed, before the toolkit starts.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;

    [[nodiscard]] CKXSBuilderApp* GetAppState() const { return m_app.get(); }
    [[nodiscard]] CKXSBuilderDoc* GetDocument() const { return m_doc.get(); }
    [[nodiscard]] CMainFrame* GetMainFrame() const { return m_frame.get(); }
    /// A later start asked this instance to come forward: its main window is restored and
    /// raised. The number of such requests.
    void Activate();
    [[nodiscard]] int ActivationCount() const { return m_nActivations; }

    /// The views after the document was set up anew (new, opened, imported, closed).
    void UpdateViews();
    /// Opens the package at path (CP932 path text) after the save question.
    bool OpenPackage(const std::string& path);
    /// The open-file step of the import: the chosen pages that have their structure file, after
    /// the question about those that have none; empty when nothing is to be imported.
    std::vector<std::string> SelectHtmlFiles();
    /// Opens a file with the desktop's program for it, through an argument vector; false after
    /// a warning when that cannot be started.
    bool OpenWithAssociatedProgram(const std::string& path);
    /// Opens a file named in the manifest (relative to the work folder) with its program, only
    /// when it lies inside the work folder; false after a warning otherwise (no work folder; the
    /// file, shown as shownName or else as its path, is not in the package).
    bool OpenManifestFile(std::string_view manifestPath, std::string_view shownName = {});
    /// The preview of a metadata page: the LOM file at location (relative to the work folder)
    /// shown on the LOM dialog over page; false after its box when that cannot be done.
    bool PreviewLomFile(wxWindow* page, std::string_view location);

private:
    void OnLomPreview(wxCommandEvent& event);
    void OnFileNew(wxCommandEvent& event);
    void OnFileOpen(wxCommandEvent& event);
    void OnFileClose(wxCommandEvent& event);
    void OnFileSave(wxCommandEvent& event);
    void OnFileSaveAs(wxCommandEvent& event);
    void OnFileImport(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnAppExit(wxCommandEvent& event);
    void OnAppAbout(wxCommandEvent& event);
    void OnUpdateImport(wxUpdateUIEvent& event);
    void OnUpdateSave(wxUpdateUIEvent& event);
    void OnCloseFrame(wxCloseEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    bool SaveAs();
    void UpdateTitle();

    std::vector<std::string> m_arguments;
    bool m_bArgumentsGiven = false;
    std::string m_strProgramFolder;
    std::unique_ptr<wxSingleInstanceChecker> m_instance;
    /// Where a later start finds this instance (a socket of this user's).
    std::unique_ptr<wxServer> m_activation;
    int m_nActivations = 0;
    std::unique_ptr<CToolTipGuard> m_toolTips;
    std::unique_ptr<CWheelPastControls> m_wheel;
    std::unique_ptr<CCommandWaitGuard> m_commandWaits;
    std::unique_ptr<CProgramDialogs> m_dialogs;
    std::unique_ptr<Profile> m_profile;
    BuilderDialogs m_desktopDialogs;
    WxBuilderHost m_host{m_desktopDialogs};
    std::unique_ptr<SharedManifestLibrary> m_library;
    std::unique_ptr<CKXSBuilderApp> m_app;
    std::unique_ptr<CKXSBuilderDoc> m_doc;
    wxFileHistory m_history{4, ID_FILE_MRU_FILE1};
    /// The recent files as the settings held them at the start, newest first.
    std::vector<std::string> m_recentRead;
    wxWeakRef<CMainFrame> m_frame;
};

}  // namespace kx::sb
