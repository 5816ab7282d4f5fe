// The program started as a whole under a virtual display: start-up with a document, the refusal
// without a support file, a damaged document that leaves an empty material, the embedded start,
// settings the start cannot store, and the messages, timers and commands of the running main
// window. Each case runs the program
// once, in a process of its own.
#include <gtest/gtest.h>

#include <chrono>

#include <sys/wait.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "document/kx_message_ids.h"
#include "document/kx_author_app.h"
#include "forms/root_name_form.h"
#include "gui/dialog_placement.h"
#include "gui/event_pump.h"
#include "path/file_lock.h"
#include "path/file_lock_test_support.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/kx_author_wx_app.h"
#include "shell/kx_message_event.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/screen_observer_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"
#include "shell/window_manager_test_support.h"
#include "shell/wx_document_host.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

// Last: its macros would clash with the names above.
#include <X11/Xlib.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::IniValues;
using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ReadIni;

/// Starts the program of $KX_TEST_PROGRAM_DIR in a process of its own with arguments, without a
/// display when withoutDisplay is set, its error output into errorFile when one is given, with
/// the variables env ("NAME=value") set; the child process's id, or -1.
pid_t SpawnProgram(const std::vector<std::string>& arguments, bool withoutDisplay, const fs::path& errorFile = {},
                   const std::vector<std::string>& env = {}) {
    const char* programDir = std::getenv("KX_TEST_PROGRAM_DIR");
    if (programDir == nullptr) return -1;
    std::vector<std::string> texts = {std::string(programDir) + "/KXAuthor"};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    const pid_t child = ::fork();
    if (child == 0) {
        if (withoutDisplay) ::unsetenv("DISPLAY");
        for (const std::string& variable : env) ::putenv(const_cast<char*>(variable.c_str()));
        if (!errorFile.empty()) {
            const int errors = ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (errors < 0 || ::dup2(errors, STDERR_FILENO) < 0) ::_exit(126);
        }
        std::vector<char*> argv;
        for (std::string& t : texts) argv.push_back(t.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return child;
}

IniValues FirstStartValues(const std::string& documentPath) {
    std::map<std::string, std::string> white;
    for (int i = 0; i < 16; ++i) white["C" + std::to_string(i)] = "16777215";
    return {
        {"Recent File List", {{"File1", documentPath}}},
        {"Auto Preview", {{"Switch", "1"}, {"Sound", "0"}, {"Match", "1"}}},
        {"Web Safe Colors", {{"Enable", "0"}}},
        {"Local File Check", {{"Enable", "1"}}},
        {"Update Flag", {{"V252R06", "1"}, {"Script 31004", "1"}}},
        {"Answer Details Save", {{"Enable", "0"}}},
        {"Seigo Disp", {{"Enable", "0"}}},
        {"All Check Box", {{"Enable", "0"}}},
        {"Click Answer Rect", {{"Enable", "0"}}},
        {"Project", {{"Type", "0"}}},
        {"Content ID", {{"Sequential", "2"}}},  // the new document made before the open
        {"Window Position",
         {{"Left", "22"}, {"Top", "22"}, {"Right", "1002"}, {"Bottom", "722"}, {"Position", "1"}}},
        {"Pain Size", {{"Width", "224"}, {"Height", "360"}}},
        {"Enable Control", {{"Count", "0"}}},
        {"Default Item", {{"Count", "4"}, {"N0", "3"}, {"N1", "4"}, {"N2", "5"}, {"N3", "9"}}},
        {"P2P", {{"Computer", ""}, {"User", "KXAUser"}, {"Default Folder", ""}, {"DB Engine", "0"}}},
        {"DB", {{"Connection", ""}, {"Path", ""}, {"Transaction", "1"}}},
        {"Custom Colors", white},
    };
}

TEST(ShellStartup, OpensTheDocumentOfTheCommandLineAndLeavesOnlyItsSettings) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "教材.kxa";
    testing::WriteDocumentWithItems(document, 12);
    MessageRecorder messages;

    bool shown = false, placed = false;
    std::string title;
    std::string path;
    std::size_t items = 0;
    std::string preview;
    bool previewFolderPrivate = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        // As the author sees it once it stands at its first place (the window manager may put it
        // elsewhere first, and the program moves it there).
        placed = testing::WaitUntil(
            [&] { return ShownPlace(*app.GetMainFrame()).GetPosition() == wxPoint(22, 22); });
        shown = app.GetMainFrame()->IsShown();
        title = FromWx(app.GetMainFrame()->GetTitle());
        path = app.GetDocument()->GetPathName();
        items = app.GetDocument()->m_items.size();
        preview = app.GetAppState()->GetPreviewFilePath();
        const fs::perms perms = fs::status(NativePath(preview).parent_path()).permissions();
        previewFolderPrivate = (perms & fs::perms::all) == fs::perms::owner_all;
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(run.frameAfterInit);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(placed);
    EXPECT_EQ(title, Cp932Literal(u8"教材.kxa - Kexomind Author"));
    EXPECT_EQ(path, PathText(document));
    EXPECT_EQ(items, 13u);
    EXPECT_TRUE(preview.starts_with(PathText(run.temp)));
    EXPECT_TRUE(previewFolderPrivate);
    EXPECT_EQ(ReadIni(run.IniFile()), FirstStartValues(document.string()));
    EXPECT_TRUE(fs::is_empty(run.temp)) << "a temporary file was left";
}

TEST(ShellStartup, AMissingSupportFileEndsTheStartWithItsList) {
    ProgramRun run;
    MakeProgramFolder(run.program, "supecer1815.gif");
    MessageRecorder messages;
    const int status = run.Start({}, nullptr);

    EXPECT_NE(status, 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.windowsAtMessage[0], 0u) << "no main window behind the message";
    const std::string& text = messages.messages[0];
    EXPECT_TRUE(text.starts_with(PathText(run.program) + "/\n"));
    EXPECT_NE(text.find("supecer1815.gif ...NG...\n"), std::string::npos);
    EXPECT_NE(text.find("KXAuthorIE31004.asp  ...OK...\n"), std::string::npos);
    std::size_t ng = 0;
    for (std::size_t at = text.find("...NG..."); at != std::string::npos; at = text.find("...NG...", at + 1)) ++ng;
    EXPECT_EQ(ng, 1u);
    EXPECT_FALSE(run.frameAfterInit);
    EXPECT_TRUE(fs::is_empty(run.temp));
}

TEST(ShellStartup, ADamagedDocumentOnTheCommandLineLeavesTheProgramRunningWithAnEmptyMaterial) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    // A whole document cut short part-way through its items.
    const fs::path whole = run.root.Sub("whole") / "whole.kxa";
    testing::WriteDocumentWithItems(whole, 12);
    const fs::path bad = run.documents / "bad.kxa";
    fs::copy_file(whole, bad);
    fs::resize_file(bad, fs::file_size(whole) / 2);
    MessageRecorder messages;

    bool shown = false;
    std::size_t items = 0, rows = 0, messagesWhileRunning = 0;
    std::string path, title;
    bool modified = true;
    const int status = run.Start({bad.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        shown = frame.IsShown();
        messagesWhileRunning = messages.messages.size();
        items = app.GetDocument()->m_items.size();
        rows = frame.GetLeftView()->GetCount();
        path = app.GetDocument()->GetPathName();
        modified = app.GetDocument()->IsModified();
        title = FromWx(frame.GetTitle());
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(messagesWhileRunning, 1u);  // the reader's message, and nothing more
    EXPECT_TRUE(run.frameAfterInit);
    EXPECT_TRUE(shown);
    EXPECT_EQ(items, 1u);
    EXPECT_EQ(rows, 1u);
    EXPECT_EQ(path, "");
    EXPECT_FALSE(modified);
    EXPECT_EQ(title, Cp932Literal(u8"無題 - Kexomind Author"));
    EXPECT_TRUE(fs::is_empty(run.temp)) << "the preview page was left";
    const IniValues ini = ReadIni(run.IniFile());
    EXPECT_FALSE(ini.contains("Recent File List")) << "the damaged file entered the recent files";
    EXPECT_TRUE(ini.contains("Window Position"));
}

TEST(ShellStartup, EmbeddedAndAutomatedStartsEndAtOnceWithoutAWindow) {
    for (const char* flag : {"/Embedding", "-Automation"}) {
        SCOPED_TRACE(flag);
        ProgramRun run;  // no support files at all, and no display
        const pid_t child = SpawnProgram({flag}, true);
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const IniValues ini = ReadIni(run.IniFile());
        EXPECT_EQ(ini.at("Auto Preview").at("Switch"), "1");  // the settings were read
        EXPECT_FALSE(ini.contains("Window Position"));
        EXPECT_FALSE(ini.contains("Custom Colors"));
        EXPECT_TRUE(fs::is_empty(run.temp));
    }
}

/// Puts a file where the run's settings folder belongs: no settings can be stored under it.
fs::path BlockSettingsFolder(const ProgramRun& run) {
    const fs::path blocker = run.IniFile().parent_path();
    std::ofstream(blocker) << "not a folder";
    return blocker;
}

TEST(ShellStartup, SettingsTheStartCannotStoreAreToldAndStoredByALaterWrite) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path blocker = BlockSettingsFolder(run);
    MessageRecorder messages;
    std::vector<std::string> toldAtStart;
    const int status = run.Start({}, [&](ObservedApp&) {
        toldAtStart = messages.messages;
        fs::remove(blocker);  // the author makes room; closing the window writes settings again
    });

    EXPECT_EQ(status, 0);
    ASSERT_EQ(toldAtStart.size(), 1u);
    EXPECT_TRUE(toldAtStart[0].starts_with(Cp932Literal(u8"設定を保存できませんでした。")));
    EXPECT_NE(toldAtStart[0].find(run.IniFile().string()), std::string::npos);
    const IniValues ini = ReadIni(run.IniFile());
    ASSERT_TRUE(ini.contains("Auto Preview")) << "the start's defaults were never stored";
    EXPECT_EQ(ini.at("Auto Preview").at("Switch"), "1");
    EXPECT_TRUE(ini.contains("Window Position"));
}

TEST(ShellStartup, ASettingThatCannotBeStoredLaterIsToldOnceAndTheProgramGoesOn) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    MessageRecorder messages;
    std::vector<std::string> toldAfterSwitches;
    bool switchedTwice = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        fs::remove_all(run.IniFile().parent_path());
        BlockSettingsFolder(run);
        const bool before = app.GetAppState()->m_bAutoPreview != 0;
        testing::RunCommand(frame, ID_VIEW_AUTO_PREVIEW);
        testing::RunCommand(frame, ID_VIEW_AUTO_PREVIEW);
        switchedTwice = (app.GetAppState()->m_bAutoPreview != 0) == before;
        toldAfterSwitches = messages.messages;
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(switchedTwice);
    ASSERT_EQ(toldAfterSwitches.size(), 1u);
    EXPECT_TRUE(toldAfterSwitches[0].starts_with(Cp932Literal(u8"設定を保存できませんでした。")));
    EXPECT_NE(toldAfterSwitches[0].find(run.IniFile().string()), std::string::npos);
    // The window's place written at the end fails in the same run of failures: told no more.
    EXPECT_EQ(messages.messages.size(), 1u);
}

/// Another program holds the settings' lock and keeps it: switching an option and closing the
/// window cost no long wait, nothing is told while the program runs, and the close names the
/// settings that could not be stored and why.
TEST(ShellStartup, AnotherProgramKeepingTheSettingsLockFreezesNeitherACommandNorTheClose) {
    using Clock = std::chrono::steady_clock;
    ProgramRun run;
    MakeProgramFolder(run.program);
    MessageRecorder messages;
    std::optional<testing::OtherProgramHoldingLock> holder;
    bool held = false;
    Clock::duration switching{};
    Clock::time_point closeBegan;
    std::vector<std::string> toldWhileRunning;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        holder.emplace(run.IniFile());
        held = holder->Holds();
        if (!held) return;
        const Clock::time_point began = Clock::now();
        testing::RunCommand(frame, ID_VIEW_AUTO_PREVIEW);
        testing::RunCommand(frame, ID_VIEW_AUTO_PREVIEW);
        testing::RunCommand(frame, ID_VIEW_AUTO_PREVIEW);
        switching = Clock::now() - began;
        RunEventsFor(200);
        toldWhileRunning = messages.messages;
        closeBegan = Clock::now();
    });
    const Clock::duration closing = Clock::now() - closeBegan;
    holder.reset();
    ASSERT_TRUE(held) << "flock did not take the lock";
    EXPECT_EQ(status, 0);
    // One short wait at most (the store tries the lock for tens of milliseconds, then leaves the
    // values waiting): each value froze the program for 5 s before.
    EXPECT_LT(switching, std::chrono::seconds(2));
    EXPECT_TRUE(toldWhileRunning.empty()) << toldWhileRunning.front();
    // The close waits a bounded 2 s for the lock (it waited 5 s for each value before).
    EXPECT_LT(closing, std::chrono::seconds(12));
    ASSERT_EQ(messages.messages.size(), 1u);
    const std::string& told = messages.messages[0];
    EXPECT_TRUE(told.starts_with(Cp932Literal(u8"ほかのプログラムが設定を書き込んでいるため、次の設定はまだ保存されていません。"))) << told;
    EXPECT_NE(told.find(run.IniFile().string()), std::string::npos) << told;
    EXPECT_NE(told.find("[Auto Preview] Switch\n"), std::string::npos) << told;
}

TEST(ShellStartup, ASettingsFileWithLinesItCannotReadIsToldOnceAndKeepsThemByteForByte) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const std::string comment = "; " + Cp932Literal(u8"手で書き足した設定") + "\n";
    const std::string unread = "Retry=\x82\xff\n";
    const std::string settings = comment + "[FTP Information]\n" + unread + "Require TLS=1\n";
    fs::create_directories(run.IniFile().parent_path());
    std::ofstream(run.IniFile(), std::ios::binary) << settings;
    MessageRecorder messages;
    std::vector<std::string> told;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        EXPECT_TRUE(testing::WaitUntil([&] { return !messages.messages.empty(); }, std::chrono::seconds(10)));
        // Settings written and read again: told no more.
        testing::RunCommand(frame, ID_VIEW_AUTO_PREVIEW);
        testing::RunCommand(frame, ID_VIEW_AUTO_PREVIEW);
        RunEventsFor(200);
        told = messages.messages;
    });

    EXPECT_EQ(status, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].starts_with(Cp932Literal(u8"設定ファイルに読み取れない行があります。"))) << told[0];
    EXPECT_NE(told[0].find(run.IniFile().string()), std::string::npos);
    EXPECT_NE(told[0].find(Cp932Literal(u8"読み取れなかった行: 3\n")), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(Cp932Literal(u8"として読んだ行: 1\n")), std::string::npos) << told[0];
    std::ifstream in(run.IniFile(), std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after.rfind(comment + "[FTP Information]\n" + unread + "Require TLS=1\n", 0), 0u) << after;
    EXPECT_TRUE(after.find("[Window\\ Position]\n") != std::string::npos) << after;
}

TEST(ShellStartup, TheMessageAboutUnreadSettingsLinesStandsOverTheMiddleOfTheMainWindow) {
    testing::ScopedWindowManager manager;
    ASSERT_TRUE(manager.Running());
    testing::ScreenObserver screen;
    ASSERT_TRUE(screen.Connected());
    ProgramRun run;
    fs::create_directories(run.IniFile().parent_path());
    std::ofstream(run.IniFile(), std::ios::binary) << "[FTP Information]\nRetry=\x82\xff\n";
    const pid_t child = SpawnProgram({"/nologo"}, false);
    ASSERT_GT(child, 0);
    // The message as the screen shows it, and the main window under it once it has come to rest.
    unsigned long box = 0;
    unsigned long frame = 0;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         (box == 0 || frame == 0) && std::chrono::steady_clock::now() < end;) {
        ::usleep(50000);
        box = screen.ShownWindowTitled(AppTitle().utf8_string());
        frame = screen.ShownWindowTitled(reinterpret_cast<const char*>(u8"無題 - Kexomind Author"));
    }
    ::usleep(1000000);
    const wxRect boxRect(screen.OriginOf(box), screen.SizeOf(box));
    const wxRect frameRect(screen.OriginOf(frame), screen.SizeOf(frame));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    ASSERT_NE(box, 0u) << "no message was shown";
    ASSERT_NE(frame, 0u);
    // Centred over the main window (it stood at the screen's corner, over the menu, before).
    const wxPoint boxMiddle(boxRect.x + boxRect.width / 2, boxRect.y + boxRect.height / 2);
    const wxPoint frameMiddle(frameRect.x + frameRect.width / 2, frameRect.y + frameRect.height / 2);
    EXPECT_LT(std::abs(boxMiddle.x - frameMiddle.x), 40) << "box " << boxRect.x << "," << boxRect.y << " "
                                                         << boxRect.width << "x" << boxRect.height << ", window "
                                                         << frameRect.x << "," << frameRect.y << " "
                                                         << frameRect.width << "x" << frameRect.height;
    EXPECT_LT(std::abs(boxMiddle.y - frameMiddle.y), 40) << "box " << boxRect.y << ", window " << frameRect.y;
}

/// Starts the program under the window manager, waits until its main window's client area
/// stands where placed says (screen position and size of the client area), ends it by SIGTERM as
/// a log-out does and returns the place it kept ("Window Position": left, top, right, bottom);
/// all -1 when the window never stood so.
std::vector<int> StartPlaceAndEndBySignal(testing::ScreenObserver& screen, const ProgramRun& run,
                                          const std::function<bool(const wxRect&)>& placed, wxRect& shown) {
    const pid_t child = SpawnProgram({"/nologo"}, false);
    if (child <= 0) return {-1, -1, -1, -1};
    bool stood = false;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !stood && std::chrono::steady_clock::now() < end;) {
        ::usleep(20000);
        const unsigned long frame = screen.ShownWindowTitled(reinterpret_cast<const char*>(u8"無題 - Kexomind Author"));
        if (frame == 0) continue;
        shown = wxRect(screen.OriginOf(frame), screen.SizeOf(frame));
        stood = placed(shown);
    }
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!stood) return {-1, -1, -1, -1};
    const IniValues ini = ReadIni(run.IniFile());
    const auto value = [&ini](const char* entry) {
        const auto section = ini.find("Window Position");
        if (section == ini.end() || !section->second.contains(entry)) return -1;
        return std::atoi(section->second.at(entry).c_str());
    };
    return {value("Left"), value("Top"), value("Right"), value("Bottom")};
}

/// Ended by SIGTERM (a log-out) and started again, several times under the window manager: the
/// place kept is the one the author saw, title bar and border included, so the window opens
/// there again (it crept down by a title bar's height at each start); and a place kept off the
/// screen opens on it.
TEST(ShellStartup, TheMainWindowOpensWhereItWasAfterEachEndBySignalAndAlwaysOnTheScreen) {
    testing::ScopedWindowManager manager;
    ASSERT_TRUE(manager.Running());
    testing::ScreenObserver screen;
    ASSERT_TRUE(screen.Connected());
    ProgramRun run;
    // The first start: the factory place, the frame's corner at (22, 22); the client area lies
    // inside the frame, under its title bar.
    wxRect first;
    const std::vector<int> kept = StartPlaceAndEndBySignal(screen, run, [](const wxRect& client) {
        return client.x >= 22 && client.x < 22 + 20 && client.y > 22 && client.y < 22 + 80 && client.width > 900 &&
               client.height > 600;
    }, first);
    ASSERT_EQ(kept, (std::vector<int>{22, 22, 1002, 722})) << "client area at " << first.x << "," << first.y;
    for (int start = 2; start <= 4; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        wxRect shown;
        const std::vector<int> again = StartPlaceAndEndBySignal(screen, run, [&first](const wxRect& client) {
            return client == first;
        }, shown);
        EXPECT_EQ(again, kept) << "client area at " << shown.x << "," << shown.y;
    }

    // A place off the screen (a larger screen, or a display taken away since): on the screen,
    // whole.
    std::ofstream(run.IniFile(), std::ios::binary)
        << "[Window Position]\nLeft=2400\nTop=1800\nRight=3380\nBottom=2500\nPosition=1\n";
    wxSize display;
    if (Display* x = XOpenDisplay(nullptr)) {
        display = wxSize(DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x)));
        XCloseDisplay(x);
    }
    ASSERT_GT(display.x, 0);
    wxRect shown;
    const std::vector<int> onScreen = StartPlaceAndEndBySignal(screen, run, [&display](const wxRect& client) {
        return wxRect(wxPoint(0, 0), display).Contains(client) && client.width > 900 && client.height > 600;
    }, shown);
    ASSERT_EQ(onScreen.size(), 4u);
    EXPECT_GE(onScreen[0], 0) << "client area at " << shown.x << "," << shown.y;
    EXPECT_GE(onScreen[1], 0);
    EXPECT_LE(onScreen[2], display.x);
    EXPECT_LE(onScreen[3], display.y);
}

TEST(ShellStartup, AStartWithoutAWindowThatCannotStoreItsSettingsSaysSoAndFails) {
    ProgramRun run;
    BlockSettingsFolder(run);
    const fs::path errors = run.root.Path() / "errors.txt";
    const pid_t child = SpawnProgram({"/Embedding"}, true, errors);
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    std::ifstream in(errors);
    const std::string told((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(told.find(reinterpret_cast<const char*>(u8"設定を保存できませんでした。")), std::string::npos) << told;
    EXPECT_NE(told.find(run.IniFile().string()), std::string::npos) << told;
}

/// The settings' lock file is another user's that this one may not open: the message names the
/// lock file, not the folder (which can be written to).
TEST(ShellStartup, ALockFileThatCannotBeOpenedIsNamedWhenTheSettingsCannotBeStored) {
    ProgramRun run;
    // Left by a run under another user (root, with 0600): there, and not to be opened.
    fs::create_directories(run.IniFile().parent_path());
    std::ofstream(FileLock::LockPath(run.IniFile())) << "";
    const fs::path errors = run.root.Path() / "errors.txt";
    const pid_t child = SpawnProgram({"/Embedding"}, true, errors,
                                     {"LD_PRELOAD=" KX_LOCK_FILE_PRELOAD, "ASAN_OPTIONS=verify_asan_link_order=0",
                                      "KX_LOCK_FILE_UNOPENED=1"});
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    std::ifstream in(errors);
    const std::string told((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(told.find(reinterpret_cast<const char*>(u8"ロック ファイルを開けないため")), std::string::npos) << told;
    EXPECT_NE(told.find(FileLock::LockPath(run.IniFile()).string()), std::string::npos) << told;
    EXPECT_EQ(told.find(reinterpret_cast<const char*>(u8"フォルダに書き込める")), std::string::npos) << told;
}

/// The settings file is a link to no file (into a share that is not mounted): the start tells
/// that the file cannot be read, and nothing else (not that the folder cannot be written to).
TEST(ShellStartup, ALinkToAMissingSettingsFileIsToldAsAFileNotReadAndNothingElse) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path unreachable = run.root.Path() / "share-not-mounted" / "KXAuthor.ini";
    fs::create_directories(run.IniFile().parent_path());
    fs::create_symlink(unreachable, run.IniFile());
    MessageRecorder messages;
    const int status = run.Start({}, [&](ObservedApp& app) {
        testing::WaitForPreview(*app.GetMainFrame());
        EXPECT_TRUE(testing::WaitUntil([&] { return !messages.messages.empty(); }, std::chrono::seconds(10)));
        RunEventsFor(200);
    });

    EXPECT_EQ(status, 0);
    ASSERT_EQ(messages.messages.size(), 1u) << (messages.messages.empty() ? "" : messages.messages.front());
    EXPECT_TRUE(messages.messages[0].starts_with(Cp932Literal(u8"設定ファイルを読み取れませんでした。")))
        << messages.messages[0];
    EXPECT_TRUE(fs::is_symlink(run.IniFile()));
    EXPECT_FALSE(fs::exists(unreachable.parent_path()));
}

TEST(ShellStartup, AskedToEndFromOutsideTheProgramClosesAsTheAuthorWould) {
    ProgramRun run;
    const pid_t child = SpawnProgram({}, false);
    ASSERT_GT(child, 0);
    // Start-up ends with the custom colours read; then the session asks the program to end.
    const auto limit = std::chrono::seconds(60);  // a loaded machine starts programs slowly
    bool started = false;
    for (const auto end = std::chrono::steady_clock::now() + limit;
         !started && std::chrono::steady_clock::now() < end;) {
        ::usleep(50000);
        started = ReadIni(run.IniFile()).contains("Custom Colors");
    }
    ::kill(child, SIGTERM);
    int status = 0;
    pid_t ended = 0;
    for (const auto end = std::chrono::steady_clock::now() + limit;
         ended == 0 && std::chrono::steady_clock::now() < end;) {
        ::usleep(50000);
        ended = ::waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(started) << "the program of KX_TEST_PROGRAM_DIR did not start";
    ASSERT_EQ(ended, child) << "the program did not end when asked";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::is_empty(run.temp)) << "a temporary file was left";
}

TEST(ShellStartup, TheMainWindowShowsWithoutWaitingForTheFormOfTheMaterialWhichFollowsWithItsTitle) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    const std::string title = Cp932Literal(u8"はじめての教材");
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, {}}},
                                    [&](CKXAuthorDoc& doc) {
                                        doc.m_items.front().Name = title;
                                        doc.m_items.front().NamedByUser = 1;
                                    });

    // The root's form holds some fifty controls: the start ends with the window shown and
    // leaves them to the first moment the window has.
    bool shownAtInitEnd = false;
    bool formAtInitEnd = true;
    run.atInitEnd = [&](ObservedApp& app) {
        shownAtInitEnd = app.GetMainFrame()->IsShown();
        formAtInitEnd = dynamic_cast<CRootNameForm*>(app.GetMainFrame()->GetFormView()) != nullptr;
    };
    std::string titleShown = "no root form";
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        if (auto* form = dynamic_cast<CRootNameForm*>(app.GetMainFrame()->GetFormView())) {
            if (auto* box = dynamic_cast<wxTextCtrl*>(form->FindWindow(CRootNameForm::IDC_TITLE))) {
                titleShown = FromWx(box->GetValue());
            }
        }
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(shownAtInitEnd);
    EXPECT_FALSE(formAtInitEnd) << "the start waited for the root's form";
    EXPECT_EQ(titleShown, title);
}

TEST(ShellStartup, TheMainWindowTakesMessagesTimersAndCommands) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    testing::WriteDocumentWithItems(document, 3);
    MessageRecorder messages;

    std::intptr_t answer = -1;
    std::uintptr_t posted = 0;
    std::uintptr_t postedSeen = 0;
    std::string alert;
    std::string alertAfterReset = "unchanged";
    std::string titleAfterNew;
    std::string pathAfterNew = "unchanged";
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        auto& host = dynamic_cast<WxDocumentHost&>(app.GetAppState()->Host());
        frame.Bind(KX_EVT_MESSAGE, [&](KXMessageEvent& event) {
            if (event.GetMessage() == WM_KX_SHOW_BROWSER) {
                posted = event.GetWParam();
                event.SetResult(7);
            }
        });
        answer = host.SendToFrame(WM_KX_SHOW_BROWSER, 1, 0);
        host.PostToFrame(WM_KX_SHOW_BROWSER, 5, 0);
        app.GetAppState()->ShowStatusAlert(Cp932Literal(u8"入力エラーが2箇所あります。"), false, 50);
        // The posted message arrives and the alert timer fires; a busy machine may take a while.
        testing::WaitUntil([&] { return posted == 5 && !frame.GetStatusAlertText().empty(); });
        postedSeen = posted;
        alert = frame.GetStatusAlertText();
        host.ResetStatusText(true);
        alertAfterReset = frame.GetStatusAlertText();
        host.SendToFrame(WM_COMMAND, ID_FILE_NEW, 0);  // reaches the application object
        titleAfterNew = FromWx(frame.GetTitle());
        pathAfterNew = app.GetDocument()->GetPathName();
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(answer, 7);
    EXPECT_EQ(postedSeen, 5u);
    EXPECT_EQ(alert, Cp932Literal(u8"入力エラーが2箇所あります。"));
    EXPECT_EQ(alertAfterReset, "");
    EXPECT_EQ(titleAfterNew, Cp932Literal(u8"無題 - Kexomind Author"));
    EXPECT_EQ(pathAfterNew, "");
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
