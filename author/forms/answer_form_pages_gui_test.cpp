// A quiz written through the answer form in the running program: a question is inserted for
// each answer kind that the form authors alone, its answer set up through the form's controls,
// the material saved and written as a Web page with the program's own commands. The page is
// answered in a browser by the checks beside this test (ctest: answer_form_page_*). An order
// choice and a matching answer, whose correct answers are set in dialogs of their own, are
// added after the page; a fresh program opens the saved material and shows the same values in
// the forms of all nine.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "forms/answer_form_gui_test_support.h"
#include "forms/form_gui_test_support.h"
#include "forms/question_anser_form.h"
#include "forms/question_image_form.h"
#include "forms/question_name_form.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/number_edit.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ChooseAnswerKind;
using testing::Click;
using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::RunMenuCommand;
using testing::ScriptedFileChoice;
using testing::ShowItemForm;
using testing::Type;
using testing::WaitUntil;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// One answer as the author writes it: its kind, candidates, the rows marked correct by a click
/// (the all-correct kinds mark themselves), and whether the question takes its points from the
/// answer's rows (10 points on the correct row) or has 10 of its own.
struct AuthoredAnswer {
    int kind;
    std::vector<std::string> candidates;
    std::vector<int> clickedCorrect;
    bool pointsPerAnswer;
};

const std::vector<AuthoredAnswer>& Answers() {
    static const std::vector<AuthoredAnswer> answers = {
        {ANSWER_COMBOBOX, {U8(u8"大阪"), U8(u8"東京"), U8(u8"京都")}, {1}, true},
        {ANSWER_CHOICE, {U8(u8"火星"), U8(u8"木星"), U8(u8"金星")}, {1}, false},
        {ANSWER_FREE_INPUT, {U8(u8"富士山")}, {}, true},
        {ANSWER_NUMERIC_RANGE, {"3-5"}, {}, true},
        {ANSWER_HYPERLINK, {U8(u8"東京")}, {}, true},
        {ANSWER_CLICK, {"0,0,20,20", "30,0,50,20"}, {0}, false},
        {ANSWER_SUBMIT, {}, {}, false},
    };
    return answers;
}

/// The kinds whose correct answers are set in their own dialogs: written after the page, so
/// that the reopened material holds all nine kinds.
const std::vector<AuthoredAnswer>& AnswersWithoutPage() {
    static const std::vector<AuthoredAnswer> answers = {
        {ANSWER_ORDER_CHOICE, {"3", "1", "2"}, {}, false},
        {ANSWER_MATCHING, {U8(u8"日本"), U8(u8"フランス")}, {}, false},
    };
    return answers;
}

/// Every answer of the saved material, in order.
std::vector<AuthoredAnswer> AllAnswers() {
    std::vector<AuthoredAnswer> all = Answers();
    all.insert(all.end(), AnswersWithoutPage().begin(), AnswersWithoutPage().end());
    return all;
}

const std::string kLinkName = U8(u8"答えのページを開く");

/// The list index of the last item of kind.
int LastIndexOf(const CKXAuthorDoc& doc, int kind) {
    int index = -1, i = 0;
    for (const ItemNode& node : doc.m_items) {
        if (node.Kind == kind) index = i;
        ++i;
    }
    return index;
}

/// The question's score: typed (10), or taken from its answer's rows.
void SetQuestionScore(ObservedApp& app, int question, bool perAnswer) {
    auto* form = ShowItemForm<CQuestionNameForm>(app, question);
    ASSERT_NE(form, nullptr);
    if (!perAnswer) {
        Type(*form->ScoreEdit(), "10");
        return;
    }
    auto* radio = dynamic_cast<wxRadioButton*>(form->FindWindow(CQuestionNameForm::IDC_PER_ANSWER));
    ASSERT_NE(radio, nullptr);
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetEventObject(radio);
    radio->GetEventHandler()->ProcessEvent(event);
}

void AuthorAnswer(ObservedApp& app, const AuthoredAnswer& answer, const fs::path& figure) {
    CKXAuthorDoc& doc = *app.GetDocument();
    CMainFrame& frame = *app.GetMainFrame();
    app.GetMainFrame()->GetLeftView()->SelectItem(app.GetMainFrame()->GetLeftView()->TreeItemFromIndex(0));
    // A tree command reaches the tree later when another pane has the focus.
    const std::size_t before = doc.m_items.size();
    RunMenuCommand(frame, ID_INSERT_QUESTION);
    ASSERT_TRUE(WaitUntil([&] { return doc.m_items.size() > before; }));
    const int question = LastIndexOf(doc, ITEM_QUESTION);
    SetQuestionScore(app, question, answer.pointsPerAnswer);
    if (answer.kind == ANSWER_CLICK) {
        frame.GetLeftView()->SelectItem(frame.GetLeftView()->TreeItemFromIndex(question));
        const std::size_t withoutFigure = doc.m_items.size();
        RunMenuCommand(frame, ID_INSERT_IMAGE);
        ASSERT_TRUE(WaitUntil([&] { return doc.m_items.size() > withoutFigure; }));
        auto* image = ShowItemForm<CQuestionImageForm>(app, LastIndexOf(doc, ITEM_IMAGE));
        ASSERT_NE(image, nullptr);
        Type(*image->FileEdit(), figure.string());
    }
    auto* form = ShowItemForm<CQuestionAnserForm>(app, LastIndexOf(doc, ITEM_ANSWER));
    ASSERT_NE(form, nullptr);
    ChooseAnswerKind(*form, answer.kind);
    if (answer.kind == ANSWER_SUBMIT) {
        Type(*form->ColumnsEdit(), "40");
        Type(*form->RowsEdit(), "3");
        return;
    }
    Type(*form->CandidateCountEdit(), std::to_string(answer.candidates.size()));
    for (std::size_t i = 0; i < answer.candidates.size(); ++i) {
        Type(*form->CandidateEdit(static_cast<int>(i)), answer.candidates[i]);
    }
    if (answer.kind == ANSWER_MATCHING) Type(*form->GroupCountEdit(), "2");
    for (const int row : answer.clickedCorrect) Click(*form->CorrectBox(row));
    if (answer.kind == ANSWER_NUMERIC_RANGE) Type(*form->MaxCharsEdit(), "5");
    if (answer.kind == ANSWER_HYPERLINK) {
        Type(*form->LinkNameEdit(), kLinkName);
        form->LinkUrlEdit()->SetFocus();  // an empty URL offers "http://www."
        Type(*form->LinkUrlEdit(), "link_answer.htm");
        Type(*form->OutputFileEdit(), "answer.txt");
    }
    if (answer.pointsPerAnswer) {
        for (std::size_t i = 0; i < answer.candidates.size(); ++i) {
            if (form->ScoreEdit(static_cast<int>(i))->IsEnabled()) Type(*form->ScoreEdit(static_cast<int>(i)), "10");
        }
    }
}

/// The folder the page is written to for the browser checks.
fs::path PagesFolder() { return fs::path(KX_ANSWER_PAGES_DIR); }

TEST(AnswerFormPages, EachKindAuthoredThroughTheFormAndWrittenAsAWebPage) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "answers.kxa";
    testing::WriteDocumentWithNodes(document, {}, [](CKXAuthorDoc& doc) {
        doc.m_items.front().Name = "Answers";
        doc.m_items.front().NamedByUser = 1;
    });
    const fs::path figure = run.documents / "figure.jpg";
    fs::copy_file(fs::path(KX_PROGRAM_DIR) / "g871.jpg", figure);
    const fs::path out = PagesFolder();
    fs::remove_all(out);
    fs::create_directories(out);
    fs::copy_file(fs::path(KX_BROWSER_TESTS_DIR) / "link_answer.htm", out / "link_answer.htm");
    MessageRecorder messages;
    messages.answer = wxID_YES;

    bool pageWritten = false, saved = false;
    std::vector<std::string> errors;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        for (const AuthoredAnswer& answer : Answers()) {
            SCOPED_TRACE(answer.kind);
            AuthorAnswer(app, answer, figure);
        }
        RunMenuCommand(*app.GetMainFrame(), ID_FILE_SAVE);
        saved = !doc.IsModified();
        ScriptedFileChoice dialogs(OutputFileChoice{PathText(out) + "/", "answers.htm"});
        doc.SetOutputDialogs(&dialogs);
        RunMenuCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB);
        pageWritten = WaitUntil([&] { return fs::exists(out / "answers.htm"); });
        for (const ReportEntry& entry : app.GetAppState()->m_errorReport) errors.push_back(ToUtf8(entry.Text.str()));
        doc.SetOutputDialogs(nullptr);
        for (const AuthoredAnswer& answer : AnswersWithoutPage()) {
            SCOPED_TRACE(answer.kind);
            AuthorAnswer(app, answer, figure);
        }
        RunMenuCommand(*app.GetMainFrame(), ID_FILE_SAVE);
        saved = saved && !doc.IsModified();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(saved);
    for (const std::string& error : errors) ADD_FAILURE() << error;
    EXPECT_TRUE(pageWritten);

    // A fresh program opens the saved material and shows what was written.
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("KX_REOPENED_ANSWERS", document.c_str(), 1);
        ::execl("/proc/self/exe", "answer_form_pages_gui_test",
                "--gtest_filter=AnswerFormPages.ReopenedMaterialShowsTheSameValues", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int childStatus = 0;
    ASSERT_EQ(::waitpid(child, &childStatus, 0), child);
    EXPECT_TRUE(WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0) << "the reopened material differs";
}

/// Run by the case above in a process of its own, on the material it saved.
TEST(AnswerFormPages, ReopenedMaterialShowsTheSameValues) {
    const char* saved = std::getenv("KX_REOPENED_ANSWERS");
    if (saved == nullptr) GTEST_SKIP() << "run by EachKindAuthoredThroughTheFormAndWrittenAsAWebPage";
    ProgramRun run;
    MakeProgramFolder(run.program);
    MessageRecorder messages;
    struct Shown {
        int kind = -1;
        std::string count;
        std::vector<std::string> candidates;
        std::vector<bool> correct;
        std::string firstScore, linkName, linkUrl, outputFile, columns;
    };
    std::vector<Shown> shown;
    const int status = run.Start({saved}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        int index = 0;
        for (const ItemNode& node : doc.m_items) {
            if (node.Kind == ITEM_ANSWER) {
                auto* form = ShowItemForm<CQuestionAnserForm>(app, index);
                if (form == nullptr) return;
                Shown s;
                s.kind = AnswerKindAtPosition(BROWSER_IE, form->KindList()->GetSelection());
                s.count = form->CandidateCountEdit()->GetValue().utf8_string();
                for (int row = 0; row < 3; ++row) {
                    s.candidates.push_back(form->CandidateEdit(row)->GetValue().utf8_string());
                    s.correct.push_back(form->CorrectBox(row)->GetValue());
                }
                s.firstScore = form->ScoreEdit(0)->GetValue().utf8_string();
                s.linkName = form->LinkNameEdit()->GetValue().utf8_string();
                s.linkUrl = form->LinkUrlEdit()->GetValue().utf8_string();
                s.outputFile = form->OutputFileEdit()->GetValue().utf8_string();
                s.columns = form->ColumnsEdit()->GetValue().utf8_string();
                shown.push_back(s);
            }
            ++index;
        }
    });
    EXPECT_EQ(status, 0);
    const std::vector<AuthoredAnswer> all = AllAnswers();
    ASSERT_EQ(shown.size(), all.size());
    for (std::size_t a = 0; a < shown.size(); ++a) {
        const AuthoredAnswer& answer = all[a];
        SCOPED_TRACE(answer.kind);
        EXPECT_EQ(shown[a].kind, answer.kind);
        if (answer.kind == ANSWER_SUBMIT) {
            EXPECT_EQ(shown[a].columns, "40");
            continue;
        }
        EXPECT_EQ(shown[a].count, std::to_string(answer.candidates.size()));
        for (std::size_t row = 0; row < answer.candidates.size() && row < 3; ++row) {
            EXPECT_EQ(shown[a].candidates[row], answer.candidates[row]);
        }
        const bool allCorrect = IsAllCorrectKind(answer.kind);
        for (std::size_t row = 0; row < answer.candidates.size() && row < 3; ++row) {
            const bool clicked = std::find(answer.clickedCorrect.begin(), answer.clickedCorrect.end(),
                                           static_cast<int>(row)) != answer.clickedCorrect.end();
            EXPECT_EQ(shown[a].correct[row], allCorrect || clicked) << row;
        }
        if (answer.pointsPerAnswer && answer.kind != ANSWER_COMBOBOX) {
            EXPECT_EQ(shown[a].firstScore, "10");
        }
        if (answer.kind == ANSWER_HYPERLINK) {
            EXPECT_EQ(shown[a].linkName, kLinkName);
            EXPECT_EQ(shown[a].linkUrl, "link_answer.htm");
            EXPECT_EQ(shown[a].outputFile, "answer.txt");
        }
    }
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
