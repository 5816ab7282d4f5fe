// The keys the 編集 menu and the tree's context menu name for the moves of an item, typed in the
// tree at 30 ms a key in the running program under a virtual display with a window manager:
// Ctrl+Up 上へ移動, Ctrl+Down 下へ移動, Ctrl+Left 階層を上げる and Ctrl+Right 階層を下げる move the item
// selected and keep it selected, and a key whose command cannot act beeps and moves nothing, not
// even the selection. The beeps are counted at the display. Each case runs the program once, in
// a process of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "gui/display_bells_test_support.h"
#include "gui/display_sent_test_support.h"
#include "gui/fake_input_test_support.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::DisplayBells;
using testing::HandleWhatTheDisplaySent;
using testing::FluentTypist;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScopedWindowManager;
using testing::SelectedIndex;
using testing::Settle;
using testing::TreeTakesKeysAt;
using testing::WaitUntil;
using testing::WITH_CONTROL;

constexpr unsigned long KEY_LEFT = 0xff51, KEY_RIGHT = 0xff53;

/// Root; unit A; a unit with question 0 (explanation, answer) and question 1 (hint).
const std::vector<NodeSpec> kMaterial = {
    {ITEM_UNIT, 1, "A"}, {ITEM_UNIT, 1, ""},     {ITEM_QUESTION, 2, ""}, {ITEM_COMMENT, 3, ""},
    {ITEM_ANSWER, 3, ""}, {ITEM_QUESTION, 2, ""}, {ITEM_HINT, 3, ""},
};

/// Each node of the list as its kind's letter, its record index and its level.
std::string Shape(const CKXAuthorDoc& doc) {
    std::string out;
    for (const ItemNode& node : doc.m_items) {
        const char* letters = "RUQCSAIMHLZDTKOF";
        out += letters[node.Kind] + std::to_string(node.RecordIndex) + ":" + std::to_string(node.Level) + " ";
    }
    return out;
}

const std::string kWritten = "R0:0 U0:1 U1:1 Q0:2 C0:3 A0:3 Q1:2 H0:3 ";
const std::string kSecondQuestionUp = "R0:0 U0:1 U1:1 Q1:2 H0:3 Q0:2 C0:3 A0:3 ";
const std::string kSecondUnitDown = "R0:0 U0:1 U1:2 Q0:3 C0:4 A0:4 Q1:3 H0:4 ";

class TreeMoveKeys : public ::testing::Test {
protected:
    void SetUp() override { testing::MakeProgramFolder(run.program); }

    ScopedWindowManager windowManager;
    ProgramRun run;
};

// Each run typed in the tree at 30 ms a key from the row given: the second question up before
// the first and down again, the second unit into unit A and out again, Down three times and
// Ctrl+Up as one run (the move acts on the row Down came to); the Root moved down and a question
// lowered beep and change nothing. (The tree took Ctrl with an arrow for a move of its cursor:
// the selection moved and the item never did, with no sound.)
TEST_F(TreeMoveKeys, CtrlWithTheArrowsMovesTheItemSelectedAsTheMenusSay) {
    const fs::path document = run.documents / "tree.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial, [](CKXAuthorDoc& doc) {
        for (ItemNode& node : doc.m_items) node.Expanded = 1;
    });
    testing::MessageRecorder messages;
    struct Step {
        const char* name;
        int from;
        std::vector<unsigned long> keys;
        std::string shape;
        int selected;
        int beeps;
    };
    const std::vector<Step> steps = {
        {"上へ移動", 6, {WITH_CONTROL | testing::KEY_UP}, kSecondQuestionUp, 3, 0},
        {"下へ移動", 3, {WITH_CONTROL | testing::KEY_DOWN}, kWritten, 6, 0},
        {"階層を下げる", 2, {WITH_CONTROL | KEY_RIGHT}, kSecondUnitDown, 2, 0},
        {"階層を上げる", 2, {WITH_CONTROL | KEY_LEFT}, kWritten, 2, 0},
        {"Down x3, 上へ移動", 3,
         {testing::KEY_DOWN, testing::KEY_DOWN, testing::KEY_DOWN, WITH_CONTROL | testing::KEY_UP}, kSecondQuestionUp, 3, 0},
        {"下へ移動 of the Root", 0, {WITH_CONTROL | testing::KEY_DOWN}, kSecondQuestionUp, 0, 1},
        {"階層を下げる of a question", 3, {WITH_CONTROL | KEY_RIGHT}, kSecondQuestionUp, 3, 1},
    };
    std::vector<std::string> seen, expected;
    bool ready = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        CLeftView& tree = *frame.GetLeftView();
        DisplayBells bells;
        ready = bells.Watching();
        if (!ready) return;
        for (const Step& step : steps) {
            expected.push_back(std::string(step.name) + ": " + step.shape + "selected " + std::to_string(step.selected) +
                               ", " + std::to_string(step.beeps) + " beeps");
            if (!TreeTakesKeysAt(frame, step.from)) {
                seen.push_back(std::string(step.name) + ": no keys in the tree");
                continue;
            }
            const int beepsBefore = bells.Count();
            {
                FluentTypist typist(step.keys, 30);
            }
            HandleWhatTheDisplaySent();
            WaitUntil([&] { return Shape(doc) == step.shape && SelectedIndex(tree) == step.selected; },
                      std::chrono::seconds(5));
            Settle(frame);
            testing::SyncWithDisplay();
            seen.push_back(std::string(step.name) + ": " + Shape(doc) + "selected " + std::to_string(SelectedIndex(tree)) +
                           ", " + std::to_string(bells.Count() - beepsBefore) + " beeps");
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
