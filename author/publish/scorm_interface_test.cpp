// The SCORM interface put into a plain HTML page: the inserted texts byte for byte, where they
// go, the pages refused, and the file with its backup.
#include <gtest/gtest.h>

#include <filesystem>

#include "document/scratch_folder.h"
#include "publish/scorm_interface.h"
#include "publish/scorm_test_support.h"

namespace kx::testing {
namespace {

// In code page 932, like the page bytes it is compared with.
const std::string CAPTION = Cp932Literal(u8"終了して次へ");

// Each closing tag stands on its own line and ends with CR LF, so the inserted texts start and end
// at line breaks.
const std::string PLAIN_PAGE =
    "<html>\r\n<head>\r\n<title>Lesson</title>\r\n</head>\r\n<body>\r\n<p>Text</p>\r\n</body>\r\n</html>\r\n";

// The expected head lines are spelled out here rather than taken from scorm_texts.h, so a changed
// text or run-time page name shows up as a failure.
const std::string IE_HEAD = "<script language=\"JScript\" src=\"KXAuthorIE31004.asp\"></script>\r\n";
const std::string NN_HEAD = "<script language=\"JavaScript\" src=\"KXAuthorNN31004.asp\"></script>\r\n";

/// The Internet Explorer block with the caption "終了して次へ" and the project type as its last
/// hidden value.
std::string IeBlock(char type) {
    // The close button and the enable field form one string because they share a line in the page;
    // splitting them would add a CR LF that the block does not have.
    std::string block = CrLfLines({
        u8"<!-- TAVRIN SCORM Interface -->",
        u8"<form name=\"KXAFormMain\" id=\"KXAFormMain\">",
        u8"<hr>",
        u8R"(<input id="KxaSendButton" type="button" value="終了して次へ" name="B1" title="終了して次へ" onclick='document.all("KxaSendButton").enablement = "disabled"; document.all("KxaSendButton").disabled = true; sendToLMS(0, "00:00:00", 5, "", "", true);'>)",
        u8R"(<input id="KxaCloseButton" type="button" value="閉じる" name="B1" title="閉じる" onclick='top.window.close();'><input id="ID_KXA_SCORM_ENABLE" type="hidden" value="1">)",
        u8R"(<input id="ID_KXA_STANDARD_TYPE" type="hidden" value="0">)",
        u8"</form>",
    });
    // The search text occurs once, since the enable field holds "1". The 7 skips value=" and lands
    // on the digit, so type must be a single character.
    block[block.find("value=\"0\">")+ 7] = type;
    return block;
}

std::string NnBlock(char type) {
    // Differs from the Internet Explorer block in more than the script: the inputs carry a name
    // equal to their id, and there is no title attribute.
    std::string block = CrLfLines({
        u8"<!-- TAVRIN SCORM Interface -->",
        u8"<form name=\"KXAFormMain\" id=\"KXAFormMain\">",
        u8"<hr>",
        u8R"(<input name="KxaSendButton" id="KxaSendButton" type="button" value="終了して次へ" onclick='if(document_all("KxaSendButton").value != ""){document_all("KxaSendButton").value = ""; sendToLMS(0, "00:00:00", 5, "", "", true);}'>)",
        u8R"(<input name="KxaCloseButton" id="KxaCloseButton" type="button" value="閉じる" onclick='top.window.close();'><input name="ID_KXA_SCORM_ENABLE" id="ID_KXA_SCORM_ENABLE" type="hidden" value="1">)",
        u8R"(<input name="ID_KXA_STANDARD_TYPE" id="ID_KXA_STANDARD_TYPE" type="hidden" value="0">)",
        u8"</form>",
    });
    // Same one-digit replacement as in IeBlock, again on the last hidden field.
    block[block.find("value=\"0\">") + 7] = type;
    return block;
}

// PLAIN_PAGE with both texts in place: head directly before the closing head tag, block after the
// CR LF that follows the closing body tag.
std::string Processed(const std::string& head, const std::string& block) {
    return "<html>\r\n<head>\r\n<title>Lesson</title>\r\n" + head + "</head>\r\n<body>\r\n<p>Text</p>\r\n</body>\r\n" +
           block + "</html>\r\n";
}

TEST(ScormInterfaceTest, InsertedTextsByBrowserAndProjectType) {
    // Two browsers times three project types. The type should change just the one hidden digit,
    // and the browser both inserted texts.
    const struct {
        int browser;
        int type;
        std::string expected;
    } cases[] = {
        {0, 0, Processed(IE_HEAD, IeBlock('0'))}, {0, 1, Processed(IE_HEAD, IeBlock('1'))},
        {0, 2, Processed(IE_HEAD, IeBlock('2'))}, {1, 0, Processed(NN_HEAD, NnBlock('0'))},
        {1, 1, Processed(NN_HEAD, NnBlock('1'))}, {1, 2, Processed(NN_HEAD, NnBlock('2'))},
    };
    // The trace names the failing pair, since the long page texts are hard to tell apart in a
    // failure message.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "browser " << c.browser << ", type " << c.type);
        const ScormComposition got = ComposeScormInterface(PLAIN_PAGE, CAPTION, c.type, c.browser);
        EXPECT_EQ(got.result, SCORM_INSERTED);
        EXPECT_EQ(got.text, c.expected);
    }
}

TEST(ScormInterfaceTest, CaptionGoesInAsTyped) {
    // Holds a quote, a tag, both placeholder spellings and a lone percent sign at the end. It must
    // come out unescaped, and its "%s" and "%d" must not be filled in as if they belonged to the
    // template.
    const std::string caption = "a\"<b> %s %d 100%";
    const std::string ie = ScormBodyBlock(0, caption, 0);
    // This caption passes through two rounds of formatting and must appear twice, in value and in
    // title.
    EXPECT_NE(ie.find("value=\"" + caption + "\" name=\"B1\" title=\"" + caption + "\" onclick"),
              std::string::npos);
    EXPECT_NE(ScormBodyBlock(1, caption, 0).find("value=\"" + caption + "\" onclick"), std::string::npos);
    // An empty caption gives a send button with an empty value.
    EXPECT_NE(ScormBodyBlock(1, "", 0).find("type=\"button\" value=\"\" onclick"), std::string::npos);
}

TEST(ScormInterfaceTest, WhereTheTextsGo) {
    const std::string head = IE_HEAD;
    const std::string block = IeBlock('0');
    // The explicit lengths let the strings run past their embedded NUL, where a plain literal
    // would stop. With length 28 the NUL is at offset 22, so "rest" is missing from the expected
    // page; with 21 it is at offset 17, inside the closing body tag, so no whole tag remains.
    const struct {
        const char* name;
        std::string page;
        std::string expected;  ///< empty: the page is refused
    } cases[] = {
        {"capitals only", "<HEAD></HEAD><BODY>x</BODY>\r\n!", "<HEAD>" + head + "</HEAD><BODY>x</BODY>\r\n" + block + "!"},
        {"first head and body tag", "<head></head></head><body></body>\r\n</body>\r\n",
         "<head>" + head + "</head></head><body></body>\r\n" + block + "</body>\r\n"},
        {"lower case wins over an earlier capital", "</HEAD></head></BODY></body>",
         "</HEAD>" + head + "</head></BODY></body>" + block},
        {"body tag at the very end", "<head></head><body></body>", "<head>" + head + "</head><body></body>" + block},
        {"lone CR after the body tag", "<head></head></body>\rX", "<head>" + head + "</head></body>\r" + block + "X"},
        {"lone LF after the body tag", "<head></head></body>\nX", "<head>" + head + "</head></body>" + block + "\nX"},
        {"text ends at its first NUL", std::string("<head></head></body>\r\n\0rest", 28),
         "<head>" + head + "</head></body>\r\n" + block},
        {"head tag with a capital initial", "<Head></Head><body></body>", ""},
        {"no closing body tag", "<head></head><body>", ""},
        {"no closing head tag", "<body></body>", ""},
        {"body closed before head", "</body></head>", ""},
        {"closing tag cut by a NUL", std::string("<head></head></bo\0dy>", 21), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScormComposition got = ComposeScormInterface(c.page, CAPTION, 0, 0);
        // No successful page can be empty, so an empty expected text is free to stand for a
        // refusal.
        if (c.expected.empty()) {
            EXPECT_EQ(got.result, SCORM_INSERT_FAILED);
        } else {
            EXPECT_EQ(got.result, SCORM_INSERTED);
            EXPECT_EQ(got.text, c.expected);
        }
    }
}

TEST(ScormInterfaceTest, PagesThatAreNotPlainAreRefused) {
    // Feeds the result of one insertion back in, the way a second run on the same file would.
    EXPECT_EQ(ComposeScormInterface(Processed(IE_HEAD, IeBlock('0')), CAPTION, 0, 0).result, SCORM_ALREADY_ADDED);
    // The marker counts wherever it stands, before the generator mark and without any tags.
    EXPECT_EQ(ComposeScormInterface("<!-- TAVRIN SCORM Interface --><meta name=\"GENERATOR\" "
                                    "content=\"Kexomind Author\">",
                                    CAPTION, 0, 0)
                  .result,
              SCORM_ALREADY_ADDED);
    // Both closing tags are present and in order, so only the generator mark can cause this
    // refusal.
    EXPECT_EQ(ComposeScormInterface("<head><meta name=\"GENERATOR\" content=\"Kexomind Author\"></head>"
                                    "<body></body>",
                                    CAPTION, 0, 1)
                  .result,
              SCORM_KXAUTHOR_PAGE);
    // The marks are compared exactly.
    EXPECT_EQ(ComposeScormInterface("<!-- tavrin scorm interface --><head></head><body></body>", CAPTION, 0, 0).result,
              SCORM_INSERTED);
}

TEST(ScormInterfaceTest, FileGetsTheInterfaceAndItsBackup) {
    ScratchFolder folder;
    // The name has two dots and Japanese letters: only the last extension may change, giving
    // ".v1.htb".
    const std::string page = folder.MakeFile(Cp932Literal(u8"教材.v1.htm"), PLAIN_PAGE);
    const std::string backup = folder.Text() + Cp932Literal(u8"教材.v1.htb");
    EXPECT_EQ(ScormBackupPath(page), backup);

    // Type 2 and Netscape are both non-default choices, so the file check below also proves that
    // the two arguments are not swapped or dropped on the way.
    EXPECT_EQ(InsertScormInterface(page, CAPTION, true, 2, 1), SCORM_INSERTED);
    EXPECT_EQ(ReadFileBytes(page), Processed(NN_HEAD, NnBlock('2')));
    EXPECT_EQ(ReadFileBytes(backup), PLAIN_PAGE);

    // A second run changes nothing and keeps the backup of the plain page.
    EXPECT_EQ(InsertScormInterface(page, "other", true, 0, 0), SCORM_ALREADY_ADDED);
    // The second call passed another caption, type and browser, so any rewrite would show here.
    EXPECT_EQ(ReadFileBytes(page), Processed(NN_HEAD, NnBlock('2')));
    // Had the backup been copied before the page was judged, it would now hold the processed page.
    EXPECT_EQ(ReadFileBytes(backup), PLAIN_PAGE);
    // The two names are the page and its backup.
    EXPECT_EQ(FolderNames(folder.Text()).size(), 2u);  // no temporary file left
}

TEST(ScormInterfaceTest, NoBackupWithoutTheCheckBoxOrForARefusedPage) {
    ScratchFolder folder;
    // The four-letter extension plays no part in whether a page is accepted; only the content is
    // examined.
    const std::string page = folder.MakeFile("plain.html", PLAIN_PAGE);
    EXPECT_EQ(InsertScormInterface(page, CAPTION, false, 0, 0), SCORM_INSERTED);
    EXPECT_EQ(ReadFileBytes(page), Processed(IE_HEAD, IeBlock('0')));

    // This page and the next ask for a backup but are refused while composing, before the copy
    // step is reached.
    const std::string written = folder.MakeFile("written.htm", "<meta name=\"GENERATOR\" content=\"Kexomind Author\">");
    EXPECT_EQ(InsertScormInterface(written, CAPTION, true, 0, 0), SCORM_KXAUTHOR_PAGE);
    // A name without extension, and head tags in a spelling that the search does not know.
    const std::string broken = folder.MakeFile("broken", "<Head></Head><body></body>");
    EXPECT_EQ(InsertScormInterface(broken, CAPTION, true, 0, 0), SCORM_INSERT_FAILED);
    EXPECT_EQ(ReadFileBytes(broken), "<Head></Head><body></body>");
    // The list has to be in sorted order, as FolderNames returns it. It shows that neither a
    // ".htb" file nor a temporary file was left by the three calls.
    EXPECT_EQ(FolderNames(folder.Text()), (std::vector<std::string>{"broken", "plain.html", "written.htm"}));
}

TEST(ScormInterfaceTest, FailuresLeaveThePageAsItWas) {
    ScratchFolder folder;
    // A missing file, a folder and an empty path all end in ReadPageText, which gives no text for
    // anything but a regular file.
    EXPECT_EQ(InsertScormInterface(folder.Text() + "missing.htm", CAPTION, true, 0, 0), SCORM_INSERT_FAILED);
    EXPECT_EQ(InsertScormInterface(folder.Text(), CAPTION, false, 0, 0), SCORM_INSERT_FAILED);
    EXPECT_EQ(InsertScormInterface("", CAPTION, false, 0, 0), SCORM_INSERT_FAILED);

    // A backup that cannot be made stops before the page is touched.
    const std::string page = folder.MakeFile("page.htm", PLAIN_PAGE);
    // A folder occupying the backup's name makes the copy fail, without depending on access
    // rights.
    std::filesystem::create_directory(NativePath(folder.Text() + "page.htb"));
    EXPECT_EQ(InsertScormInterface(page, CAPTION, true, 0, 0), SCORM_INSERT_FAILED);
    EXPECT_EQ(ReadFileBytes(page), PLAIN_PAGE);
    // "page.htb" is the folder made above, still in place: the failed copy neither removed it nor
    // left another file.
    EXPECT_EQ(FolderNames(folder.Text()), (std::vector<std::string>{"page.htb", "page.htm"}));
}

TEST(ScormInterfaceTest, ReplacedPageKeepsItsPermissions) {
    ScratchFolder folder;
    const std::string page = folder.MakeFile("page.htm", PLAIN_PAGE);
    namespace fs = std::filesystem;
    // Mode 644. The page is replaced through a temporary file, so the new file has to be given the
    // old one's permissions rather than keep its own.
    fs::permissions(NativePath(page), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                          fs::perms::others_read);
    // ASSERT, because comparing permissions says nothing if the page was not replaced.
    ASSERT_EQ(InsertScormInterface(page, CAPTION, false, 0, 0), SCORM_INSERTED);
    // The mask limits the comparison to the permission bits, including the set-id and sticky bits.
    EXPECT_EQ(fs::status(NativePath(page)).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace
}  // namespace kx::testing
