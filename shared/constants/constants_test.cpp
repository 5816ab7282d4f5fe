/*
 * Checks the shared constants against values written out a second time here, so that a changed
 * byte, number or position makes a test fail. Texts are compared as hex dumps of their CP932
 * bytes, integer lists and the command table as numbers. Further tests go through FindIndexInt,
 * FindIndexString and IsItemCommandEnabled with keys that are present, absent, duplicated or out
 * of range. Loops over cases name the current one with SCOPED_TRACE, so a failure tells which
 * entry it came from. A deliberate change to a constant needs the same change in its copy here.
 */
#include "constants/kx_constants.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "constants/find_index.h"
#include "constants/item_command_enabling.h"
#include "text/hex_dump.h"

namespace kx {
namespace {

// Built during static initialisation of this file, from a constant of the header.
const std::string kQuestionNameCopy = ITEM_KIND_NAMES[ITEM_QUESTION];

std::string Hex(const std::string& bytes) { return HexDump(bytes); }

// Spelling the expected bytes in hex keeps the check independent of the conversion that builds the
// constants: a wrong mapping would change both sides if the expected text were converted too.
// ITEM_KIND_NAMES[0], for example, is 教材, two characters held in the four bytes 8B B3 8D DE.
TEST(ConstantTexts, JapaneseTextsHoldTheirCp932Bytes) {
    struct Case {
        const char* name;
        // A reference to the constant itself, not a copy; the constants outlive the table.
        const std::string& value;
        const char* bytes;
    };
    const Case cases[] = {
        {"PROJECT_TYPE_NAMES[0]", PROJECT_TYPE_NAMES[0],
         "56 45 20 44 45 44 81 69 8E A9 93 AE 81 6A"},
        {"PROJECT_TYPE_NAMES[1]", PROJECT_TYPE_NAMES[1],
         "56 45 20 44 45 44 81 69 8E E8 93 AE 81 6A"},
        {"PROJECT_TYPE_NAMES[2]", PROJECT_TYPE_NAMES[2], "95 57 8F 80"},
        {"ITEM_KIND_NAMES[0]", ITEM_KIND_NAMES[0], "8B B3 8D DE"},
        {"ITEM_KIND_NAMES[14]", ITEM_KIND_NAMES[14], "83 52 83 93 83 67 83 8D 81 5B 83 8B"},
        {"ITEM_KIND_NAMES[15]", ITEM_KIND_NAMES[15], "4B 58 41 20 83 74 83 40 83 43 83 8B"},
        {"ANSWER_FORM_NAMES[8]", ANSWER_FORM_NAMES[8], "89 F1 93 9A 91 97 90 4D"},
        {"P2P_FOLDER_LABELS[1]", P2P_FOLDER_LABELS[1],
         "93 59 95 74 83 74 83 40 83 43 83 8B 82 CC 95 DB 91 B6 90 E6"},
        {"COMMENT_ELEMENT_KIND_NAMES[0]", COMMENT_ELEMENT_KIND_NAMES[0],
         "83 65 83 4C 83 58 83 67"},
        {"FTP_TEMP_FOLDER", FTP_TEMP_FOLDER, "6B 78 61 5F 66 74 70 5C"},
        {"HELP_FILE", HELP_FILE, "68 65 6C 70 5C 4B 58 41 75 74 68 6F 72 2E 63 68 6D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hex(c.value), c.bytes);
    }
}

TEST(ConstantTexts, NoTextLostACharacterInConversion) {
    // A character without a CP932 form would have become '?'; none of the texts has one.
    struct Array {
        const char* name;
        // A span lets arrays of different lengths share one table and carries the length the inner
        // loop needs.
        std::span<const std::string> texts;
    };
    const Array arrays[] = {
        {"PROJECT_TYPE_NAMES", PROJECT_TYPE_NAMES},
        {"P2P_FOLDER_LABELS", P2P_FOLDER_LABELS},
        {"ANSWER_FORM_NAMES", ANSWER_FORM_NAMES},
        {"ITEM_KIND_NAMES", ITEM_KIND_NAMES},
        {"QUESTION_CHILD_KIND_NAMES", QUESTION_CHILD_KIND_NAMES},
        {"COMMENT_ELEMENT_KIND_NAMES", COMMENT_ELEMENT_KIND_NAMES},
    };
    for (const Array& a : arrays) {
        for (std::size_t i = 0; i < a.texts.size(); ++i) {
            SCOPED_TRACE(std::string(a.name) + "[" + std::to_string(i) + "]");
            EXPECT_FALSE(a.texts[i].empty());
            // Searching by byte cannot hit half of a character here: '?' is 3F, and the trail
            // bytes of CP932 start at 40.
            EXPECT_EQ(a.texts[i].find('?'), std::string::npos);
            // The round trip also demands the form that the code page's mapping returns. A text
            // holding ED 40 would come back as FA 5C and fail, although both name the same
            // character.
            EXPECT_EQ(ToCp932(ToUtf8(a.texts[i])), a.texts[i]);
        }
    }
}

// The common length is what lets code cut an id at a fixed offset whatever its prefix. "ID_KXA_"
// takes seven of the nine characters, which leaves two to tell the prefixes apart.
TEST(ConstantTexts, ElementIdPrefixesAreNineCharactersLong) {
    const std::string* prefixes[] = {&HTML_ID_PREFIX_S, &HTML_ID_PREFIX_L, &HTML_ID_PREFIX_M,
                                     &HTML_ID_PREFIX_A, &HTML_ID_PREFIX_Q, &HTML_ID_PREFIX_P,
                                     &HTML_ID_PREFIX_I, &HTML_ID_PREFIX_H, &HTML_ID_PREFIX_C};
    for (const std::string* p : prefixes) {
        SCOPED_TRACE(*p);
        EXPECT_EQ(p->size(), HTML_ID_PREFIX_LENGTH);
        EXPECT_EQ(p->substr(0, 7), "ID_KXA_");
    }
    // Deriving a related id: another prefix before the four characters after the prefix.
    const std::string id = HTML_ID_PREFIX_Q + "0012";
    // With a prefix of nine characters the id is thirteen long, and substr(9, 4) gives "0012". The
    // name prefix goes before it without a change to the number.
    EXPECT_EQ(HTML_NAME_PREFIX + id.substr(HTML_ID_PREFIX_LENGTH, 4), "N_KXA_0012");
}

TEST(ConstantTexts, QuestionChildNamesAreTheKindNamesInCompositionOrder) {
    // Kind numbers by position in the list of question children. Kind 11 stands between 7 and 8,
    // so a position cannot be turned into a kind by adding an offset: position 4 is kind 7,
    // position 5 is kind 11 and position 6 is kind 8.
    const int kinds[] = {3, 4, 5, 6, 7, 11, 8, 9, 10, 12, 13, 14};
    // Stops the test on unequal lengths, because the loop uses one index for both arrays.
    ASSERT_EQ(std::size(kinds), std::size(QUESTION_CHILD_KIND_NAMES));
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(QUESTION_CHILD_KIND_NAMES[i], ITEM_KIND_NAMES[kinds[i]]);
    }
}

// The copy is taken before main runs, so it holds the right bytes only if ITEM_KIND_NAMES was
// already built at that moment. A change to how the header defines its texts can break this order
// while the other text tests, which read the constants later, still pass.
TEST(ConstantTexts, AreBuiltBeforeTheVariablesOfAnIncludingFile) {
    EXPECT_EQ(Hex(kQuestionNameCopy), "96 E2 91 E8");
}

// The order of the values counts as much as the values, since several lists are read by position,
// such as those indexed by kind. An entry of -1 marks an empty slot: the second browser row has
// five answer kinds and four such slots, which keep it as long as the first.
TEST(ConstantTables, IntegerListsHoldTheirValues) {
    struct Case {
        const char* name;
        std::span<const std::int32_t> actual;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {"SINGLE_ENTRY_ANSWER_KINDS", SINGLE_ENTRY_ANSWER_KINDS, {2, 3, 5, 6, 7}},
        {"LINK_AND_SUBMIT_ANSWER_KINDS", LINK_AND_SUBMIT_ANSWER_KINDS, {3, 8}},
        {"TEXT_ANSWER_KINDS", TEXT_ANSWER_KINDS, {2, 3, 5}},
        {"ANSWER_KINDS_BY_BROWSER[0]", ANSWER_KINDS_BY_BROWSER[BROWSER_IE],
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"ANSWER_KINDS_BY_BROWSER[1]", ANSWER_KINDS_BY_BROWSER[BROWSER_NETSCAPE],
         {0, 1, 2, 5, 8, -1, -1, -1, -1}},
        {"HEADING_COMMANDS", HEADING_COMMANDS, {32849, 32850, 32851, 32852}},
        {"FONT_SIZE_COMMANDS", FONT_SIZE_COMMANDS,
         {32878, 32879, 32880, 32881, 32882, 32883, 32884, 32885}},
        {"ALIGN_COMMANDS", ALIGN_COMMANDS, {32871, 32853, 32854, 32855}},
        {"CHAR_EFFECT_COMMANDS", CHAR_EFFECT_COMMANDS, {32876, 32874, 32875}},
        {"IMAGE_EFFECT_COMMANDS", IMAGE_EFFECT_COMMANDS, {32886, 32887, 32888, 32889}},
        {"TREE_IMAGE_BITMAPS", TREE_IMAGE_BITMAPS,
         {132, 133, 136, 138, 139, 140, 141, 142, 143, 154, 178, 204, 232, 233, 234, 235}},
        {"TREE_MENU_BY_KIND", TREE_MENU_BY_KIND,
         {146, 147, 145, 148, 148, 148, 148, 148, 148, 148, 148, 148, 148, 148, 148, 148}},
        {"FORM_IDD_BY_KIND", FORM_IDD_BY_KIND,
         {158, 161, 162, 163, 165, 168, 169, 170, 171, 172, 186, 198, 201, 202, 203, 204}},
        {"CONTAINER_KINDS", CONTAINER_KINDS, {0, 1, 2}},
        {"MATERIAL_LEAF_KINDS", MATERIAL_LEAF_KINDS, {3, 6, 7, 9, 10, 11, 12, 13, 14, 15}},
        {"QUESTION_CHILD_KINDS[0]", QUESTION_CHILD_KINDS[BROWSER_IE],
         {3, 4, 5, 6, 7, 11, 8, 9, 10, 12, 13, 14}},
        {"QUESTION_CHILD_KINDS[1]", QUESTION_CHILD_KINDS[BROWSER_NETSCAPE],
         {3, 4, 5, 6, 7, 11, 8, 9, 10, 12, 13, -1}},
        {"DEFAULT_QUESTION_ITEMS", DEFAULT_QUESTION_ITEMS, {3, 4, 5, 9}},
        {"CURSOR_IDS", CURSOR_IDS, {153, 152, 156, 157, 158, 159, 160}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // std::span has no equality operator, hence the copy into a vector. Vector equality
        // includes the size, so an entry added to a constant fails here too.
        EXPECT_EQ(std::vector<std::int32_t>(c.actual.begin(), c.actual.end()), c.expected);
    }
}

TEST(ConstantTables, NetscapeAnswerFormListHasFiveForms) {
    const auto& row = ANSWER_KINDS_BY_BROWSER[BROWSER_NETSCAPE];
    // Position 3 of the Netscape list is the numeric range, not the hyperlink.
    EXPECT_EQ(row[3], ANSWER_NUMERIC_RANGE);
    // The names are indexed by the answer kind stored in the row, not by the position in the row:
    // position 3 holds kind 5, and the name is taken from ANSWER_FORM_NAMES[5].
    EXPECT_EQ(ANSWER_FORM_NAMES[row[3]], Cp932Literal(u8"数値範囲"));
    EXPECT_EQ(FindIndexInt(row, ANSWER_KIND_COUNT, ANSWER_HYPERLINK), -1);
    // Looking up the empty-slot marker gives the number of forms in use: positions 0 to 4 are
    // filled, and the first -1 is at 5. This works as long as the empty slots all come last.
    EXPECT_EQ(FindIndexInt(row, ANSWER_KIND_COUNT, -1), 5);
}

TEST(ConstantTables, ControlMayNotStandInANetscapeQuestion) {
    const int control = FindIndexString(QUESTION_CHILD_KIND_NAMES, QUESTION_CHILD_COUNT,
                                        Cp932Literal(u8"コントロール"));
    // The position indexes both browser rows below, so the test must stop here if the name was not
    // found and the result is -1.
    ASSERT_EQ(control, 11);
    EXPECT_EQ(QUESTION_CHILD_KINDS[BROWSER_IE][control], ITEM_CONTROL);
    EXPECT_EQ(QUESTION_CHILD_KINDS[BROWSER_NETSCAPE][control], -1);
    for (int i = 0; i < QUESTION_CHILD_COUNT; ++i) {
        // The control is the one place where the rows may differ; at the other positions both
        // browsers must offer the same kind, so that a position means the same in either row.
        if (i == control) continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(QUESTION_CHILD_KINDS[BROWSER_NETSCAPE][i], QUESTION_CHILD_KINDS[BROWSER_IE][i]);
    }
}

// The enabling rows as lists of kind ranges whose entry is 1.
struct KindRange {
    // Both ends belong to the range, so {0, 0} stands for kind 0 alone.
    int first;
    int last;
};
struct EnablingRow {
    std::int32_t command;
    // The kinds for which the command is enabled; a kind in none of the ranges is disabled. {{2,
    // 4}, {6, 14}} leaves out 0, 1, 5 and 15.
    std::vector<KindRange> kinds;
};
// The rows must stand in the order of ITEM_COMMANDS, as the test pairs the two by index. The
// vector is built at the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<EnablingRow>& EnablingRows() {
    static const std::vector<EnablingRow> rows = {
        {32772, {{0, 1}}},
        {32773, {{0, 2}}},
        {32775, {{0, 14}}},
        {32776, {{2, 14}}},
        {32777, {{2, 4}, {6, 14}}},
        {32778, {{0, 14}}},
        {32779, {{0, 14}}},
        {32817, {{0, 14}}},
        {32780, {{2, 14}}},
        {32815, {{0, 14}}},
        {32816, {{0, 14}}},
        {32843, {{0, 14}}},
        {32925, {{0, 14}}},
        {32896, {{0, 14}}},
        {32783, {{1, 15}}},
        {32784, {{1, 15}}},
        {32785, {{1, 2}}},
        {32786, {{1, 2}}},
        {32828, {{1, 4}, {6, 15}}},
        {32824, {{1, 4}, {6, 14}}},
        {32825, {{0, 15}}},
        {32849, {{0, 4}, {12, 13}}},
        {32850, {{0, 4}, {12, 13}}},
        {32851, {{0, 4}, {12, 13}}},
        {32852, {{0, 4}, {12, 13}}},
        {32878, {{0, 4}, {12, 13}}},
        {32879, {{0, 4}, {12, 13}}},
        {32880, {{0, 4}, {12, 13}}},
        {32881, {{0, 4}, {12, 13}}},
        {32882, {{0, 4}, {12, 13}}},
        {32883, {{0, 4}, {12, 13}}},
        {32884, {{0, 4}, {12, 13}}},
        {32885, {{0, 4}, {12, 13}}},
        {32856, {{0, 4}, {12, 13}}},
        {32857, {{0, 4}, {12, 13}}},
        {32858, {{0, 4}, {12, 13}}},
        {32859, {{0, 4}, {12, 13}}},
        {32860, {{0, 4}, {12, 13}}},
        {32871, {{0, 4}, {6, 7}, {11, 14}}},
        {32853, {{0, 4}, {6, 7}, {11, 14}}},
        {32854, {{0, 4}, {6, 7}, {11, 14}}},
        {32855, {{0, 4}, {6, 7}, {11, 14}}},
        {32876, {{3, 4}}},
        {32874, {{3, 4}}},
        {32875, {{3, 4}}},
        {32886, {{6, 7}}},
        {32887, {{6, 7}}},
        {32888, {{6, 7}}},
        {32889, {{6, 7}}},
        {32872, {{0, 7}, {11, 15}}},
        {32818, {{0, 15}}},
        {32819, {{0, 15}}},
        {32820, {{0, 15}}},
        {32821, {{0, 0}}},
        {32873, {{0, 13}, {15, 15}}},
        {32901, {{1, 4}, {6, 14}}},
        {32902, {{0, 15}}},
        {32941, {{5, 5}}},
        {32942, {{5, 5}}},
        {32943, {{5, 5}}},
        {32944, {{5, 5}}},
        {32945, {{5, 5}}},
        {32827, {{0, 2}}},
    };
    return rows;
}

TEST(ItemCommandEnabling, EveryRowMatchesItsListOfKinds) {
    const auto& rows = EnablingRows();
    // Guards the indexing of rows below, and catches a command added to one side only.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(ITEM_COMMAND_COUNT));
    for (int r = 0; r < ITEM_COMMAND_COUNT; ++r) {
        SCOPED_TRACE("row " + std::to_string(r) + ", command " +
                     std::to_string(rows[r].command));
        EXPECT_EQ(ITEM_COMMANDS[r], rows[r].command);
        for (int kind = 0; kind < ITEM_KIND_COUNT; ++kind) {
            bool on = false;
            // Joins the ranges of the row. For {{1, 4}, {6, 15}}, kind 5 matches neither range and
            // stays off, while kind 6 is switched on by the second.
            for (const KindRange& k : rows[r].kinds) on = on || (kind >= k.first && kind <= k.last);
            EXPECT_EQ(ITEM_COMMAND_ENABLED[r][kind], on ? 1 : 0) << "kind " << kind;
            // Asks the same question through the look-up. If this fails while the check of the
            // table entry above passes, the fault lies in finding the row or column and not in the
            // table.
            EXPECT_EQ(IsItemCommandEnabled(rows[r].command, kind), on) << "kind " << kind;
        }
    }
}

TEST(ItemCommandEnabling, EachCommandHasOneRow) {
    // The look-up takes the first row of a command, so a second one would never be read.
    for (int r = 0; r < ITEM_COMMAND_COUNT; ++r) {
        SCOPED_TRACE(ITEM_COMMANDS[r]);
        // The search gives back r only when no earlier row holds the same command. If rows 3 and 9
        // shared one, the look-up for row 9 would return 3 and fail.
        EXPECT_EQ(FindIndexInt(ITEM_COMMANDS, ITEM_COMMAND_COUNT, ITEM_COMMANDS[r]), r);
    }
}

TEST(ItemCommandEnabling, SelectedKindDecides) {
    struct Case {
        const char* what;
        std::int32_t command;
        std::int32_t kind;
        bool enabled;
    };
    // The last four cases cover input outside the table, which must give false. Command 32825 is
    // enabled for all kinds from 0 to 15, so its false results for -1 and ITEM_KIND_COUNT must
    // come from the range of the kind and not from a zero entry.
    const Case cases[] = {
        {"KxaFile: move up", 32783, ITEM_KXAFILE, true},
        {"KxaFile: move down", 32784, ITEM_KXAFILE, true},
        {"KxaFile: delete", 32828, ITEM_KXAFILE, true},
        {"KxaFile: tree paste", 32825, ITEM_KXAFILE, true},
        {"KxaFile: line-break toggle", 32872, ITEM_KXAFILE, true},
        {"KxaFile: insert HTML", 32818, ITEM_KXAFILE, true},
        {"KxaFile: insert link", 32819, ITEM_KXAFILE, true},
        {"KxaFile: insert control", 32820, ITEM_KXAFILE, true},
        {"KxaFile: choose controls", 32873, ITEM_KXAFILE, true},
        {"KxaFile: import parts", 32902, ITEM_KXAFILE, true},
        {"KxaFile: copy", 32824, ITEM_KXAFILE, false},
        {"KxaFile: export parts", 32901, ITEM_KXAFILE, false},
        {"KxaFile: insert image", 32778, ITEM_KXAFILE, false},
        {"KxaFile: insert movie", 32779, ITEM_KXAFILE, false},
        {"KxaFile: insert sound", 32817, ITEM_KXAFILE, false},
        {"KxaFile: insert comment", 32775, ITEM_KXAFILE, false},
        {"Answer: insert another answer", 32777, ITEM_ANSWER, false},
        {"Question: insert answer", 32777, ITEM_QUESTION, true},
        {"Control: choose controls", 32873, ITEM_CONTROL, false},
        {"not in the list", 32774, ITEM_ROOT, false},
        {"not in the list, zero", 0, ITEM_QUESTION, false},
        {"no selected kind", 32825, -1, false},
        {"kind past the last", 32825, ITEM_KIND_COUNT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsItemCommandEnabled(c.command, c.kind), c.enabled);
    }
}

TEST(ItemCommandEnabling, CommandsOfOneSelectionOnly) {
    struct Case {
        std::int32_t command;
        std::vector<int> kinds;
    };
    // Names the kinds by their constants, whereas EnablingRows uses bare numbers, so a renumbered
    // kind shows up here.
    const Case cases[] = {
        {32821, {ITEM_ROOT}},
        {32827, {ITEM_ROOT, ITEM_UNIT, ITEM_QUESTION}},
        {32941, {ITEM_ANSWER}},
        {32942, {ITEM_ANSWER}},
        {32943, {ITEM_ANSWER}},
        {32944, {ITEM_ANSWER}},
        {32945, {ITEM_ANSWER}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::vector<int> enabledFor;
        for (int kind = 0; kind < ITEM_KIND_COUNT; ++kind) {
            if (IsItemCommandEnabled(c.command, kind)) enabledFor.push_back(kind);
        }
        // Comparing the whole list also catches a kind enabled in excess. The loop collects kinds
        // in ascending order, so the expected lists must be ascending too.
        EXPECT_EQ(enabledFor, c.kinds);
    }
}

TEST(FindIndex, IntFindsTheFirstEqualElement) {
    const std::int32_t values[] = {7, -1, 3, 7, 3};
    struct Case {
        const char* what;
        int count;
        std::int32_t key;
        int expected;
    };
    // The count limits the search, not the array: with count 2 only 7 and -1 are looked at, and
    // the 3 at index 2 is not found. A count of zero or less finds nothing.
    const Case cases[] = {
        {"first element", 5, 7, 0},
        {"first of duplicates", 5, 3, 2},
        {"the empty-slot marker", 5, -1, 1},
        {"absent", 5, 4, -1},
        {"beyond count", 2, 3, -1},
        {"count 0", 0, 7, -1},
        {"negative count", -3, 7, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindIndexInt(values, c.count, c.key), c.expected);
    }
    // With count 0 the array must not be read at all, so even a null pointer is accepted.
    EXPECT_EQ(FindIndexInt(nullptr, 0, 7), -1);
}

TEST(FindIndex, StringComparesByteForByte) {
    const std::string values[] = {"HTML", "", Cp932Literal(u8"解答"), "html", "HTML"};
    struct Case {
        const char* what;
        int count;
        std::string key;
        int expected;
    };
    // Equality means the same bytes and the same length. "HTM" does not match "HTML", the empty
    // text matches just the empty element at index 1, and 解答 in UTF-8 has six bytes against four
    // in CP932.
    const Case cases[] = {
        {"first of duplicates", 5, "HTML", 0},
        {"case counts", 5, "html", 3},
        {"empty text", 5, "", 1},
        {"CP932 text", 5, Cp932Literal(u8"解答"), 2},
        {"UTF-8 form of the same text", 5, "\xE8\xA7\xA3\xE7\xAD\x94", -1},
        {"prefix only", 5, "HTM", -1},
        {"beyond count", 3, "html", -1},
        {"count 0", 0, "HTML", -1},
        {"negative count", -1, "HTML", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindIndexString(values, c.count, c.key), c.expected);
    }
    // ITEM_KIND_NAMES is indexed by kind, so the position found for a name is the kind itself.
    EXPECT_EQ(FindIndexString(ITEM_KIND_NAMES, ITEM_KIND_COUNT, Cp932Literal(u8"ハイパーリンク")),
              ITEM_LINK);
}

}  // namespace
}  // namespace kx
