/*
 * Checks how the body is cut out of an HTML text in memory, then the same cut on pages read from
 * scratch files. The two differ in what failure leaves behind: a text without a usable body stays
 * whole, while an unreadable path leaves the caller's string untouched.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/kx_author_doc.h"
#include "document/scratch_folder.h"
#include "text/cp932.h"

namespace kx {
namespace {

using testing::ScratchFolder;

TEST(HtmlBody, FromTheFirstTagInTheBodyToTheEndOfTheLast) {
    struct Case {
        const char* what;
        std::string html;
        std::string expected;
    };
    // In the first case the attributes and "word " go because the cut starts at the first tag
    // after the body tag, and " other" goes because it ends at the last ">" before the closing
    // body tag.
    const Case cases[] = {
        {"upper-case body tag with attributes; loose words are dropped",
         "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY BGCOLOR=\"#FFFFFF\" TEXT=red>word <B>bold</B> "
         "other</BODY></HTML>",
         "<B>bold</B>"},
        {"mixed case, white space after the <", "<html>< Body>\r\n<p>One</p>\r\n<P>Two</P>\r\n</bOdY>",
         "<p>One</p>\r\n<P>Two</P>"},
        {"a comment or a closing tag does not start the body",
         "<!-- body --></body><body><i>x</i></body>", "<i>x</i>"},
        {"a tag name that goes on after body counts", "<bodyx><u>a</u></body>", "<u>a</u>"},
        {"the last tag ends inside the body", "<body><b>a</b>tail<br>more</body>", "<b>a</b>tail<br>"},
        {"two-byte text keeps its bytes",
         Cp932Literal(u8"<body><b>アイBODY</b></body>"), Cp932Literal(u8"<b>アイBODY</b>")},
        {"no body tag: unchanged", "<html><p>x</p></html>", "<html><p>x</p></html>"},
        {"no </body>: unchanged", "<body><p>x</p>", "<body><p>x</p>"},
        {"no tag inside the body: unchanged", "<body>text only", "<body>text only"},
        {"only text before </body>: unchanged", "<body>text only</body>", "<body>text only</body>"},
        {"no < at all: unchanged", "plain text", "plain text"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string html = c.html;
        CKXAuthorDoc::ExtractHtmlBody(html);
        EXPECT_EQ(html, c.expected);
    }
}

TEST(HtmlBody, ReadFromAFile) {
    ScratchFolder folder;
    struct Case {
        const char* what;
        std::string path;
        std::string expected;
    };
    // The zero-byte text needs its explicit length of 30, or the string would already end at the
    // zero. Cut there, it has no closing body tag left and is therefore returned whole.
    const Case cases[] = {
        {"the body of the page",
         folder.MakeFile(Cp932Literal(u8"ページ.htm"), "<html><body>\r\n<p>x</p>\r\n</body></html>"),
         "<p>x</p>"},
        {"a text without body whole", folder.MakeFile("frag.htm", "<b>b</b>"), "<b>b</b>"},
        {"the text ends at a zero byte",
         folder.MakeFile("zero.htm", std::string("<body><i>i</i>\0<b>b</b></body>", 30)),
         "<body><i>i</i>"},
        {"a missing file leaves the text", folder.Text() + "missing.htm", "before"},
        {"so does a folder", folder.Text(), "before"},
        {"and an empty path", "", "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A value that no page contains, so an untouched output can be told from an emptied one.
        std::string out = "before";
        CKXAuthorDoc::ReadHtmlFileBody(c.path, out);
        EXPECT_EQ(out, c.expected);
    }
}

}  // namespace
}  // namespace kx
