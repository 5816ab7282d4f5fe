// The SCORM commands after their dialogs: the outcome messages, the run-time page copied beside
// the files, the comment stripping behind Shift and Ctrl, and the dialogs' OK rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "document/test_document.h"
#include "publish/publish_texts.h"
#include "publish/scorm_commands.h"
#include "publish/scorm_frame_file.h"
#include "publish/scorm_interface.h"
#include "publish/scorm_test_support.h"
#include "publish/scorm_texts.h"

namespace kx::testing {
namespace {

using Call = RecordingDocumentHost::Call;
using CallKind = RecordingDocumentHost::CallKind;

// A minimal page that the insertion accepts. The tests also compare the backup with it byte for
// byte.
const std::string PLAIN_PAGE = "<html><head></head><body></body>\r\n</html>";

// Joins a scratch folder for the pages to the app, host and profile that come from TestDocument.
// Each test builds its own, so recorded calls and stored settings do not pass from one test to the
// next.
struct ScormCommand : TestDocument {
    ScratchFolder folder;
    // Points the app at a real program folder, without which every copy of a run-time page would
    // fail.
    ScormCommand() { app.SetProgramFolder(KX_PROGRAM_DIR); }

    /// The messages shown, as "text" with its icon.
    std::vector<std::pair<std::string, MessageIcon>> Messages() const {
        std::vector<std::pair<std::string, MessageIcon>> out;
        // Only ShowMessage calls are taken, so a question put through Ask does not appear here and
        // has to be checked separately.
        for (const Call& c : host.CallsOf(CallKind::ShowMessage)) out.emplace_back(c.text, c.icon);
        return out;
    }
    using Shown = std::vector<std::pair<std::string, MessageIcon>>;
};

TEST(ScormCommandsTest, InterfaceAddedWithTheRuntimeBesideIt) {
    ScormCommand t;
    const std::string page = t.folder.MakeFile("lesson.htm", PLAIN_PAGE);
    // Browser 1 is chosen so that the Netscape run-time page is the one expected below.
    AddScormToHtml(t.app, {.htmlPath = page, .caption = "Next", .backup = true, .projectType = 1, .browser = 1});

    EXPECT_EQ(t.Messages(), (ScormCommand::Shown{{page + "\n\n" + MSG_SCORM_ADDED, MessageIcon::Information}}));
    // The file on disk must equal the text composed in memory from the same page, caption, type
    // and browser.
    EXPECT_EQ(ReadFileBytes(page), ComposeScormInterface(PLAIN_PAGE, "Next", 1, 1).text);
    // The backup keeps the page's base name with the extension .htb and holds the bytes from
    // before the insertion.
    EXPECT_EQ(ReadFileBytes(t.folder.Text() + "lesson.htb"), PLAIN_PAGE);
    EXPECT_EQ(ReadFileBytes(t.folder.Text() + "KXAuthorNN31004.asp"),
              ReadFileBytes(std::string(KX_PROGRAM_DIR) + "/KXAuthorNN31004.asp"));
    // The question belongs to the stripping path only, so a plain insertion must not ask anything.
    EXPECT_EQ(t.host.CountOf(CallKind::Ask), 0u);
}

TEST(ScormCommandsTest, EachOutcomeHasItsMessage) {
    ScormCommand t;
    const std::string added = t.folder.MakeFile("added.htm", PLAIN_PAGE);
    // Inserts the interface directly, so the command later meets a page that already has it. This
    // call shows no message and copies nothing, which keeps the check for the run-time page at the
    // end valid.
    ASSERT_EQ(InsertScormInterface(added, "x", false, 0, 0), SCORM_INSERTED);
    // The generator mark alone is enough for the page to count as one of the program's own.
    const std::string written = t.folder.MakeFile("written.htm", "<meta name=\"GENERATOR\" content=\"Kexomind Author\">");
    // The insertion fails on this page, so it ends in the same general message as the missing
    // file. That message carries no path, unlike the two above it.
    const std::string broken = t.folder.MakeFile("broken.htm", "<Head></Head><body></body>");
    const struct {
        std::string path;
        ScormCommand::Shown expected;
    } cases[] = {
        {added, {{added + "\n\n" + MSG_SCORM_ALREADY_ADDED, MessageIcon::Exclamation}}},
        {written, {{written + "\n\n" + MSG_SCORM_KXAUTHOR_PAGE, MessageIcon::Exclamation}}},
        {broken, {{MSG_SCORM_ADD_FAILED, MessageIcon::Error}}},
        {t.folder.Text() + "missing.htm", {{MSG_SCORM_ADD_FAILED, MessageIcon::Error}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The host records calls across the whole loop, so they are cleared to leave only the
        // message of the current case.
        t.host.calls.clear();
        // Project type and browser stay at their default of 0, which is why the check after the
        // loop looks for the Internet Explorer run-time page.
        AddScormToHtml(t.app, {.htmlPath = c.path, .caption = "x"});
        EXPECT_EQ(t.Messages(), c.expected);
    }
    // No run-time page was copied for any of them.
    EXPECT_FALSE(PathTextExists(t.folder.Text() + "KXAuthorIE31004.asp"));
    // Fixes the wording and its CP932 bytes, since the cases above compare only with the constant
    // itself.
    EXPECT_EQ(MSG_SCORM_ADD_FAILED, Cp932Literal(u8"SCORM 機能の追加に失敗しました。"));
}

TEST(ScormCommandsTest, RuntimeCopyFailureKeepsTheInterface) {
    ScormCommand t;
    ScratchFolder emptyProgram;
    // Replaces the folder set by the constructor with an empty one, so the insertion succeeds and
    // the copy after it fails.
    t.app.SetProgramFolder(emptyProgram.Text());
    const std::string page = t.folder.MakeFile("lesson.htm", PLAIN_PAGE);
    AddScormToHtml(t.app, {.htmlPath = page, .caption = "x", .backup = false});
    EXPECT_EQ(t.Messages(), (ScormCommand::Shown{{MSG_SUPPORT_COPY_FAILED, MessageIcon::Error}}));
    // Composing once more on the written page reports that the interface is there, which proves
    // that the failed copy did not undo it.
    EXPECT_EQ(ComposeScormInterface(ReadFileBytes(page), "x", 0, 0).result, SCORM_ALREADY_ADDED);
}

TEST(ScormCommandsTest, ShiftAndCtrlStripTheCommentsAfterAQuestion) {
    ScormCommand t;
    const std::string script = t.folder.MakeFile("run.asp", "var a; // c\r\n");
    const std::string question = script + "\n\n" + MSG_STRIP_COMMENTS_QUESTION;

    // Answers are queued before the call that asks. The first run takes No, so the script keeps
    // its comment and no message appears.
    t.host.askAnswers.push_back(AskAnswer::No);
    AddScormToHtml(t.app, {.htmlPath = script, .backup = false, .stripComments = true});
    EXPECT_EQ(ReadFileBytes(script), "var a; // c\r\n");
    EXPECT_TRUE(t.Messages().empty());

    t.host.askAnswers.push_back(AskAnswer::Yes);
    AddScormToHtml(t.app, {.htmlPath = script, .backup = false, .stripComments = true});
    const std::vector<Call> asked = t.host.CallsOf(CallKind::Ask);
    // The calls were not cleared between the two runs, so the list holds the question of the No
    // run and that of the Yes run.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].text, question);
    EXPECT_EQ(asked[1].icon, MessageIcon::Question);
    // A single message is expected for both runs together, because the refused one showed none.
    EXPECT_EQ(t.Messages(), (ScormCommand::Shown{{script + "\n\n" + MSG_STRIP_COMMENTS_DONE, MessageIcon::Information}}));
    // The blank before the comment goes as well, while the line end stays.
    EXPECT_EQ(ReadFileBytes(script), "var a;\r\n");
    // Always with a backup, whatever the check box says.
    EXPECT_EQ(ReadFileBytes(t.folder.Text() + "run.backup.asp"), "var a; // c\r\n");

    t.host.calls.clear();
    // An answer is needed even for a missing file, because the question comes before the file is
    // opened.
    t.host.askAnswers.push_back(AskAnswer::Yes);
    const std::string missing = t.folder.Text() + "missing.asp";
    AddScormToHtml(t.app, {.htmlPath = missing, .stripComments = true});
    EXPECT_EQ(t.Messages(), (ScormCommand::Shown{{missing + "\n\n" + MSG_STRIP_COMMENTS_FAILED, MessageIcon::Error}}));
}

TEST(ScormCommandsTest, InterfaceDialogTakesExistingPagesOnly) {
    ScratchFolder folder;
    // Every one of these files exists, so a refusal among them can come only from the extension.
    for (const char* name : {"a.htm", "a.HTM", "a.html", "a.Html", "a.asp", "a.aspx", "a.txt", "a.h", "a.as", "noext"}) {
        folder.MakeFile(name);
    }
    // A folder with a fitting extension has to be refused, because only regular files count. The
    // name missing.htm is never created and covers the opposite case.
    std::filesystem::create_directory(NativePath(folder.Text() + "dir.htm"));
    const struct {
        std::string name;
        bool ok;
    } cases[] = {
        {"a.htm", true},  {"a.HTM", true}, {"a.html", true},   {"a.Html", true},   {"a.asp", true},
        {"a.aspx", true}, {"a.txt", false}, {"a.h", false},    {"a.as", false},    {"noext", false},
        {"missing.htm", false}, {"dir.htm", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsScormTargetFile(folder.Text() + c.name), c.ok);
    }
    EXPECT_FALSE(IsScormTargetFile(""));
}

// Builds a complete request with project type 2, the plain frame set. Its alias "/lms" is stored
// in the profile but does not appear in the frame file, since that type has no line for it.
ScormFrameRequest FrameRequest(const std::string& folder) {
    return {.folder = folder, .pageName = "lesson.htm", .frameFileName = "lesson_Frame.htm",
            .title = SCORM_FRAME_DEFAULT_TITLE, .caption = SCORM_DEFAULT_CAPTION, .alias = "/lms",
            .projectType = 2, .browser = 0};
}

TEST(ScormCommandsTest, FrameDialogOkStoresItsSettingsAndWritesTheFiles) {
    ScormCommand t;
    const ScormFrameRequest request = FrameRequest(t.folder.Text());
    EXPECT_TRUE(ScormFrameFieldsComplete(request));
    ASSERT_TRUE(WriteScormFrameOnOk(t.app, request));
    EXPECT_EQ(t.app.GetScormFrameAlias(), "/lms");
    // Reads the caption back under the literal section and key, so renaming either one fails here.
    EXPECT_EQ(t.profile.GetString("SCORM Frame File", "Button Caption", ""), SCORM_DEFAULT_CAPTION);
    EXPECT_EQ(ReadFileBytes(t.folder.Text() + "lesson_Frame.htm"),
              ScormFrameFileText("lesson.htm", SCORM_FRAME_DEFAULT_TITLE, "/lms", 2, 0));
    // A successful write is silent. The user sees the outcome only after FinishScormFrame.
    EXPECT_TRUE(t.Messages().empty());

    FinishScormFrame(t.app, request);
    EXPECT_EQ(t.Messages(), (ScormCommand::Shown{{t.folder.Text() + "lesson_Frame.htm\n\n" + MSG_SCORM_FRAME_DONE,
                                                  MessageIcon::Information}}));
    EXPECT_TRUE(PathTextExists(t.folder.Text() + "KXAuthorIE31004.asp"));
}

TEST(ScormCommandsTest, FrameDialogFailuresAndIncompleteFields) {
    ScormCommand t;
    // The folder does not exist, so the frame file cannot be written and the code -1 reaches the
    // message.
    ScormFrameRequest request = FrameRequest(t.folder.Text() + "missing/");
    EXPECT_FALSE(WriteScormFrameOnOk(t.app, request));
    EXPECT_EQ(t.Messages(), (ScormCommand::Shown{{Cp932Literal(u8"フレーム HTML の出力に失敗しました。(-1)"),
                                                  MessageIcon::None}}));
    // The settings were stored before the files were tried.
    EXPECT_EQ(t.app.GetScormFrameAlias(), "/lms");

    t.host.calls.clear();
    // The same missing folder makes the copy fail too, which gives the error message and no report
    // of success.
    FinishScormFrame(t.app, request);
    EXPECT_EQ(t.Messages(), (ScormCommand::Shown{{MSG_SUPPORT_COPY_FAILED, MessageIcon::Error}}));

    // The alias counts even for the standard type, whose alias field is disabled.
    request.alias.clear();
    EXPECT_FALSE(ScormFrameFieldsComplete(request));
    // Starts from a full request again, so that the page name is the only empty field.
    request = FrameRequest(t.folder.Text());
    request.pageName.clear();
    EXPECT_FALSE(ScormFrameFieldsComplete(request));
}

}  // namespace
}  // namespace kx::testing
