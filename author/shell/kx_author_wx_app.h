// The application object of the authoring program.
#pragma once

#include <type_traits>  // wx/weakref.h needs it first

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "document/kx_author_app.h"
#include "gui/command_wait.h"
#include "gui/end_on_signal.h"
#include "gui/program_dialogs.h"
#include "gui/settings_not_stored.h"
#include "gui/tooltip_guard.h"
#include "gui/wheel_past_controls.h"
#include "document/kx_author_doc.h"
#include "docfile/in_place_keeping.h"
#include "docfile/recovery_copies.h"
#include "docfile/recovery_keeper.h"
#include "pagegen/template_page_output.h"
#include "profile/profile.h"
#include "secret/secret_store.h"
#include "shell/command_line.h"
#include "shell/db_material_dialogs_wx.h"
#include "shell/file_lock_wait_wx.h"
#include "shell/ftp_save_dialogs_wx.h"
#include "shell/logout_hold.h"
#include "shell/main_frame.h"
#include "shell/output_dialogs_wx.h"
#include "shell/parts_file_dialogs_wx.h"
#include "shell/wx_document_host.h"

namespace kx {

/// The program's wx application: it owns the settings, the secret store, the application state,
/// the one document and the main window, runs the start-up steps in their order (the settings,
/// the document, the command line, the support-file check, the temporary preview page, the
/// document to open, the window placement, the lists read at start) and the exit steps, and
/// takes the file commands (new, open, close, save, save as, the recent files, exit). A failed
/// step shows its message and ends the program with a non-zero status before the main loop.
class KXAuthorWxApp : public wxApp {
public:
    KXAuthorWxApp();
    ~KXAuthorWxApp() override;

    /// The arguments after the program name (UTF-8); without them OnInit reads argv.
    void SetArguments(std::vector<std::string> arguments);
    /// The folder of the support files; without it, the folder of the executable.
    void SetProgramFolder(std::string folder);

    /// Takes the Japanese locale where it is installed, before the toolkit starts.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    /// Every event goes to the splash window first: a press that closes it does nothing else.
    int FilterEvent(wxEvent& event) override;

    [[nodiscard]] CKXAuthorApp* GetAppState() const { return m_app.get(); }
    [[nodiscard]] CKXAuthorDoc* GetDocument() const { return m_doc.get(); }
    [[nodiscard]] CMainFrame* GetMainFrame() const { return m_frame.get(); }
    /// The FTP dialogs of the save by FTP and of the FTP path settings.
    [[nodiscard]] WxFtpSaveDialogs& GetFtpDialogs() { return m_ftpDialogs; }
    /// The file dialogs of the parts-file and template commands (null: the program's own).
    void SetPartsFileDialogs(PartsFileDialogs* dialogs) { m_pPartsDialogs = dialogs ? dialogs : &m_partsDialogs; }
    /// How long a batch save lets the windows run between its steps (500 ms unless set).
    void SetBatchPause(unsigned ms) { m_nBatchPauseMs = ms; }
    /// The parts-file and template commands with the folders they remember.
    [[nodiscard]] const PartsFileCommands& GetPartsFileCommands() const { return m_partsCommands; }
    /// The keeper of the changed material's recovery copy.
    [[nodiscard]] RecoveryKeeper& GetRecoveryKeeper() const { return *m_keeper; }

    /// A new material in the main window (made when there is none yet), after the question
    /// whether to save the changes of the old one.
    bool OnFileNew();
    /// Opens the document file at path (CP932 path text) in the main window, after the same
    /// question. A file that is refused or cannot be read leaves a new empty material.
    bool OpenDocumentFile(const std::string& path);

private:
    bool InitInstance();
    /// From here on the session's request to end (SIGTERM, SIGINT) ends the program within a
    /// few seconds without a question, keeping its settings and removing its temporary files.
    void EndWhenTheSessionAsks();
    /// Stores the program's settings and the batch-save settings that wait for another
    /// program's lock, in one bounded wait, and tells which were not stored and why.
    void StoreAllSettingsBeforeEnd(TellAtEnd tell);
    /// At an end asked for from outside or a lost display: a changed material is kept as a
    /// recovery copy (never over the author's file), told on the error output; of a material
    /// not changed (saved or given up just before), no copy stays. On the user-interface thread.
    void KeepChangedMaterial();
    /// Removes the copies of a material that is saved or given up (the one it was opened from,
    /// the one the keeper holds), waiting for the keeper within the end's bound.
    void LetCopiesOfTheSavedMaterialGo();
    /// While the material is changed, its recovery copy is kept current: the material as it
    /// stands is handed to the keeper when it differs from what was handed last. Only at the
    /// main loop's top level, where no command is half-way through the material, unless
    /// beforeLongStep (a database save about to begin, which an end may have to cut).
    void KeepRecoveryCopyCurrent(bool beforeLongStep = false);
    /// What a recovery copy of the open material is of.
    [[nodiscard]] RecoveryOrigin MaterialOrigin() const;
    /// The recovery copies of earlier ends offered to the author; the one chosen is opened.
    void OfferRecoveryCopies();
    /// The document became modified or unmodified (seen at the idle time after): the desktop's
    /// log-out is held or released, and a recovery copy the material came from goes once it is
    /// saved or given up.
    void OnMaterialModified(bool modified);
    /// The material gives way to another: its recovery copies (kept, or the one it came from) go
    /// and the log-out is released, whatever the idle time saw of it; the next material is held
    /// and kept as it comes.
    void OnMaterialReplaced();
    /// Tells the author that a recovery copy could not be kept (error: its errno, 0 unknown), in
    /// the main window's notice bar.
    void TellCopyNotKept(int error);
    bool ProcessShellCommand(const CommandLineInfo& info);
    /// Shows the main window maximised or minimised as it was closed last.
    void RestoreWindowPlacement();
    /// Before a question of the start: the main window, just shown, stands at its kept place and
    /// size, so that the question is centred over the window as the author sees it. False when
    /// the window went meanwhile: nothing is asked then.
    bool StandInPlaceForAQuestion();
    /// The main window, made on first use; null (after a message) when it cannot be made.
    CMainFrame* MainFrame();
    void OnFileNewCommand(wxCommandEvent& event);
    void OnFileOpenCommand(wxCommandEvent& event);
    void OnFileCloseCommand(wxCommandEvent& event);
    void OnFileSaveCommand(wxCommandEvent& event);
    void OnFileSaveAsCommand(wxCommandEvent& event);
    void OnRecentFileCommand(wxCommandEvent& event);
    void OnAppExitCommand(wxCommandEvent& event);
    /// Commands 32771 and 32826: the material as a Web page or as P2P material.
    void OnSaveAsWebPageCommand(wxCommandEvent& event);
    void OnSaveAsP2PCommand(wxCommandEvent& event);
    /// Command 32900: the text search of the material.
    void OnEditTreeFindCommand(wxCommandEvent& event);
    /// Commands 32813 and 32791: the material as a Web page by FTP, and the stored FTP site.
    void OnSaveAsWebPageByFtpCommand(wxCommandEvent& event);
    void OnFtpPathSettingsCommand(wxCommandEvent& event);
    /// Command 32873: the choice of the controls the author always uses.
    void OnOptionsSelectControlsCommand(wxCommandEvent& event);
    /// Commands 32897, 32901, 32902 and 177: a new material from a template, the selected item
    /// exported as a parts file, a parts file imported at the selected item (chosen or dropped).
    void OnOpenTemplateCommand(wxCommandEvent& event);
    void OnExportPartsCommand(wxCommandEvent& event);
    void OnImportPartsCommand(wxCommandEvent& event);
    void OnImportDroppedPartsCommand(wxCommandEvent& event);
    /// Commands 32832 and 32952: the SCORM interface added to an HTML page, a SCORM frame file.
    void OnAddScormCommand(wxCommandEvent& event);
    void OnScormFrameCommand(wxCommandEvent& event);
    /// Commands 32955, 32954 and 32957: the batch save as Web pages, by FTP, as P2P material.
    void OnBatchSaveCommand(wxCommandEvent& event);
    /// Commands 32842 and 32898: the new-document wizard and the question composition.
    void OnFileNewWizardCommand(wxCommandEvent& event);
    void OnQuestionLayoutCommand(wxCommandEvent& event);
    /// Commands 32948 and 32949: the material saved as DB teaching material, and one opened.
    void OnSaveAsDbCommand(wxCommandEvent& event);
    void OnOpenDbCommand(wxCommandEvent& event);

    /// First, so that it goes last: its bound covers the whole end.
    std::unique_ptr<EndOnSignal> m_endOnSignal;
    std::vector<std::string> m_arguments;
    bool m_bArgumentsGiven = false;
    std::string m_strProgramFolder;
    std::unique_ptr<CToolTipGuard> m_toolTips;
    std::unique_ptr<CWheelPastControls> m_wheel;
    std::unique_ptr<CCommandWaitGuard> m_commandWaits;
    std::unique_ptr<CProgramDialogs> m_dialogs;
    std::unique_ptr<Profile> m_profile;
    std::unique_ptr<SecretStore> m_secrets;
    WxDocumentHost m_host;
    std::unique_ptr<CKXAuthorApp> m_app;
    std::unique_ptr<CKXAuthorDoc> m_doc;
    TemplatePageOutput m_pageOutput;
    WxOutputDialogs m_outputDialogs;
    WxFtpSaveDialogs m_ftpDialogs;
    WxPartsFileDialogs m_partsDialogs;
    PartsFileDialogs* m_pPartsDialogs = &m_partsDialogs;
    PartsFileCommands m_partsCommands;
    std::unique_ptr<WxDbMaterialDialogs> m_dbDialogs;
    unsigned m_nBatchPauseMs = 500;
    wxWeakRef<CMainFrame> m_frame;
    CommandLineInfo m_commandLine;
    /// The recovery copy the open material came from, held until it is saved or given up.
    std::optional<HeldRecoveryCopy> m_recoveryCopy;
    /// Keeps the recovery copy of the changed material on a thread of its own; shared with the
    /// end that runs on the signal's thread.
    std::shared_ptr<RecoveryKeeper> m_keeper;
    /// The keeping of a save's bytes before a write in place (the material's through m_keeper).
    std::unique_ptr<InPlaceKeeping> m_inPlaceKeeping;
    /// How a save's write in place waits for another program's lock of the file.
    WxFileLockWait m_fileLockWait;
    /// Looks every interval whether the material changed since it was handed to the keeper.
    wxTimer m_keepTimer;
    /// The program is ending: nothing more is told in a window.
    bool m_bEnding = false;
    /// The hash of the bytes handed to the keeper last (none: nothing handed since a save).
    std::optional<std::size_t> m_keptHash;
    /// The desktop's log-out, held while the material is changed.
    std::unique_ptr<LogoutHold> m_logoutHold;
    /// Whether the material was changed at the last idle time.
    bool m_bMaterialModified = false;
    /// The material gave way to another since the last idle time.
    bool m_bMaterialReplaced = false;
    /// An embedded or automated start: no window, and the program ends at once.
    bool m_bRunWithoutWindow = false;

    wxDECLARE_EVENT_TABLE();
};

/// An embedded or automated start ("/Embedding", "/Automation"). There is no automation
/// server on this system, so the program reads its settings as every start does and ends
/// with status 0, without a window and without the support-file check.
int RunWithoutWindow();

}  // namespace kx
