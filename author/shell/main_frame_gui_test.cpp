// The main window under a virtual display: the tree of a small material with its generated
// labels, a selection and what it tells the frame, the status panes, the form swap and the
// relays, a screenshot kept in the build tree, and the placement kept when the window closes
// maximised (under a window manager of its own). Each case runs the program once, in a process
// of its own.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/splitter.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "gui/gtk_calls.h"
#include "constants/kx_constants.h"
#include "document/kx_message_ids.h"
#include "shell/command_ids.h"
#include "shell/frame_texts.h"
#include "shell/kx_message_event.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

#include <glib.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ReadIni;
using testing::ScopedWindowManager;

std::string J(const char8_t* utf8) { return Cp932Literal(utf8); }

/// The material of the labels: Root, a unit the author named "A", a unit, a unit inside it and
/// a question inside that, with an explanation in the question.
const std::vector<NodeSpec> kMaterial = {
    {ITEM_UNIT, 1, "A"}, {ITEM_UNIT, 1, ""}, {ITEM_UNIT, 2, ""}, {ITEM_QUESTION, 3, ""}, {ITEM_COMMENT, 4, ""},
};

/// The labels of the tree in display order.
std::vector<std::string> TreeLabels(const CLeftView& tree) {
    std::vector<std::string> labels;
    std::vector<wxTreeItemId> pending = {tree.GetRootItem()};
    while (!pending.empty()) {
        const wxTreeItemId item = pending.back();
        pending.pop_back();
        if (item != tree.GetRootItem()) labels.push_back(FromWx(tree.GetItemText(item)));
        std::vector<wxTreeItemId> children;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree.GetFirstChild(item, cookie); c.IsOk(); c = tree.GetNextChild(item, cookie)) {
            children.push_back(c);
        }
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return labels;
}

/// The messages the frame received, recorded before the frame acts on them.
struct FrameMessages {
    std::vector<std::pair<std::uintptr_t, std::intptr_t>> forms;
    void Watch(CMainFrame& frame) {
        frame.Bind(KX_EVT_MESSAGE, [this](KXMessageEvent& event) {
            if (event.GetMessage() == WM_KX_SHOW_ITEM_FORM) forms.emplace_back(event.GetWParam(), event.GetLParam());
            event.Skip();
        });
    }
};

/// Saves the main window as it is on the screen into the build tree's artefacts folder.
void SaveScreenshot(CMainFrame& frame, const fs::path& file) {
    frame.Raise();
    frame.Update();
    RunEventsFor(1500);  // the preview page is drawn
    const wxRect rect = frame.GetScreenRect();
    wxBitmap shot(rect.GetWidth(), rect.GetHeight());
    {
        wxMemoryDC memory(shot);
        wxScreenDC screen;
        memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
    }
    fs::create_directories(file.parent_path());
    shot.ConvertToImage().SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG);
}

TEST(MainFrame, ShowsTheMaterialAsATreeAndTellsTheFrameWhatIsSelected) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "labels.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial, [](CKXAuthorDoc& doc) {
        CommentRecord comment;
        comment.Text = std::string(40, 'x');
        doc.SetCommentRecord(0, comment);
    });
    MessageRecorder messages;

    std::vector<std::string> labels;
    std::vector<int> images;
    FrameMessages seen;
    bool modifiedAfterFirst = true, modifiedAfterSecond = false;
    std::string positionPane, positionAfterMessage, browserPane, scorePane;
    int containerKind = -1;
    std::intptr_t unknownFormAnswer = 0;
    bool formKeptForUnknownId = false, formReplaced = false;
    std::intptr_t nextTest = -1, nextAtLast = -1;
    int selectedAfterTest = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        CKXAuthorDoc& doc = *app.GetDocument();
        seen.Watch(frame);
        labels = TreeLabels(tree);
        for (const ItemNode& node : doc.m_items) images.push_back(tree.GetItemImage(wxTreeItemId(node.TreeItem)));
        browserPane = frame.GetStatusPaneText(2);
        scorePane = frame.GetStatusPaneText(4);

        // A selection leaves the modified flag as it was, in either state.
        doc.SetModifiedFlag(false);
        wxWindow* formBefore = frame.GetFormView();
        tree.SelectItem(tree.TreeItemFromIndex(4));  // the question
        modifiedAfterFirst = doc.IsModified();
        formReplaced = frame.GetFormView() != formBefore;
        containerKind = frame.GetContainerKind();
        positionPane = frame.GetStatusPaneText(3);
        doc.SetModifiedFlag(true);
        tree.SelectItem(tree.TreeItemFromIndex(2));  // the second unit
        modifiedAfterSecond = doc.IsModified();

        // The status pane of the item position, and a form id that is no form's.
        auto& handler = *frame.GetEventHandler();
        SendKXMessage(handler, WM_KX_SHOW_ITEM_POSITION, 0, (3 << 16) | 25);
        positionAfterMessage = frame.GetStatusPaneText(3);
        wxWindow* form = frame.GetFormView();
        unknownFormAnswer = SendKXMessage(handler, WM_KX_SHOW_ITEM_FORM, 160, 0);
        formKeptForUnknownId = frame.GetFormView() == form;

        // The relays: a test of the next item changes nothing; at the last item there is none.
        nextTest = SendKXMessage(handler, WM_KX_SELECT_NEXT_ITEM, 1, 0);
        static_cast<void>(tree.FindNode(tree.GetSelection(), &selectedAfterTest));
        tree.SelectItem(tree.TreeItemFromIndex(5));
        nextAtLast = SendKXMessage(handler, WM_KX_SELECT_NEXT_ITEM, 1, 0);

        tree.SelectItem(tree.TreeItemFromIndex(4));
        SaveScreenshot(frame, fs::current_path() / "artifacts" / "main_window.png");
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(labels, (std::vector<std::string>{J(u8"教材"), "A", J(u8"インデント2"), J(u8"インデント2-1"),
                                                J(u8"問題2-1-1"), J(u8"解説 (") + std::string(32, 'x') + "...)"}));
    EXPECT_EQ(images, (std::vector<int>{ITEM_ROOT, ITEM_UNIT, ITEM_UNIT, ITEM_UNIT, ITEM_QUESTION, ITEM_COMMENT}));
    EXPECT_EQ(browserPane, "IE");
    EXPECT_EQ(scorePane, J(u8"配点合計: 0"));
    EXPECT_FALSE(modifiedAfterFirst);
    EXPECT_TRUE(modifiedAfterSecond);
    ASSERT_GE(seen.forms.size(), 2u);
    EXPECT_EQ(seen.forms[0], std::make_pair(std::uintptr_t{162}, std::intptr_t{0}));  // question form
    EXPECT_EQ(seen.forms[1], std::make_pair(std::uintptr_t{161}, std::intptr_t{0}));  // unit form
    EXPECT_TRUE(formReplaced);
    EXPECT_EQ(containerKind, 2);
    EXPECT_EQ(positionPane, J(u8"項目: 5/6"));
    EXPECT_EQ(positionAfterMessage, J(u8"項目: 3/25"));
    EXPECT_EQ(unknownFormAnswer, 1);
    EXPECT_TRUE(formKeptForUnknownId);
    EXPECT_EQ(nextTest, 0);
    EXPECT_EQ(selectedAfterTest, 2);
    EXPECT_EQ(nextAtLast, 1);
}

TEST(MainFrame, TreeCommandsChangeTheListThroughTheDocument) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "edits.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    MessageRecorder messages;
    messages.answer = wxID_YES;

    std::vector<std::string> afterInsert, afterUndo, afterRedo, afterDelete;
    std::string selectedAfterInsert;
    bool modifiedAfterInsert = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        auto& handler = *frame.GetEventHandler();
        app.GetDocument()->SetModifiedFlag(false);
        tree.SelectItem(tree.TreeItemFromIndex(2));  // the second unit
        SendKXMessage(handler, WM_COMMAND, ID_INSERT_QUESTION, 0);
        afterInsert = TreeLabels(tree);
        selectedAfterInsert = FromWx(tree.GetItemText(tree.GetSelection()));
        modifiedAfterInsert = app.GetDocument()->IsModified();
        SendKXMessage(handler, WM_COMMAND, ID_EDIT_TREE_UNDO, 0);
        afterUndo = TreeLabels(tree);
        SendKXMessage(handler, WM_COMMAND, ID_EDIT_TREE_REDO, 0);
        afterRedo = TreeLabels(tree);
        tree.SelectItem(tree.TreeItemFromIndex(3));  // the unit 2-1 with its question
        SendKXMessage(handler, WM_COMMAND, ID_EDIT_TREE_DELETE, 0);
        afterDelete = TreeLabels(tree);
    });

    EXPECT_EQ(status, 0);
    // The new question follows the unit's subtree with the default items of a question.
    EXPECT_EQ(afterInsert, (std::vector<std::string>{J(u8"教材"), "A", J(u8"インデント2"), J(u8"インデント2-1"),
                                                     J(u8"問題2-1-1"), J(u8"解説"), J(u8"問題2-1"), J(u8"解説"),
                                                     J(u8"問題文"), J(u8"解答 (コンボボックス)"), J(u8"改行")}));
    EXPECT_EQ(selectedAfterInsert, J(u8"インデント2"));
    EXPECT_TRUE(modifiedAfterInsert);
    EXPECT_EQ(afterUndo, (std::vector<std::string>{J(u8"教材"), "A", J(u8"インデント2"), J(u8"インデント2-1"),
                                                   J(u8"問題2-1-1"), J(u8"解説")}));
    EXPECT_EQ(afterRedo, afterInsert);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], J(u8"インデント [インデント2-1] とインデント内のすべての項目を削除してもよろしいですか?"));
    EXPECT_EQ(afterDelete, (std::vector<std::string>{J(u8"教材"), "A", J(u8"インデント2"), J(u8"問題2-1"),
                                                     J(u8"解説"), J(u8"問題文"), J(u8"解答 (コンボボックス)"),
                                                     J(u8"改行")}));
}

TEST(MainFrame, StatusPanesReportsAndThePreviewsBusyTime) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    MessageRecorder messages;

    std::string scorePane;
    bool treeEnabledWhileBusy = true, treeEnabledAfter = false, insertWhileBusy = false;
    std::size_t messagesAfterCloseOnly = 99;
    std::string browserAfterMessage;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        auto& handler = *frame.GetEventHandler();
        CKXAuthorApp& state = *app.GetAppState();
        // A score total above the limit is shown as it is, and the author is told the limit.
        SendKXMessage(handler, WM_KX_SCORE_TOTAL_CHANGED, 10000, 2);
        scorePane = frame.GetStatusPaneText(4);
        SendKXMessage(handler, WM_KX_SCORE_TOTAL_CHANGED, 9999, 0);
        // Mode 1 only closes the report windows, even with errors listed.
        state.m_errorReport.push_back(ReportEntry{});
        SendKXMessage(handler, WM_KX_SHOW_ERROR_REPORT, 0, REPORT_MODE_CLOSE_ONLY);
        messagesAfterCloseOnly = messages.messages.size();
        state.SetFindText("abc");
        SendKXMessage(handler, WM_KX_SHOW_FIND_REPORT, 0, REPORT_MODE_SHOW);
        SendKXMessage(handler, WM_KX_SHOW_BROWSER, 1, 0);
        browserAfterMessage = frame.GetStatusPaneText(2);
        // While the preview navigates, the item commands are off; the tree takes its keys and
        // clicks as ever.
        state.m_bPreviewBusy = 1;
        treeEnabledWhileBusy = frame.GetLeftView()->IsEnabled();
        insertWhileBusy = frame.IsItemCommandEnabled(ID_INSERT_QUESTION);
        state.m_bPreviewBusy = 0;
        treeEnabledAfter = frame.GetLeftView()->IsEnabled();
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(scorePane, J(u8"配点合計: 10000 (2?)"));
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0], J(u8"配点合計が最大値を超えました。(9999 以下)"));
    EXPECT_EQ(messagesAfterCloseOnly, 1u);
    EXPECT_EQ(messages.messages[1], J(u8"文字列\"abc\"は見つかりません。"));
    EXPECT_EQ(browserAfterMessage, "NN");
    EXPECT_TRUE(treeEnabledWhileBusy);
    // A page loading holds back no item command: the page follows the latest state.
    EXPECT_TRUE(insertWhileBusy);
    EXPECT_TRUE(treeEnabledAfter);
}

TEST(MainFrame, ClosingWhileMaximisedKeepsTheNormalPlacement) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    testing::KeepWindowPlace(100, 80, 700, 500, 3);
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    MessageRecorder messages;

    bool maximised = false;
    int width = 0;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        // The window manager reports the maximised state before the new size arrives.
        const auto settled = [&] { return frame.IsMaximized() && frame.GetSize().GetWidth() > 600; };
        testing::WaitUntil(settled, std::chrono::seconds(10));
        maximised = frame.IsMaximized();
        width = frame.GetSize().GetWidth();
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(maximised);
    EXPECT_GT(width, 600);
    const testing::IniValues ini = ReadIni(run.IniFile());
    EXPECT_EQ(ini.at("Window Position"),
              (std::map<std::string, std::string>{
                  {"Left", "100"}, {"Top", "80"}, {"Right", "700"}, {"Bottom", "500"}, {"Position", "3"}}));
}

// A window left iconised starts iconised, under a window manager that takes it late: the look
// inside waits for the window manager to have it, not for a window on the screen that never comes.
// It stays iconised once the program's start is over, also where the preview's first page (which
// gives the tree the keys) loads only after the window manager iconised the window, and once the
// window manager has done all the program asked of it.
TEST(MainFrame, StartsIconisedWhereItWasLeftIconised) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    testing::KeepWindowPlace(100, 80, 700, 500, 2);
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    MessageRecorder messages;

    bool iconised = false, mapped = true, caughtUp = false, loadHeld = false, iconisedBeforeLoad = false;
    bool restored = false, keysInTree = false;
    // A loaded desktop: the window manager answers nothing for two seconds after the start, so
    // that the look inside begins before the window is iconised.
    windowManager.Hold();
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        windowManager.Resume();
    });
    // A slow preview: its first page loads once the window manager has taken the window.
    std::optional<testing::SlowPreview> slow;
    run.atInitEnd = [&](ObservedApp& app) {
        slow.emplace();
        loadHeld = slow->Holds() && app.GetAppState()->m_bPreviewBusy != 0;
    };
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        caughtUp = testing::WaitForWindowManager();
        iconisedBeforeLoad = frame.IsIconized();
        slow->Release();
        testing::Settle(frame);
        caughtUp = testing::WaitForWindowManager() && caughtUp;
        iconised = frame.IsIconized();
        mapped = ToolkitWindowMappedOnDisplay(frame.GetHandle());
        // The author brings it back: the keys are in the tree, where a material starts.
        testing::ActivateFromTaskBar(testing::DisplayWindowOf(frame.GetHandle()));
        restored = testing::WaitUntil([&] { return frame.IsActive(); });
        keysInTree = testing::FocusIn(frame.GetLeftView());
    });
    later.join();

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(caughtUp) << "the window manager answered nothing within a minute";
    EXPECT_TRUE(loadHeld) << "the preview's first page was not loading as the start ended";
    EXPECT_TRUE(iconisedBeforeLoad);
    EXPECT_TRUE(iconised);
    EXPECT_FALSE(mapped);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(keysInTree);
}

// The author steps to the next item in the tree (Down) and goes on in another program while its
// page loads: the load's end leaves that program in front with the keys, and the author who comes
// back from the task bar has the keys in the tree on the item stepped to. (The load's end brought
// the main window forward and took the keys from the other program.)
TEST(MainFrame, APageThatLoadsWhileTheAuthorWorksInAnotherProgramLeavesThatProgramInFront) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    const fs::path document = run.documents / "steps.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    MessageRecorder messages;

    bool ready = false, held = false, away = false, caughtUp = false, stayedAway = false, back = false;
    bool keysInTree = false;
    int selected = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        tree.SelectItem(tree.TreeItemFromIndex(1));
        frame.Raise();
        testing::Settle(frame);
        tree.SetFocus();
        ready = testing::WaitUntil([&] { return frame.IsActive() && testing::FocusIn(&tree); });
        if (!ready) return;
        testing::SlowPreview slow;
        testing::FakeKeys({testing::KEY_DOWN});
        const auto stepped = [&] { return testing::SelectedIndex(tree) == 2 && frame.m_pApp->m_bPreviewBusy != 0; };
        held = testing::WaitUntil(stepped, std::chrono::seconds(30)) && slow.Holds();
        testing::OtherProgramWindow other;
        away = other.BringToFront() && testing::WaitUntil([&] { return !frame.IsActive(); });
        slow.Release();
        testing::Settle(frame);
        caughtUp = testing::WaitForWindowManager();
        stayedAway = other.Active() && !frame.IsActive();
        testing::ActivateFromTaskBar(testing::DisplayWindowOf(frame.GetHandle()));
        back = testing::WaitUntil([&] { return frame.IsActive(); });
        keysInTree = testing::FocusIn(&tree);
        selected = testing::SelectedIndex(tree);
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    ASSERT_TRUE(ready) << "the tree never had the keys of the active main window";
    EXPECT_TRUE(held) << "the next item's page did not load";
    EXPECT_TRUE(away) << "the other program's window never came in front";
    EXPECT_TRUE(caughtUp) << "the window manager answered nothing within a minute";
    EXPECT_TRUE(stayedAway);
    EXPECT_TRUE(back);
    EXPECT_TRUE(keysInTree);
    EXPECT_EQ(selected, 2);
}

TEST(MainFrame, StandsAtItsKeptSizeWithItsPanesLaidOutWhenTheWindowManagerAnswersLate) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    testing::KeepWindowPlace(100, 80, 700, 500, 1);
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    MessageRecorder messages;
    run.waitUntilShown = false;

    // A loaded desktop: the window manager answers nothing for two seconds after the start, past
    // the toolkit's own wait for the extents of its frame.
    // It answers again two seconds after the start, whatever the program is doing then.
    windowManager.Hold();
    struct Answer {
        ScopedWindowManager* manager;
        bool given;
    } answer{&windowManager, false};
    const guint answering = g_timeout_add(2000, +[](gpointer data) -> gboolean {
        auto* late = static_cast<Answer*>(data);
        late->manager->Resume();
        late->given = true;
        return G_SOURCE_REMOVE;
    }, &answer);
    wxRect shown;
    wxSize client, upper;
    int treeAndForm = 0;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitUntilShownAtItsSize(frame, [&] { return frame.HasItsKeptSize(); });
        shown = testing::PlacedFrameOnScreen(frame.GetHandle());
        client = frame.GetClientSize();
        upper = frame.GetFormView()->GetParent()->GetSize();
        treeAndForm = frame.GetLeftView()->GetSize().x + frame.GetFormView()->GetSize().x;
    });
    if (!answer.given) {
        g_source_remove(answering);
        windowManager.Resume();
    }

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(shown.GetSize(), wxSize(600, 420));
    // The panes fill the window as it stands, not as it passed.
    EXPECT_EQ(upper.x, client.x);
    EXPECT_GT(treeAndForm, client.x - 20);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
