// The answer blocks of the template writer, on a template with one short line per section.
#include <gtest/gtest.h>

#include <functional>

#include "pagegen/page_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

// Compares the exact text written by the template writer's answer methods with what a small
// template should give. Most tests hand a table to Check; each row holds a title, a browser index,
// a lambda that calls one method and the expected text. Refused input is tested apart: a
// MemoryPageWriter is made, CreateOutputFile is called, and the bad call must raise a Generic
// cause and leave the text empty. Expected strings keep the spaces around placeholders that were
// replaced by nothing, so the spacing in them matters.
constexpr int IE = 0;
constexpr int NN = 1;

void Check(const std::vector<BlockCase>& cases) { ExpectBlocks("block_sections.htm", cases); }

// The name goes first and the value goes in unescaped, so a text holding a br tag appears inside
// the attribute as it stands.
std::string Hidden(const std::string& name, const std::string& value) {
    return "<input name=\"" + name + "\" type=\"hidden\" value=\"" + value + "\">";
}

// A key row repeats the answer id, the question id and the number. The count, both classes and the
// file name belong to the first row; on later rows these four placeholders are empty, which leaves
// five spaces between the value and the question id.
TEST(AnswerBlocks, TheKeyCarriesCountAndClassesOnItsFirstRowOnly) {
    const TextList values = {"1", "2", "3"};
    const std::string a = "ID_KXA_A_0001";
    // The cases tell null from empty: a null file name drops the attribute, while an empty one
    // still gives an empty name attribute. On Netscape pages the count and the two classes move to
    // hidden inputs named after the answer id plus L, C or D, and a null class becomes an empty
    // value.
    Check({
        {"Internet Explorer: attributes", IE,
         [&](auto& w) {
             return w.WriteAnswerKey(a, values, "ID_KXA_Q_0001", 5, "C_KXA_MATCH", "out.txt",
                                     "C_KXA_PERFECT");
         },
         "<key ID_KXA_A_0001 1 length=\"3\" class=\"C_KXA_MATCH\" class2=\"C_KXA_PERFECT\" "
         "name=\"out.txt\" ID_KXA_Q_0001 5>"
         "<key ID_KXA_A_0001 2     ID_KXA_Q_0001 5><key ID_KXA_A_0001 3     ID_KXA_Q_0001 5>"},
        {"Internet Explorer without classes or file", IE,
         [&](auto& w) { return w.WriteAnswerKey(a, {"x"}, "Q", -1, nullptr, nullptr, nullptr); },
         "<key ID_KXA_A_0001 x length=\"1\"    Q -1>"},
        {"Netscape: hidden inputs, empty values for no class", NN,
         [&](auto& w) { return w.WriteAnswerKey(a, {"x", "y"}, "Q", 2, nullptr, "", "C_KXA_PERFECT"); },
         "<key ID_KXA_A_0001 x " + Hidden(a + "L", "2") + " " + Hidden(a + "C", "") + " " +
             Hidden(a + "D", "C_KXA_PERFECT") + " name=\"\" Q 2><key ID_KXA_A_0001 y     Q 2>"},
        {"no values: nothing", IE,
         [&](auto& w) { return w.WriteAnswerKey(a, {}, "Q", -1, "C", "f", "P"); }, ""},
    });
}

// The digit after each id follows the last argument, 1 for true and 0 for false. Passing a class
// replaces the comments by bare rows that carry it, or by nothing at all on Netscape pages. One
// line end follows the whole block, not each comment.
TEST(AnswerBlocks, CommentRowsOrTheirClassAndOneLineEnd) {
    const TextList ids = {"ID_KXA_C_000101", "ID_KXA_C_000102"};
    // The first text is two bytes in CP932 but three in UTF-8, so the expected length of 2 shows
    // that converted bytes are counted. The second counts its line end as two bytes: 1 + 2 + 1 =
    // 4.
    const TextList comments = {Cp932Literal(u8"あ"), "b\r\nc"};
    Check({
        {"shown from the first answer, byte lengths", IE,
         [&](auto& w) { return w.WriteAnswerComment(ids, comments, nullptr, true); },
         "<c ID_KXA_C_000101 1 length=\"2\">" + comments[0] +
             "</c><c ID_KXA_C_000102 1 length=\"4\">b\r\nc</c>\r\n"},
        {"Netscape: the length in a hidden input", NN,
         [&](auto& w) { return w.WriteAnswerComment({ids[0]}, {comments[1]}, nullptr, false); },
         "<c ID_KXA_C_000101 0 " + Hidden("ID_KXA_C_000101L", "4") + ">b\r\nc</c>\r\n"},
        {"no comments shown", IE,
         [&](auto& w) { return w.WriteAnswerComment(ids, comments, "C_KXA_NOEXP", true); },
         "<c2 ID_KXA_C_000101 class=\"C_KXA_NOEXP\"><c2 ID_KXA_C_000102 class=\"C_KXA_NOEXP\">\r\n"},
        {"no comments shown, Netscape: nothing", NN,
         [&](auto& w) { return w.WriteAnswerComment(ids, comments, "C_KXA_NOEXP", true); }, ""},
    });
}

// Options keep a line end inside their text, while radio buttons and check boxes turn it into a br
// tag, in the hidden value as well. Placeholders that a method does not fill for a browser, such
// as %VALUE or %NAME, stay visible in the expected text.
TEST(AnswerBlocks, SelectionListsAndChoices) {
    // The empty third text shows that an empty candidate still gets its own option.
    const TextList texts = {"a", "b\r\nc", ""};
    const TextList ids = {"S01", "S02"};
    const TextList markers = {"L01", "L02"};
    const TextList two = {"x", "y\r\nz"};
    // On Netscape pages both radio buttons carry S01, since browsers treat radio buttons of one
    // name as one group. Check boxes are independent, so the second one keeps S02.
    Check({
        {"combo box: options keep their line ends", IE,
         [&](auto& w) { return w.WriteComboAnswer("S", texts, true); },
         "<select S>\r\n<option %VALUE>a\r\n<option %VALUE>b\r\nc\r\n<option %VALUE>\r\n"
         "</select>\r\n<br>"},
        {"combo box, Netscape: the text is also the value", NN,
         [&](auto& w) { return w.WriteComboAnswer("S", {"a"}, false); },
         "<select S>\r\n<option a>a\r\n</select>\r\n"},
        {"radio buttons: one group name, the count on the first", IE,
         [&](auto& w) { return w.WriteSingleChoiceAnswer(ids, markers, two, "N_KXA_0001", false); },
         "<radios>\r\n<radio L01 S01 N_KXA_0001 length=\"2\">x%VALUE\r\n"
         "<radio L02 S02 N_KXA_0001 >y<br>z%VALUE\r\n</radios>\r\n"},
        {"radio buttons, Netscape: all named after the first id, texts in hidden inputs", NN,
         [&](auto& w) { return w.WriteSingleChoiceAnswer(ids, markers, two, "N", true); },
         "<radios>\r\n<radio L01 S01 %NAME " + Hidden("S01L", "2") + ">x" + Hidden("L01V", "x") +
             "\r\n<radio L02 S01 %NAME >y<br>z" + Hidden("L02V", "y<br>z") +
             "\r\n</radios>\r\n<br>"},
        {"check boxes, Netscape: each its own id", NN,
         [&](auto& w) { return w.WriteMultiChoiceAnswer(ids, markers, two, "N", false); },
         "<boxes>\r\n<box L01 S01 %NAME " + Hidden("S01L", "2") + ">x" + Hidden("L01V", "x") +
             "\r\n<box L02 S02 %NAME >y<br>z" + Hidden("L02V", "y<br>z") + "\r\n</boxes>\r\n"},
    });
}

// The single choice gets one marker for two ids, the multiple choice no text for one id, so a
// mismatch in either array is covered.
TEST(AnswerBlocks, ChoiceArraysOfDifferentSizesAreRefused) {
    for (const bool single : {true, false}) {
        SCOPED_TRACE(single);
        MemoryPageWriter m("block_sections.htm", IE);
        // With this call made before the write, an empty text afterwards shows that the sizes are
        // checked before even the opening section is written.
        m.writer.CreateOutputFile();
        EXPECT_EQ(CauseOf([&] {
                      if (single) {
                          m.writer.WriteSingleChoiceAnswer({"a", "b"}, {"a"}, {"a", "b"}, "N", false);
                      } else {
                          m.writer.WriteMultiChoiceAnswer({"a"}, {"a"}, {}, "N", false);
                      }
                  }),
                  PageFileError::Cause::Generic);
        EXPECT_EQ(m.Text(), "");
    }
}

// Without a class, Internet Explorer pages get no attribute but Netscape pages still get the
// hidden input, with an empty value. A size of 0 is written as 0, and the true flag adds a br tag
// after the closing section.
TEST(AnswerBlocks, TextBoxesLinksAndTextAreas) {
    Check({
        {"text box", IE, [](auto& w) { return w.WriteInputAnswer("S", 30, true, nullptr); },
         "<in>\r\n<input S 30 >\r\n</in>\r\n<br>"},
        {"range text box", IE,
         [](auto& w) { return w.WriteInputAnswer("S", 0, false, "C_KXA_INPUT_RANGE"); },
         "<in>\r\n<input S 0 class=\"C_KXA_INPUT_RANGE\">\r\n</in>\r\n"},
        {"range text box, Netscape", NN,
         [](auto& w) { return w.WriteInputAnswer("S", 5, false, "C_KXA_INPUT_RANGE"); },
         "<in>\r\n<input S 5 " + Hidden("SC", "C_KXA_INPUT_RANGE") + ">\r\n</in>\r\n"},
        {"text box, Netscape, no class", NN,
         [](auto& w) { return w.WriteInputAnswer("S", 5, false, nullptr); },
         "<in>\r\n<input S 5 " + Hidden("SC", "") + ">\r\n</in>\r\n"},
        {"link", IE, [](auto& w) { return w.WriteLinkAnswer("S", "u.htm", "a\r\nb", true); },
         "<link>\r\n<a S u.htm>a<br>b</a>\r\n</link>\r\n<br>"},
        {"link on Netscape: nothing", NN,
         [](auto& w) { return w.WriteLinkAnswer("S", "u.htm", "t", true); }, ""},
        {"text area", NN, [](auto& w) { return w.WriteSendAnswer("S", 5, 30, false); },
         "<send>\r\n<textarea S 5 30>\r\n</send>\r\n"},
    });
}

TEST(AnswerBlocks, ClickAreasOnTheirFigure) {
    // The last entry has a null Name1, which ends the list. Starting further in therefore gives
    // shorter lists from the same array: three + 2 holds one area and three + 3 none.
    const ClickAreaEntry three[] = {
        {"M01", "S01", 10, 20, 30, 40}, {"M02", "S02", 0, 0, 0, 0}, {"M03", "S03", 1, 2, 3, 4}, {}};
    // With frames shown, the filter is 0 and all four border widths are 1. The second area has
    // only zero coordinates and is still written.
    const std::string framedRows =
        "<area S01 0 M01R 1111 M01 10,20,30,40 length=\"3\">\r\n"
        "<area S02 0 M02R 1111 M02 0,0,0,0 >\r\n"
        "<area S03 0 M03R 1111 M03 1,2,3,4 >\r\n";
    Check({
        {"framed areas in a centred figure aligned at the bottom, then a line break", IE,
         [&](auto& w) {
             // Paragraph alignment 2 gives the centred div and vertical alignment 3 gives the
             // bottom attribute.
             return w.WriteClickAreaAnswer("I", "a.jpg", three, 200, 150, true, 2, 3, true);
         },
         "<rect>\r\n<div align=\"center\"><fig I a.jpg 3 width=\"200\" height=\"150\" "
         "align=\"bottom\">\r\n</div>" +
             framedRows + "</rect>\r\n<br>"},
        {"areas without frames, no size, no alignment; the same on Netscape pages", NN,
         [&](auto& w) {
             // Sizes of -1 leave out width and height, and hidden frames change the filter to 50
             // and the borders to 0.
             return w.WriteClickAreaAnswer("I", "", three + 2, -1, -1, false, 0, 0, false);
         },
         "<rect>\r\n<fig I  1   >\r\n<area S03 50 M03R 0000 M03 1,2,3,4 "
         "length=\"1\">\r\n</rect>\r\n"},
    });
    // A null pointer and a list holding just its end entry both count as no areas. The cast gives
    // both elements of the braced list one type, which the loop needs to deduce it.
    for (const ClickAreaEntry* areas : {static_cast<const ClickAreaEntry*>(nullptr), three + 3}) {
        MemoryPageWriter m("block_sections.htm", IE);
        m.writer.CreateOutputFile();
        EXPECT_EQ(CauseOf([&] {
                      m.writer.WriteClickAreaAnswer("I", "a.jpg", areas, -1, -1, true, 0, 0, true);
                  }),
                  PageFileError::Cause::Generic);
        EXPECT_EQ(m.Text(), "");
    }
}

TEST(AnswerBlocks, OrderListsJoinedByTheirConnective) {
    const TextList ids = {"S01", "S02", "S03"};
    const TextList texts = {"a", "b\r\nc", ""};
    const std::string arrow = Cp932Literal(u8"→");
    // Builds one expected list with all three candidates. After the first list the length is
    // empty, so callers pass attributes that begin with a space.
    const auto list = [&](const std::string& id, const std::string& attributes) {
        return "<turn " + id + " " + attributes + ">\r\n<o>a\r\n<o>b<br>c\r\n<o>\r\n</turn>\r\n";
    };
    const std::string cls = "class=\"C_KXA_INPUT_TURN\"";
    Check({
        {"side by side: every list offers every candidate, the count on the first", IE,
         [&](auto& w) {
             return w.WriteOrderAnswer(ids, texts, true, false, "C_KXA_INPUT_TURN", arrow);
         },
         list("S01", "kxa_turn_length=\"3\" " + cls) + arrow + "\r\n" + list("S02", " " + cls) +
             arrow + "\r\n" + list("S03", " " + cls) + "<br>\r\n"},
        {"one under the other, no class; the same on Netscape pages", NN,
         [&](auto& w) {
             // Placed one under the other, the lists have a br tag on its own line both before and
             // after the connective.
             return w.WriteOrderAnswer({"S01", "S02"}, {"a", "b\r\nc"}, false, true, nullptr, "<");
         },
         "<turn S01 kxa_turn_length=\"2\" "
         ">\r\n<o>a\r\n<o>b<br>c\r\n</turn>\r\n<br>\r\n<\r\n<br>\r\n"
         "<turn S02  >\r\n<o>a\r\n<o>b<br>c\r\n</turn>\r\n"},
        {"no candidates: no list", IE,
         [&](auto& w) { return w.WriteOrderAnswer({}, {}, true, false, nullptr, "<"); },
         "<br>\r\n"},
    });
    MemoryPageWriter m("block_sections.htm", IE);
    m.writer.CreateOutputFile();
    // Three candidates need three lists, so a single id is refused.
    EXPECT_EQ(
        CauseOf([&] { m.writer.WriteOrderAnswer({"S01"}, texts, false, false, nullptr, "<"); }),
        PageFileError::Cause::Generic);
    EXPECT_EQ(m.Text(), "");
}

TEST(AnswerBlocks, MatchListsInOneRowOrOneNumberedRowPerCombination) {
    const TextList ids = {"S01", "S02", "S03", "S04", "S05", "S06"};
    const TextList lists[] = {{"a", "b"}, {"x", ""}};
    // Group 0 offers a and b, any other group x and an empty option, matching the two entries of
    // lists.
    const auto list = [](const std::string& id, const std::string& attributes, int group) {
        return "<match " + id + " " + attributes + ">\r\n" +
               (group == 0 ? "<o>a\r\n<o>b\r\n" : "<o>x\r\n<o>\r\n") + "</match>\r\n";
    };
    const std::string cls = "class=\"C_KXA_INPUT_MATCH\"";
    Check({
        {"one unnumbered row", IE,
         [&](auto& w) {
             // Three rows are asked for, but the false last argument reduces them to one: the row
             // count reads 1, no number is written and just S01 and S02 are used.
             return w.WriteMatchAnswer(2, 3, ids, lists, false, "C_KXA_INPUT_MATCH", false);
         },
         list("S01", "kxa_match_col=\"2\" kxa_match_row=\"1\" " + cls, 0) + "-\r\n" +
             list("S02", " " + cls, 1) + "<br>\r\n"},
        {"a numbered row per combination, the ids used in order; the same on Netscape pages", NN,
         [&](auto& w) { return w.WriteMatchAnswer(2, 3, ids, lists, true, nullptr, true); },
         "1 \r\n" + list("S01", "kxa_match_col=\"2\" kxa_match_row=\"3\" ", 0) + "-\r\n" +
             list("S02", " ", 1) + "<br>\r\n2 \r\n" + list("S03", " ", 0) + "-\r\n" +
             list("S04", " ", 1) + "<br>\r\n3 \r\n" + list("S05", " ", 0) + "-\r\n" +
             list("S06", " ", 1) + "<br>\r\n<br>"},
    });
    MemoryPageWriter m("block_sections.htm", IE);
    m.writer.CreateOutputFile();
    EXPECT_EQ(
        CauseOf([&] {
            // Two groups in three rows need six ids, so three are refused.
            m.writer.WriteMatchAnswer(2, 3, {"S01", "S02", "S03"}, lists, false, nullptr, true);
        }),
        PageFileError::Cause::Generic);
    EXPECT_EQ(m.Text(), "");
}

}  // namespace
}  // namespace kx
