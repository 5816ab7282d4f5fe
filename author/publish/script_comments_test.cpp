// Taking the comments out of a script file.
#include <gtest/gtest.h>

#include "document/scratch_folder.h"
#include "publish/script_comments.h"
#include "publish/scorm_test_support.h"

namespace kx::testing {
namespace {

TEST(ScriptCommentsTest, LinesLoseTheirComments) {
    const struct {
        const char* name;
        std::string script;
        std::string expected;
    } cases[] = {
        {"comment line and blank line go", "// note\r\n\r\n   \r\nvar a;\r\n", "var a;\r\n"},
        {"comment after code goes with the blanks before it", "var a = 1;   // one\r\n", "var a = 1;\r\n"},
        {"slashes inside the first quoted text keep the comment", "var u = \"http://x\"; // c\r\n",
         "var u = \"http://x\"; // c\r\n"},
        {"slashes after the quoted text cut", "var u = \"a\"; // c \"d\"\r\n", "var u = \"a\";\r\n"},
        {"one quote only", "var q = '\"'; // c\r\n", "var q = '\"';\r\n"},
        {"trailing tabs go", "x = 1;\t \t\r\n", "x = 1;\r\n"},
        {"block comment of 4 to 7 gives one tab", "a/*12*/b\r\na/*12345*/b\r\n", "a\tb\r\na\tb\r\n"},
        {"empty block comment gives nothing", "a/**/b\r\n", "ab\r\n"},
        {"longer block comment gives a tab per four", "a/*123456*/b\r\n", "a\t\tb\r\n"},
        {"only the first block comment", "a/*1234*/b/*2*/c\r\n", "a\tb/*2*/c\r\n"},
        {"block comment over lines stays", "a /* one\r\ntwo */ b\r\n", "a /* one\r\ntwo */ b\r\n"},
        {"a block comment alone leaves its tab", "/* x */\r\nb\r\n", "\t\r\nb\r\n"},
        {"function gets an empty line before it", "var a;\r\nfunction f() {\r\n}\r\nFUNCTION g\r\n",
         "var a;\r\n\r\nfunction f() {\r\n}\r\n\r\nFUNCTION g\r\n"},
        {"also after a dropped line", "// c\r\nfunction f()", "\r\nfunction f()"},
        {"short rest is no function", "x\r\nfunc", "x\r\nfunc"},
        {"last line without CR LF stays as it is", "a; // c\r\nb;  // d  ", "a;\r\nb;  // d  "},
        {"LF alone is no line end", "a; // c\nb;\r\n", "a;\r\n"},
        {"empty script", "", ""},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure, since all rows share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StripScriptCommentsText(c.script), c.expected);
    }
}

TEST(ScriptCommentsTest, FileIsRewrittenAfterItsBackup) {
    ScratchFolder folder;
    const std::string script = folder.MakeFile("KXAuthorIE31004.asp", "// c\r\nvar a; // b\r\n");
    // The new extension takes the place of ".asp" and is not appended to it.
    EXPECT_EQ(ScriptBackupPath(script), folder.Text() + "KXAuthorIE31004.backup.asp");
    EXPECT_EQ(StripScriptComments(script, true), 0);
    EXPECT_EQ(ReadFileBytes(script), "var a;\r\n");
    // The backup still holds the comments, which shows that the copy was taken before the script
    // was replaced.
    EXPECT_EQ(ReadFileBytes(folder.Text() + "KXAuthorIE31004.backup.asp"), "// c\r\nvar a; // b\r\n");

    // Without bBackup the script is rewritten in the same way.
    const std::string other = folder.MakeFile("x.js", "a; // b\r\n");
    EXPECT_EQ(StripScriptComments(other, false), 0);
    EXPECT_EQ(ReadFileBytes(other), "a;\r\n");
    // The full listing proves two absences: no backup of x.js was made, and no temporary file
    // stayed behind.
    EXPECT_EQ(FolderNames(folder.Text()),
              (std::vector<std::string>{"KXAuthorIE31004.asp", "KXAuthorIE31004.backup.asp", "x.js"}));

    // The read fails first, so the result is -1 before a backup is tried.
    EXPECT_EQ(StripScriptComments(folder.Text() + "missing.asp", true), -1);
}

}  // namespace
}  // namespace kx::testing
