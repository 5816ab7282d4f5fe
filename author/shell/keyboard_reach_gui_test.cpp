// Keys reaching what the author meant, in the running program under a virtual display with a
// window manager: the Property Jump window keeping the keyboard while the author steps with
// Space, putting its focus on a button that works, and closing with Escape whenever it is the
// active window (after a click on its title bar too).
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/property_jump_dlg.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScopedWindowManager;
using testing::SelectedIndex;
using testing::Settle;
using testing::WaitUntil;

/// The widget that has the keyboard focus inside the toolkit window of window; null when none.
void* ToolkitFocusOf(const wxWindow& window) {
    using FocusOf = void* (*)(void*);
    const auto focusOf = reinterpret_cast<FocusOf>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
    return focusOf == nullptr ? nullptr : focusOf(window.GetHandle());
}

/// Whether the keys go to control now: its window is the active one and the toolkit's focus in
/// that window is the control.
bool TakesKeys(wxTopLevelWindow& window, const wxWindow& control) {
    return window.IsActive() && ToolkitFocusOf(window) == static_cast<const void*>(control.GetHandle());
}

/// What has the keys now, for the report of a failure: "jump:<name>", "jump:none", "main", ...
std::string KeysHolder(CMainFrame& frame) {
    CPropertyJumpDlg* jump = FindPropertyJumpWindow(frame);
    if (jump != nullptr && jump->IsActive()) {
        void* focus = ToolkitFocusOf(*jump);
        for (wxWindow* child : jump->GetChildren()) {
            if (focus == static_cast<void*>(child->GetHandle())) return "jump:" + child->GetName().utf8_string();
        }
        if (focus == static_cast<void*>(jump->GetKindBox()->GetHandle())) return "jump:kind";
        return focus == nullptr ? "jump:none" : "jump:other";
    }
    if (frame.IsActive()) return "main";
    return "nothing";
}

/// The items of the material: six questions after the Root.
const std::vector<testing::NodeSpec> kQuestions = {
    {ITEM_QUESTION, 1, ""}, {ITEM_QUESTION, 1, ""}, {ITEM_QUESTION, 1, ""},
    {ITEM_QUESTION, 1, ""}, {ITEM_QUESTION, 1, ""}, {ITEM_QUESTION, 1, ""},
};

class KeyboardReach : public ::testing::Test {
protected:
    void SetUp() override { testing::MakeProgramFolder(run.program); }

    [[nodiscard]] fs::path WriteQuestions() const {
        const fs::path document = run.documents / "steps.kxa";
        testing::WriteDocumentWithNodes(document, kQuestions);
        return document;
    }

    /// The main window in front, its preview loaded and the tree taking the keys.
    static bool TreeTakesKeys(CMainFrame& frame) {
        frame.Raise();
        testing::WaitForPreview(frame);
        Settle(frame);
        frame.GetLeftView()->SetFocus();
        return WaitUntil([&] { return frame.IsActive() && testing::FocusIn(frame.GetLeftView()); });
    }

    /// Ctrl+J in the main window; the Property Jump window once it is active.
    static CPropertyJumpDlg* OpenJumpByKey(CMainFrame& frame) {
        wxUIActionSimulator keys;
        keys.Char('J', wxMOD_CONTROL);
        CPropertyJumpDlg* jump = nullptr;
        WaitUntil([&] {
            jump = FindPropertyJumpWindow(frame);
            return jump != nullptr && jump->IsActive();
        });
        return jump;
    }

    ScopedWindowManager windowManager;
    ProgramRun run;
};

TEST_F(KeyboardReach, SpaceStepsOnAndOnInThePropertyJumpWindowAndEscapeClosesIt) {
    const fs::path document = WriteQuestions();
    testing::MessageRecorder messages;

    bool treeReady = false;
    std::vector<int> steps;
    std::vector<std::string> holders;
    bool closedByEscape = false, treeTakesKeysAgain = false;
    int selectedAfterUp = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        treeReady = TreeTakesKeys(frame);
        CPropertyJumpDlg* jump = OpenJumpByKey(frame);
        if (jump == nullptr) return;
        WaitUntil([&] { return TakesKeys(*jump, *jump->GetNextButton()); });
        holders.push_back(KeysHolder(frame));
        // Space on Next, again and again: each press goes one item on, the keys staying in the
        // window; at the last question Next has nothing more and the keys go to Back.
        wxUIActionSimulator keys;
        for (std::size_t press = 0; press < kQuestions.size(); ++press) {
            const int before = SelectedIndex(tree);
            keys.Char(' ');
            WaitUntil([&] { return SelectedIndex(tree) != before; }, std::chrono::seconds(10));
            // The preview of the new item ends by giving the focus back to a pane.
            Settle(frame);
            steps.push_back(SelectedIndex(tree));
            holders.push_back(KeysHolder(frame));
        }
        keys.Char(WXK_ESCAPE);
        closedByEscape = WaitUntil([&] { return FindPropertyJumpWindow(frame) == nullptr; }, std::chrono::seconds(10));
        // Back in the main window the keys are the tree's again.
        treeTakesKeysAgain = WaitUntil([&] { return frame.IsActive() && testing::FocusIn(&tree); });
        keys.Char(WXK_UP);
        WaitUntil([&] { return SelectedIndex(tree) != static_cast<int>(kQuestions.size()); }, std::chrono::seconds(10));
        selectedAfterUp = SelectedIndex(tree);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(treeReady);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(holders, (std::vector<std::string>{"jump:IDB_NEXT", "jump:IDB_NEXT", "jump:IDB_NEXT", "jump:IDB_NEXT",
                                                  "jump:IDB_NEXT", "jump:IDB_NEXT", "jump:IDB_BACK"}));
    EXPECT_TRUE(closedByEscape);
    EXPECT_TRUE(treeTakesKeysAgain);
    EXPECT_EQ(selectedAfterUp, 5);
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

/// Clicks the middle of window's title bar, which the window manager draws above its client
/// area.
void ClickTitleBar(wxTopLevelWindow& window) {
    const wxPoint client = window.ClientToScreen(wxPoint(0, 0));
    const int outerTop = window.GetScreenPosition().y;
    const wxPoint at(client.x + window.GetClientSize().GetWidth() / 2,
                     outerTop < client.y - 4 ? (outerTop + client.y) / 2 : client.y - 10);
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    WaitUntil([&] { return wxGetMousePosition() == at; }, std::chrono::seconds(5));
    mouse.MouseClick();
}

TEST_F(KeyboardReach, ThePropertyJumpWindowPutsTheKeysOnAButtonThatWorksAndEscapeClosesItFromItsTitleBar) {
    const fs::path document = WriteQuestions();
    testing::MessageRecorder messages;
    const int last = static_cast<int>(kQuestions.size());

    bool treeReady = false, closedAtLast = false, mainKeptKeys = false, jumpActiveByTitle = false;
    bool closedAfterTitleClick = false;
    std::string holderAtLast, holderAfterTitleClick;
    int selectedByClick = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        treeReady = TreeTakesKeys(frame);
        // At the last question Ctrl+J: Next (used last) has nowhere to go, Back has.
        tree.SelectItem(tree.TreeItemFromIndex(last));
        Settle(frame);
        CPropertyJumpDlg* jump = OpenJumpByKey(frame);
        if (jump == nullptr) return;
        WaitUntil([&] { return TakesKeys(*jump, *jump->GetBackButton()); }, std::chrono::seconds(10));
        holderAtLast = KeysHolder(frame);
        wxUIActionSimulator keys;
        keys.Char(WXK_ESCAPE);
        closedAtLast = WaitUntil([&] { return FindPropertyJumpWindow(frame) == nullptr; }, std::chrono::seconds(10));

        // Open again from the first question, then the author clicks the last question in the
        // tree: the window follows behind the main window, which keeps the keys.
        if (!TreeTakesKeys(frame)) return;
        tree.SelectItem(tree.TreeItemFromIndex(1));
        Settle(frame);
        jump = OpenJumpByKey(frame);
        if (jump == nullptr) return;
        testing::ClickTreeRow(tree, last);
        WaitUntil([&] { return SelectedIndex(tree) == last; });
        Settle(frame);
        selectedByClick = SelectedIndex(tree);
        mainKeptKeys = WaitUntil([&] { return frame.IsActive() && testing::FocusIn(&tree); }, std::chrono::seconds(10));
        // A click on the window's title bar brings it back with the keys on a working button.
        ClickTitleBar(*jump);
        jumpActiveByTitle = WaitUntil([&] { return jump->IsActive(); });
        WaitUntil([&] { return TakesKeys(*jump, *jump->GetBackButton()); }, std::chrono::seconds(10));
        holderAfterTitleClick = KeysHolder(frame);
        keys.Char(WXK_ESCAPE);
        closedAfterTitleClick =
            WaitUntil([&] { return FindPropertyJumpWindow(frame) == nullptr; }, std::chrono::seconds(10));
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(treeReady);
    EXPECT_EQ(holderAtLast, "jump:IDB_BACK");
    EXPECT_TRUE(closedAtLast);
    EXPECT_EQ(selectedByClick, last);
    EXPECT_TRUE(mainKeptKeys);
    EXPECT_TRUE(jumpActiveByTitle);
    EXPECT_EQ(holderAfterTitleClick, "jump:IDB_BACK");
    EXPECT_TRUE(closedAfterTitleClick);
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
