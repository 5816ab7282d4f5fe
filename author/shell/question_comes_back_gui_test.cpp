// A question stands over the window it blocks, and coming back to the program brings the program
// with its question: the batch dialog's questions stand over the batch dialog, a save's closing
// message over a main window the author minimised or left on another desktop comes back with it,
// and after the answer the keys are the program's. The real program under the test display's
// window manager, driven as the desktop does (minimised, desktops shown, a task bar's activation,
// a click on a title bar) with another program beside it (a process of its own), the keys typed
// from outside the program. Each case in a process of its own.
#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "gui/gtk_calls.h"
#include "path/path_codec.h"
#include "publish/batch_save_texts.h"
#include "publish/batch_settings_store.h"
#include "publish/publish_texts.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/other_program_test_support.h"
#include "shell/output_dialogs_wx.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "shell/wx_text.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::OtherProgramTextBox;
using testing::ProgramRun;
using testing::ScopedWindowManager;
using testing::WaitUntil;

constexpr auto kMinute = std::chrono::seconds(60);
/// How long a message box takes at most from its showing until it is made, on a loaded machine:
/// the toolkit makes it at once.
constexpr auto kMadeAtOnce = std::chrono::seconds(5);
/// How long the author stays in the other program before coming back: a while, as to look
/// something up there.
constexpr unsigned kAwayMs = 10000;
/// What the author types from outside once the question has the keys: Return answers it, and
/// the letters after it go wherever the keys are then.
const std::vector<unsigned long> kAnswerAndTypeOn = {testing::KEY_RETURN, 'x', 'y', 'z'};

/// Whether the toolkit's window of dialog is the active one with the keys.
bool HasTheKeys(const wxWeakRef<wxDialog>& dialog) {
    return dialog && dialog->GetHandle() != nullptr && gtk_window_is_active(GTK_WINDOW(dialog->GetHandle()));
}

/// Where the window manager stacks the display's window, from the bottom up; nullopt when it
/// does not stack it.
std::optional<std::size_t> StackPlace(unsigned long window) {
    const std::vector<unsigned long> stacked = testing::StackedWindows();
    const auto at = std::find(stacked.begin(), stacked.end(), window);
    return at != stacked.end() ? std::optional<std::size_t>(at - stacked.begin()) : std::nullopt;
}

/// Whether the window manager stacks the display's window upper above lower.
bool StackedAbove(unsigned long upper, unsigned long lower) {
    const std::optional<std::size_t> up = StackPlace(upper), down = StackPlace(lower);
    return up && down && *up > *down;
}

/// Whether the frame of the toolkit's window box stands centred on the frame of owner, as the
/// author sees them (a pixel or two of rounding aside).
bool CentredOver(void* box, void* owner) {
    wxRect inner, outer;
    if (!ToolkitWindowFrameOnScreen(box, inner.x, inner.y, inner.width, inner.height) ||
        !ToolkitWindowFrameOnScreen(owner, outer.x, outer.y, outer.width, outer.height)) {
        return false;
    }
    const wxPoint a = inner.GetPosition() + inner.GetSize() / 2, b = outer.GetPosition() + outer.GetSize() / 2;
    return std::abs(a.x - b.x) <= 3 && std::abs(a.y - b.y) <= 3;
}

/// A click at the middle of the title bar of the toolkit's top-level window; false when it is not
/// on the screen.
bool ClickOnTitleBar(void* window) {
    int x = 0, y = 0, width = 0, height = 0, ownX = 0, ownY = 0, ownWidth = 0, ownHeight = 0;
    if (!ToolkitWindowFrameOnScreen(window, x, y, width, height) ||
        !ToolkitWindowOnScreen(window, ownX, ownY, ownWidth, ownHeight) || ownY <= y) {
        return false;
    }
    return testing::FakeClickAt(wxPoint(x + width / 2, y + (ownY - y) / 2));
}

/// Closes a message box with OK once a while has passed, unless the author's answer closed it
/// before: a case whose keys went astray ends instead of waiting for an answer nobody gives.
/// Lives inside the program's run.
class AnswerIfLeft {
public:
    AnswerIfLeft() {
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!box_) return;
            left = true;
            testing::AnswerOk(*box_);
        });
    }
    ~AnswerIfLeft() { timer_.Stop(); }
    AnswerIfLeft(const AnswerIfLeft&) = delete;
    AnswerIfLeft& operator=(const AnswerIfLeft&) = delete;
    void Arm(wxDialog& box) {
        box_ = &box;
        timer_.StartOnce(20000);
    }
    /// Whether the box was still there to be closed.
    bool left = false;

private:
    wxTimer timer_;
    wxWeakRef<wxDialog> box_;
};

/// A click at the middle of window's part of the screen.
bool ClickOn(const wxWindow& window) {
    const wxRect rect = window.GetScreenRect();
    return testing::FakeClickAt(rect.GetPosition() + rect.GetSize() / 2);
}

/// The other program's window and the main window on the screen, the main window active with
/// the keys.
bool ReadyInTheProgram(OtherProgramTextBox& other, CMainFrame& frame) {
    return other.Shown() && WaitUntil([&] {
               testing::ActivateFromTaskBar(testing::DisplayWindowOf(frame.GetHandle()));
               return testing::WaitForWindowManager() && frame.IsActive();
           }, kMinute);
}

class QuestionComesBack : public ::testing::Test {
protected:
    void SetUp() override {
        testing::MakeProgramFolder(run.program);
        ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    }

    ProgramRun run;
    ScopedWindowManager windowManager;
    OtherProgramTextBox other;
};

/// How the author comes back to the program from the other program.
enum class ComeBack {
    /// The main window's button in the task bar.
    TaskBar,
    /// A click on the title bar of the dialog the question blocks.
    TitleBarClick,
};

/// A question of the batch dialog: the setting kept for the batch (none for an empty name), the
/// button of the dialog the author clicks, the question's text and how the author comes back.
struct BatchQuestion {
    std::string kept;
    int button;
    std::string question;
    ComeBack back;
};

/// What the author saw of a question while away and back.
struct QuestionSeen {
    bool shown = false;
    /// It stood over the window it blocks: transient for it (WM_TRANSIENT_FOR), centred on it.
    bool transientForBlocked = false;
    bool centred = false;
    /// It had the keys once the author came back.
    bool keysOnComingBack = false;
    /// It was answered by the Return typed.
    bool answered = false;
};

/// The author asks the batch dialog's question, goes to the other program for a while as it
/// stands, comes back, answers it with Return and types on.
void AskTheBatchDialogAndComeBack(ProgramRun& run, OtherProgramTextBox& other, const BatchQuestion& asked) {
    {
        std::vector<std::string> sources, outputs;
        const fs::path source = run.documents / "unit1.kxa";
        testing::WriteQuiz(source);
        sources.push_back(PathText(source));
        outputs.push_back(PathText(run.root.Sub("out") / "unit1.htm"));
        testing::BatchAuthor author;

        bool ready = false, clicked = false, away = false, dialogHadTheKeys = false, keysStayed = false;
        bool keptSettingStays = true, questionOver = false, answeredByReturn = false;
        AnswerIfLeft* leftOpen = nullptr;
        std::function<void(const wxWeakRef<wxDialog>&)> LookAtTheQuestion;
        std::optional<testing::FluentTypist> typist;
        QuestionSeen seen;
        const int status = run.Start({}, [&](ObservedApp& app) {
            CMainFrame& frame = *app.GetMainFrame();
            ready = ReadyInTheProgram(other, frame);
            if (!ready) return;
            const CBatchSettingsStore store = CBatchSettingsStore::ForMode(*app.GetAppState(), BATCH_MODE_LOCAL);
            if (!asked.kept.empty()) {
                ASSERT_TRUE(store.AppendToIndex(asked.kept));
                ASSERT_TRUE(store.WriteNewSetting(asked.kept, sources, outputs));
            }
            wxWeakRef<wxDialog> batchDialog;
            AnswerIfLeft answerIfLeft;
            leftOpen = &answerIfLeft;
            author.showBox = [&](wxMessageDialog& shown) {
                if (FromWx(shown.GetMessage()) != asked.question) return false;
                wxTheApp->CallAfter([&, box = wxWeakRef<wxDialog>(&shown)] {
                    LookAtTheQuestion(box);
                    questionOver = true;
                });
                return true;
            };
            LookAtTheQuestion = [&](const wxWeakRef<wxDialog>& box) {
                    seen.shown = WaitUntil([&] { return !box || ToolkitWindowMappedOnDisplay(box->GetHandle()); },
                                           kMinute) && box && batchDialog;
                    if (!seen.shown || !testing::WaitForWindowManager()) return;
                    const unsigned long boxWindow = testing::DisplayWindowOf(box->GetHandle());
                    seen.transientForBlocked =
                        testing::TransientFor(boxWindow) == testing::DisplayWindowOf(batchDialog->GetHandle());
                    seen.centred = CentredOver(box->GetHandle(), batchDialog->GetHandle());
                    // The author goes to the other program for a while, and comes back.
                    away = other.BringToFront();
                    RunEventsFor(kAwayMs);
                    if (!box || !batchDialog) return;
                    if (asked.back == ComeBack::TaskBar) {
                        testing::ActivateFromTaskBar(testing::DisplayWindowOf(frame.GetHandle()));
                    } else {
                        ClickOnTitleBar(batchDialog->GetHandle());
                    }
                    seen.keysOnComingBack = WaitUntil([&] { return !box || HasTheKeys(box); }, kMinute) && box;
                    if (!seen.keysOnComingBack) {
                        if (box) testing::AnswerOk(*box);
                        return;
                    }
                    // Return answers the question; the letters after it are typed on at once.
                    typist.emplace(kAnswerAndTypeOn, 30);
                    leftOpen->Arm(*box);
            };
            author.chooseSetting = [&](CBatchSaveDialog& dialog) {
                batchDialog = &dialog;
                dialogHadTheKeys = WaitUntil([&] {
                    return ToolkitWindowMappedOnDisplay(dialog.GetHandle()) && dialog.IsActive();
                }, kMinute);
                if (!dialogHadTheKeys) return;
                testing::ChooseRadio(dialog, IDC_BATCH_EXISTING);
                wxWindow* button = dialog.FindWindow(asked.button);
                clicked = button != nullptr && button->IsEnabled() && ClickOn(*button);
                if (!clicked) return;
                // The question comes, is answered, and the letters typed on are read.
                WaitUntil([&] { return questionOver && (!typist.has_value() || typist->Done()); }, 2 * kMinute);
                if (!typist.has_value() || !typist->Done()) return;
                testing::SyncWithDisplay();
                testing::WaitForWindowManager();
                RunEventsFor(300);
                keysStayed = dialog.IsActive() &&
                             testing::ActiveWindow() == testing::DisplayWindowOf(dialog.GetHandle());
            };
            author.editSetting = [](CBatchSettingDialog&) {};
            testing::RunCommand(frame, ID_FILE_BATCH_SAVE_WEB);
            if (!asked.kept.empty()) {
                std::vector<std::string> kept, keptOutputs;
                keptSettingStays = store.ReadSetting(asked.kept, kept, keptOutputs);
            }
            answeredByReturn = !answerIfLeft.left;
        });
        typist.reset();
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(ready) << "the main window never had the keys";
        ASSERT_TRUE(dialogHadTheKeys) << "the batch dialog never had the keys";
        ASSERT_TRUE(clicked) << "the dialog's button could not be clicked";
        ASSERT_TRUE(seen.shown) << "the question never came on the screen";
        EXPECT_TRUE(seen.transientForBlocked) << "the question does not stand over the batch dialog it blocks";
        EXPECT_TRUE(seen.centred) << "the question is not centred over the batch dialog";
        EXPECT_TRUE(away) << "the other program's window never became the active one";
        EXPECT_TRUE(seen.keysOnComingBack) << "the question did not take the keys when the author came back";
        EXPECT_TRUE(answeredByReturn) << "the Return typed did not answer the question";
        EXPECT_TRUE(keysStayed) << "after the answer the batch dialog did not have the keys";
        EXPECT_EQ(other.Text(), "") << "keys typed after the answer went to the other program";
        EXPECT_TRUE(keptSettingStays) << "Return answered the question to delete as Yes";
        ASSERT_TRUE(author.messages.size() >= 1);
        EXPECT_EQ(author.messages.front(), asked.question);
    }
}

TEST_F(QuestionComesBack, TheBatchDialogsQuestionToDeleteASettingStandsOverItAndLeavesItTheKeys) {
    AskTheBatchDialogAndComeBack(
        run, other,
        {"b5", IDC_BATCH_DELETE, "'b5'\n\n" + std::string(FromWx(WxLiteral(u8"設定を削除してよろしいですか?"))),
         ComeBack::TaskBar});
}

TEST_F(QuestionComesBack, TheBatchDialogsMessageOfNoSettingStandsOverItAndLeavesItTheKeys) {
    AskTheBatchDialogAndComeBack(run, other,
                                 {"", wxID_OK, FromWx(WxLiteral(u8"既存の設定がありません。")), ComeBack::TitleBarClick});
}

/// Where the main window is as the save's closing message comes.
enum class MainWindowAway {
    /// Minimised, the author in the other program.
    Minimised,
    /// On the first desktop, the author on another with the other program.
    OnAnotherDesktop,
};

/// When the author puts the main window away.
enum class PutAwayWhen {
    /// At the output confirmation: the closing message comes while it is away.
    BeforeTheMessage,
    /// Once the closing message stands over it on the screen.
    WhileTheMessageStands,
};

/// Where and when the author puts the main window away from a save's closing message.
struct PutAway {
    MainWindowAway where;
    PutAwayWhen when;
};

/// Answers the output confirmation, once the author has put the main window away and gone to the
/// other program where that comes first; shows the save's closing message for real, looked at by
/// look.
class PutAwayAtTheSummary : public wxModalDialogHook {
public:
    PutAwayAtTheSummary() { Register(); }
    ~PutAwayAtTheSummary() override { Unregister(); }
    std::function<void()> putAway;
    bool putAwayAtTheConfirmation = true;
    std::function<void(wxMessageDialog&)> look;
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(FromWx(box->GetMessage()));
            look(*box);
            return wxID_NONE;
        }
        if (dynamic_cast<COutputConfirmDlg*>(dialog) == nullptr) return wxID_CANCEL;
        if (putAwayAtTheConfirmation) putAway();
        return wxID_YES;
    }
    void Exit(wxDialog*) override {}
};

/// What the author saw of a save's closing message that came while the main window was away.
struct ClosingMessageSeen {
    /// The box was made as it was asked for, within the bound of kMadeAtOnce: nothing waited
    /// first.
    bool madeAtOnce = false;
    bool shown = false;
    bool transientForMain = false;
    /// It stood alone on the desktop the author was on, without its main window.
    bool aloneOnTheDesktop = false;
    /// The window manager keeps it on the main window's desktop.
    bool onMainsDesktop = false;
    /// The author was left in the other program meanwhile, on the desktop chosen.
    bool authorLeftThere = false;
    /// The main window and the box asked for the author's attention meanwhile (the urgency hint
    /// each), and the window manager showed the main window in the attention state.
    bool mainUrgent = false;
    bool boxUrgent = false;
    bool mainInAttentionState = false;
    /// Once the author activated the program: the main window back on the screen, the box above
    /// it with the keys, the author on the main window's desktop.
    bool mainBack = false;
    bool boxAboveMain = false;
    bool keysOnComingBack = false;
    /// Once the author came back, neither asks for attention any more.
    bool attentionGone = false;
};

void LookAtTheClosingMessage(wxMessageDialog& shown, PutAway away, const std::function<void()>& putAway,
                             CMainFrame& frame, OtherProgramTextBox& other,
                             std::optional<testing::FluentTypist>& typist, AnswerIfLeft& answerIfLeft,
                             wxTimer& lookAgain, ClosingMessageSeen& seen) {
    const MainWindowAway where = away.where;
    auto look = std::make_shared<std::function<void()>>();
    const auto asked = std::chrono::steady_clock::now();
    *look = [&, where, away, look, asked, box = wxWeakRef<wxDialog>(&shown)] {
        // A box not made yet is looked at again a moment later (whatever loop the program runs
        // meanwhile), once it is.
        if (box && box->GetHandle() == nullptr) {
            lookAgain.StartOnce(50);
            return;
        }
        seen.madeAtOnce = std::chrono::steady_clock::now() - asked < kMadeAtOnce;
        const auto made = [&] { return !box || gtk_widget_get_realized(GTK_WIDGET(box->GetHandle())); };
        if (!box || !WaitUntil(made, kMinute) || !box || !testing::WaitForWindowManager() || !box) return;
        seen.shown = true;
        // The message stands over the main window the author sees; the author puts it away now.
        if (away.when == PutAwayWhen::WhileTheMessageStands) {
            putAway();
            if (!box || !testing::WaitForWindowManager() || !box) return;
        }
        const unsigned long boxWindow = testing::DisplayWindowOf(box->GetHandle());
        const unsigned long mainWindow = testing::DisplayWindowOf(frame.GetHandle());
        seen.transientForMain = testing::TransientFor(boxWindow) == mainWindow;
        seen.aloneOnTheDesktop = ToolkitWindowMappedOnDisplay(box->GetHandle());
        seen.onMainsDesktop = testing::DesktopOf(boxWindow).has_value() &&
                              testing::DesktopOf(boxWindow) == testing::DesktopOf(mainWindow);
        seen.authorLeftThere = other.Active() && (where == MainWindowAway::Minimised
                                                      ? testing::Minimised(mainWindow)
                                                      : testing::ShownDesktop() == std::optional<unsigned long>(1));
        // The hints are set as the box comes; the window manager shows them a moment later.
        const auto urgent = [&] {
            return testing::AsksForAttention(mainWindow) && testing::AsksForAttention(boxWindow) &&
                   testing::InAttentionState(mainWindow);
        };
        WaitUntil(urgent, kMadeAtOnce);
        if (!box) return;
        seen.mainUrgent = testing::AsksForAttention(mainWindow);
        seen.boxUrgent = testing::AsksForAttention(boxWindow);
        seen.mainInAttentionState = testing::InAttentionState(mainWindow);
        // The author comes back to the program through its button in the task bar, which shows
        // the window's desktop first where it is on another one (as task bars do).
        if (const std::optional<unsigned long> desktop = testing::DesktopOf(mainWindow);
            desktop && desktop != testing::ShownDesktop()) {
            testing::ShowDesktop(*desktop);
        }
        testing::ActivateFromTaskBar(mainWindow);
        seen.keysOnComingBack = WaitUntil([&] { return !box || HasTheKeys(box); }, kMinute) && box;
        testing::WaitForWindowManager();
        if (!box) return;
        seen.mainBack = !testing::Minimised(mainWindow) && ToolkitWindowMappedOnDisplay(frame.GetHandle()) &&
                        testing::ShownDesktop() == testing::DesktopOf(mainWindow);
        seen.boxAboveMain = StackedAbove(boxWindow, mainWindow);
        const auto attentionGone = [&] {
            return !testing::AsksForAttention(mainWindow) && !testing::AsksForAttention(boxWindow) &&
                   !testing::InAttentionState(mainWindow) && !testing::InAttentionState(boxWindow);
        };
        seen.attentionGone = WaitUntil(attentionGone, kMadeAtOnce);
        if (!box) return;
        if (!seen.keysOnComingBack) {
            testing::AnswerOk(*box);
            return;
        }
        typist.emplace(kAnswerAndTypeOn, 30);
        answerIfLeft.Arm(*box);
    };
    lookAgain.Bind(wxEVT_TIMER, [look](wxTimerEvent&) { (*look)(); });
    wxTheApp->CallAfter([look] { (*look)(); });
}

/// The author saves the material as a page and, at the output confirmation, puts the main
/// window away (where) and goes to the other program; the closing message comes meanwhile, and
/// the author comes back through the program's button in the task bar, answers it with Return
/// and types on.
void SaveAndComeBackToTheClosingMessage(ProgramRun& run, OtherProgramTextBox& other, PutAway away) {
    const MainWindowAway where = away.where;
    {
        const fs::path document = run.documents / "quiz.kxa";
        testing::WriteQuiz(document);
        const fs::path out = run.root.Sub("out");
        // Looks at each dialog before the program's own hooks do, from its showing on.
        std::optional<PutAwayAtTheSummary> watching;

        bool ready = false, putAway = false, keysStayed = false, answeredByReturn = false;
        std::vector<std::string> messages;
        std::optional<testing::FluentTypist> typist;
        ClosingMessageSeen seen;
        const int status = run.Start({document.string()}, [&](ObservedApp& app) {
            CMainFrame& frame = *app.GetMainFrame();
            ready = ReadyInTheProgram(other, frame);
            if (!ready) return;
            testing::ScriptedFileChoice choice(OutputFileChoice{PathText(out) + "/", "quiz.htm"});
            app.GetDocument()->SetOutputDialogs(&choice);
            const unsigned long mainWindow = testing::DisplayWindowOf(frame.GetHandle());
            PutAwayAtTheSummary& author = watching.emplace();
            author.putAwayAtTheConfirmation = away.when == PutAwayWhen::BeforeTheMessage;
            AnswerIfLeft answerIfLeft;
            wxTimer lookAgain;
            author.putAway = [&] {
                if (where == MainWindowAway::Minimised) {
                    testing::MinimiseFromOutside(mainWindow);
                    putAway = WaitUntil([&] { return testing::Minimised(mainWindow); }, kMinute);
                } else {
                    testing::MoveToDesktop(other.Window(), 1);
                    testing::ShowDesktop(1);
                    putAway = WaitUntil([&] {
                        return testing::ShownDesktop() == std::optional<unsigned long>(1) &&
                               testing::DesktopOf(other.Window()) == std::optional<unsigned long>(1);
                    }, kMinute);
                }
                putAway = putAway && other.BringToFront();
            };
            author.look = [&](wxMessageDialog& box) {
                LookAtTheClosingMessage(box, away, author.putAway, frame, other, typist, answerIfLeft, lookAgain, seen);
            };
            testing::RunMenuCommand(frame, ID_FILE_SAVE_AS_WEB);
            app.GetDocument()->SetOutputDialogs(nullptr);
            messages = author.messages;
            watching.reset();
            answeredByReturn = !answerIfLeft.left;
            if (!typist.has_value()) return;
            WaitUntil([&] { return typist->Done(); }, kMinute);
            testing::SyncWithDisplay();
            testing::WaitForWindowManager();
            RunEventsFor(300);
            keysStayed = frame.IsActive() && testing::ActiveWindow() == mainWindow;
        });
        typist.reset();
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(ready) << "the main window never had the keys";
        ASSERT_TRUE(putAway) << "the main window was never put away, or the other program never had the keys";
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), MSG_WEB_SAVE_DONE);
        EXPECT_TRUE(seen.madeAtOnce) << "the closing message waited before it was made";
        ASSERT_TRUE(seen.shown) << "the closing message never came";
        EXPECT_TRUE(seen.transientForMain) << "the closing message does not stand over the main window";
        EXPECT_FALSE(seen.aloneOnTheDesktop) << "the closing message stood alone on the desktop, its window away";
        EXPECT_TRUE(seen.onMainsDesktop) << "the closing message is not on the main window's desktop";
        EXPECT_TRUE(seen.authorLeftThere) << "the closing message took the author away from the other program";
        EXPECT_TRUE(seen.mainUrgent) << "the main window did not ask for attention while the closing message waited";
        EXPECT_TRUE(seen.boxUrgent) << "the closing message did not ask for attention while it waited";
        EXPECT_TRUE(seen.mainInAttentionState) << "the window manager did not show the main window asking for attention";
        EXPECT_TRUE(seen.attentionGone) << "the attention asked for stayed once the author came back";
        EXPECT_TRUE(seen.keysOnComingBack) << "the closing message did not take the keys when the author came back";
        EXPECT_TRUE(seen.mainBack) << "activating the program did not bring the main window back";
        EXPECT_TRUE(seen.boxAboveMain) << "the closing message did not come back above the main window";
        EXPECT_TRUE(answeredByReturn) << "the Return typed did not answer the closing message";
        EXPECT_TRUE(keysStayed) << "after the answer the main window did not have the keys";
        EXPECT_EQ(other.Text(), "") << "keys typed after the answer went to the other program";
        EXPECT_TRUE(fs::exists(out / "quiz.htm"));
    }
}

TEST_F(QuestionComesBack, ASavesClosingMessageWhileTheMainWindowIsMinimisedComesBackWithIt) {
    SaveAndComeBackToTheClosingMessage(run, other, {MainWindowAway::Minimised, PutAwayWhen::BeforeTheMessage});
}

TEST_F(QuestionComesBack, ASavesClosingMessageAsksForAttentionOnceTheAuthorMinimisesTheMainWindowUnderIt) {
    SaveAndComeBackToTheClosingMessage(run, other, {MainWindowAway::Minimised, PutAwayWhen::WhileTheMessageStands});
}

TEST_F(QuestionComesBack, ASavesClosingMessageWhileTheMainWindowIsOnAnotherDesktopIsMadeAtOnceAndComesBackWithIt) {
    SaveAndComeBackToTheClosingMessage(run, other, {MainWindowAway::OnAnotherDesktop, PutAwayWhen::BeforeTheMessage});
}

TEST_F(QuestionComesBack, ASavesClosingMessageAsksForAttentionOnceTheAuthorShowsAnotherDesktop) {
    SaveAndComeBackToTheClosingMessage(run, other,
                                       {MainWindowAway::OnAnotherDesktop, PutAwayWhen::WhileTheMessageStands});
}


}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
