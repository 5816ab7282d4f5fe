// The Answer item writer and the answer forms it writes, on the delivered templates: element
// ids, answer keys, score fields and comments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <regex>
#include <vector>

#include "pagegen/hostile_jpeg_test_support.h"
#include "pagegen/page_writer_test_support.h"
#include "text/cp932.h"

namespace kx::testing {
namespace {

using Doc = CKXAuthorDoc;
using Texts = std::vector<std::string>;

/// Sets the kind, the candidates (all in use) and the correct ones (1-based) of an answer.
void SetCandidates(AnswerRecord& r, int kind, const Texts& texts, const std::vector<int>& correct) {
    // Fills text group 0 only, so matching answers add their other groups themselves. Texts and
    // correct numbers must fit the record's slots, as nothing here checks them.
    r.AnswerKind = kind;
    r.CandidateCount = static_cast<int>(texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k) r.CandidateText[k][0] = texts[k];
    // Cleared first, so that only the numbers listed below count as correct, whatever the record
    // held.
    r.Correct.fill(0);
    for (const int number : correct) r.Correct[number - 1] = 1;
}

/// A material whose questions hold one Answer each.
struct AnswerMaterial : PageDocument {
    // The root is added before anything else, so the settings a test passes in hold for all
    // answers added later.
    explicit AnswerMaterial(const RootRecord& root = RootRecord{}) { AddRoot("A", root); }

    /// A question (scored per question or per answer) and its Answer, set up by edit.
    ItemPosition AddAnswer(const std::function<void(AnswerRecord&)>& edit, int scoreUnit = 0,
                           int score = 10, double factor = 1.0) {
        ItemPosition question = AddQuestion(1, "Q", score, factor);
        // The record is read, changed and stored back, which keeps what AddQuestion has put into
        // it; the answer below is handled the same way.
        QuestionRecord q;
        doc.GetQuestionRecord(question->RecordIndex, q);
        q.ScoreUnit = scoreUnit;
        doc.SetQuestionRecord(question->RecordIndex, q);
        ItemPosition answer = Add(ITEM_ANSWER, 2);
        AnswerRecord r;
        doc.GetAnswerRecord(answer->RecordIndex, r);
        edit(r);
        doc.SetAnswerRecord(answer->RecordIndex, r);
        return answer;
    }
    ItemPosition AddAnswer(int kind, const Texts& texts, const std::vector<int>& correct) {
        // Capturing by reference is fine because edit runs before AddAnswer returns.
        return AddAnswer([&](AnswerRecord& r) { SetCandidates(r, kind, texts, correct); });
    }
    // Writes the page anew on each call, to the same file name, so one material can be compared
    // across browsers and settings.
    std::string WebPage(int browser = BROWSER_IE) {
        app.m_nTargetBrowser = browser;
        SetOutput(false, false, false, false);
        return WritePage("page.htm");
    }
};

/// The answer key of an A id on a page of the delivered template: its values and %SN.
struct Key {
    Texts values;
    // -2 means that no row was found; -1 is what a key without hidden numbers carries, so the two
    // cannot be mixed up.
    int sn = -2;
};
// A key has one hidden input per value under the same id. The values are gathered in page order
// and sn is that of the last row found.
Key KeyOf(const std::string& page, const std::string& id) {
    Key key;
    // The id goes into the pattern unescaped, which works because element ids hold only letters,
    // digits and underscores. The value may be empty.
    const std::regex row("<input type=\"hidden\" id=\"" + id +
                         "\" value=\"([^\"]*)\"[^>]*data-sn=\"(-?[0-9]+)\">");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator();
         ++it) {
        key.values.push_back((*it)[1]);
        key.sn = std::atoi((*it)[2].str().c_str());
    }
    return key;
}

/// The values of the score fields of a P id, in page order.
Texts PointsOf(const std::string& page, const std::string& id) {
    Texts points;
    // A named object, because the iterator refers to the pattern while it runs and does not accept
    // a temporary one.
    const std::regex field("name=\"" + id + "\" value=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), field); it != std::sregex_iterator();
         ++it) {
        points.push_back((*it)[1]);
    }
    return points;
}

TEST(AnswerIds, EveryIdOfAnAnswerCarriesItsNumber) {
    Texts out;
    ASSERT_TRUE(Doc::ConvertElementIds({"ID_KXA_S_000102", "ID_KXA_S_000103"}, out, false));
    // The ids are added to what out already holds, which is why the first two are still expected
    // below.
    ASSERT_TRUE(Doc::ConvertElementIds({"ID_KXA_S_000104"}, out, true));
    EXPECT_EQ(out, (Texts{"ID_KXA_L_000102", "ID_KXA_L_000103", "ID_KXA_M_000104"}));
    Texts comments;
    ASSERT_TRUE(Doc::MakeCandidateIds("ID_KXA_S_0007", 2, comments));
    EXPECT_EQ(comments, (Texts{"ID_KXA_C_000701", "ID_KXA_C_000702"}));
    // The number is taken from characters 10 to 13, whatever the prefix.
    EXPECT_EQ(Doc::ToElementName("ID_KXA_S_000712"), "N_KXA_0007");
    EXPECT_EQ(Doc::ToElementIdA("ID_KXA_S_000712"), "ID_KXA_A_0007");
    EXPECT_EQ(Doc::ToElementIdQ("ID_KXA_S_0007"), "ID_KXA_Q_0007");
    EXPECT_EQ(Doc::ToPointElementId("ID_KXA_C_000301"), "ID_KXA_P_0003");
    EXPECT_EQ(Doc::ToElementIdI("ID_KXA_M_004201"), "ID_KXA_I_0042");
    // A text too short to hold a number gives the bare prefix and does not fail.
    EXPECT_EQ(Doc::ToElementIdA(""), "ID_KXA_A_");
}

// The combo box has a single element and a four-digit id, the choice one element per candidate and
// six digits; the ids of key, score and comments come from the same answer number.
TEST(AnswerIds, AnswerNumbersStartAfreshOnEveryPageAndWrapAfter9999) {
    AnswerMaterial m;
    m.AddAnswer(ANSWER_COMBOBOX, {"a", "b"}, {1});
    m.AddAnswer(ANSWER_CHOICE, {"x", "y", "z"}, {2});
    std::string page = m.WebPage();
    EXPECT_NE(page.find("<select id=\"ID_KXA_S_0001\""), std::string::npos);
    EXPECT_NE(page.find("id=\"ID_KXA_A_0001\""), std::string::npos);
    EXPECT_NE(page.find("name=\"ID_KXA_P_0001\""), std::string::npos);
    EXPECT_NE(page.find("id=\"ID_KXA_C_000101\""), std::string::npos);
    EXPECT_NE(page.find("id=\"ID_KXA_C_000102\""), std::string::npos);
    EXPECT_NE(page.find("<label class=\"kxa-choice\" id=\"ID_KXA_L_000203\"><input type=\"radio\" "
                        "id=\"ID_KXA_S_000203\" name=\"N_KXA_0002\""),
              std::string::npos);
    EXPECT_NE(page.find("data-sd=\"ID_KXA_Q_0002\""), std::string::npos);

    // Every write of the page numbers afresh, whatever was written before: the same material
    // gives the same page.
    m.doc.m_nAnswerNumber = 41;
    // The comparison takes in the keys, so the random digits around the hidden numbers must come
    // out the same on a second write as well.
    EXPECT_EQ(m.WebPage(), page);

    // Within a page the numbers run to 9999 and start again at 1.
    m.doc.m_nAnswerNumber = 9998;
    // From 9998 the next number is 9999 and the one after it 1. The second call adds to the same
    // list, and the counter itself is left at 1.
    std::vector<std::string> ids;
    ASSERT_TRUE(m.doc.MakeAnswerElementIds(1, ids));
    ASSERT_TRUE(m.doc.MakeAnswerElementIds(1, ids));
    EXPECT_EQ(ids, (std::vector<std::string>{"ID_KXA_S_999901", "ID_KXA_S_000101"}));
    EXPECT_EQ(m.doc.m_nAnswerNumber, 1);
}

// Follows the value positions over four answers: 1 for the free input, 2 and 3 for the combo box,
// none for the answer without a correct candidate, 4 for the choice.
TEST(AnswerKeys, AComboKeyHidesTheNumbersOfItsCorrectCandidates) {
    AnswerMaterial m;
    m.AddAnswer(ANSWER_FREE_INPUT, {"x"}, {1});  // one char-code value before it
    m.AddAnswer(ANSWER_COMBOBOX, {"a", "b", "c", "d", "e"}, {2, 4});
    m.AddAnswer(ANSWER_COMBOBOX, {"a", "b"}, {});
    m.AddAnswer(ANSWER_CHOICE, {"a", "b", "c"}, {3});
    const std::string page = m.WebPage();

    const Key combo = KeyOf(page, "ID_KXA_A_0002");
    ASSERT_EQ(combo.values.size(), 2u);
    EXPECT_EQ(combo.sn, 2);  // the free input's value took position 1
    for (std::size_t j = 0; j < combo.values.size(); ++j) {
        SCOPED_TRACE(j);
        EXPECT_TRUE(combo.values[j].find_first_not_of("0123456789") == std::string::npos);
        // Below position 20 a value has position + 80 groups, one of them of three digits. At
        // position 2 that makes 81 x 2 + 3 = 165, which is 2 x 82 + 1.
        EXPECT_EQ(combo.values[j].size(), 2u * (80 + combo.sn + j) + 1);
        // The key states only its first position, so the second value is revealed at one more. The
        // result is the candidate's number counted from 1.
        EXPECT_EQ(CHtmlTemplateWriter::RevealNumberInRandomDigits(
                      combo.values[j], combo.sn + static_cast<int>(j)),
                  j == 0 ? 2 : 4);
    }
    // No correct candidate: no key row, and the positions go on after the combo box above.
    EXPECT_EQ(page.find("id=\"ID_KXA_A_0003\""), std::string::npos);
    const Key choice = KeyOf(page, "ID_KXA_A_0004");
    ASSERT_EQ(choice.values.size(), 1u);
    EXPECT_EQ(choice.sn, 4);
    EXPECT_EQ(CHtmlTemplateWriter::RevealNumberInRandomDigits(choice.values[0], 4), 3);
    // The count equals the last position taken: 1 + 2 + 0 + 1.
    EXPECT_EQ(m.doc.m_nAnswerValueCount, 4);
}

// Five answers whose keys take different paths through the value collection. The combo box at the
// end shows through its position that the four before it were all counted.
TEST(AnswerKeys, TextAnswersCarryTheCharacterCodesOfTheirTexts) {
    AnswerMaterial m;
    m.AddAnswer(ANSWER_FREE_INPUT, {Cp932Literal(u8"あ"), "ab"}, {1, 2});
    m.AddAnswer(ANSWER_NUMERIC_RANGE, {"3-5"}, {1});
    m.AddAnswer([](AnswerRecord& r) {
        SetCandidates(r, ANSWER_HYPERLINK, {"x"}, {1});
        r.LinkOutputKind = LINK_OUTPUT_SCORE;
        // The output file comes back as the name of the key row, checked further down.
        r.LinkOutputFile = "out.txt";
    });
    m.AddAnswer(ANSWER_SUBMIT, {""}, {});
    m.AddAnswer(ANSWER_COMBOBOX, {"a"}, {1});
    const std::string page = m.WebPage();

    const Key free = KeyOf(page, "ID_KXA_A_0001");
    EXPECT_EQ(free.values, (Texts{"12354", "97,98"}));
    // No number is hidden in this key, so there is no first position to state.
    EXPECT_EQ(free.sn, -1);
    EXPECT_NE(page.find("length=\"2\"  class2=\"C_KXA_PERFECT\"  data-sd"), std::string::npos);
    // The codes of "3", "-" and "5"; the range is not interpreted while the key is written.
    EXPECT_EQ(KeyOf(page, "ID_KXA_A_0002").values, Texts{"51,45,53"});
    EXPECT_NE(page.find("id=\"ID_KXA_S_0002\" name=\"ID_KXA_S_0002\" size=\"30\" data-max=\"30\" "
                        "class=\"C_KXA_INPUT_RANGE\">"),
              std::string::npos);
    // A hyperlink answer whose output carries the score: one row, the output file as name.
    EXPECT_EQ(KeyOf(page, "ID_KXA_A_0003").values, Texts{"Dummy!!"});
    EXPECT_NE(page.find("class2=\"C_KXA_PERFECT\" name=\"out.txt\" data-sd=\"ID_KXA_Q_0003\""),
              std::string::npos);
    // No candidate is marked correct here, yet the key has its one fixed value.
    EXPECT_EQ(KeyOf(page, "ID_KXA_A_0004").values, Texts{"dummy"});
    // Every one of those values took a position: the combo box's hidden value is the sixth.
    EXPECT_EQ(KeyOf(page, "ID_KXA_A_0005").sn, 6);
}

// The three settings are independent: the first two together choose the class and the third adds
// the second class, so the rows cover all four outcomes of the class choice.
TEST(AnswerKeys, TheClassOfATextKeySaysHowItsTextsMatch) {
    struct Row {
        int all, ignoreCase, exact;
        const char* attributes;
    };
    const Row rows[] = {
        {1, 1, 1, "class=\"C_KXA_MATCH_AND_NOCASE\" class2=\"C_KXA_PERFECT\""},
        {1, 0, 0, "class=\"C_KXA_MATCH\""},
        {0, 1, 0, "class=\"C_KXA_NOCASE\""},
        {0, 0, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.attributes);
        AnswerMaterial m;
        m.AddAnswer([&](AnswerRecord& r) {
            SetCandidates(r, ANSWER_FREE_INPUT, {"a"}, {1});
            r.MatchContainsAll = row.all;
            r.MatchIgnoreCase = row.ignoreCase;
            r.MatchExact = row.exact;
        });
        // "97" is the code of the only candidate, "a", which finds the key row; what follows up to
        // data-sd are its optional classes.
        const std::string attributes = Between(m.WebPage(), "value=\"97\" length=\"1\"", "data-sd");
        // Strips blanks at both ends and reduces runs of them to one, so that the test does not
        // depend on the gaps that absent attributes leave.
        EXPECT_EQ(std::regex_replace(attributes, std::regex("^ +| +$| (?= )"), ""), row.attributes);
    }
}

// The second row has one correct candidate as the first does, but the material's setting overrides
// it; the last has none at all and still gets check boxes.
TEST(AnswerForms, RadioButtonsOnlyForExactlyOneCorrectCandidateWithoutAllCheckBoxes) {
    struct Row {
        std::vector<int> correct;
        int allCheckBoxes;
        const char* type;
    };
    const Row rows[] = {
        {{2}, 0, "radio"}, {{2}, 1, "checkbox"}, {{1, 3}, 0, "checkbox"}, {{}, 0, "checkbox"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.correct) + " " + std::to_string(row.allCheckBoxes));
        RootRecord root;
        root.AllCheckBoxes = row.allCheckBoxes;
        AnswerMaterial m(root);
        m.AddAnswer(ANSWER_CHOICE, {"a", "b", "c"}, row.correct);
        const std::string page = m.WebPage();
        // One control per candidate, whichever are correct, so three of the expected type leave no
        // room for the other one.
        EXPECT_EQ(Count(page, std::string("<input type=\"") + row.type + "\""), 3);
    }
}

TEST(AnswerScores, PointsPerCorrectCandidateOnlyWhenTheQuestionScoresPerAnswer) {
    struct Row {
        const char* what;
        int scoreUnit;
        int autoScore;
        int outputKind;
        std::vector<int> correct;
        Texts points;
        const char* className;
    };
    // The points appear as character codes: "52" is the digit 4, "48" is 0 and "54" is 6. An
    // expected 6 is the question's own score, 12 x 0.5, used whenever the points of the candidates
    // are not.
    const Row rows[] = {
        // 3 x 1.5 = 4.5 and 0 x 2.0, each cut to an integer; the wrong candidate's 9 is left out.
        {"per answer", 1, 0, LINK_OUTPUT_ANSWER, {1, 3}, {"52", "48"}, "class=\"\""},
        {"per question: the question's 12 x 0.5", 0, 0, LINK_OUTPUT_ANSWER, {1, 3}, {"54"}, "class=\"\""},
        {"per answer, no correct candidate: no field", 1, 0, LINK_OUTPUT_ANSWER, {}, {}, ""},
        {"per answer with automatic scores", 1, 1, LINK_OUTPUT_ANSWER, {1, 3}, {"54"}, "class=\"\""},
        {"hyperlink whose output is the score", 1, 0, LINK_OUTPUT_SCORE, {1, 3}, {"54"},
         "class=\"C_KXA_POINT_TYPE\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RootRecord root;
        root.AutoScore = row.autoScore;
        AnswerMaterial m(root);
        m.AddAnswer(
            [&](AnswerRecord& r) {
                // A hyperlink is used for all rows because only this form can have the score as
                // its output; with the other output kind it is scored like the rest.
                SetCandidates(r, ANSWER_HYPERLINK, {"a", "b", "c"}, row.correct);
                r.Correct[5] = 1;  // beyond the candidates in use: never counts
                r.Points = {3, 9, 0, 0, 0, 7};
                r.Factor = {1.5, 1.0, 2.0, 1.0, 1.0, 1.0};
                r.LinkOutputKind = row.outputKind;
            },
            row.scoreUnit, 12, 0.5);
        const std::string page = m.WebPage();
        EXPECT_EQ(PointsOf(page, "ID_KXA_P_0001"), row.points);
        // Without fields there is no row to look at, and the empty list above has already shown
        // that.
        if (!row.points.empty()) {
            EXPECT_NE(page.find("value=\"" + row.points[0] + "\" " + row.className + " length=\"" +
                                std::to_string(row.points.size()) + "\">"),
                      std::string::npos);
        }
    }
}

TEST(AnswerComments, OnePerCandidateOrOneForTheTextForms) {
    AnswerMaterial m;
    const auto comments = [](int kind) {
        return [kind](AnswerRecord& r) {
            // Five candidates but six comments are set, so the sixth must not reach the page.
            SetCandidates(r, kind, {"a", "b", "c", "d", "e"}, {1, 2, 3, 4, 5});
            r.CommentsEnabled = 1;
            r.CommentsFromFirstAnswer = 0;
            for (int k = 0; k < 6; ++k) r.CommentHtml[k] = "c" + std::to_string(k + 1);
        };
    };
    m.AddAnswer(comments(ANSWER_CHOICE));
    m.AddAnswer(comments(ANSWER_FREE_INPUT));
    m.AddAnswer(ANSWER_COMBOBOX, {"a", "b"}, {1});  // comments off
    std::string page = m.WebPage();
    EXPECT_NE(page.find("<div class=\"kxa-answer-comment\" id=\"ID_KXA_C_000105\" data-first=\"0\" "
                        "length=\"2\" hidden>c5</div>\r\n"),
              std::string::npos);
    EXPECT_EQ(page.find("ID_KXA_C_000106"), std::string::npos);
    // The search text stops after the answer number and would find further comments of this
    // answer; a free input has one, although five candidates carry some.
    EXPECT_EQ(Count(page, "id=\"ID_KXA_C_0002"), 1);
    EXPECT_NE(page.find("id=\"ID_KXA_C_000201\" data-first=\"0\" length=\"2\" hidden>c1<"),
              std::string::npos);
    // With comments switched off, each candidate still gets an empty marker under its comment id,
    // here two for the combo box.
    EXPECT_NE(page.find("<input type=\"hidden\" id=\"ID_KXA_C_000301\" class=\"C_KXA_NOEXP\">"
                        "<input type=\"hidden\" id=\"ID_KXA_C_000302\" class=\"C_KXA_NOEXP\">\r\n"),
              std::string::npos);

    // Netscape pages carry nothing for an answer without comments.
    page = m.WebPage(BROWSER_NETSCAPE);
    EXPECT_EQ(page.find("ID_KXA_C_0003"), std::string::npos);
    EXPECT_NE(page.find("id=\"ID_KXA_C_000101\""), std::string::npos);
}

/// A material with one answer whose comment shows pictures: one that exists, one missing and
/// one named by a folder.
struct CommentPictures : AnswerMaterial {
    // MakeFile is used for its folder here: the page is later written into "out", which has to
    // exist.
    CommentPictures() {
        folder.MakeFile("out/.keep");
        picture = folder.MakeFile("pics/a.gif", "GIF");
        // "gone.gif" is named in the comment but not created, so its link can be rewritten while
        // nothing can be copied.
        comment = "<img src=\"" + picture + "\"><img src=\"" + folder.Text() + "pics/gone.gif\">";
        AddAnswer([&](AnswerRecord& r) {
            SetCandidates(r, ANSWER_FREE_INPUT, {"a"}, {1});
            r.CommentsEnabled = 1;
            r.CommentHtml[0] = comment;
        });
    }
    std::string picture;
    std::string comment;
};

// The same comment goes through three outputs: a page saved in a folder, an FTP save and the
// preview. Only the first copies the picture.
TEST(AnswerComments, PicturesOfCommentsAreCopiedBesideAPublishedPage) {
    CommentPictures m;
    m.SetOutput(false, false, false, false, true);
    std::string page = m.WritePage("out/page.htm");
    // Both links are cut to the file name, even that of the missing picture.
    EXPECT_NE(page.find("hidden><img src=\"a.gif\"><img src=\"gone.gif\"></div>"), std::string::npos);
    EXPECT_EQ(m.Read("out/a.gif"), "GIF");
    EXPECT_FALSE(CKXAuthorApp::FileExists(m.folder.Text() + "out/gone.gif"));
    // The missing picture leaves an empty entry, so the list keeps one entry per picture.
    EXPECT_EQ(m.doc.m_structureInfo.m_mediaFiles, (Texts{"a.gif", ""}));

    // An FTP save uploads the picture instead.
    std::filesystem::remove(NativePath(m.folder.Text() + "out/a.gif"));
    m.SetOutput(false, false, true, false);
    page = m.WritePage("out/page.htm");
    EXPECT_NE(page.find("hidden><img src=\"a.gif\">"), std::string::npos);
    // The upload list names the picture at its original place, since no copy lies beside the page.
    EXPECT_EQ(m.doc.m_outputPaths, Texts{m.picture});
    EXPECT_FALSE(CKXAuthorApp::FileExists(m.folder.Text() + "out/a.gif"));

    // The preview shows the comment as stored and copies nothing.
    m.doc.m_posCurrentItem = m.At(0);
    page = m.WritePreview();
    EXPECT_NE(page.find(m.comment), std::string::npos);
}

TEST(AnswerComments, OnlyRegularFilesAreCopiedAndNeverOutOfThePageFolder) {
    AnswerMaterial m;
    m.folder.MakeFile("out/.keep");
    m.folder.MakeFile("pics/sub/b.gif", "B");
    // A folder named as a picture, a picture named with backslashes, and one that climbs out.
    const std::string comment = "<img src=\"" + m.folder.Text() + "pics\"><img src=\"" +
                                m.folder.Text() + "pics\\sub\\b.gif\"><img src=\"" +
                                m.folder.Text() + "pics/sub/..\">";
    m.AddAnswer([&](AnswerRecord& r) {
        SetCandidates(r, ANSWER_FREE_INPUT, {"a"}, {1});
        r.CommentsEnabled = 1;
        r.CommentHtml[0] = comment;
    });
    m.SetOutput(false, false, false, false);
    const std::string page = m.WritePage("out/page.htm");
    // Links are cut after the last slash or backslash without regard to what they name, so the
    // folder and ".." are shortened as well.
    EXPECT_NE(page.find("hidden><img src=\"pics\"><img src=\"b.gif\"><img src=\"..\"></div>"),
              std::string::npos);
    // Shows that the name with backslashes was found and copied as a file; the folder named beside
    // it leaves nothing in "out".
    EXPECT_EQ(m.Read("out/b.gif"), "B");
    EXPECT_TRUE(std::filesystem::is_directory(NativePath(m.folder.Text() + "pics")));
    EXPECT_FALSE(CKXAuthorApp::FileExists(m.folder.Text() + "out/pics"));
}

// ANSWER_KIND_COUNT is the first value past the known kinds. The item writer turns it down before
// it looks up a form, and its result of 1 becomes that of the page.
TEST(AnswerForms, AnAnswerFormTheSystemDoesNotKnowFailsThePage) {
    AnswerMaterial bad;
    bad.AddAnswer([](AnswerRecord& r) { r.AnswerKind = ANSWER_KIND_COUNT; });
    bad.SetOutput(false, false, false, false);
    bad.doc.m_strOutputPath = bad.folder.Text() + "bad.htm";
    EXPECT_EQ(bad.doc.WriteMaterialPage(bad.doc.m_strOutputPath, false, false), 1);
}

/// A GIF header that gives the size width x height.
std::string GifOfSize(int width, int height) {
    // A signature of six characters, then width and height with the low byte first: 400 is 0x0190
    // and gives the bytes 0x90 and 0x01. The zero bytes behind only fill the header up; there is
    // no picture data.
    std::string gif = "GIF89a";
    for (const int value : {width, height}) {
        gif += static_cast<char>(value & 0xFF);
        gif += static_cast<char>(value >> 8);
    }
    return gif + std::string(8, '\0');
}

/// A click answer of three areas, the second and third correct, whose question shows the
/// figure figure (when given) as the click figure.
struct ClickMaterial : AnswerMaterial {
    explicit ClickMaterial(const std::function<void(ImageRecord&)>& figure = nullptr,
                           const RootRecord& root = RootRecord{})
        : AnswerMaterial(root) {
        // The second area has three numbers instead of four on purpose, and the third covers the
        // whole 400 x 300 figure.
        answer = AddAnswer(ANSWER_CLICK, {"10,20,30,40", "50,60,70", "0,0,400,300"}, {2, 3});
        if (!figure) return;
        ItemPosition node = Add(ITEM_IMAGE, 2);
        ImageRecord image;
        doc.GetImageRecord(node->RecordIndex, image);
        // The path is set before figure runs, so a test may change it along with the other fields.
        // The GIF's size is what the areas are measured against.
        image.Path = folder.MakeFile("pics/fig.gif", GifOfSize(400, 300));
        image.ClickAnswer = 1;
        figure(image);
        doc.SetImageRecord(node->RecordIndex, image);
    }
    ItemPosition answer;
};

TEST(ClickAnswers, AreasOnTheFigureWithTheIdsOfTheirCandidates) {
    ClickMaterial m([](ImageRecord& image) {
        image.FileIsLocal = 0;
        image.Align = 2;
        image.ImageEffect = 3;
        image.LineBreakAfter = 1;
    });
    std::string page = m.WebPage();
    // Align 2 shows as the centred block around the figure and ImageEffect 3 as its bottom
    // alignment. The count of areas stands on the figure and, as length, on the first area only.
    EXPECT_NE(
        page.find("<span class=\"kxa-click\">\r\n<div align=\"center\"><img id=\"ID_KXA_I_0001\" "
                  "src=\"fig.gif\"   align=\"bottom\" data-areas=\"3\" alt=\"\">\r\n</div>"
                  "<label class=\"kxa-area\" id=\"ID_KXA_M_000101\" data-rect=\"10,20,30,40\" "
                  "length=\"3\"><input type=\"checkbox\" id=\"ID_KXA_S_000101\" "
                  "name=\"ID_KXA_S_000101\"><span class=\"kxa-area-frame\" "
                  "id=\"ID_KXA_M_000101R\" style=\"border-width: 0px 0px 0px 0px\"></span>"
                  "</label>\r\n"),
        std::string::npos);
    // An area of fewer than four numbers is empty.
    EXPECT_NE(page.find("id=\"ID_KXA_M_000102\" data-rect=\"0,0,0,0\" >"), std::string::npos);
    // The break comes from the figure's own setting and stands after the whole form, just before
    // the key.
    EXPECT_NE(page.find("</script>\r\n<br><input type=\"hidden\" id=\"ID_KXA_A_0001\""),
              std::string::npos);
    // The key hides the numbers of the correct areas; each area has its comment.
    const Key key = KeyOf(page, "ID_KXA_A_0001");
    ASSERT_EQ(key.values.size(), 2u);
    EXPECT_EQ(key.sn, 1);
    EXPECT_EQ(CHtmlTemplateWriter::RevealNumberInRandomDigits(key.values[0], 1), 2);
    EXPECT_EQ(CHtmlTemplateWriter::RevealNumberInRandomDigits(key.values[1], 2), 3);
    // All three areas have a comment, though only two are correct and in the key.
    EXPECT_EQ(Count(page, "id=\"ID_KXA_C_0001"), 3);
    EXPECT_EQ(Count(page, "<img "), 1);  // the figure is shown by the answer only
    EXPECT_EQ(m.Read("fig.gif"), GifOfSize(400, 300));

    // The preview names the figure where it is.
    m.doc.m_posCurrentItem = m.At(0);
    page = m.WritePreview();
    // A saved page has the bare file name beside its copy; the preview copies nothing and needs
    // the full path.
    EXPECT_NE(page.find("src=\"" + m.folder.Text() + "pics/fig.gif\""), std::string::npos);
}

// The figure is 400 x 300 but shown at 200 x 150, so coordinates are halved: "10,20,30,40" becomes
// "5,10,15,20", and the area over the whole figure ends at 200,150.
TEST(ClickAnswers, AreasFollowTheFiguresShownSizeAndFramesTheMaterialsSetting) {
    RootRecord root;
    root.ClickAreaRectangles = 1;
    ClickMaterial m(
        [](ImageRecord& image) {
            image.Size.SizeGiven = 1;
            image.Size.WidthPx = 200;
            image.Size.HeightPx = 150;
        },
        root);
    const std::string page = m.WebPage(BROWSER_NETSCAPE);
    EXPECT_NE(page.find("src=\"fig.gif\" width=\"200\" height=\"150\"  data-areas=\"3\""),
              std::string::npos);
    EXPECT_NE(page.find("data-rect=\"5,10,15,20\" length=\"3\""), std::string::npos);
    EXPECT_NE(page.find("data-rect=\"0,0,200,150\" >"), std::string::npos);
    // With the rectangles setting on, the three frames are one pixel wide; without it they are
    // written with a width of 0.
    EXPECT_EQ(Count(page, "style=\"border-width: 1px 1px 1px 1px\""), 3);
    // Netscape pages carry the key's count and classes in hidden inputs.
    EXPECT_NE(page.find("<input name=\"ID_KXA_A_0001L\" type=\"hidden\" value=\"2\">"),
              std::string::npos);
}

// The preview inside the program draws the click figure unturned where its first EXIF segment
// gives no turn, though a later one does: its bytes as a data: URL styled not to turn; the saved
// page names its file.
TEST(ClickAnswers, ThePreviewDrawsAJpegFigureUnturnedWhereItsFirstExifSegmentGivesNoTurn) {
    ClickMaterial m([](ImageRecord& image) { image.ImageEffect = 1; });
    ImageRecord image;
    // Image record 0 is the figure that ClickMaterial has just added; its GIF path is replaced by
    // a JPEG below, while the other settings stay.
    m.doc.GetImageRecord(0, image);
    // Tag 0x0112 is the EXIF orientation, and its value 6 asks for a quarter turn. It stands in
    // the second segment only; the first holds another tag.
    const std::string later = kx::test::ExifSegment({{0x010F, 2, 4, 0}}, true) +
                              kx::test::ExifSegment({{0x0112, 3, 1, 6}}, true);
    image.Path = m.folder.MakeFile("pics/later.jpg", kx::test::WithSegment(kx::test::OneColourJpeg(40, 30, {9}), later));
    m.doc.SetImageRecord(0, image);
    const std::string web = m.WebPage();
    EXPECT_NE(web.find("src=\"later.jpg\"   align=\"top\" data-areas=\"3\""), std::string::npos);
    m.doc.m_posCurrentItem = m.At(0);
    const std::string preview = m.WritePreview();
    EXPECT_NE(preview.find("src=\"data:image/jpeg;base64,"), std::string::npos);
    // The style keeps the browser from applying the turn of the later segment. The saved page
    // above carries no such style.
    EXPECT_NE(preview.find("\"   align=\"top\" style=\"image-orientation: none\" data-areas=\"3\""),
              std::string::npos);
}

// The figure's record is made up in this case, so the break after the form follows the
// application's setting for new items, first off and then on.
TEST(ClickAnswers, WithoutAClickFigureTheAreasLieOnAnEmptyFigure) {
    ClickMaterial m;
    m.app.m_bLineBreak = 0;
    std::string page = m.WebPage();
    EXPECT_NE(page.find("<span class=\"kxa-click\">\r\n<img id=\"ID_KXA_I_0001\" src=\"\"    "
                        "data-areas=\"3\" alt=\"\">\r\n<label"),
              std::string::npos);
    EXPECT_NE(page.find("</script>\r\n<input type=\"hidden\" id=\"ID_KXA_A_0001\""),
              std::string::npos);
    m.app.m_bLineBreak = 1;
    page = m.WebPage();
    EXPECT_NE(page.find("</script>\r\n<br><input type=\"hidden\" id=\"ID_KXA_A_0001\""),
              std::string::npos);

    // Ten candidates, possible only without a figure: every one gets its area.
    AnswerMaterial ten;
    // All ten have the same rectangle, as only their number matters. The last id, ending in 0110,
    // shows candidate 10 written in two digits.
    ten.AddAnswer(ANSWER_CLICK, Texts(10, "1,2,3,4"), {10});
    page = ten.WebPage();
    EXPECT_EQ(Count(page, "<label class=\"kxa-area\""), 10);
    EXPECT_NE(page.find("id=\"ID_KXA_S_000110\""), std::string::npos);
}

// Without candidates there are no areas to click. The page fails as a whole: the user gets a
// message through the host and no file is left at the output path.
TEST(ClickAnswers, AClickAnswerWithoutCandidatesFailsThePageWithAMessage) {
    AnswerMaterial m;
    m.AddAnswer(ANSWER_CLICK, {}, {});
    m.SetOutput(false, false, false, false);
    m.doc.m_strOutputPath = m.folder.Text() + "click.htm";
    EXPECT_EQ(m.doc.WriteMaterialPage(m.doc.m_strOutputPath, false, false), 1);
    EXPECT_FALSE(m.host.calls.empty());
    EXPECT_FALSE(CKXAuthorApp::FileExists(m.doc.m_strOutputPath));
}

TEST(OrderAnswers, AListPerPositionAndTheCorrectOrdersAsCharacterCodes) {
    AnswerMaterial m;
    m.AddAnswer([](AnswerRecord& r) {
        SetCandidates(r, ANSWER_ORDER_CHOICE, {"a", "b", "c"}, {});
        r.OrderAnswerCount = 2;
        // Entry j of an order is the number, from 1, of a candidate; this one reads b, c, a.
        r.OrderPositions[0] = {2, 3, 1};
        r.OrderPositions[1] = {3, 2, 1};
        r.OrderConnective = "<";
        r.OrderVertical = 1;
        r.LineBreakAfter = 1;
        r.CommentsEnabled = 1;
        // Two comments are stored to show that only the first is used: an order is judged as a
        // whole and not by candidate.
        r.CommentHtml = {"once", "never"};
    });
    m.AddAnswer(ANSWER_COMBOBOX, {"a"}, {1});
    const std::string page = m.WebPage();
    EXPECT_EQ(Count(page, "class=\"C_KXA_INPUT_TURN\""), 3);
    // Each of the three lists offers all candidates, so an option is found once per list.
    EXPECT_EQ(Count(page, "<option>b</option>"), 3);
    EXPECT_NE(page.find("<select id=\"ID_KXA_S_000101\" name=\"ID_KXA_S_000101\" "
                        "kxa_turn_length=\"3\" class=\"C_KXA_INPUT_TURN\">"),
              std::string::npos);
    // The number of lists is stated on the first one only; the others have a gap in its place.
    EXPECT_NE(page.find("<select id=\"ID_KXA_S_000103\" name=\"ID_KXA_S_000103\"  class"),
              std::string::npos);
    // The connective stands between the lists, so twice for three, and the vertical setting puts
    // breaks around it.
    EXPECT_EQ(Count(page, "</select>\r\n<br>\r\n<\r\n<br>\r\n<select"), 2);
    EXPECT_NE(page.find("</select>\r\n<br>\r\n<input type=\"hidden\" id=\"ID_KXA_A_0001\""),
              std::string::npos);
    const Key key = KeyOf(page, "ID_KXA_A_0001");
    // The character codes of "020301" and "030201", two digits for each position.
    EXPECT_EQ(key.values, (Texts{"48,50,48,51,48,49", "48,51,48,50,48,49"}));
    EXPECT_EQ(key.sn, -1);
    EXPECT_EQ(Count(page, "id=\"ID_KXA_C_0001"), 1);  // one comment for the whole order
    EXPECT_EQ(KeyOf(page, "ID_KXA_A_0002").sn, 3);    // the orders took positions 1 and 2

    // Ten candidates: ten lists of ten options, twenty digits per order.
    AnswerMaterial ten;
    ten.AddAnswer([](AnswerRecord& r) {
        SetCandidates(r, ANSWER_ORDER_CHOICE, Texts(10, "x"), {});
        r.OrderAnswerCount = 1;
        r.OrderPositions[0] = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    });
    const std::string tenPage = ten.WebPage();
    // Ten lists with ten options each.
    EXPECT_EQ(Count(tenPage, "<option>x</option>"), 100);
    EXPECT_EQ(CHtmlTemplateWriter::DecodeCharCodes(KeyOf(tenPage, "ID_KXA_A_0001").values.at(0)),
              "10090807060504030201");
}

// Shows the form with one row, where any stored combination is a full answer, and with a row per
// combination, where the key's class asks for all of them.
TEST(MatchingAnswers, OneRowOrARowPerCombinationAndIdsForEveryRow) {
    struct Row {
        int all;
        int rows;
        const char* keyClass;
    };
    for (const Row& row : {Row{0, 1, ""}, Row{1, 3, "class=\"C_KXA_MATCH\""}}) {
        SCOPED_TRACE(row.all);
        AnswerMaterial m;
        m.AddAnswer([&](AnswerRecord& r) {
            // The third candidate has an empty text in group 1 but "z" in group 2, so the empty
            // text must stay as an option to keep the numbering.
            SetCandidates(r, ANSWER_MATCHING, {"a", "b", ""}, {});
            r.GroupCount = 2;
            r.CandidateText[0][1] = "x";
            r.CandidateText[1][1] = "y";
            r.CandidateText[2][1] = "z";
            r.MatchComboCount = 3;
            r.MatchCombos = {"0001", "0100", "0202"};
            r.MatchAllCombos = row.all;
        });
        m.AddAnswer(ANSWER_COMBOBOX, {"a"}, {1});
        const std::string page = m.WebPage();
        // One list per group and row: 2 x 1 or 2 x 3.
        EXPECT_EQ(Count(page, "class=\"C_KXA_INPUT_MATCH\""), 2 * row.rows);
        EXPECT_NE(
            page.find("kxa_match_col=\"2\" kxa_match_row=\"" + std::to_string(row.rows) + "\""),
            std::string::npos);
        EXPECT_EQ(Count(page, "<option>z</option>"), row.rows);
        EXPECT_EQ(Count(page, "<option></option>"), row.rows);  // the empty group-1 text
        EXPECT_EQ(Count(page, "\r\n-\r\n"), row.rows);
        // Rows are numbered only when there is more than one.
        EXPECT_EQ(page.find("\r\n1 \r\n") != std::string::npos, row.rows > 1);
        const Key key = KeyOf(page, "ID_KXA_A_0001");
        // The key is the same for both settings: all three combinations, as the codes of their
        // digits.
        EXPECT_EQ(key.values, (Texts{"48,48,48,49", "48,49,48,48", "48,50,48,50"}));
        EXPECT_NE(page.find("value=\"48,48,48,49\" length=\"3\" " + std::string(row.keyClass)),
                  std::string::npos);
        // Six ids were made either way; the next answer has the next number.
        EXPECT_NE(page.find("<select id=\"ID_KXA_S_0002\""), std::string::npos);
    }

    // No stored combination: one row, keyed by the empty first combination.
    AnswerMaterial none;
    none.AddAnswer([](AnswerRecord& r) {
        SetCandidates(r, ANSWER_MATCHING, {"a"}, {});
        r.GroupCount = 3;
        r.MatchAllCombos = 0;
    });
    const std::string page = none.WebPage(BROWSER_NETSCAPE);
    EXPECT_EQ(Count(page, "class=\"C_KXA_INPUT_MATCH\""), 3);
    // One empty value, which differs from a key without rows: that would give an empty list here.
    EXPECT_EQ(KeyOf(page, "ID_KXA_A_0001").values, Texts{""});
    EXPECT_NE(page.find("<input name=\"ID_KXA_A_0001C\" type=\"hidden\" value=\"\">"),
              std::string::npos);
}

// Calls the collectors directly, without a page, to see the values and the count they leave.
TEST(AnswerValues, OrdersAndCombinationsAsCharacterCodes) {
    PageDocument m;
    AnswerRecord r;
    r.CandidateCount = 3;
    r.OrderAnswerCount = 2;
    r.OrderPositions[0] = {2, 3, 1};
    // Positions are written as stored, without a range check: 0 gives "00" and 12 gives "12".
    r.OrderPositions[1] = {1, 0, 12};
    Texts values;
    ASSERT_TRUE(m.doc.CollectOrderValues(r, values));
    EXPECT_EQ(values, (Texts{"48,50,48,51,48,49", "48,49,48,48,49,50"}));
    EXPECT_EQ(m.doc.m_nAnswerValueCount, 2);

    r.CandidateCount = 10;
    r.OrderAnswerCount = 1;
    // The collectors append, so the list is emptied before the next call; the document's count
    // runs on.
    values.clear();
    ASSERT_TRUE(m.doc.CollectOrderValues(r, values));
    // Ten positions of two digits, those not set by this test included.
    EXPECT_EQ(CHtmlTemplateWriter::DecodeCharCodes(values[0]).size(), 20u);

    r.MatchComboCount = 2;
    r.MatchCombos[0] = "0102";
    r.MatchCombos[1] = "0001";
    values.clear();
    ASSERT_TRUE(m.doc.CollectMatchingValues(r, values));
    EXPECT_EQ(values, (Texts{"48,49,48,50", "48,48,48,49"}));
    // Two orders, one more order and two combinations all count in the same sequence.
    EXPECT_EQ(m.doc.m_nAnswerValueCount, 5);
}

}  // namespace
}  // namespace kx::testing
