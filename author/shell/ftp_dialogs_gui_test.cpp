// The FTP dialogs and the save by FTP from the main window, against a real FTP server on
// 127.0.0.1 and a throw-away keyring (the FTP password lives in the secret store): the menu
// command through the browse dialog to the uploaded page, the folder-name dialog, the cancel
// button of the copy progress window, a refused logon, and the site dialog storing its values.
// The modal dialogs are driven from a hook that acts on each dialog as the author would, then
// closes it; each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/tooltip.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "gui/fake_input_test_support.h"
#include "gui/gtk_calls.h"
#include "gui/layout_check.h"
#include "path/path_codec.h"
#include "publish/ftp_save_texts.h"
#include "publish/ftp_test_server.h"
#include "publish/ftp_texts.h"
#include "publish/message_headline_test_support.h"
#include "publish/proftpd_test_server.h"
#include "shell/command_ids.h"
#include "shell/ftp_copy_progress_wx.h"
#include "shell/ftp_dialogs_wx.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/output_dialogs_wx.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/screen_observer_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::FtpServerTest;
using testing::FtpTestServer;
using testing::IsCommandEnabled;
using testing::LayoutInspector;
using testing::MakeProgramFolder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::RunCommand;
using testing::ScopedWindowManager;

/// The texts one a line, for a failure's trace.
std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) all += text + "\n";
    return all;
}

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
std::string Utf8(const wxString& text) { return text.utf8_string(); }
std::string Tip(const wxWindow* window) {
    return window->GetToolTip() != nullptr ? Utf8(window->GetToolTip()->GetTip()) : "";
}

/// Answers every modal dialog: message boxes are noted and answered Yes (or OK), the output
/// confirmation with Yes, and the FTP dialogs by the test's script for their kind, whose answer
/// closes them.
class ScriptedDialogs : public wxModalDialogHook {
public:
    ScriptedDialogs() { Register(); }
    ~ScriptedDialogs() override { Unregister(); }

    std::vector<std::string> messages;  ///< UTF-8 texts of message boxes, "(caption)" of others
    /// The answer to a message box (given its UTF-8 text); 0 answers as above.
    std::function<int(const std::string&)> box;
    std::function<int(CFtpBrowseDialog&)> browse;
    std::function<int(CFtpCreateFolderDialog&)> folderName;
    std::function<int(CFtpSiteDialog&)> site;
    /// Whether any other dialog shows for the author (else it is cancelled).
    bool othersShow = false;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(Utf8(box->GetMessage()));
            if (const int answer = this->box ? this->box(messages.back()) : 0; answer != 0) return answer;
            return (box->GetMessageDialogStyle() & wxYES_NO) != 0 ? wxID_YES : wxID_OK;
        }
        messages.push_back("(" + Utf8(dialog->GetTitle()) + ")");
        if (auto* d = dynamic_cast<CFtpBrowseDialog*>(dialog)) return browse ? browse(*d) : wxID_CANCEL;
        if (auto* d = dynamic_cast<CFtpCreateFolderDialog*>(dialog)) return folderName ? folderName(*d) : wxID_CANCEL;
        if (auto* d = dynamic_cast<CFtpSiteDialog*>(dialog)) return site ? site(*d) : wxID_CANCEL;
        if (dynamic_cast<COutputConfirmDlg*>(dialog) != nullptr) return wxID_YES;
        return othersShow ? wxID_NONE : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

/// The list's labels in order.
std::vector<std::string> ListItems(const CFtpBrowseDialog& dialog) {
    std::vector<std::string> items;
    for (long i = 0; i < dialog.GetList()->GetItemCount(); ++i) items.push_back(ToUtf8(dialog.GetItemText(i)));
    return items;
}

/// A click on the button id of dialog, as the author's.
void Click(wxDialog& dialog, int id) {
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    testing::Click(*button);
}

/// Types text into a box as the author does (the box's change handlers run).
void Type(wxTextCtrl* box, const std::string& utf8) { box->SetValue(wxString::FromUTF8(utf8)); }

/// Writes into folder the material's earlier page "quiz.htm" (this program's), another page beside
/// it (so the own page is read to learn which files are the material's) and a "big.wav" of other
/// bytes than the material's sound; returns the pages' text.
std::string WriteEarlierPageBesideAnother(const fs::path& folder) {
    fs::create_directories(folder);
    const std::string page = "<html><head>" + KXAUTHOR_GENERATOR_MARK + "</head><body></body></html>";
    std::ofstream(folder / "quiz.htm", std::ios::binary) << page;
    std::ofstream(folder / "other.htm", std::ios::binary) << page;
    std::ofstream(folder / "big.wav", std::ios::binary) << "another sound";
    return page;
}

/// Where the status text and the cancel button stand in an FTP wait window (the copy window, and
/// the window the browse dialog waits in), from its origin on the screen: measured on one shown
/// first over owner and gone again before the test goes on.
struct WaitWindowPlaces {
    wxRect status, cancel;
};
WaitWindowPlaces PlacesInAWaitWindow(wxWindow& owner) {
    WaitWindowPlaces places;
    auto* shape = new CFtpCopyProgressDialog(&owner);
    shape->Show();
    EXPECT_TRUE(testing::WaitUntil([&] { return shape->IsShownOnScreen() && shape->WasPainted(); }));
    testing::ScreenObserver screen;
    EXPECT_TRUE(screen.Connected());
    const unsigned long shown = testing::DisplayWindowOf(shape->GetHandle());
    const wxPoint origin = screen.OriginOf(shown);
    places.status = shape->GetStatus()->GetScreenRect();
    places.status.Offset(-origin);
    places.cancel = shape->FindWindow(wxID_CANCEL)->GetScreenRect();
    places.cancel.Offset(-origin);
    shape->Destroy();
    // Gone from the window manager's list before a watch reads the windows in it.
    EXPECT_TRUE(testing::WaitUntil([&] {
        const std::vector<unsigned long> managed = testing::StackedWindows();
        return std::find(managed.begin(), managed.end(), shown) == managed.end();
    }));
    return places;
}

/// What a person at the screen saw of a wait window, and when they clicked its cancel.
struct CancelClick {
    bool shown = false;
    int statusDark = -1, cancelDark = -1;
    bool clicked = false;
    std::chrono::steady_clock::time_point clickedAt{};
    /// The processor time the whole process spent while the person looked, and how long they looked.
    std::chrono::microseconds cpuWhileLooking{}, lookedFor{};
    std::string busiestThreads;  ///< the threads that spent the most of it, for a failure's trace
};

/// The processor time (user and system) the process spent so far, all its threads together.
std::chrono::microseconds ProcessCpuTime() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto micros = [](const timeval& t) { return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec); };
    return micros(usage.ru_utime) + micros(usage.ru_stime);
}

/// The processor time of each thread of the process so far, in clock ticks, by thread id, with
/// the thread's name.
std::map<std::string, std::pair<std::string, long>> ThreadCpuTicks() {
    std::map<std::string, std::pair<std::string, long>> threads;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/self/task", error)) {
        const std::optional<testing::ProcessStat> stat = testing::ReadProcessStat(task.path() / "stat");
        if (!stat || stat->fields.size() < 13) continue;
        threads[task.path().filename().string()] = {stat->name,
                                                    std::stol(stat->fields[11]) + std::stol(stat->fields[12])};
    }
    return threads;
}

/// The threads that spent processor time between before and after, the busiest first.
std::string BusiestThreads(const std::map<std::string, std::pair<std::string, long>>& before,
                           const std::map<std::string, std::pair<std::string, long>>& after) {
    std::vector<std::pair<long, std::string>> spent;
    for (const auto& [id, thread] : after) {
        const auto earlier = before.find(id);
        const long ticks = thread.second - (earlier != before.end() ? earlier->second.second : 0);
        if (ticks > 0) spent.emplace_back(ticks, thread.first + " (" + id + ")");
    }
    std::sort(spent.rbegin(), spent.rend());
    std::string text;
    for (const auto& [ticks, name] : spent) text += name + ": " + std::to_string(ticks) + " ticks\n";
    return text;
}

/// A thread of the test that acts as a person, whatever the program's own thread is doing: once
/// begun() answers true (at once when it is empty) it waits for the window of title (UTF-8) to
/// show, looks at its status text and cancel button after lookAfter and clicks at the button's
/// place. With fromPainted the look (and the processor time it measures) begins only once the
/// window's status text stands on the screen, after the window's own first painting. The caller
/// joins it.
std::thread ClickCancelOnceShown(const std::string& title, const WaitWindowPlaces& places, CancelClick& seen,
                                 std::function<bool()> begun = {},
                                 std::chrono::milliseconds lookAfter = std::chrono::milliseconds(2000),
                                 bool fromPainted = false) {
    return std::thread([=, &seen] {
        testing::ScreenObserver screen;
        if (!screen.Connected()) return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (begun && !begun() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        unsigned long window = 0;
        while (window == 0 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            window = screen.ShownWindowTitled(title);
        }
        if (window == 0) return;
        seen.shown = true;
        while (fromPainted && screen.DarkPixelsIn(window, places.status) <= 20 && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const auto threadsBefore = ThreadCpuTicks();
        const std::chrono::microseconds cpuBefore = ProcessCpuTime();
        const auto lookedFrom = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(lookAfter);
        seen.cpuWhileLooking = ProcessCpuTime() - cpuBefore;
        seen.lookedFor = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - lookedFrom);
        seen.busiestThreads = BusiestThreads(threadsBefore, ThreadCpuTicks());
        seen.statusDark = screen.DarkPixelsIn(window, places.status);
        seen.cancelDark = screen.DarkPixelsIn(window, places.cancel);
        const wxPoint at = screen.OriginOf(window) + places.cancel.GetPosition() +
                           wxSize(places.cancel.GetWidth() / 2, places.cancel.GetHeight() / 2);
        seen.clickedAt = std::chrono::steady_clock::now();
        seen.clicked = screen.ClickAt(at);
    });
}

/// Waits until no window of title (UTF-8) stands on the screen, as one closed just before may
/// still do for a moment: a person's next look finds only a window shown after it.
void AwaitNoWindowTitled(const std::string& title) {
    testing::ScreenObserver screen;
    ASSERT_TRUE(screen.Connected());
    EXPECT_TRUE(testing::WaitUntil([&] { return screen.ShownWindowTitled(title) == 0; }));
}

/// The window was on the screen with text in its status line and on its button (a blank box has
/// none), took the click, and the command waiting in it ended by the click: between start (before
/// the wait began) and end less time went by than the wait's own bound (the options' time limit,
/// or the time the server takes to end it), which a wait that the click did not end lasts at the
/// least, however loaded the machine.
void ExpectPaintedAndEndedByTheClick(const CancelClick& seen, std::chrono::steady_clock::time_point start,
                                     std::chrono::steady_clock::time_point end, std::chrono::milliseconds ownBound) {
    EXPECT_TRUE(seen.shown);
    EXPECT_GT(seen.statusDark, 20);
    EXPECT_GT(seen.cancelDark, 20);
    ASSERT_TRUE(seen.clicked);
    EXPECT_GE(end, seen.clickedAt);
    EXPECT_LT(end - start, ownBound) << std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count()
                                     << " ms, the wait's own bound " << ownBound.count() << " ms";
}

class FtpDialogsGui : public FtpServerTest {
protected:
    void SetUp() override {
        FtpServerTest::SetUp();
        ASSERT_STREQ(std::getenv("KX_TEST_KEYRING"), "private") << "run through run_with_keyring.sh";
        MakeProgramFolder(run.program);
    }

    /// A material that passes its checks: one question of 10 points whose combo-box answer has
    /// the correct candidate "a"; with soundPath, a sound shown as the icon under the question.
    void WriteMaterial(const std::string& soundPath = {}, int soundDisplay = SOUND_DISPLAY_ICON) {
        std::vector<testing::NodeSpec> nodes = {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}};
        if (!soundPath.empty()) nodes.push_back({ITEM_SOUND, 2, ""});
        testing::WriteDocumentWithNodes(document, nodes, [&](CKXAuthorDoc& doc) {
            testing::MakePassingQuiz(doc);
            if (soundPath.empty()) return;
            SoundRecord sound;
            doc.GetSoundRecord(0, sound);
            sound.Path = soundPath;
            sound.Display = soundDisplay;
            doc.SetSoundRecord(0, sound);
        });
    }

    /// The material with a sound large enough that its copy takes many blocks, each followed by a
    /// pump, so that the copy window stays up a while; the server gets a folder "pages".
    fs::path WriteMaterialWithALargeSound(int display = SOUND_DISPLAY_ICON) {
        const fs::path sound = run.documents / "big.wav";
        std::ofstream(sound, std::ios::binary) << std::string(3 * 1024 * 1024, 'w');
        WriteMaterial(PathText(sound), display);
        fs::create_directories(server_->Home() / "pages");
        return sound;
    }

    /// The stored FTP settings of the server's user, and the dialogs and upload reaching it.
    static void LogOnToServer(ObservedApp& app, const std::string& password = FtpTestServer::PASSWORD,
                              const std::string& site = "ftp://127.0.0.1/") {
        CKXAuthorApp& state = *app.GetAppState();
        state.WriteProfileStringValue("FTP Information", "Site", site);
        state.WriteProfileStringValue("FTP Information", "User", FtpTestServer::USER);
        ASSERT_TRUE(state.WriteProfileStringValue("FTP Information", "Password", password));
        // The author let this server without TLS have the logon from then on.
        state.WriteProfileStringValue("FTP Sites", SiteName(), "Plain");
        app.GetFtpDialogs().SetConnectOptions(ServerOptions());
    }

    /// The dialogs and upload reach the server on port of this computer instead, with options
    /// (a misbehaving server's bounds), and may log on to it without TLS.
    static void ReachServerOn(ObservedApp& app, int port, FtpConnectOptions options) {
        options.port = port;
        app.GetFtpDialogs().SetConnectOptions(options);
        app.GetAppState()->WriteProfileStringValue("FTP Sites", "127.0.0.1:" + std::to_string(port), "Plain");
    }

    /// The earlier save of the material, whole, by the command to the suite's server (the
    /// browse dialog's script chooses the page), whose folder "pages" then becomes pages, another
    /// server's folder.
    void SaveEarlierPage(ObservedApp& app, const fs::path& pages) {
        LogOnToServer(app, FtpTestServer::PASSWORD, "ftp://127.0.0.1/pages");
        RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB_FTP);
        fs::remove_all(pages);
        fs::copy(server_->Home() / "pages", pages);
    }

    ProgramRun run;
    fs::path document = run.documents / "quiz.kxa";
};

TEST_F(FtpDialogsGui, SaveByFtpUploadsThePageChosenInTheBrowseDialog) {
    fs::create_directories(server_->Home() / "pages" / "old");
    std::ofstream(server_->Home() / "pages" / "old.htm") << "old page";
    std::ofstream(server_->Home() / "pages" / "x.asp") << "asp";
    std::ofstream(server_->Home() / "top.htm") << "top";
    WriteMaterial();
    ScriptedDialogs dialogs;

    // What the browse dialog showed, step by step.
    std::string caption, proposed, location, locationTip, types;
    std::vector<std::string> atLogon, inPages, aspOnly, afterNewFolder;
    bool saveEnabledEmpty = true, aspKeptOpen = false, enabled = false, frameEnabledAfter = false;
    bool unheldNameKeptOpen = false, waveDashRefused = false;
    std::vector<std::string> listedWithUnheldName;
    int folderDialogs = 0;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        caption = Utf8(d.GetTitle());
        proposed = Utf8(d.GetNameBox()->GetValue());
        locationTip = Tip(d.GetLocationBox());
        atLogon = ListItems(d);
        for (unsigned i = 0; i < d.GetTypeList()->GetCount(); ++i) types += Utf8(d.GetTypeList()->GetString(i)) + "|";
        // Into "pages" by the list, as a double-click does.
        EXPECT_TRUE(d.SelectItem("pages"));
        EXPECT_FALSE(d.ActivateSelection());
        location = Utf8(d.GetLocationBox()->GetValue());
        inPages = ListItems(d);
        // A folder that went away meanwhile cannot be entered: the listing stays.
        fs::remove(server_->Home() / "pages" / "old");
        EXPECT_TRUE(d.SelectItem("old"));
        EXPECT_FALSE(d.ActivateSelection());
        EXPECT_EQ(Utf8(d.GetLocationBox()->GetValue()), location);
        // A wildcard only lists.
        Type(d.GetNameBox(), "");
        saveEnabledEmpty = d.GetSaveButton()->IsEnabled();
        Type(d.GetNameBox(), "*.asp");
        aspKeptOpen = !d.AcceptChoice();
        aspOnly = ListItems(d);
        // A name code page 932 cannot hold exactly names no page ("?.htm" would be a wildcard):
        // refused, the listing as it was.
        Type(d.GetNameBox(), U8(u8"é.htm"));
        unheldNameKeptOpen = !d.AcceptChoice() && ListItems(d) == aspOnly;
        // Nor is it a pattern: the list shows the pages of the type chosen.
        d.RefreshList();
        listedWithUnheldName = ListItems(d);
        Type(d.GetNameBox(), "*.asp");
        d.RefreshList();
        // A new folder: a refused name first, then a good one.
        d.CreateFolder();
        afterNewFolder = ListItems(d);
        Type(d.GetNameBox(), "");
        d.RefreshList();
        // The existing page is chosen from the list.
        EXPECT_TRUE(d.SelectItem("old.htm"));
        return d.ActivateSelection() ? wxID_OK : wxID_CANCEL;
    };
    dialogs.folderName = [&](CFtpCreateFolderDialog& d) {
        ++folderDialogs;
        if (folderDialogs == 1) {
            EXPECT_FALSE(d.GetOkButton()->IsEnabled());
            Type(d.GetNameBox(), "bad/name");
        } else {
            EXPECT_EQ(Utf8(d.GetNameBox()->GetValue()), "bad/name");  // the refused name again
            // A name code page 932 holds only as another would make a folder of another name.
            Type(d.GetNameBox(), U8(u8"新規〜"));
            waveDashRefused = !d.Accept();
            Type(d.GetNameBox(), U8(u8"新規"));
        }
        EXPECT_TRUE(d.GetOkButton()->IsEnabled());
        return d.Accept() ? wxID_OK : wxID_CANCEL;
    };

    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app);
        CMainFrame& frame = *app.GetMainFrame();
        enabled = IsCommandEnabled(frame, ID_FILE_SAVE_AS_WEB_FTP);
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);
        frameEnabledAfter = frame.IsEnabled() && app.GetFtpDialogs().Progress().Window() == nullptr;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(caption, U8(u8"Web ページとして FTP で保存"));
    EXPECT_EQ(proposed, "Quiz.htm");
    EXPECT_EQ(locationTip, U8(u8"現在のFTPのURL"));
    EXPECT_EQ(types, U8(u8"HTML ファイル (*.htm*)|アクティブ サーバー ページ ファイル (*.asp)|すべてのファイル (*.*)|"));
    // The logon root has no "..": folders first, then the files of the first type.
    EXPECT_EQ(atLogon, (std::vector<std::string>{"pages", "top.htm"}));
    EXPECT_EQ(location, "ftp://127.0.0.1/pages/");
    EXPECT_EQ(inPages, (std::vector<std::string>{"..", "old", "old.htm"}));
    EXPECT_FALSE(saveEnabledEmpty);
    EXPECT_TRUE(aspKeptOpen);
    EXPECT_EQ(aspOnly, (std::vector<std::string>{"..", "x.asp"}));
    EXPECT_TRUE(unheldNameKeptOpen);
    EXPECT_EQ(listedWithUnheldName, (std::vector<std::string>{"..", "old.htm"}));
    EXPECT_TRUE(waveDashRefused);
    EXPECT_EQ(folderDialogs, 2);
    EXPECT_TRUE(fs::is_directory(server_->Home() / "pages" / fs::path(U8(u8"新規"))));
    EXPECT_EQ(afterNewFolder, (std::vector<std::string>{"..", U8(u8"新規"), "x.asp"}));
    // The page replaced the chosen file, its runtime page beside it.
    EXPECT_NE(server_->Read("pages/old.htm").find("<"), std::string::npos);
    EXPECT_NE(server_->Read("pages/old.htm"), "old page");
    EXPECT_TRUE(server_->Exists("pages/KXAuthorIE31004.asp"));
    EXPECT_TRUE(frameEnabledAfter);
    SCOPED_TRACE(Joined(dialogs.messages));
    ASSERT_GE(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0], U8(u8"(教材 HTML ファイルの出力確認 - [WEB 教材])"));
    // Each refusal with the server's reply beneath it; a name refused here has no reply.
    const auto told = [&](const std::string& text) {
        return std::find(dialogs.messages.begin(), dialogs.messages.end(), text) != dialogs.messages.end();
    };
    EXPECT_TRUE(told(U8(u8"フォルダを作成できません。\n\n") + ToUtf8(FtpNameRefusedText())));
    const auto toldChar = [&](const std::string& name, const std::string& code) {
        return std::any_of(dialogs.messages.begin(), dialogs.messages.end(), [&](const std::string& m) {
            return m.starts_with(name + "\n\n") && m.find(code) != std::string::npos;
        });
    };
    EXPECT_TRUE(toldChar(U8(u8"é.htm"), "(U+00E9)"));
    EXPECT_TRUE(toldChar(U8(u8"新規〜"), "(U+301C)"));
    const auto moved = std::find_if(dialogs.messages.begin(), dialogs.messages.end(), [](const std::string& m) {
        return m.starts_with(U8(u8"フォルダの移動ができませんでした。\n\n550 "));
    });
    EXPECT_NE(moved, dialogs.messages.end());
    EXPECT_EQ(testing::Headline(dialogs.messages.back()), ToUtf8(MSG_FTP_SAVE_DONE));
}

/// The author of a save by FTP who types ahead, as a person at the keyboard: once the output
/// confirmation has the keys, Return and at once a page's name and Return, at a speed (ms a key),
/// through the display on a connection of its own, whatever the program does meanwhile, while the
/// browse dialog logs on. The confirmation and the browse dialog show for real; message boxes are
/// noted, each with what the browse dialog's name box held as it came. A browse dialog that the
/// keys did not answer would stay: it is closed once the bound is past, and what its name box held
/// then is noted.
class TypingAhead : public wxModalDialogHook {
public:
    TypingAhead(const std::string& name, unsigned interval)
        : m_keys(testing::KeySymbolsOf("\n" + name + "\n")), m_interval(interval) {
        Register();
        m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (m_browse == nullptr || std::chrono::steady_clock::now() <= m_bound) return;
            messages.push_back("(the browse dialog, closed at the bound" + NameBoxText() + ")");
            m_browse->EndModal(wxID_CANCEL);
        });
        m_watch.Start(20);
    }
    ~TypingAhead() override { Unregister(); }
    TypingAhead(const TypingAhead&) = delete;
    TypingAhead& operator=(const TypingAhead&) = delete;

    /// Whether every key was typed, once the keys are over (the typist went on after the save
    /// meanwhile).
    bool Typed() {
        m_watch.Stop();
        if (!m_typist) return false;
        testing::WaitUntil([this] { return m_typist->Done(); }, std::chrono::seconds(10));
        return m_typist->Done();
    }

    /// The boxes' texts, and the browse dialog closed at the bound, in order.
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(Utf8(box->GetMessage()));
            if (m_browse != nullptr) messages.back() += "\n(over the browse dialog" + NameBoxText() + ")";
            return wxID_OK;
        }
        if (dynamic_cast<COutputConfirmDlg*>(dialog) != nullptr && !m_typist) {
            // The author sees the confirmation, and types on from the moment it has the keys.
            m_typist.emplace(m_keys, m_interval, testing::TypeWhen{0, Utf8(dialog->GetTitle()), 0});
        }
        if (auto* browse = dynamic_cast<CFtpBrowseDialog*>(dialog)) m_browse = browse;
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog == m_browse) m_browse = nullptr;
    }

private:
    /// What the browse dialog's name box holds, for a note.
    std::string NameBoxText() const {
        return m_browse != nullptr ? ", its name box holding '" + Utf8(m_browse->GetNameBox()->GetValue()) + "'" : "";
    }

    std::vector<unsigned long> m_keys;
    unsigned m_interval;
    std::optional<testing::FluentTypist> m_typist;
    wxTimer m_watch;
    CFtpBrowseDialog* m_browse = nullptr;
    std::chrono::steady_clock::time_point m_bound = std::chrono::steady_clock::now() + std::chrono::seconds(120);
};

/// What a save by FTP typed ahead did: the page's name typed at a speed from the moment the
/// output confirmation has the keys, as it closes and the browse dialog logs on.
struct TypedAheadSave {
    int status = -1;
    bool typed = false;
    std::vector<std::string> messages;
};

/// The save by FTP of the program started on document, logged on by logOn, its page's name
/// typed ahead at interval ms a key.
template <typename LogOn>
TypedAheadSave SaveTypingAhead(ProgramRun& run, const fs::path& document, const std::string& name, unsigned interval,
                               LogOn logOn) {
    TypedAheadSave save;
    save.status = run.Start({document.string()}, [&](ObservedApp& app) {
        TypingAhead author(name, interval);
        logOn(app);
        RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB_FTP);
        save.typed = author.Typed();
        save.messages = author.messages;
    });
    return save;
}

/// The save by FTP typed ahead at a speed (ms a key), once for each run of the program.
class FtpTypeAhead : public FtpDialogsGui, public ::testing::WithParamInterface<unsigned> {};

TEST_P(FtpTypeAhead, APageNameTypedAheadWhileTheBrowseDialogLogsOnIsTakenWhole) {
    // The keys typed while the confirmation closes and the browse dialog logs on belong to its
    // name box.
    fs::create_directories(server_->Home() / "b5");
    WriteMaterial();
    const std::string name = "b5/tahead3.htm";
    const TypedAheadSave save =
        SaveTypingAhead(run, document, name, GetParam(), [](ObservedApp& app) { LogOnToServer(app); });
    SCOPED_TRACE("told:\n" + Joined(save.messages) + "the server was sent:\n" + Joined(server_->Commands()) +
                 "the server holds:\n" + server_->Listing());
    EXPECT_EQ(save.status, 0);
    EXPECT_TRUE(save.typed);
    EXPECT_TRUE(server_->Exists(name)) << "the page went elsewhere";
    ASSERT_FALSE(save.messages.empty());
    EXPECT_EQ(testing::Headline(save.messages.back()), ToUtf8(MSG_FTP_SAVE_DONE));
}

// A quick and an ordinary speed, each a few times. The keys kept during a wait, and a key given
// to a dialog as it closes, are tested in command_wait_gui_test.
INSTANTIATE_TEST_SUITE_P(Speeds, FtpTypeAhead, ::testing::Values(60U, 60U, 60U, 150U, 150U, 150U));

TEST_F(FtpDialogsGui, AReturnTypedDuringTheUploadDoesNotAnswerTheFailureMessageAfterIt) {
    // The author presses Return while the page goes up; the server refuses the page, and the
    // program says so. The Return was typed before that message came: only the author's Escape,
    // once the message has the keys, closes it.
    FtpTestServer refusing;
    ASSERT_TRUE(refusing.Start(false, false, {"slow-stor=1", "refuse-store=quiz.htm"}));
    WriteMaterial();
    struct Dialogs : wxModalDialogHook {
        Dialogs() { Register(); }
        ~Dialogs() override { Unregister(); }
        int Enter(wxDialog* dialog) override {
            if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
                messages.push_back(Utf8(box->GetMessage()));
                shownBox = box;
                escaped = false;
                activated = false;
                return wxID_NONE;
            }
            if (auto* browse = dynamic_cast<CFtpBrowseDialog*>(dialog)) {
                Type(browse->GetNameBox(), "quiz.htm");
                return browse->AcceptChoice() ? wxID_OK : wxID_CANCEL;
            }
            return dynamic_cast<COutputConfirmDlg*>(dialog) != nullptr ? wxID_YES : wxID_CANCEL;
        }
        void Exit(wxDialog* dialog) override {
            if (dialog != shownBox) return;
            answeredByEscape.push_back(escaped);
            shownBox = nullptr;
        }
        std::vector<std::string> messages;
        std::vector<bool> answeredByEscape;
        wxMessageDialog* shownBox = nullptr;
        bool activated = false;
        bool escaped = false;
    } dialogs;
    bool typedDuringUpload = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app);
        ReachServerOn(app, refusing.Port(), ServerOptions());
        // Return while the copy window stands; Escape once a message has the keys (given as a
        // window manager gives them); a message left open is closed once the bound is past.
        const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        wxTimer author;
        author.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!typedDuringUpload && app.GetFtpDialogs().Progress().Window() != nullptr) {
                typedDuringUpload = testing::FakeKeys({testing::KEY_RETURN});
            }
            GtkWidget* box = dialogs.shownBox != nullptr ? dialogs.shownBox->GetHandle() : nullptr;
            if (box == nullptr || dialogs.escaped) return;
            if (std::chrono::steady_clock::now() > bound) testing::FakeKeys({testing::KEY_ESCAPE});
            if (!dialogs.activated) dialogs.activated = ActivateToolkitWindowNow(box);
            if (dialogs.activated && gtk_window_is_active(GTK_WINDOW(box))) {
                dialogs.escaped = testing::FakeKeys({testing::KEY_ESCAPE});
            }
        });
        author.Start(20);
        RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB_FTP);
        author.Stop();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(typedDuringUpload);
    SCOPED_TRACE(Joined(dialogs.messages));
    ASSERT_FALSE(dialogs.answeredByEscape.empty()) << "no message was shown";
    EXPECT_EQ(dialogs.answeredByEscape, std::vector<bool>(dialogs.answeredByEscape.size(), true))
        << "the Return typed during the upload answered the message";
    EXPECT_FALSE(refusing.Exists("quiz.htm"));
}

TEST_F(FtpDialogsGui, CancelInTheCopyProgressWindowStopsTheUploadWithoutAMessage) {
    WriteMaterialWithALargeSound();
    ScriptedDialogs dialogs;
    std::string location;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        location = Utf8(d.GetLocationBox()->GetValue());
        Type(d.GetNameBox(), "quiz.htm");
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };

    std::string windowCaption, statusSeen;
    bool frameDisabledMeanwhile = false, frameEnabledAfter = false, statusFits = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app, FtpTestServer::PASSWORD, "ftp://127.0.0.1/pages");  // a site naming a folder
        CMainFrame& frame = *app.GetMainFrame();
        // Watches for the copy of the sound and presses cancel in the window then.
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            CFtpCopyProgressDialog* window = app.GetFtpDialogs().Progress().Window();
            if (window == nullptr || !windowCaption.empty()) return;
            const std::string text = Utf8(window->GetStatus()->GetLabel());
            if (text.find("big.wav") == std::string::npos || window->GetProgressBar()->GetValue() == 0) return;
            windowCaption = Utf8(window->GetTitle());
            statusSeen = text;
            // Each line of the text stands whole inside its control.
            wxStaticText& shown = *window->GetStatus();
            const wxArrayString lines = wxSplit(shown.GetLabel(), '\n', '\0');
            statusFits = std::all_of(lines.begin(), lines.end(), [&](const wxString& line) {
                return shown.GetTextExtent(line).x <= shown.GetClientSize().x;
            });
            frameDisabledMeanwhile = !frame.IsEnabled();
            wxWindow* cancel = window->FindWindow(wxID_CANCEL);
            wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
            click.SetEventObject(cancel);
            cancel->GetEventHandler()->ProcessEvent(click);
        });
        watch.Start(5);
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);
        watch.Stop();
        frameEnabledAfter = frame.IsEnabled() && app.GetFtpDialogs().Progress().Window() == nullptr;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(windowCaption, U8(u8"FTP へファイルのコピー中..."));
    // The window names the file being sent, not the place it is sent from.
    EXPECT_EQ(statusSeen.rfind(ToUtf8(FtpCopyingText("big.wav")), 0), 0u) << statusSeen;
    EXPECT_TRUE(statusFits) << statusSeen;
    EXPECT_TRUE(frameDisabledMeanwhile);
    EXPECT_TRUE(frameEnabledAfter);
    // No file took its name before all had arrived: the folder is as it was, what went up is
    // removed, and nothing is said.
    EXPECT_EQ(location, "ftp://127.0.0.1/pages/");
    EXPECT_EQ(server_->Listing(), "pages/\n");
    SCOPED_TRACE(Joined(dialogs.messages));
    // The output confirmation and the browse dialog only.
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{U8(u8"(教材 HTML ファイルの出力確認 - [WEB 教材])"),
                                                           U8(u8"(Web ページとして FTP で保存)")}));
}

/// The save reads the material's earlier page on the server in the copy window: a server that
/// stalls in that page keeps the window answering, and its cancel ends the read and the save,
/// leaving the server's files as they were.
TEST_F(FtpDialogsGui, CancelInTheCopyWindowEndsAReadOfTheServerFolderThatStalls) {
    FtpTestServer stalling;
    ASSERT_TRUE(stalling.Start(false, false, {"stall=quiz.htm"}));
    const fs::path pages = stalling.Home() / "pages";
    const std::string page = WriteEarlierPageBesideAnother(pages);
    WriteMaterialWithALargeSound();
    ScriptedDialogs dialogs;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        Type(d.GetNameBox(), "quiz.htm");
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };

    std::string statusSeen;
    bool frameDisabledMeanwhile = false, frameEnabledAfter = false;
    // From the cancel to the end of the save: the cancel ends it, not the stalled read's own
    // time limit.
    std::chrono::steady_clock::time_point cancelled{};
    std::chrono::steady_clock::duration took{};
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app, FtpTestServer::PASSWORD, "ftp://127.0.0.1/pages");
        FtpConnectOptions options = ServerOptions();
        options.stalledTransferSeconds = 30;  // far longer than the test waits
        ReachServerOn(app, stalling.Port(), options);
        CMainFrame& frame = *app.GetMainFrame();
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            CFtpCopyProgressDialog* window = app.GetFtpDialogs().Progress().Window();
            if (window == nullptr || !statusSeen.empty()) return;
            const std::string text = Utf8(window->GetStatus()->GetLabel());
            if (text.find("quiz.htm") == std::string::npos) return;
            statusSeen = text;
            frameDisabledMeanwhile = !frame.IsEnabled();
            cancelled = std::chrono::steady_clock::now();
            Click(*window, wxID_CANCEL);
        });
        watch.Start(5);
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);
        took = std::chrono::steady_clock::now() - cancelled;
        watch.Stop();
        frameEnabledAfter = frame.IsEnabled() && app.GetFtpDialogs().Progress().Window() == nullptr;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(statusSeen, ToUtf8(FtpCheckingText("quiz.htm")));
    EXPECT_TRUE(frameDisabledMeanwhile);
    EXPECT_TRUE(frameEnabledAfter);
    EXPECT_LT(took, std::chrono::seconds(15)) << "the save waited for the stalled read's time limit";
    EXPECT_EQ(testing::ReadFileBytes(pages / "quiz.htm"), page);
    EXPECT_EQ(testing::ReadFileBytes(pages / "big.wav"), "another sound");
    EXPECT_FALSE(fs::exists(pages / "KXAuthorIE31004.asp"));
    SCOPED_TRACE(Joined(dialogs.messages));
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{U8(u8"(教材 HTML ファイルの出力確認 - [WEB 教材])"),
                                                           U8(u8"(Web ページとして FTP で保存)")}));
}

/// While the server stalls in the read of the material's earlier page, the copy window stands on
/// the screen painted with its text and button, and a real click at its cancel's place ends the
/// read and the save within a second. A thread of the test looks at the screen and clicks as a
/// person does, whatever the program's own thread is doing meanwhile.
TEST_F(FtpDialogsGui, TheCopyWindowOfAStalledReadIsPaintedAndARealClickOnItsCancelEndsTheRead) {
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    FtpTestServer stalling;
    ASSERT_TRUE(stalling.Start(false, false, {"stall=quiz.htm"}));
    const fs::path pages = stalling.Home() / "pages";
    const std::string page = WriteEarlierPageBesideAnother(pages);
    WriteMaterialWithALargeSound();
    ScriptedDialogs dialogs;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        Type(d.GetNameBox(), "quiz.htm");
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };

    CancelClick seen;
    std::chrono::steady_clock::time_point commandStart{}, commandEnd{};
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app, FtpTestServer::PASSWORD, "ftp://127.0.0.1/pages");
        FtpConnectOptions options = ServerOptions();
        options.responseTimeoutMs = 30000;
        options.stalledTransferSeconds = 30;  // far longer than the test waits
        ReachServerOn(app, stalling.Port(), options);
        CMainFrame& frame = *app.GetMainFrame();
        const WaitWindowPlaces places = PlacesInAWaitWindow(frame);
        // Well into the stall, which begins as soon as the earlier page is asked for.
        std::thread watcher = ClickCancelOnceShown(U8(u8"FTP へファイルのコピー中..."), places, seen);
        commandStart = std::chrono::steady_clock::now();
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);
        commandEnd = std::chrono::steady_clock::now();
        watcher.join();
    });
    EXPECT_EQ(status, 0);
    ExpectPaintedAndEndedByTheClick(seen, commandStart, commandEnd, std::chrono::seconds(30));
    EXPECT_EQ(testing::ReadFileBytes(pages / "quiz.htm"), page);
    EXPECT_EQ(testing::ReadFileBytes(pages / "big.wav"), "another sound");
    SCOPED_TRACE(Joined(dialogs.messages));
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{U8(u8"(教材 HTML ファイルの出力確認 - [WEB 教材])"),
                                                           U8(u8"(Web ページとして FTP で保存)")}));
}

/// While the server is silent in the middle of the read of the earlier page, the save waits in its
/// copy window without work of its own: over two seconds of the silence the whole process (the
/// program with its windows, the preview among them, and the test's threads) spends well under a
/// twentieth of a processor, where a wait that looks again every few milliseconds spends several
/// times that. The program has opened the material and its preview has loaded before the save,
/// and the seconds are counted once the copy window stands painted: the preview's loading and
/// the window's first painting are work of their own, which a loaded machine stretches into the
/// time measured. Processor time, not the time on the clock.
TEST_F(FtpDialogsGui, ASaveWaitingForASilentServerSpendsAlmostNoProcessorTime) {
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    const fs::path commands = run.root.Path() / "commands.log";
    FtpTestServer stalling;
    ASSERT_TRUE(stalling.Start(false, false, {"stall=quiz.htm", "log=" + commands.string()}));
    const fs::path pages = stalling.Home() / "pages";
    const std::string page = WriteEarlierPageBesideAnother(pages);
    // The sound shows nothing on the page: the preview's player of a sound it cannot play
    // repaints on its own, which is the page's work, not the wait's.
    WriteMaterialWithALargeSound(SOUND_DISPLAY_NONE);
    ScriptedDialogs dialogs;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        Type(d.GetNameBox(), "quiz.htm");
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };

    CancelClick seen;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app, FtpTestServer::PASSWORD, "ftp://127.0.0.1/pages");
        FtpConnectOptions options = ServerOptions();
        options.responseTimeoutMs = 30000;
        options.stalledTransferSeconds = 30;  // far longer than the test waits
        ReachServerOn(app, stalling.Port(), options);
        CMainFrame& frame = *app.GetMainFrame();
        const WaitWindowPlaces places = PlacesInAWaitWindow(frame);
        // The look begins once the server was asked for the earlier page, which it never sends whole.
        const auto stalled = [&] { return testing::ReadFileBytes(commands).find("RETR") != std::string::npos; };
        testing::Settle(frame);
        std::thread watcher = ClickCancelOnceShown(U8(u8"FTP へファイルのコピー中..."), places, seen, stalled,
                                                   std::chrono::milliseconds(2000), true);
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);
        watcher.join();
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(seen.shown);
    EXPECT_TRUE(seen.clicked);
    EXPECT_GE(seen.lookedFor, std::chrono::seconds(2));
    EXPECT_LT(seen.cpuWhileLooking * 20, seen.lookedFor)
        << seen.cpuWhileLooking.count() << " us of processor time in " << seen.lookedFor.count() << " us, by thread:\n"
        << seen.busiestThreads;
    EXPECT_EQ(testing::ReadFileBytes(pages / "quiz.htm"), page);
}

/// The copy window of a save, under a window manager, while the server stalls in the read of the
/// earlier page: the manager lets it be moved, never minimised or maximised, as the other wait
/// windows (a dialog's type would give it both buttons). Its cancel then ends the save.
TEST_F(FtpDialogsGui, TheCopyWindowHasNeitherAMinimiseNorAMaximiseButton) {
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    FtpTestServer stalling;
    ASSERT_TRUE(stalling.Start(false, false, {"stall=quiz.htm"}));
    const fs::path pages = stalling.Home() / "pages";
    const std::string page = WriteEarlierPageBesideAnother(pages);
    WriteMaterialWithALargeSound();
    ScriptedDialogs dialogs;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        Type(d.GetNameBox(), "quiz.htm");
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };

    std::string caption;
    std::vector<std::string> actions;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app, FtpTestServer::PASSWORD, "ftp://127.0.0.1/pages");
        FtpConnectOptions options = ServerOptions();
        options.responseTimeoutMs = 30000;
        options.stalledTransferSeconds = 30;  // far longer than the test waits
        ReachServerOn(app, stalling.Port(), options);
        CMainFrame& frame = *app.GetMainFrame();
        // Once the window manager has said what the window allows, the test cancels the save.
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            CFtpCopyProgressDialog* window = app.GetFtpDialogs().Progress().Window();
            if (window == nullptr || !actions.empty()) return;
            if (Utf8(window->GetStatus()->GetLabel()).find("quiz.htm") == std::string::npos) return;
            actions = testing::AllowedActions(testing::DisplayWindowOf(window->GetHandle()));
            if (actions.empty()) return;
            caption = Utf8(window->GetTitle());
            Click(*window, wxID_CANCEL);
        });
        watch.Start(10);
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);
        watch.Stop();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(caption, U8(u8"FTP へファイルのコピー中..."));
    const auto allows = [&actions](const char* action) {
        return std::find(actions.begin(), actions.end(), action) != actions.end();
    };
    ASSERT_TRUE(allows("_NET_WM_ACTION_MOVE")) << ::testing::PrintToString(actions);
    EXPECT_FALSE(allows("_NET_WM_ACTION_MINIMIZE"));
    EXPECT_FALSE(allows("_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(allows("_NET_WM_ACTION_MAXIMIZE_VERT"));
    EXPECT_EQ(testing::ReadFileBytes(pages / "quiz.htm"), page);
}

/// A republish of a material whose large sound changed, to a server that takes uploads slowly:
/// the copy window stands painted, and a real click at its cancel while the new sound is being
/// sent ends the save within a second without a word. The page and the sound on the server are
/// the earlier ones, whole, and nothing of the stopped save is left there.
TEST_F(FtpDialogsGui, ARealClickOnTheCancelWhileAChangedSoundIsSentLeavesTheEarlierPageAndSound) {
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    FtpTestServer slow;
    constexpr std::size_t kUploadRate = 200000, kNewSoundBytes = 3 * 1024 * 1024;
    ASSERT_TRUE(slow.Start(false, false, {"upload-rate=" + std::to_string(kUploadRate)}));
    const fs::path sound = WriteMaterialWithALargeSound();
    ScriptedDialogs dialogs;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        Type(d.GetNameBox(), "quiz.htm");
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };
    const fs::path pages = slow.Home() / "pages";
    std::string earlierPage, earlierSound, earlierListing;
    std::size_t messagesBefore = 0;
    CancelClick seen;
    std::chrono::steady_clock::time_point commandStart{}, commandEnd{};
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        // The earlier save, whole, to a server that takes files at once; its folder is then the
        // slow server's.
        SaveEarlierPage(app, pages);
        CMainFrame& frame = *app.GetMainFrame();
        // Marked, so that the republished page, the same page anew, can be told from it.
        std::ofstream(pages / "quiz.htm", std::ios::binary | std::ios::app) << "<!-- the earlier page -->";
        earlierPage = testing::ReadFileBytes(pages / "quiz.htm");
        earlierSound = testing::ReadFileBytes(pages / "big.wav");
        earlierListing = slow.Listing();
        messagesBefore = dialogs.messages.size();

        std::ofstream(sound, std::ios::binary) << std::string(kNewSoundBytes, 'n');
        FtpConnectOptions options = ServerOptions();
        options.responseTimeoutMs = 30000;
        options.stalledTransferSeconds = 30;
        ReachServerOn(app, slow.Port(), options);
        // Clicked once part of the new sound has arrived, under whatever name it goes up.
        const auto sending = [&] {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(pages, ec)) {
                const std::string name = entry.path().filename().string();
                std::error_code sizeError;
                const std::uintmax_t size = entry.file_size(sizeError);
                if (sizeError || size <= 100000) continue;
                if (name.starts_with(".kxpart-") && name.ends_with("-big.wav")) return true;
                if (name == "big.wav" && size < earlierSound.size()) return true;
            }
            return false;
        };
        std::thread watcher = ClickCancelOnceShown(U8(u8"FTP へファイルのコピー中..."), PlacesInAWaitWindow(frame), seen,
                                                   sending, std::chrono::milliseconds(200));
        commandStart = std::chrono::steady_clock::now();
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);
        commandEnd = std::chrono::steady_clock::now();
        watcher.join();
    });
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(earlierSound.empty());
    // The sound would be sent whole, at the server's rate, before a save the click did not end.
    ExpectPaintedAndEndedByTheClick(seen, commandStart, commandEnd,
                                    std::chrono::milliseconds(kNewSoundBytes * 1000 / kUploadRate));
    EXPECT_EQ(testing::ReadFileBytes(pages / "quiz.htm"), earlierPage);
    EXPECT_TRUE(testing::ReadFileBytes(pages / "big.wav") == earlierSound);  // not printed: 3 MB
    EXPECT_EQ(slow.Listing(), earlierListing);
    SCOPED_TRACE(Joined(dialogs.messages));
    // After the output confirmation and the browse dialog, nothing is said.
    ASSERT_GE(dialogs.messages.size(), messagesBefore);
    EXPECT_EQ(std::vector<std::string>(dialogs.messages.begin() + static_cast<std::ptrdiff_t>(messagesBefore),
                                       dialogs.messages.end()),
              (std::vector<std::string>{U8(u8"(教材 HTML ファイルの出力確認 - [WEB 教材])"),
                                        U8(u8"(Web ページとして FTP で保存)")}));
}

/// A republish of a material whose large sound changed, to a server that stalls in every read of
/// the sound: every file takes its name, and while the sound sent is read back a real click at the
/// copy window's cancel ends the save. The page on the server is the new one with its new sound,
/// and the closing message says so, naming the sound as not read back.
TEST_F(FtpDialogsGui, ARealClickOnTheCancelWhileTheSoundSentIsReadBackSaysTheNewPageStands) {
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    FtpTestServer stalling;
    ASSERT_TRUE(stalling.Start(false, false, {"stall=big.wav"}));
    const fs::path sound = WriteMaterialWithALargeSound();
    ScriptedDialogs dialogs;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        Type(d.GetNameBox(), "quiz.htm");
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };
    const fs::path pages = stalling.Home() / "pages";
    constexpr std::size_t kNewSoundBytes = 3 * 1024 * 1024 + 1;  // another size: not read to compare
    std::string earlierPage;
    std::size_t messagesBefore = 0;
    CancelClick seen;
    std::chrono::steady_clock::time_point commandStart{}, commandEnd{};
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        // The earlier save, whole, to the suite's server; its folder is then the stalling server's.
        SaveEarlierPage(app, pages);
        CMainFrame& frame = *app.GetMainFrame();
        // Marked, so that the republished page, the same page anew, can be told from it.
        std::ofstream(pages / "quiz.htm", std::ios::binary | std::ios::app) << "<!-- the earlier page -->";
        earlierPage = testing::ReadFileBytes(pages / "quiz.htm");
        messagesBefore = dialogs.messages.size();

        std::ofstream(sound, std::ios::binary) << std::string(kNewSoundBytes, 'n');
        FtpConnectOptions options = ServerOptions();
        options.responseTimeoutMs = 30000;
        options.stalledTransferSeconds = 30;  // far longer than the test waits
        ReachServerOn(app, stalling.Port(), options);
        // Clicked once the new sound has its name: the page follows at once, then the reads back.
        const auto named = [&] {
            std::error_code ec;
            return fs::file_size(pages / "big.wav", ec) == kNewSoundBytes && !ec;
        };
        std::thread watcher = ClickCancelOnceShown(U8(u8"FTP へファイルのコピー中..."), PlacesInAWaitWindow(frame), seen,
                                                   named, std::chrono::milliseconds(1500));
        commandStart = std::chrono::steady_clock::now();
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);
        commandEnd = std::chrono::steady_clock::now();
        watcher.join();
    });
    SCOPED_TRACE(Joined(dialogs.messages));
    EXPECT_EQ(status, 0);
    ExpectPaintedAndEndedByTheClick(seen, commandStart, commandEnd, std::chrono::seconds(30));
    std::error_code ec;
    EXPECT_EQ(fs::file_size(pages / "big.wav", ec), kNewSoundBytes) << stalling.Listing();
    ASSERT_FALSE(earlierPage.empty());
    EXPECT_TRUE(testing::ReadFileBytes(pages / "quiz.htm") != earlierPage) << "the earlier page stayed";
    ASSERT_EQ(dialogs.messages.size(), messagesBefore + 3);
    const std::string told = dialogs.messages.back();
    EXPECT_TRUE(told.starts_with(ToUtf8(FtpSavedCheckCutText({})) + "\n\n")) << told;
    EXPECT_NE(told.find("\n  big.wav\n"), std::string::npos) << told;
}

/// The save logs on to a server that stalls in the logon: it never greets, or never answers
/// AUTH TLS, or never answers USER once the author let the logon go without TLS (the question
/// asked on the way, the copy window standing). The copy window stands painted with its text and
/// button before the logon asks the server for anything, and a real click at its cancel ends the
/// logon and the save within a second, with no message and nothing stored; the program takes
/// the next command at once. The page goes to the address of that server, typed into the browse
/// dialog of the suite's server, with the logon given for it.
TEST_F(FtpDialogsGui, TheCopyWindowStandsBeforeTheLogonAndARealClickOnItsCancelEndsALogonThatStalls) {
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    fs::create_directories(server_->Home() / "pages");
    WriteMaterial();
    testing::SilentPort silent;
    FtpTestServer noAuthReply, noUserReply;
    ASSERT_TRUE(noAuthReply.Start(false, false, {"mute=AUTH"}));
    // The server notes the commands it gets: the click comes once the second logon, the one
    // without TLS that the author allowed, has sent its USER.
    const fs::path commands = run.root.Path() / "commands.txt";
    ASSERT_TRUE(noUserReply.Start(false, false, {"mute=USER", "log=" + commands.string()}));
    const auto userSent = [commands] {
        std::ifstream in(commands);
        const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return got.find("USER\n") != std::string::npos;
    };
    for (const FtpTestServer* stalling : {&noAuthReply, &noUserReply}) fs::create_directories(stalling->Home() / "pages");
    struct Case {
        const char* what;
        int port;
        const FtpTestServer* server;
        bool asksPlainLogon;
    };
    const Case cases[] = {{"no greeting", silent.Port(), nullptr, false},
                          {"no reply to AUTH TLS", noAuthReply.Port(), &noAuthReply, false},
                          {"no reply to USER", noUserReply.Port(), &noUserReply, true}};
    ScriptedDialogs dialogs;
    std::string typed;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        Type(d.GetNameBox(), typed);
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };
    dialogs.site = [&](CFtpSiteDialog& d) {
        Type(d.GetUserBox(), FtpTestServer::USER);
        Type(d.GetPasswordBox(), FtpTestServer::PASSWORD);
        return d.Accept() ? wxID_OK : wxID_CANCEL;
    };
    struct Seen {
        CancelClick click;
        std::chrono::steady_clock::time_point commandStart{}, commandEnd{};
        bool usableAfter = false;
        std::vector<std::string> messages;
    };
    std::vector<Seen> seen(std::size(cases));
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app);
        FtpConnectOptions options = ServerOptions();
        options.connectTimeoutMs = 15000;
        options.responseTimeoutMs = 30000;  // far longer than the test waits
        app.GetFtpDialogs().SetConnectOptions(options);
        CMainFrame& frame = *app.GetMainFrame();
        const WaitWindowPlaces places = PlacesInAWaitWindow(frame);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            typed = "ftp://127.0.0.1:" + std::to_string(cases[i].port) + "/pages/quiz.htm";
            const std::size_t before = dialogs.messages.size();
            AwaitNoWindowTitled(U8(u8"FTP へファイルのコピー中..."));
            std::function<bool()> begun;
            if (cases[i].asksPlainLogon) begun = userSent;
            std::thread watcher = ClickCancelOnceShown(U8(u8"FTP へファイルのコピー中..."), places, seen[i].click,
                                                       begun, std::chrono::milliseconds(1500));
            seen[i].commandStart = std::chrono::steady_clock::now();
            RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);
            seen[i].commandEnd = std::chrono::steady_clock::now();
            seen[i].usableAfter = frame.IsEnabled() && app.GetFtpDialogs().Progress().Window() == nullptr &&
                                  IsCommandEnabled(frame, ID_FILE_SAVE_AS_WEB_FTP);
            watcher.join();
            seen[i].messages.assign(dialogs.messages.begin() + static_cast<std::ptrdiff_t>(before),
                                    dialogs.messages.end());
        }
    });
    EXPECT_EQ(status, 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        // A logon the click did not end would last the connection's time limit at the least.
        ExpectPaintedAndEndedByTheClick(seen[i].click, seen[i].commandStart, seen[i].commandEnd, std::chrono::seconds(15));
        EXPECT_TRUE(seen[i].usableAfter);
        std::vector<std::string> expected = {U8(u8"(教材 HTML ファイルの出力確認 - [WEB 教材])"),
                                             U8(u8"(Web ページとして FTP で保存)"), U8(u8"(FTP サイトの設定)")};
        if (c.asksPlainLogon) expected.push_back(ToUtf8(FtpPlainLogonQuestion("127.0.0.1:" + std::to_string(c.port))));
        EXPECT_EQ(seen[i].messages, expected) << Joined(seen[i].messages);
        if (c.server != nullptr) {
            EXPECT_EQ(c.server->Listing(), "pages/\n");
        }
    }
    EXPECT_EQ(server_->Listing(), "pages/\n");
}

/// The browse dialog logs on to a server that never greets: the window it waits in stands
/// painted with its text and button, and a real click at its cancel closes the dialog before it
/// opens, as a failed logon does but without a message; the program takes the next command at
/// once.
TEST_F(FtpDialogsGui, ARealClickOnTheCancelOfTheBrowseDialogsWaitEndsALogonThatStalls) {
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    WriteMaterial();
    testing::SilentPort silent;
    ScriptedDialogs dialogs;
    bool browseOpened = false;
    dialogs.browse = [&](CFtpBrowseDialog&) {
        browseOpened = true;
        return wxID_CANCEL;
    };
    CancelClick seen;
    std::chrono::steady_clock::time_point commandStart{}, commandEnd{};
    bool usableAfter = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app);
        FtpConnectOptions options = ServerOptions();
        options.port = silent.Port();
        options.connectTimeoutMs = 15000;
        options.responseTimeoutMs = 30000;  // far longer than the test waits
        app.GetFtpDialogs().SetConnectOptions(options);
        CMainFrame& frame = *app.GetMainFrame();
        std::thread watcher = ClickCancelOnceShown(ToUtf8(MSG_FTP_ONLINE), PlacesInAWaitWindow(frame), seen, {},
                                                   std::chrono::milliseconds(1500));
        commandStart = std::chrono::steady_clock::now();
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);
        commandEnd = std::chrono::steady_clock::now();
        usableAfter = frame.IsEnabled() && IsCommandEnabled(frame, ID_FILE_SAVE_AS_WEB_FTP);
        watcher.join();
    });
    EXPECT_EQ(status, 0);
    ExpectPaintedAndEndedByTheClick(seen, commandStart, commandEnd, std::chrono::seconds(15));
    EXPECT_TRUE(usableAfter);
    EXPECT_FALSE(browseOpened);
    SCOPED_TRACE(Joined(dialogs.messages));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{U8(u8"(教材 HTML ファイルの出力確認 - [WEB 教材])")});
}

/// In the browse dialog on the screen, the author opens a folder whose listing the server never
/// sends: the window the dialog waits in stands over it painted, and a real click at its cancel
/// leaves the dialog open on the folder it showed, its place and list as they were, without a
/// message; a name typed then is a page of that folder.
TEST_F(FtpDialogsGui, ARealClickOnTheCancelOfAStalledListingLeavesTheBrowseDialogOnTheFolderItShowed) {
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    FtpTestServer stalling;
    ASSERT_TRUE(stalling.Start(false, false, {"stall-list=slow"}));
    fs::create_directories(stalling.Home() / "pages");
    fs::create_directories(stalling.Home() / "slow");
    std::ofstream(stalling.Home() / "top.htm") << "top";
    WriteMaterial();
    ScriptedDialogs dialogs;
    std::atomic<bool> changing{false};
    std::vector<std::string> listedBefore, listedAfter;
    std::string placeBefore, placeAfter, result, placeAfterNext;
    std::size_t messagesBefore = 0, messagesAfter = 0;
    std::chrono::steady_clock::time_point changeStart{}, changeEnd{};
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        // Once the dialog stands on the screen, the author opens the folder "slow".
        d.CallAfter([&] {
            listedBefore = ListItems(d);
            placeBefore = Utf8(d.GetLocationBox()->GetValue());
            messagesBefore = dialogs.messages.size();
            EXPECT_TRUE(d.IsShownOnScreen());
            EXPECT_TRUE(d.SelectItem("slow"));
            AwaitNoWindowTitled(ToUtf8(MSG_FTP_ONLINE));  // the window of the logon
            changeStart = std::chrono::steady_clock::now();
            changing = true;
            EXPECT_FALSE(d.ActivateSelection());
            changeEnd = std::chrono::steady_clock::now();
            listedAfter = ListItems(d);
            placeAfter = Utf8(d.GetLocationBox()->GetValue());
            messagesAfter = dialogs.messages.size();
            Type(d.GetNameBox(), "quiz.htm");
            d.GetNameBox()->SetFocus();
            if (d.AcceptChoice()) result = d.m_strResultUrl;
            // The dialog goes on with the server: another folder opens as ever.
            EXPECT_TRUE(d.SelectItem("pages"));
            EXPECT_FALSE(d.ActivateSelection());
            placeAfterNext = Utf8(d.GetLocationBox()->GetValue());
            d.EndModal(wxID_CANCEL);
        });
        return wxID_NONE;  // shown as the author sees it
    };
    CancelClick seen;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app);
        FtpConnectOptions options = ServerOptions();
        options.responseTimeoutMs = 30000;  // far longer than the test waits
        ReachServerOn(app, stalling.Port(), options);
        CMainFrame& frame = *app.GetMainFrame();
        std::thread watcher = ClickCancelOnceShown(ToUtf8(MSG_FTP_ONLINE), PlacesInAWaitWindow(frame), seen,
                                                   [&] { return changing.load(); }, std::chrono::milliseconds(1500));
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);
        watcher.join();
    });
    EXPECT_EQ(status, 0);
    ExpectPaintedAndEndedByTheClick(seen, changeStart, changeEnd, std::chrono::seconds(30));
    EXPECT_NE(std::find(listedBefore.begin(), listedBefore.end(), "slow"), listedBefore.end()) << Joined(listedBefore);
    EXPECT_EQ(listedAfter, listedBefore);
    EXPECT_EQ(placeBefore, "ftp://127.0.0.1/");
    EXPECT_EQ(placeAfter, placeBefore);
    EXPECT_EQ(messagesAfter, messagesBefore) << Joined(dialogs.messages);
    EXPECT_EQ(result, "ftp://127.0.0.1/quiz.htm");
    EXPECT_EQ(placeAfterNext, "ftp://127.0.0.1/pages/");
    SCOPED_TRACE(Joined(dialogs.messages));
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{U8(u8"(教材 HTML ファイルの出力確認 - [WEB 教材])"),
                                                           U8(u8"(Web ページとして FTP で保存)")}));
}

/// Whether the online indicator shows in the main window's status bar.
bool OnlineIndicatorShown(CMainFrame& frame) {
    for (wxWindow* child : frame.GetStatusBar()->GetChildren()) {
        if (dynamic_cast<wxStaticBitmap*>(child) != nullptr && child->IsShown()) return true;
    }
    return false;
}

TEST_F(FtpDialogsGui, TheOnlineIndicatorGoesOutWhenTheBrowseDialogAndTheUploadEnd) {
    WriteMaterial();
    fs::create_directories(server_->Home() / "pages");
    ScriptedDialogs dialogs;
    CMainFrame* frame = nullptr;
    int litInBrowse = 0;
    bool outAfterBrowse = false, outAfterSave = false;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        if (testing::WaitUntil([&] { return OnlineIndicatorShown(*frame); })) ++litInBrowse;
        if (!outAfterBrowse) return wxID_CANCEL;  // the first time: cancelled once the indicator lit
        Type(d.GetNameBox(), "quiz.htm");
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app, FtpTestServer::PASSWORD, "ftp://127.0.0.1/pages");
        frame = app.GetMainFrame();
        RunCommand(*frame, ID_FILE_SAVE_AS_WEB_FTP);
        outAfterBrowse = !OnlineIndicatorShown(*frame);
        ASSERT_TRUE(outAfterBrowse);
        // Lit again in the browse dialog, then the upload.
        RunCommand(*frame, ID_FILE_SAVE_AS_WEB_FTP);
        outAfterSave = !OnlineIndicatorShown(*frame);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(litInBrowse, 2);
    EXPECT_TRUE(outAfterSave);
    EXPECT_TRUE(server_->Exists("pages/quiz.htm"));
}

// After a save by FTP the keys are back in the control of the form the author was in, with its
// caret, once the main window is active again. (They went to the main window itself, outside
// every pane, where typing did nothing.)
TEST_F(FtpDialogsGui, AfterTheSaveTheKeysAreBackInTheFormsControlTheAuthorWasIn) {
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    WriteMaterial();
    fs::create_directories(server_->Home() / "pages");
    ScriptedDialogs dialogs;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        Type(d.GetNameBox(), "quiz.htm");
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };
    bool ready = false, back = false, keysInBox = false;
    long caret = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app, FtpTestServer::PASSWORD, "ftp://127.0.0.1/pages");
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        tree.SelectItem(tree.TreeItemFromIndex(1));
        frame.Raise();
        testing::Settle(frame);
        // The form's last text box: a control the keys reach only when put there.
        const std::vector<wxTextCtrl*> boxes = testing::TypableTextBoxes(*frame.GetFormView());
        wxTextCtrl* box = boxes.empty() ? nullptr : boxes.back();
        ready = box != nullptr && testing::WaitUntil([&] {
            box->SetFocus();
            return frame.IsActive() && testing::FocusIn(box);
        });
        if (!ready) return;
        const int id = box->GetId();
        const long at = std::min(1L, box->GetLastPosition());
        box->SetInsertionPoint(at);
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);
        back = testing::WaitUntil([&] { return frame.IsActive(); });
        // The same control, or the one of its id in the form made again after the save.
        const auto boxNow = [&] { return dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(id)); };
        keysInBox = testing::WaitUntil([&] { return boxNow() != nullptr && testing::FocusIn(boxNow()); },
                                       std::chrono::seconds(10));
        if (keysInBox) caret = boxNow()->GetInsertionPoint() - at;
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the form's text box never had the keys of the active main window";
    EXPECT_TRUE(server_->Exists("pages/quiz.htm"));
    EXPECT_TRUE(back);
    EXPECT_TRUE(keysInBox);
    EXPECT_EQ(caret, 0) << "the caret moved";
}

TEST_F(FtpDialogsGui, ThePreviewThatFallsDueDuringTheUploadWaitsAndTheUploadHoldsThePageAndItsFiles) {
    WriteMaterialWithALargeSound();
    ScriptedDialogs dialogs;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        Type(d.GetNameBox(), "quiz.htm");
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };

    bool scheduled = false, previewRanDuringUpload = false, previewFollowed = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app, FtpTestServer::PASSWORD, "ftp://127.0.0.1/pages");
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        // Once the copy window is up, an edit's preview is asked for; it falls due half a second
        // later, while the sound (some 3 s of copying) is still on its way.
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (app.GetFtpDialogs().Progress().Window() == nullptr) return;
            if (!scheduled) {
                app.GetDocument()->SchedulePreviewUpdate();
                scheduled = true;
            } else if (!frame.IsTimerRunning(TIMER_AUTO_PREVIEW)) {
                previewRanDuringUpload = true;
            }
        });
        watch.Start(20);
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);
        watch.Stop();
        previewFollowed = testing::WaitUntil([&] { return !frame.IsTimerRunning(TIMER_AUTO_PREVIEW); });
        testing::WaitForPreview(frame);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(scheduled);
    EXPECT_FALSE(previewRanDuringUpload);
    EXPECT_TRUE(previewFollowed);
    // The page, its sound and its runtime page, whole.
    EXPECT_NE(server_->Read("pages/quiz.htm").find("big.wav"), std::string::npos);
    EXPECT_EQ(server_->Read("pages/big.wav").size(), 3U * 1024 * 1024);
    EXPECT_TRUE(server_->Exists("pages/KXAuthorIE31004.asp"));
    SCOPED_TRACE(Joined(dialogs.messages));
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(testing::Headline(dialogs.messages.back()), ToUtf8(MSG_FTP_SAVE_DONE));
}

TEST_F(FtpDialogsGui, TheBrowseFolderAndCopyDialogsShowTheirControlsWhole) {
    WriteMaterialWithALargeSound();
    LayoutInspector inspector;
    // The browse dialog shows, then leads to the folder-name dialog through its own button; the
    // page is then named there and saved.
    inspector.within = [&](wxDialog& dialog) {
        if (dynamic_cast<COutputConfirmDlg*>(&dialog) != nullptr) {
            Click(dialog, wxID_YES);
        } else if (auto* browse = dynamic_cast<CFtpBrowseDialog*>(&dialog)) {
            Click(dialog, CFtpBrowseDialog::IDC_NEW_FOLDER);
            Type(browse->GetNameBox(), "quiz.htm");
            if (browse->AcceptChoice()) dialog.EndModal(wxID_OK);
        }
    };

    std::string copyCaption;
    std::vector<std::string> copyFaults;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app, FtpTestServer::PASSWORD, "ftp://127.0.0.1/pages");
        // The copy window is looked at once it is on the screen and has begun the sound.
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            CFtpCopyProgressDialog* window = app.GetFtpDialogs().Progress().Window();
            if (window == nullptr || !copyCaption.empty() || !window->IsShownOnScreen()) return;
            if (window->GetProgressBar()->GetValue() == 0) return;
            copyCaption = Utf8(window->GetTitle());
            copyFaults = testing::LayoutFaults(*window);
        });
        watch.Start(5);
        RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB_FTP);
        watch.Stop();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(inspector.seen, (std::vector<std::string>{"wxDialog: " + U8(u8"教材 HTML ファイルの出力確認 - [WEB 教材]"),
                                                        "wxDialog: " + U8(u8"Web ページとして FTP で保存"),
                                                        "wxDialog: " + U8(u8"フォルダの作成")}))
        << Joined(inspector.messages);
    EXPECT_EQ(inspector.Report(), "");
    EXPECT_EQ(copyCaption, U8(u8"FTP へファイルのコピー中..."));
    EXPECT_EQ(Joined(copyFaults), "");
    EXPECT_TRUE(server_->Exists("pages/quiz.htm"));
}

TEST_F(FtpDialogsGui, ThePortOfTheStoredSiteIsTheOneTheBrowseDialogAndTheUploadReach) {
    fs::create_directories(server_->Home() / "pages");
    WriteMaterial();
    ScriptedDialogs dialogs;
    const std::string site = "ftp://127.0.0.1:" + std::to_string(server_->Port());
    std::string location;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        location = Utf8(d.GetLocationBox()->GetValue());
        Type(d.GetNameBox(), "page.htm");
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app, FtpTestServer::PASSWORD, site + "/pages");
        // Addresses without a port would go where nothing listens.
        FtpConnectOptions options = ServerOptions();
        options.port = 1;
        app.GetFtpDialogs().SetConnectOptions(options);
        RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB_FTP);
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(dialogs.messages));
    EXPECT_EQ(location, site + "/pages/");
    EXPECT_NE(server_->Read("pages/page.htm").find("<"), std::string::npos);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(testing::Headline(dialogs.messages.back()), ToUtf8(MSG_FTP_SAVE_DONE));
}

TEST_F(FtpDialogsGui, TypedFolderNamesAndAddressesGoWhereTheySay) {
    fs::create_directories(server_->Home() / "pages" / "deep");
    std::ofstream(server_->Home() / "top.htm") << "top";
    WriteMaterial();
    ScriptedDialogs dialogs;

    // Each step: what was typed into the name box before Save, then where the dialog stood, what
    // its name box held and whether it was still open.
    std::vector<std::string> steps;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        d.CallAfter([&] {
            const auto save = [&](const std::string& typed) {
                if (!d.IsModal()) return;  // closed by an earlier step
                Type(d.GetNameBox(), typed);
                Click(d, wxID_OK);
                steps.push_back(typed + " -> " + Utf8(d.GetLocationBox()->GetValue()) + " [" +
                                Utf8(d.GetNameBox()->GetValue()) + "]" + (d.IsModal() ? "" : " closed"));
            };
            save("pages");                               // a folder of the listing opens
            save("..");                                  // and the way back
            save("ftp://127.0.0.1/pages");               // an address of a folder is followed
            save("ftp://127.0.0.1/");
            save("pages/deep/");                         // folders before a '/' are entered
            save("ftp://127.0.0.1/nowhere/page.htm");    // a folder that is not there is told
            save("ftp://elsewhere.invalid/folder/");     // another server's folder names no page
            save("/pages/quiz.htm");                     // the page in the folder it names
        });
        return wxID_NONE;
    };
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app);
        RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB_FTP);
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(dialogs.messages));
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "pages -> ftp://127.0.0.1/pages/ [Quiz.htm]",
                         ".. -> ftp://127.0.0.1/ [Quiz.htm]",
                         "ftp://127.0.0.1/pages -> ftp://127.0.0.1/pages/ [Quiz.htm]",
                         "ftp://127.0.0.1/ -> ftp://127.0.0.1/ [Quiz.htm]",
                         "pages/deep/ -> ftp://127.0.0.1/pages/deep/ [Quiz.htm]",
                         "ftp://127.0.0.1/nowhere/page.htm -> ftp://127.0.0.1/pages/deep/ "
                         "[ftp://127.0.0.1/nowhere/page.htm]",
                         "ftp://elsewhere.invalid/folder/ -> ftp://127.0.0.1/pages/deep/ "
                         "[ftp://elsewhere.invalid/folder/]",
                         "/pages/quiz.htm -> ftp://127.0.0.1/pages/ [quiz.htm] closed",
                     }));
    // The page and its runtime page went into the folder named, nothing into the root.
    EXPECT_NE(server_->Read("pages/quiz.htm").find("<"), std::string::npos);
    EXPECT_TRUE(server_->Exists("pages/KXAuthorIE31004.asp"));
    EXPECT_FALSE(server_->Exists("KXAuthorIE31004.asp"));
    EXPECT_FALSE(server_->Exists("pages.htm"));
    const auto told = [&](const std::string& start) {
        return std::count_if(dialogs.messages.begin(), dialogs.messages.end(),
                             [&](const std::string& m) { return m.starts_with(start); });
    };
    EXPECT_EQ(told(U8(u8"フォルダの移動ができませんでした。")), 1);
    EXPECT_EQ(told(U8(u8"保存するファイルの名前がアドレスにありません。")), 1);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(testing::Headline(dialogs.messages.back()), ToUtf8(MSG_FTP_SAVE_DONE));
}

// A name typed after a folder is looked up in that folder: a folder of the same name in the
// folder shown does not make it a folder.
TEST_F(FtpDialogsGui, ANameTypedAfterAFolderIsAPageThereThoughTheFolderShownHasAFolderOfThatName) {
    fs::create_directories(server_->Home() / "pages");
    WriteMaterial();
    ScriptedDialogs dialogs;

    std::string step;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        d.CallAfter([&] {
            Type(d.GetNameBox(), "pages/pages");
            Click(d, wxID_OK);
            step = Utf8(d.GetLocationBox()->GetValue()) + " [" + Utf8(d.GetNameBox()->GetValue()) + "]" +
                   (d.IsModal() ? "" : " closed");
            if (d.IsModal()) Click(d, wxID_CANCEL);
        });
        return wxID_NONE;
    };
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app);
        RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB_FTP);
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(dialogs.messages));
    EXPECT_EQ(step, "ftp://127.0.0.1/pages/ [pages] closed");
    // The page and its runtime page, under the name typed, in the folder it names.
    std::vector<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(server_->Home())) {
        written.push_back(entry.path().lexically_relative(server_->Home()).generic_string());
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"pages", "pages/KXAuthorIE31004.asp", "pages/pages.htm"}));
    EXPECT_NE(server_->Read("pages/pages.htm").find("<"), std::string::npos);
}

// A site stored without "ftp://" is reached; each folder shown is listed once; a page name typed
// without an extension is stored with the page's extension.
TEST_F(FtpDialogsGui, ASiteWithoutItsSchemeIsReachedEachFolderListedOnceAndATypedNameStoredWithItsExtension) {
    const fs::path log = run.documents / "commands.log";
    FtpTestServer server;
    ASSERT_TRUE(server.Start(false, false, {"log=" + log.string()}));
    fs::create_directories(server.Home() / "pages");
    std::ofstream(server.Home() / "pages" / "old.htm") << "old";
    WriteMaterial();
    ScriptedDialogs dialogs;

    const auto listings = [&] {
        std::ifstream in(log);
        int count = 0;
        for (std::string command; std::getline(in, command);) {
            count += command == "MLSD" || command == "LIST" || command == "NLST" ? 1 : 0;
        }
        return count;
    };
    std::vector<std::string> atLogon, inPages;
    int listingsAtLogon = -1, listingsInPages = -1;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        d.CallAfter([&] {
            atLogon = ListItems(d);
            listingsAtLogon = listings();
            Type(d.GetNameBox(), "pages");
            Click(d, wxID_OK);
            inPages = ListItems(d);
            listingsInPages = listings();
            Type(d.GetNameBox(), "deny");
            Click(d, wxID_OK);
            if (d.IsModal()) Click(d, wxID_CANCEL);
        });
        return wxID_NONE;
    };
    const std::string site = "127.0.0.1:" + std::to_string(server.Port());
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorApp& state = *app.GetAppState();
        state.WriteProfileStringValue("FTP Information", "Site", site);
        state.WriteProfileStringValue("FTP Information", "User", FtpTestServer::USER);
        ASSERT_TRUE(state.WriteProfileStringValue("FTP Information", "Password", FtpTestServer::PASSWORD));
        state.WriteProfileStringValue("FTP Sites", site, "Plain");
        app.GetFtpDialogs().SetConnectOptions(ServerOptions());
        RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB_FTP);
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(dialogs.messages));
    EXPECT_EQ(atLogon, std::vector<std::string>{"pages"});
    EXPECT_EQ(listingsAtLogon, 1);
    EXPECT_EQ(inPages, (std::vector<std::string>{"..", "old.htm"}));
    EXPECT_EQ(listingsInPages, 2);
    EXPECT_NE(server.Read("pages/deny.htm").find("<"), std::string::npos);
    EXPECT_FALSE(server.Exists("pages/deny"));
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(testing::Headline(dialogs.messages.back()), ToUtf8(MSG_FTP_SAVE_DONE));
}

TEST_F(FtpDialogsGui, LongNamesOfTheListingStayInsideTheListAndAreTakenWhole) {
    // As long as the server's disk allows a name to be.
    const std::string longFolder = std::string(200, 'f');
    const std::string longFile = std::string(240, 'p') + ".htm";
    fs::create_directories(server_->Home() / longFolder);
    std::ofstream(server_->Home() / longFile) << "page";
    WriteMaterial();
    ScriptedDialogs dialogs;

    std::vector<std::string> outside;
    std::string taken, entered;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        d.CallAfter([&] {
            wxListCtrl& list = *d.GetList();
            for (long i = 0; i < list.GetItemCount(); ++i) {
                wxRect rect;
                list.GetItemRect(i, rect);
                if (rect.GetRight() >= list.GetClientSize().x) {
                    outside.push_back(Utf8(list.GetItemText(i)).substr(0, 20) + "... " +
                                      std::to_string(rect.GetRight()) + " of " +
                                      std::to_string(list.GetClientSize().x));
                }
            }
            // A click on the file gives the name box its whole name.
            const long file = list.FindItem(-1, list.GetItemText(1));
            list.SetItemState(file, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            taken = Utf8(d.GetNameBox()->GetValue());
            // A double-click on the folder enters it by its whole name.
            list.SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list.GetId());
            activate.SetEventObject(&list);
            activate.m_itemIndex = 0;
            list.GetEventHandler()->ProcessEvent(activate);
            entered = Utf8(d.GetLocationBox()->GetValue());
            Click(d, wxID_CANCEL);
        });
        return wxID_NONE;
    };
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app);
        RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB_FTP);
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(dialogs.messages));
    EXPECT_EQ(outside, std::vector<std::string>{});
    EXPECT_EQ(taken, longFile);
    EXPECT_EQ(entered, "ftp://127.0.0.1/" + longFolder + "/");
}

/// The author types into the browse dialog the address of the same server under another name
/// and with its port: not the server the logon was stored for.
class FtpLogonElsewhere : public FtpDialogsGui {
protected:
    /// Runs the save there, the logon dialog answered with the server's logon or cancelled.
    void SaveThere(bool giveLogon) {
        fs::create_directories(server_->Home() / "pages");
        WriteMaterial();
        const std::string other = "ftp://localhost:" + std::to_string(server_->Port()) + "/";
        ScriptedDialogs dialogs;
        dialogs.browse = [&](CFtpBrowseDialog& d) {
            Type(d.GetNameBox(), other + "pages/typed.htm");
            return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
        };
        std::vector<std::string> asked;
        bool siteFixed = false;
        dialogs.site = [&](CFtpSiteDialog& d) {
            asked.push_back(Utf8(d.GetSiteBox()->GetValue()) + "|" + Utf8(d.GetUserBox()->GetValue()) + "|" +
                            Utf8(d.GetPasswordBox()->GetValue()));
            siteFixed = !d.GetSiteBox()->IsEditable();
            if (!giveLogon) return wxID_CANCEL;
            Type(d.GetUserBox(), FtpTestServer::USER);
            Type(d.GetPasswordBox(), FtpTestServer::PASSWORD);
            return d.Accept() ? wxID_OK : wxID_CANCEL;
        };
        std::vector<std::string> storedAfter;
        const int status = run.Start({document.string()}, [&](ObservedApp& app) {
            LogOnToServer(app);
            RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB_FTP);
            app.GetAppState()->GetFtpSettings(storedAfter);
        });
        EXPECT_EQ(status, 0);
        messages = dialogs.messages;
        SCOPED_TRACE(Joined(messages));
        // Asked once, for that server alone, with nothing of the stored logon filled in.
        EXPECT_EQ(asked, (std::vector<std::string>{other + "||"}));
        EXPECT_TRUE(siteFixed);
        // The stored logon stays as it was.
        EXPECT_EQ(storedAfter,
                  (std::vector<std::string>{"ftp://127.0.0.1/", FtpTestServer::USER, FtpTestServer::PASSWORD}));
    }

    std::vector<std::string> messages;
};

TEST_F(FtpLogonElsewhere, ACancelledLogonSendsNothing) {
    SaveThere(false);
    // Nothing arrives (the stored logon would have opened the server) and no message follows.
    EXPECT_FALSE(server_->Exists("pages/typed.htm"));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), U8(u8"(FTP サイトの設定)"));
}

TEST_F(FtpLogonElsewhere, TheLogonGivenOpensThatServer) {
    SaveThere(true);
    EXPECT_NE(server_->Read("pages/typed.htm").find("<"), std::string::npos);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(testing::Headline(messages.back()), ToUtf8(MSG_FTP_SAVE_DONE));
}

/// The save by FTP whose browse dialog cannot connect: the messages the author saw.
class FtpBrowseRefused : public FtpDialogsGui {
protected:
    /// Runs the command after storing the logon with password and setting up the rest.
    std::vector<std::string> Save(const std::string& password, const std::function<void(CKXAuthorApp&)>& setUp) {
        WriteMaterial();
        ScriptedDialogs dialogs;
        bool browseOpened = false;
        dialogs.browse = [&](CFtpBrowseDialog&) {
            browseOpened = true;
            return wxID_CANCEL;
        };
        const int status = run.Start({document.string()}, [&](ObservedApp& app) {
            LogOnToServer(app, password);
            setUp(*app.GetAppState());
            RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB_FTP);
        });
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(browseOpened);
        EXPECT_EQ(server_->Listing(), "");
        return dialogs.messages;
    }
};

TEST_F(FtpBrowseRefused, RequiredTlsSendsNoLogonToAServerWithoutIt) {
    const std::vector<std::string> messages = Save(FtpTestServer::PASSWORD, [](CKXAuthorApp& app) {
        app.WriteProfileIntValue("FTP Information", "Require TLS", 1);
    });
    SCOPED_TRACE(Joined(messages));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[1].starts_with(ToUtf8(FtpTlsFailedText()) + "\n\n")) << messages[1];
}

TEST_F(FtpBrowseRefused, RefusedLogonClosesTheBrowseDialogWithTheReason) {
    const std::vector<std::string> messages = Save("wrong-password", [](CKXAuthorApp&) {});
    // The summary, the reason with the server's own reply under the program's text, and nothing
    // after it.
    EXPECT_EQ(messages, (std::vector<std::string>{U8(u8"(教材 HTML ファイルの出力確認 - [WEB 教材])"),
                                                   ToUtf8(FtpLoginFailedText()) + "\n\n530 Authentication failed."}));
}

/// The save by FTP from the File menu against ProFTPD, which each case starts privately: over
/// TLS with protected data required, or without TLS.
class FtpTlsGui : public ::testing::Test {
protected:
    void SetUp() override {
        KX_REQUIRE_PROFTPD();
        ASSERT_STREQ(std::getenv("KX_TEST_KEYRING"), "private") << "run through run_with_keyring.sh";
        MakeProgramFolder(run.program);
        std::vector<testing::NodeSpec> nodes = {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}};
        testing::WriteDocumentWithNodes(document, nodes, [](CKXAuthorDoc& doc) { testing::MakePassingQuiz(doc); });
    }

    /// The stored logon of the server's user at "ftp://127.0.0.1/", its certificate trusted,
    /// and the server's port for addresses without one; the program's own waits.
    void LogOnToServer(ObservedApp& app, const std::string& site = "ftp://127.0.0.1/") {
        CKXAuthorApp& state = *app.GetAppState();
        state.WriteProfileStringValue("FTP Information", "Site", site);
        state.WriteProfileStringValue("FTP Information", "User", ProftpdTestServer::USER);
        ASSERT_TRUE(state.WriteProfileStringValue("FTP Information", "Password", ProftpdTestServer::PASSWORD));
        state.WriteProfileStringValue("FTP Information", "CA File", server.CertificateFile());
        FtpConnectOptions options;
        options.port = server.Port();
        app.GetFtpDialogs().SetConnectOptions(options);
    }

    using ProftpdTestServer = testing::ProftpdTestServer;
    ProftpdTestServer server;
    ProgramRun run;
    fs::path document = run.documents / "quiz.kxa";
};

bool HasCommand(const std::vector<std::string>& commands, const std::string& prefix) {
    return std::any_of(commands.begin(), commands.end(), [&](const std::string& c) { return c.starts_with(prefix); });
}

TEST_F(FtpTlsGui, TheBrowseDialogAndTheUploadGoOverProtectedConnectionsOnly) {
    ASSERT_TRUE(server.Start({.tls = true}));
    fs::create_directories(server.Home() / "pages");
    std::ofstream(server.Home() / "pages" / "old.htm") << "old page";
    std::ofstream(server.Home() / "top.htm") << "top";
    server.GiveHomeToUser();
    ScriptedDialogs dialogs;
    std::vector<std::string> atLogon, inPages;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        atLogon = ListItems(d);
        EXPECT_TRUE(d.SelectItem("pages"));
        EXPECT_FALSE(d.ActivateSelection());
        inPages = ListItems(d);
        Type(d.GetNameBox(), "quiz.htm");
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };
    std::string stored;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app);
        RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB_FTP);
        stored = app.GetAppState()->GetProfile().GetString("FTP Sites", server.SiteName(), "");
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(dialogs.messages));
    // The listings arrived whole over their protected connections.
    EXPECT_EQ(atLogon, (std::vector<std::string>{"pages", "top.htm"}));
    EXPECT_EQ(inPages, (std::vector<std::string>{"..", "old.htm"}));
    // The page and its runtime page arrived whole; nothing was asked and the site took TLS.
    EXPECT_NE(server.Read("pages/quiz.htm").find("<html"), std::string::npos) << server.Read("pages/quiz.htm");
    std::ifstream runtime(run.program / "KXAuthorIE31004.asp", std::ios::binary);
    EXPECT_EQ(server.Read("pages/KXAuthorIE31004.asp"), std::string(std::istreambuf_iterator<char>(runtime), {}));
    EXPECT_EQ(testing::Headline(dialogs.messages.back()), ToUtf8(MSG_FTP_SAVE_DONE));
    EXPECT_EQ(dialogs.messages.size(), 3u);  // the output confirmation, the browse dialog, the end
    EXPECT_EQ(stored, "TLS");
    // On the wire: every data connection was ours after "PROT P" and went through.
    const std::vector<std::string> commands = server.Commands();
    SCOPED_TRACE(Joined(commands));
    EXPECT_FALSE(HasCommand(commands, "PORT ") || HasCommand(commands, "EPRT ") || HasCommand(commands, "PROT C"));
    bool protectedData = false;
    int transfers = 0;
    for (const std::string& c : commands) {
        if (c.starts_with("PROT ")) protectedData = c == "PROT P 200";
        if (c.starts_with("USER ")) protectedData = false;  // a new connection
        for (const char* data : {"STOR ", "MLSD", "LIST", "NLST", "RETR "}) {
            if (!c.starts_with(data)) continue;
            ++transfers;
            EXPECT_TRUE(protectedData) << c;
            EXPECT_TRUE(c.ends_with(" 226")) << c;
        }
    }
    EXPECT_GE(transfers, 4);  // two listings of each folder, the page and the runtime page
}

/// The save by FTP over TLS typed ahead at a speed (ms a key).
class FtpTlsTypeAhead : public FtpTlsGui, public ::testing::WithParamInterface<unsigned> {};

TEST_P(FtpTlsTypeAhead, APageNameTypedAheadWhileTheBrowseDialogLogsOnIsTakenWhole) {
    // The logon over TLS takes long enough for much of the name to be typed meanwhile; the
    // browse dialog shows once it is over, when the window manager has answered for its frame.
    ASSERT_TRUE(server.Start({.tls = true}));
    fs::create_directories(server.Home() / "pub");
    server.GiveHomeToUser();
    const std::string name = "pub/mata.htm";
    const TypedAheadSave save =
        SaveTypingAhead(run, document, name, GetParam(), [this](ObservedApp& app) { LogOnToServer(app); });
    SCOPED_TRACE("told:\n" + Joined(save.messages) + "the server was sent:\n" + Joined(server.Commands()) +
                 "the server holds:\n" + server.Listing());
    EXPECT_EQ(save.status, 0);
    EXPECT_TRUE(save.typed);
    EXPECT_NE(server.Read(name).find("<html"), std::string::npos) << "the page went elsewhere";
    ASSERT_FALSE(save.messages.empty());
    EXPECT_EQ(testing::Headline(save.messages.back()), ToUtf8(MSG_FTP_SAVE_DONE));
}

INSTANTIATE_TEST_SUITE_P(Speeds, FtpTlsTypeAhead, ::testing::Values(150U, 60U));

/// A server that names its files in UTF-8: its folder 資料sub is listed, entered and saved into
/// under its own name, and the closing message names it so; a name of the folder code page 932
/// cannot hold is told as it is left out of the listing.
TEST_F(FtpTlsGui, AFolderTheServerNamesInUtf8IsListedEnteredAndSavedIntoUnderItsOwnName) {
    ASSERT_TRUE(server.Start({.tls = true}));
    const fs::path folder = server.Home() / U8(u8"資料sub");
    fs::create_directories(folder);
    std::ofstream(folder / "old.htm") << "old page";
    std::ofstream(folder / U8(u8"\U00020BB7.htm")) << "x";
    server.GiveHomeToUser();
    ScriptedDialogs dialogs;
    std::vector<std::string> atLogon, inFolder;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        atLogon = ListItems(d);
        EXPECT_TRUE(d.SelectItem(ToCp932(U8(u8"資料sub"))));
        EXPECT_FALSE(d.ActivateSelection());
        inFolder = ListItems(d);
        Type(d.GetNameBox(), U8(u8"教材.htm"));
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app);
        RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB_FTP);
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(dialogs.messages));
    EXPECT_EQ(atLogon, (std::vector<std::string>{U8(u8"資料sub")}));
    EXPECT_EQ(inFolder, (std::vector<std::string>{"..", "old.htm"}));
    EXPECT_NE(server.Read(U8(u8"資料sub/教材.htm")).find("<html"), std::string::npos);
    EXPECT_TRUE(std::any_of(dialogs.messages.begin(), dialogs.messages.end(), [](const std::string& m) {
        return m == ToUtf8(FtpNamesLeftOutText()) + "\n  ?.htm\n";
    }));
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(testing::Headline(dialogs.messages.back()), ToUtf8(MSG_FTP_SAVE_DONE));
    EXPECT_NE(dialogs.messages.back().find(U8(u8"ftp://127.0.0.1/資料sub/教材.htm")), std::string::npos);
}

TEST_F(FtpTlsGui, AListingTheServerRefusesIsToldAtOnceNotShownEmpty) {
    ASSERT_TRUE(server.Start({.tls = true}));
    // A folder the server's user may enter but not read.
    fs::create_directory(server.Home() / "locked");
    fs::permissions(server.Home() / "locked", fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    ScriptedDialogs dialogs;
    bool opened = false;
    dialogs.browse = [&](CFtpBrowseDialog&) {
        opened = true;
        return wxID_CANCEL;
    };
    std::chrono::steady_clock::duration took{};
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app, "ftp://127.0.0.1/locked");  // with the program's own waits of 30 seconds
        const auto start = std::chrono::steady_clock::now();
        RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB_FTP);
        took = std::chrono::steady_clock::now() - start;
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(dialogs.messages));
    EXPECT_LT(took, std::chrono::seconds(10));
    ASSERT_GE(dialogs.messages.size(), 2u);
    // Said once, with the server's reply beneath it and nothing of the transfer library's.
    const std::string head = ToUtf8(FtpListingFailedText()) + "\n\n";
    ASSERT_TRUE(dialogs.messages[1].starts_with(head)) << dialogs.messages[1];
    const std::string reply = dialogs.messages[1].substr(head.size());
    EXPECT_TRUE(reply.starts_with("550 /locked: ")) << reply;
    EXPECT_EQ(reply.find('\n'), std::string::npos) << reply;
    EXPECT_TRUE(opened);
    EXPECT_EQ(server.Listing(), "locked/\n");
}

TEST_F(FtpTlsGui, AServerWithoutTlsGetsTheLogonOnlyAfterTheAuthorsWordKeptForTheSiteWhenAsked) {
    ASSERT_TRUE(server.Start({.tls = false}));
    ScriptedDialogs dialogs;
    const std::string question = ToUtf8(FtpPlainLogonQuestion(server.SiteName()));
    std::vector<int> answers = {wxID_CANCEL, wxID_NO};  // no, then always for the site
    std::vector<std::size_t> commandsAtQuestion;
    dialogs.box = [&](const std::string& text) -> int {
        if (text != question) return 0;
        commandsAtQuestion.push_back(server.Commands().size());
        if (answers.empty()) return wxID_CANCEL;
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    int browsed = 0;
    dialogs.browse = [&](CFtpBrowseDialog& d) {
        ++browsed;
        Type(d.GetNameBox(), "quiz" + std::to_string(browsed) + ".htm");
        return d.AcceptChoice() ? wxID_OK : wxID_CANCEL;
    };
    std::vector<std::string> afterNo;
    std::size_t messagesAfterNo = 0;
    std::string stored;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app);
        CMainFrame& frame = *app.GetMainFrame();
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);  // declined in the browse dialog's connection
        afterNo = server.Commands();
        messagesAfterNo = dialogs.messages.size();
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);  // allowed for the site from then on
        RunCommand(frame, ID_FILE_SAVE_AS_WEB_FTP);  // asks nothing
        stored = app.GetAppState()->GetProfile().GetString("FTP Sites", server.SiteName(), "");
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(dialogs.messages));
    // Asked twice, never for the third save; nothing of the logon went out before an answer,
    // nor after the refusal, which said nothing more and opened no dialog.
    ASSERT_EQ(commandsAtQuestion.size(), 2u);
    EXPECT_FALSE(HasCommand(afterNo, "USER ")) << Joined(afterNo);
    const std::vector<std::string> all = server.Commands();
    ASSERT_LE(commandsAtQuestion[1], all.size());
    EXPECT_FALSE(HasCommand({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(commandsAtQuestion[1])}, "USER "));
    EXPECT_TRUE(HasCommand(all, "USER "));
    EXPECT_EQ(messagesAfterNo, 2u);  // the output confirmation and the question
    EXPECT_EQ(browsed, 2);
    EXPECT_EQ(stored, "Plain");
    EXPECT_NE(server.Read("quiz1.htm").find("<html"), std::string::npos);
    EXPECT_NE(server.Read("quiz2.htm").find("<html"), std::string::npos);
    EXPECT_EQ(testing::Headline(dialogs.messages.back()), ToUtf8(MSG_FTP_SAVE_DONE));
}

TEST_F(FtpDialogsGui, SiteDialogStoresTheSettingsWithThePasswordInTheKeyring) {
    ScriptedDialogs dialogs;
    const std::string password = "pw-" + std::to_string(::getpid());
    struct Shown {
        bool anonymous = false, userEnabled = true, okEnabled = true, masked = false;
        std::string site, user, siteTip, userTip;
    };
    std::vector<Shown> shown;
    bool switchedToUser = false, okAfterNormalising = false, tlsAtFirst = true;
    std::vector<bool> tlsShown;
    int pass = 0;
    dialogs.site = [&](CFtpSiteDialog& d) {
        shown.push_back({d.GetAnonymousButton()->GetValue(), d.GetUserBox()->IsEnabled(), d.GetOkButton()->IsEnabled(),
                         d.GetPasswordBox()->HasFlag(wxTE_PASSWORD), Utf8(d.GetSiteBox()->GetValue()),
                         Utf8(d.GetUserBox()->GetValue()), Tip(d.GetSiteBox()), Tip(d.GetUserBox())});
        tlsShown.push_back(d.GetRequireTlsBox()->GetValue());
        if (++pass == 2) return wxID_CANCEL;  // the second opening only shows what was stored
        Type(d.GetSiteBox(), "127.0.0.1//dir");
        d.NormaliseSite();
        EXPECT_FALSE(d.GetOkButton()->IsEnabled());
        EXPECT_FALSE(d.Accept());  // stays open
        Type(d.GetSiteBox(), "127.0.0.1");
        d.NormaliseSite();  // leaving the box
        okAfterNormalising = d.GetOkButton()->IsEnabled();
        Type(d.GetUserBox(), FtpTestServer::USER);
        switchedToUser = d.GetUserLogonButton()->GetValue() && !d.GetAnonymousButton()->GetValue();
        Type(d.GetPasswordBox(), password);
        tlsAtFirst = d.GetRequireTlsBox()->GetValue();
        d.GetRequireTlsBox()->SetValue(true);
        return d.Accept() ? wxID_OK : wxID_CANCEL;
    };
    std::vector<std::string> stored;
    bool enabled = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        enabled = IsCommandEnabled(frame, ID_OPTIONS_FTP_PATH);
        RunCommand(frame, ID_OPTIONS_FTP_PATH);
        RunCommand(frame, ID_OPTIONS_FTP_PATH);
        app.GetAppState()->GetFtpSettings(stored);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(enabled);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].anonymous);
    EXPECT_FALSE(shown[0].userEnabled);
    EXPECT_FALSE(shown[0].okEnabled);
    EXPECT_TRUE(shown[0].masked);
    EXPECT_EQ(shown[0].siteTip, U8(u8"FTPサイトのアドレスを入力します。"));
    EXPECT_EQ(shown[0].userTip, U8(u8"指定ユーザーでFTPサイトに接続します。"));
    EXPECT_TRUE(okAfterNormalising);
    EXPECT_TRUE(switchedToUser);
    // The second opening shows the stored values; its Cancel changed nothing.
    EXPECT_FALSE(shown[1].anonymous);
    EXPECT_TRUE(shown[1].userEnabled);
    EXPECT_TRUE(shown[1].okEnabled);
    EXPECT_EQ(shown[1].site, "ftp://127.0.0.1");
    EXPECT_EQ(shown[1].user, FtpTestServer::USER);
    EXPECT_EQ(stored, (std::vector<std::string>{"ftp://127.0.0.1", FtpTestServer::USER, password}));
    // The settings file holds the site and user, never the password.
    const testing::IniValues ini = testing::ReadIni(run.IniFile());
    ASSERT_TRUE(ini.contains("FTP Information"));
    EXPECT_EQ(ini.at("FTP Information").at("Site"), "ftp://127.0.0.1");
    // TLS is off until the author requires it; then it is stored and shown again.
    EXPECT_FALSE(tlsAtFirst);
    EXPECT_EQ(tlsShown, (std::vector<bool>{false, true}));
    EXPECT_EQ(ini.at("FTP Information").at("Require TLS"), "1");
    EXPECT_FALSE(ini.at("FTP Information").contains("Password"));
    std::ifstream in(run.IniFile());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find(password), std::string::npos);
    SCOPED_TRACE(Joined(dialogs.messages));
    EXPECT_EQ(dialogs.messages.size(), 2u);  // the two openings, no message
}

/// A dialog that stores or sends what it shows, answered with Return and letters typed on at once
/// as one run: the keys that lead to its field and fill it, Return, and the letters after it.
struct AnsweredDialog {
    const char* name;
    /// The dialog's title, which has the keys when the typing starts.
    const char* title;
    int command;
    std::vector<unsigned long> keys;
    /// What the program stored or sent after the answer; expected: what the dialog showed at
    /// the Return.
    std::function<std::string(ObservedApp&, const fs::path& serverHome)> stored;
    std::string expected;
};

/// The letters typed on after the Return.
const std::string kTypedOn = "K0xyz";
/// The id of the material's name box in the Root's form.
constexpr int kRootNameBox = 1003;

/// The keys of text, Return, and kTypedOn.
std::vector<unsigned long> AnsweredWith(std::vector<unsigned long> keys, const std::string& text) {
    for (const unsigned long key : testing::KeySymbolsOf(text + "\n" + kTypedOn)) keys.push_back(key);
    return keys;
}

/// The stored FTP setting at index (site, user, password).
std::string StoredFtpSetting(ObservedApp& app, std::size_t index) {
    std::vector<std::string> stored;
    app.GetAppState()->GetFtpSettings(stored);
    return index < stored.size() ? stored[index] : "(none stored)";
}

const AnsweredDialog kAnsweredDialogs[] = {
    {"the site", "FTP サイトの設定", ID_OPTIONS_FTP_PATH, AnsweredWith({}, ""),
     [](ObservedApp& app, const fs::path&) { return StoredFtpSetting(app, 0); }, "ftp://127.0.0.1"},
    {"the password", "FTP サイトの設定", ID_OPTIONS_FTP_PATH, AnsweredWith({testing::WITH_ALT | 'p'}, "pw2Z"),
     [](ObservedApp& app, const fs::path&) { return StoredFtpSetting(app, 2); }, "pw2Z"},
    {"the page's name on the server", "Web ページとして FTP で保存", ID_FILE_SAVE_AS_WEB_FTP,
     AnsweredWith({testing::WITH_CONTROL | 'a'}, "ta0.htm"),
     [](ObservedApp&, const fs::path& serverHome) {
         // The pages the save sent under a name that begins as the one typed.
         std::string pages;
         for (const auto& entry : fs::directory_iterator(serverHome)) {
             if (entry.path().filename().string().starts_with("ta0")) pages += entry.path().filename().string() + " ";
         }
         return pages;
     },
     "ta0.htm "},
    {"the material's texts", "ファイルのプロパティ", ID_FILE_PROPERTIES, AnsweredWith({testing::WITH_ALT | 'u'}, "Pre"),
     [](ObservedApp& app, const fs::path&) { return ToUtf8(app.GetDocument()->m_materialStrings[0]); }, "Pre"},
    {"the initial score", "問題の構成", ID_OPTIONS_QUESTION_LAYOUT, AnsweredWith({testing::WITH_ALT | 'p'}, "37"),
     [](ObservedApp& app, const fs::path&) { return std::to_string(app.GetAppState()->GetDefaultInitialPoint()); },
     "37"},
};

/// Each dialog answered at a speed (ms a key).
class DialogAnswerTyped : public FtpDialogsGui,
                          public ::testing::WithParamInterface<std::tuple<std::size_t, unsigned>> {};

// With the keys in the material's name box (its caret at the end), the dialog opened
// by its command; once it has the keys, its field filled, Return and at once letters, typed as one
// run at 30 or 150 ms a key on a machine kept busy by eight loops. The dialog stores or sends what
// it showed at the Return, and the letters go, in their order, where the keys go next: the end of
// the name box. (The toolkit's button pressed by Return acts only a moment later, and took the
// letters into the field meanwhile: the site stored as ftp://K0xyz, the password with the letters
// after it, the page sent as ta0.htmK0xyz.)
TEST_P(DialogAnswerTyped, TheDialogKeepsWhatItShowedAtTheReturnAndTheLettersGoOnInTheMaterial) {
    const AnsweredDialog& row = kAnsweredDialogs[std::get<0>(GetParam())];
    const unsigned interval = std::get<1>(GetParam());
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    WriteMaterial();
    // Message boxes are noted and answered; every other dialog shows for the author's keys (the
    // output confirmation is answered Yes).
    ScriptedDialogs dialogs;
    dialogs.browse = [](CFtpBrowseDialog&) { return wxID_NONE; };
    dialogs.site = [](CFtpSiteDialog&) { return wxID_NONE; };
    dialogs.othersShow = true;
    bool ready = false, typed = false;
    std::string before, after, stored;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        LogOnToServer(app, FtpTestServer::PASSWORD, "ftp://127.0.0.1");
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        tree.SelectItem(tree.TreeItemFromIndex(0));
        frame.Raise();
        testing::Settle(frame);
        // The material's name box in the Root's form.
        auto* box = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(kRootNameBox));
        ready = box != nullptr && testing::WaitUntil([&] {
            box->SetFocus();
            return frame.IsActive() && testing::FocusIn(box);
        });
        if (!ready) return;
        box->SetInsertionPointEnd();
        before = Utf8(box->GetValue());
        const int id = box->GetId();
        std::optional<testing::FluentTypist> typist;
        {
            testing::BusyLoops loops;
            typist.emplace(row.keys, interval, testing::TypeWhen{0, row.title, 0});
            RunCommand(frame, row.command);
            // The form's box of that id, made again after a save or not.
            testing::WaitUntil([&] {
                auto* now = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(id));
                return typist->Done() && now != nullptr && Utf8(now->GetValue()).ends_with(kTypedOn);
            }, std::chrono::seconds(30));
        }
        typed = typist->Done();
        testing::Settle(frame);
        auto* now = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(id));
        after = now != nullptr ? Utf8(now->GetValue()) : "(no box)";
        stored = row.stored(app, server_->Home());
    });
    SCOPED_TRACE(std::string(row.name) + " at " + std::to_string(interval) + " ms; told:\n" + Joined(dialogs.messages) +
                 "the server was sent:\n" + Joined(server_->Commands()));
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the form's text box never had the keys of the active main window";
    EXPECT_TRUE(typed);
    EXPECT_EQ(stored, row.expected);
    EXPECT_EQ(after, before + kTypedOn);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogAnswerTyped,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kAnsweredDialogs)),
                                            ::testing::Values(30U, 150U)));

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
