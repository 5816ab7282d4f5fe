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

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_message_ids.h"
#include "profile/profile.h"
#include "shell/frame_texts.h"
#include "shell/kx_message_event.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "shell/shell_utilities_wx.h"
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
    WaitWithMessages(1500);  // the preview page is drawn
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
    EXPECT_EQ(seen.forms[0], std::make_pair(std::uintptr_t{162}, std::intptr_t{2}));  // question form
    EXPECT_EQ(seen.forms[1], std::make_pair(std::uintptr_t{161}, std::intptr_t{1}));  // unit form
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

TEST(MainFrame, ClosingWhileMaximisedKeepsTheNormalPlacement) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    {
        const std::unique_ptr<Profile> profile = OpenUserProfile("KXAuthor");
        profile->WriteInt("Window Position", "Left", 100);
        profile->WriteInt("Window Position", "Top", 80);
        profile->WriteInt("Window Position", "Right", 700);
        profile->WriteInt("Window Position", "Bottom", 500);
        profile->WriteInt("Window Position", "Position", 3);
    }
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    MessageRecorder messages;

    bool maximised = false;
    int width = 0;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        for (int i = 0; i < 50 && !frame.IsMaximized(); ++i) WaitWithMessages(100);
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

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
