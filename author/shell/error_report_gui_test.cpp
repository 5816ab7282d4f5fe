// The Error Report window under a virtual display: the checks of a material with errors open it
// with their lines, a line jumps to its item (its form shown), a line whose item the author has
// deleted beeps, Close keeps the place where the next report opens, a run without errors and a
// new document close it, and the program ends with it open. Each case runs the program once, in
// a process of its own.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_message_ids.h"
#include "profile/profile.h"
#include "shell/command_ids.h"
#include "shell/error_report_window.h"
#include "shell/frame_texts.h"
#include "shell/kx_message_event.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_utilities_wx.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::Click;
using testing::DoubleClickLine;
using testing::ListLines;
using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::SelectedIndex;
using testing::WaitUntil;

std::string J(const char8_t* utf8) { return Cp932Literal(utf8); }

/// A question whose answer and figure are left as inserted: the material and the question have
/// no score, the answer no candidate and the figure no file, so the checks find errors in the
/// Root, the question, the answer and the figure.
const std::vector<NodeSpec> kMaterial = {
    {ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_IMAGE, 2, ""}, {ITEM_COMMENT, 2, ""},
};

std::vector<std::string> ErrorListTexts(const CKXAuthorApp& app) {
    std::vector<std::string> texts;
    for (const ReportEntry& entry : app.m_errorReport) texts.push_back(entry.Text.str());
    return texts;
}

/// The first line of the error list about an item of kind; -1 when there is none.
int FirstLineOfKind(const CKXAuthorApp& app, int kind) {
    for (std::size_t i = 0; i < app.m_errorReport.size(); ++i) {
        if (app.m_errorReport[i].Kind == kind && app.m_errorReport[i].Text.str()[0] != '+') return static_cast<int>(i);
    }
    return -1;
}

TEST(ErrorReport, ListsTheErrorsJumpsToTheirItemsAndOpensWhereItWasClosed) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "errors.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    MessageRecorder messages;

    bool openedWithTheChecks = false, stillOpenAfterJumps = false, closedByClose = false;
    std::vector<std::string> errorTexts, lines;
    int firstSelected = -2, imageLine = -1, rootLine = -1;
    int imageIndex = -1, selectedAfterImageJump = -1, selectedAfterEnter = -1, selectedAfterRootJump = -1;
    int selectedAfterDeletedJump = -2, selectionBeforeDeletedJump = -3, beeps = 0, beepsBeforeDelete = -1;
    int selectedLineAfterJump = -1;
    std::string caption, jumpLabel, closeLabel, listTip, jumpTip, alert, promptAfterClose;
    std::vector<std::uintptr_t> formIds;  // the forms the frame was told to show
    bool imageFormShown = false, imageGone = false;
    wxPoint reopenedAt, stored;
    bool secondRunReplaced = false, secondRunOpen = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        CKXAuthorDoc& doc = *app.GetDocument();
        CKXAuthorApp& state = *app.GetAppState();
        frame.Bind(KX_EVT_MESSAGE, [&formIds](KXMessageEvent& event) {
            if (event.GetMessage() == WM_KX_SHOW_ITEM_FORM) formIds.push_back(event.GetWParam());
            event.Skip();
        });

        // The message is sent: the window is there when the checks return.
        doc.CheckAllItems(false, false);
        CErrorReportDialog* report = FindErrorReportWindow(frame);
        openedWithTheChecks = report != nullptr;
        if (report == nullptr) return;
        report->SetBeep([&beeps] { ++beeps; });
        wxListBox& list = *report->GetList();
        errorTexts = ErrorListTexts(state);
        lines = ListLines(list);
        firstSelected = list.GetSelection();
        caption = FromWx(report->GetTitle());
        jumpLabel = FromWx(report->GetJumpButton()->GetLabel());
        closeLabel = FromWx(wxDynamicCast(report->FindWindow(wxID_CANCEL), wxButton)->GetLabel());
        listTip = list.GetToolTip() != nullptr ? FromWx(list.GetToolTip()->GetTip()) : "";
        jumpTip = report->GetJumpButton()->GetToolTip() != nullptr
                      ? FromWx(report->GetJumpButton()->GetToolTip()->GetTip())
                      : "";
        // The alert comes after its delay.
        WaitUntil([&] { return !frame.GetStatusAlertText().empty(); });
        alert = frame.GetStatusAlertText();

        // A double click on the figure's line selects the figure and shows its form.
        imageLine = FirstLineOfKind(state, ITEM_IMAGE);
        rootLine = FirstLineOfKind(state, ITEM_ROOT);
        if (imageLine < 0 || rootLine < 0) return;
        const int imageRecord = state.m_errorReport[static_cast<std::size_t>(imageLine)].RecordIndex;
        imageIndex = doc.FindItemIndex(ITEM_IMAGE, imageRecord);
        formIds.clear();
        DoubleClickLine(list, imageLine);
        selectedAfterImageJump = SelectedIndex(tree);
        imageFormShown = !formIds.empty() && static_cast<int>(formIds.back()) == FORM_IDD_BY_KIND[ITEM_IMAGE];

        // The Jump button on the material's line selects the Root.
        list.SetSelection(rootLine);
        Click(*report->GetJumpButton());
        selectedAfterRootJump = SelectedIndex(tree);
        selectedLineAfterJump = list.GetSelection();

        // Enter in the list jumps as well, once the Root's preview has loaded (the tree takes no
        // selection while it loads).
        testing::WaitForPreview(frame);
        list.SetSelection(imageLine);
        report->Raise();
        list.SetFocus();
        if (WaitUntil([&] { return list.HasFocus(); }, std::chrono::seconds(5))) {
            wxUIActionSimulator keys;
            keys.Char(WXK_RETURN);
            WaitUntil([&] { return SelectedIndex(tree) == imageIndex; }, std::chrono::seconds(10));
        }
        selectedAfterEnter = SelectedIndex(tree);
        stillOpenAfterJumps = FindErrorReportWindow(frame) == report;
        beepsBeforeDelete = beeps;

        // The author deletes the figure while the window is open: its line beeps and changes nothing.
        messages.answer = wxID_YES;
        tree.SelectItem(tree.TreeItemFromIndex(imageIndex));
        SendKXMessage(*tree.GetEventHandler(), WM_COMMAND, ID_EDIT_TREE_DELETE, 0);
        imageGone = doc.FindItemIndex(ITEM_IMAGE, imageRecord) < 0;
        tree.SelectItem(tree.TreeItemFromIndex(1));
        selectionBeforeDeletedJump = SelectedIndex(tree);
        DoubleClickLine(list, imageLine);
        selectedAfterDeletedJump = SelectedIndex(tree);

        // Close at (300, 200): the place is kept and the status bar shows the idle prompt.
        report->Move(300, 200);
        WaitUntil([&] { return report->GetPosition() == wxPoint(300, 200); });
        Click(*report->FindWindow(wxID_CANCEL));
        closedByClose = FindErrorReportWindow(frame) == nullptr;
        promptAfterClose = frame.GetStatusPaneText(0);
        stored = wxPoint(state.GetProfileIntDefault("Error Report", "Left", -1),
                         state.GetProfileIntDefault("Error Report", "Top", -1));

        // The next check run opens a new window there.
        doc.CheckAllItems(false, false);
        CErrorReportDialog* reopened = FindErrorReportWindow(frame);
        if (reopened == nullptr) return;
        WaitUntil([&] { return reopened->IsShownOnScreen(); });
        reopenedAt = reopened->GetPosition();
        // A further run replaces it; the program ends with that one open.
        doc.CheckAllItems(false, false);
        secondRunReplaced = FindErrorReportWindow(frame) != reopened;
        secondRunOpen = FindErrorReportWindow(frame) != nullptr;
    });

    EXPECT_EQ(status, 0);
    ASSERT_TRUE(openedWithTheChecks);
    ASSERT_GE(errorTexts.size(), 3u);
    EXPECT_EQ(lines, errorTexts);
    EXPECT_EQ(firstSelected, 0);
    EXPECT_EQ(caption, J(u8"エラー レポート - Kexomind Author"));
    EXPECT_EQ(jumpLabel, J(u8"ジャンプ"));
    EXPECT_EQ(closeLabel, J(u8"閉じる(&C)"));
    const std::string countText =
        J(u8"入力エラーが") + std::to_string(errorTexts.size()) + J(u8"箇所あります。");
    EXPECT_EQ(listTip, countText);
    EXPECT_EQ(jumpTip, J(u8"選択項目のプロパティ ページを表示します。"));
    EXPECT_EQ(alert, countText);

    ASSERT_GE(imageLine, 0);
    ASSERT_GE(rootLine, 0);
    EXPECT_EQ(imageIndex, 3);
    EXPECT_EQ(selectedAfterImageJump, imageIndex);
    EXPECT_TRUE(imageFormShown);
    EXPECT_EQ(selectedAfterRootJump, 0);
    EXPECT_EQ(selectedLineAfterJump, rootLine);
    EXPECT_EQ(selectedAfterEnter, imageIndex);
    EXPECT_TRUE(stillOpenAfterJumps);
    EXPECT_EQ(beepsBeforeDelete, 0);

    EXPECT_TRUE(imageGone);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(selectedAfterDeletedJump, selectionBeforeDeletedJump);

    EXPECT_TRUE(closedByClose);
    EXPECT_EQ(promptAfterClose, J(u8"Kexomind Author は指示を待っています..."));
    EXPECT_EQ(stored, wxPoint(300, 200));
    EXPECT_EQ(reopenedAt, wxPoint(300, 200));
    EXPECT_TRUE(secondRunReplaced);
    EXPECT_TRUE(secondRunOpen);
    // Only the deletion asked anything.
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST(ErrorReport, ARunWithoutErrorsAndANewDocumentCloseTheWindow) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    {
        // A place far beyond the screen (1280 by 1024) is brought back onto it.
        const std::unique_ptr<Profile> profile = OpenUserProfile("KXAuthor");
        profile->WriteInt("Error Report", "Left", 5000);
        profile->WriteInt("Error Report", "Top", 40);
    }
    const fs::path document = run.documents / "errors.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    MessageRecorder messages;
    messages.answer = wxID_NO;

    wxPoint placed;
    int screenWidth = 0;
    bool closedWithoutErrors = false, closedByNew = false, closeOnlyOpensNothing = false;
    std::string promptWithoutErrors;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        CKXAuthorApp& state = *app.GetAppState();
        auto& handler = *frame.GetEventHandler();
        const auto self = reinterpret_cast<std::uintptr_t>(&doc);

        doc.CheckAllItems(false, false);
        if (CErrorReportDialog* report = FindErrorReportWindow(frame)) placed = report->GetPosition();
        screenWidth = wxGetClientDisplayRect().GetWidth();

        // Errors listed, but the message only closes.
        SendKXMessage(handler, WM_KX_SHOW_ERROR_REPORT, self, REPORT_MODE_CLOSE_ONLY);
        closeOnlyOpensNothing = FindErrorReportWindow(frame) == nullptr && !state.m_errorReport.empty();

        // A run that finds nothing closes the window of the last one.
        doc.CheckAllItems(false, false);
        WaitUntil([&] { return !frame.GetStatusAlertText().empty(); });
        state.m_errorReport.clear();
        SendKXMessage(handler, WM_KX_SHOW_ERROR_REPORT, self, REPORT_MODE_SHOW);
        closedWithoutErrors = FindErrorReportWindow(frame) == nullptr;
        promptWithoutErrors = frame.GetStatusPaneText(0) + "|" + frame.GetStatusAlertText();

        // So does a new document.
        doc.CheckAllItems(false, false);
        app.OnFileNew();
        closedByNew = FindErrorReportWindow(frame) == nullptr;
    });

    EXPECT_EQ(status, 0);
    EXPECT_GT(screenWidth, 0);
    EXPECT_EQ(placed, wxPoint(screenWidth, 40));
    EXPECT_TRUE(closeOnlyOpensNothing);
    EXPECT_TRUE(closedWithoutErrors);
    EXPECT_EQ(promptWithoutErrors, J(u8"Kexomind Author は指示を待っています...") + "|");
    EXPECT_TRUE(closedByNew);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
