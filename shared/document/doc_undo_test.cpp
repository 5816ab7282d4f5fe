// Undo and redo of the tree: sixteen steps, the redo stack after a new edit, exact restoring of
// nodes and selection, records left alone, and the click-answer repairs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/doc_messages.h"
#include "document/test_document.h"

namespace kx {
namespace {

using Call = RecordingDocumentHost::CallKind;

/// A material of a Root and one Question with an Answer.
struct UndoFixture {
    testing::TestDocument t;
    CKXAuthorDoc& doc = t.doc;

    UndoFixture() {
        t.Add(ITEM_ROOT, 0, "R");
        t.Add(ITEM_QUESTION, 1, "q");
        t.Add(ITEM_ANSWER, 2, "a");
        doc.m_posCurrentItem = t.At(0);
    }

    /// One edit as the tree view makes it: a snapshot, then a new Comment at the end, which
    /// becomes the selection.
    void AddCommentEdit(const std::string& name) {
        doc.PushUndo(false);
        ItemNode node;
        node.Kind = ITEM_COMMENT;
        node.Level = 1;
        node.Name = name;
        node.RecordIndex = doc.m_nNextRecordIndex[ITEM_COMMENT]++;
        ItemPosition out;
        doc.InsertItemNode(ItemPosition::End(doc.m_items), node, out);
        doc.m_posCurrentItem = out;
    }

    [[nodiscard]] int Selected() const { return doc.GetItemIndex(doc.m_posCurrentItem); }
};

TEST(UndoRedo, SeventeenEditsLeaveSixteenStepsThatRestoreEachSelection) {
    UndoFixture f;
    for (int edit = 1; edit <= 17; ++edit) f.AddCommentEdit("c" + std::to_string(edit));
    EXPECT_EQ(f.doc.m_nUndoCount, 16);
    EXPECT_EQ(f.doc.m_items.size(), 20u);

    // Undo k brings back the tree before edit 18 - k: 2 + (17 - k) nodes, with the Comment of
    // the edit before selected (the Root before the first).
    for (int k = 1; k <= 16; ++k) {
        SCOPED_TRACE(k);
        const int selected = f.doc.Undo();
        const std::size_t nodes = 3 + static_cast<std::size_t>(17 - k);
        EXPECT_EQ(f.doc.m_items.size(), nodes);
        EXPECT_EQ(selected, static_cast<int>(nodes) - 1);
        EXPECT_EQ(f.doc.m_nSelectIndex, selected);
        EXPECT_EQ(f.Selected(), selected);
        EXPECT_EQ(f.doc.m_posCurrentItem->Name, "c" + std::to_string(17 - k));
    }
    // The state after the first edit is the oldest that is kept.
    EXPECT_EQ(f.doc.m_nUndoCount, 0);
    EXPECT_EQ(f.doc.m_nRedoCount, 16);
    EXPECT_EQ(f.doc.Undo(), -1);
    EXPECT_EQ(f.doc.m_items.size(), 4u);
}

TEST(UndoRedo, UndoThenRedoRestoresTheIdenticalTreeAndSelection) {
    UndoFixture f;
    f.AddCommentEdit("c1");
    f.doc.PushUndo(false);
    ASSERT_EQ(f.doc.MoveOrCopySubtree(f.t.At(3), f.t.At(1), false, 0, 0, nullptr), 2);
    f.doc.m_posCurrentItem = f.t.At(2);
    const ItemNodeList edited = f.doc.m_items;

    EXPECT_EQ(f.doc.Undo(), 3);
    EXPECT_EQ(f.doc.m_posCurrentItem->Name, "c1");
    EXPECT_EQ(f.doc.m_nRedoCount, 1);
    EXPECT_EQ(f.doc.Redo(), 2);
    EXPECT_EQ(f.doc.m_items, edited);
    EXPECT_EQ(f.Selected(), 2);
    EXPECT_EQ(f.doc.m_nSelectIndex, 2);
    EXPECT_EQ(f.doc.m_nUndoCount, 2);
    EXPECT_EQ(f.doc.m_nRedoCount, 0);
}

TEST(UndoRedo, ANewEditAfterUndoEmptiesTheRedoStack) {
    UndoFixture f;
    f.AddCommentEdit("c1");
    f.AddCommentEdit("c2");
    f.doc.Undo();
    ASSERT_EQ(f.doc.m_nRedoCount, 1);
    f.AddCommentEdit("c3");
    EXPECT_EQ(f.doc.m_nRedoCount, 0);
    EXPECT_EQ(f.doc.Redo(), -1);  // nothing to redo: the tree view beeps
    EXPECT_EQ(f.doc.m_items.size(), 5u);
}

TEST(UndoRedo, UndoBringsBackNodesAndMarksButNotRecords) {
    UndoFixture f;
    f.doc.PushUndo(false);
    // A move, then a record edit of the question after the snapshot.
    ASSERT_EQ(f.doc.MoveOrCopySubtree(f.t.At(2), f.t.At(0), false, 0, 0, nullptr), 1);
    f.doc.m_posCurrentItem = f.t.At(2);
    QuestionRecord question;
    f.doc.GetQuestionRecord(0, question);
    question.Score = 55;
    f.doc.SetQuestionRecord(0, question);
    EXPECT_EQ(f.t.At(2)->QuestionChanged, 1);
    const auto stores = f.doc.m_records.CountOfKind(ITEM_ANSWER);

    f.doc.Undo();
    ASSERT_EQ(f.doc.m_items.size(), 3u);
    EXPECT_EQ(f.t.At(1)->Name, "q");
    EXPECT_EQ(f.t.At(2)->Name, "a");
    EXPECT_EQ(f.t.At(2)->Level, 2);
    EXPECT_EQ(f.t.At(1)->QuestionChanged, 0);  // as in the snapshot
    EXPECT_EQ(f.t.At(1)->DbQuestionId, -1);
    f.doc.GetQuestionRecord(0, question);
    EXPECT_EQ(question.Score, 55);  // the record keeps the edit
    EXPECT_EQ(f.doc.m_records.CountOfKind(ITEM_ANSWER), stores);
}

TEST(UndoRedo, TheFigureOfAClickAnswerComingAndGoingRepairsTheRecords) {
    UndoFixture f;
    // The snapshot before a figure is inserted into the question; the figure then becomes
    // the picture of a click answer.
    f.doc.PushUndo(false);
    ItemNode image;
    image.Kind = ITEM_IMAGE;
    image.Level = 2;
    image.RecordIndex = f.doc.m_nNextRecordIndex[ITEM_IMAGE]++;
    ItemPosition inserted;
    f.doc.InsertItemNode(f.t.At(3), image, inserted);
    ASSERT_TRUE(inserted.IsNode());
    f.doc.m_records.Of<ImageRecord>()[0].ClickAnswer = 1;
    f.doc.m_records.Of<AnswerRecord>()[0].AnswerKind = ANSWER_CLICK;
    f.t.At(1)->QuestionChanged = 0;

    EXPECT_EQ(f.doc.Undo(), 0);
    EXPECT_EQ(f.doc.m_records.Of<AnswerRecord>()[0].AnswerKind, ANSWER_COMBOBOX);
    const auto messages = f.t.host.CallsOf(Call::ShowMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, MSG_CLICK_ANSWER_RELEASED);
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(f.t.At(1)->QuestionChanged, 1);  // the question of the repaired Answer
    EXPECT_TRUE(f.doc.m_posCurrentItem == f.t.At(0));  // the selection is the snapshot's

    // Redo brings the figure back; its Answer is no click answer any more.
    EXPECT_EQ(f.doc.Redo(), 0);
    ASSERT_EQ(f.doc.m_items.size(), 4u);
    EXPECT_EQ(f.doc.m_records.Of<ImageRecord>()[0].ClickAnswer, 0);
    EXPECT_EQ(f.t.host.CountOf(Call::ShowMessage), 1u);

    // An Answer that still has its figure is left alone, and so is one that is no click answer.
    f.doc.m_records.Of<ImageRecord>()[0].ClickAnswer = 1;
    f.doc.m_records.Of<AnswerRecord>()[0].AnswerKind = ANSWER_CLICK;
    f.AddCommentEdit("c");
    f.doc.Undo();
    EXPECT_EQ(f.doc.m_records.Of<AnswerRecord>()[0].AnswerKind, ANSWER_CLICK);
    EXPECT_EQ(f.t.host.CountOf(Call::ShowMessage), 1u);
}

TEST(UndoRedo, TheMenuFollowsTheStacksWhateverThePreviewDoes) {
    UndoFixture f;
    constexpr int kUndo = 32822;
    constexpr int kRedo = 32823;
    EXPECT_EQ(f.doc.QueryCommandEnabled(kUndo), false);
    f.AddCommentEdit("c1");
    EXPECT_EQ(f.doc.QueryCommandEnabled(kUndo), true);
    // A page loading in the preview holds back neither.
    f.t.app.m_bPreviewBusy = 1;
    EXPECT_EQ(f.doc.QueryCommandEnabled(kUndo), true);
    f.t.app.m_bPreviewBusy = 0;
    f.doc.Undo();
    EXPECT_EQ(f.doc.QueryCommandEnabled(kRedo), true);
    EXPECT_EQ(f.doc.QueryCommandEnabled(kUndo), false);
}

}  // namespace
}  // namespace kx
