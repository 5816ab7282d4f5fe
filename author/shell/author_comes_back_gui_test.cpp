// The author is in another program (a window with a text box, a process of its own, gone to and
// come back from through the window manager as from the task bar) as the program starts with a
// question, or while a batch runs, and comes back to answer it: the program's question stands
// above the window it blocks, and the keys stay where the author put them, moved by no window
// of the program going or coming. The real program under the test display's window manager,
// each case in a process of its own.
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "docfile/recovery_copies.h"
#include "gui/fake_input_test_support.h"
#include "gui/gtk_calls.h"
#include "path/path_codec.h"
#include "publish/batch_save_texts.h"
#include "publish/publish_texts.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/other_program_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"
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

/// Where the window manager stacks the display's window among the managed ones, from the bottom
/// up; nullopt when it does not stack it.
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

/// The bytes of the file at path.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The author presses Return on box, which has the keys: whether the box took it as its answer
/// (the toolkit's dialog gave its response; it goes once the test hands the program back).
/// Where it did not, the box is answered with OK, never left waiting.
bool AnswerWithReturn(wxDialog& box) {
    bool answered = false;
    const auto note = +[](gpointer flag) { *static_cast<bool*>(flag) = true; };
    const gulong handler = g_signal_connect_swapped(box.GetHandle(), "response", G_CALLBACK(note), &answered);
    if (testing::FakeKeys({testing::KEY_RETURN})) WaitUntil([&] { return answered; }, std::chrono::seconds(10));
    g_signal_handler_disconnect(box.GetHandle(), handler);
    if (!answered) testing::AnswerOk(box);
    return answered;
}

/// Whether the toolkit's window box is the active one with the keys.
bool HasTheKeys(const wxWeakRef<wxDialog>& box) { return box && gtk_window_is_active(GTK_WINDOW(box->GetHandle())); }

class AuthorComesBack : public ::testing::Test {
protected:
    void SetUp() override {
        testing::MakeProgramFolder(run.program);
        ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    }

    ProgramRun run;
    ScopedWindowManager windowManager;
    OtherProgramTextBox other;
};

/// What the author saw of the recovery offer of a program started beside the other program.
struct OfferSeen {
    bool shown = false;
    /// Above the main window once the window manager had placed it.
    bool aboveMain = false;
    /// Transient for the main window (its WM_TRANSIENT_FOR), and centred on it as the author
    /// sees them, a pixel or two of rounding aside.
    bool transientForMain = false;
    bool centred = false;
    /// With the keys: the program came forward with it.
    bool keys = false;
    /// Above the main window still, with the keys, after each click on the main window's title
    /// bar and tree.
    std::vector<bool> aboveAfterClicks;
    /// Closed by the Return the author typed.
    bool answeredByReturn = false;
};

/// A click at the middle of the title bar of the toolkit's top-level window, or near the top
/// left corner of widget's part of the screen; false when it is not on the screen.
bool ClickOnTitleBar(void* window) {
    int x = 0, y = 0, width = 0, height = 0, ownX = 0, ownY = 0, ownWidth = 0, ownHeight = 0;
    if (!ToolkitWindowFrameOnScreen(window, x, y, width, height) ||
        !ToolkitWindowOnScreen(window, ownX, ownY, ownWidth, ownHeight) || ownY <= y) {
        return false;
    }
    return testing::FakeClickAt(wxPoint(x + width / 2, y + (ownY - y) / 2));
}

TEST_F(AuthorComesBack, AStartBesideAnotherProgramComesForwardWithItsRecoveryOfferCentredOverTheMainWindow) {
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteQuiz(document);
    ASSERT_TRUE(WriteRecoveryCopy(FileBytes(document), {PathText(document), "Quiz", ""}).has_value());
    // The author works in the other program and starts the program, as from a launcher.
    ASSERT_TRUE(other.BringToFront()) << "the other program's window never became the active one";

    OfferSeen seen;
    testing::DialogScript dialogs;
    dialogs.script = [&](wxDialog& dialog) {
        const wxWeakRef<wxDialog> box(&dialog);
        seen.shown = WaitUntil([&] { return !box || ToolkitWindowMappedOnDisplay(box->GetHandle()); }, kMinute) && box;
        wxWindow* const main = wxTheApp->GetTopWindow();
        if (!seen.shown || main == nullptr || !testing::WaitForWindowManager()) return;
        const unsigned long boxWindow = testing::DisplayWindowOf(box->GetHandle());
        const unsigned long mainWindow = testing::DisplayWindowOf(main->GetHandle());
        seen.aboveMain = StackedAbove(boxWindow, mainWindow);
        seen.transientForMain = testing::TransientFor(boxWindow) == mainWindow;
        wxRect offer, owner;
        if (ToolkitWindowFrameOnScreen(box->GetHandle(), offer.x, offer.y, offer.width, offer.height) &&
            ToolkitWindowFrameOnScreen(main->GetHandle(), owner.x, owner.y, owner.width, owner.height)) {
            const wxPoint a = offer.GetPosition() + offer.GetSize() / 2, b = owner.GetPosition() + owner.GetSize() / 2;
            seen.centred = std::abs(a.x - b.x) <= 3 && std::abs(a.y - b.y) <= 3;
        }
        seen.keys = WaitUntil([&] { return HasTheKeys(box); }, std::chrono::seconds(10));
        // The author clicks the main window's title bar, then its tree: the offer stays above it.
        auto* frame = dynamic_cast<CMainFrame*>(main);
        const wxRect tree = frame != nullptr ? frame->GetLeftView()->GetScreenRect() : wxRect();
        for (const bool onTree : {false, true}) {
            if (!box) break;
            const bool clicked = onTree ? testing::FakeClickAt(tree.GetTopLeft() + wxPoint(12, 12))
                                        : ClickOnTitleBar(main->GetHandle());
            testing::WaitForWindowManager();
            seen.aboveAfterClicks.push_back(clicked && box && StackedAbove(boxWindow, mainWindow) &&
                                            WaitUntil([&] { return HasTheKeys(box); }, std::chrono::seconds(10)));
        }
        if (!box) return;
        if (HasTheKeys(box)) {
            seen.answeredByReturn = AnswerWithReturn(*box);
        } else {
            testing::AnswerOk(*box);
        }
    };
    bool opened = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        opened = app.GetDocument() != nullptr && app.GetDocument()->m_items.size() > 1;
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(seen.shown) << "the recovery offer never came on the screen";
    EXPECT_TRUE(seen.aboveMain) << "the offer stood below the main window";
    EXPECT_TRUE(seen.transientForMain) << "the offer does not stand over the main window";
    EXPECT_TRUE(seen.centred) << "the offer is not centred over the main window";
    EXPECT_TRUE(seen.keys) << "the offer never had the keys";
    EXPECT_EQ(seen.aboveAfterClicks, (std::vector<bool>{true, true}))
        << "a click on the main window left the offer below it or without the keys";
    EXPECT_TRUE(seen.answeredByReturn) << "the author's Return did not answer the offer";
    EXPECT_TRUE(opened) << "the offer's default 開く did not open the copy";
    EXPECT_EQ(other.Text(), "") << "keys meant for the program went to the other program";
}

// The batch's question stands over the main window, not over the check window that goes once it
// is answered: the keys pass from the question to the main window, which keeps them.
TEST_F(AuthorComesBack, AfterTheAuthorAnswersABatchsQuestionTheKeysStayInTheProgramToItsEnd) {
    // Five materials, the third with a score total over 100 for the SCORM functions: the batch
    // asks about it before it saves.
    std::vector<std::string> sources, outputs;
    const fs::path out = run.root.Sub("out");
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "unit" + std::to_string(i);
        const fs::path source = run.documents / (name + ".kxa");
        testing::WriteDocumentWithNodes(source, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}}, [i](CKXAuthorDoc& doc) {
            testing::MakePassingQuiz(doc);
            RootRecord root;
            doc.GetRootRecord(0, root);
            root.ScormEnabled = 1;
            if (i == 3) {
                root.AutoScore = 1;
                root.TotalScore = 150;
            }
            doc.SetRootRecord(0, root);
        });
        sources.push_back(PathText(source));
        outputs.push_back(PathText(out / (name + ".htm")));
    }
    testing::BatchAuthor author;

    bool ready = false, away = false, back = false, questionHadTheKeys = false, answered = false;
    bool keysWentAway = false, doneHadTheKeys = false, doneAnswered = false;
    bool watching = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ready = other.Shown() && WaitUntil([&] {
            testing::ActivateFromTaskBar(testing::DisplayWindowOf(frame.GetHandle()));
            return testing::WaitForWindowManager() && frame.IsActive();
        }, kMinute);
        if (!ready) return;
        author.chooseSetting = [&](CBatchSaveDialog& dialog) {
            testing::RunTheKeptSetting(dialog);
            // The author goes to the other program as the batch begins.
            away = other.BringToFront();
        };
        const std::string done = BATCH_DONE_MESSAGES[BATCH_MODE_LOCAL];
        author.showBox = [&](wxMessageDialog& shown) {
            const std::string message = FromWx(shown.GetMessage());
            const bool question = message.find(MSG_SCORM_SCORE_OVER) != std::string::npos;
            const bool closing = message.rfind(done.substr(0, done.find('(')), 0) == 0;
            if (!question && !closing) return false;
            wxTheApp->CallAfter([&, box = wxWeakRef<wxDialog>(&shown), question] {
                if (question) {
                    // The author comes back to the program from the task bar and answers with
                    // Return; from then on nobody touches anything until the batch's end.
                    WaitUntil([&] { return !box || ToolkitWindowMappedOnDisplay(box->GetHandle()); }, kMinute);
                    testing::ActivateFromTaskBar(testing::DisplayWindowOf(frame.GetHandle()));
                    back = WaitUntil([&] { return !box || frame.IsActive() || HasTheKeys(box); }, kMinute);
                    questionHadTheKeys = WaitUntil([&] { return HasTheKeys(box); }, kMinute);
                    if (!box) return;
                    answered = questionHadTheKeys ? AnswerWithReturn(*box) : (testing::AnswerOk(*box), false);
                    watching = answered;
                    return;
                }
                watching = false;
                doneHadTheKeys = WaitUntil([&] { return HasTheKeys(box); }, kMinute);
                if (!box) return;
                doneAnswered = doneHadTheKeys ? AnswerWithReturn(*box) : (testing::AnswerOk(*box), false);
            });
            return true;
        };
        testing::BatchSaveAKeptSetting(app, sources, outputs, 300, [&] {
            if (watching && other.Active()) keysWentAway = true;
        });
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the main window never had the keys";
    EXPECT_TRUE(away) << "the other program's window never became the active one";
    EXPECT_TRUE(back) << "the author never came back to the program";
    EXPECT_TRUE(questionHadTheKeys) << "the batch's question never had the keys";
    EXPECT_TRUE(answered) << "the author's Return did not answer the question";
    EXPECT_FALSE(keysWentAway) << "the keys went to the other program by themselves";
    EXPECT_TRUE(doneHadTheKeys) << "the batch's closing message came without the keys";
    EXPECT_TRUE(doneAnswered) << "the author's Return did not answer the closing message";
    EXPECT_EQ(other.Text(), "") << "keys meant for the program went to the other program";
    for (const std::string& output : outputs) EXPECT_TRUE(fs::exists(NativePath(output))) << output;
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
