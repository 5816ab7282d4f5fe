// The property forms in the running program: each form is shown by selecting its item in the
// tree, edits its record, tells the preview, and refuses what does not fit with its message.
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/spinbutt.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "gui/event_pump.h"
#include "forms/count_forms.h"
#include "forms/form_command_ids.h"
#include "forms/form_gui_test_support.h"
#include "forms/link_form.h"
#include "forms/question_anser_form.h"
#include "forms/question_hint_form.h"
#include "forms/question_name_form.h"
#include "forms/question_text_forms.h"
#include "forms/root_name_form.h"
#include "forms/tag_edit.h"
#include "forms/unit_name_form.h"
#include "shell/command_ids.h"
#include "shell/kx_message_event.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/number_edit.h"
#include "shell/shell_gui_test_support.h"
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
using testing::AnswerOk;
using testing::Click;
using testing::PreviewPage;
using testing::SendCommandToForm;
using testing::ShowItemForm;
using testing::WaitUntil;

// The expected Japanese texts in CP932, the encoding in which the tests compare messages and
// labels.
std::string J(const char8_t* utf8) { return Cp932Literal(utf8); }

/// A unit with a question holding one item of each kind these forms edit.
const std::vector<NodeSpec> kMaterial = {
    {ITEM_UNIT, 1, "Intro"}, {ITEM_QUESTION, 2, ""}, {ITEM_COMMENT, 3, ""}, {ITEM_SENTENCE, 3, ""},
    {ITEM_HINT, 3, ""},      {ITEM_LINE, 3, ""},     {ITEM_HORIZON, 3, ""}, {ITEM_LINK, 3, ""},
    {ITEM_ANSWER, 3, ""},
};
// Places in the tree, where 0 is the root, so entry i of kMaterial is item i + 1. An entry put in
// the middle shifts the numbers after it. They are not record indexes: those count within one
// kind, so each record here is number 0.
constexpr int UNIT = 1, QUESTION = 2, COMMENT = 3, SENTENCE = 4, HINT = 5, LINE = 6, HORIZON = 7, LINK = 8,
              ANSWER = 9;

/// The material written with a few recognisable values in its records.
fs::path WriteMaterial(const ProgramRun& run) {
    const fs::path document = run.documents / "forms.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial, [](CKXAuthorDoc& doc) {
        // Each record is read, changed in a few fields and written back, so the other fields keep
        // what the document gave them. The values differ from what the tests start their variables
        // with, so that showing or storing them can be told from doing nothing.
        UnitRecord unit;
        doc.GetUnitRecord(0, unit);
        unit.Font.Heading = 2;
        unit.Align = 3;
        unit.LineBreakAfter = 0;
        doc.SetUnitRecord(0, unit);
        CommentRecord comment;
        doc.GetCommentRecord(0, comment);
        comment.Text = "first";
        comment.CharEffect = 2;
        doc.SetCommentRecord(0, comment);
        LinkRecord link;
        doc.GetLinkRecord(0, link);
        // Starts at 0 so that one click on the check box has to turn it to 1.
        link.NewWindow = 0;
        doc.SetLinkRecord(0, link);
        AnswerRecord answer;
        doc.GetAnswerRecord(0, answer);
        answer.AnswerKind = ANSWER_COMBOBOX;
        answer.Correct[0] = 1;
        answer.Points[0] = 3;
        answer.Factor[0] = 1.0;
        answer.Correct[1] = 1;
        answer.Points[1] = 5;
        answer.Factor[1] = 1.0;
        // The wrong candidate carries the most points. With 3 and 5 on the correct ones, a
        // per-answer score of 5 tells the best correct candidate apart from the overall maximum
        // (7) and from the sum of the correct ones (8).
        answer.Correct[2] = 0;
        answer.Points[2] = 7;
        doc.SetAnswerRecord(0, answer);
        LineRecord line{.Count = 3};
        doc.SetLineRecord(0, line);
    });
    return document;
}

std::string NodeName(const CKXAuthorDoc& doc, int index) {
    // The root is item 0, so the item constants can be passed directly. The index is not checked
    // and must lie within m_items.
    return std::next(doc.m_items.begin(), index)->Name.str();
}

// Looks at the preview once, without waiting. Tests wrap it in WaitUntil where the preview may
// follow later, and call it bare where it has to be there at once.
bool PreviewHolds(ObservedApp& app, const std::string& text) { return testing::PreviewPageHolds(app, text); }

TEST(ItemForms, IndentTitleIsAnUndoStepAndItsStyleFollowsTheToolbar) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    // Collects the texts of the message boxes and gives their answers. It has to outlive
    // run.Start, because the callback and the checks after it both read it.
    MessageRecorder messages;

    // Filled in by the callback and checked after the program has ended. The starting values
    // differ from the expected ones, so a step that was not reached fails its check.
    std::int32_t headingShown = 0, alignShown = 0, lineBreakShown = 1;
    bool filled = false, titleInPreview = false, modifiedAtOnce = false;
    std::string nameAfterTyping, labelAfterTyping, nameAfterUndo, nameAfterBold, longName;
    UnitRecord afterHeading;
    std::size_t messagesBeforeLong = 99;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        CKXAuthorApp& state = *app.GetAppState();
        CLeftView& tree = *app.GetMainFrame()->GetLeftView();
        CUnitNameForm* form = ShowItemForm<CUnitNameForm>(app, UNIT);
        // An ASSERT inside the callback leaves the callback only; the checks after run.Start still
        // run and report the values that were not set.
        ASSERT_NE(form, nullptr);
        filled = form->IsFilled();
        headingShown = state.m_nHeadingCmd;
        alignShown = state.m_nAlignCmd;
        lineBreakShown = state.m_bLineBreak;

        // SetValue sends a text event, so the form handles this like typing.
        form->TitleEdit()->SetValue("Basics");
        nameAfterTyping = NodeName(doc, UNIT);
        labelAfterTyping = FromWx(tree.GetItemText(tree.TreeItemFromIndex(UNIT)));
        // The record and the tree label are read straight after the edit, but the preview of typed
        // text may come later and is waited for.
        titleInPreview = WaitUntil([&] { return PreviewHolds(app, "Basics"); });

        // Sent to the main window, not to the form: the title edit has to be a step in the tree's
        // undo, which brings back "Intro".
        SendKXMessage(*app.GetMainFrame()->GetEventHandler(), WM_COMMAND, ID_EDIT_TREE_UNDO, 0);
        nameAfterUndo = NodeName(doc, UNIT);

        // The toolbar's heading is stored and the preview written at once.
        form = ShowItemForm<CUnitNameForm>(app, UNIT);
        ASSERT_NE(form, nullptr);
        // Cleared here so that a set flag further down can only come from the heading command.
        doc.SetModifiedFlag(false);
        // Stands in for the toolbar, which sets the state first and then tells the form. The
        // command carries no value, so the form has to read the heading from the state, and the
        // order of these two lines matters.
        state.m_nHeadingCmd = HEADING_COMMANDS[3];
        SendCommandToForm(*form, ID_FORM_FONT_CHANGED);
        doc.GetUnitRecord(0, afterHeading);
        modifiedAtOnce = doc.IsModified();

        // Bold from the tag menu on the first two letters of the title.
        form->TitleEdit()->SetFocus();
        // The end of a selection is exclusive: 0 to 2 covers "In", so "Intro" becomes
        // "<b>In</b>tro".
        form->TitleEdit()->SetSelection(0, 2);
        SendCommandToForm(*form, ID_HTML_BOLD);
        nameAfterBold = NodeName(doc, UNIT);

        // Remembered so that the checks can ask for exactly one more message from the long title,
        // whatever was told before.
        messagesBeforeLong = messages.messages.size();
        form->TitleEdit()->SetValue(std::string(300, 'a'));
        longName = NodeName(doc, UNIT);
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(filled);
    EXPECT_EQ(headingShown, HEADING_COMMANDS[2]);
    EXPECT_EQ(alignShown, ALIGN_COMMANDS[3]);
    EXPECT_EQ(lineBreakShown, 0);
    EXPECT_EQ(nameAfterTyping, "Basics");
    EXPECT_EQ(labelAfterTyping, "Basics");
    EXPECT_TRUE(titleInPreview);
    EXPECT_EQ(nameAfterUndo, "Intro");
    EXPECT_EQ(afterHeading.Font.Heading, 3);
    // The alignment written with the material is still there: the heading command must not touch
    // the other style fields.
    EXPECT_EQ(afterHeading.Align, 3);
    EXPECT_TRUE(modifiedAtOnce);
    EXPECT_EQ(nameAfterBold, "<b>In</b>tro");
    EXPECT_EQ(longName, std::string(255, 'a'));
    // An ASSERT, because back() must not be called on an empty list.
    ASSERT_EQ(messages.messages.size(), messagesBeforeLong + 1);
    EXPECT_EQ(messages.messages.back(), J(u8"文字列が長過ぎます。(256 以下)"));
}

TEST(ItemForms, ExplanationQuestionTextAndHintStoreTheirTexts) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    MessageRecorder messages;

    std::string shownText, textAfterBold, sentenceText, hintText;
    bool textInPreview = false, spacingEnabledBefore = true, spacingEnabledAfter = false, hintInPreview = false;
    std::int32_t effectShown = 0, headingAfterHint = 0;
    CommentRecord afterTyping, afterVertical, afterEffect;
    std::size_t longTextSize = 0;
    std::vector<std::string> messagesSeen;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        CKXAuthorApp& state = *app.GetAppState();
        auto* comment = ShowItemForm<CQuestionCommentForm>(app, COMMENT);
        ASSERT_NE(comment, nullptr);
        shownText = FromWx(comment->TextEdit()->GetValue());
        // The material gives this comment effect index 2, so showing the form has to put that
        // index's command into the state.
        effectShown = state.m_nCharEffectCmd;

        comment->TextEdit()->SetValue("Hello");
        // Read without waiting: the text must be in the record as soon as SetValue returns.
        doc.GetCommentRecord(0, afterTyping);
        textInPreview = WaitUntil([&] { return PreviewHolds(app, "Hello"); });

        // Bold on "el": the multi-line edit tells no change, the form stores the text itself.
        comment->TextEdit()->SetFocus();
        comment->TextEdit()->SetSelection(1, 3);
        SendCommandToForm(*comment, ID_HTML_BOLD);
        CommentRecord record;
        doc.GetCommentRecord(0, record);
        textAfterBold = record.Text;

        // The material has no vertical writing yet, so the spacing edit must start disabled and
        // become usable with the check box.
        spacingEnabledBefore = comment->SpacingEdit()->IsEnabled();
        Click(*comment->VerticalCheck());
        spacingEnabledAfter = comment->SpacingEdit()->IsEnabled();
        // Typed after the box is ticked, so the one record read next has to hold both the flag and
        // the width of 120.
        comment->WidthEdit()->SetValue("120");
        doc.GetCommentRecord(0, afterVertical);

        // Index 1 differs from the stored 2, so finding 1 in the record proves that the command
        // took the state's value.
        state.m_nCharEffectCmd = CHAR_EFFECT_COMMANDS[1];
        SendCommandToForm(*comment, ID_FORM_SCRIPT_CHANGED);
        doc.GetCommentRecord(0, afterEffect);

        // One byte more than the field can hold beside its terminating zero: the record must end
        // up with 65535 bytes and the author must be told once.
        comment->TextEdit()->SetValue(std::string(65536, 'x'));
        doc.GetCommentRecord(0, record);
        longTextSize = record.Text.size();

        auto* sentence = ShowItemForm<CQuestionSentenceForm>(app, SENTENCE);
        ASSERT_NE(sentence, nullptr);
        sentence->TextEdit()->SetValue("Which?");
        SentenceRecord sentenceRecord;
        doc.GetSentenceRecord(0, sentenceRecord);
        sentenceText = sentenceRecord.Text;

        // The hint leaves the toolbar's format as it was.
        state.m_nHeadingCmd = HEADING_COMMANDS[1];
        auto* hint = ShowItemForm<CQuestionHintForm>(app, HINT);
        ASSERT_NE(hint, nullptr);
        // Read before the hint's text is changed, so that nothing but showing the form could have
        // replaced the heading set just before.
        headingAfterHint = state.m_nHeadingCmd;
        hint->TextEdit()->SetValue("Think twice");
        HintRecord hintRecord;
        doc.GetHintRecord(0, hintRecord);
        hintText = hintRecord.Text;
        hintInPreview = WaitUntil([&] { return PreviewHolds(app, "Think twice"); });
        // Copied as the last step. The check expects a single entry, so no other step of this test
        // may have raised a box.
        messagesSeen = messages.messages;
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(shownText, "first");
    EXPECT_EQ(effectShown, CHAR_EFFECT_COMMANDS[2]);
    EXPECT_EQ(afterTyping.Text, "Hello");
    EXPECT_TRUE(textInPreview);
    EXPECT_EQ(textAfterBold, "H<b>el</b>lo");
    EXPECT_FALSE(spacingEnabledBefore);
    EXPECT_TRUE(spacingEnabledAfter);
    EXPECT_EQ(afterVertical.VerticalWriting, 1);
    EXPECT_EQ(afterVertical.Vertical.Width, 120);
    EXPECT_EQ(afterEffect.CharEffect, 1);
    EXPECT_EQ(longTextSize, 65535u);
    EXPECT_EQ(messagesSeen, std::vector<std::string>{J(u8"文字列が長過ぎます。(65536 以下)")});
    EXPECT_EQ(sentenceText, "Which?");
    EXPECT_EQ(headingAfterHint, HEADING_COMMANDS[1]);
    EXPECT_EQ(hintText, "Think twice");
    EXPECT_TRUE(hintInPreview);
}

TEST(ItemForms, CountsAndHyperlink) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    MessageRecorder messages;

    std::string countShown;
    std::int32_t lineAfterTyping = 0, lineAfterEmpty = -1, lineAfterSpin = 0, rulesAfterTyping = 0;
    std::int32_t alignBeforeLine = 0, alignAfterLine = 1;
    LinkRecord afterUrl, afterNewWindow;
    bool blankAtOnce = false, linkTextInPreview = false;
    std::vector<std::string> messagesSeen;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        CKXAuthorApp& state = *app.GetAppState();
        // Sets the state and keeps the same value for the check. Showing the line form must leave
        // the alignment as it is.
        alignBeforeLine = state.m_nAlignCmd = ALIGN_COMMANDS[0];
        auto* line = ShowItemForm<CLineForm>(app, LINE);
        ASSERT_NE(line, nullptr);
        alignAfterLine = state.m_nAlignCmd;
        countShown = FromWx(line->CountEdit()->GetValue());
        LineRecord record;
        line->CountEdit()->SetValue("7");
        doc.GetLineRecord(0, record);
        lineAfterTyping = record.Count;
        // An emptied edit counts as 0. The variable for it starts at -1, so a 0 has to come from
        // the record.
        line->CountEdit()->SetValue("");
        doc.GetLineRecord(0, record);
        lineAfterEmpty = record.Count;
        // The button stands at 4 while the event reports 5, and 5 is expected: the count has to
        // follow the position in the event, not the value the button holds.
        line->CountSpin()->SetValue(4);
        wxSpinEvent spin(wxEVT_SPIN, line->CountSpin()->GetId());
        spin.SetPosition(5);
        spin.SetEventObject(line->CountSpin());
        // ProcessEvent runs the handlers before it returns, so the record can be read on the next
        // line.
        line->CountSpin()->GetEventHandler()->ProcessEvent(spin);
        doc.GetLineRecord(0, record);
        lineAfterSpin = record.Count;

        auto* rules = ShowItemForm<CHorizonForm>(app, HORIZON);
        ASSERT_NE(rules, nullptr);
        // The second count form is checked with a value of its own, so the 12 cannot come from the
        // line record.
        rules->CountEdit()->SetValue("12");
        HorizonRecord horizon;
        doc.GetHorizonRecord(0, horizon);
        rulesAfterTyping = horizon.Count;

        auto* link = ShowItemForm<CLinkForm>(app, LINK);
        ASSERT_NE(link, nullptr);
        // Links have a field of 260 bytes, unlike the 256 of titles, so 259 letters remain and the
        // message names 260.
        link->UrlEdit()->SetValue(std::string(300, 'u'));
        doc.GetLinkRecord(0, afterUrl);
        Click(*link->NewWindowCheck());
        doc.GetLinkRecord(0, afterNewWindow);
        // No waiting here: a click on the check box has to write the preview at once, whereas the
        // typed link text below may follow later.
        blankAtOnce = PreviewHolds(app, "_blank");
        link->LinkTextEdit()->SetValue("Go there");
        linkTextInPreview = WaitUntil([&] { return PreviewHolds(app, "Go there"); });
        messagesSeen = messages.messages;
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(countShown, "3");
    EXPECT_EQ(alignAfterLine, alignBeforeLine);
    EXPECT_EQ(lineAfterTyping, 7);
    EXPECT_EQ(lineAfterEmpty, 0);
    EXPECT_EQ(lineAfterSpin, 5);
    EXPECT_EQ(rulesAfterTyping, 12);
    EXPECT_EQ(afterUrl.Url.str(), std::string(259, 'u'));
    EXPECT_EQ(afterNewWindow.NewWindow, 1);
    EXPECT_TRUE(blankAtOnce);
    EXPECT_TRUE(linkTextInPreview);
    EXPECT_EQ(messagesSeen, std::vector<std::string>{J(u8"文字列が長過ぎます。(260 以下)")});
}

TEST(ItemForms, FormsBeforeTheFirstPreviewTagRemovalAndTheVerticalWritingOfOtherBrowsers) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    MessageRecorder messages;

    bool filled = false, modifiedByTyping = false, verticalShownForIe = false, verticalShownForNetscape = true;
    std::string shownText = "?";
    CommentRecord afterTyping, afterRefusedPlain, afterPlain;
    std::vector<std::string> questionsAsked;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        // Before the first preview of a fresh material, a form shows its values all the same, and
        // what is typed there is stored.
        doc.m_bSkipModifiedOnce = 1;
        // Shown while the flag is set, the state in which the first preview must not mark the
        // material modified.
        auto* early = ShowItemForm<CQuestionCommentForm>(app, COMMENT);
        ASSERT_NE(early, nullptr);
        filled = early->IsFilled();
        shownText = FromWx(early->TextEdit()->GetValue());
        early->TextEdit()->SetValue("typed early");
        doc.GetCommentRecord(0, afterTyping);
        // The edit's preview marks the material modified: the first preview's exception is gone.
        modifiedByTyping = doc.m_bSkipModifiedOnce == 0;
        // Cleared by hand so that the rest of the test does not depend on whether the edit above
        // cleared it.
        doc.m_bSkipModifiedOnce = 0;

        ShowItemForm<CQuestionSentenceForm>(app, SENTENCE);  // another item first: a new form each time
        auto* ie = ShowItemForm<CQuestionCommentForm>(app, COMMENT);
        ASSERT_NE(ie, nullptr);
        ASSERT_TRUE(ie->IsFilled());
        verticalShownForIe = ie->VerticalCheck()->IsShown();

        // Four tags to take out: the author is asked first, and No keeps the text.
        ie->TextEdit()->SetValue("<B>a</B> <I>b</I>");
        ie->TextEdit()->SetFocus();
        // The recorder gives this answer to the next question. No comes first, so the unchanged
        // text can be seen before the tags go.
        messages.answer = wxID_NO;
        SendCommandToForm(*ie, ID_HTML_PLAIN);
        doc.GetCommentRecord(0, afterRefusedPlain);
        messages.answer = wxID_YES;
        // The same command again, now with Yes: the four tags go and the space between them stays,
        // leaving "a b".
        SendCommandToForm(*ie, ID_HTML_PLAIN);
        doc.GetCommentRecord(0, afterPlain);
        questionsAsked = messages.messages;
        // The browser is changed while a comment form is shown. Going to another item and back
        // makes a new form, and that one has to follow the setting.
        app.GetAppState()->m_nTargetBrowser = BROWSER_NETSCAPE;
        ShowItemForm<CQuestionSentenceForm>(app, SENTENCE);
        auto* netscape = ShowItemForm<CQuestionCommentForm>(app, COMMENT);
        ASSERT_NE(netscape, nullptr);
        // True if either control is shown, so the check asks for both to be hidden.
        verticalShownForNetscape = netscape->VerticalCheck()->IsShown() || netscape->SpacingEdit()->IsShown();
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(filled);
    EXPECT_EQ(shownText, "first");
    EXPECT_EQ(afterTyping.Text, "typed early");
    EXPECT_TRUE(modifiedByTyping);
    EXPECT_TRUE(verticalShownForIe);
    EXPECT_FALSE(verticalShownForNetscape);
    EXPECT_EQ(afterRefusedPlain.Text, "<B>a</B> <I>b</I>");
    EXPECT_EQ(afterPlain.Text, "a b");
    // Two questions, one for each time the command was sent: the refusal must not suppress the
    // second one.
    EXPECT_EQ(questionsAsked, std::vector<std::string>(2, J(u8"すべての書式を解除してよろしいですか?")));
}

TEST(ItemForms, WheelScrollsTheFormOrTurnsThePagesAndTabBringsAControlIntoView) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    MessageRecorder messages;

    int afterWheelDown = -1, afterShiftUp = -1, afterChase = -1;
    int itemWhileDropped = -1;
    /// The item selected in the tree after each page turn, and whether the form is its kind's.
    std::vector<std::pair<int, bool>> pages;
    wxString nextKey, previousKey;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        const CKXAuthorApp& state = *app.GetAppState();
        auto* form = ShowItemForm<CQuestionCommentForm>(app, COMMENT);
        ASSERT_NE(form, nullptr);
        // Makes the form taller than its window, so that there is room to scroll whatever size the
        // window has. The width stays that of the window, so only the vertical direction matters.
        form->SetVirtualSize(wxSize(form->GetClientSize().GetWidth(), 3000));
        int x = 0, y = 0;
        // The arguments are Ctrl, Shift and the rotation, where 120 is one notch and a negative
        // value turns backward, towards the end of the form.
        form->OnMouseWheel(false, false, -120);
        form->GetViewStart(&x, &y);
        afterWheelDown = y;
        // With Shift and a forward turn the form has to return to its very top, so the result is
        // 0.
        form->OnMouseWheel(false, true, 120);
        form->GetViewStart(&x, &y);
        afterShiftUp = y;

        // The text edit at the top, scrolled out of view, comes back when Tab focuses it.
        form->Scroll(0, 1000);
        // Called directly in place of a Tab press. The edit lies above the view by now, and
        // bringing it back has to scroll to the top.
        form->ChaseFocus(*form->TextEdit());
        form->GetViewStart(&x, &y);
        afterChase = y;

        // With a drop-down list open the wheel belongs to the list.
        form->m_bDropDownOpen = 1;
        // With Ctrl this turn would change the page if no list were open.
        form->OnMouseWheel(true, false, -120);
        // A page turn may be queued and carried out later. Running the pending events first makes
        // sure that a wrong turn would show in the item number read next.
        wxTheApp->ProcessPendingEvents();
        itemWhileDropped = state.m_nCurrentItemNo;
        // Must be reset before the next turn, which goes to this same form and would otherwise be
        // left to the list.
        form->m_bDropDownOpen = 0;

        // Each turn selects an item in the tree, and its form replaces the one shown.
        const auto turned = [&](int item, auto* kindForm) {
            // The pointer passed in is null and serves only to carry the form type. The wait ends
            // when the tree's item and the type of the shown form both match; if it runs out,
            // false is recorded and the comparison at the end shows which turn failed.
            const bool moved = WaitUntil([&] {
                return state.m_nCurrentItemNo == item &&
                       dynamic_cast<std::remove_pointer_t<decltype(kindForm)>*>(frame.GetFormView()) != nullptr;
            });
            pages.emplace_back(state.m_nCurrentItemNo, moved);
        };
        form->OnMouseWheel(true, true, 120);  // Ctrl+Shift forward: the first page
        turned(0, static_cast<CRootNameForm*>(nullptr));
        // The first form has been replaced by now, so the one shown is asked from the frame before
        // each further turn.
        dynamic_cast<CChaseFocusFormView*>(frame.GetFormView())->OnMouseWheel(true, false, -120);  // Ctrl backward
        turned(UNIT, static_cast<CUnitNameForm*>(nullptr));
        testing::RunCommand(frame, ID_EDIT_PROPERTY_NEXT);  // F8
        turned(QUESTION, static_cast<CQuestionNameForm*>(nullptr));
        testing::RunCommand(frame, ID_EDIT_PROPERTY_PREV);  // F7
        turned(UNIT, static_cast<CUnitNameForm*>(nullptr));
        // Ctrl+Shift backward goes from the unit straight to item 9, past everything between.
        dynamic_cast<CChaseFocusFormView*>(frame.GetFormView())->OnMouseWheel(true, true, -120);  // the last page
        turned(ANSWER, static_cast<CQuestionAnserForm*>(nullptr));
        testing::RunCommand(frame, ID_EDIT_PROPERTY_FIRST);
        turned(0, static_cast<CRootNameForm*>(nullptr));
        // The item left by the previous command was the answer, so that is where this one has to
        // return.
        testing::RunCommand(frame, ID_EDIT_PROPERTY_RECENT);  // back to the item before
        turned(ANSWER, static_cast<CQuestionAnserForm*>(nullptr));

        wxMenuBar& menus = *frame.GetMenuBar();
        // The steps above run the commands without pressing a key, so the keys themselves are
        // checked through the menu entries.
        nextKey = menus.FindItem(ID_EDIT_PROPERTY_NEXT)->GetAccel()->ToString();
        previousKey = menus.FindItem(ID_EDIT_PROPERTY_PREV)->GetAccel()->ToString();
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(afterWheelDown, 45);
    EXPECT_EQ(afterShiftUp, 0);
    EXPECT_EQ(afterChase, 0);
    EXPECT_EQ(itemWhileDropped, COMMENT);
    const std::vector<std::pair<int, bool>> expected = {{0, true},        {UNIT, true}, {QUESTION, true}, {UNIT, true},
                                                        {ANSWER, true},   {0, true},    {ANSWER, true}};
    EXPECT_EQ(pages, expected);
    EXPECT_EQ(nextKey, "F8");
    EXPECT_EQ(previousKey, "F7");
}

TEST(ItemForms, QuestionScoreIsCheckedAndReported) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    MessageRecorder messages;

    std::string pointsAfterFactor, factorAfterRefusal, scoreAfterRefusal, pointsAfter4999, scorePane;
    std::string scoreShownPerAnswer, factorShownPerAnswer;
    QuestionRecord afterTyping, perAnswer;
    AnswerRecord answerAfter;
    bool modified = false, scoreEnabledPerAnswer = true;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        auto* form = ShowItemForm<CQuestionNameForm>(app, QUESTION);
        ASSERT_NE(form, nullptr);
        doc.SetModifiedFlag(false);
        form->ScoreEdit()->SetValue("100");
        form->FactorEdit()->SetValue("1.5");
        // Both edits must be in the record by now: 100 points with a factor of 1.5, which the form
        // shows as 150.
        doc.GetQuestionRecord(0, afterTyping);
        modified = doc.IsModified();
        pointsAfterFactor = FromWx(form->PointsText()->GetLabel());
        // This is the one question of the material, so the total in the status bar equals its 150
        // points.
        scorePane = app.GetMainFrame()->GetStatusPaneText(4);

        // A factor above 100.00 is stored and then put back to 1.00.
        form->FactorEdit()->SetValue("100.01");
        // The put-back arrives through a later event, hence the wait. It leads to 1.00 and not to
        // the 1.5 typed before. For a moment the stored values make 100 * 100.01 = 10001 points,
        // which is why the total is reported too.
        WaitUntil([&] { return form->FactorEdit()->GetValue() == "1.00"; });
        factorAfterRefusal = FromWx(form->FactorEdit()->GetValue());

        // With a factor of 2, 5000 points would pass 9999: the stored score comes back.
        form->FactorEdit()->SetValue("2.00");
        form->ScoreEdit()->SetValue("5000");
        // 5000 * 2.00 makes 10000, one more than allowed. The score returns to 100 while the
        // factor stays at 2.00.
        WaitUntil([&] { return form->ScoreEdit()->GetValue() == "100"; });
        scoreAfterRefusal = FromWx(form->ScoreEdit()->GetValue());
        // The largest score that fits with this factor: 4999 * 2 = 9998, while one point more
        // gives 10000.
        form->ScoreEdit()->SetValue("4999");
        pointsAfter4999 = FromWx(form->PointsText()->GetLabel());

        // Per answer: the combo box's best correct candidate gives the score.
        wxRadioButton* perAnswerRadio = dynamic_cast<wxRadioButton*>(form->FindWindow(CQuestionNameForm::IDC_PER_ANSWER));
        ASSERT_NE(perAnswerRadio, nullptr);
        // Setting a radio button from code sends no event, so the click event is built and sent by
        // hand below.
        perAnswerRadio->SetValue(true);
        wxCommandEvent click(wxEVT_RADIOBUTTON, perAnswerRadio->GetId());
        click.SetEventObject(perAnswerRadio);
        perAnswerRadio->GetEventHandler()->ProcessEvent(click);
        // The correct candidates carry 3 and 5, so 5 is shown; the 7 of the wrong one must not
        // count. The factor typed before gives way to 1.00.
        scoreShownPerAnswer = FromWx(form->ScoreEdit()->GetValue());
        factorShownPerAnswer = FromWx(form->FactorEdit()->GetValue());
        scoreEnabledPerAnswer = form->ScoreEdit()->IsEnabled();
        doc.GetQuestionRecord(0, perAnswer);
        doc.GetAnswerRecord(0, answerAfter);
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(afterTyping.Score, 100);
    EXPECT_DOUBLE_EQ(afterTyping.Factor, 1.5);
    EXPECT_TRUE(modified);
    EXPECT_EQ(pointsAfterFactor, J(u8"150 点"));
    EXPECT_EQ(scorePane, J(u8"配点合計: 150"));
    EXPECT_EQ(factorAfterRefusal, "1.00");
    EXPECT_EQ(scoreAfterRefusal, "100");
    EXPECT_EQ(pointsAfter4999, J(u8"9998 点"));
    EXPECT_EQ(scoreShownPerAnswer, "5");
    EXPECT_EQ(factorShownPerAnswer, "1.00");
    EXPECT_FALSE(scoreEnabledPerAnswer);
    EXPECT_EQ(perAnswer.ScoreUnit, 1);
    EXPECT_EQ(perAnswer.Score, 5);
    EXPECT_DOUBLE_EQ(perAnswer.Factor, 1.0);
    // The switch also reaches into the answer record: the wrong candidate loses its 7 points.
    EXPECT_EQ(answerAfter.Points[2], 0);
    // The refused values were stored first, so the main window told of the total twice.
    EXPECT_EQ(messages.messages, std::vector<std::string>(2, J(u8"配点合計が最大値を超えました。(9999 以下)")));
}

TEST(ItemForms, AScoreRefusedWhileTheTotalStaysAboveItsLimitShowsOneBox) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "total.kxa";
    // Items are numbered from the root at 0, so the questions are items 1 and 3, with record
    // numbers 0 and 1.
    testing::WriteDocumentWithNodes(
        document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}},
        [](CKXAuthorDoc& doc) {
            // The total starts at 9000 * 1 + 499 * 2 = 9998, within the limit of 9999, so one more
            // point in the second question takes it over.
            for (int i = 0; i < 2; ++i) {
                QuestionRecord question;
                doc.GetQuestionRecord(i, question);
                question.Score = i == 0 ? 9000 : 499;
                question.Factor = i == 0 ? 1.0 : 2.0;
                doc.SetQuestionRecord(i, question);
            }
        });
    // Used in place of the recorder because this test has to act while a box is open: the script
    // runs on the box, and further boxes are gathered in others.
    testing::DialogScript boxes;

    std::vector<std::string> shown, stackedOnTheBox;
    std::string scoreWhileShown, scoreAfter;
    std::size_t boxesAfter = 99;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        // Item 3 is the second question, the one with 499 points and a factor of 2.
        auto* form = ShowItemForm<CQuestionNameForm>(app, 3);
        ASSERT_NE(form, nullptr);
        // 500 points twice pass the question's own limit but bring the total to 10000: told once.
        boxes.script = [&](wxDialog& box) {
            // The cast to a reference throws if the box is of another kind, so a different dialog
            // cannot pass unnoticed.
            shown.push_back(FromWx(dynamic_cast<wxMessageDialog&>(box).GetMessage()));
            AnswerOk(box);
        };
        form->ScoreEdit()->SetValue("500");
        // The first box has to be dealt with before the script is replaced, or it would run the
        // second script.
        WaitUntil([&] { return shown.size() == 1; });
        // 5000 twice is refused and put back to 500, which still leaves the total at 10000.
        boxes.script = [&](wxDialog& box) {
            shown.push_back(FromWx(dynamic_cast<wxMessageDialog&>(box).GetMessage()));
            // The program's own put-back of the refused score runs while the box is up.
            WaitUntil([&] { return form->ScoreEdit()->GetValue() == "500"; });
            // That no second box appears can only be seen by giving it time to come, so events run
            // on a little after the score is back.
            RunEventsFor(300);
            scoreWhileShown = FromWx(form->ScoreEdit()->GetValue());
            // Copied while the first box is still open, as boxes stacked on top of it are the ones
            // in question.
            stackedOnTheBox = boxes.others;
            AnswerOk(box);
        };
        // 5000 * 2 = 10000 breaks the question's own limit. Back at 500 the total is 9000 + 1000 =
        // 10000 and still too high, so there are two reasons to complain but there must be one
        // box.
        form->ScoreEdit()->SetValue("5000");
        RunEventsFor(300);
        scoreAfter = FromWx(form->ScoreEdit()->GetValue());
        // Counts the scripted boxes and the others together: one for each of the two typed scores.
        boxesAfter = shown.size() + boxes.others.size();
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(shown, std::vector<std::string>(2, J(u8"配点合計が最大値を超えました。(9999 以下)")));
    EXPECT_EQ(scoreWhileShown, "500");
    EXPECT_TRUE(stackedOnTheBox.empty()) << stackedOnTheBox.size() << " more boxes over the first";
    EXPECT_EQ(scoreAfter, "500");
    EXPECT_EQ(boxesAfter, 2u);
}

TEST(ItemForms, TypedCharactersCodePage932CannotHoldAreToldOncePerEdit) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    MessageRecorder messages;

    std::string stored, shown, storedAfterMore, afterFirst, afterMore;
    bool closed = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        auto* comment = ShowItemForm<CQuestionCommentForm>(app, COMMENT);
        ASSERT_NE(comment, nullptr);
        // The cast is needed because a u8 literal consists of char8_t. Neither the accented letter
        // nor the emoji exists in CP932, and each has to become a single '?', the emoji too.
        comment->TextEdit()->SetValue(wxString::FromUTF8(reinterpret_cast<const char*>(u8"café 😀")));
        CommentRecord record;
        doc.GetCommentRecord(0, record);
        stored = record.Text;
        // The edit is read as well as the record: the author must see the '?' that was stored, not
        // the character typed.
        shown = FromWx(comment->TextEdit()->GetValue());
        // The '?' is told at once, in the main window's notice bar.
        afterFirst = testing::NoticeShownIn(*comment);
        // Closed so that a notice found after the next edit would have to be a new one.
        closed = testing::CloseNoticeIn(*comment);
        // Typing on finds nothing new to tell.
        comment->TextEdit()->AppendText("!");
        // The edit holds nothing but characters of the code page by now, so the added "!" is
        // stored without a further loss to report.
        doc.GetCommentRecord(0, record);
        storedAfterMore = record.Text;
        afterMore = testing::NoticeShownIn(*comment);
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(stored, "caf? ?");
    EXPECT_EQ(shown, "caf? ?");
    // Only the code points are looked for, so the wording of the notice may change without
    // breaking this test.
    EXPECT_NE(afterFirst.find("(U+00E9)"), std::string::npos) << afterFirst;
    EXPECT_NE(afterFirst.find("(U+1F600)"), std::string::npos) << afterFirst;
    EXPECT_TRUE(closed) << "the notice did not go at its close button";
    EXPECT_EQ(storedAfterMore, "caf? ?!");
    EXPECT_EQ(afterMore, "");
    // The loss is told in the notice bar alone; no message box may interrupt the typing.
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

}  // namespace
}  // namespace kx

// Takes the place of the usual RUN_ALL_TESTS call, since each case starts the whole program. Its
// return value becomes the exit code of the test run.
int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
