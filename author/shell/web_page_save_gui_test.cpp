// Saving as a Web page from the main window under a virtual display: the menu command reaches
// the document, the summary is confirmed in the output confirmation dialog, and the page and its
// runtime land in the chosen folder; the dialog's caption, boxes and answers. The file choice is
// scripted (a native file dialog cannot be answered at a virtual display). Each case runs the
// program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "path/path_codec.h"
#include "publish/publish_texts.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/output_dialogs_wx.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_utilities_wx.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::RunCommand;
using testing::ScriptedFileChoice;
using testing::WaitUntil;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// A material that passes its checks: "Quiz" with one question of 10 points whose combo-box
/// answer has the one correct candidate "a".
void WriteQuiz(const fs::path& path) {
    testing::WriteDocumentWithNodes(path, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}}, testing::MakePassingQuiz);
}

TEST(WebPageSave, MenuCommandWritesThePageAfterTheSummaryIsConfirmed) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "quiz.kxa";
    WriteQuiz(document);
    const fs::path out = run.root.Sub("out");
    MessageRecorder messages;
    messages.answer = wxID_YES;

    bool enabled = false, pageWritten = false, runtimeWritten = false, structureWritten = false;
    std::vector<std::string> shown;
    std::vector<std::string> errors;
    std::string proposedName;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        ScriptedFileChoice dialogs(OutputFileChoice{PathText(out) + "/", "quiz.htm"});
        doc.SetOutputDialogs(&dialogs);

        enabled = testing::IsMenuCommandEnabled(frame, ID_FILE_SAVE_AS_WEB);
        testing::RunMenuCommand(frame, ID_FILE_SAVE_AS_WEB);
        pageWritten = WaitUntil([&] { return fs::exists(out / "quiz.htm"); });
        runtimeWritten = fs::exists(out / "KXAuthorIE31004.asp");
        structureWritten = fs::exists(out / "quiz.csv");
        shown = messages.messages;
        for (const ReportEntry& entry : app.GetAppState()->m_errorReport) errors.push_back(ToUtf8(entry.Text.str()));
        if (!dialogs.requests.empty()) proposedName = dialogs.requests[0].fileName;
        doc.SetOutputDialogs(nullptr);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(pageWritten);
    EXPECT_TRUE(runtimeWritten);
    EXPECT_EQ(proposedName, "Quiz.htm");
    EXPECT_TRUE(structureWritten);  // a new material carries the SCORM functions
    // The summary dialog, then the completion message.
    for (const std::string& text : shown) SCOPED_TRACE(ToUtf8(text));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(ToUtf8(shown[0]), U8(u8"(dialog) 教材 HTML ファイルの出力確認 - [WEB 教材]"));
    EXPECT_EQ(shown[1], MSG_WEB_SAVE_DONE);
}

/// Answers the open dialog with the next path of files, the question whether to save changes
/// with No and every other dialog with Yes (the summary is confirmed); keeps the messages.
class OpenAnswers : public wxModalDialogHook {
public:
    OpenAnswers() { Register(); }
    ~OpenAnswers() override { Unregister(); }
    std::vector<fs::path> files;
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog)) {
            if (files.empty()) return wxID_CANCEL;
            // The toolkit's chooser takes the path in once its folder is loaded.
            chooser->SetPath(wxString::FromUTF8(files.front().string()));
            files.erase(files.begin());
            WaitUntil([chooser] { return !chooser->GetPath().empty(); });
            return wxID_OK;
        }
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(FromWx(box->GetMessage()));
            return messages.back().ends_with(Cp932Literal(u8" への変更を保存しますか?")) ? wxID_NO : wxID_YES;
        }
        messages.push_back("(dialog) " + FromWx(dialog->GetTitle()));
        return wxID_YES;
    }
    void Exit(wxDialog*) override {}
};

TEST(WebPageSave, SavingAPageChangesNothingAndTheNextOpenAsksAtMostOnce) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path quiz = run.documents / "quiz.kxa";
    const fs::path other = run.documents / "other.kxa";
    WriteQuiz(quiz);
    WriteQuiz(other);
    const fs::path out = run.root.Sub("out");
    OpenAnswers answers;

    bool modifiedAfterSave = true, modifiedByExpanding = false;
    std::vector<std::string> firstOpen, secondOpen;
    std::string openedFirst, openedSecond;
    const int status = run.Start({quiz.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        ScriptedFileChoice quizPage(OutputFileChoice{PathText(out) + "/", "quiz.htm"});
        doc.SetOutputDialogs(&quizPage);
        RunCommand(frame, ID_FILE_SAVE_AS_WEB);
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(out / "quiz.htm"); }));
        WaitUntil([&] { return doc.IsModified(); }, std::chrono::seconds(2));  // a late preview
        modifiedAfterSave = doc.IsModified();

        // Nothing changed: the open asks nothing.
        answers.messages.clear();
        answers.files = {other};
        RunCommand(frame, ID_FILE_OPEN);
        firstOpen = answers.messages;
        openedFirst = doc.GetPathName();

        // A change, then a page of it: the open asks once whether to save, and No opens. The
        // tree is expanded as the author does it, from the tree.
        testing::WaitForPreview(frame);
        frame.GetLeftView()->SetFocus();
        WaitUntil([&] { return frame.GetActivePane() == frame.GetLeftView(); });
        testing::RunMenuCommand(frame, ID_TREE_EXPAND_ALL);
        modifiedByExpanding = WaitUntil([&] { return doc.IsModified(); });
        ScriptedFileChoice otherPage(OutputFileChoice{PathText(out) + "/", "other.htm"});
        doc.SetOutputDialogs(&otherPage);
        RunCommand(frame, ID_FILE_SAVE_AS_WEB);
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(out / "other.htm"); }));
        answers.messages.clear();
        answers.files = {quiz};
        RunCommand(frame, ID_FILE_OPEN);
        secondOpen = answers.messages;
        openedSecond = doc.GetPathName();
        doc.SetOutputDialogs(nullptr);
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(modifiedAfterSave);
    EXPECT_EQ(firstOpen.size(), 0u) << (firstOpen.empty() ? "" : ToUtf8(firstOpen.front()));
    EXPECT_EQ(openedFirst, PathText(other));
    EXPECT_TRUE(modifiedByExpanding);
    std::string asked;
    for (const std::string& text : secondOpen) asked += ToUtf8(text) + "\n";
    ASSERT_EQ(secondOpen.size(), 1u) << asked;
    EXPECT_EQ(secondOpen[0], "other.kxa" + Cp932Literal(u8" への変更を保存しますか?"));
    EXPECT_EQ(openedSecond, PathText(quiz));
}

TEST(WebPageSave, ConfirmationDialogShowsTheSummaryAndAnswersOnlyYes) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    MessageRecorder messages;

    std::string caption, left, right, tip;
    int leftWidth = 0, rightWidth = 0, rightEdge = 0, singleRightEdge = 0;
    bool yes = false, no = true, closed = true;
    const int status = run.Start({}, [&](ObservedApp&) {
        const OutputConfirmation batch{.kind = 4, .outputCount = 2,
                                       .materialText = "./a.htm\r\n./b.htm\r\n",
                                       .settingsText = Cp932Literal(u8"<Web セーフ カラー> 無効\r\n")};
        {
            COutputConfirmDlg dialog(batch);
            caption = ToUtf8(FromWx(dialog.GetTitle()));
            left = dialog.GetMaterialBox()->GetValue().utf8_string();
            right = dialog.GetSettingsBox()->GetValue().utf8_string();
            tip = dialog.GetMaterialBox()->GetToolTip() != nullptr
                      ? dialog.GetMaterialBox()->GetToolTip()->GetTip().utf8_string() : "";
            leftWidth = dialog.GetMaterialBox()->GetSize().GetWidth();
            rightWidth = dialog.GetSettingsBox()->GetSize().GetWidth();
            rightEdge = dialog.GetSettingsBox()->GetRect().GetRight();
        }
        {
            COutputConfirmDlg single(OutputConfirmation{});
            singleRightEdge = single.GetSettingsBox()->GetRect().GetRight();
        }
        WxOutputDialogs dialogs;
        messages.answer = wxID_YES;
        yes = dialogs.ConfirmOutput(batch);
        messages.answer = wxID_NO;
        no = dialogs.ConfirmOutput(batch);
        messages.answer = wxID_CANCEL;  // closed with the close box
        closed = dialogs.ConfirmOutput(batch);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(caption, U8(u8"教材 HTML ファイルの出力確認 - [一括保存] - 合計2個"));
    EXPECT_EQ(left, "./a.htm\n./b.htm\n");
    EXPECT_EQ(right, U8(u8"<Web セーフ カラー> 無効\n"));
    EXPECT_EQ(tip, U8(u8"教材情報"));
    EXPECT_GT(leftWidth, rightWidth);  // the list of outputs takes the wide box
    EXPECT_EQ(rightEdge, singleRightEdge);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(no);
    EXPECT_FALSE(closed);
}

TEST(WebPageSave, FilterBecomesTheDialogsWildcard) {
    EXPECT_EQ(FileDialogWildcard(WEB_PAGE_FILTER).utf8_string(),
              U8(u8"Web ページ (*.htm,*.html)|*.htm;*.html|すべてのファイル (*.*)|*.*"));
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
