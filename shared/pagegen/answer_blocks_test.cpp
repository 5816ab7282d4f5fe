// The answer blocks of the template writer, on a template with one short line per section.
#include <gtest/gtest.h>

#include <functional>

#include "pagegen/page_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

constexpr int IE = 0;
constexpr int NN = 1;

void Check(const std::vector<BlockCase>& cases) { ExpectBlocks("block_sections.htm", cases); }

std::string Hidden(const std::string& name, const std::string& value) {
    return "<input name=\"" + name + "\" type=\"hidden\" value=\"" + value + "\">";
}

TEST(AnswerBlocks, TheKeyCarriesCountAndClassesOnItsFirstRowOnly) {
    const TextList values = {"1", "2", "3"};
    const std::string a = "ID_KXA_A_0001";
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

TEST(AnswerBlocks, CommentRowsOrTheirClassAndOneLineEnd) {
    const TextList ids = {"ID_KXA_C_000101", "ID_KXA_C_000102"};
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

TEST(AnswerBlocks, SelectionListsAndChoices) {
    const TextList texts = {"a", "b\r\nc", ""};
    const TextList ids = {"S01", "S02"};
    const TextList markers = {"L01", "L02"};
    const TextList two = {"x", "y\r\nz"};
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

TEST(AnswerBlocks, ChoiceArraysOfDifferentSizesAreRefused) {
    for (const bool single : {true, false}) {
        SCOPED_TRACE(single);
        MemoryPageWriter m("block_sections.htm", IE);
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

}  // namespace
}  // namespace kx
