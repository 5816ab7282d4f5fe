// The HTML and document-insertion forms in the running program: each is shown by selecting its
// item in the tree, stores each change in its record, tells the preview, and refuses what does
// not fit with its message. Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "forms/form_gui_test_support.h"
#include "forms/html_form.h"
#include "forms/kxa_file_form.h"
#include "path/path_codec.h"
#include "shell/main_frame.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::Press;
using testing::WaitUntil;

// The titles and messages are compared as CP932 bytes, so the Japanese literals of the
// expectations go through here first.
std::string J(const char8_t* utf8) { return Cp932Literal(utf8); }

/// An inserted document file before a question holding an HTML fragment.
const std::vector<NodeSpec> kMaterial = {{ITEM_KXAFILE, 1, ""}, {ITEM_QUESTION, 1, ""}, {ITEM_HTML, 2, ""}};
// Places in kMaterial counted from 1: the inserted file is its first entry, the fragment its
// third. Changing that list means changing these too.
constexpr int KXA_FILE = 1, HTML = 3;

// Fragment 0 gets values that the first test can tell from its own start values: heading 1,
// alignment 2 and no line break. A form that failed to show the record would be noticed.
fs::path WriteMaterial(const ProgramRun& run) {
    const fs::path document = run.documents / "html.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial, [](CKXAuthorDoc& doc) {
        HtmlRecord html;
        doc.GetHtmlRecord(0, html);
        html.Text = "<i>old</i>";
        html.Font.Heading = 1;
        html.Align = 2;
        html.LineBreakAfter = 0;
        doc.SetHtmlRecord(0, html);
    });
    return document;
}

// Binary mode writes the bytes as given. In text mode Windows would turn each line feed into CR
// LF, and the "\r\n" of the template page would gain a second carriage return.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The steps run inside the program and copy the record after each one; the copies are checked once
// the program has ended. The steps build on each other: the path left by the drop, for instance,
// is still expected after the edit in the associated program.
TEST(HtmlForms, HtmlFragmentTypedTakenFromFilesAndEditedInTheAssociatedProgram) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    const fs::path templateFile = run.documents / "tpl.htm";
    WriteFile(templateFile, "<html><head><title>t</title></head><body>\r\n<p>From file</p>\r\n</body></html>");
    const std::string templatePath = PathText(templateFile);
    const std::string missingPath = PathText(run.documents / "missing.htm");
    MessageRecorder messages;

    std::string textShown, pathShownAfterOpen;
    // The line break starts at 1 because 0 is expected, and the two command numbers start at 0, so
    // values that were not copied from the program do not pass for the expected ones.
    std::int32_t headingShown = 0, alignShown = 0, lineBreakShown = 1;
    HtmlRecord afterTyping, afterRefusedOpen, afterOpen, afterDrop, afterAlign, afterLong, afterEdit, afterFailedStart;
    bool typedInPreview = false, fileInPreviewAtOnce = false, editedInPreview = false, tempLeft = true;
    std::vector<HtmlTemplateRequest> requests;
    std::vector<std::vector<std::string>> started;
    std::vector<std::string> messagesSeen;
    // A failed ASSERT in here leaves only this lambda. The expectations after the run are still
    // evaluated, on whatever the copies hold by then.
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        CKXAuthorApp& state = *app.GetAppState();
        auto* form = testing::ShowItemForm<CHtmlForm>(app, HTML);
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->IsFilled());
        textShown = FromWx(form->HtmlTextEdit()->GetValue());
        headingShown = state.m_nHeadingCmd;
        alignShown = state.m_nAlignCmd;
        lineBreakShown = state.m_bLineBreak;

        // SetValue sends wxEVT_TEXT, which ChangeValue would not, so this counts as typing. The
        // record is read straight after it, while the preview has to be waited for.
        form->HtmlTextEdit()->SetValue("<b>typed</b>");
        doc.GetHtmlRecord(0, afterTyping);
        typedInPreview = WaitUntil([&] { return testing::PreviewPageHolds(app, "<b>typed</b>"); });

        // The template dialog: No to replacing the text keeps everything, Yes takes the file.
        CHtmlForm::s_chooseTemplate = [&](const HtmlTemplateRequest& request) -> std::optional<std::string> {
            // Each request is kept, so that the folder in which the dialog opens can be compared
            // between the first and the second press.
            requests.push_back(request);
            return templatePath;
        };
        // The answer has to be set before the press, since the question comes up while the button
        // is being handled. It stays Yes after the second press, and the drop and the edit below
        // rely on that.
        messages.answer = wxID_NO;
        Press(*form->SelectTemplateButton());
        doc.GetHtmlRecord(0, afterRefusedOpen);
        messages.answer = wxID_YES;
        Press(*form->SelectTemplateButton());
        doc.GetHtmlRecord(0, afterOpen);
        pathShownAfterOpen = FromWx(form->FilePathEdit()->GetValue());
        // Read without WaitUntil, unlike the typed text: a page taken from a file must be in the
        // preview by the time the press returns.
        fileInPreviewAtOnce = testing::PreviewPageHolds(app, "<p>From file</p>");

        // A dropped file that cannot be read still gives its path, and an empty fragment.
        state.SetInsertFilePath(missingPath);
        // The command carries no path; the form finds it in the application state, which is
        // therefore set before the command and emptied after it. The drop asks the replace
        // question as well, and the answer is still Yes.
        testing::SendCommandToForm(*form, ID_FORM_FILE_DROPPED);
        state.SetInsertFilePath("");
        doc.GetHtmlRecord(0, afterDrop);

        // The toolbar is imitated in two steps: the state takes the new command, then the form is
        // told. Index 3 must arrive as Align 3 and leave heading 1 as it was.
        state.m_nAlignCmd = ALIGN_COMMANDS[3];
        testing::SendCommandToForm(*form, ID_FORM_ALIGN_CHANGED);
        doc.GetHtmlRecord(0, afterAlign);

        // The message comes after SetValue has returned, so the count from before the change is
        // what the wait below compares with. Going on without waiting could mix this message with
        // the later ones.
        const std::size_t messagesBeforeLong = messages.messages.size();
        // One character more than fits: of these 65536, the record must keep 65535.
        form->HtmlTextEdit()->SetValue(std::string(65536, 'x'));
        doc.GetHtmlRecord(0, afterLong);
        // Told once the toolkit's change has returned.
        WaitUntil([&] { return messages.messages.size() > messagesBeforeLong; });

        // The associated program edits a temporary copy; the text comes back after Yes.
        form->HtmlTextEdit()->SetValue("<p>before</p>");
        // The command has four words, but three arguments are expected: "editor", "--new" and the
        // temporary file in place of %1. What follows %1 is not passed on.
        CHtmlForm::s_findEditCommand = [] { return std::string("editor --new \"%1\" --wait"); };
        CHtmlForm::s_startProgram = [&](const std::vector<std::string>& arguments) {
            started.push_back(arguments);
            // This fake editor checks its input as well. It writes the edited text if the
            // temporary file held exactly the form's text, and "wrong" otherwise, which then shows
            // up in afterEdit.Text.
            std::ifstream in(NativePath(arguments.back()), std::ios::binary);
            const std::string before{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            WriteFile(NativePath(arguments.back()), before == "<p>before</p>" ? "<p>edited</p>" : "wrong");
            return true;
        };
        Press(*form->EditAssociatedButton());
        doc.GetHtmlRecord(0, afterEdit);
        editedInPreview = WaitUntil([&] { return testing::PreviewPageHolds(app, "<p>edited</p>"); });
        // The name is the last argument of the last start. By now the text has been read back, so
        // the file must be gone.
        tempLeft = !started.empty() && fs::exists(NativePath(started.back().back()));

        CHtmlForm::s_startProgram = [&](const std::vector<std::string>& arguments) {
            // A start that fails is still counted, which proves that the form tried. The record
            // must stay equal to afterEdit, and no further message is expected.
            started.push_back(arguments);
            return false;
        };
        Press(*form->EditAssociatedButton());
        doc.GetHtmlRecord(0, afterFailedStart);
        messagesSeen = messages.messages;
        // The hooks are static and hold references to locals of this test, so they are cleared
        // before those locals go away.
        CHtmlForm::s_chooseTemplate = nullptr;
        CHtmlForm::s_findEditCommand = nullptr;
        CHtmlForm::s_startProgram = nullptr;
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(textShown, "<i>old</i>");
    EXPECT_EQ(headingShown, HEADING_COMMANDS[1]);
    EXPECT_EQ(alignShown, ALIGN_COMMANDS[2]);
    EXPECT_EQ(lineBreakShown, 0);
    EXPECT_EQ(afterTyping.Text, "<b>typed</b>");
    EXPECT_TRUE(typedInPreview);

    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].title, J(u8"HTML ファイルを開く"));
    EXPECT_EQ(requests[0].initialFolder, PathText(run.program) + "/Templates/html/");
    // The second dialog opens in the folder of the file chosen the first time, although answering
    // No had left the record's path empty.
    EXPECT_EQ(requests[1].initialFolder, PathText(run.documents) + "/");
    EXPECT_EQ(afterRefusedOpen.Text, "<b>typed</b>");
    EXPECT_EQ(afterRefusedOpen.Path.str(), "");
    EXPECT_EQ(afterOpen.Path.str(), templatePath);
    // What stood inside the body is kept, without the line ends around it; the head with its title
    // is dropped.
    EXPECT_EQ(afterOpen.Text, "<p>From file</p>");
    EXPECT_EQ(pathShownAfterOpen, templatePath);
    EXPECT_TRUE(fileInPreviewAtOnce);
    EXPECT_EQ(afterDrop.Path.str(), missingPath);
    EXPECT_EQ(afterDrop.Text, "");
    EXPECT_EQ(afterAlign.Align, 3);
    EXPECT_EQ(afterAlign.Font.Heading, 1);
    EXPECT_EQ(afterLong.Text, std::string(65535, 'x'));

    // Stops here if nothing was started, since the lines below index into the first entry.
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started[0].size(), 3u);
    EXPECT_EQ(started[0][0], "editor");
    EXPECT_EQ(started[0][1], "--new");
    EXPECT_EQ(afterEdit.Text, "<p>edited</p>");
    // The path of the dropped file outlives the typing and the edit: both change the text and
    // leave the path alone.
    EXPECT_EQ(afterEdit.Path.str(), missingPath);
    EXPECT_TRUE(editedInPreview);
    EXPECT_FALSE(tempLeft);
    EXPECT_EQ(started.size(), 2u);
    EXPECT_EQ(afterFailedStart, afterEdit);

    const std::string replace = J(u8"現在の設定を初期化してよろしいですか。");
    // In order: the replace question for the refused template, the accepted one and the drop, then
    // the length message, then the question that ends the first edit.
    EXPECT_EQ(messagesSeen,
              (std::vector<std::string>{replace, replace, replace, J(u8"文字列が長過ぎます。(65536 以下)"),
                                        J(u8"関連付けされたプログラムでの編集は終了しましたか?\n"
                                          u8"関連付けされたプログラムの終了を確認したら <はい> を選択してください。")}));
}

// Follows the path and the line break through the record, and checks that a font change and the
// two buttons leave the record as it was.
TEST(HtmlForms, InsertedDocumentPathAndLineBreak) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    MessageRecorder messages;

    bool filledWhileSkipping = false, modifiedAtOnce = false, modifiedAfterPreview = false, lineBreakAtOnce = false;
    std::string pathShown;
    std::int32_t lineBreakShown = 1;
    KxaFileRecord after259, after260, afterTyping, afterLineBreak, afterFont, afterButtons;
    // Starts at 99 so that a count that was not taken cannot pass for the expected 0.
    std::size_t messagesAfter259 = 99;
    std::vector<std::string> messagesSeen;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        CKXAuthorApp& state = *app.GetAppState();
        // The records of inserted documents live only while the document is open.
        KxaFileRecord kxa;
        doc.GetKxaFileRecord(0, kxa);
        // Stored before the form is shown, because the form reads the record when it is filled.
        kxa.Path = "old.kxa";
        kxa.LineBreakAfter = 0;
        doc.SetKxaFileRecord(0, kxa);
        // This form is filled even while the document skips its first output.
        doc.m_bSkipModifiedOnce = 1;
        auto* form = testing::ShowItemForm<CKxaFileForm>(app, KXA_FILE);
        ASSERT_NE(form, nullptr);
        filledWhileSkipping = form->IsFilled();
        doc.m_bSkipModifiedOnce = 0;
        pathShown = FromWx(form->FilePathEdit()->GetValue());
        lineBreakShown = state.m_bLineBreak;

        // The two sides of the limit: 259 characters go in without a message, while 260 are cut to
        // 259 and bring one. The count is taken between the two edits to tell them apart.
        form->FilePathEdit()->SetValue(std::string(259, 'k'));
        doc.GetKxaFileRecord(0, after259);
        messagesAfter259 = messages.messages.size();
        form->FilePathEdit()->SetValue(std::string(260, 'k'));
        doc.GetKxaFileRecord(0, after260);

        // The edit changes the material at once; the preview written after the pause leaves it
        // changed.
        doc.SetModifiedFlag(false);
        form->FilePathEdit()->SetValue("sub\\other.kxa");
        doc.GetKxaFileRecord(0, afterTyping);
        modifiedAtOnce = doc.IsModified();
        // The wait comes first, so that IsModified is read after the preview timer has stopped.
        // The flag was cleared before the edit, so a set flag comes from the edit.
        modifiedAfterPreview =
            WaitUntil([&] { return !app.GetMainFrame()->IsTimerRunning(TIMER_AUTO_PREVIEW); }) && doc.IsModified();

        doc.SetModifiedFlag(false);
        state.m_bLineBreak = 1;
        testing::SendCommandToForm(*form, ID_FORM_LINEBREAK_CHANGED);
        doc.GetKxaFileRecord(0, afterLineBreak);
        lineBreakAtOnce = doc.IsModified();

        // The record of an inserted file takes no font from the toolbar, so bold must change
        // nothing. The two buttons are pressed for the same reason, and all three are measured
        // against afterLineBreak.
        state.m_bBold = 1;
        testing::SendCommandToForm(*form, ID_FORM_FONT_CHANGED);
        doc.GetKxaFileRecord(0, afterFont);
        Press(*form->BrowseButton());
        Press(*form->EditButton());
        doc.GetKxaFileRecord(0, afterButtons);
        messagesSeen = messages.messages;
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(filledWhileSkipping);
    EXPECT_EQ(pathShown, "old.kxa");
    EXPECT_EQ(lineBreakShown, 0);
    EXPECT_EQ(after259.Path.str(), std::string(259, 'k'));
    EXPECT_EQ(messagesAfter259, 0u);
    EXPECT_EQ(after260.Path.str(), std::string(259, 'k'));
    EXPECT_EQ(afterTyping.Path.str(), "sub\\other.kxa");
    EXPECT_TRUE(modifiedAtOnce);
    EXPECT_TRUE(modifiedAfterPreview);
    EXPECT_EQ(afterLineBreak.LineBreakAfter, 1);
    EXPECT_EQ(afterLineBreak.Path.str(), "sub\\other.kxa");
    EXPECT_TRUE(lineBreakAtOnce);
    EXPECT_EQ(afterFont, afterLineBreak);
    EXPECT_EQ(afterButtons, afterLineBreak);
    EXPECT_EQ(messagesSeen, std::vector<std::string>{J(u8"文字列が長過ぎます。(260 以下)")});
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
