// The comments of the answers on the page that the program saves as a Web page, answered and
// scored in the program's own browser view: a candidate with a comment shows its comment box, a
// candidate left without one shows none, and a hint left empty opens no box. The case
// runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/webview.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/under_view.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;

/// Two questions with a choice answer each, comments on: the first answer's first candidate
/// has a comment and its second none, the second answer's first candidate none and its second
/// one; the second question has a hint left empty. (An answer with comments on and none set is
/// refused by the checks before output, so a page holds empty rows only beside others.)
const std::vector<testing::NodeSpec> kMaterial = {
    {ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_QUESTION, 1, ""}, {ITEM_HINT, 2, ""}, {ITEM_ANSWER, 2, ""},
};

void WriteMaterial(const fs::path& document) {
    testing::WriteDocumentWithNodes(document, kMaterial, [](CKXAuthorDoc& doc) {
        doc.m_items.front().Name = "Quiz";
        doc.m_items.front().NamedByUser = 1;
        RootRecord root;
        doc.GetRootRecord(0, root);
        root.ShowRightWrong = 1;  // the page gets its end button, which scores without finishing
        doc.SetRootRecord(0, root);
        for (int q = 0; q < 2; ++q) {
            QuestionRecord question;
            doc.GetQuestionRecord(q, question);
            question.Score = 10;
            doc.SetQuestionRecord(q, question);
            AnswerRecord answer;
            doc.GetAnswerRecord(q, answer);
            answer.AnswerKind = ANSWER_CHOICE;
            answer.CandidateCount = 2;
            answer.CandidateText[0][0] = "right";
            answer.CandidateText[1][0] = "wrong";
            answer.Correct[0] = 1;
            answer.Points[0] = 10;
            answer.CommentsEnabled = 1;
            answer.CommentsFromFirstAnswer = 1;
            answer.CommentHtml[q] = q == 0 ? "Well done" : "Try again";
            doc.SetAnswerRecord(q, answer);
        }
    });
}

/// Runs script in the page that browser shows and returns what it gives back.
std::string PageScript(wxWebView& browser, const char* script) {
    wxString result;
    if (!browser.RunScript(wxString::FromUTF8(script), &result)) return "(script failed)";
    return result.utf8_string();
}

TEST(AnswerCommentPage, OnlyAnswersWithACommentShowACommentBoxAfterScoring) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "comments.kxa";
    WriteMaterial(document);
    const fs::path out = run.root.Sub("web");
    testing::MessageRecorder messages;
    messages.answer = wxID_YES;

    bool pageWritten = false, pageLoaded = false;
    std::string boxes, hint;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        testing::WaitForPreview(frame);
        testing::ScriptedFileChoice dialogs(OutputFileChoice{PathText(out) + "/", "quiz.htm"});
        doc.SetOutputDialogs(&dialogs);
        testing::RunCommand(frame, ID_FILE_SAVE_AS_WEB);
        pageWritten = WaitUntil([&] { return fs::exists(out / "quiz.htm"); });
        doc.SetOutputDialogs(nullptr);
        if (!pageWritten) return;

        // The learner opens the saved page, answers and scores it.
        wxWebView& browser = *frame.GetUnderView()->GetBrowser();
        const wxString url = "file://" + wxString::FromUTF8(fs::canonical(out / "quiz.htm").string());
        browser.LoadURL(url);
        pageLoaded = WaitUntil([&] {
            return !browser.IsBusy() && browser.GetCurrentURL() == url &&
                   PageScript(browser, "String(typeof kxa !== 'undefined' && kxa.loaded)") == "true";
        }, std::chrono::seconds(60));
        if (!pageLoaded) return;
        hint = PageScript(browser, R"JS((function () {
  window.alert = function () {};
  var link = document.querySelector('.kxa-hint-link');
  if (!link) return 'no hint';
  link.click();
  var text = document.querySelector('.kxa-hint-text');
  return text.hidden + ' ' + text.offsetHeight;
})())JS");
        boxes = PageScript(browser, R"JS((function () {
  window.alert = function () {};
  var choices = document.querySelectorAll('label.kxa-choice input');
  if (choices.length < 4) return 'choices ' + choices.length;
  choices[1].click();  // the first answer's candidate without a comment
  choices[2].click();  // the second answer's candidate without one
  var button = document.getElementById('KXA_END') || document.getElementById('KXA_SEND');
  if (!button) return 'no button';
  button.click();
  var seen = [];
  var comments = document.querySelectorAll('.kxa-answer-comment');
  for (var i = 0; i < comments.length; i++) seen.push(comments[i].offsetHeight > 0 ? 'shown' : 'none');
  return seen.join(' ');
})())JS");
        // The first answer again, its commented candidate chosen: its box shows.
        boxes += " | " + PageScript(browser, R"JS((function () {
  var choices = document.querySelectorAll('label.kxa-choice input');
  choices[0].click();
  var button = document.getElementById('KXA_END') || document.getElementById('KXA_SEND');
  button.click();
  var first = document.querySelector('.kxa-answer-comment');
  return (first.offsetHeight > 0 ? 'shown ' : 'none ') + first.textContent;
})())JS");
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(pageWritten);
    ASSERT_TRUE(pageLoaded);
    EXPECT_EQ(hint, "true 0");
    EXPECT_EQ(boxes, "none none none none | shown Well done");
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
