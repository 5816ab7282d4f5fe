// The tree's move, level, copy, paste and drag commands in the running program: each command
// through the main window (its enabled state too), the list it leaves, and undo after each.
// A drag is driven by the tree's own events: the start of the drag on an item and the release
// of the button over another. A tree of many items keeps its last one within reach. Each case
// runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_message_ids.h"
#include "shell/command_ids.h"
#include "shell/kx_message_event.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MessageRecorder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;

/// Root; unit A; a unit with question 0 (explanation, answer) and question 1 (hint).
const std::vector<NodeSpec> kMaterial = {
    {ITEM_UNIT, 1, "A"},     {ITEM_UNIT, 1, ""},     {ITEM_QUESTION, 2, ""}, {ITEM_COMMENT, 3, ""},
    {ITEM_ANSWER, 3, ""},    {ITEM_QUESTION, 2, ""}, {ITEM_HINT, 3, ""},
};
/// The material as it was written: kind letter, record index and level of every node.
const std::vector<std::string> kWritten = {"R0:0", "U0:1", "U1:1", "Q0:2", "C0:3", "A0:3", "Q1:2", "H0:3"};

/// Each node of the list as its kind's letter, its record index and its level.
std::vector<std::string> Shape(const CKXAuthorDoc& doc) {
    std::vector<std::string> out;
    for (const ItemNode& node : doc.m_items) {
        const char* letters = "RUQCSAIMHLZDTKOF";
        out.push_back(letters[node.Kind] + std::to_string(node.RecordIndex) + ":" + std::to_string(node.Level));
    }
    return out;
}

/// The main window and what the cases use of it.
struct Window {
    CMainFrame& frame;
    CLeftView& tree;
    CKXAuthorDoc& doc;
    explicit Window(ObservedApp& app)
        : frame(*app.GetMainFrame()), tree(*frame.GetLeftView()), doc(*app.GetDocument()) {}

    void Select(int index) { tree.SelectItem(tree.TreeItemFromIndex(index)); }
    [[nodiscard]] int Selected() const {
        int index = -1;
        static_cast<void>(tree.FindNode(tree.GetSelection(), &index));
        return index;
    }
    void Command(int id) {
        testing::WaitForPreview(frame);
        SendKXMessage(*frame.GetEventHandler(), WM_COMMAND, static_cast<std::uintptr_t>(id), 0);
    }
    [[nodiscard]] bool Enabled(int id) { return testing::IsCommandEnabled(frame, id); }
    /// Runs the command and waits until the list has the expected shape.
    bool CommandGives(int id, const std::vector<std::string>& expected) {
        Command(id);
        return WaitUntil([&] { return Shape(doc) == expected; });
    }
    /// Drags the item at index from and releases the button over the item at index onto.
    void Drag(int from, int onto, bool ctrl) {
        wxTreeEvent begin(wxEVT_TREE_BEGIN_DRAG, &tree, tree.TreeItemFromIndex(from));
        tree.GetEventHandler()->ProcessEvent(begin);
        wxRect rect;
        ASSERT_TRUE(tree.GetBoundingRect(tree.TreeItemFromIndex(onto), rect, true));
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(rect.GetPosition() + wxPoint(rect.GetWidth() / 2, rect.GetHeight() / 2));
        up.SetControlDown(ctrl);
        up.SetEventObject(&tree);
        tree.GetEventHandler()->ProcessEvent(up);
    }
};

/// Starts the program on the material with every item shown.
int RunOnMaterial(ProgramRun& run, const std::function<void(Window&)>& body) {
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "tree.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    return run.Start({document.string()}, [&](ObservedApp& app) {
        Window window(app);
        window.tree.ExpandAll();
        body(window);
    });
}

TEST(TreeEdits, MoveUpAndDownAmongSiblingsAndUndo) {
    ProgramRun run;
    MessageRecorder messages;
    bool upEnabled = false, downEnabled = true, movedUp = false, undone = false, movedDown = false, undoneDown = false;
    bool rootUpEnabled = true;
    int selectedAfterMove = -1;
    const int status = RunOnMaterial(run, [&](Window& w) {
        w.Select(0);
        rootUpEnabled = w.Enabled(ID_EDIT_MOVE_UP);
        w.Select(6);  // the second question: a question above it, nothing below
        upEnabled = w.Enabled(ID_EDIT_MOVE_UP);
        downEnabled = w.Enabled(ID_EDIT_MOVE_DOWN);
        movedUp = w.CommandGives(ID_EDIT_MOVE_UP, {"R0:0", "U0:1", "U1:1", "Q1:2", "H0:3", "Q0:2", "C0:3", "A0:3"});
        selectedAfterMove = w.Selected();
        undone = w.CommandGives(ID_EDIT_TREE_UNDO, kWritten);
        w.Select(4);  // the explanation swaps with the answer below it
        movedDown = w.CommandGives(ID_EDIT_MOVE_DOWN, {"R0:0", "U0:1", "U1:1", "Q0:2", "A0:3", "C0:3", "Q1:2", "H0:3"});
        undoneDown = w.CommandGives(ID_EDIT_TREE_UNDO, kWritten);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_FALSE(rootUpEnabled);
    EXPECT_TRUE(upEnabled);
    EXPECT_FALSE(downEnabled);
    EXPECT_TRUE(movedUp);
    EXPECT_EQ(selectedAfterMove, 3);
    EXPECT_TRUE(undone);
    EXPECT_TRUE(movedDown);
    EXPECT_TRUE(undoneDown);
}

TEST(TreeEdits, LevelDownUpDissolveAndUndo) {
    ProgramRun run;
    MessageRecorder messages;
    messages.answer = wxID_YES;
    const std::vector<std::string> lowered = {"R0:0", "U0:1", "U1:2", "Q0:3", "C0:4", "A0:4", "Q1:3", "H0:4"};
    bool lowerEnabled = false, down = false, up = false, undoneUp = false, dissolved = false, undoneDissolve = false;
    bool questionLowerEnabled = true;
    const int status = RunOnMaterial(run, [&](Window& w) {
        w.Select(3);
        questionLowerEnabled = w.Enabled(ID_EDIT_LEVEL_DOWN);
        w.Select(2);  // the unit after unit A goes into A
        lowerEnabled = w.Enabled(ID_EDIT_LEVEL_DOWN);
        down = w.CommandGives(ID_EDIT_LEVEL_DOWN, lowered);
        up = w.CommandGives(ID_EDIT_LEVEL_UP, kWritten);  // still selected: back beside A
        undoneUp = w.CommandGives(ID_EDIT_TREE_UNDO, lowered);
        w.CommandGives(ID_EDIT_TREE_UNDO, kWritten);
        w.Select(2);  // a unit under the material: dissolved after the question
        dissolved = w.CommandGives(ID_EDIT_LEVEL_UP, {"R0:0", "U0:1", "Q0:1", "C0:2", "A0:2", "Q1:1", "H0:2"});
        undoneDissolve = w.CommandGives(ID_EDIT_TREE_UNDO, kWritten);
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(questionLowerEnabled);
    EXPECT_TRUE(lowerEnabled);
    EXPECT_TRUE(down);
    EXPECT_TRUE(up);
    EXPECT_TRUE(undoneUp);
    EXPECT_TRUE(dissolved);
    EXPECT_TRUE(undoneDissolve);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0],
              Cp932Literal(u8"インデント [インデント2] を削除してもよろしいですか?\n\n"
                           u8"①このインデントに従属するインデント及び問題項目は、同じ位置で階層が一つ上がります。\n"
                           u8"②このインデント直下のプロパティ項目は、教材直下のプロパティ項目の下へ移動します。"));
}

TEST(TreeEdits, CopyAndPasteWithOwnRecordsRefusedPlaceAndUndo) {
    ProgramRun run;
    MessageRecorder messages;
    bool pasteBefore = true, pasteAfter = false, pasted = false, undone = false, partsPasted = false;
    std::vector<std::string> afterRefused;
    int selectedAfterPaste = -1, undoAfterRefused = -1, undoBeforeRefused = -2;
    const int status = RunOnMaterial(run, [&](Window& w) {
        w.Select(3);  // the first question with its explanation and answer
        pasteBefore = w.Enabled(ID_EDIT_TREE_PASTE);
        w.Command(ID_EDIT_TREE_COPY);
        w.Select(1);  // pasted behind unit A as new items with records of their own
        pasteAfter = w.Enabled(ID_EDIT_TREE_PASTE);
        pasted = w.CommandGives(ID_EDIT_TREE_PASTE, {"R0:0", "U0:1", "Q2:1", "C1:2", "A1:2", "U1:1", "Q0:2",
                                                     "C0:3", "A0:3", "Q1:2", "H0:3"});
        selectedAfterPaste = w.Selected();
        undone = w.CommandGives(ID_EDIT_TREE_UNDO, kWritten);
        w.Select(7);  // a question may not go onto a hint
        undoBeforeRefused = w.doc.m_nUndoCount;
        w.Command(ID_EDIT_TREE_PASTE);
        WaitUntil([&] { return !messages.messages.empty(); });
        afterRefused = Shape(w.doc);
        undoAfterRefused = w.doc.m_nUndoCount;

        // The items a parts file brought: refused on the hint, pasted on the material.
        ASSERT_GT(w.doc.CopySubtree(ItemPosition(w.doc.m_items, std::next(w.doc.m_items.begin(), 6)),
                                    w.doc.m_partsItems, false), 0);
        w.Command(ID_KX_PASTE_PARTS);
        WaitUntil([&] { return messages.messages.size() == 2; });
        w.Select(0);
        partsPasted = w.CommandGives(ID_KX_PASTE_PARTS, {"R0:0", "Q3:1", "H1:2", "U0:1", "U1:1", "Q0:2", "C0:3",
                                                         "A0:3", "Q1:2", "H0:3"});
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(pasteBefore);
    EXPECT_TRUE(pasteAfter);
    EXPECT_TRUE(pasted);
    EXPECT_EQ(selectedAfterPaste, 2);
    EXPECT_TRUE(undone);
    EXPECT_EQ(afterRefused, kWritten);
    EXPECT_EQ(undoAfterRefused, undoBeforeRefused);
    EXPECT_EQ(messages.messages, (std::vector<std::string>{Cp932Literal(u8"コピーした項目が貼り付けできない位置です。"),
                                                           Cp932Literal(u8"選択した部品ファイルが貼り付けできない位置です。")}));
    EXPECT_TRUE(partsPasted);
}

TEST(TreeEdits, DragMovesAndCopiesRefusesAndUndoes) {
    ProgramRun run;
    MessageRecorder messages;
    bool moved = false, undoneMove = false, copied = false, undoneCopy = false, rootDragged = true;
    std::vector<std::string> afterRefused, afterAnswerCopy;
    int undoBeforeRefused = -2, undoAfterRefused = -1;
    const int status = RunOnMaterial(run, [&](Window& w) {
        w.Drag(0, 3, false);  // the material itself is never dragged
        rootDragged = w.tree.IsDragging();
        w.Drag(7, 4, false);  // the hint moves right behind the explanation of the other question
        moved = WaitUntil([&] { return Shape(w.doc) == std::vector<std::string>{"R0:0", "U0:1", "U1:1", "Q0:2", "C0:3", "H0:3", "A0:3", "Q1:2"}; });
        w.Command(ID_EDIT_TREE_UNDO);
        undoneMove = WaitUntil([&] { return Shape(w.doc) == kWritten; });
        w.Drag(6, 1, true);  // a copy of the second question behind unit A
        copied = WaitUntil([&] { return Shape(w.doc) == std::vector<std::string>{"R0:0", "U0:1", "Q2:1", "H1:2", "U1:1", "Q0:2", "C0:3", "A0:3", "Q1:2", "H0:3"}; });
        w.Command(ID_EDIT_TREE_UNDO);
        undoneCopy = WaitUntil([&] { return Shape(w.doc) == kWritten; });

        undoBeforeRefused = w.doc.m_nUndoCount;
        w.Drag(5, 7, false);  // an answer into another question
        afterRefused = Shape(w.doc);
        undoAfterRefused = w.doc.m_nUndoCount;
        w.Drag(5, 4, true);   // an answer is never copied
        WaitUntil([&] { return !messages.messages.empty(); });
        afterAnswerCopy = Shape(w.doc);
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(rootDragged);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(undoneMove);
    EXPECT_TRUE(copied);
    EXPECT_TRUE(undoneCopy);
    EXPECT_EQ(afterRefused, kWritten);
    EXPECT_EQ(undoAfterRefused, undoBeforeRefused);
    EXPECT_EQ(afterAnswerCopy, kWritten);
    EXPECT_EQ(messages.messages, std::vector<std::string>{Cp932Literal(u8"解答はコピーできません。")});
}

TEST(TreeEdits, SentencesOfTwoLinesLeaveTheLastItemOfAnExpandedTreeWithinReach) {
    // Root and six questions, each with a sentence of two lines and an answer, then one more
    // sentence: 20 items, more than the pane shows.
    std::vector<NodeSpec> nodes;
    for (int q = 0; q < 6; ++q) {
        nodes.push_back({ITEM_QUESTION, 1, ""});
        nodes.push_back({ITEM_SENTENCE, 2, ""});
        nodes.push_back({ITEM_ANSWER, 2, ""});
    }
    nodes.push_back({ITEM_SENTENCE, 2, ""});
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "lines.kxa";
    testing::WriteDocumentWithNodes(document, nodes, [](CKXAuthorDoc& doc) {
        for (int i = 0; i < 7; ++i) {
            SentenceRecord sentence;
            doc.GetSentenceRecord(i, sentence);
            sentence.Text = "first line\r\nsecond line";
            doc.SetSentenceRecord(i, sentence);
        }
    });

    std::size_t rows = 0;
    bool expanded = false;
    std::string sentenceLabel;
    int selected = -1, rowHeight = 0, lastTop = -1, lastBottom = -1, clientHeight = 0;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        Window window(app);
        // Every item shown, as the author expands the tree from the tree.
        testing::WaitForPreview(window.frame);
        window.tree.SetFocus();
        WaitUntil([&] { return window.frame.GetActivePane() == &window.tree; });
        testing::RunMenuCommand(window.frame, ID_TREE_EXPAND_ALL);
        expanded = WaitUntil([&] { return window.tree.IsExpanded(window.tree.TreeItemFromIndex(16)); });
        rows = window.tree.GetCount();
        sentenceLabel = FromWx(window.tree.GetItemText(window.tree.TreeItemFromIndex(2)));
        wxRect first;
        if (window.tree.GetBoundingRect(window.tree.TreeItemFromIndex(0), first)) rowHeight = first.GetHeight();
        // The last item, as the last property page shows it: the tree brings it into view.
        testing::RunCommand(window.frame, ID_EDIT_PROPERTY_LAST);
        WaitUntil([&] { return window.Selected() == 19; });
        selected = window.Selected();
        window.tree.Update();
        wxRect last;
        if (window.tree.GetBoundingRect(window.tree.TreeItemFromIndex(19), last)) {
            lastTop = last.GetTop();
            lastBottom = last.GetBottom();
        }
        clientHeight = window.tree.GetClientSize().GetHeight();
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(expanded);
    EXPECT_EQ(rows, 20u);
    EXPECT_EQ(ToUtf8(sentenceLabel), reinterpret_cast<const char*>(u8"問題文 (first line second line)"));
    EXPECT_EQ(selected, 19);
    EXPECT_GT(rowHeight, 0);
    EXPECT_GT(rowHeight * 20, clientHeight) << "the pane shows every row: nothing to scroll";
    EXPECT_GE(lastTop, 0);
    EXPECT_LE(lastBottom, clientHeight) << "the last item lies below the end of the pane";
}

TEST(TreeEdits, RenamingAQuestionLeavesTheCommandsThatInsertItsPartsEnabled) {
    ProgramRun run;
    MessageRecorder messages;
    bool answerBefore = false, formMadeAgain = false, answerAfter = false;
    const int status = RunOnMaterial(run, [&](Window& w) {
        w.Select(3);  // question 0, in the second unit
        testing::WaitForPreview(w.frame);
        answerBefore = w.Enabled(ID_INSERT_ANSWER);
        const wxWindow* form = w.frame.GetFormView();
        wxTreeEvent end(wxEVT_TREE_END_LABEL_EDIT, &w.tree, w.tree.TreeItemFromIndex(3));
        end.SetLabel("Q");
        w.tree.GetEventHandler()->ProcessEvent(end);
        formMadeAgain = WaitUntil([&] { return w.frame.GetFormView() != form; });
        answerAfter = w.Enabled(ID_INSERT_ANSWER);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(answerBefore);
    EXPECT_TRUE(formMadeAgain);
    EXPECT_TRUE(answerAfter) << "the renamed question's answer cannot be inserted";
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
