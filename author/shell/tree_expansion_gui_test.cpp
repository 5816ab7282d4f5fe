// The tree's expansion under a virtual display. Moving the selection to an item inside closed
// branches, whatever moves it (opening the material, the next and last item keys and commands,
// the Property Jump window, a line of the find results, a row brought into view and clicked), and
// a drag that opens a closed branch and ends without a drop, open those branches on the screen and leave the document unmodified;
// the author's own opening and closing of a branch (the keypad keys, the expander, the arrow
// keys, the expansion commands) marks it modified. Each case runs the program once, in a process
// of its own.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "shell/command_ids.h"
#include "shell/find_report_window.h"
#include "shell/find_string_dialog.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/property_jump_dlg.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MessageRecorder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::PressIn;
using testing::ProgramRun;
using testing::SelectedIndex;
using testing::Settle;
using testing::SlideMouse;
using testing::WaitUntil;

/// An open question first, then a closed unit holding a comment and a closed question, and a
/// closed unit at the end holding a closed question.
const std::vector<NodeSpec> kMaterial = {
    {ITEM_QUESTION, 1, "open"},  {ITEM_ANSWER, 2, ""},    // 1, 2
    {ITEM_UNIT, 1, "closed"},    {ITEM_COMMENT, 2, ""},   // 3, 4
    {ITEM_QUESTION, 2, "alpha"}, {ITEM_SENTENCE, 3, ""},  // 5, 6
    {ITEM_ANSWER, 3, ""},                                 // 7
    {ITEM_UNIT, 1, "last"},      {ITEM_QUESTION, 2, ""},  // 8, 9
    {ITEM_ANSWER, 3, ""},                                 // 10
};
constexpr int kClosedUnit = 3;
constexpr int kLastUnit = 8;

/// Runs the program on the material saved with only the Root and the first question open and
/// the item at index selected, and runs body once its preview has loaded; the exit status.
int RunOnMaterial(ProgramRun& run, int selected, const std::function<void(CMainFrame&, CLeftView&)>& body) {
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "closed.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial, [selected](CKXAuthorDoc& doc) {
        int i = 0;
        for (ItemNode& node : doc.m_items) node.Expanded = i++ <= 1 ? 1 : 0;
        doc.m_posCurrentItem = ItemPosition(doc.m_items, std::next(doc.m_items.begin(), selected));
    });
    return run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        frame.Raise();
        Settle(frame);
        body(frame, *frame.GetLeftView());
    });
}

/// The expansion stored in each node, as a string of 0 and 1.
std::string StoredExpansion(const CKXAuthorDoc& doc) {
    std::string stored;
    for (const ItemNode& node : doc.m_items) stored += node.Expanded != 0 ? '1' : '0';
    return stored;
}

/// Whether any node is marked changed.
bool AnyNodeChanged(const CKXAuthorDoc& doc) {
    for (const ItemNode& node : doc.m_items) {
        if (node.QuestionChanged != 0) return true;
    }
    return false;
}

/// Answers the find string dialog with text and OK, and every other dialog as MessageRecorder.
class FindText : public MessageRecorder {
public:
    explicit FindText(std::string text) : text_(std::move(text)) {}

protected:
    int Enter(wxDialog* dialog) override {
        auto* find = dynamic_cast<CFindStringDlg*>(dialog);
        if (find == nullptr) return MessageRecorder::Enter(dialog);
        find->CallAfter([this, find] {
            // Emptied first and then typed, each reported as an edit.
            find->GetTextBox()->SetValue(wxString());
            find->GetTextBox()->SetValue(ToWx(text_));
            testing::Click(*find->FindWindow(wxID_OK));
            if (find->IsModal()) find->EndModal(wxID_ABORT);  // never left waiting
        });
        return wxID_NONE;  // the dialog runs its own loop
    }

private:
    std::string text_;
};

/// The screen point near the left end of the label of the item at index.
wxPoint LabelPoint(CLeftView& tree, int index) {
    wxRect row;
    if (!tree.GetBoundingRect(tree.TreeItemFromIndex(index), row, true)) return {};
    return tree.ClientToScreen(row.GetPosition() + wxSize(std::min(8, row.GetWidth() / 2), row.GetHeight() / 2));
}

/// Drags the first question with the mouse onto the closed unit, rests there until the unit
/// opens, and lets go on the question itself, where it cannot be dropped.
void DragOverTheClosedUnitAndBack(CMainFrame& frame, CLeftView& tree) {
    testing::WaitForPreview(frame);
    const wxPoint question = LabelPoint(tree, 1);
    const wxPoint unit = LabelPoint(tree, kClosedUnit);
    wxUIActionSimulator mouse;
    SlideMouse(mouse, question, question);
    mouse.MouseDown();
    SlideMouse(mouse, question, unit);
    WaitUntil([&] { return tree.IsDragging() && tree.IsExpanded(tree.TreeItemFromIndex(kClosedUnit)); });
    SlideMouse(mouse, unit, question);
    mouse.MouseUp();
    WaitUntil([&] { return !tree.IsDragging(); });
}

// ---- Moves that only look -----------------------------------------------------------------

/// One way of moving the selection: the item selected when the material was saved, what the
/// author does once it is open, the item the selection reaches and a closed branch that opens.
struct MoveCase {
    const char* name;
    int savedSelection;
    std::function<void(CMainFrame&, CLeftView&)> move;
    int target;
    int opened;
};

std::vector<MoveCase> MoveCases() {
    return {
        {"OpeningTheMaterial", 7, [](CMainFrame&, CLeftView&) {}, 7, 5},
        {"NextItemKey", kClosedUnit, [](CMainFrame&, CLeftView& tree) { PressIn(tree, WXK_F8); }, 4, kClosedUnit},
        {"PreviousItemKey", kLastUnit, [](CMainFrame&, CLeftView& tree) { PressIn(tree, WXK_F7); }, 7, 5},
        {"NextItemCommand", kClosedUnit, [](CMainFrame& frame, CLeftView&) {
             testing::RunCommand(frame, ID_EDIT_PROPERTY_NEXT);
         }, 4, kClosedUnit},
        {"LastItemCommand", 1, [](CMainFrame& frame, CLeftView&) {
             testing::RunCommand(frame, ID_EDIT_PROPERTY_LAST);
         }, 10, 9},
        {"PropertyJumpNext", kLastUnit, [](CMainFrame& frame, CLeftView&) {
             testing::RunCommand(frame, ID_EDIT_PROPERTY_JUMP);
             if (CPropertyJumpDlg* jump = FindPropertyJumpWindow(frame)) testing::Click(*jump->GetNextButton());
         }, 9, kLastUnit},
        {"FindResultLine", 1, [](CMainFrame& frame, CLeftView&) {
             testing::RunMenuCommand(frame, ID_EDIT_TREE_FIND);
             if (CFindReportDialog* report = FindFindReportWindow(frame)) {
                 testing::DoubleClickLine(*report->GetList(), 0);
             }
         }, 5, kClosedUnit},
        {"RowBroughtIntoViewAndClicked", 1, [](CMainFrame& frame, CLeftView& tree) {
             testing::WaitForPreview(frame);
             testing::ClickTreeRow(tree, 4);
         }, 4, kClosedUnit},
        {"DragWithoutADrop", 1, DragOverTheClosedUnitAndBack, 1, kClosedUnit},
    };
}

class LookingMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(LookingMove, OpensTheClosedBranchesWithoutMarkingTheDocument) {
    const MoveCase& c = GetParam();
    ProgramRun run;
    FindText messages("alpha");
    int reached = -1;
    bool shown = false, modified = true, nodeChanged = true;
    const int status = RunOnMaterial(run, c.savedSelection, [&](CMainFrame& frame, CLeftView& tree) {
        c.move(frame, tree);
        WaitUntil([&] { return SelectedIndex(tree) == c.target; });
        Settle(frame);
        reached = SelectedIndex(tree);
        shown = tree.IsVisible(tree.TreeItemFromIndex(c.target)) && tree.IsExpanded(tree.TreeItemFromIndex(c.opened));
        modified = frame.m_pDoc->IsModified();
        nodeChanged = AnyNodeChanged(*frame.m_pDoc);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reached, c.target);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(modified);
    EXPECT_FALSE(nodeChanged);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, LookingMove, ::testing::ValuesIn(MoveCases()),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// ---- The author's own expansion -------------------------------------------------------------

/// Clicks the expander of the row of the item at index.
void ClickExpander(CLeftView& tree, int index) {
    const wxTreeItemId item = tree.TreeItemFromIndex(index);
    wxRect row;
    if (!tree.GetBoundingRect(item, row, true)) return;
    const int y = row.GetTop() + row.GetHeight() / 2;
    for (int x = 0; x < row.GetLeft(); ++x) {
        int flags = 0;
        if (tree.HitTest(wxPoint(x, y), flags) == item && (flags & wxTREE_HITTEST_ONITEMBUTTON) != 0) {
            const wxPoint at = tree.ClientToScreen(wxPoint(x + 2, y));
            wxUIActionSimulator mouse;
            mouse.MouseMove(at);
            WaitUntil([&] { return wxGetMousePosition() == at; }, std::chrono::seconds(5));
            mouse.MouseClick();
            return;
        }
    }
}

/// One of the author's ways of opening or closing a branch, the expansion stored afterwards and
/// the item selected when the material was saved.
struct ExpandCase {
    const char* name;
    std::function<void(CMainFrame&, CLeftView&)> act;
    std::string stored;
    int selected = kClosedUnit;
};

std::vector<ExpandCase> ExpandCases() {
    return {
        {"KeypadPlus", [](CMainFrame&, CLeftView& tree) { PressIn(tree, WXK_NUMPAD_ADD); }, "11010000000"},
        {"KeypadStar", [](CMainFrame&, CLeftView& tree) { PressIn(tree, WXK_NUMPAD_MULTIPLY); }, "11010100000"},
        {"RightArrow", [](CMainFrame&, CLeftView& tree) { PressIn(tree, WXK_RIGHT); }, "11010000000"},
        {"KeypadMinusOnTheOpenQuestion", [](CMainFrame&, CLeftView& tree) { PressIn(tree, WXK_NUMPAD_SUBTRACT); },
         "10000000000", 1},
        {"Expander", [](CMainFrame&, CLeftView& tree) { ClickExpander(tree, kClosedUnit); }, "11010000000"},
        {"ExpandAllCommand", [](CMainFrame& frame, CLeftView& tree) {
             // The command of the tree's menu, with the tree the active pane.
             testing::WaitForPreview(frame);
             tree.SetFocus();
             WaitUntil([&] { return frame.GetActivePane() == &tree; });
             testing::RunMenuCommand(frame, ID_TREE_EXPAND_ALL);
         },
         "11111111111"},
    };
}

class AuthorsExpansion : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(AuthorsExpansion, IsStoredAndMarksTheDocument) {
    const ExpandCase& c = GetParam();
    ProgramRun run;
    MessageRecorder messages;
    std::string before, after;
    bool modifiedBefore = true, modified = false;
    const int status = RunOnMaterial(run, c.selected, [&](CMainFrame& frame, CLeftView& tree) {
        before = StoredExpansion(*frame.m_pDoc);
        modifiedBefore = frame.m_pDoc->IsModified();
        c.act(frame, tree);
        WaitUntil([&] { return StoredExpansion(*frame.m_pDoc) != before; });
        Settle(frame);
        after = StoredExpansion(*frame.m_pDoc);
        modified = frame.m_pDoc->IsModified();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(before, "11000000000");
    EXPECT_FALSE(modifiedBefore);
    EXPECT_EQ(after, c.stored);
    EXPECT_TRUE(modified);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, AuthorsExpansion, ::testing::ValuesIn(ExpandCases()),
                         [](const ::testing::TestParamInfo<ExpandCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
