// The text-format commands in the running program: the format toolbar's bold button and size
// combo change the selected explanation's record and rewrite the preview, and the toolbar
// follows the style of the item selected next. Each case runs the program once, in a process of
// its own.
#include <gtest/gtest.h>

#include <wx/toolbar.h>

#include <filesystem>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "shell/command_ids.h"
#include "shell/format_toolbar.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;

/// A question with a plain explanation, an explanation set as heading 2 in bold and centred,
/// and an answer, whose kind takes no text format.
const std::vector<NodeSpec> kMaterial = {
    {ITEM_UNIT, 1, "Intro"}, {ITEM_QUESTION, 2, ""}, {ITEM_COMMENT, 3, ""}, {ITEM_COMMENT, 3, ""},
    {ITEM_ANSWER, 3, ""},
};
// Places in the document's item list, where the root stands at 0: the entry at position n of
// kMaterial is item n + 1, so the first explanation, at position 2, is item 3.
constexpr int PLAIN_COMMENT = 3, HEADED_COMMENT = 4, ANSWER = 5;

// The two explanations are reached here by record index and not by item index: item 3 of the list
// has comment record 0 and item 4 has record 1.
fs::path WriteMaterial(const ProgramRun& run) {
    const fs::path document = run.documents / "format.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial, [](CKXAuthorDoc& doc) {
        CommentRecord comment;
        doc.GetCommentRecord(0, comment);
        comment.Text = "Plain words";
        doc.SetCommentRecord(0, comment);
        // The same variable is read again, so the fields set below go on top of record 1 and not
        // of the plain record just stored.
        doc.GetCommentRecord(1, comment);
        comment.Text = "Headed words";
        comment.Font.Heading = 2;
        comment.Font.Bold = 1;
        comment.Align = 2;
        doc.SetCommentRecord(1, comment);
    });
    return document;
}

// Selecting goes through the tree, so the form and the toolbar follow as they do for the author;
// index counts the root as 0.
void SelectItem(ObservedApp& app, int index) {
    CLeftView& tree = *app.GetMainFrame()->GetLeftView();
    tree.SelectItem(tree.TreeItemFromIndex(index));
}

/// A click on a toolbar button as the toolbar reports it.
void ClickTool(wxToolBar& bar, int id) {
    // ToggleTool changes the button without sending an event. It comes first because a real click
    // has already flipped the button when the event arrives: a raised bold button goes down, and
    // the event then carries 1.
    if (bar.FindById(id)->CanBeToggled()) bar.ToggleTool(id, !bar.GetToolState(id));
    wxCommandEvent click(wxEVT_TOOL, id);
    click.SetEventObject(&bar);
    click.SetInt(bar.GetToolState(id) ? 1 : 0);
    // A command event climbs from the bar to its parents, so a handler bound in the main window
    // gets it too.
    bar.HandleWindowEvent(click);
}

/// An entry chosen from a combo's list.
void ChooseEntry(wxChoice& combo, int index) {
    // SetSelection sends no wxEVT_CHOICE, so the event is made by hand below. The selection must
    // be set before it, as CCommandComboBox::OnChoice reads the list and not the number in the
    // event.
    combo.SetSelection(index);
    wxCommandEvent choice(wxEVT_CHOICE, combo.GetId());
    choice.SetEventObject(&combo);
    choice.SetInt(index);
    combo.HandleWindowEvent(choice);
}

// The values are gathered while the program runs and compared after Start returns. An ASSERT
// inside the lambda leaves only the lambda, so each starting value is one that fails its later
// check if the step that sets it was not reached.
TEST(FormatCommands, ToolbarChangesTheRecordAndFollowsTheSelectedItem) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    testing::MessageRecorder messages;

    // -2 is neither an entry nor wxNOT_FOUND (-1), so it can't pass for something the combo
    // showed.
    int styleShownFirst = -2, sizeShownFirst = -2;
    CommentRecord afterBold, afterSize;
    std::int32_t sizeCommand = 0;
    bool modified = false, previewRewritten = false, styleFollowed = false, sizeComboDisabled = false,
         boldButtonDown = false, alignFollowed = false, combosDisabledForAnswer = false, sizeSelectedNone = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        CKXAuthorApp& state = *app.GetAppState();
        CMainFrame& frame = *app.GetMainFrame();
        const CFormatToolBar& controls = frame.GetFormatControls();
        // The combos are made as children of the toolbar, so the bar is found as the parent of one
        // of them.
        auto* bar = dynamic_cast<wxToolBar*>(controls.style->GetParent());
        ASSERT_NE(bar, nullptr);

        SelectItem(app, PLAIN_COMMENT);
        // The plain explanation has no heading and no size of its own, so both combos must stand
        // at entry 0. The selection is read at once, while the enabled state is waited for.
        styleShownFirst = controls.style->GetSelection();
        sizeShownFirst = controls.size->GetSelection();
        ASSERT_TRUE(WaitUntil([&] { return controls.style->IsEnabled() && controls.size->IsEnabled(); }));

        // Cleared here, so that a set flag further down comes from the two format commands and not
        // from loading or selecting.
        doc.SetModifiedFlag(false);
        const std::string pageBefore = testing::PreviewPage(app);
        // The record is read after each of the two commands: the first reading must have bold 1
        // and size 0, the second bold 1 and size 4. That shows the size command keeps the bold set
        // before it.
        ClickTool(*bar, ID_FORMAT_BOLD);
        doc.GetCommentRecord(0, afterBold);
        ChooseEntry(*controls.size, 4);
        doc.GetCommentRecord(0, afterSize);
        sizeCommand = state.m_nFontSizeCmd;
        modified = doc.IsModified();
        // The page is compared with the one from before both commands, so a rewrite for either of
        // them ends the wait.
        previewRewritten = WaitUntil([&] { return testing::PreviewPage(app) != pageBefore; });

        // The next item's style shows on the toolbar: heading 2 leaves the size combo disabled.
        SelectItem(app, HEADED_COMMENT);
        // Heading 2 is entry 2 of the style combo and command HEADING_COMMANDS[2]; both the list
        // and the application's state must have moved there.
        styleFollowed = controls.style->GetSelection() == 2 && state.m_nHeadingCmd == HEADING_COMMANDS[2];
        alignFollowed = state.m_nAlignCmd == ALIGN_COMMANDS[2];
        // The style combo must be enabled at the same moment, or a toolbar disabled as a whole
        // would pass as well.
        sizeComboDisabled = WaitUntil([&] { return !controls.size->IsEnabled() && controls.style->IsEnabled(); });
        boldButtonDown = WaitUntil([&] { return bar->GetToolState(ID_FORMAT_BOLD); });

        // A size outside the table clears the combo's selection.
        frame.ApplyFontSize(ID_STYLE_STANDARD);
        sizeSelectedNone = controls.size->GetSelection() == wxNOT_FOUND;

        SelectItem(app, ANSWER);
        combosDisabledForAnswer = WaitUntil([&] {
            return !controls.style->IsEnabled() && !controls.size->IsEnabled() && !bar->GetToolEnabled(ID_FORMAT_BOLD);
        });
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(styleShownFirst, 0);
    EXPECT_EQ(sizeShownFirst, 0);
    EXPECT_EQ(afterBold.Font.Bold, 1);
    EXPECT_EQ(afterBold.Font.FontSize, 0);
    EXPECT_EQ(afterSize.Font.Bold, 1);
    EXPECT_EQ(afterSize.Font.FontSize, 4);
    // A format command must leave the explanation's words alone.
    EXPECT_EQ(afterSize.Text, "Plain words");
    EXPECT_EQ(sizeCommand, FONT_SIZE_COMMANDS[4]);
    EXPECT_TRUE(modified);
    EXPECT_TRUE(previewRewritten);
    EXPECT_TRUE(styleFollowed);
    EXPECT_TRUE(alignFollowed);
    EXPECT_TRUE(sizeComboDisabled);
    EXPECT_TRUE(boldButtonDown);
    EXPECT_TRUE(sizeSelectedNone);
    EXPECT_TRUE(combosDisabledForAnswer);
}

// Commands that switch: bold there and back, one click each on centring and on the line break, and
// the colour switch, which governs whether the colour choice can be used.
TEST(FormatCommands, BoldTwiceAlignmentLineBreakAndColourSwitch) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteMaterial(run);
    testing::MessageRecorder messages;

    CommentRecord afterTwice, afterAlign;
    std::int32_t boldAfterTwice = -1;
    bool colourChoiceEnabledWhileOff = true, colourChoiceEnabledWhileOn = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        CKXAuthorApp& state = *app.GetAppState();
        CMainFrame& frame = *app.GetMainFrame();
        auto* bar = dynamic_cast<wxToolBar*>(frame.GetFormatControls().style->GetParent());
        ASSERT_NE(bar, nullptr);
        SelectItem(app, PLAIN_COMMENT);

        // The first click takes bold from 0 to 1 and the second back to 0, in the application's
        // state as well as in the record.
        ClickTool(*bar, ID_FORMAT_BOLD);
        ClickTool(*bar, ID_FORMAT_BOLD);
        boldAfterTwice = state.m_bBold;
        doc.GetCommentRecord(0, afterTwice);

        // Both clicks act on the same record, so one reading afterwards shows both: Align 2 for
        // centred, and LineBreakAfter 0.
        ClickTool(*bar, ID_ALIGN_CENTER);
        ClickTool(*bar, ID_FORMAT_LINE_BREAK);
        doc.GetCommentRecord(0, afterAlign);
        // The colour choice only with the colour switched on.
        colourChoiceEnabledWhileOff = !WaitUntil([&] { return !bar->GetToolEnabled(ID_FORMAT_COLOR); });
        ClickTool(*bar, ID_FORMAT_COLOR_ON);
        colourChoiceEnabledWhileOn = WaitUntil([&] { return bar->GetToolEnabled(ID_FORMAT_COLOR); });
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(boldAfterTwice, 0);
    EXPECT_EQ(afterTwice.Font.Bold, 0);
    EXPECT_EQ(afterAlign.Align, 2);
    EXPECT_EQ(afterAlign.LineBreakAfter, 0);
    EXPECT_FALSE(colourChoiceEnabledWhileOff);
    EXPECT_TRUE(colourChoiceEnabledWhileOn);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
