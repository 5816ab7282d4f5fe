/*
 * Builds small materials, writes them as pages and checks the finished HTML, the files beside it
 * and the calls recorded by the test host. A typical case fills a SmallMaterial or a bare
 * PageDocument, adjusts the Root record, picks the kind of output with SetOutput, then writes the
 * page and searches its text. Presence is tested with find against npos, order by comparing the
 * positions found. The cases cover previews, web, FTP, P2P and Netscape pages, the buttons, and
 * what is left on disk when an image, an item or the page itself cannot be written.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

#include "constants/kx_constants.h"
#include "pagegen/page_writer_test_support.h"
#include "text/cp932.h"

namespace kx::testing {
namespace {

// The onload attribute is left open, so a test appends the handlers it expects, or just the
// closing quote for a page without any.
const std::string kBody = "<body onload=\"";
// Tests append the item's position and a closing quote; the quote keeps 2 from also matching 20 or
// 200. Counted without a position, it gives the number of items written in tag spans.
const std::string kTagSpan = "<span onclick=\"window.status='KXA_TAG#";
// Part of the settings written for the Root, so finding it tells whether the Root was walked.
const std::string kSettings = "id=\"KXA_SCRIPT_VERSION\" value=\"31004\"";

/// Root, a Unit with a Question (comment, sentence), then a Question directly under the Root.
struct SmallMaterial : PageDocument {
    // The positions are 0 Root, 1 Unit, 2 Q1, 3 comment, 4 sentence "What", 5 Q2, 6 sentence
    // "Last". The tag numbers expected in the tests are these positions, so inserting an item here
    // shifts them.
    SmallMaterial() {
        RootRecord record;
        record.ScormEnabled = 1;
        record.BackgroundImageEnabled = 1;
        // The image lies in a subfolder, so that a copy placed beside the page can be told from
        // the original.
        record.BackgroundImage = folder.MakeFile("art/back.gif", "GIF89a");
        AddRoot("Quiz", record);
        unit = Add(ITEM_UNIT, 1, "Unit A");
        q1 = AddQuestion(2, "Q1");
        comment = AddComment(3, "Why");
        AddSentence(3, "What");
        q2 = AddQuestion(1, "Q2");
        AddSentence(2, "Last");
    }
    ItemPosition unit, q1, comment, q2;
};

TEST(MaterialPage, ThePreviewInsideTheProgramIsAPlainPageOfTheCurrentContainer) {
    SmallMaterial m;
    m.app.m_bMatchTree = 1;
    // The comment is a child of Q1, so Q1 is the container shown: positions 2, 3 and 4, the three
    // spans counted below.
    m.doc.m_posCurrentItem = m.comment;
    const std::string page = m.WritePreview();
    // The preview names the image by its full path, so it needs no copy of it, and both handlers
    // stay empty because no script is loaded.
    EXPECT_NE(page.find(kBody + "\" onunload=\"\" bgcolor=\"#FFFFFF\" background=\"" +
                        m.folder.Text() + "art/back.gif\">"),
              std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find(kSettings), std::string::npos);  // the Root is not walked
    EXPECT_EQ(page.find("KXA_SEND"), std::string::npos);  // no buttons on a plain page
    // Q1's subtree only, each item in its tag span, inside one blockquote, the anchor before
    // the current item.
    EXPECT_EQ(Count(page, kTagSpan), 3);
    EXPECT_NE(page.find(kTagSpan + "2'"), std::string::npos);
    EXPECT_NE(page.find(kTagSpan + "4'"), std::string::npos);
    EXPECT_EQ(page.find(">Q2<"), std::string::npos);  // the name as a tag span holds it: the folder's drawn name may hold "Q2"
    EXPECT_EQ(Count(page, "<blockquote>"), 1);
    EXPECT_EQ(Count(page, "</blockquote>"), 1);
    EXPECT_LT(page.find("<blockquote>"), page.find(kTagSpan + "2'"));
    const std::size_t anchor = page.find("id=\"A_KXA_VIEW\"");
    ASSERT_NE(anchor, std::string::npos);
    EXPECT_GT(anchor, page.find(kTagSpan + "2'"));
    EXPECT_LT(anchor, page.find(kTagSpan + "3'"));

    // Without "Match" there is no anchor; with the Root current the whole material shows.
    m.app.m_bMatchTree = 0;
    m.doc.m_posCurrentItem = m.At(0);
    const std::string whole = m.WritePreview();
    EXPECT_EQ(whole.find("A_KXA_VIEW"), std::string::npos);
    // Positions 0 to 6: the Root counts as an item and has a span of its own.
    EXPECT_EQ(Count(whole, kTagSpan), 7);
    EXPECT_NE(whole.find(">Q2<"), std::string::npos);
    EXPECT_NE(whole.find(kSettings), std::string::npos);
    EXPECT_TRUE(m.host.calls.empty());
}

TEST(MaterialPage, TheBrowserPreviewIsScriptedAndTheAltKeyJumpsToTheCurrentItem) {
    SmallMaterial m;
    m.doc.m_posCurrentItem = m.q2;
    // Against the plain preview, the second flag is the difference here: it brings the script and
    // its load handlers and drops the tag spans.
    m.SetOutput(true, true, false, false);
    std::string page = m.WritePage("browser.htm", true);
    EXPECT_NE(page.find("<script language=\"JScript\" src=\"KXAuthorIE31004.asp\"></script>"),
              std::string::npos);
    EXPECT_NE(page.find(kBody + "kxaLoad()\" onunload=\"kxaUnLoad()\""), std::string::npos);
    EXPECT_EQ(page.find("A_KXA_VIEW"), std::string::npos);
    EXPECT_EQ(page.find(kTagSpan), std::string::npos);

    // With Alt held down, the load handler gets a jump appended and the anchor is written before
    // the current item, Q2, even though "Match" was not switched on.
    m.host.altDown = true;
    page = m.WritePage("browser.htm", true);
    EXPECT_NE(page.find(kBody + "kxaLoad();location='#A_KXA_VIEW'\""), std::string::npos);
    const std::size_t anchor = page.find("id=\"A_KXA_VIEW\"");
    // npos is the largest value of its type, so "less than npos" means found.
    EXPECT_LT(page.find("Last"), std::string::npos);
    // These two comparisons also prove presence: a missing anchor would be npos and fail the
    // first, a missing "What" would be npos and fail the second.
    EXPECT_LT(anchor, page.find(">Q2<"));
    EXPECT_GT(anchor, page.find(">What<"));
}

TEST(MaterialPage, AWebPageCopiesItsBackgroundImageAndNamesItByFileName) {
    SmallMaterial m;
    m.SetOutput(false, false, false, false, true);
    const std::string page = m.WritePage("quiz.htm");
    // Read looks in the output folder itself, while the original is in art/, so this finds the
    // copy and not the source.
    EXPECT_EQ(m.Read("back.gif"), "GIF89a");
    EXPECT_NE(page.find("bgcolor=\"#FFFFFF\" background=\"back.gif\">"), std::string::npos);
    EXPECT_NE(page.find("id=\"KXA_BODY_IMAGE\" value=\"back.gif\""), std::string::npos);
    // The form and the buttons: SCORM asks for the abort button.
    EXPECT_NE(page.find("<form name=\"KXA_FORM\" id=\"KXA_FORM\" action=\"#\" onsubmit=\"return false\" >"),
              std::string::npos);
    EXPECT_NE(page.find("id=\"KXA_SEND\" value=\"" + Cp932Literal(u8"解答を送信する") + "\""),
              std::string::npos);
    EXPECT_NE(page.find("id=\"KXA_ABORT\" value=\"" + Cp932Literal(u8"解答を中断する") + "\""),
              std::string::npos);
    // The scoring button is absent because the Root record leaves ShowRightWrong off; ScormEnabled
    // alone brings only the abort button.
    EXPECT_EQ(page.find("KXA_END"), std::string::npos);
    EXPECT_NE(page.find("id=\"KXA_STATUS_SCORM\" value=\"1\""), std::string::npos);
    EXPECT_NE(page.find("id=\"KXA_STANDARD_TYPE\" value=\"0\""), std::string::npos);

    // The structure information of the page.
    const CStructureInfo& info = m.doc.m_structureInfo;
    EXPECT_EQ(info.m_strPageFileName, "quiz.htm");
    EXPECT_EQ(info.m_strTitle, "Quiz");
    EXPECT_EQ(info.m_strMasteryScore, "0");
    EXPECT_EQ(info.m_strMaxTimeAllowed, "");
    EXPECT_EQ(info.m_mediaFiles, (std::vector<std::string>{"back.gif", ""}));
    // The image was copied at once, so nothing is queued; the FTP case below is the opposite.
    EXPECT_TRUE(m.doc.m_outputPaths.empty());
}

TEST(MaterialPage, AnFtpPageQueuesItsBackgroundImageInsteadOfCopyingIt) {
    SmallMaterial m;
    RootRecord root;
    m.doc.GetRootRecord(0, root);
    // The path as stored in the Root record, which is what the queue must hold: the source file
    // and not the bare name used in the page.
    const std::string image = root.BackgroundImage.str();
    m.SetOutput(false, false, true, false);
    const std::string page = m.WritePage("ftp.htm");
    EXPECT_EQ(m.doc.m_outputPaths, std::vector<std::string>{image});
    EXPECT_EQ(m.Read("back.gif"), "");
    EXPECT_NE(page.find("background=\"back.gif\">"), std::string::npos);
}

TEST(MaterialPage, AP2PPageHidesItsFormBehindTheLogOn) {
    SmallMaterial m;
    // The record is fetched, changed and stored back, so the image and the SCORM flag set by
    // SmallMaterial stay in force.
    RootRecord root;
    m.doc.GetRootRecord(0, root);
    root.BackgroundColorEnabled = 1;
    // The low byte is red: 0x123456 has red 56, green 34 and blue 12, hence "#563412" in the
    // settings below.
    root.BackgroundColor = 0x123456;
    root.DisableAutoComplete = 1;
    root.AllowRerun = 1;
    root.UseUserNamePrefix = 1;
    root.UserNamePrefix = "s";
    m.doc.SetRootRecord(0, root);
    m.profile.WriteString("P2P", "Computer", "server");
    m.SetOutput(false, false, false, true);
    const std::string page = m.WritePage("p2p.htm");
    // The body starts white and without an image, although the Root has both a colour and an
    // image; the chosen colour travels in the hidden KXA_BODY_COLOR setting instead.
    EXPECT_NE(page.find("bgcolor=\"#FFFFFF\" background=\"\">"), std::string::npos);
    EXPECT_NE(page.find("onsubmit=\"return false\" style=\"display:none\">"), std::string::npos);
    EXPECT_NE(page.find("id=\"KXA_BODY_COLOR\" value=\"#563412\""), std::string::npos);
    EXPECT_NE(page.find("id=\"KXA_P2P_DB_COMPUTER\" value=\"server\""), std::string::npos);
    // Only the computer was put in the profile, so this user name is the default. The empty
    // password on the next line still gets its element, since a user is present.
    EXPECT_NE(page.find("id=\"KXA_P2P_DB_USER\" value=\"KXAUser\""), std::string::npos);
    EXPECT_NE(page.find("id=\"KXA_P2P_DB_PASSWORD\" value=\"\""), std::string::npos);
    EXPECT_NE(page.find("id=\"KXA_P2P_PREFIX\" value=\"s\""), std::string::npos);
    EXPECT_NE(page.find("id=\"KXA_P2P_REPEAT\" value=\"1\""), std::string::npos);
    // ScormEnabled is still 1 in the record, yet a P2P page reports 0.
    EXPECT_NE(page.find("id=\"KXA_STATUS_SCORM\" value=\"0\""), std::string::npos);
    // The log-on has to stand outside the form, because the form is hidden with display:none and
    // would hide it too.
    EXPECT_LT(page.find("</form>"), page.find("id=\"KXA_P2P_LOGON\""));
    EXPECT_EQ(Count(page, "AUTOCOMPLETE=\"off\""), 2);
    EXPECT_EQ(m.Read("back.gif"), "GIF89a");  // copied beside the page all the same
}

TEST(MaterialPage, UnitsIndentTheirItemsUntilTheNextUnit) {
    PageDocument m;
    m.AddRoot("T");
    m.Add(ITEM_UNIT, 1, "U1");
    m.AddSentence(2, "in U1");
    m.AddQuestion(1, "Q after U1");  // still inside U1's blockquote
    m.Add(ITEM_UNIT, 1, "U2");
    m.Add(ITEM_UNIT, 2, "U2.1");
    m.AddSentence(3, "deep");
    m.Add(ITEM_UNIT, 1, "U3");
    m.SetOutput(false, false, false, false);
    const std::string page = m.WritePage("units.htm");
    // A Unit closes all open quotes and opens as many as its level. U1 and U2 at level 1 give one
    // pair each, U2.1 at level 2 gives two nested ones, and U3 closes both and opens one: five
    // opening tags for four Units.
    const std::string quotes =
        "<blockquote>\r\n</blockquote>\r\n<blockquote>\r\n</blockquote>\r\n"
        "<blockquote>\r\n<blockquote>\r\n</blockquote>\r\n</blockquote>\r\n<blockquote>\r\n"
        "</blockquote>\r\n";
    std::string seen;
    // Searching for "blockquote>" hits opening and closing tags alike, and rfind steps back to the
    // "<" of either. The tag name with its bracket has 11 characters, so at + 13 takes the line
    // break along, which the expected text contains.
    for (std::size_t at = 0; (at = page.find("blockquote>", at)) != std::string::npos; ++at) {
        seen += page.substr(page.rfind('<', at), at + 13 - page.rfind('<', at));
    }
    EXPECT_EQ(seen, quotes);
    // The first closing tag is the one U2 causes, so a Question at the Unit's own level does not
    // end the indentation.
    EXPECT_LT(page.find("Q after U1"), page.find("</blockquote>"));
}

TEST(MaterialPage, ThePreviewStopsAfter200Items) {
    PageDocument m;
    m.AddRoot("Long");
    // 249 lines and the Root make 250 items, well past the limit. The Root counts towards the 200,
    // so the last position shown is 199.
    for (int i = 1; i < 250; ++i) m.AddCount(ITEM_LINE, 1, 1);
    m.doc.m_posCurrentItem = m.At(0);
    const std::string page = m.WritePreview();
    EXPECT_EQ(Count(page, kTagSpan), 200);
    EXPECT_NE(page.find(kTagSpan + "199'"), std::string::npos);
    EXPECT_EQ(page.find(kTagSpan + "200'"), std::string::npos);
}

TEST(MaterialPage, AMaterialWithoutQuestionsEndsWithTheNextButton) {
    PageDocument m;
    RootRecord root;
    // SCORM and right-or-wrong marks would bring the abort and scoring buttons on a page with
    // Questions; here both must stay away.
    root.ScormEnabled = 1;
    root.BorderScore1 = 60;
    root.ShowRightWrong = 1;
    m.AddRoot("Reading", root);
    m.AddSentence(1, "Text");
    m.SetOutput(false, false, false, false);
    const std::string page = m.WritePage("reading.htm");
    EXPECT_NE(page.find("id=\"KXA_SEND\" value=\"" + Cp932Literal(u8"終了して次へ") + "\""),
              std::string::npos);
    EXPECT_EQ(page.find("KXA_ABORT"), std::string::npos);
    EXPECT_EQ(page.find("KXA_END"), std::string::npos);
    // 48 is the character code of "0": the border score of 60 is not passed on when there is no
    // Question to score. The status below is coded the same way, 49 being "1".
    EXPECT_NE(page.find("id=\"KXA_BORDER_POINT1\" value=\"48\""), std::string::npos);
    EXPECT_NE(page.find("id=\"KXA_STATUS1\" value=\"49\""), std::string::npos);
}

TEST(MaterialPage, TheScoringButtonComesWithRightOrWrongMarks) {
    PageDocument m;
    RootRecord root;
    root.ShowRightWrong = 1;
    root.ShowResults = 1;
    m.AddRoot("Q", root);
    m.AddQuestion(1, "Q1");
    m.SetOutput(false, false, false, false);
    const std::string page = m.WritePage("marks.htm");
    EXPECT_NE(page.find("id=\"KXA_RESULT\""), std::string::npos);
    EXPECT_NE(page.find("id=\"KXA_END\" value=\"" + Cp932Literal(u8"解答を採点する") + "\""),
              std::string::npos);
    // The result element has to come ahead of the scoring button in the page.
    EXPECT_LT(page.find("id=\"KXA_RESULT\""), page.find("id=\"KXA_END\""));
}

TEST(MaterialPage, APageThatCannotBeCreatedIsReportedAndTheNextOneWritten) {
    SmallMaterial m;
    RootRecord root;
    m.doc.GetRootRecord(0, root);
    root.BackgroundImageEnabled = 0;  // its copy would fail first
    m.doc.SetRootRecord(0, root);
    m.SetOutput(false, false, false, false);
    // The folder "missing" does not exist, so the page file cannot be created; the failure is
    // returned as 1 and reported once, with the full path in the message.
    EXPECT_EQ(m.doc.WriteMaterialPage(m.folder.Text() + "missing/quiz.htm", false, false), 1);
    ASSERT_EQ(m.host.calls.size(), 1u);
    EXPECT_EQ(m.host.calls[0].kind, RecordingDocumentHost::CallKind::ShowMessage);
    EXPECT_NE(m.host.calls[0].text.find(m.folder.Text() + "missing/quiz.htm"), std::string::npos);

    // The document's own writer: no preview path, then a good one.
    m.app.SetPreviewFilePath("");
    // The preview path is set first and the writer rebuilt after it, both here and for the good
    // path below, so that each attempt runs with a writer made for the current path.
    m.doc.RecreatePageWriter(BROWSER_IE);
    m.SetOutput(true, false, false, false);
    EXPECT_EQ(m.doc.WriteMaterialPage("", true, false), 1);
    EXPECT_EQ(m.host.calls.size(), 2u);
    m.app.SetPreviewFilePath(m.folder.Text() + "preview.htm");
    m.doc.RecreatePageWriter(BROWSER_IE);
    EXPECT_NE(m.WritePreview().find("</html>"), std::string::npos);
}

/// A document whose Comment items cannot be written.
struct FailingCommentsDocument : CKXAuthorDoc {
    using CKXAuthorDoc::CKXAuthorDoc;
    // Any item writer signals failure by a non-zero result; this one writes nothing and fails at
    // once.
    int FailItem(CHtmlTemplateWriter*, ItemPosition) { return 1; }
};

TEST(MaterialPage, AnItemThatCannotBeWrittenLeavesTheLastPageInPlace) {
    SmallMaterial m;
    FailingCommentsDocument failing(m.app);
    // The document under test gets the same items, records and strings as SmallMaterial, and
    // shares its app, so its preview lands in the same preview.htm that m.Read looks at.
    failing.m_items = m.doc.m_items;
    failing.m_records = m.doc.m_records;
    failing.m_materialStrings = m.doc.m_materialStrings;
    // Fills the table of item writers. It has to run before the Comment entry is replaced below,
    // or it would put the regular writer back.
    failing.InstallItemWriters();
    failing.m_bOutPreview = 1;

    EXPECT_EQ(failing.WriteMaterialPage("", true, false), 0);
    const std::string complete = m.Read("preview.htm");
    EXPECT_NE(complete.find("Why"), std::string::npos);

    // A pointer to a member of the derived class does not convert to one of the base by itself,
    // hence the cast. The call is valid because the object it runs on is a
    // FailingCommentsDocument.
    failing.m_pfnWriteItem[ITEM_COMMENT] =
        static_cast<CKXAuthorDoc::WriteItemFn>(&FailingCommentsDocument::FailItem);
    EXPECT_EQ(failing.WriteMaterialPage("", true, false), 1);
    // Unlike a page that cannot be created, a failing item is only returned, without a message.
    EXPECT_TRUE(m.host.calls.empty());
    // The whole text is compared: a preview broken off halfway must not replace or shorten the
    // earlier one.
    EXPECT_EQ(m.Read("preview.htm"), complete);

    failing.m_pfnWriteItem[ITEM_COMMENT] = nullptr;  // an empty entry is passed over
    EXPECT_EQ(failing.WriteMaterialPage("", true, false), 0);
    const std::string without = m.Read("preview.htm");
    EXPECT_EQ(without.find("Why"), std::string::npos);
    EXPECT_NE(without.find("What"), std::string::npos);
}

TEST(MaterialPage, ABackgroundImageThatCannotBeCopiedStopsThePage) {
    SmallMaterial m;
    m.folder.MakeFile("out/page.htm", "OLD");
    // A directory takes the name the image should get, so the copy fails even though the user
    // agrees to overwrite.
    std::filesystem::create_directories(NativePath(m.folder.Text() + "out/back.gif"));
    m.host.overwriteAnswers.push_back(OverwriteAnswer::Yes);
    m.SetOutput(false, false, false, false);
    EXPECT_EQ(m.doc.WriteMaterialPage(m.folder.Text() + "out/page.htm", false, false), 1);
    const auto messages = m.host.CallsOf(RecordingDocumentHost::CallKind::ShowMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find(Cp932Literal(u8"ファイル 'back.gif' のコピーに失敗しました。")), std::string::npos);
    // The image is copied before the page is replaced, so the failure leaves the earlier page as
    // it was.
    EXPECT_EQ(m.Read("out/page.htm"), "OLD");
}

/// A folder whose names cannot be read (here a link to itself) holds no name known to be free:
/// the save stops with a message before it places a file, and never tries names without end.
TEST(MaterialPage, AFolderWhoseNamesCannotBeReadStopsThePage) {
    SmallMaterial m;
    const std::string out = m.folder.Text() + "loop";
    std::filesystem::create_directory_symlink("loop", NativePath(out));
    m.SetOutput(false, false, false, false);
    // The save runs in a child process because a regression could loop for ever: the alarm then
    // kills the child after 20 seconds and the test fails instead of hanging. The child leaves by
    // _exit, which runs no destructors and no exit handlers of the test program.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        const bool stopped = m.doc.WriteMaterialPage(out + "/page.htm", false, false) == 1;
        // The recorded calls exist only in the child's copy of m, so they are checked there and
        // reach the parent as the exit code.
        const auto messages = m.host.CallsOf(RecordingDocumentHost::CallKind::ShowMessage);
        const bool told = messages.size() == 1 &&
                          messages[0].text == Cp932Literal(u8"フォルダの内容を読み込めませんでした。") + "\n\n" + out + "/";
        ::_exit(stopped && told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by the alarm has not exited normally, so WIFEXITED is false and the raw
    // status is printed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(MaterialPage, TheEmptyPageIsAPlainDummy) {
    SmallMaterial m;
    // The colour has red in its low byte: E0, D0, C0 become "#E0D0C0" in the body tag.
    m.host.windowColor = 0x00C0D0E0;
    // The path given is not used: the dummy goes to the preview file, and the last check makes
    // sure no file of that name appears.
    EXPECT_EQ(m.doc.WriteEmptyPage("ignored.htm"), 0);
    const std::string page = m.Read("preview.htm");
    EXPECT_NE(page.find("<title>Dummy!!</title>"), std::string::npos);
    EXPECT_NE(page.find(kBody + "\" onunload=\"\" bgcolor=\"#E0D0C0\" background=\"\">"),
              std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find("Quiz"), std::string::npos);
    EXPECT_EQ(page.find("KXA_SEND"), std::string::npos);
    EXPECT_EQ(m.Read("ignored.htm"), "");
}

TEST(MaterialPage, KeepingTheExistingBackgroundImageStillWritesThePage) {
    SmallMaterial m;
    // The material's own earlier background beside its earlier page.
    m.folder.MakeFile("quiz.htm", "<html><head>" + KXAUTHOR_GENERATOR_MARK + "</head><body background=\"back.gif\">");
    m.folder.MakeFile("back.gif", "old");
    // A single answer is supplied; refusing the copy is not an error, and the page goes on to name
    // the file already there.
    m.host.overwriteAnswers = {OverwriteAnswer::NoToAll};
    m.SetOutput(false, false, false, false);
    const std::string page = m.WritePage("quiz.htm");
    EXPECT_EQ(m.Read("back.gif"), "old");
    EXPECT_EQ(m.doc.m_nOverwriteMode, 0);
    EXPECT_NE(page.find("background=\"back.gif\">"), std::string::npos);
}

TEST(MaterialPage, ANetscapePageUsesItsOwnTemplateAndRunTime) {
    SmallMaterial m;
    m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    m.SetOutput(false, false, false, false);
    const std::string page = m.WritePage("nn.htm");
    EXPECT_NE(page.find("<script language=\"JavaScript\" src=\"KXAuthorNN31004.asp\"></script>"),
              std::string::npos);
    // The settings block writes this section for Internet Explorer only, whereas the script
    // version below is written for both browsers.
    EXPECT_EQ(page.find("KXA_NAME2"), std::string::npos);  // Internet Explorer only
    EXPECT_NE(page.find("KXA_SCRIPT_VERSION"), std::string::npos);
}

}  // namespace
}  // namespace kx::testing
