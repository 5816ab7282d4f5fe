// The file properties' rules: the count lines, the defaults and what an OK stores.
#include "publish/file_properties.h"

#include <gtest/gtest.h>

#include "checks/check_test_support.h"
#include "document/kx_message_ids.h"

namespace kx::testing {
namespace {

TEST(FilePropertiesTest, CountLinesListFifteenKindsWithoutTheInsertedDocuments) {
    CheckMaterial m;
    m.Add(ITEM_UNIT, 1);
    m.AddQuestion(2);
    m.AddQuestion(2);
    // An item of a kind that gets no line; the lines checked below stay unaffected by it.
    m.Add(ITEM_KXAFILE, 3);
    const auto lines = ItemCountLines(m.doc);
    EXPECT_EQ(lines[0], Cp932Literal(u8"教材: 1"));
    EXPECT_EQ(lines[1], Cp932Literal(u8"インデント: 1"));
    EXPECT_EQ(lines[2], Cp932Literal(u8"問題: 2"));
    EXPECT_EQ(lines[3], Cp932Literal(u8"解説: 0"));
    EXPECT_EQ(lines[14], Cp932Literal(u8"コントロール: 0"));
}

// Indexes 0 and 1 are the label prefixes, 2 to 5 the button captions.
TEST(FilePropertiesTest, DefaultsAreTheNewMaterialsTexts) {
    const struct {
        int index;
        const char8_t* text;
    } cases[] = {{0, u8"インデント"}, {1, u8"問題"}, {2, u8"解答を送信する"},
                 {3, u8"解答を中断する"}, {4, u8"解答を採点する"}, {5, u8"終了して次へ"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(DefaultMaterialText(c.index), Cp932Literal(c.text));
    }
}

TEST(FilePropertiesTest, OkStoresTheTextsAsTheyAreAndRebuildsTheTree) {
    CheckMaterial m;
    // Cleared first, so that the flag checked below can only come from the store.
    m.doc.SetModifiedFlag(false);
    // The empty second text shows that an empty entry is stored as it is, not replaced by its
    // default.
    MaterialTexts texts = {"Part ", "", "Send", "Stop", "Score", "Next"};
    StoreMaterialTexts(m.doc, texts);
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(m.doc.m_materialStrings[i], texts[i]);
    EXPECT_TRUE(m.doc.IsModified());
    const auto sends = m.host.CallsOf(RecordingDocumentHost::CallKind::SendToFrame);
    // Stops the test here if nothing was sent, since sends[0] would then not exist.
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].message, WM_COMMAND);
    EXPECT_EQ(sends[0].wParam, ID_KX_RESELECT_ITEM);

    // OK again on the same texts: the material is not modified by it.
    m.doc.SetModifiedFlag(false);
    // This call sends the command again, which is why the single send is checked before it.
    StoreMaterialTexts(m.doc, texts);
    EXPECT_FALSE(m.doc.IsModified());
}

}  // namespace
}  // namespace kx::testing
