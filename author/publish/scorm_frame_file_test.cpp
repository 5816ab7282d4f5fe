// The SCORM frame file and the CMI page: their texts byte for byte, their names, and the files
// written, replaced and refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "document/scratch_folder.h"
#include "publish/scorm_frame_file.h"
#include "publish/scorm_test_support.h"

namespace kx::testing {
namespace {

// Captions and titles reach the program as CP932, so the test values are converted too. The
// expected pages below contain the same Japanese text and must match it in bytes.
const std::string CAPTION = Cp932Literal(u8"終了して次へ");
const std::string TITLE = Cp932Literal(u8"KX SCORM フレーム");

// The server's frame page for alias "/kxwbt", page lesson.htm and browser 0. It is spelled out
// instead of being built from the program's constants, so a change to one of those shows up as a
// difference. The "%%" of the template has to arrive here as a single percent sign.
const std::string WBT_FRAME_IE = CrLfLines({
    u8"<%@ Language=JScript %>",
    u8"",
    u8R"(<!--#include virtual="/kxwbt/Inc/Velori.asp"-->)",
    u8R"(<!--#include virtual="/kxwbt/Inc/GetBaseURL.asp"-->)",
    u8"",
    u8"<html>",
    u8"",
    u8R"(<script language="JavaScript">)",
    u8"// <!--",
    u8"",
    u8R"(var contentsPage="<%=GetBaseURL()%>lesson.htm";)",
    u8"",
    u8"// -->",
    u8"</script>",
    u8"",
    u8"<head>",
    u8R"(<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS">)",
    u8R"(<meta name="GENERATOR" content="Kexomind Author">)",
    u8"<title>KX SCORM フレーム</title>",
    u8R"(<frame name="contents" src="lesson.htm">)",
    u8"</head>",
    u8"",
    u8R"(<frameset rows="*,32">)",
    u8"\t<frame name=\"contents\" src=\"\">",
    u8"\t<frameset cols=\"*,1\">",
    u8"\t\t<frame name=\"KXCMI\" src=\"KXCMI_PP.htm\">",
    u8"\t\t<frame name=\"API\" scrolling=\"no\" noresize target=\"main\" src=\"<%=BASE_ALIAS%>CBT_API.asp\" marginwidth=\"0\" marginheight=\"0\">",
    u8"\t</frameset>",
    u8"\t<noframes>",
    u8"\t<body>",
    u8"\t<p>このページにはフレームが使用されていますが、お使いのブラウザではサポートされていません。</p>",
    u8"\t</body>",
    u8"\t</noframes>",
    u8"</frameset>",
    u8"",
    u8"</html>",
});

// The plain frame set for browser 1, with 42 in the rows. It has no server script and no alias,
// and the contents frame points straight at the page.
const std::string STANDARD_FRAME_NN = CrLfLines({
    u8"<html>",
    u8"",
    u8"<head>",
    u8R"(<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS">)",
    u8R"(<meta name="GENERATOR" content="Kexomind Author">)",
    u8"<title>KX SCORM フレーム</title>",
    u8"</head>",
    u8"",
    u8R"(<frameset rows="*,42">)",
    u8"\t<frame name=\"contents\" src=\"lesson.htm\">",
    u8"\t<frame name=\"KXCMI\" scrolling=\"no\" src=\"KXCMI_PP.htm\">",
    u8"\t<noframes>",
    u8"\t<body>",
    u8"\t<p>このページにはフレームが使用されていますが、お使いのブラウザではサポートされていません。</p>",
    u8"\t</body>",
    u8"\t</noframes>",
    u8"</frameset>",
    u8"",
    u8"</html>",
});

// The CMI page for browser 0 and project type 1. The caption appears twice in the send button, as
// value and as title, and the last hidden field carries the project type.
const std::string CMI_IE_TYPE1 = CrLfLines({
    u8"<html>",
    u8"",
    u8"<head>",
    u8R"(<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS">)",
    u8"<title>KX SCORM ファイル</title>",
    u8R"(<script language="JScript" src="KXAuthorIE31004.asp"></script>)",
    u8"</head>",
    u8"",
    u8R"(<body bgcolor="#000000">)",
    u8R"(<div style="position:absolute; top:0; left:0;">)",
    u8R"(<input id="KxaSendButton" type="button" value="終了して次へ" name="B1" title="終了して次へ" onclick='document.all("KxaSendButton").enablement = "disabled"; document.all("KxaSendButton").disabled = true; sendToLMS(0, "00:00:00", 5, "", "", true);'>)",
    u8R"(<input id="KxaCloseButton" type="button" value="閉じる" name="B1" title="閉じる" onclick='top.window.close();'>)",
    u8R"(<input id="ID_KXA_SCORM_ENABLE" type="hidden" value="1">)",
    u8R"(<input id="ID_KXA_STANDARD_TYPE" type="hidden" value="1">)",
    u8"</div>",
    u8"</body>",
    u8"",
    u8"</html>",
});

// The CMI page for browser 1 and project type 2. A form takes the place of the div, the caption
// appears once, and the last hidden field holds 2.
const std::string CMI_NN_TYPE2 = CrLfLines({
    u8"<html>",
    u8"",
    u8"<head>",
    u8R"(<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS">)",
    u8"<title>KX SCORM ファイル</title>",
    u8R"(<script language="JavaScript" src="KXAuthorNN31004.asp"></script>)",
    u8"</head>",
    u8"",
    u8R"(<body bgcolor="#000000">)",
    u8R"(<form name="KXAFormMain" id="KXAFormMain">)",
    u8R"(<input name="KxaSendButton" id="KxaSendButton" type="button" value="終了して次へ" onclick='if(document_all("KxaSendButton").value != ""){document_all("KxaSendButton").value = ""; sendToLMS(0, "00:00:00", 5, "", "", true);}'>)",
    u8R"(<input name="KxaCloseButton" id="KxaCloseButton" type="button" value="閉じる" onclick='top.window.close();'>)",
    u8R"(<input name="ID_KXA_SCORM_ENABLE" id="ID_KXA_SCORM_ENABLE" type="hidden" value="1">)",
    u8R"(<input name="ID_KXA_STANDARD_TYPE" id="ID_KXA_STANDARD_TYPE" type="hidden" value="2">)",
    u8"</form>",
    u8"</body>",
    u8"",
    u8"</html>",
});

TEST(ScormFrameFileTest, TextsByProjectTypeAndBrowser) {
    EXPECT_EQ(ScormFrameFileText("lesson.htm", TITLE, "/kxwbt", 0, 0), WBT_FRAME_IE);
    // Types 0 and 1 share one frame page, so the same text is expected for both.
    EXPECT_EQ(ScormFrameFileText("lesson.htm", TITLE, "/kxwbt", 1, 0), WBT_FRAME_IE);
    // The alias is given a telling value to show that the plain frame set leaves it out.
    EXPECT_EQ(ScormFrameFileText("lesson.htm", TITLE, "/unused", 2, 1), STANDARD_FRAME_NN);
    EXPECT_EQ(ScormCmiPageText(CAPTION, 1, 0), CMI_IE_TYPE1);
    EXPECT_EQ(ScormCmiPageText(CAPTION, 2, 1), CMI_NN_TYPE2);

    // Netscape: a bottom frame of 42 pixels for the server's frame page too.
    std::string wbtNn = WBT_FRAME_IE;
    // Only the row height may differ between the browsers, so the expected text is the other page
    // with these four characters exchanged.
    wbtNn.replace(wbtNn.find("*,32"), 4, "*,42");
    EXPECT_EQ(ScormFrameFileText("lesson.htm", TITLE, "/kxwbt", 0, 1), wbtNn);
}

TEST(ScormFrameFileTest, ArgumentsGoInAsTyped) {
    // Holds a placeholder, a quote, a tag and a doubled percent sign. If inserted text were
    // scanned again, "%s" would be filled and "%%" would shrink to one sign; if it were escaped,
    // the quote and the tag would change.
    const std::string odd = "a%s\"<b>%%";
    // The same text serves as page name, title and alias, so one call tests all three places.
    const std::string frame = ScormFrameFileText(odd, odd, odd, 0, 0);
    EXPECT_NE(frame.find("virtual=\"" + odd + "/Inc/Velori.asp\""), std::string::npos);
    EXPECT_NE(frame.find("<%=GetBaseURL()%>" + odd + "\";"), std::string::npos);
    EXPECT_NE(frame.find("<title>" + odd + "</title>"), std::string::npos);
    const std::string cmi = ScormCmiPageText(odd, 0, 0);
    // The caption passes through two rounds of formatting on the Internet Explorer page, first
    // into the button's attributes and then into the line, and has to come out unchanged from
    // both.
    EXPECT_NE(cmi.find("value=\"" + odd + "\" name=\"B1\" title=\"" + odd + "\" onclick"), std::string::npos);
}

// Covers an empty page name for both kinds of project, a name with two dots and one with no
// extension. In CP932 the second byte of 表 is the code of a backslash, so a search for separators
// byte by byte would cut that name in the middle.
TEST(ScormFrameFileTest, FrameFileNames) {
    const struct {
        std::string page;
        int type;
        std::string expected;
    } cases[] = {
        {"lesson.htm", 2, "lesson_Frame.htm"}, {"lesson.htm", 0, "CBTFrame.asp"},
        {"lesson.htm", 1, "CBTFrame.asp"},     {"", 2, ""},
        {"", 0, "CBTFrame.asp"},               {"a.b.html", 2, "a.b_Frame.htm"},
        {"noext", 2, "noext_Frame.htm"},       {Cp932Literal(u8"表.htm"), 2, Cp932Literal(u8"表_Frame.htm")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page + " " + std::to_string(c.type));
        EXPECT_EQ(ScormFrameFileName(c.page, c.type), c.expected);
    }
}

TEST(ScormFrameFileTest, FilesReplaceOldOnesInThePagesFolder) {
    ScratchFolder folder;
    // Old files under both names make the first write a replacement instead of a new file.
    folder.MakeFile("CBTFrame.asp", "old frame");
    folder.MakeFile("KXCMI_PP.htm", "old cmi");
    ASSERT_EQ(WriteScormFrameFiles(folder.Text(), "lesson.htm", "CBTFrame.asp", TITLE, CAPTION, "/kxwbt", 0, 0), 0);
    EXPECT_EQ(ReadFileBytes(folder.Text() + "CBTFrame.asp"), WBT_FRAME_IE);
    EXPECT_EQ(ReadFileBytes(folder.Text() + "KXCMI_PP.htm"), ScormCmiPageText(CAPTION, 0, 0));

    // The name with the backslash byte is used for a real file here, so the check for a plain file
    // name must not take that byte for a separator.
    const std::string frameName = Cp932Literal(u8"表_Frame.htm");
    // The second write replaces the CMI page of the first with the one for Netscape and type 2.
    // CBTFrame.asp stays, because the frame file now has another name.
    ASSERT_EQ(WriteScormFrameFiles(folder.Text(), "lesson.htm", frameName, TITLE, CAPTION, "", 2, 1), 0);
    EXPECT_EQ(ReadFileBytes(folder.Text() + frameName), STANDARD_FRAME_NN);
    EXPECT_EQ(ReadFileBytes(folder.Text() + "KXCMI_PP.htm"), CMI_NN_TYPE2);
    // The full listing also shows that no temporary file is left behind.
    EXPECT_EQ(FolderNames(folder.Text()),
              (std::vector<std::string>{"CBTFrame.asp", "KXCMI_PP.htm", ToUtf8(frameName)}));
}

TEST(ScormFrameFileTest, NamesThatWouldLeaveTheFolderAreRefused) {
    ScratchFolder parent;
    const std::string folder = parent.Text() + "pages/";
    // The folder has to exist, or every case would return -1 for that reason and the name check
    // would not be tested.
    std::filesystem::create_directory(NativePath(folder));
    // The length 3 is needed for the last name, since a string built from the literal alone would
    // end at the null and become the acceptable name "a".
    const std::string names[] = {"../x.htm", "sub/x.htm", "..\\x.htm", "..", ".", "", std::string("a\0b", 3)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WriteScormFrameFiles(folder, "lesson.htm", name, TITLE, CAPTION, "/kxwbt", 2, 0), -1);
    }
    // Here the file name is fine and only the empty folder causes the refusal.
    EXPECT_EQ(WriteScormFrameFiles("", "lesson.htm", "CBTFrame.asp", TITLE, CAPTION, "/kxwbt", 0, 0), -1);
    // The parent is checked as well because "../x.htm" would have landed there.
    EXPECT_EQ(FolderNames(parent.Text()), std::vector<std::string>{"pages"});
    EXPECT_TRUE(FolderNames(folder).empty());
}

TEST(ScormFrameFileTest, FailedWritesKeepWhatWasThere) {
    ScratchFolder folder;
    // A missing folder: nothing written.
    EXPECT_EQ(WriteScormFrameFiles(folder.Text() + "missing/", "a.htm", "CBTFrame.asp", TITLE, CAPTION, "/kxwbt", 0, 0), -1);
    // The CMI page cannot be replaced: the frame file written first stays.
    std::filesystem::create_directory(NativePath(folder.Text() + "KXCMI_PP.htm"));
    EXPECT_EQ(WriteScormFrameFiles(folder.Text(), "a.htm", "a_Frame.htm", TITLE, CAPTION, "/kxwbt", 2, 0), -1);
    // The alias differs from the one written, "/kxwbt", but this makes no difference for type 2.
    EXPECT_EQ(ReadFileBytes(folder.Text() + "a_Frame.htm"), ScormFrameFileText("a.htm", TITLE, "", 2, 0));
    // The blocking folder and the frame file are all that remains, so the failed write left no
    // temporary file.
    EXPECT_EQ(FolderNames(folder.Text()), (std::vector<std::string>{"KXCMI_PP.htm", "a_Frame.htm"}));
}

}  // namespace
}  // namespace kx::testing
