/*
 * Checks the cloze rules without a window: reading and cutting the text, overlap of ranges, and
 * the adding, ordering and removing of blanks and candidates. Where several blanks are added, the
 * test keeps its own list of ranges beside the document's application and extends it after each
 * accepted add, because AddClozeItem checks overlap and the limit against that list. Japanese
 * messages and labels come back in CP932 and are converted to UTF-8 before they are compared.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "document/scratch_folder.h"
#include "document/test_document.h"
#include "questions/cloze_rules.h"
#include "text/cp932.h"

namespace kx {
namespace {

using testing::TestDocument;

std::string Cp(const char8_t* text) { return Cp932Literal(text); }
// Keeps the bytes as UTF-8, for comparison with ToUtf8 results; Cp gives CP932, the encoding the
// rules work in.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

TEST(ClozeText, LongTextIsCutOnACharacterBoundary) {
    std::string fits(MAX_CLOZE_TEXT_BYTES, 'a');
    EXPECT_FALSE(CutClozeText(fits));
    EXPECT_EQ(fits.size(), 65535u);

    std::string ascii(70000, 'a');
    EXPECT_TRUE(CutClozeText(ascii));
    EXPECT_EQ(ascii.size(), 65535u);

    // Byte 65,535 is the lead byte of あ: the character goes whole.
    std::string japanese = std::string(65534, 'a') + Cp(u8"あいう");
    // The text has 65,534 + 6 = 65,540 bytes, so a plain cut at 65,535 would leave half a
    // character.
    EXPECT_TRUE(CutClozeText(japanese));
    EXPECT_EQ(japanese.size(), 65534u);
    EXPECT_EQ(ToUtf8(ClozeTextTooLongMessage()), U8(u8"文字列が長過ぎます。(65536 以下)"));
}

TEST(ClozeText, FilesAreReadAsTheyAreUpToAZeroByte) {
    testing::ScratchFolder folder;
    const std::string text = Cp(u8"首都は東京\r\n");
    // The zero byte is appended as a string of its own, since a literal with a zero inside would
    // end there and lose "rest".
    const std::filesystem::path file = NativePath(folder.MakeFile("text.txt", text + std::string(1, '\0') + "rest"));
    EXPECT_EQ(ReadClozeTextFile(file), text);
    EXPECT_EQ(ReadClozeTextFile(NativePath(folder.Text() + "missing.txt")), "");
}

TEST(ClozeItems, LabelsOfRangesAndCounts) {
    EXPECT_EQ(ToUtf8(ClozeRangeLabel({2, 7})), U8(u8"3-7 文字"));
    EXPECT_EQ(ToUtf8(ClozeItemCountLabel(2)), U8(u8"(2 項目)"));
    EXPECT_EQ(ClozeItemCountLabel(0), "");
}

TEST(ClozeItems, OverlappingRangesAreRefusedTouchingOnesTaken) {
    const std::vector<ClozeRange> items = {{10, 20}};
    // The first row shares a start or end with {10, 20} or lies inside it, the second crosses or
    // holds it, and the third touches it or stays apart.
    const struct { ClozeRange range; bool free; } cases[] = {
        {{10, 20}, false}, {{10, 15}, false}, {{12, 20}, false}, {{12, 15}, false},
        {{5, 12}, false},  {{15, 25}, false}, {{5, 25}, false},
        {{0, 10}, true},   {{20, 30}, true},  {{0, 5}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.range.start) + "-" + std::to_string(c.range.end));
        EXPECT_EQ(IsFreeRange(items, c.range), c.free);
    }
}

TEST(ClozeItems, AddAndRemoveKeepTheApplicationsItems) {
    TestDocument t;
    t.app.m_strClozeText = Cp(u8"首都は東京、\n州都はボストンです。");
    std::vector<ClozeRange> page;
    const auto add = [&](ClozeRange range) {
        std::optional<std::string> refused = AddClozeItem(t.app, page, range);
        // Only accepted ranges join the list, so a refused one cannot block a later add.
        if (!refused) page.push_back(range);
        return refused ? ToUtf8(*refused) : std::string();
    };
    EXPECT_EQ(add({10, 14}), "");
    EXPECT_EQ(add({3, 5}), "");
    EXPECT_EQ(add({3, 5}), U8(u8"既に追加した穴埋め項目と重複しています。"));
    // {5, 8} only touches {3, 5}, so it passes the overlap check and is refused for the line feed
    // at position 6.
    EXPECT_EQ(add({5, 8}), U8(u8"改行が含まれています。"));
    ASSERT_EQ(t.app.m_nClozeItemCount, 2);
    // Still the first item because it was added first. The reference names the slot, so after the
    // sort below it would show 東京.
    const ClozeItem& boston = t.app.m_clozeItems[0];
    EXPECT_EQ(ToUtf8(boston.Word), U8(u8"ボストン"));
    EXPECT_EQ(boston.Candidates[0], boston.Word);
    EXPECT_EQ(boston.CandidateCount, 1);

    SortClozeItems(t.app.m_clozeItems);
    EXPECT_EQ(ToUtf8(t.app.m_clozeItems[0].Word), U8(u8"東京"));
    // The sort has moved this blank to the second place, and its range still finds it.
    RemoveClozeItem(t.app, {10, 14});
    ASSERT_EQ(t.app.m_nClozeItemCount, 1);
    EXPECT_EQ(t.app.m_clozeItems[0].Start, 3);
}

TEST(ClozeItems, TheTwentyFirstIsRefused) {
    TestDocument t;
    t.app.m_strClozeText = std::string(100, 'a');
    std::vector<ClozeRange> page;
    for (int i = 0; i < MAX_CLOZE_ITEMS; ++i) {
        // The ranges run {0, 1}, {2, 3} up to {38, 39}, so none overlap, and {60, 61} below is
        // free too: only the limit can refuse it.
        ASSERT_FALSE(AddClozeItem(t.app, page, {i * 2, i * 2 + 1}));
        page.push_back({i * 2, i * 2 + 1});
    }
    EXPECT_EQ(ToUtf8(AddClozeItem(t.app, page, {60, 61}).value_or("")), U8(u8"穴埋め項目に設定できる数は20個までです。"));
}

TEST(ClozeItems, ALongWordIsCutToItsField) {
    TestDocument t;
    std::string text;
    for (int i = 0; i < 200; ++i) text += Cp(u8"あ");
    t.app.m_strClozeText = text;
    // The range covers 400 bytes. Byte 255 would be the first half of the 128th character, so one
    // byte less is kept.
    ASSERT_FALSE(AddClozeItem(t.app, {}, {0, 200}));
    EXPECT_EQ(t.app.m_clozeItems[0].Word.size(), 254u);  // 127 two-byte characters
}

// A blank as AddClozeItem leaves it, with the word as its only candidate; the candidate rules need
// no range.
ClozeItem Tokyo() {
    ClozeItem item;
    item.CandidateCount = 1;
    item.Word = "Tokyo";
    item.Candidates[0] = "Tokyo";
    return item;
}

TEST(ClozeCandidates, TheWordIsMarkedAndCannotGo) {
    ClozeItem item = Tokyo();
    ASSERT_FALSE(AddClozeCandidate(item, "Osaka"));
    ASSERT_FALSE(AddClozeCandidate(item, "tokyo"));  // differs in case: a candidate of its own
    EXPECT_EQ(ToUtf8(AddClozeCandidate(item, "Osaka").value_or("")), U8(u8"既に追加した解答候補と重複しています。"));
    EXPECT_EQ(ClozeCandidateRow(item, 0), "*Tokyo");
    EXPECT_EQ(ClozeCandidateRow(item, 1), "Osaka");
    EXPECT_EQ(ClozeCandidateRow(item, 2), "*tokyo");
    // The flags stand for remove, up, down and removeAll. Row 0 is the word and the top row, so it
    // can only move down, while removeAll depends on the number of rows and holds even without a
    // selection.
    EXPECT_EQ(ClozeCandidateButtonStates(item, 0), (ClozeCandidateButtons{false, false, true, true}));
    EXPECT_EQ(ClozeCandidateButtonStates(item, 1), (ClozeCandidateButtons{true, true, true, true}));
    EXPECT_EQ(ClozeCandidateButtonStates(item, -1), (ClozeCandidateButtons{false, false, false, true}));
    DeleteClozeCandidate(item, 0);  // the word stays
    EXPECT_EQ(item.CandidateCount, 3);
}

TEST(ClozeCandidates, DeleteMoveAndDeleteAll) {
    ClozeItem item = Tokyo();
    for (const char* text : {"B", "C", "D"}) ASSERT_FALSE(AddClozeCandidate(item, text));
    // Tokyo, B, C, D becomes Tokyo, C, D with the fourth slot empty.
    DeleteClozeCandidate(item, 1);
    EXPECT_EQ(item.CandidateCount, 3);
    EXPECT_EQ(item.Candidates[1], "C");
    EXPECT_EQ(item.Candidates[2], "D");
    EXPECT_EQ(item.Candidates[3], "");
    // The word itself may be moved: the order is now C, Tokyo, D.
    EXPECT_EQ(MoveClozeCandidate(item, 1, true), 0);
    EXPECT_EQ(item.Candidates[0], "C");
    EXPECT_EQ(item.Candidates[1], "Tokyo");
    EXPECT_EQ(MoveClozeCandidate(item, 2, false), 2);  // the last stays
    DeleteAllClozeCandidates(item);
    EXPECT_EQ(item.CandidateCount, 1);
    EXPECT_EQ(item.Candidates[0], "Tokyo");
    EXPECT_EQ(item.Candidates[1], "");
}

TEST(ClozeCandidates, TheEleventhIsRefusedAndLongOnesAreCut) {
    ClozeItem item = Tokyo();
    // Nine additions beside the word fill the ten slots, and "x" is new, so the refusal comes from
    // the limit and not from a duplicate.
    for (int i = 1; i < MAX_CLOZE_CANDIDATES; ++i) ASSERT_FALSE(AddClozeCandidate(item, std::to_string(i)));
    EXPECT_EQ(ToUtf8(AddClozeCandidate(item, "x").value_or("")), U8(u8"解答候補に設定できる数は10個までです。"));
    ClozeItem other = Tokyo();
    ASSERT_FALSE(AddClozeCandidate(other, std::string(300, 'x')));
    // With one-byte characters the cut uses the whole field, unlike the 254 bytes of the two-byte
    // word above.
    EXPECT_EQ(other.Candidates[1].size(), CLOZE_FIELD_BYTES);
}

}  // namespace
}  // namespace kx
