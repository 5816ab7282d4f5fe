/*
 * Checks how the flat item list of an author document becomes the rows of the tree: their labels,
 * automatic numbers, parents and images, and which moves a selected row allows. The cases about a
 * whole tree add nodes in tree order, the Root first, fill their records where content matters,
 * and read the result of ComputeTreeLayout by position. Labels and Parents each pull one column
 * out of that result, so that a case can compare all rows at once. The other cases call the label,
 * HTML text, selection and name helpers directly, without a document.
 */
#include "shell/tree_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/test_document.h"
#include "text/cp932.h"

namespace kx {
namespace {

using testing::TestDocument;

// Expected text needs the same bytes as the labels. A kana or kanji used here takes two bytes in
// code page 932 but three in UTF-8, so a plain UTF-8 literal would not match.
std::string J(const char8_t* utf8) { return Cp932Literal(utf8); }

/// A node named by the author.
ItemPosition AddNamed(TestDocument& t, int kind, int level, const std::string& name) {
    ItemPosition pos = t.Add(kind, level, name);
    // This flag, not the text, stops the layout from generating a name: a node flagged with an
    // empty name keeps it empty.
    pos->NamedByUser = 1;
    return pos;
}

/// A document whose material has the default labels, as a new or read material has.
struct Material : TestDocument {
    // Automatic names are built from these strings, so they must be in place before the layout is
    // computed.
    Material() { doc.m_materialStrings = CKXAuthorDoc::DefaultMaterialStrings(); }
};

std::vector<std::string> Labels(const std::vector<TreeEntry>& entries) {
    std::vector<std::string> out;
    for (const TreeEntry& e : entries) out.push_back(e.label);
    return out;
}

std::vector<int> Parents(const std::vector<TreeEntry>& entries) {
    std::vector<int> out;
    // A parent is an index into the same list of entries; the Root has -1.
    for (const TreeEntry& e : entries) out.push_back(e.parent);
    return out;
}

TEST(TreeLayout, NamesUnitsHierarchicallyAndQuestionsWithTheirUnitPath) {
    Material t;
    t.Add(ITEM_ROOT, 0);
    // A named unit still uses up a number: A is the first unit of its level, so the next one is
    // number 2, its sub-unit 2-1 and the question in that 2-1-1.
    AddNamed(t, ITEM_UNIT, 1, "A");
    t.Add(ITEM_UNIT, 1);
    t.Add(ITEM_UNIT, 2);
    t.Add(ITEM_QUESTION, 3);
    const std::vector<TreeEntry> entries = ComputeTreeLayout(t.doc);
    EXPECT_EQ(Labels(entries), (std::vector<std::string>{J(u8"教材"), "A", J(u8"インデント2"),
                                                          J(u8"インデント2-1"), J(u8"問題2-1-1")}));
    EXPECT_EQ(Parents(entries), (std::vector<int>{-1, 0, 0, 2, 3}));
    EXPECT_FALSE(entries[1].nameGenerated);
    EXPECT_TRUE(entries[4].nameGenerated);
}

TEST(TreeLayout, QuestionNumbersCountAutomaticNamesOfOneLevelSinceAShallowerNode) {
    Material t;
    t.Add(ITEM_ROOT, 0);
    t.Add(ITEM_QUESTION, 1);
    t.Add(ITEM_COMMENT, 2);  // a deeper item keeps the count
    // Unlike a named unit, a named question uses up no number: the automatic question after Q is
    // 2, not 3.
    AddNamed(t, ITEM_QUESTION, 1, "Q");
    t.Add(ITEM_QUESTION, 1);
    t.Add(ITEM_UNIT, 1);
    t.Add(ITEM_QUESTION, 2);
    t.Add(ITEM_QUESTION, 2);
    t.Add(ITEM_UNIT, 1);
    t.Add(ITEM_QUESTION, 2);  // the count of level 2 begins again in the next unit
    // Units and questions are counted apart, so this unit is 2-1 although the question just before
    // it is 2-1 too.
    t.Add(ITEM_UNIT, 2);
    t.Add(ITEM_QUESTION, 3);
    t.Add(ITEM_UNIT, 1);
    t.Add(ITEM_UNIT, 2);  // unit 3's first sub-unit is 3-1, not 2-2
    const std::vector<TreeEntry> entries = ComputeTreeLayout(t.doc);
    EXPECT_EQ(Labels(entries),
              (std::vector<std::string>{J(u8"教材"), J(u8"問題1"), J(u8"解説"), "Q", J(u8"問題2"),
                                        J(u8"インデント1"), J(u8"問題1-1"), J(u8"問題1-2"),
                                        J(u8"インデント2"), J(u8"問題2-1"), J(u8"インデント2-1"),
                                        J(u8"問題2-1-1"), J(u8"インデント3"), J(u8"インデント3-1")}));
}

TEST(TreeLayout, AutomaticNamesUseTheMaterialsLabels) {
    Material t;
    t.Add(ITEM_ROOT, 0);
    t.Add(ITEM_UNIT, 1);
    t.Add(ITEM_QUESTION, 2);
    // String 0 is the label of units and string 1 that of questions; the Root's label comes from
    // neither. They change after the nodes were added, so the names must be made when the layout
    // is computed, not when a node is added.
    t.doc.m_materialStrings[0] = J(u8"章");
    t.doc.m_materialStrings[1] = "Q";
    EXPECT_EQ(Labels(ComputeTreeLayout(t.doc)),
              (std::vector<std::string>{J(u8"教材"), J(u8"章1"), "Q1-1"}));
}

TEST(TreeLayout, ContainersHangUnderTheirLevelAndItemsUnderTheLastContainer) {
    Material t;
    t.Add(ITEM_ROOT, 0);       // 0
    t.Add(ITEM_COMMENT, 1);    // 1 under the Root
    t.Add(ITEM_UNIT, 1);       // 2 under the Root
    t.Add(ITEM_IMAGE, 2);      // 3 under unit 2
    t.Add(ITEM_QUESTION, 2);   // 4 under unit 2
    t.Add(ITEM_ANSWER, 3);     // 5 under question 4
    t.Add(ITEM_QUESTION, 1);   // 6 under the Root
    t.Add(ITEM_LINE, 1);       // 7 under question 6, whatever its level
    // The Root, units and questions are the containers. Question 6 has level 1 and so returns to
    // the Root, while the line after it, also of level 1, goes under question 6.
    EXPECT_EQ(Parents(ComputeTreeLayout(t.doc)), (std::vector<int>{-1, 0, 0, 2, 2, 4, 0, 6}));
}

TEST(TreeLayout, LabelsShowTheFirst32BytesOfTheContent) {
    Material t;
    t.Add(ITEM_ROOT, 0);
    const ItemPosition comment = t.Add(ITEM_COMMENT, 1);
    const ItemPosition empty = t.Add(ITEM_COMMENT, 1);
    const ItemPosition answer = t.Add(ITEM_ANSWER, 1);
    const ItemPosition image = t.Add(ITEM_IMAGE, 1);
    const ItemPosition link = t.Add(ITEM_LINK, 1);
    const ItemPosition sentence = t.Add(ITEM_SENTENCE, 1);

    CommentRecord text;
    text.Text = std::string(40, 'x');
    t.doc.SetCommentRecord(comment->RecordIndex, text);
    CommentRecord none;
    // Empty content leaves out the parentheses as well, so the label is the bare kind.
    t.doc.SetCommentRecord(empty->RecordIndex, none);
    AnswerRecord form;
    // An answer has its form's kind in the parentheses.
    form.AnswerKind = ANSWER_NUMERIC_RANGE;
    t.doc.SetAnswerRecord(answer->RecordIndex, form);
    ImageRecord picture;
    // Only the file name after the last slash is shown, while a link shows its address whole if it
    // fits.
    picture.Path = "/pictures/figure.gif";
    t.doc.SetImageRecord(image->RecordIndex, picture);
    LinkRecord address;
    address.Url = "http://example.com/";
    t.doc.SetLinkRecord(link->RecordIndex, address);
    // 33 bytes of Japanese text: the cut keeps 16 whole characters (32 bytes).
    SentenceRecord japanese;
    japanese.Text = J(u8"あいうえおかきくけこさしすせそた") + "x";
    t.doc.SetSentenceRecord(sentence->RecordIndex, japanese);

    const std::vector<TreeEntry> entries = ComputeTreeLayout(t.doc);
    EXPECT_EQ(entries[1].label, J(u8"解説 (") + std::string(32, 'x') + "...)");
    EXPECT_EQ(entries[2].label, J(u8"解説"));
    EXPECT_EQ(entries[3].label, J(u8"解答 (数値範囲)"));
    EXPECT_EQ(entries[4].label, J(u8"図 (figure.gif)"));
    EXPECT_EQ(entries[5].label, J(u8"ハイパーリンク (http://example.com/)"));
    EXPECT_EQ(entries[6].label, J(u8"問題文 (あいうえおかきくけこさしすせそた...)"));
}

TEST(TreeLayout, ContentCutsOnACharacterBoundary) {
    // 31 single bytes and a two-byte character: the character does not fit in 32 bytes.
    const std::string content = std::string(31, 'a') + J(u8"字");
    EXPECT_EQ(MakeItemLabel("N", content), "N (" + std::string(31, 'a') + "...)");
    // Exactly 32 bytes is still whole content, so no dots follow; they mark only text that was
    // cut.
    EXPECT_EQ(MakeItemLabel("N", std::string(32, 'a')), "N (" + std::string(32, 'a') + ")");
}

TEST(TreeLayout, LabelsAreOneLineWhateverBreaksTheTextHolds) {
    // A line break of any form shows as one space; it counts as that space in the 32 bytes.
    const struct {
        // The name is folded to one line as well as the content. Folding comes before the cut: 30
        // letters, a CR LF pair and "bc" fold to 33 bytes, so the first 32 end with the space and
        // the b.
        std::string name, content, label;
    } cases[] = {
        {"N", "one\r\ntwo", "N (one two)"},
        {"N", "one\ntwo\rthree\r\n", "N (one two three )"},
        {"Unit\r\n1", "", "Unit 1"},
        {"N", std::string(30, 'a') + "\r\nbc", "N (" + std::string(30, 'a') + " b...)"},
        {"N", J(u8"表\r\n示"), J(u8"N (表 示)")},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeItemLabel(c.name, c.content), c.label) << c.label;
}

TEST(TreeLayout, TextsShowAsTheirPageReadsThemNotTheirCharacterReferences) {
    const struct {
        // A reference needs its closing semicolon, and a numeric one may be decimal or hexadecimal
        // with x in either case: 65, 0x42 and 0x43 give A, B and C. The no-break space becomes a
        // plain space, and tags stay as text.
        std::string html, text;
    } cases[] = {
        {"The&nbsp;capital&nbsp;of", "The capital of"},
        {"&quot;a&quot; &amp; &lt;b&gt; &apos;c&apos;", "\"a\" & <b> 'c'"},
        {"&#65;&#x42;&#X43;", "ABC"},
        // Not references, or none of an ASCII character: left as they are.
        {"&copy; &#12354; &#; &#x; &amp &", "&copy; &#12354; &#; &#x; &amp &"},
        {"<b>bold</b>", "<b>bold</b>"},
        {J(u8"日本の首都は&nbsp;"), J(u8"日本の首都は ")},
    };
    for (const auto& c : cases) EXPECT_EQ(TextOfHtml(c.html), c.text) << c.html;
}

TEST(TreeLayout, TheClozeWizardsQuestionsShowTheirKindAndTheirSentencesTheirText) {
    // The cloze wizard's questions after the first are the author's, with no name (the page shows
    // none); its sentences hold their text as HTML.
    Material t;
    t.Add(ITEM_ROOT, 0);
    t.Add(ITEM_QUESTION, 1);
    const ItemPosition sentence = t.Add(ITEM_SENTENCE, 2);
    AddNamed(t, ITEM_QUESTION, 1, "");
    AddNamed(t, ITEM_UNIT, 1, "");
    SentenceRecord text;
    // References are decoded before the length is measured: the 56 bytes of HTML become 26 bytes
    // of text, which fit without a cut.
    text.Text = "The&nbsp;capital&nbsp;of&nbsp;&quot;France&quot;&nbsp;is";
    t.doc.SetSentenceRecord(sentence->RecordIndex, text);
    const std::vector<TreeEntry> entries = ComputeTreeLayout(t.doc);
    EXPECT_EQ(Labels(entries), (std::vector<std::string>{J(u8"教材"), J(u8"問題1"),
                                                          J(u8"問題文 (The capital of \"France\" is)"), J(u8"問題"),
                                                          J(u8"インデント")}));
    // The name stays empty: only the label shows the kind.
    EXPECT_EQ(entries[3].name, "");
    EXPECT_FALSE(entries[3].nameGenerated);
}

TEST(TreeLayout, AClickAnswerFigureHasItsOwnImage) {
    Material t;
    t.Add(ITEM_ROOT, 0);
    t.Add(ITEM_IMAGE, 1);
    const ItemPosition click = t.Add(ITEM_IMAGE, 1);
    ImageRecord record;
    // The picture depends on this field of the record, since both figures are nodes of the same
    // kind.
    record.ClickAnswer = 1;
    t.doc.SetImageRecord(click->RecordIndex, record);
    const std::vector<TreeEntry> entries = ComputeTreeLayout(t.doc);
    EXPECT_EQ(entries[0].image, ITEM_ROOT);
    EXPECT_EQ(entries[1].image, ITEM_IMAGE);
    EXPECT_EQ(entries[2].image, TREE_IMAGE_CLICK_ANSWER);
}

TEST(TreeLayout, SelectionFlagsFollowTheSiblings) {
    const struct {
        int kind;
        // An empty value means there is no sibling on that side. The first two flags need a
        // neighbour of the same sort, before and after: a container beside a container, or an item
        // beside an item. In these rows the third is set for units only, and the fourth for a unit
        // that follows a unit.
        std::optional<int> prev, next;
        SelectionFlags expected;
    } cases[] = {
        {ITEM_ROOT, std::nullopt, std::nullopt, {false, false, false, false}},
        {ITEM_UNIT, ITEM_UNIT, ITEM_QUESTION, {true, true, true, true}},
        {ITEM_UNIT, ITEM_COMMENT, std::nullopt, {false, false, true, false}},  // container after an item
        {ITEM_UNIT, ITEM_QUESTION, ITEM_UNIT, {true, true, true, false}},
        {ITEM_QUESTION, ITEM_UNIT, std::nullopt, {true, false, false, false}},
        {ITEM_COMMENT, ITEM_IMAGE, ITEM_UNIT, {true, false, false, false}},  // item before a container
        {ITEM_COMMENT, std::nullopt, ITEM_LINE, {false, true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const SelectionFlags flags = ComputeSelectionFlags(c.kind, c.prev, c.next);
        EXPECT_EQ(flags.canMoveUp, c.expected.canMoveUp);
        EXPECT_EQ(flags.canMoveDown, c.expected.canMoveDown);
        EXPECT_EQ(flags.canRaiseLevel, c.expected.canRaiseLevel);
        EXPECT_EQ(flags.canLowerLevel, c.expected.canLowerLevel);
    }
}

TEST(TreeLayout, ContainerKindComesFromTheItemOrItsParent) {
    // The result is 0 for the Root, 1 for a unit and 2 for a question. A container answers for
    // itself whatever its parent, so a unit under the Root gives 1; any other item here takes its
    // parent's value, so an image under the Root gives 0.
    EXPECT_EQ(ContainerKindOf(ITEM_ROOT, std::nullopt), 0);
    EXPECT_EQ(ContainerKindOf(ITEM_UNIT, ITEM_ROOT), 1);
    EXPECT_EQ(ContainerKindOf(ITEM_QUESTION, ITEM_UNIT), 2);
    EXPECT_EQ(ContainerKindOf(ITEM_IMAGE, ITEM_ROOT), 0);
    EXPECT_EQ(ContainerKindOf(ITEM_IMAGE, ITEM_UNIT), 1);
    EXPECT_EQ(ContainerKindOf(ITEM_ANSWER, ITEM_QUESTION), 2);
}

TEST(TreeLayout, NamesCompareWithoutRegardToTheCaseOfLatinLetters) {
    const std::vector<std::string> names = {"Unit A", J(u8"問題")};
    EXPECT_TRUE(ContainsNameIgnoringCase(names, "UNIT a"));
    EXPECT_TRUE(ContainsNameIgnoringCase(names, J(u8"問題")));
    EXPECT_FALSE(ContainsNameIgnoringCase(names, "Unit B"));
    EXPECT_FALSE(ContainsNameIgnoringCase(names, ""));
    // The trail bytes of "ａ" (0x82 0x81) and "Ａ" (0x82 0x60) are no letters to fold; and a
    // trail byte 0x61 ('a') must not match 0x41 ('A').
    EXPECT_FALSE(ContainsNameIgnoringCase({J(u8"ａ")}, J(u8"Ａ")));
    // The two trail bytes differ by 0x20, just as the two cases of a Latin letter do. Folding byte
    // by byte, without stepping over the byte after a lead byte, would make two different
    // characters equal.
    EXPECT_FALSE(ContainsNameIgnoringCase({"\x81\x61"}, "\x81\x41"));
}

}  // namespace
}  // namespace kx
