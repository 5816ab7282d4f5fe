// The answer form in the running program: shown by selecting an Answer item, it is driven
// through its own controls: the answer kinds and their layouts, the counts put back, the
// correct marks, scores and factors with their limits, the click figure, the Netscape list and
// the copying of candidates and comments between answers. Each case runs the program once, in a
// process of its own.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "forms/answer_form_gui_test_support.h"
#include "forms/form_gui_test_support.h"
#include "forms/question_anser_form.h"
#include "forms/question_name_form.h"
#include "document/kx_message_ids.h"
#include "shell/command_ids.h"
#include "shell/number_edit.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ChooseAnswerKind;
using testing::Click;
using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ShowItemForm;
using testing::Type;
using testing::WaitUntil;

// Message texts are recorded in code page 932, so expected ones are converted from the UTF-8
// literal before they are compared.
std::string J(const char8_t* utf8) { return Cp932Literal(utf8); }
// A u8 literal is an array of char8_t, which does not convert to std::string. The cast keeps the
// bytes as they are, to compare with what utf8_string() returns from a control.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// Two questions: the first with a choice answer of five candidates, rows 4 and 5 correct; the
/// second with a figure and a combo-box answer.
const std::vector<NodeSpec> kMaterial = {
    {ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_QUESTION, 1, ""}, {ITEM_IMAGE, 2, ""},
    {ITEM_ANSWER, 2, ""},
};
// Positions in doc.m_items, where the nodes of kMaterial begin at 1: node 0 of the list is item 1,
// and the last of the five is item 5. Adding or moving a node in kMaterial shifts these numbers.
constexpr int QUESTION = 1, ANSWER = 2, FIGURE_ANSWER = 5;

// Takes a position in the item list, not a record number: the item's RecordIndex leads to the
// record. Item 5, for example, is the second answer. The result is a copy, so a value taken at one
// step of a case stays as it was while later steps change the document. The index must name an
// Answer item, since the type of the item is not checked.
AnswerRecord StoredAnswer(CKXAuthorDoc& doc, int index) {
    AnswerRecord record;
    doc.GetAnswerRecord(std::next(doc.m_items.begin(), index)->RecordIndex, record);
    return record;
}

// Works like StoredAnswer, for an item that must be a Question.
QuestionRecord StoredQuestion(CKXAuthorDoc& doc, int index) {
    QuestionRecord record;
    doc.GetQuestionRecord(std::next(doc.m_items.begin(), index)->RecordIndex, record);
    return record;
}

// Writes the nodes of kMaterial and then fills the first record of each type by record number,
// which counts per type: record 0 is the first question, the first answer and the only figure. The
// second answer keeps the defaults it was created with. The browser decides both the list of kinds
// the form offers and the kind stored here.
fs::path WriteMaterial(const ProgramRun& run, int browser = BROWSER_IE) {
    const fs::path document = run.documents / "answers.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial, [browser](CKXAuthorDoc& doc) {
        RootRecord root;
        doc.GetRootRecord(0, root);
        root.TargetBrowser = browser;
        doc.SetRootRecord(0, root);
        QuestionRecord question;
        doc.GetQuestionRecord(0, question);
        // Unit 1 is scoring per answer, the value the per-answer radio button stores in the last
        // case. With it the question's score follows the points of its answer, which the score
        // cases rely on.
        question.ScoreUnit = 1;
        doc.SetQuestionRecord(0, question);
        AnswerRecord answer;
        doc.GetAnswerRecord(0, answer);
        // The Netscape list has a numeric range at position 3, so that case can tell a proper
        // selection from a default of 0 or 1.
        answer.AnswerKind = browser == BROWSER_IE ? ANSWER_CHOICE : ANSWER_NUMERIC_RANGE;
        answer.CandidateCount = 5;
        // The second index is the matching group. Only group 0 is filled, so a text that turns up
        // in group 1 was put there by a case.
        for (std::size_t i = 0; i < 5; ++i) answer.CandidateText[i][0] = "c" + std::to_string(i + 1);
        answer.Correct[3] = 1;
        answer.Correct[4] = 1;
        // Two is the lowest group count the form accepts, as the first case shows by typing 1.
        answer.GroupCount = 2;
        doc.SetAnswerRecord(0, answer);
        ImageRecord image;
        doc.GetImageRecord(0, image);
        image.Path = "figure.jpg";
        doc.SetImageRecord(0, image);
    });
    return document;
}

std::string Text(wxTextCtrl* edit) { return edit->GetValue().utf8_string(); }

TEST(AnswerForm, KindsLayoutsAndCountsPutBack) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    MessageRecorder messages;

    // The results are held outside the lambda because the program has ended by the time they are
    // checked. Most start at a value that the checks below reject, so a step that was not reached
    // shows up as a failure.
    bool shown = false;
    unsigned kinds = 0;
    int selected = -1;
    std::string countAbove, countEmpty;
    AnswerRecord afterLowering, afterFreeInput, afterSubmit, afterMatching;
    // boxesFreeInput and rowsSubmit start true because they are combined with && over the rows:
    // one row in the wrong state turns them false for good.
    bool rowsAfterLowering[5] = {}, boxesFreeInput = true, rowsSubmit = true, countSubmit = true;
    QuestionRecord questionAfterSubmit;
    std::string groupAbove, groupBelow;
    unsigned groupsListed = 0;
    bool matchingButton = false, orderButton = true, comboShown = false;
    std::vector<std::string> dialogNotReady;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        auto* form = ShowItemForm<CQuestionAnserForm>(app, ANSWER);
        // Without a filled form the lambda returns early and leaves shown false. The ASSERT after
        // the run then stops the case before it checks values that were never read.
        shown = form != nullptr && form->IsFilled();
        if (!shown) return;
        kinds = form->KindList()->GetCount();
        selected = form->KindList()->GetSelection();

        // The count is held between 1 and 10: 12 is put back to 10 and an empty field to 1. The 5
        // typed next makes the following 3 a step down from five rows to three.
        Type(*form->CandidateCountEdit(), "12");
        countAbove = Text(form->CandidateCountEdit());
        Type(*form->CandidateCountEdit(), "");
        countEmpty = Text(form->CandidateCountEdit());
        Type(*form->CandidateCountEdit(), "5");
        Type(*form->CandidateCountEdit(), "3");
        afterLowering = StoredAnswer(doc, ANSWER);
        // Rows are numbered from 0, so with a count of 3 the rows 0 to 2 are open and 3 and 4
        // closed. The checks look at rows 2 and 3, on either side of that border.
        for (int i = 0; i < 5; ++i) rowsAfterLowering[i] = form->CandidateEdit(i)->IsEnabled();

        ChooseAnswerKind(*form, ANSWER_FREE_INPUT);
        afterFreeInput = StoredAnswer(doc, ANSWER);
        // Goes over all the rows, not just the three in use, because the boxes of unused rows must
        // be disabled as well.
        for (int i = 0; i < ANSWER_ROWS; ++i) boxesFreeInput = boxesFreeInput && !form->CorrectBox(i)->IsEnabled();

        // Points are entered first so that the zeros found after the change to answer sending come
        // from a reset and not from a score that was never set.
        Type(*form->ScoreEdit(0), "7");
        ChooseAnswerKind(*form, ANSWER_SUBMIT);
        afterSubmit = StoredAnswer(doc, ANSWER);
        questionAfterSubmit = StoredQuestion(doc, QUESTION);
        for (int i = 0; i < ANSWER_ROWS; ++i) rowsSubmit = rowsSubmit && !form->CandidateEdit(i)->IsEnabled();
        countSubmit = form->CandidateCountEdit()->IsEnabled();

        ChooseAnswerKind(*form, ANSWER_MATCHING);
        matchingButton = form->KindButton(AnswerKindButton::MatchingSettings)->IsShown();
        orderButton = form->KindButton(AnswerKindButton::OrderSettings)->IsShown();
        comboShown = form->GroupCombo()->IsShown();
        // The group count is held between 2 and 3: 4 is put back to 3 and 1 to 2. The selector is
        // counted between the two entries, while three groups are in force.
        Type(*form->GroupCountEdit(), "4");
        groupAbove = Text(form->GroupCountEdit());
        groupsListed = form->GroupCombo()->GetCount();
        Type(*form->GroupCountEdit(), "1");
        groupBelow = Text(form->GroupCountEdit());
        afterMatching = StoredAnswer(doc, ANSWER);
        testing::Press(*form->KindButton(AnswerKindButton::MatchingSettings));
        // Taken at the very end, so the single message expected below also shows that none of the
        // earlier corrections of counts opened a message box.
        dialogNotReady = messages.messages;
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(kinds, 9u);
    EXPECT_EQ(selected, 1);  // choice
    EXPECT_EQ(countAbove, "10");
    EXPECT_EQ(countEmpty, "1");
    // Lowering the count of a choice answer clears the marks past it and keeps the texts.
    EXPECT_EQ(afterLowering.CandidateCount, 3);
    EXPECT_EQ(afterLowering.Correct[3], 0);
    EXPECT_EQ(afterLowering.Correct[4], 0);
    EXPECT_EQ(afterLowering.CandidateText[4][0].str(), "c5");
    EXPECT_TRUE(rowsAfterLowering[2]);
    EXPECT_FALSE(rowsAfterLowering[3]);
    // Free input: the rows in use are correct and their boxes disabled.
    EXPECT_EQ(afterFreeInput.AnswerKind, ANSWER_FREE_INPUT);
    // Each mark is 0 or 1, so a sum of 3 means that rows 0 to 2 are all marked. Row 3 lies past
    // the count of 3 and stays unmarked.
    EXPECT_EQ(afterFreeInput.Correct[0] + afterFreeInput.Correct[1] + afterFreeInput.Correct[2], 3);
    EXPECT_EQ(afterFreeInput.Correct[3], 0);
    EXPECT_TRUE(boxesFreeInput);
    // Answer sending: no row, no marks, scores 0, the question's score reset.
    EXPECT_EQ(afterSubmit.AnswerKind, ANSWER_SUBMIT);
    for (std::size_t i = 0; i < ANSWER_ROWS; ++i) {
        EXPECT_EQ(afterSubmit.Correct[i], 0);
        EXPECT_EQ(afterSubmit.Points[i], 0);
    }
    EXPECT_EQ(questionAfterSubmit.Score, 0);
    EXPECT_EQ(questionAfterSubmit.Factor, 1.0);
    EXPECT_TRUE(rowsSubmit);
    EXPECT_FALSE(countSubmit);
    // Matching: its button and group selector, the group count put back.
    EXPECT_TRUE(matchingButton);
    EXPECT_FALSE(orderButton);
    EXPECT_TRUE(comboShown);
    EXPECT_EQ(groupAbove, "3");
    EXPECT_EQ(groupsListed, 3u);
    EXPECT_EQ(groupBelow, "2");
    EXPECT_EQ(afterMatching.GroupCount, 2);
    // An ASSERT and not an EXPECT, because the next line reads element 0 and must not run on an
    // empty list.
    ASSERT_EQ(dialogNotReady.size(), 1u);
    EXPECT_EQ(ToUtf8(dialogNotReady[0]), U8(u8"(dialog) マッチングの設定"));
}

TEST(AnswerForm, ScoresFactorsAndTheirLimits) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    MessageRecorder messages;

    std::string refusedScore, acceptedScore, refusedFactor, product;
    AnswerRecord stored;
    QuestionRecord question;
    bool unmarkedScoreEnabled = true, markedScoreEnabled = false;
    int spinMax = 0;
    bool previewFollows = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        auto* form = ShowItemForm<CQuestionAnserForm>(app, ANSWER);
        if (form == nullptr) return;
        ChooseAnswerKind(*form, ANSWER_COMBOBOX);
        // Lowering the count to 3 also removes the stored marks of rows 4 and 5, so only the three
        // rows clicked below take part in the sums.
        Type(*form->CandidateCountEdit(), "3");
        // Row 0 has no mark yet, and a row's score can be edited only while the row is correct.
        // The same field is read again after the clicks.
        unmarkedScoreEnabled = form->ScoreEdit(0)->IsEnabled();
        for (int i = 0; i < 3; ++i) Click(*form->CorrectBox(i));
        markedScoreEnabled = form->ScoreEdit(0)->IsEnabled();
        // The limit applies to the sum over the rows and is 9999. Here 4000 + 4000 + 2000 = 10000
        // is one too many, so the last entry returns to 0, while 1999 in its place gives exactly
        // 9999 and is kept.
        Type(*form->ScoreEdit(0), "4000");
        Type(*form->ScoreEdit(1), "4000");
        Type(*form->ScoreEdit(2), "2000");  // 10000 in all: put back
        // The refused text may be replaced only after Type has returned, so the case waits for the
        // old value. If it never comes, the field is still read and the check below reports what
        // it held.
        WaitUntil([&] { return Text(form->ScoreEdit(2)) == "0"; });
        refusedScore = Text(form->ScoreEdit(2));
        Type(*form->ScoreEdit(2), "1999");
        acceptedScore = Text(form->ScoreEdit(2));
        // Factors count towards the same limit: 1999 x 3 = 5997, and with the 8000 of the other
        // two rows that makes 13997, above 9999.
        Type(*form->FactorEdit(2), "3");  // 5997 + 8000: put back to 1.00
        WaitUntil([&] { return Text(form->FactorEdit(2)) == "1.00"; });
        refusedFactor = Text(form->FactorEdit(2));
        // Sends the event that a turn of the spin button would send, with position 3, which
        // replaces the 4000 points of row 1. If no such control is found, spinMax stays 0 and its
        // check fails.
        if (auto* spin = dynamic_cast<wxSpinButton*>(form->FindWindow(ANSWER_ROW_SCORE_SPIN_IDS[1]))) {
            spinMax = spin->GetMax();
            wxSpinEvent turned(wxEVT_SPIN, spin->GetId());
            turned.SetPosition(3);
            turned.SetEventObject(spin);
            spin->GetEventHandler()->ProcessEvent(turned);
        }
        Type(*form->FactorEdit(1), "1.5");
        // 3 points x 1.5 = 4.5, which the label shows as 4, without the fraction.
        product = form->ProductLabel(1)->GetLabel().utf8_string();
        // At this point the rows hold 4000, 3 and 1999 points with factors 1, 1.5 and 1. The
        // question takes the highest product, 4000, and not the sum.
        stored = StoredAnswer(doc, ANSWER);
        question = StoredQuestion(doc, QUESTION);
        Type(*form->CandidateEdit(0), "alpha-candidate");
        // The preview catches up some time after the edit, so its page is polled. The result of
        // the wait is the test value.
        previewFollows = WaitUntil([&] { return testing::PreviewPageHolds(app, "alpha-candidate"); });
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(previewFollows);
    EXPECT_FALSE(unmarkedScoreEnabled);
    EXPECT_TRUE(markedScoreEnabled);
    EXPECT_EQ(refusedScore, "0");
    EXPECT_EQ(acceptedScore, "1999");
    EXPECT_EQ(refusedFactor, "1.00");
    EXPECT_EQ(spinMax, 9999);
    EXPECT_EQ(product, U8(u8"4 点"));  // 3 from the spin x 1.5
    EXPECT_EQ(stored.Points[2], 1999);
    EXPECT_EQ(stored.Factor[2], 1.0);
    EXPECT_EQ(stored.Factor[1], 1.5);
    // A combo box scores its best correct candidate: 4000.
    EXPECT_EQ(question.Score, 4000);
    // Scores and factors over the limit are put back silently, unlike a mark over the material's
    // limit, which brings up a message.
    EXPECT_TRUE(messages.messages.empty());
}

TEST(AnswerForm, ClickFigureIsBoundAndAQuestionWithoutOneRefusesTheKind) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    MessageRecorder messages;

    std::vector<std::string> refusal;
    int kindAfterRefusal = -1, listAfterRefusal = -1;
    int figureMarked = -1, figureReleased = -1;
    std::string countWithFigure;
    bool bound = false, clickButton = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        auto* form = ShowItemForm<CQuestionAnserForm>(app, ANSWER);
        if (form == nullptr) return;
        // The first question has no figure, so the kind is refused: the record stays a choice
        // answer and the list goes back to position 1, in step with it.
        ChooseAnswerKind(*form, ANSWER_CLICK);
        // Copied before the second answer is opened, so the list holds only what the refusal
        // produced.
        refusal = messages.messages;
        kindAfterRefusal = StoredAnswer(doc, ANSWER).AnswerKind;
        listAfterRefusal = form->KindList()->GetSelection();

        form = ShowItemForm<CQuestionAnserForm>(app, FIGURE_ANSWER);
        if (form == nullptr) return;
        // Ten is valid for the kind the answer has now. The change to click then lowers it to 9,
        // the most that kind allows, so the 10 has to be typed before the kind is chosen.
        Type(*form->CandidateCountEdit(), "10");
        ChooseAnswerKind(*form, ANSWER_CLICK);
        ImageRecord image;
        // Choosing the click kind sets a flag in the figure's own record, not just in the answer.
        // The record is read again after the change to choice, which must clear the flag so the
        // figure is free once more.
        doc.GetImageRecord(0, image);
        figureMarked = image.ClickAnswer;
        bound = form->IsClickImageBound();
        clickButton = form->KindButton(AnswerKindButton::ClickAreas)->IsShown();
        countWithFigure = Text(form->CandidateCountEdit());
        ChooseAnswerKind(*form, ANSWER_CHOICE);
        doc.GetImageRecord(0, image);
        figureReleased = image.ClickAnswer;
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(refusal.size(), 1u);
    EXPECT_EQ(refusal[0], J(u8"クリック解答に適用できる図が存在しません。"));
    EXPECT_EQ(kindAfterRefusal, ANSWER_CHOICE);
    EXPECT_EQ(listAfterRefusal, 1);
    EXPECT_EQ(figureMarked, 1);
    EXPECT_TRUE(bound);
    EXPECT_TRUE(clickButton);
    EXPECT_EQ(countWithFigure, "9");
    EXPECT_EQ(figureReleased, 0);
}

TEST(AnswerForm, NetscapeMaterialOffersFiveKinds) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run, BROWSER_NETSCAPE);
    MessageRecorder messages;

    std::vector<std::string> names;
    int selected = -1;
    // Both start true since the controls are expected to be hidden. linkShown stays true if either
    // the link name or the score output button is visible.
    bool linkShown = true, groupShown = true;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        auto* form = ShowItemForm<CQuestionAnserForm>(app, ANSWER);
        if (form == nullptr) return;
        for (const wxString& name : form->KindList()->GetStrings()) names.push_back(name.utf8_string());
        selected = form->KindList()->GetSelection();
        linkShown = form->LinkNameEdit()->IsShown() || form->ScoreOutputRadio()->IsShown();
        groupShown = form->GroupCountEdit()->IsShown();
    });
    EXPECT_EQ(status, 0);
    // Compares names and order together, so a kind that is missing, added or moved fails here.
    EXPECT_EQ(names, (std::vector<std::string>{U8(u8"コンボボックス"), U8(u8"選択"), U8(u8"自由入力"),
                                               U8(u8"数値範囲"), U8(u8"回答送信")}));
    // This is a position in the shortened list: 3 is the fourth name, the numeric range that
    // WriteMaterial stores for this browser.
    EXPECT_EQ(selected, 3);
    EXPECT_FALSE(linkShown);
    EXPECT_FALSE(groupShown);
}

TEST(AnswerForm, NoNewCorrectMarkBeyondTheMaterialsLimitOnAnyRow) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    // 91 answers of ten marks each, then the answer edited.
    std::vector<NodeSpec> nodes;
    // Question and answer alternate, so answer record a is item 2a + 2. The last one, record 91,
    // is item 184, written below as 92 * 2.
    for (int q = 0; q < 92; ++q) {
        nodes.push_back({ITEM_QUESTION, 1, ""});
        nodes.push_back({ITEM_ANSWER, 2, ""});
    }
    const fs::path document = run.documents / "marks.kxa";
    testing::WriteDocumentWithNodes(document, nodes, [](CKXAuthorDoc& doc) {
        for (int a = 0; a < 92; ++a) {
            AnswerRecord answer;
            doc.GetAnswerRecord(a, answer);
            answer.AnswerKind = ANSWER_CHOICE;
            answer.CandidateCount = 10;
            // 91 answers x 10 marks = 910, and the mark on row 8 of the last answer makes 911. The
            // click on another row of that answer would add a 912th, which is refused.
            if (a < 91) answer.Correct.fill(1);
            if (a == 91) answer.Correct[8] = 1;
            doc.SetAnswerRecord(a, answer);
        }
    });
    MessageRecorder messages;

    bool refusedBox = true, unmarkTaken = false;
    AnswerRecord stored;
    std::vector<std::string> shown;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        auto* form = ShowItemForm<CQuestionAnserForm>(app, 92 * 2);
        if (form == nullptr) return;
        Click(*form->CorrectBox(5));
        // The box itself must be back to unchecked, not only the record, or the form would show a
        // mark that is not stored.
        refusedBox = form->CorrectBox(5)->GetValue();
        // Copied between the two clicks, so it holds only the message of the refused one.
        shown = messages.messages;
        Click(*form->CorrectBox(8));  // taking a mark away is always allowed
        unmarkTaken = !form->CorrectBox(8)->GetValue();
        stored = StoredAnswer(doc, 92 * 2);
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], J(u8"教材全体での正解数が多過ぎます。"));
    EXPECT_FALSE(refusedBox);
    EXPECT_EQ(stored.Correct[5], 0);
    EXPECT_TRUE(unmarkTaken);
    EXPECT_EQ(stored.Correct[8], 0);
}

TEST(AnswerForm, CandidatesAndCommentsCopiedBetweenAnswers) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    MessageRecorder messages;

    bool pasteDisabledBefore = false, pasteEnabledAfter = false, commentPasteEnabled = false;
    std::vector<std::string> questions;
    AnswerRecord afterNo, afterYes, afterComments, afterToComments;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        CMainFrame& frame = *app.GetMainFrame();
        // The commands go through the main frame's menu, so the cases also cover the way from the
        // frame to the form that is shown. IsCommandEnabled reads the state of the same menu
        // entries.
        auto command = [&](int id) { testing::RunMenuCommand(frame, id); };
        auto enabled = [&](int id) { return testing::IsCommandEnabled(frame, id); };
        auto* form = ShowItemForm<CQuestionAnserForm>(app, ANSWER);
        if (form == nullptr) return;
        // Pasting is offered only once something has been copied, so the state is read before and
        // after the copy command.
        pasteDisabledBefore = !enabled(ID_ANSWER_PASTE_CANDIDATES);
        command(ID_ANSWER_COPY_CANDIDATES);
        pasteEnabledAfter = enabled(ID_ANSWER_PASTE_CANDIDATES);
        command(ID_ANSWER_CANDIDATES_TO_COMMENTS);  // no comment yet: nothing asked
        // Copies the comments that the previous command has just made from c1 to c5. The
        // candidates copied earlier are kept separately and are still there to paste into the
        // other answer.
        command(ID_ANSWER_COPY_COMMENTS);
        commentPasteEnabled = enabled(ID_ANSWER_PASTE_COMMENTS);

        form = ShowItemForm<CQuestionAnserForm>(app, FIGURE_ANSWER);
        if (form == nullptr) return;
        // Five rows are opened so that all five texts have a place, and the text "mine" gives the
        // paste something to overwrite, which is what makes it ask.
        Type(*form->CandidateCountEdit(), "5");
        Type(*form->CandidateEdit(0), "mine");
        // The recorder gives this reply to each question box until it is changed. No must leave
        // "mine" in place; Yes replaces the rows with c1 to c5.
        messages.answer = wxID_NO;
        command(ID_ANSWER_PASTE_CANDIDATES);
        afterNo = StoredAnswer(doc, FIGURE_ANSWER);
        messages.answer = wxID_YES;
        command(ID_ANSWER_PASTE_CANDIDATES);
        afterYes = StoredAnswer(doc, FIGURE_ANSWER);
        command(ID_ANSWER_PASTE_COMMENTS);  // no comment here yet: nothing asked
        afterComments = StoredAnswer(doc, FIGURE_ANSWER);
        Type(*form->CandidateEdit(1), "new");
        command(ID_ANSWER_CANDIDATES_TO_COMMENTS);  // asked: comments are there now
        afterToComments = StoredAnswer(doc, FIGURE_ANSWER);
        questions = messages.messages;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(pasteDisabledBefore);
    EXPECT_TRUE(pasteEnabledAfter);
    EXPECT_TRUE(commentPasteEnabled);
    const std::string overwrite = J(u8"文字列を上書きしてもよろしいですか。");
    // Three questions in all: the paste refused with No, the paste accepted with Yes, and the last
    // change of candidates into comments. Any question from the steps that should not ask would
    // make the list longer.
    EXPECT_EQ(questions, (std::vector<std::string>{overwrite, overwrite, overwrite}));
    EXPECT_EQ(afterNo.CandidateText[0][0].str(), "mine");
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(afterYes.CandidateText[i][0].str(), "c" + std::to_string(i + 1));
        EXPECT_EQ(afterComments.CommentHtml[i], "c" + std::to_string(i + 1));
        // A comment made from a candidate consists of one element, and the count has to agree with
        // the HTML text beside it.
        EXPECT_EQ(afterComments.CommentElementCount[i], 1);
    }
    EXPECT_EQ(afterToComments.CommentHtml[1], "new");
    EXPECT_EQ(afterToComments.CommentTexts[1][0], "new");
}

TEST(AnswerForm, HyperlinkOutputDroppedFileLineBreakAndLongTexts) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    MessageRecorder messages;

    std::string urlOffered, urlKept, dropped;
    bool rowsWithScoreOutput = true, countWithScoreOutput = true, rowWithAnswerOutput = false;
    AnswerRecord afterScoreOutput, afterDrop, afterLineBreak, afterLongTexts;
    QuestionRecord questionAfterScoreOutput;
    std::int32_t lineBreakBefore = -1;
    std::vector<std::string> shown;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        CMainFrame& frame = *app.GetMainFrame();
        auto* form = ShowItemForm<CQuestionAnserForm>(app, ANSWER);
        if (form == nullptr) return;
        ChooseAnswerKind(*form, ANSWER_HYPERLINK);
        // Sends the focus event directly, so the result does not depend on whether the window
        // system gives the test window the focus.
        auto focus = [&] {
            wxFocusEvent event(wxEVT_SET_FOCUS, form->LinkUrlEdit()->GetId());
            event.SetEventObject(form->LinkUrlEdit());
            form->LinkUrlEdit()->GetEventHandler()->ProcessEvent(event);
        };
        // An empty address field is given a beginning to type after when it gets the focus. The
        // second focus, with "a.htm" in the field, must leave the text alone.
        focus();
        urlOffered = Text(form->LinkUrlEdit());
        Type(*form->LinkUrlEdit(), "a.htm");
        focus();
        urlKept = Text(form->LinkUrlEdit());

        Type(*form->ScoreEdit(0), "5");
        wxRadioButton& scoreOutput = *form->ScoreOutputRadio();
        // SetValue changes the button without sending an event, so the event that a user's click
        // would cause is built and sent by hand. The same goes for the way back to answer output.
        scoreOutput.SetValue(true);
        wxCommandEvent radio(wxEVT_RADIOBUTTON, scoreOutput.GetId());
        radio.SetEventObject(&scoreOutput);
        scoreOutput.GetEventHandler()->ProcessEvent(radio);
        afterScoreOutput = StoredAnswer(doc, ANSWER);
        questionAfterScoreOutput = StoredQuestion(doc, QUESTION);
        for (int i = 0; i < ANSWER_ROWS; ++i) {
            rowsWithScoreOutput = rowsWithScoreOutput && !form->CandidateEdit(i)->IsEnabled();
        }
        countWithScoreOutput = form->CandidateCountEdit()->IsEnabled();
        wxRadioButton& answerOutput = *form->AnswerOutputRadio();
        answerOutput.SetValue(true);
        wxCommandEvent back(wxEVT_RADIOBUTTON, answerOutput.GetId());
        back.SetEventObject(&answerOutput);
        answerOutput.GetEventHandler()->ProcessEvent(back);
        rowWithAnswerOutput = form->CandidateEdit(0)->IsEnabled();

        // The command carries no path of its own: the form takes it from the application state, so
        // the path must be set before the command is sent.
        app.GetAppState()->SetInsertFilePath("/tmp/result.txt");
        testing::SendCommandToForm(*form, ID_FORM_FILE_DROPPED);
        dropped = Text(form->OutputFileEdit());
        afterDrop = StoredAnswer(doc, ANSWER);

        // Read first because the command switches the setting over, and the expected value is the
        // opposite of whatever was stored.
        lineBreakBefore = StoredAnswer(doc, ANSWER).LineBreakAfter;
        testing::RunMenuCommand(frame, ID_FORMAT_LINE_BREAK);
        afterLineBreak = StoredAnswer(doc, ANSWER);

        // A field of 260 bytes keeps one for the terminating zero, so 259 of these 260 characters
        // fit and the x is cut off.
        Type(*form->LinkNameEdit(), std::string(259, 'n') + "x");
        // The kanji takes two bytes in code page 932, so the text has 256 bytes where 255 fit.
        // Cutting there would leave half a character, so it goes as a whole and 254 bytes remain.
        Type(*form->CandidateEdit(0), std::string(254, 'c') + U8(u8"漢"));
        afterLongTexts = StoredAnswer(doc, ANSWER);
        // Told once the toolkit's changes have returned.
        WaitUntil([&] { return messages.messages.size() >= 2; });
        shown = messages.messages;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(urlOffered, "http://www.");
    EXPECT_EQ(urlKept, "a.htm");
    // Score output: no rows, no count, scores 0 and the question's score reset.
    EXPECT_EQ(afterScoreOutput.LinkOutputKind, LINK_OUTPUT_SCORE);
    EXPECT_EQ(afterScoreOutput.Points[0], 0);
    EXPECT_EQ(questionAfterScoreOutput.Score, 0);
    EXPECT_EQ(questionAfterScoreOutput.Factor, 1.0);
    EXPECT_TRUE(rowsWithScoreOutput);
    EXPECT_FALSE(countWithScoreOutput);
    EXPECT_TRUE(rowWithAnswerOutput);  // its correct box is checked
    EXPECT_EQ(dropped, "/tmp/result.txt");
    EXPECT_EQ(afterDrop.LinkOutputFile.str(), "/tmp/result.txt");
    EXPECT_EQ(afterLineBreak.LineBreakAfter, lineBreakBefore == 0 ? 1 : 0);
    // Texts that do not fit are cut with the field's size in the message.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], J(u8"文字列が長過ぎます。(260 以下)"));
    EXPECT_EQ(shown[1], J(u8"文字列が長過ぎます。(256 以下)"));
    EXPECT_EQ(afterLongTexts.LinkName.str(), std::string(259, 'n'));
    EXPECT_EQ(afterLongTexts.CandidateText[0][0].str(), std::string(254, 'c'));  // the split character dropped
}

TEST(AnswerForm, MatchingGroupsAndTheCommentSwitch) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    MessageRecorder messages;

    AnswerRecord afterGroupTwo, afterToggle, afterSecondToggle, afterOrder;
    bool orderShown = false;
    std::size_t orderMessages = 0;
    std::string shownAfterKindChange;
    std::array<std::string, ANSWER_ROWS> copied;
    bool settingsAfterOn = false, settingsAfterOff = true;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        auto* form = ShowItemForm<CQuestionAnserForm>(app, ANSWER);
        if (form == nullptr) return;
        ChooseAnswerKind(*form, ANSWER_MATCHING);
        wxComboBox& groups = *form->GroupCombo();
        // SetSelection on the combo box sends no event, so the event of a user's choice follows by
        // hand. Entry 1 is the second group, and the edits then show and store column 1 of the
        // candidate texts.
        groups.SetSelection(1);
        wxCommandEvent chosen(wxEVT_COMBOBOX, groups.GetId());
        chosen.SetEventObject(&groups);
        groups.GetEventHandler()->ProcessEvent(chosen);
        Type(*form->CandidateEdit(0), "g2");
        afterGroupTwo = StoredAnswer(doc, ANSWER);
        // Copying takes the group on display, so row 0 yields "g2" and not the "c1" of the first
        // group.
        testing::SendCommandToForm(*form, ID_ANSWER_COPY_CANDIDATES);
        copied = app.GetAppState()->m_copiedCandidates;
        // Choosing the kind again, even the same one, returns the form to the first group, so the
        // edit must show "c1". An edit left on the old text would be stored into the wrong group.
        ChooseAnswerKind(*form, ANSWER_MATCHING);  // back to the first group
        shownAfterKindChange = Text(form->CandidateEdit(0));

        ChooseAnswerKind(*form, ANSWER_ORDER_CHOICE);
        orderShown = form->KindButton(AnswerKindButton::OrderSettings)->IsShown() &&
                     !form->KindButton(AnswerKindButton::MatchingSettings)->IsShown() && !form->GroupCombo()->IsShown();
        Type(*form->CandidateEdit(1), "second");
        afterOrder = StoredAnswer(doc, ANSWER);
        testing::Press(*form->KindButton(AnswerKindButton::OrderSettings));
        // Counts what has been shown since the start of the case, so the 1 expected below also
        // means that the changes of kind and group raised nothing.
        orderMessages = messages.messages.size();
        // One button switches the comments on and off in turn. The settings button follows it, so
        // both the stored flag and the button's state are read after each press.
        testing::Press(*form->CommentsOnButton());
        afterToggle = StoredAnswer(doc, ANSWER);
        settingsAfterOn = form->CommentsButton()->IsEnabled();
        testing::Press(*form->CommentsOnButton());
        afterSecondToggle = StoredAnswer(doc, ANSWER);
        settingsAfterOff = form->CommentsButton()->IsEnabled();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(afterGroupTwo.CandidateText[0][1].str(), "g2");
    // Typing in the second group must not touch the text of the first in the same row.
    EXPECT_EQ(afterGroupTwo.CandidateText[0][0].str(), "c1");
    EXPECT_EQ(copied[0], "g2");
    EXPECT_EQ(shownAfterKindChange, "c1");
    EXPECT_TRUE(orderShown);
    EXPECT_EQ(afterOrder.AnswerKind, ANSWER_ORDER_CHOICE);
    EXPECT_EQ(afterOrder.CandidateText[1][0].str(), "second");
    // In an order choice no row is marked correct, including the ones that were marked while the
    // answer was of another kind.
    for (std::size_t i = 0; i < ANSWER_ROWS; ++i) EXPECT_EQ(afterOrder.Correct[i], 0);
    EXPECT_EQ(orderMessages, 1u);  // the order dialog is not offered yet
    EXPECT_EQ(afterToggle.CommentsEnabled, 1);
    EXPECT_TRUE(settingsAfterOn);
    EXPECT_EQ(afterSecondToggle.CommentsEnabled, 0);
    EXPECT_FALSE(settingsAfterOff);
}

TEST(AnswerForm, QuestionWithoutAnAnswerTakesNoAnswersScore) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    // The first question has no Answer; the second one's answer carries points.
    const fs::path document = run.documents / "bare.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}},
                                    [](CKXAuthorDoc& doc) {
                                        AnswerRecord answer;
                                        // Record 0 is the only answer in the document and belongs
                                        // to the second question. A search for the first
                                        // question's answer that ran past the next question would
                                        // find its 40 points.
                                        doc.GetAnswerRecord(0, answer);
                                        answer.Correct[0] = 1;
                                        answer.Points[0] = 40;
                                        doc.SetAnswerRecord(0, answer);
                                    });
    MessageRecorder messages;

    std::string score;
    QuestionRecord bare;
    AnswerRecord other;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        auto* form = ShowItemForm<CQuestionNameForm>(app, 1);
        if (form == nullptr) return;
        auto* radio = dynamic_cast<wxRadioButton*>(form->FindWindow(CQuestionNameForm::IDC_PER_ANSWER));
        // Returning here leaves score empty, so the comparison with "0" fails and the missing
        // button does not go unnoticed.
        if (radio == nullptr) return;
        // Choosing per-answer scoring makes the form work out the question's score from its
        // answers. With none of its own the result is 0.
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(event);
        score = Text(form->ScoreEdit());
        bare = StoredQuestion(doc, 1);
        // Item 3 is the second question's answer, after the two questions at 1 and 2.
        other = StoredAnswer(doc, 3);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(score, "0");
    EXPECT_EQ(bare.ScoreUnit, 1);
    EXPECT_EQ(bare.Score, 0);
    EXPECT_EQ(other.Points[0], 40);  // the next question's answer is not this one's
}

}  // namespace
}  // namespace kx

// Takes the place of gtest's stock main. The cases are split into processes only when they are
// started through this helper, and its result becomes the exit status of the whole run.
int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
