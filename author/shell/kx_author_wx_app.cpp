#include "shell/kx_author_wx_app.h"

#include <fcntl.h>  // AT_FDCWD
#include <stdio.h>  // renameat2

#include <wx/filedlg.h>
#include <wx/datetime.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <utility>

#include "gui/main_window_show.h"
#include "gui/command_wait.h"
#include "gui/end_on_signal.h"
#include "gui/file_dialog_folder.h"
#include "gui/settings_not_read.h"
#include "gui/settings_not_stored.h"
#include "gui/toolkit_language.h"
#include "document/kx_message_ids.h"
#include "gui/busy_wait.h"
#include "forms/control_select_dlg.h"
#include "pagegen/program_folder.h"
#include "path/file_replace.h"
#include "path/path_codec.h"
#include "archive/save_leftovers.h"
#include "docfile/save_under_way.h"
#include "publish/batch_save.h"
#include "publish/batch_settings_store.h"
#include "publish/ftp_save.h"
#include "questions/new_doc_wizard_dlg.h"
#include "questions/question_compose_dlg.h"
#include "secret/secret_service_store.h"
#include "shell/batch_save_windows_wx.h"
#include "shell/command_ids.h"
#include "shell/cp932_checks_wx.h"
#include "shell/notice_bar.h"
#include "shell/db_settings_commands_wx.h"
#include "shell/document_commands_wx.h"
#include "shell/find_string_dialog.h"
#include "shell/handled_commands.h"
#include "shell/keyring_prompt_wait_wx.h"
#include "shell/quiet_document_host.h"
#include "shell/recovery_offer_wx.h"
#include "shell/sane_scanner.h"
#include "shell/scorm_dialogs_wx.h"
#include "shell/splash_window.h"
#include "shell/startup_trace.h"
#include "shell/web_view_painting.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

/// The kept show state of a main window left minimised.
constexpr int kShowStateMinimised = 2;

/// The program's name: its profile file and the owner of its passwords.
constexpr std::string_view kProgram = "KXAuthor";

/// How long the end asked for from outside may take before the process ends regardless.
constexpr std::chrono::seconds kEndBound{5};
/// How long that end waits for the recovery copy to be written: half its bound, so that its
/// other steps, and what it tells of the copy, come within the bound.
constexpr std::chrono::milliseconds kCopyAtEndBound = kEndBound / 2;

/// How often the recovery copy of a changed material is brought up to date:
/// $KX_RECOVERY_KEEP_SECONDS when it is a whole number of seconds from 1, else a minute.
std::chrono::seconds KeepInterval() {
    const char* text = std::getenv("KX_RECOVERY_KEEP_SECONDS");
    char* end = nullptr;
    const long seconds = text != nullptr ? std::strtol(text, &end, 10) : 0;
    if (text == nullptr || end == text || *end != '\0' || seconds < 1) return std::chrono::minutes(1);
    return std::chrono::seconds(seconds);
}

/// A line on the error output (there may be no window left to tell it in).
void TellOnErrorOutput(const wxString& text) {
    std::cerr << kProgram << ": " << text.utf8_string() << std::endl;
}

/// Whether a signal asked the program to end: nothing it tells may wait for the author then.
bool g_endingOnSignal = false;
/// Whether the error output has told where a copy kept earlier is (by whichever end's step).
std::atomic<bool> g_earlierCopyTold{false};

/// The material's name as the author knows it (CP932): a database material's title (its path
/// names a page file of the database folder), else its file, else its title.
std::string MaterialName(const CKXAuthorDoc& doc, const CKXAuthorApp& app) {
    if (app.m_bDbMaterial != 0 || doc.GetPathName().empty()) return doc.GetTitle();
    return doc.GetPathName();
}

/// The line of the error output that says where a changed material was kept.
wxString KeptText(const std::string& name, const std::filesystem::path& copy) {
    return WxLiteral(u8"終了を求められたため、変更された教材「") + ToWx(name) +
           WxLiteral(u8"」を回復用のコピーとして ") + wxString::FromUTF8(copy.string()) +
           WxLiteral(u8" に残して終了します。次に起動したときに開くことができます。");
}

/// The line of the error output that says the last changes could not be kept but a copy written
/// earlier stands, with when it was written.
wxString EarlierKeptText(const std::string& name, const RecoveryKeeper::Kept& earlier) {
    const wxDateTime at(static_cast<time_t>(std::chrono::system_clock::to_time_t(earlier.written)));
    return WxLiteral(u8"終了を求められたため、変更された教材「") + ToWx(name) +
           WxLiteral(u8"」を保存せずに終了します。最後の変更は回復用のコピーに残せませんでしたが、") +
           at.Format("%Y/%m/%d %H:%M:%S") + WxLiteral(u8" の時点の回復用のコピーが ") +
           wxString::FromUTF8(earlier.folder.string()) +
           WxLiteral(u8" に残っています。次に起動したときに開くことができます。");
}

/// Tells where the copy kept earlier is, unless another step of the end told it.
void TellEarlierCopy(const std::string& name, const RecoveryKeeper::Kept& earlier) {
    if (!g_earlierCopyTold.exchange(true)) TellOnErrorOutput(EarlierKeptText(name, earlier));
}

/// The material's name as KeptText tells it, from what its copy is of.
std::string KeptName(const RecoveryOrigin& origin) {
    return origin.originalPath.empty() ? origin.name : origin.originalPath;
}

/// The temporary file of a save that could not end, given a name beside it, after the file it was
/// to replace, that the removal of cut saves' leftovers passes over ("a (保存されなかった変更
/// XXXXXX).kxa"), never over another file. The name it has after: the old one when it could not
/// be renamed.
std::filesystem::path SetAside(const std::filesystem::path& temporary, const std::string& targetText) {
    const std::optional<SaveTemporaryName> save = ReadSaveTemporaryName(temporary.filename().string());
    const std::filesystem::path replaced = save ? std::filesystem::path(save->name) : NativePath(targetText).filename();
    const std::filesystem::path aside =
        temporary.parent_path() / (replaced.stem().string() + reinterpret_cast<const char*>(u8" (保存されなかった変更 ") +
                                   (save ? save->drawn : std::string()) + ")" + replaced.extension().string());
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0) return temporary;
    return aside;
}

/// How long an end that may call no window waits for the recovery copy of a save's bytes: within
/// the two seconds its last steps have, so that it can still tell what was kept.
constexpr std::chrono::milliseconds kSaveCopyBound{1500};

/// The bytes of a save that could not end that are all in its temporary file, given a name beside
/// the author's file (told): the only place where they are whole on a disk. Nothing while the
/// save still writes them.
std::optional<std::filesystem::path> SetAsideSavesFile(const SaveBytes& save) {
    if (save.temporary.empty()) return std::nullopt;
    std::filesystem::path aside = SetAside(save.temporary, save.targetText);
    TellOnErrorOutput(WxLiteral(u8"保存が終わらなかった教材「") + ToWx(save.targetText) +
                      WxLiteral(u8"」の新しい内容は ") + wxString::FromUTF8(aside.string()) +
                      WxLiteral(u8" にあります。"));
    return aside;
}

/// What an end that may call no window keeps of a save that could not end: its bytes, the material
/// as it stands (nothing changes it while the save runs), become the recovery copy in place of any
/// earlier one. Only where the home does not take them in time, and they are all in the save's
/// temporary file, is that file given a name beside the author's: the author's folder may be the
/// one that does not answer (a network folder gone silent), and a rename there would hold the end
/// past its bound with nothing kept. The author's file is the old one, whole.
void KeepSavesBytes(RecoveryKeeper& keeper, const SaveBytes& save) {
    if (const auto copy = KeepSave(keeper, save, std::chrono::steady_clock::now() + kSaveCopyBound)) {
        TellOnErrorOutput(KeptText(save.targetText, *copy));
        // The save's own file of those bytes is no use now; kept and told, they are safe
        // whatever its folder does.
        std::error_code ec;
        if (!save.temporary.empty()) std::filesystem::remove(save.temporary, ec);
    } else if (SetAsideSavesFile(save)) {
        return;  // told where they are
    } else if (const auto earlier = keeper.LastWritten()) {
        // A home too slow for them: the copy written before stands.
        TellEarlierCopy(KeptName(earlier->origin), *earlier);
    } else {
        TellOnErrorOutput(WxLiteral(u8"終了を求められたため、変更された教材「") + ToWx(save.targetText) +
                          WxLiteral(u8"」を保存せずに終了します。回復用のコピーも残せませんでした。"));
    }
}

/// What an end that may call no window keeps: the bytes of a save that could not end, or else the
/// copy the keeper holds, told unless told already; and the private temporary folder removed.
/// Any thread. changesNow, where the material could be read (the user-interface thread, which has
/// kept it as it stands), is its ChangeCount: the bytes of a save made before a change that came
/// while the save asked are older than the copy, and give way to it.
void KeepWithoutWindow(RecoveryKeeper& keeper, const std::filesystem::path& temp, bool told,
                       std::optional<std::uint64_t> changesNow = std::nullopt) {
    std::optional<SaveBytes> save = SaveUnderWay::Written();
    if (save && changesNow && save->changes != *changesNow) save.reset();
    std::error_code ec;
    if (!temp.empty()) std::filesystem::remove_all(temp, ec);
    if (save) {
        KeepSavesBytes(keeper, *save);
    } else if (told) {
        return;
    } else if (const auto kept = keeper.Current()) {
        TellOnErrorOutput(KeptText(KeptName(kept->origin), kept->folder));
    } else if (const auto earlier = keeper.LastWritten()) {
        // The last bytes are not written yet: the copy before them stands.
        TellEarlierCopy(KeptName(earlier->origin), *earlier);
    }
}

}  // namespace

wxBEGIN_EVENT_TABLE(KXAuthorWxApp, wxApp)
    EVT_MENU(ID_FILE_NEW, KXAuthorWxApp::OnFileNewCommand)
    EVT_MENU(ID_FILE_OPEN, KXAuthorWxApp::OnFileOpenCommand)
    EVT_MENU(ID_FILE_CLOSE, KXAuthorWxApp::OnFileCloseCommand)
    EVT_MENU(ID_FILE_SAVE, KXAuthorWxApp::OnFileSaveCommand)
    EVT_MENU(ID_FILE_SAVE_AS, KXAuthorWxApp::OnFileSaveAsCommand)
    EVT_MENU_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + CKXAuthorApp::RECENT_FILE_COUNT - 1,
                   KXAuthorWxApp::OnRecentFileCommand)
    EVT_MENU(ID_APP_EXIT, KXAuthorWxApp::OnAppExitCommand)
    EVT_MENU(ID_FILE_SAVE_AS_WEB, KXAuthorWxApp::OnSaveAsWebPageCommand)
    EVT_MENU(ID_FILE_SAVE_AS_P2P, KXAuthorWxApp::OnSaveAsP2PCommand)
    EVT_MENU(ID_EDIT_TREE_FIND, KXAuthorWxApp::OnEditTreeFindCommand)
    EVT_MENU(ID_FILE_SAVE_AS_WEB_FTP, KXAuthorWxApp::OnSaveAsWebPageByFtpCommand)
    EVT_MENU(ID_OPTIONS_FTP_PATH, KXAuthorWxApp::OnFtpPathSettingsCommand)
    EVT_MENU(ID_OPTIONS_SELECT_CONTROLS, KXAuthorWxApp::OnOptionsSelectControlsCommand)
    EVT_MENU(ID_FILE_OPEN_TEMPLATE, KXAuthorWxApp::OnOpenTemplateCommand)
    EVT_MENU(ID_FILE_PARTS_EXPORT, KXAuthorWxApp::OnExportPartsCommand)
    EVT_MENU(ID_FILE_PARTS_IMPORT, KXAuthorWxApp::OnImportPartsCommand)
    EVT_MENU(ID_KX_IMPORT_DROPPED_PARTS, KXAuthorWxApp::OnImportDroppedPartsCommand)
    EVT_MENU(ID_TOOLS_ADD_SCORM, KXAuthorWxApp::OnAddScormCommand)
    EVT_MENU(ID_TOOLS_SCORM_FRAME, KXAuthorWxApp::OnScormFrameCommand)
    EVT_MENU(ID_FILE_NEW_WIZARD, KXAuthorWxApp::OnFileNewWizardCommand)
    EVT_MENU(ID_FILE_BATCH_SAVE_WEB, KXAuthorWxApp::OnBatchSaveCommand)
    EVT_MENU(ID_FILE_BATCH_SAVE_WEB_FTP, KXAuthorWxApp::OnBatchSaveCommand)
    EVT_MENU(ID_FILE_BATCH_SAVE_P2P, KXAuthorWxApp::OnBatchSaveCommand)
    EVT_MENU(ID_OPTIONS_QUESTION_LAYOUT, KXAuthorWxApp::OnQuestionLayoutCommand)
    EVT_MENU(ID_FILE_SAVE_AS_DB, KXAuthorWxApp::OnSaveAsDbCommand)
    EVT_MENU(ID_FILE_OPEN_DB, KXAuthorWxApp::OnOpenDbCommand)
wxEND_EVENT_TABLE()

KXAuthorWxApp::KXAuthorWxApp() {
    // The environment is changed here, before the toolkit starts threads of its own that may read
    // it; the browser views' own calls then find it set and change nothing.
    StartBrowsersWithoutAcceleration();
    RegisterHandledCommands({ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_CLOSE, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_APP_EXIT,
                             ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + 1, ID_FILE_MRU_FILE1 + 2, ID_FILE_MRU_FILE1 + 3});
    RegisterHandledCommands({ID_FILE_SAVE_AS_WEB, ID_FILE_SAVE_AS_P2P});
    RegisterHandledCommands({ID_EDIT_TREE_FIND});
    RegisterHandledCommands({ID_FILE_SAVE_AS_WEB_FTP, ID_OPTIONS_FTP_PATH});
    RegisterHandledCommands({ID_OPTIONS_SELECT_CONTROLS});
    RegisterHandledCommands({ID_FILE_OPEN_TEMPLATE, ID_FILE_PARTS_EXPORT, ID_FILE_PARTS_IMPORT});
    RegisterHandledCommands({ID_TOOLS_ADD_SCORM, ID_TOOLS_SCORM_FRAME});
    RegisterHandledCommands({ID_FILE_NEW_WIZARD, ID_OPTIONS_QUESTION_LAYOUT});
    RegisterHandledCommands({ID_FILE_SAVE_AS_DB, ID_FILE_OPEN_DB});
    RegisterHandledCommands({ID_FILE_BATCH_SAVE_WEB, ID_FILE_BATCH_SAVE_WEB_FTP, ID_FILE_BATCH_SAVE_P2P});
}

KXAuthorWxApp::~KXAuthorWxApp() {
    m_host.SetFrame(nullptr);
    m_doc.reset();  // before the state it refers to
}

void KXAuthorWxApp::SetArguments(std::vector<std::string> arguments) {
    m_arguments = std::move(arguments);
    m_bArgumentsGiven = true;
}

void KXAuthorWxApp::SetProgramFolder(std::string folder) { m_strProgramFolder = std::move(folder); }

bool KXAuthorWxApp::Initialize(int& argc, wxChar** argv) {
    UseJapaneseLocaleWhereInstalled();
    return wxApp::Initialize(argc, argv);
}

bool KXAuthorWxApp::OnInit() {
    // The base class's command-line parser is not used: the program reads its own switches.
    SetAppName(wxString(kProgram.data(), kProgram.size()));
    SetVendorName("TAVRIN");
    SetAppDisplayName(AppTitle());
    UseJapaneseToolkitTexts();
    m_toolTips = std::make_unique<CToolTipGuard>();
    m_wheel = std::make_unique<CWheelPastControls>();
    m_commandWaits = std::make_unique<CCommandWaitGuard>();
    m_dialogs = std::make_unique<CProgramDialogs>([this]() -> wxWindow* { return GetMainFrame(); });
    if (InitInstance()) return true;
    // A failed start ends as an exit does: the main window goes, the temporary files too.
    if (m_frame) m_frame->Close(true);
    if (m_app) m_app->ExitInstance();
    return false;
}

bool KXAuthorWxApp::InitInstance() {
    // The settings: the profile of the program, the recent files, the preferences, the four
    // answer options and the default browser. Passwords live in the desktop's secret store.
    TraceStartup("init start");
    // Settings that cannot be stored are told over the main window if there is one: a setting
    // that a dialog keeps or the window's place at the end.
    const auto tellNotStored = [this] {
        // At an end asked for from outside (a log-out) nobody answers a window, and the end
        // would wait for one until its bound: the error output says it.
        if (g_endingOnSignal) {
            TellOnErrorOutput(SettingsNotStoredText(kProgram, m_profile->LockFileNotOpened()));
            return;
        }
        TellSettingsNotStored(m_frame.get(), kProgram, AppTitle(), m_profile->LockFileNotOpened());
    };
    // Lines of the file that could not be read are told once, over the main window once it
    // stands at its kept place.
    const auto mainWindowPlaced = [this] { return !m_frame || m_frame->StandsAtItsKeptPlace(); };
    const auto tellNotRead = [this, mainWindowPlaced](const ProfileReadProblems& problems) {
        TellSettingsNotReadLater([this]() -> wxWindow* { return m_frame.get(); }, kProgram, problems, AppTitle(),
                                 mainWindowPlaced);
    };
    // A settings folder that takes no locks is told once, the same way.
    const auto tellNotLocked = [this, mainWindowPlaced] {
        TellSettingsLater([this]() -> wxWindow* { return m_frame.get(); }, SettingsNotLockedText(kProgram), AppTitle(),
                          mainWindowPlaced);
    };
    m_profile = OpenUserProfile(kProgram, tellNotStored, tellNotRead, tellNotLocked);
    // Reading a missing setting writes its default: a first start writes many, stored together
    // when the start ends (and told when they cannot be).
    const ProfileWriteHold defaults(*m_profile, tellNotStored);
    TraceStartup("profile");
    // A silent service does not freeze the windows and nothing else runs while it is waited
    // for; the keyring's prompt is waited for as long as the author takes.
    m_secrets = OpenSecretStore([](const std::function<bool()>& ready) { CommandWait(WaitLets::Painting).Until(ready); },
                                WaitForKeyringPrompt);
    TraceStartup("secret store");
    m_app = std::make_unique<CKXAuthorApp>(*m_profile, m_host, *m_secrets);
    m_host.SetAppState(m_app.get());
    m_app->SetProgramFolder(m_strProgramFolder.empty() ? PathText(ProgramFolder()) : m_strProgramFolder);
    m_app->SetMyDocumentsFolder(FromWx(wxStandardPaths::Get().GetDocumentsDir()));
    TraceStartup("app state");
    m_app->LoadStartupSettings();

    // The one document; its main window is made by the first new or open command.
    m_doc = std::make_unique<CKXAuthorDoc>(*m_app);
    m_doc->SetPageOutput(&m_pageOutput);
    m_doc->SetOutputDialogs(&m_outputDialogs);
    m_dbDialogs = std::make_unique<WxDbMaterialDialogs>(*m_app);
    m_doc->SetDbMaterialDialogs(m_dbDialogs.get());
    m_logoutHold = std::make_unique<LogoutHold>(std::string(kProgram));
    m_keeper = std::make_shared<RecoveryKeeper>();
    // The first copy that cannot be kept is told while there is time to save.
    m_keeper->SetOnFirstFailure([this](int error) { CallAfter([this, error] { TellCopyNotKept(error); }); });
    // The bytes of a save that writes into another account's file in place are the recovery copy,
    // on the disk, before the file's first byte is written over: a kill or a power cut during
    // that write leaves them whole for the next start to offer. A copy not there within the
    // bound (a home slow or full) stops the save with the file untouched. The windows paint
    // while it is waited for.
    m_inPlaceKeeping = std::make_unique<InPlaceKeeping>(
        m_keeper, [](const std::function<bool()>& ready) { CommandWait(WaitLets::Painting).Until(ready); });
    SetInPlaceLockWait(&m_fileLockWait);
    m_host.SetMaterialReplaced([this] { OnMaterialReplaced(); });
    m_keepTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { KeepRecoveryCopyCurrent(); }, m_keepTimer.GetId());
    // Every change of the material, and every save, ends in the idle time that follows it.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        const bool modified = m_doc && m_doc->IsModified();
        const bool replaced = std::exchange(m_bMaterialReplaced, false);
        if (modified == m_bMaterialModified) return;
        m_bMaterialModified = modified;
        OnMaterialModified(modified);
        // A material that comes changed (the wizard's, one whose item levels the open mended)
        // is kept at once: no earlier look of the keeper's stands for it. One opened from a
        // recovery copy is kept there already.
        if (modified && replaced && !m_recoveryCopy) KeepRecoveryCopyCurrent();
    });
    BindDocumentCommands(*this, *m_doc);
    TraceStartup("startup settings");
    BindDbSettingsCommands(*this, *m_app, *m_secrets);

    if (!m_bArgumentsGiven) {
        for (int i = 1; i < argc; ++i) {
            const wxScopedCharBuffer utf8 = argv[i].utf8_str();
            m_arguments.emplace_back(utf8.data(), utf8.length());
        }
    }
    m_commandLine = ParseCommandLine(m_arguments);
    if (m_commandLine.m_bRunEmbedded || m_commandLine.m_bRunAutomated) {
        m_bRunWithoutWindow = true;  // no automation here: end without a window
        return true;
    }

    TraceStartup("document and commands");
    if (!m_app->CheckSupportFiles()) return false;
    CSplashWindow::EnableSplashScreen(m_commandLine.m_bShowSplash);

    std::string preview;
    if (!m_app->CreateTempHtmlFile(preview)) {
        m_host.ShowMessage(Cp932Literal(u8"テンポラリ ファイルの作成に失敗しました。"), MessageIcon::Error);
        return false;
    }
    m_app->SetPreviewFilePath(preview);

    // A document named on the command line opens in a main window that already holds a new one
    // (a document that does not open leaves it). The views show the new material only then:
    // the open shows the document in them.
    TraceStartup("support files, temp");
    if (m_commandLine.m_nShellCommand == CommandLineInfo::ShellCommand::FileOpen &&
        (MainFrame() == nullptr || !m_doc->OnFileNew())) {
        return false;
    }
    TraceStartup("new document");
    if (!ProcessShellCommand(m_commandLine)) return false;

    TraceStartup("open document");
    RestoreWindowPlacement();
    CMainFrame* frame = MainFrame();
    if (frame == nullptr) return false;
    EndWhenTheSessionAsks();
    m_keepTimer.Start(static_cast<int>(std::chrono::milliseconds(KeepInterval()).count()));
    TraceStartup("placement");
    ShowMainWindowAtItsSize(*frame);
    frame->Update();
    TraceStartup("shown");
    AcceptDroppedFilesUnlessHeld(*frame);
    if (const std::string& unheld = m_commandLine.m_strUnheldFileName; !unheld.empty()) {
        // A window closed meanwhile ends the program as its close does: nothing more is asked.
        if (!StandInPlaceForAQuestion()) return true;
        wxMessageDialog box(frame, PathNotHeldMessage(wxString::FromUTF8(unheld), CharsWithoutCp932Form(unheld, true)),
                            AppTitle(), wxOK | wxICON_EXCLAMATION);
        box.ShowModal();
    }
    OfferRecoveryCopies();

    TraceStartup("before controls");
    m_app->LoadEnabledControls();
    m_app->LoadControlList(m_app->m_controlList, true);
    TraceStartup("control list");
    m_app->LoadDefaultItems();
    // Reading the server settings once writes every missing one with its default.
    m_app->LoadServerSettingDefaults();
    TraceStartup("server settings");
    m_app->LoadCustomColors(m_app->m_customColors);
    TraceStartup("init end");
    return true;
}

void KXAuthorWxApp::EndWhenTheSessionAsks() {
    EndOnSignal::Steps steps;
    // A changed material is never saved over the author's file unasked: it is kept as a
    // recovery copy, which the next start offers, and the error output says so.
    steps.tell = [this] { KeepChangedMaterial(); };
    steps.close = [this] {
        g_endingOnSignal = true;
        if (m_frame) m_frame->Close(true);
    };
    // Inside a dialog or a wait the stack cannot be left in order: what the exit keeps is kept
    // here, and the process ends.
    steps.endNow = [this] {
        g_endingOnSignal = true;
        // The desktop's keyring prompt is withdrawn, not left up for a program that is gone.
        DismissSecretPrompts();
        if (m_frame) m_frame->SaveWindowPlacement();
        if (m_app) m_app->ExitInstance();
        StoreAllSettingsBeforeEnd(TellAtEnd::Stderr);
        m_profile.reset();
    };
    // The private temporary folder: the one the preview page was made in at start.
    const std::string preview = m_app ? m_app->GetPreviewFilePath() : std::string();
    std::filesystem::path temp = preview.empty() ? std::filesystem::path() : NativePath(preview).parent_path();
    steps.lastResort = [keeper = m_keeper, temp] {
        TellOnErrorOutput(WxLiteral(u8"終了の処理が時間内に終わらなかったため、そのまま終了します。"));
        // The user-interface thread, which alone may read the material, does not answer: what
        // the keeper holds is what is kept.
        KeepWithoutWindow(*keeper, temp, false);
    };
    steps.displayLost = [this, temp] {
        g_endingOnSignal = true;
        TellOnErrorOutput(WxLiteral(u8"画面との接続が切れたため、そのまま終了します。"));
        // Only the user-interface thread may read the material; elsewhere what the keeper has.
        const bool here = wxIsMainThread();
        if (here) KeepChangedMaterial();
        KeepWithoutWindow(*m_keeper, temp, here,
                          here && m_doc ? std::optional<std::uint64_t>(m_doc->ChangeCount()) : std::nullopt);
    };
    m_endOnSignal = std::make_unique<EndOnSignal>(std::move(steps), kEndBound);
}

RecoveryOrigin KXAuthorWxApp::MaterialOrigin() const {
    // A database material belongs to no file of the author's: its copy opens as a new material.
    const std::string original = m_app->m_bDbMaterial != 0 ? std::string() : m_doc->GetPathName();
    // The author's file as the material knew it: a save of the copy over other bytes asks.
    const CKXAuthorDoc::FileAsKnown& known = m_doc->m_fileAsKnown;
    const std::string digest = !original.empty() && known.path == original ? known.digest : std::string();
    return {original, m_doc->GetTitle(), {}, digest};
}

void KXAuthorWxApp::KeepRecoveryCopyCurrent(bool beforeLongStep) {
    if (!m_doc || !m_app || !m_keeper || !m_doc->IsModified()) return;
    if (!beforeLongStep && EndOnSignal::InsideALoop()) return;
    std::string bytes;
    try {
        bytes = MaterialSnapshot(*m_doc);
    } catch (const std::exception&) {
        return;  // tried again at the next look
    }
    const std::size_t hash = std::hash<std::string>{}(bytes);
    // Handed again when the last write did not end well.
    if (hash != m_keptHash || !m_keeper->Current()) {
        m_keptHash = hash;
        m_keeper->Keep(std::move(bytes), MaterialOrigin());
    }
    // The copy the material came from gave way to the one kept now.
    if (m_recoveryCopy && m_keeper->Current()) {
        m_recoveryCopy->Remove();
        m_recoveryCopy.reset();
    }
}

void KXAuthorWxApp::KeepChangedMaterial() {
    if (!m_doc || !m_app || !m_keeper) return;
    if (!m_doc->IsModified()) {
        LetCopiesOfTheSavedMaterialGo();
        return;
    }
    const std::string name = MaterialName(*m_doc, *m_app);
    std::optional<std::filesystem::path> copy;
    try {
        m_keeper->Keep(MaterialSnapshot(*m_doc), MaterialOrigin());
        m_keptHash.reset();
        copy = m_keeper->WaitWritten(std::chrono::steady_clock::now() + kCopyAtEndBound);
    } catch (const std::exception&) {
        copy.reset();
    }
    if (!copy) {
        // A home too slow for the last changes: the copy written before them stands.
        if (const auto earlier = m_keeper->LastWritten()) {
            TellEarlierCopy(name, *earlier);
            return;
        }
        TellOnErrorOutput(WxLiteral(u8"終了を求められたため、変更された教材「") + ToWx(name) +
                          WxLiteral(u8"」を保存せずに終了します。回復用のコピーも残せませんでした。"));
        return;
    }
    // The copy the material came from gave way to the new one.
    if (m_recoveryCopy) m_recoveryCopy->Remove();
    m_recoveryCopy.reset();
    TellOnErrorOutput(KeptText(name, *copy));
}

void KXAuthorWxApp::LetCopiesOfTheSavedMaterialGo() {
    // An end that comes after a save (or a give-up) and before the idle time that lets the copies
    // go: none of the material before it stays to be offered as work not saved.
    if (m_recoveryCopy) m_recoveryCopy->Remove();
    m_recoveryCopy.reset();
    m_keeper->Drop();
    m_keptHash.reset();
    static_cast<void>(m_keeper->WaitWritten(std::chrono::steady_clock::now() + kCopyAtEndBound));
}

void KXAuthorWxApp::OfferRecoveryCopies() {
    std::optional<HeldRecoveryCopy> chosen =
        AskAboutRecoveryCopies(m_frame.get(), [this] { return StandInPlaceForAQuestion(); });
    if (!chosen) return;
    CMainFrame* frame = MainFrame();
    if (frame == nullptr || !m_doc->SaveModified()) return;
    m_doc->SetModifiedFlag(false);
    const bool opened = OpenRecoveryCopy(*m_doc, chosen->Copy());
    frame->OnInitialUpdate();
    frame->UpdateTitle(false);
    // A copy that could not be read stays, for the author to decide at the next start.
    if (opened) m_recoveryCopy = std::move(chosen);
}

void KXAuthorWxApp::OnMaterialModified(bool modified) {
    if (modified) {
        // The material's name as the desktop's log-out question shows it: its file's or title.
        if (m_logoutHold) m_logoutHold->Hold(ToUtf8(m_doc->GetTitle()));
        return;
    }
    if (m_logoutHold) m_logoutHold->Release();
    if (m_recoveryCopy) m_recoveryCopy->Remove();
    m_recoveryCopy.reset();
    if (m_keeper) m_keeper->Drop();
    m_keptHash.reset();
}

void KXAuthorWxApp::TellCopyNotKept(int error) {
    if (g_endingOnSignal || m_bEnding) return;  // the end tells on the error output
    // A word that needs no answer: told at once in the main window's notice bar, which takes no
    // keys and stops no command, and stands until the author closes it.
    wxString text = WxLiteral(u8"教材の回復用のコピーを残せません。このままプログラムが異常終了したり、"
                              u8"強制終了されたりすると、保存していない変更は失われます。"
                              u8"変更はこまめに保存してください。\n\n回復用のコピーの保存先: ") +
                    ToWx(PathText(RecoveryCopiesFolder()));
    const std::string reason = FileFailureReason(error);
    if (!reason.empty()) text += WxLiteral(u8"\n理由: ") + ToWx(reason);
    TellNotice(m_frame.get(), text, wxICON_WARNING);
}

void KXAuthorWxApp::OnMaterialReplaced() {
    // What was kept of the material going is of no use to the next: a copy of it offered after
    // a crash would come back over the author's file, which the author chose not to change.
    if (m_logoutHold) m_logoutHold->Release();
    m_bMaterialModified = false;
    m_bMaterialReplaced = true;
    if (m_recoveryCopy) m_recoveryCopy->Remove();
    m_recoveryCopy.reset();
    if (m_keeper) m_keeper->Drop();
    m_keptHash.reset();
}

int KXAuthorWxApp::OnRun() {
    if (m_bRunWithoutWindow) return 0;
    return wxApp::OnRun();
}

int KXAuthorWxApp::FilterEvent(wxEvent& event) {
    return CSplashWindow::PreTranslateAppMessage(event) ? Event_Processed : wxApp::FilterEvent(event);
}

void KXAuthorWxApp::StoreAllSettingsBeforeEnd(TellAtEnd tell) {
    // The program's settings and the batch-save settings follow one rule: what waits for another
    // program's lock is stored in one bounded wait, and what is left is named together.
    std::vector<PendingStore*> stores = {&BatchSettingsPending()};
    if (m_profile) stores.insert(stores.begin(), m_profile.get());
    PendingStores all(std::move(stores));
    StoreSettingsBeforeEnd(all, kProgram, AppTitle(), tell);
}

int KXAuthorWxApp::OnExit() {
    // A material from a recovery copy that was saved, or given up at the question of the close,
    // just before the end. After a signal, the copy the end wrote took its place (or, when none
    // could be written, it stays).
    if (m_recoveryCopy && !g_endingOnSignal) m_recoveryCopy->Remove();
    m_recoveryCopy.reset();
    // So is the copy kept while it was changed; after a signal, it is what the end kept.
    m_keepTimer.Stop();
    m_bEnding = true;
    if (m_keeper) m_keeper->SetOnFirstFailure({});
    m_inPlaceKeeping.reset();
    SetInPlaceLockWait(nullptr);
    if (m_keeper && !g_endingOnSignal) m_keeper->Drop();
    if (m_app) m_app->ExitInstance();
    // The settings that wait for another program's store are stored or named, in a bounded wait;
    // after a signal no window waits for the author.
    StoreAllSettingsBeforeEnd(g_endingOnSignal ? TellAtEnd::Stderr : TellAtEnd::Window);
    static_cast<void>(WaitUntilNoSaneSession(SANE_END_WAIT));
    return wxApp::OnExit();
}

bool KXAuthorWxApp::ProcessShellCommand(const CommandLineInfo& info) {
    switch (info.m_nShellCommand) {
        case CommandLineInfo::ShellCommand::FileNew:
            return OnFileNew();
        case CommandLineInfo::ShellCommand::FileOpen:
            // A file that cannot be opened has told why and left a new empty material: the
            // program runs on with it.
            static_cast<void>(OpenDocumentFile(info.m_strFileName));
            return m_frame.get() != nullptr;
    }
    return false;
}

void KXAuthorWxApp::RestoreWindowPlacement() {
    CMainFrame* frame = MainFrame();
    if (frame == nullptr) return;
    switch (m_app->GetWindowShowState()) {
        case 3: frame->Maximize(); break;
        case kShowStateMinimised: frame->Iconize(); break;
        default: break;
    }
}

bool KXAuthorWxApp::StandInPlaceForAQuestion() {
    CMainFrame* frame = m_frame.get();
    if (frame == nullptr) return false;
    // Over a window that starts minimised the question comes minimised with it: nothing waits.
    if (m_app->GetWindowShowState() == kShowStateMinimised) return true;
    WaitUntilMainWindowStandsInItsPlace(*frame, [frame] { return frame->StandsAtItsKeptPlace(); });
    // An end asked for meanwhile (the window manager's close, the session's end) may have taken
    // the window.
    return m_frame.get() != nullptr;
}

CMainFrame* KXAuthorWxApp::MainFrame() {
    if (!m_frame) {
        auto* frame = new CMainFrame(*m_app, *m_doc);
        if (!frame->IsOk()) {
            frame->Destroy();
            m_host.ShowMessage(Cp932Literal(u8"メイン ウィンドウのメニューとツール バー (ui/KXAuthor.xrc) を読み込めませんでした。"),
                               MessageIcon::Error);
            return nullptr;
        }
        m_frame = frame;
        m_host.SetFrame(frame);
        SetTopWindow(frame);
    }
    return m_frame.get();
}

bool KXAuthorWxApp::OnFileNew() {
    CMainFrame* frame = MainFrame();
    if (frame == nullptr) return false;
    // Cancelled at the question about the open material, the command leaves the material, the
    // wizard's outline waiting for it, and the views (selection, scrolling, form) as they were.
    if (!m_doc->SaveModified()) {
        m_app->m_newDocOutline.BuildPending = 0;
        return false;
    }
    m_doc->SetModifiedFlag(false);
    const bool made = m_doc->OnFileNew();
    frame->OnInitialUpdate();
    return made;
}

bool KXAuthorWxApp::OpenDocumentFile(const std::string& path) {
    CMainFrame* frame = MainFrame();
    if (frame == nullptr) return false;
    // Cancelled at the question about the open material, nothing changes, the views included.
    if (!m_doc->SaveModified()) return false;
    m_doc->SetModifiedFlag(false);
    const bool opened = m_doc->OpenDocumentFile(path);
    // A refused file leaves a new empty material, which the views show as well.
    frame->OnInitialUpdate();
    return opened;
}

void KXAuthorWxApp::OnFileNewCommand(wxCommandEvent&) { OnFileNew(); }

void KXAuthorWxApp::OnFileOpenCommand(wxCommandEvent&) {
    // The folder of the material open now; for a new material, the folder Open chose from last
    // (kept in the settings, also after 閉じる and in a later run), else the documents folder.
    LastFileFolder lastChosen(m_profile.get(), "Material");
    const std::string openFolder = CKXAuthorApp::GetFolderPart(m_doc->GetPathName());
    const wxString folder = openFolder.empty() ? lastChosen.Folder() : FileDialogFolder(ToWx(openFolder));
    wxFileDialog dialog(m_frame.get(), WxLiteral(u8"開く"), folder, wxEmptyString,
                        WxLiteral(u8"Kexomind Author ファイル (*.kxa)|*.kxa|すべてのファイル (*.*)|*"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    lastChosen.Keep(dialog.GetPath());
    if (const std::optional<std::string> path = PathTextFromWx(dialog.GetPath(), m_frame.get())) {
        OpenDocumentFile(*path);
    }
}

void KXAuthorWxApp::OnFileCloseCommand(wxCommandEvent&) {
    if (m_doc->OnFileClose() && m_frame) m_frame->OnInitialUpdate();
}

void KXAuthorWxApp::OnFileSaveCommand(wxCommandEvent&) {
    m_doc->OnFileSave();
    if (m_frame) m_frame->UpdateTitle(false);
}

void KXAuthorWxApp::OnFileSaveAsCommand(wxCommandEvent&) {
    m_doc->OnFileSaveAs();
    if (m_frame) m_frame->UpdateTitle(false);
}

void KXAuthorWxApp::OnRecentFileCommand(wxCommandEvent& event) {
    const auto entry = static_cast<std::size_t>(event.GetId() - ID_FILE_MRU_FILE1);
    if (entry >= m_app->m_recentFiles.size()) return;
    const std::string path = m_app->m_recentFiles[entry];
    // The question about the open material comes first: cancelled, the material and the list
    // stay as they are. Otherwise the material is saved or given up, and the open asks no more.
    if (!m_doc->SaveModified()) return;
    m_doc->SetModifiedFlag(false);
    // Only a recent file that does not open leaves the list.
    if (!OpenDocumentFile(path)) {
        m_app->RemoveFromRecentFileList(path);
        if (m_frame) m_frame->ShowRecentFiles();
    }
}

void KXAuthorWxApp::OnAppExitCommand(wxCommandEvent&) {
    if (m_frame) m_frame->Close();
}

void KXAuthorWxApp::OnSaveAsWebPageCommand(wxCommandEvent&) { m_doc->OnSaveAsWebPage(); }

void KXAuthorWxApp::OnSaveAsP2PCommand(wxCommandEvent&) { m_doc->OnSaveAsP2PMaterial(); }

void KXAuthorWxApp::OnEditTreeFindCommand(wxCommandEvent&) { OnEditTreeFind(*m_doc); }

void KXAuthorWxApp::OnSaveAsWebPageByFtpCommand(wxCommandEvent&) {
    // The copy window holds the main window, whose controls lose the keys meanwhile.
    const std::optional<CMainFrame::KeysPlace> keys =
        m_frame ? std::optional(m_frame->NoteKeysPlace()) : std::nullopt;
    CFtpSaveCommand command(*m_doc, m_ftpDialogs);
    command.SetConnectOptions(m_ftpDialogs.ConnectOptions());
    command.OnSaveAsWebPageByFtp();
    if (m_frame && keys) m_frame->GiveKeysBack(*keys);
}

void KXAuthorWxApp::OnFtpPathSettingsCommand(wxCommandEvent&) {
    CFtpSaveCommand command(*m_doc, m_ftpDialogs);
    command.OnFtpPathSettings();
}

void KXAuthorWxApp::OnOptionsSelectControlsCommand(wxCommandEvent&) {
    OnOptionsSelectControls(m_frame.get(), *m_app);
}

void KXAuthorWxApp::OnOpenTemplateCommand(wxCommandEvent&) {
    using Result = PartsFileCommands::TemplateResult;
    if (m_partsCommands.OpenTemplate(*m_doc, *m_pPartsDialogs) == Result::Ended) return;
    // The template's material, or the new empty one a failed open left, in the views.
    if (m_frame) m_frame->OnInitialUpdate();
}

void KXAuthorWxApp::OnExportPartsCommand(wxCommandEvent&) {
    static_cast<void>(m_partsCommands.ExportParts(*m_doc, *m_pPartsDialogs));
}

void KXAuthorWxApp::OnImportPartsCommand(wxCommandEvent&) { m_partsCommands.ImportParts(*m_doc, *m_pPartsDialogs); }

void KXAuthorWxApp::OnImportDroppedPartsCommand(wxCommandEvent&) { PartsFileCommands::ImportDroppedParts(*m_doc); }

void KXAuthorWxApp::OnAddScormCommand(wxCommandEvent&) { OnAddScormToHtml(m_frame.get(), *m_app); }

void KXAuthorWxApp::OnScormFrameCommand(wxCommandEvent&) { OnCreateScormFrame(m_frame.get(), *m_app); }
void KXAuthorWxApp::OnFileNewWizardCommand(wxCommandEvent&) { OnFileNewWizard(*m_app, m_frame.get()); }

void KXAuthorWxApp::OnBatchSaveCommand(wxCommandEvent& event) {
    WxBatchSaveWindows windows(*this, m_nBatchPauseMs);
    CBatchSaveCommand command(*m_doc, windows, m_ftpDialogs);
    command.SetConnectOptions(m_ftpDialogs.ConnectOptions());
    switch (event.GetId()) {
        case ID_FILE_BATCH_SAVE_WEB: command.OnBatchSaveAsWebPage(); break;
        case ID_FILE_BATCH_SAVE_WEB_FTP: command.OnBatchSaveByFtp(); break;
        default: command.OnBatchSaveAsP2PMaterial(); break;
    }
    // The progress window held the main window, whose controls lost the keys; the batch ends with
    // a material shown afresh, which starts with them in the tree.
    if (m_frame) m_frame->GiveKeysBack(CMainFrame::KeysPlace{});
}

void KXAuthorWxApp::OnQuestionLayoutCommand(wxCommandEvent&) { OnOptionsQuestionLayout(*m_doc); }

void KXAuthorWxApp::OnSaveAsDbCommand(wxCommandEvent&) {
    // Its check of a large category's page files may take longer than an end may wait.
    KeepRecoveryCopyCurrent(true);
    m_doc->OnSaveAsDbMaterial();
    if (m_frame) m_frame->UpdateTitle(false);
}

void KXAuthorWxApp::OnOpenDbCommand(wxCommandEvent&) {
    if (MainFrame() == nullptr) return;
    m_doc->OnOpenDbMaterial();
    if (m_frame) m_frame->UpdateTitle(false);
}

int RunWithoutWindow() {
    // No window to tell it in.
    const std::unique_ptr<Profile> profile =
        OpenUserProfile(kProgram, {}, [](const ProfileReadProblems& problems) {
            std::cerr << kProgram << ": " << SettingsNotReadText(kProgram, problems).utf8_string() << '\n';
        });
    bool stored = true;
    {
        const ProfileWriteHold defaults(*profile, [&stored] { stored = false; });
        QuietDocumentHost host;
        CKXAuthorApp app(*profile, host);
        app.LoadStartupSettings();
    }
    // Defaults that wait for another program's store: stored, or named on the standard error.
    const bool flushed = StoreSettingsBeforeEnd(*profile, kProgram, AppTitle(), TellAtEnd::Stderr);
    if (stored) return flushed ? 0 : 1;
    // No window to tell it in.
    std::cerr << kProgram << ": " << SettingsNotStoredText(kProgram, profile->LockFileNotOpened()).utf8_string() << '\n';
    return 1;
}

}  // namespace kx
