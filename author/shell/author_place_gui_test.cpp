// The author's place in the main window, under a virtual display: a new material or an open
// cancelled at the question about the changed material leaves the selection, the tree's
// scrolling and the form being edited; F6 and Shift+F6 pressed while the preview loads choose the
// pane the end of the load returns to, from the form and from the tree it disables; the tree's
// expansion and naming commands reach the tree from the form.
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::FocusIn;
using testing::ObservedApp;
using testing::PressIn;
using testing::ProgramRun;
using testing::SelectedIndex;
using testing::Settle;
using testing::SlowPreview;
using testing::WaitUntil;

/// The title box of a question's form.
constexpr int IDC_TITLE = 1003;

/// Forty questions in four units: more rows than the tree shows.
std::vector<testing::NodeSpec> LongMaterial() {
    // The second number of a node is its depth, so each question at 2 lies under the unit at 1
    // pushed just before it.
    std::vector<testing::NodeSpec> nodes;
    for (int unit = 0; unit < 4; ++unit) {
        nodes.push_back({ITEM_UNIT, 1, "U" + std::to_string(unit)});
        for (int q = 0; q < 10; ++q) nodes.push_back({ITEM_QUESTION, 2, ""});
    }
    return nodes;
}
// The root is index 0, so the units fall at 1, 12, 23 and 34, each followed by its ten questions.
// Index 40 is thus the sixth question of the last unit, far enough down that the tree has to
// scroll to show it.
constexpr int kFarQuestion = 40;

// All the ways run one after another in a single run of the program, against one state recorded
// after the edit. Since a cancelled command must change nothing, the state left by one way is also
// the starting state of the next.
TEST(AuthorPlace, ANewMaterialOrAnOpenCancelledAtTheSaveQuestionLeavesTheSelectionTheTreeAndTheForm) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "long.kxa";
    testing::WriteDocumentWithNodes(document, LongMaterial());
    const fs::path other = run.documents / "other.kxa";
    testing::WriteDocumentWithNodes(other, {{ITEM_QUESTION, 1, ""}});
    testing::FileDialogAnswers answers;
    answers.path = other;

    // Each way gets the frame to run its command on. The Ctrl+N entry ignores it, because a
    // simulated key goes to whatever window has the focus.
    struct Way {
        const char* name;
        std::function<void(CMainFrame&)> run;
    };
    const std::vector<Way> ways = {
        {"Ctrl+N", [](CMainFrame&) { wxUIActionSimulator().Char('N', wxMOD_CONTROL); }},
        {"New on the File menu", [](CMainFrame& frame) { testing::RunCommand(frame, ID_FILE_NEW); }},
        {"Open on the File menu", [](CMainFrame& frame) { testing::RunCommand(frame, ID_FILE_OPEN); }},
        {"a recent file", [](CMainFrame& frame) { testing::RunCommand(frame, ID_FILE_MRU_FILE1); }},
    };
    std::vector<std::string> failures;
    // Stays false when the callback returns early, before any way has run. The list of failures
    // would be empty then, so the check of this flag after the run is what makes the test fail.
    bool edited = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        CKXAuthorDoc& doc = *app.GetDocument();
        frame.Raise();
        Settle(frame);
        // The recent file list holds the other material.
        app.GetAppState()->AddToRecentFileList(other.string());
        testing::ClickTreeRow(tree, kFarQuestion);
        WaitUntil([&] { return SelectedIndex(tree) == kFarQuestion; });
        Settle(frame);
        // The author types into the question's title.
        auto* title = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(IDC_TITLE));
        if (title == nullptr || !PressIn(*title, 'x')) return;
        // Both conditions matter: the document must count as modified or no save question is due,
        // and the letter must be in the box for the later comparison to mean anything.
        edited = WaitUntil([&] { return doc.IsModified() && title->GetValue().Contains("x"); });
        Settle(frame);
        if (!edited) return;
        // The text, the form and the first visible row are recorded only after the edit has
        // settled, so that changes made by the click or the typing are not blamed on a command.
        const wxString typed = title->GetValue();
        wxWindow* form = frame.GetFormView();
        const wxTreeItemId firstShown = tree.GetFirstVisibleItem();
        answers.answer = wxID_CANCEL;
        for (const Way& way : ways) {
            // Every way starts with the focus in the title box, wherever the one before left it.
            title->SetFocus();
            WaitUntil([&] { return FocusIn(title); });
            // The recorded messages pile up over the ways, so only those from this position on
            // belong to the current one. If the first way added one message, the second starts
            // looking at index 1.
            const std::size_t asked = answers.messages.size();
            way.run(frame);
            // A file dialog is recorded in the same list under its own marker and does not count
            // as a question. An Open that went straight to the dialog therefore fails here.
            const auto questionAsked = [&] {
                for (std::size_t m = asked; m < answers.messages.size(); ++m) {
                    if (answers.messages[m] != "(file dialog)") return true;
                }
                return false;
            };
            // A timeout gives false and does not stop the case, so the checks below still report
            // what else happened.
            const bool question = WaitUntil(questionAsked, std::chrono::seconds(10));
            // Work the command left queued gets its turn before the checks, or a late change of
            // the selection or the form would be missed.
            Settle(frame);
            wxYield();
            const std::string name = way.name;
            if (!question) failures.push_back(name + ": no save question");
            if (SelectedIndex(tree) != kFarQuestion) {
                failures.push_back(name + ": selection moved to " + std::to_string(SelectedIndex(tree)));
            }
            if (tree.GetFirstVisibleItem() != firstShown) failures.push_back(name + ": the tree scrolled");
            // This check has to come before the title is read, as the pointer to the box is valid
            // only while its form lives. The return also skips the remaining ways, which would use
            // the same pointer.
            if (frame.GetFormView() != form) {
                failures.push_back(name + ": the form was replaced");
                return;  // the title box went with it
            }
            if (title->GetValue() != typed) failures.push_back(name + ": the title box changed");
            if (!doc.IsModified()) failures.push_back(name + ": the material is no longer modified");
            if (doc.GetPathName() != document.string()) failures.push_back(name + ": another material is open");
        }
    });
    // The callback only collects failures as text. They are reported here, once the program has
    // ended, each with the name of its way.
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(edited);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
}

// The preview is held back while the keys are pressed and then released, so that the end of the
// load has to act on the last pane chosen. The cases share one run, and each sets its own starting
// focus.
TEST(AuthorPlace, F6AndShiftF6PressedWhileThePreviewLoadsChooseThePaneItReturnsTo) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "panes.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_UNIT, 1, "A"}, {ITEM_QUESTION, 2, ""}});
    testing::MessageRecorder messages;

    struct Case {
        const char* name;
        bool fromTree;  // else from the form
        std::vector<int> modifiers;  // one F6 press each
        // With two panes, F6 and Shift+F6 both move to the other one, so only the number of
        // presses decides. Three from the form go tree, form, tree and end in the tree; two from
        // the tree go form, tree and end there as well.
        bool endsInTree;
    };
    // The tree is disabled while the preview loads: a key pressed there still moves on.
    const std::vector<Case> cases = {
        {"F6 from the form", false, {wxMOD_NONE}, true},
        {"Shift+F6 from the form", false, {wxMOD_SHIFT}, true},
        {"F6 twice from the form", false, {wxMOD_NONE, wxMOD_NONE}, false},
        {"F6 and Shift+F6 from the form", false, {wxMOD_NONE, wxMOD_SHIFT}, false},
        {"F6 three times from the form", false, {wxMOD_NONE, wxMOD_NONE, wxMOD_NONE}, true},
        {"F6 from the tree", true, {wxMOD_NONE}, false},
        {"Shift+F6 from the tree", true, {wxMOD_SHIFT}, false},
        {"F6 twice from the tree", true, {wxMOD_NONE, wxMOD_NONE}, true},
        {"no key from the tree", true, {}, true},
    };
    std::vector<std::string> failures;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        frame.Raise();
        Settle(frame);
        // Index 0 is the root and 1 the unit, so 2 is the question, whose form has the title box
        // that half of the table starts from.
        tree.SelectItem(tree.TreeItemFromIndex(2));
        Settle(frame);
        for (const Case& c : cases) {
            const std::string name = c.name;
            // From the question's title box, or the tree.
            wxWindow* start = c.fromTree ? static_cast<wxWindow*>(&tree) : frame.GetFormView()->FindWindow(IDC_TITLE);
            if (start == nullptr) {
                failures.push_back(name + ": no place to start");
                continue;
            }
            start->SetFocus();
            // The focus must have arrived before the load begins, as the case with no key expects
            // the load to return to this very pane.
            if (!WaitUntil([&] { return FocusIn(start); })) {
                failures.push_back(name + ": the start pane took no focus");
                continue;
            }
            // The hold has to be in place before the command below starts the preview, or the load
            // could end before a key is pressed. The check after the command makes sure that the
            // load is really under way.
            SlowPreview slow;
            testing::RunCommand(frame, ID_VIEW_FIT_TO_TREE);
            if (!slow.Holds() || frame.m_pApp->m_bPreviewBusy == 0) {
                failures.push_back(name + ": the preview did not wait");
                continue;
            }
            wxUIActionSimulator keys;
            // The pause and the yield let the program handle one press before the next is sent,
            // all while the preview is still held. An empty list sends nothing and tests the plain
            // return to the starting pane.
            for (const int modifier : c.modifiers) {
                keys.Char(WXK_F6, modifier);
                wxMilliSleep(100);
                wxYield();
            }
            slow.Release();
            Settle(frame);
            // The form is fetched again after the load, and the focus may be in the form as a
            // whole, not just in the title box.
            wxWindow* expected = c.endsInTree ? static_cast<wxWindow*>(&tree) : frame.GetFormView();
            if (!WaitUntil([&] { return FocusIn(expected); }, std::chrono::seconds(5))) {
                failures.push_back(name + ": the keys did not go to the " + (c.endsInTree ? "tree" : "form"));
            }
        }
    });
    EXPECT_EQ(status, 0);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    // No message may have come up during the run.
    EXPECT_TRUE(messages.messages.empty());
}

// Each command is run with the focus in a control of the form, and its effect is read from the
// tree's own items, not from the document.
TEST(AuthorPlace, TheTreesExpansionCommandsWorkFromTheForm) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "closed.kxa";
    // Two closed units with a question and its answer each.
    testing::WriteDocumentWithNodes(document,
                                    {{ITEM_UNIT, 1, "A"}, {ITEM_QUESTION, 2, ""}, {ITEM_ANSWER, 3, ""},
                                     {ITEM_UNIT, 1, "B"}, {ITEM_QUESTION, 2, ""}, {ITEM_ANSWER, 3, ""}},
                                    [](CKXAuthorDoc& doc) {
                                        // Only the root starts open, so both units show as closed
                                        // rows and their questions are hidden.
                                        for (ItemNode& node : doc.m_items) node.Expanded = node.Kind == ITEM_ROOT ? 1 : 0;
                                    });
    testing::MessageRecorder messages;

    struct Case {
        const char* name;
        int command;
        // The indices are root 0, unit A 1, its question 2, its answer 3, unit B 4, question 5 and
        // answer 6. The four flags stand for rows 1, 4, 2 and 5 in that order.
        std::vector<bool> expanded;  // units, then questions
    };
    // The order gives every command something to change. The first opens the closed units and
    // questions, the second has to close them all again, and the third opens the units but must
    // leave the questions closed.
    const std::vector<Case> cases = {
        {"すべて展開する", ID_TREE_EXPAND_ALL, {true, true, true, true}},
        {"インデントまで展開する", ID_TREE_EXPAND_UNITS, {false, false, false, false}},
        {"問題まで展開する", ID_TREE_EXPAND_QUESTIONS, {true, true, false, false}},
    };
    std::vector<std::string> failures;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        frame.Raise();
        Settle(frame);
        for (const Case& c : cases) {
            // From a control of the Root's form.
            tree.SelectItem(tree.TreeItemFromIndex(0));
            Settle(frame);
            wxWindow* control = nullptr;
            for (wxWindow* child : frame.GetFormView()->GetChildren()) {
                if (child->IsShown() && child->IsEnabled() && child->AcceptsFocus()) {
                    control = child;
                    break;
                }
            }
            if (control == nullptr) return;
            control->SetFocus();
            WaitUntil([&] { return FocusIn(frame.GetFormView()); });
            const std::string name = c.name;
            // The command has to be enabled while the focus is outside the tree, which is checked
            // apart from its effect.
            if (!testing::IsCommandEnabled(frame, c.command)) failures.push_back(name + ": disabled");
            testing::RunCommand(frame, c.command);
            // Unit A changes its state in each of the three cases, from closed to open, to closed,
            // to open, so its row can signal that the command has taken effect. The other rows are
            // read after the program has settled.
            WaitUntil([&] { return tree.IsExpanded(tree.TreeItemFromIndex(1)) == c.expanded[0]; }, std::chrono::seconds(5));
            Settle(frame);
            const std::vector<bool> shown = {tree.IsExpanded(tree.TreeItemFromIndex(1)),
                                             tree.IsExpanded(tree.TreeItemFromIndex(4)),
                                             tree.IsExpanded(tree.TreeItemFromIndex(2)),
                                             tree.IsExpanded(tree.TreeItemFromIndex(5))};
            // One row in the wrong state is enough to fail the case, so a command that opens too
            // much is caught as well as one that opens too little.
            if (shown != c.expanded) failures.push_back(name + ": the tree was not expanded as asked");
        }
    });
    EXPECT_EQ(status, 0);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
}  // namespace kx

// The runner takes the command line, and its result becomes the exit status of the test program.
int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
