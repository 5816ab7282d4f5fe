// The text search under a virtual display: the find command asks for the text in the find
// string dialog, a search with hits opens the find results window whose lines jump to their
// items, a search without hits shows its message, the window keeps its place and goes with a new
// document, and the dialog remembers the last 16 texts, the newest first. Each case runs the
// program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/tooltip.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_message_ids.h"
#include "profile/profile.h"
#include "shell/command_ids.h"
#include "shell/find_report_window.h"
#include "shell/find_string_dialog.h"
#include "shell/left_view.h"
#include "shell/kx_message_event.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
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

using Texts = std::vector<std::string>;

std::string J(const char8_t* utf8) { return Cp932Literal(utf8); }

/// Two questions whose names hold "alpha" and one whose name does not.
const std::vector<NodeSpec> kMaterial = {
    {ITEM_QUESTION, 1, "alpha one"}, {ITEM_COMMENT, 2, ""},
    {ITEM_QUESTION, 1, "beta"},      {ITEM_QUESTION, 1, "alpha two"},
};

/// What the find string dialog showed when it opened and after the text was typed.
struct FindDialogSeen {
    Texts entries;
    std::string boxText;
    bool okEnabledAtStart = false;
    bool okEnabledWhenEmptied = true;
    bool okEnabledAfterTyping = false;
    std::string caption;
};

/// Answers the find string dialog as an author would, inside its modal loop: empties the box,
/// types the next text and presses OK, or presses Cancel when the text is empty. Message boxes
/// are recorded and answered as by MessageRecorder.
class FindAuthor : public MessageRecorder {
public:
    std::string text;
    std::vector<FindDialogSeen> seen;

protected:
    int Enter(wxDialog* dialog) override {
        auto* find = dynamic_cast<CFindStringDlg*>(dialog);
        if (find == nullptr) return MessageRecorder::Enter(dialog);
        FindDialogSeen look;
        wxComboBox& box = *find->GetTextBox();
        for (unsigned i = 0; i < box.GetCount(); ++i) look.entries.push_back(FromWx(box.GetString(i)));
        look.boxText = FromWx(box.GetValue());
        look.okEnabledAtStart = find->GetOKButton()->IsEnabled();
        look.caption = FromWx(find->GetTitle());
        seen.push_back(look);
        const std::size_t index = seen.size() - 1;
        const std::string typed = text;
        find->CallAfter([this, find, index, typed] {
            wxComboBox& box = *find->GetTextBox();
            box.SetValue(wxString());  // reported as an edit, as typing is
            seen[index].okEnabledWhenEmptied = find->GetOKButton()->IsEnabled();
            const int button = typed.empty() ? wxID_CANCEL : wxID_OK;
            if (!typed.empty()) {
                box.SetValue(ToWx(typed));
                seen[index].okEnabledAfterTyping = find->GetOKButton()->IsEnabled();
            }
            Click(*find->FindWindow(button));
            if (find->IsModal()) find->EndModal(wxID_ABORT);  // never left waiting
        });
        return wxID_NONE;  // the dialog runs its own loop
    }
};

/// Runs the find command from the main window's menu.
void RunFindCommand(CMainFrame& frame) { testing::RunMenuCommand(frame, ID_EDIT_TREE_FIND); }

Texts FindListTexts(const CKXAuthorApp& app) {
    Texts texts;
    for (const ReportEntry& entry : app.m_findReport) texts.push_back(entry.Text.str());
    return texts;
}

TEST(FindDialogs, ASearchWithHitsListsThemJumpsToTheirItemsAndReopensWhereClosed) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "find.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    FindAuthor author;
    author.text = "alpha";

    bool commandEnabled = false, opened = false, stillOpenAfterJumps = false, closed = false;
    bool replaced = false;
    Texts findTexts, lines;
    int firstSelected = -2, selectedAfterDoubleClick = -1, selectedAfterJumpButton = -1;
    std::string caption, listTip, jumpTip, alert, promptAfterClose;
    std::vector<std::uintptr_t> formIds;
    wxPoint stored, reopenedAt;
    int historyCount = -1;
    std::string historyNewest;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        CKXAuthorApp& state = *app.GetAppState();
        frame.Bind(KX_EVT_MESSAGE, [&formIds](KXMessageEvent& event) {
            if (event.GetMessage() == WM_KX_SHOW_ITEM_FORM) formIds.push_back(event.GetWParam());
            event.Skip();
        });
        commandEnabled = testing::IsMenuCommandEnabled(frame, ID_EDIT_TREE_FIND);

        RunFindCommand(frame);
        CFindReportDialog* report = FindFindReportWindow(frame);
        opened = report != nullptr;
        if (report == nullptr) return;
        wxListBox& list = *report->GetList();
        findTexts = FindListTexts(state);
        lines = ListLines(list);
        firstSelected = list.GetSelection();
        caption = FromWx(report->GetTitle());
        listTip = list.GetToolTip() != nullptr ? FromWx(list.GetToolTip()->GetTip()) : "";
        jumpTip = report->GetJumpButton()->GetToolTip() != nullptr
                      ? FromWx(report->GetJumpButton()->GetToolTip()->GetTip())
                      : "";
        WaitUntil([&] { return !frame.GetStatusAlertText().empty(); });
        alert = frame.GetStatusAlertText();
        historyCount = state.GetProfileIntDefault("Find Report", "Count", -1);
        historyNewest = state.GetProfileStringDefault("Find Report", "K0", "");

        // A double click on the second line selects the second "alpha" question and shows its form.
        formIds.clear();
        DoubleClickLine(list, 1);
        selectedAfterDoubleClick = SelectedIndex(tree);
        const bool questionFormShown =
            !formIds.empty() && static_cast<int>(formIds.back()) == FORM_IDD_BY_KIND[ITEM_QUESTION];
        if (!questionFormShown) selectedAfterDoubleClick = -100;
        // Jump on the first line selects the first one.
        list.SetSelection(0);
        Click(*report->GetJumpButton());
        selectedAfterJumpButton = SelectedIndex(tree);
        stillOpenAfterJumps = FindFindReportWindow(frame) == report;

        // Close at (320, 180): the place is kept and the status bar shows the idle prompt.
        report->Move(320, 180);
        WaitUntil([&] { return report->GetPosition() == wxPoint(320, 180); });
        Click(*report->FindWindow(wxID_CANCEL));
        closed = FindFindReportWindow(frame) == nullptr;
        promptAfterClose = frame.GetStatusPaneText(0);
        stored = wxPoint(state.GetProfileIntDefault("Find Report", "Left", -1),
                         state.GetProfileIntDefault("Find Report", "Top", -1));

        // The next search opens its window there; a further one replaces it.
        RunFindCommand(frame);
        CFindReportDialog* reopened = FindFindReportWindow(frame);
        if (reopened == nullptr) return;
        WaitUntil([&] { return reopened->IsShownOnScreen(); });
        reopenedAt = reopened->GetPosition();
        RunFindCommand(frame);
        replaced = FindFindReportWindow(frame) != nullptr && FindFindReportWindow(frame) != reopened;
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(commandEnabled);
    // The first search on a clean profile: an empty box, OK disabled until something is typed.
    ASSERT_GE(author.seen.size(), 1u);
    EXPECT_EQ(author.seen[0].caption, J(u8"文字列の検索"));
    EXPECT_TRUE(author.seen[0].entries.empty());
    EXPECT_FALSE(author.seen[0].okEnabledAtStart);
    EXPECT_FALSE(author.seen[0].okEnabledWhenEmptied);
    EXPECT_TRUE(author.seen[0].okEnabledAfterTyping);
    EXPECT_EQ(historyCount, 1);
    EXPECT_EQ(historyNewest, "alpha");
    // The searches after it find the text in the box, OK enabled.
    ASSERT_EQ(author.seen.size(), 3u);
    EXPECT_EQ(author.seen[1].entries, Texts{"alpha"});
    EXPECT_EQ(author.seen[1].boxText, "alpha");
    EXPECT_TRUE(author.seen[1].okEnabledAtStart);
    EXPECT_FALSE(author.seen[1].okEnabledWhenEmptied);

    ASSERT_TRUE(opened);
    EXPECT_EQ(findTexts, (Texts{J(u8"問題(ページ: 2/5): 問題名"), J(u8"問題(ページ: 5/5): 問題名")}));
    EXPECT_EQ(lines, findTexts);
    EXPECT_EQ(firstSelected, 0);
    EXPECT_EQ(caption, J(u8"\"alpha\"の検索結果 - Kexomind Author"));
    EXPECT_EQ(listTip, J(u8"教材ツリーの2項目が該当します。"));
    EXPECT_EQ(jumpTip, J(u8"選択項目のプロパティ ページを表示します。"));
    EXPECT_EQ(alert, J(u8"教材ツリーの2項目が該当します。"));
    EXPECT_EQ(selectedAfterDoubleClick, 4);
    EXPECT_EQ(selectedAfterJumpButton, 1);
    EXPECT_TRUE(stillOpenAfterJumps);

    EXPECT_TRUE(closed);
    EXPECT_EQ(promptAfterClose, J(u8"Kexomind Author は指示を待っています..."));
    EXPECT_EQ(stored, wxPoint(320, 180));
    EXPECT_EQ(reopenedAt, wxPoint(320, 180));
    EXPECT_TRUE(replaced);
    EXPECT_TRUE(author.messages.empty());
}

TEST(FindDialogs, ASearchWithoutHitsSaysSoAndANewDocumentClosesTheWindow) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    {
        // A place far beyond the screen is brought back onto it.
        const std::unique_ptr<Profile> profile = OpenUserProfile("KXAuthor");
        profile->WriteInt("Find Report", "Left", 5000);
        profile->WriteInt("Find Report", "Top", 30);
    }
    const fs::path document = run.documents / "find.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    FindAuthor author;
    author.answer = wxID_NO;  // no saving asked by the new document

    bool openedWithHits = false, closedWithoutHits = false, closedByNew = false, cancelKeptList = false;
    wxPoint placed;
    int screenWidth = 0;
    std::size_t messagesAfterMiss = 0;
    std::string missMessage;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorApp& state = *app.GetAppState();
        author.text = "beta";
        RunFindCommand(frame);
        CFindReportDialog* report = FindFindReportWindow(frame);
        openedWithHits = report != nullptr;
        if (report != nullptr) placed = report->GetPosition();
        screenWidth = wxGetClientDisplayRect().GetWidth();

        // "Alpha" differs from the names in case only: nothing found, the last window goes.
        author.text = "Alpha";
        RunFindCommand(frame);
        closedWithoutHits = FindFindReportWindow(frame) == nullptr && state.m_findReport.empty();
        messagesAfterMiss = author.messages.size();
        if (!author.messages.empty()) missMessage = author.messages.back();

        // Cancel searches nothing.
        author.text = "beta";
        RunFindCommand(frame);
        author.text.clear();
        RunFindCommand(frame);
        cancelKeptList = FindFindReportWindow(frame) != nullptr && state.m_findReport.size() == 1;

        app.OnFileNew();
        closedByNew = FindFindReportWindow(frame) == nullptr;
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(openedWithHits);
    EXPECT_GT(screenWidth, 0);
    EXPECT_EQ(placed, wxPoint(screenWidth, 30));
    EXPECT_TRUE(closedWithoutHits);
    EXPECT_EQ(messagesAfterMiss, 1u);
    EXPECT_EQ(missMessage, J(u8"文字列\"Alpha\"は見つかりません。"));
    EXPECT_TRUE(cancelKeptList);
    EXPECT_TRUE(closedByNew);
}

TEST(FindDialogs, TheDialogKeepsTheLastSixteenTextsNewestFirstWithoutDuplicates) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "find.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    FindAuthor author;

    Texts searched;
    for (int i = 1; i <= 17; ++i) searched.push_back("t" + std::to_string(i));
    searched.push_back("t5");        // remembered already: moves to the front
    searched.push_back("t17");       // so does the one after it
    searched.push_back("");          // Cancel: only to look at the list
    Texts stored;
    int count = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorApp& state = *app.GetAppState();
        for (const std::string& text : searched) {
            author.text = text;
            RunFindCommand(frame);
        }
        count = state.GetProfileIntDefault("Find Report", "Count", -1);
        for (int k = 0; k < 16; ++k) stored.push_back(state.GetProfileStringDefault("Find Report", "K" + std::to_string(k), ""));
    });

    // t1 dropped by the seventeenth text.
    Texts expected = {"t17", "t5"};
    for (int i = 16; i >= 2; --i) {
        if (i != 5) expected.push_back("t" + std::to_string(i));
    }
    EXPECT_EQ(status, 0);
    ASSERT_EQ(author.seen.size(), searched.size());
    EXPECT_EQ(author.seen.back().entries, expected);
    EXPECT_EQ(author.seen.back().boxText, "t17");
    EXPECT_EQ(count, 16);
    EXPECT_EQ(stored, expected);
    // Before the seventeenth text there were sixteen, the first one still kept.
    EXPECT_EQ(author.seen[16].entries.size(), 16u);
    EXPECT_EQ(author.seen[16].entries.back(), "t1");
    // Every search found no question named like it: only the not-found messages were shown.
    EXPECT_EQ(author.messages.size(), searched.size() - 1);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
