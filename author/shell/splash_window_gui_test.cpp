// The splash screen at start-up, under a virtual display: shown over the main window with the
// program's picture and gone after its time; a key or click during it closes it and reaches
// nothing else; "/nologo" and a missing picture start the program without it. Each case runs
// the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docfile/recovery_copies.h"
#include "document/kx_message_ids.h"
#include "gui/fake_input_test_support.h"
#include "path/path_codec.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"
#include "gui/gtk_calls.h"
#include "shell/screen_pixels_test_support.h"
#include "shell/screen_snapshot.h"
#include "shell/splash_window.h"
#include "shell/ui_resources.h"
#include "shell/window_manager_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::SelectedIndex;
using testing::WaitUntil;

/// Past this the splash window may rightly have gone before the test looks at it: a start-up
/// that slow cannot show what happens during the two seconds.
constexpr auto kTooSlowToSee = std::chrono::milliseconds(1800);

/// The splash windows among the program's top-level windows (closed ones not yet deleted too).
int SplashWindowCount() {
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows) count += dynamic_cast<CSplashWindow*>(window) != nullptr;
    return count;
}

bool SplashGone() { return CSplashWindow::s_pSplashWnd == nullptr && SplashWindowCount() == 0; }

/// A run of the program with three items in its material and the splash screen allowed.
struct SplashRun {
    ProgramRun run;
    fs::path document = run.documents / "three.kxa";
    MessageRecorder messages;
    Clock::time_point started;
    /// Whether the splash window was there when the main loop began.
    bool shownAtLoop = false;

    SplashRun() {
        run.splash = true;
        MakeProgramFolder(run.program);
        testing::WriteDocumentWithItems(document, 3);
    }
    int Start(const std::function<void(ObservedApp&)>& whileShown) {
        started = Clock::now();
        return run.Start({document.string()}, [&](ObservedApp& app) {
            shownAtLoop = CSplashWindow::s_pSplashWnd != nullptr;
            if (shownAtLoop) whileShown(app);
        });
    }
    /// True when the splash window was missed only because start-up took longer than it shows.
    [[nodiscard]] bool StartedTooSlowly() const { return !shownAtLoop && Clock::now() - started > kTooSlowToSee; }
};

TEST(SplashScreen, ShowsThePictureOverTheMainWindowAndGoesAfterItsTime) {
    SplashRun splash;
    bool overTheFrame = false, borderless = false, goneAfterItsTime = false;
    wxSize pictureSize, windowSize;
    Clock::duration shownFor{};
    const int status = splash.Start([&](ObservedApp& app) {
        const CSplashWindow& window = *CSplashWindow::s_pSplashWnd;
        overTheFrame = window.IsShown() && window.GetParent() == app.GetMainFrame() && SplashWindowCount() == 1;
        pictureSize = LoadBitmapResource(281).GetSize();
        windowSize = window.GetClientSize();
        borderless = window.GetSize() == window.GetClientSize() && window.GetTitle().empty();
        const Clock::time_point seen = Clock::now();
        goneAfterItsTime = WaitUntil(SplashGone);
        shownFor = Clock::now() - seen;
    });
    if (splash.StartedTooSlowly()) GTEST_SKIP() << "start-up took longer than the splash screen shows";
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(splash.shownAtLoop);
    EXPECT_EQ(windowSize, pictureSize);
    EXPECT_EQ(pictureSize, wxSize(400, 240));
    EXPECT_TRUE(borderless);
    EXPECT_TRUE(goneAfterItsTime);
    EXPECT_LT(shownFor, std::chrono::seconds(15));
    EXPECT_TRUE(splash.messages.messages.empty());
}

// On a desktop with a window manager, the picture itself is on the screen at its own size while
// the splash window shows: the screen where the window stands reads as the picture.
TEST(SplashScreen, ThePictureIsOnTheScreenAtItsSize) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    SplashRun splash;
    wxImage picture;
    bool onScreen = false;
    wxRect shown;
    std::string lastReading;
    const int status = splash.Start([&](ObservedApp&) {
        picture = LoadBitmapResource(281).ConvertToImage();
        onScreen = WaitUntil([&] {
            // Gone before the picture was seen: the screen never showed it.
            if (CSplashWindow::s_pSplashWnd == nullptr) return true;
            if (!ToolkitWindowOnScreen(CSplashWindow::s_pSplashWnd->GetHandle(), shown.x, shown.y, shown.width,
                                       shown.height)) {
                return false;
            }
            RgbPicture screen;
            if (ReadScreen(screen) != ScreenReading::Read) return false;
            const wxRect pictureRect(shown.GetPosition(), picture.GetSize());
            lastReading = (fs::current_path() / "artifacts" / "splash_screen.png").string();
            return testing::PixelsIn(screen, pictureRect) == testing::PicturePixels(picture);
        }, std::chrono::seconds(10)) && CSplashWindow::s_pSplashWnd != nullptr;
        if (!onScreen) {
            RgbPicture screen;
            if (ReadScreen(screen) == ScreenReading::Read) {
                fs::create_directories(fs::path(lastReading).parent_path());
                testing::SaveScreen(screen, lastReading);
            }
        }
    });
    if (splash.StartedTooSlowly()) GTEST_SKIP() << "start-up took longer than the splash screen shows";
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(splash.shownAtLoop);
    EXPECT_TRUE(onScreen) << "the splash window stood at " << shown.x << "," << shown.y << " " << shown.width
                          << "x" << shown.height << "; the screen is in " << lastReading;
    EXPECT_EQ(shown.GetSize(), picture.GetSize());
    EXPECT_TRUE(splash.messages.messages.empty());
}

/// What reached the tree of a press during the splash screen and of the same press after it.
struct PressOutcome {
    bool closedTheSplash = false;
    int reachedDuring = -1, reachedAfter = -1;
    int selectedDuring = -1;
};

/// Sends the press made by makePress to the tree while the splash window shows, then again once
/// it has gone; counts the presses the tree's handlers see (the program's own handlers run too).
PressOutcome PressDuringTheSplash(const std::function<wxEvent*(CLeftView&)>& makePress, bool& tooSlow) {
    SplashRun splash;
    PressOutcome outcome;
    splash.Start([&](ObservedApp& app) {
        CLeftView& tree = *app.GetMainFrame()->GetLeftView();
        tree.SelectItem(tree.TreeItemFromIndex(0));
        int reached = 0;
        tree.Bind(wxEVT_KEY_DOWN, [&reached](wxKeyEvent& event) {
            ++reached;
            event.Skip();
        });
        tree.Bind(wxEVT_LEFT_DOWN, [&reached](wxMouseEvent& event) {
            ++reached;
            event.Skip();
        });
        std::unique_ptr<wxEvent> press(makePress(tree));
        tree.GetEventHandler()->ProcessEvent(*press);
        outcome.closedTheSplash = CSplashWindow::s_pSplashWnd == nullptr;
        outcome.reachedDuring = reached;
        outcome.selectedDuring = SelectedIndex(tree);
        WaitUntil(SplashGone);
        testing::WaitForPreview(*app.GetMainFrame());
        press.reset(makePress(tree));
        tree.GetEventHandler()->ProcessEvent(*press);
        outcome.reachedAfter = reached;
    });
    tooSlow = splash.StartedTooSlowly();
    EXPECT_TRUE(splash.shownAtLoop || tooSlow);
    return outcome;
}

/// The press closed the splash window and reached nothing; the next one reached the tree.
void ExpectTakenByTheSplash(const PressOutcome& outcome) {
    EXPECT_TRUE(outcome.closedTheSplash);
    EXPECT_EQ(outcome.reachedDuring, 0);
    EXPECT_EQ(outcome.selectedDuring, 0);
    EXPECT_EQ(outcome.reachedAfter, 1);
}

TEST(SplashScreen, AKeyDuringItClosesItAndGoesNoFurther) {
    bool tooSlow = false;
    const PressOutcome outcome = PressDuringTheSplash([](CLeftView& tree) -> wxEvent* {
        auto* key = new wxKeyEvent(wxEVT_KEY_DOWN);
        key->m_keyCode = WXK_DOWN;
        key->SetEventObject(&tree);
        key->SetId(tree.GetId());
        return key;
    }, tooSlow);
    if (tooSlow) GTEST_SKIP() << "start-up took longer than the splash screen shows";
    ExpectTakenByTheSplash(outcome);
}

TEST(SplashScreen, AClickDuringItClosesItAndGoesNoFurther) {
    bool tooSlow = false;
    const PressOutcome outcome = PressDuringTheSplash([](CLeftView& tree) -> wxEvent* {
        wxRect line;
        static_cast<void>(tree.GetBoundingRect(tree.TreeItemFromIndex(2), line, true));
        auto* click = new wxMouseEvent(wxEVT_LEFT_DOWN);
        click->SetPosition(line.GetPosition() + wxPoint(2, line.GetHeight() / 2));
        click->SetLeftDown(true);
        click->SetEventObject(&tree);
        click->SetId(tree.GetId());
        return click;
    }, tooSlow);
    if (tooSlow) GTEST_SKIP() << "start-up took longer than the splash screen shows";
    ExpectTakenByTheSplash(outcome);
}

// On a desktop with a window manager, a key pressed on the keyboard while the splash window
// shows closes it at once, as a click does, and goes no further: the window did not have the
// keys, and stayed up until its time. The next key reaches the main window's tree.
TEST(SplashScreen, AKeyOnTheKeyboardClosesItAtOnce) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    SplashRun splash;
    bool pressedInTime = false, gone = false, mainWindowActive = false;
    Clock::time_point goneAt{};
    int reachedDuring = -1, reachedAfter = -1, selectedDuring = -1;
    const int status = splash.Start([&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        tree.SelectItem(tree.TreeItemFromIndex(0));
        int reached = 0;
        tree.Bind(wxEVT_KEY_DOWN, [&reached](wxKeyEvent& event) {
            ++reached;
            event.Skip();
        });
        // The key once the splash window is on the screen, early enough that its time cannot
        // have closed it by the time it is looked at.
        WaitUntil([] {
            int x = 0, y = 0, width = 0, height = 0;
            return CSplashWindow::s_pSplashWnd == nullptr ||
                   ToolkitWindowOnScreen(CSplashWindow::s_pSplashWnd->GetHandle(), x, y, width, height);
        }, std::chrono::seconds(2));
        pressedInTime = CSplashWindow::s_pSplashWnd != nullptr && Clock::now() - splash.started < kTooSlowToSee / 2;
        if (!pressedInTime) return;
        wxUIActionSimulator().Char(WXK_DOWN);
        gone = WaitUntil(SplashGone, std::chrono::seconds(5));
        goneAt = Clock::now();
        reachedDuring = reached;
        selectedDuring = SelectedIndex(tree);
        mainWindowActive = WaitUntil([&] { return frame.IsActive(); }, std::chrono::seconds(5));
        testing::WaitForPreview(frame);
        tree.SetFocus();
        WaitUntil([&] { return wxWindow::FindFocus() == &tree; }, std::chrono::seconds(5));
        wxUIActionSimulator().Char(WXK_DOWN);
        WaitUntil([&] { return reached > reachedDuring; }, std::chrono::seconds(5));
        reachedAfter = reached;
    });
    if (!pressedInTime) GTEST_SKIP() << "start-up took too long to tell the key from the splash screen's time";
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(gone);
    // Its time would have closed it two seconds after the program started at the earliest.
    EXPECT_LT(goneAt - splash.started, std::chrono::milliseconds(TIMER_SPLASH_MS));
    EXPECT_EQ(reachedDuring, 0);
    EXPECT_EQ(selectedDuring, 0);
    EXPECT_TRUE(mainWindowActive);
    EXPECT_EQ(reachedAfter, 1);
    EXPECT_TRUE(splash.messages.messages.empty());
}

/// Whether a splash window was there when the main loop began, and whether a key reached the tree.
struct PlainStart {
    bool splashAtLoop = true;
    int keysReached = 0;
};

/// Starts the program of run and expects it to run without a splash screen, a key reaching the tree.
void ExpectAStartWithoutTheSplash(ProgramRun& run) {
    MessageRecorder messages;
    PlainStart seen;
    const int status = run.Start({}, [&](ObservedApp& app) {
        seen.splashAtLoop = CSplashWindow::s_pSplashWnd != nullptr || SplashWindowCount() != 0;
        CLeftView& tree = *app.GetMainFrame()->GetLeftView();
        tree.Bind(wxEVT_KEY_DOWN, [&seen](wxKeyEvent& event) {
            ++seen.keysReached;
            event.Skip();
        });
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_DOWN;
        key.SetEventObject(&tree);
        tree.GetEventHandler()->ProcessEvent(key);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(run.frameAfterInit);
    EXPECT_FALSE(seen.splashAtLoop);
    EXPECT_EQ(seen.keysReached, 1);
    EXPECT_TRUE(messages.messages.empty());
}

TEST(SplashScreen, NoLogoOnTheCommandLineStartsWithoutIt) {
    ProgramRun run;  // starts with "/nologo"
    MakeProgramFolder(run.program);
    ExpectAStartWithoutTheSplash(run);
}

TEST(SplashScreen, AMissingPictureStartsWithoutIt) {
    ProgramRun run;
    run.splash = true;
    MakeProgramFolder(run.program);
    // The program's pictures as they are, but for the splash screen's: the folder "ui" is made
    // of links to the installed files.
    const fs::path installed = fs::read_symlink(run.program / "ui");
    fs::remove(run.program / "ui");
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(installed)) {
        const fs::path relative = fs::relative(entry.path(), installed);
        if (entry.is_directory()) {
            fs::create_directories(run.program / "ui" / relative);
        } else if (relative != fs::path("images/bitmaps/281.png")) {
            fs::create_symlink(entry.path(), run.program / "ui" / relative);
        }
    }
    ASSERT_FALSE(fs::exists(run.program / "ui/images/bitmaps/281.png"));
    ASSERT_TRUE(fs::exists(run.program / "ui/images/bitmaps/232.png"));
    ExpectAStartWithoutTheSplash(run);
}

/// Whether a splash window is on the screen (or one not yet deleted is still shown).
bool SplashShown() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (dynamic_cast<CSplashWindow*>(window) != nullptr && window->IsShown()) return true;
    }
    return CSplashWindow::s_pSplashWnd != nullptr;
}

/// Notes whether a splash window stood as each question of the start showed, and as the first
/// had the keys; the first shows for real and is answered by Escape (後で), the others with OK.
class QuestionsOfTheStart : public wxModalDialogHook {
public:
    QuestionsOfTheStart() { Register(); }
    ~QuestionsOfTheStart() override { Unregister(); }
    std::vector<std::string> messages;
    bool splashAtQuestion = false;
    bool escapePressed = false;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        messages.push_back(box != nullptr ? box->GetMessage().utf8_string() : "(dialog)");
        splashAtQuestion = splashAtQuestion || SplashShown();
        if (box == nullptr || messages.size() > 1) return wxID_OK;
        box->CallAfter([this, box] {
            std::string focused;
            escapePressed = testing::PressOnMessageBox(*box, testing::KEY_ESCAPE, focused,
                                                       reinterpret_cast<const char*>(u8"後で(L)"));
            splashAtQuestion = splashAtQuestion || SplashShown();
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// A question of the start (here about a recovery copy) never stands under the splash window: the
// splash goes before it shows, and the question's keys reach it.
TEST(SplashScreen, AQuestionOfTheStartShowsWithTheSplashGone) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    ProgramRun run;
    run.splash = true;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "three.kxa";
    testing::WriteDocumentWithItems(document, 3);
    std::ifstream in(document, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_TRUE(WriteRecoveryCopy(bytes, {PathText(document), "three.kxa", {}, {}}));
    QuestionsOfTheStart questions;
    bool modified = true;
    const int status = run.Start({}, [&](ObservedApp& app) { modified = app.GetDocument()->IsModified(); });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(questions.messages.size(), 1U) << questions.messages.back();
    EXPECT_NE(questions.messages[0].find("three.kxa"), std::string::npos) << questions.messages[0];
    EXPECT_FALSE(questions.splashAtQuestion) << "the question stood under the splash window";
    EXPECT_TRUE(questions.escapePressed);
    EXPECT_FALSE(modified) << "後で opened the copy";
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
