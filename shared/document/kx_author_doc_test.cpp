/*
 * Checks the authoring document's default texts, its start state, what clearing it removes and
 * which menu commands it enables. The tests that need a document build their own TestDocument,
 * which joins a document to an application object, so no test depends on another or on their
 * order. They set lists and counters directly in the document's fields, then call the method under
 * test and read the fields or its answer back.
 */
#include "document/kx_author_doc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "document/doc_messages.h"
#include "document/root_record.h"
#include "document/test_document.h"
#include "text/hex_dump.h"

namespace kx {
namespace {

using testing::TestDocument;

// Gives the bytes as spaced hexadecimal pairs, so a failed comparison prints codes that read the
// same in any terminal encoding.
std::string Hex(const std::string& bytes) { return HexDump(bytes); }

TEST(KXAuthorDoc, JapaneseTextsHoldTheirCp932Bytes) {
    const auto strings = CKXAuthorDoc::DefaultMaterialStrings();
    struct Case {
        const char* name;
        std::string value;
        const char* bytes;
    };
    // The indexes are part of what is checked: reordering the default strings or the page effects
    // fails here even when each text is intact.
    const Case cases[] = {
        {"indent prefix", strings[0], "83 43 83 93 83 66 83 93 83 67"},
        {"question prefix", strings[1], "96 E2 91 E8"},
        {"end button", strings[2], "89 F0 93 9A 82 F0 91 97 90 4D 82 B7 82 E9"},
        {"abort button", strings[3], "89 F0 93 9A 82 F0 92 86 92 66 82 B7 82 E9"},
        {"scoring button", strings[4], "89 F0 93 9A 82 F0 8D CC 93 5F 82 B7 82 E9"},
        {"end without questions", strings[5], "8F 49 97 B9 82 B5 82 C4 8E 9F 82 D6"},
        {"out of memory", MSG_OUT_OF_MEMORY,
         "83 81 83 82 83 8A 95 73 91 AB 82 CC 82 BD 82 DF 8F 88 97 9D 82 F0 8C 70 91 B1 82 C5 "
         "82 AB 82 DC 82 B9 82 F1 81 42"},
        {"first page effect", PAGE_EFFECT_PATTERNS[0], "83 7B 83 62 83 4E 83 58 81 45 83 43 83 93"},
        {"last page effect", PAGE_EFFECT_PATTERNS[23], "83 89 83 93 83 5F 83 80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(c.value), c.bytes);
    }
}

TEST(KXAuthorDoc, StartsEmptyWithItsStartValues) {
    TestDocument t;
    const CKXAuthorDoc& doc = t.doc;
    EXPECT_EQ(doc.m_pApp, &t.app);
    EXPECT_TRUE(doc.m_items.empty());
    EXPECT_TRUE(doc.m_posCurrentItem.IsNull());
    EXPECT_EQ(doc.m_nOverwriteMode, 1);
    EXPECT_EQ(doc.m_nRunMode, 1);
    EXPECT_EQ(doc.m_bAddToMru, 1);
    EXPECT_EQ(doc.m_bMarkChanges, 0);
    EXPECT_EQ(doc.m_bSkipModifiedOnce, 0);
    EXPECT_EQ(doc.m_nUndoCount + doc.m_nRedoCount, 0);
    for (int kind = 0; kind < ITEM_KIND_COUNT; ++kind) {
        EXPECT_EQ(doc.m_records.CountOfKind(kind), 0u);
    }
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), "");
}

TEST(KXAuthorDoc, ClearingEmptiesListsStoresAndSnapshotsButNotTheCounters) {
    TestDocument t;
    t.Add(ITEM_ROOT, 0);
    t.Add(ITEM_QUESTION, 1);
    // With true the node goes to the parts list and not to the tree, which is why one part is
    // still there after the clearing.
    t.doc.AppendItemNode(ItemNode{.Kind = ITEM_LINE}, true);
    t.doc.m_undo[0] = t.doc.m_items;
    t.doc.m_undo[1] = t.doc.m_items;
    t.doc.m_nUndoCount = 2;
    t.doc.m_redo[0] = t.doc.m_items;
    t.doc.m_nRedoCount = 1;

    t.doc.ClearUndo();
    t.doc.ClearRedo();
    t.doc.ClearRecords();
    t.doc.ClearItemList();
    EXPECT_EQ(t.doc.m_nUndoCount, 0);
    // The second of two snapshots is checked, so a clear that emptied just the first would fail.
    EXPECT_TRUE(t.doc.m_undo[1].empty());
    EXPECT_EQ(t.doc.m_nRedoCount, 0);
    EXPECT_TRUE(t.doc.m_redo[0].empty());
    EXPECT_TRUE(t.doc.m_items.empty());
    EXPECT_EQ(t.doc.m_partsItems.size(), 1u);  // the parts list is not the tree
    EXPECT_EQ(t.doc.m_records.CountOfKind(ITEM_QUESTION), 0u);
    // The one Question took index 0, so the next is 1, and clearing does not turn it back to 0:
    // later records do not reuse an index.
    EXPECT_EQ(t.doc.m_nNextRecordIndex[ITEM_QUESTION], 1);
}

TEST(KXAuthorDoc, CommandEnablingFollowsTheTreeAndTheUndoCounts) {
    TestDocument t;
    struct Case {
        int command;
        bool withItems;  // a Root and a Unit
        bool enabled;
    };
    // With a Root and a Unit but no Question, 32840 is enabled and 32841 is not.
    const Case cases[] = {
        {32900, false, false}, {32900, true, true},  {32830, true, true},
        {32844, false, false}, {32840, true, true},  {32840, false, false},
        {32841, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // A fresh document for each case keeps the items of one row out of the next.
        TestDocument d;
        if (c.withItems) {
            d.Add(ITEM_ROOT, 0);
            d.Add(ITEM_UNIT, 1);
        }
        // The answer is an optional, and an empty one equals neither true nor false, so a row
        // expecting false also proves that the document decides this command.
        EXPECT_EQ(d.doc.QueryCommandEnabled(c.command), c.enabled);
    }
    // No value means the document leaves the command to others, which differs from disabling it.
    EXPECT_FALSE(t.doc.QueryCommandEnabled(57600).has_value());

    EXPECT_EQ(t.doc.QueryCommandEnabled(32822), false);
    // Only the counts change and no snapshot is stored, so the answers must come from the counts.
    t.doc.m_nUndoCount = 1;
    t.doc.m_nRedoCount = 2;
    EXPECT_EQ(t.doc.QueryCommandEnabled(32822), true);
    EXPECT_EQ(t.doc.QueryCommandEnabled(32823), true);
    // A busy preview must not disable undo or redo.
    t.app.m_bPreviewBusy = 1;
    EXPECT_EQ(t.doc.QueryCommandEnabled(32822), true);
    EXPECT_EQ(t.doc.QueryCommandEnabled(32823), true);
}

}  // namespace
}  // namespace kx
