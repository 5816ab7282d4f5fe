// The main window's prompts and keys under a virtual display: the prompt of a highlighted menu
// item or pointed tool in status pane 0 and the idle prompt after it, the tools' tips, Ctrl+Tab
// back to the item selected before wherever the focus is, F8 and F7 to the next and previous
// item's form, and F6 and Shift+F6 between the panes.
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>


#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include <chrono>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/under_view.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MessageRecorder;
using testing::ObservedApp;
using testing::FocusIn;
using testing::PressIn;
using testing::ProgramRun;
using testing::SelectedIndex;
using testing::Settle;
using testing::WaitUntil;

std::string U8(const char8_t* text) { return text == nullptr ? std::string() : reinterpret_cast<const char*>(text); }

const std::string kIdle = U8(u8"Kexomind Author は指示を待っています...");

const std::vector<testing::NodeSpec> kMaterial = {{ITEM_UNIT, 1, "Intro"}, {ITEM_QUESTION, 2, ""},
                                                  {ITEM_SENTENCE, 3, ""}, {ITEM_ANSWER, 3, ""}};
constexpr int UNIT = 1;
constexpr int QUESTION = 2;

std::string PromptPane(CMainFrame& frame) { return frame.GetStatusBar()->GetStatusText(0).utf8_string(); }

/// The tool of command on the main window's toolbars; null when no toolbar has it.
wxToolBarToolBase* FindTool(CMainFrame& frame, int command, wxToolBar** bar) {
    for (wxWindow* child : frame.GetChildren()) {
        if (auto* toolbar = wxDynamicCast(child, wxToolBar)) {
            if (wxToolBarToolBase* tool = toolbar->FindById(command)) {
                *bar = toolbar;
                return tool;
            }
        }
    }
    return nullptr;
}

/// The menu event the toolkit sends to the main window for the menu of command.
void SendMenuEvent(CMainFrame& frame, wxEventType type, int command) {
    wxMenu* menu = nullptr;
    frame.GetMenuBar()->FindItem(command, &menu);
    wxMenuEvent event(type, type == wxEVT_MENU_HIGHLIGHT ? command : wxID_ANY, menu);
    event.SetEventObject(menu);
    frame.ProcessWindowEvent(event);
}

TEST(FrameKeys, MenuItemsAndToolsShowTheirPromptsAndTips) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "prompts.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    MessageRecorder messages;

    const struct {
        int command;
        const char8_t* prompt;
        const char8_t* tip;  ///< null: on no toolbar
    } kPrompts[] = {
        {ID_FILE_NEW_WIZARD, u8"ウィザードで新規に教材ファイルを作成します。", u8"新規作成ウィザード"},
        {ID_FILE_SAVE_AS_DB, u8"作業中の教材ファイルを DB 教材として保存します。", u8"DB 教材として保存"},
        {ID_FILE_BATCH_SAVE_WEB, u8"選択した複数の教材ファイルを HTML 形式で保存します。", nullptr},
        {ID_FILE_BATCH_SAVE_WEB_FTP, u8"選択した複数の教材ファイルを HTML 形式で FTP へ保存します。", nullptr},
        {ID_FILE_BATCH_SAVE_P2P, u8"選択した複数の教材ファイルを P2P 教材として保存します。", nullptr},
        {ID_FILE_PROPERTIES, u8"作業中の教材ファイルのプロパティを設定します。", nullptr},
        {ID_EDIT_TREE_FIND, u8"文字列を指定して項目を検索します。", nullptr},
        {ID_INSERT_CLOZE_WIZARD, u8"ウィザードで穴埋め問題を作成します。", u8"穴埋め問題ウィザード"},
        {ID_VIEW_PREVIEW, u8"教材HTMLのプレビューを表示します。（Alt: 教材ツリーに合わせる）", u8"プレビュー表示 (F5)"},
        {ID_VIEW_AUTO_PREVIEW, u8"オートプレビューの設定を切り替えます。", u8"オートプレビュー (Ctrl+F5)"},
        {ID_VIEW_PLAY_SOUND, u8"プレビューの音声再生を切り替えます。", u8"プレビュー音声"},
        {ID_VIEW_FIT_TO_TREE, u8"チェックすると教材ツリーの選択項目をオートプレビューの先頭に表示します。", nullptr},
        {ID_OPTIONS_BROWSER_IE, u8"Internet Explorer を常用するブラウザにします。", nullptr},
        {ID_OPTIONS_BROWSER_NN, u8"Netscape を常用するブラウザにします。", nullptr},
        {ID_OPTIONS_QUESTION_LAYOUT, u8"問題の構成を設定します。", u8"問題の構成"},
        {ID_OPTIONS_SELECT_CONTROLS, u8"常に使用するコントロールを選択します。", nullptr},
        {ID_OPTIONS_CHECK_LOCAL_FILES,
         u8"ファイルはローカルに存在をチェックした図、動画、音声ファイルの存在をチェックをします。", nullptr},
        {ID_OPTIONS_WEB_SAFE_COLORS, u8"システム パレット256色に共通する216色に補正して出力します。", nullptr},
        {ID_OPTIONS_P2P_INFO, u8"P2P 教材の情報を設定します。", nullptr},
        {ID_OPTIONS_DB_INFO, u8"DB 教材の情報を設定します。", nullptr},
    };
    struct Seen {
        std::string highlighted, afterClose, tip, pointed, afterLeave;
        bool onToolbar = false;
    };
    std::vector<Seen> seen;
    std::string idleAtStart, withoutPrompt, alertDuringPrompt, byToolkit, afterToolkitClose, keptAfterClose;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        frame.ResetStatusText(true);
        idleAtStart = PromptPane(frame);
        for (const auto& row : kPrompts) {
            Seen s;
            SendMenuEvent(frame, wxEVT_MENU_HIGHLIGHT, row.command);
            s.highlighted = PromptPane(frame);
            SendMenuEvent(frame, wxEVT_MENU_CLOSE, row.command);
            s.afterClose = PromptPane(frame);
            wxToolBar* bar = nullptr;
            if (wxToolBarToolBase* tool = FindTool(frame, row.command, &bar)) {
                s.onToolbar = true;
                s.tip = tool->GetShortHelp().utf8_string();
                bar->OnMouseEnter(row.command);
                s.pointed = PromptPane(frame);
                bar->OnMouseEnter(wxID_ANY);
                s.afterLeave = PromptPane(frame);
            }
            seen.push_back(s);
        }

        // An item without a prompt empties the pane while it is highlighted; a prompt replaces
        // the alert.
        SendMenuEvent(frame, wxEVT_MENU_HIGHLIGHT, ID_FILE_CLOSE);
        withoutPrompt = PromptPane(frame);
        SendMenuEvent(frame, wxEVT_MENU_CLOSE, ID_FILE_CLOSE);
        frame.DrawStatusAlert("alert", false);
        SendMenuEvent(frame, wxEVT_MENU_HIGHLIGHT, ID_OPTIONS_DB_INFO);
        alertDuringPrompt = frame.GetStatusAlertText();
        SendMenuEvent(frame, wxEVT_MENU_CLOSE, ID_OPTIONS_DB_INFO);

        // The toolkit's own highlight of an item, as the pointer moves over it.
        frame.GetMenuBar()->Enable(ID_FILE_NEW_WIZARD, true);
        gtk_menu_item_select(GTK_MENU_ITEM(frame.GetMenuBar()->FindItem(ID_FILE_NEW_WIZARD)->GetMenuItem()));
        byToolkit = PromptPane(frame);
        SendMenuEvent(frame, wxEVT_MENU_CLOSE, ID_FILE_NEW_WIZARD);
        afterToolkitClose = PromptPane(frame);

        // A text written while the menu is open stays when it closes.
        SendMenuEvent(frame, wxEVT_MENU_HIGHLIGHT, ID_FILE_PROPERTIES);
        frame.SetStatusPaneText("saving");
        SendMenuEvent(frame, wxEVT_MENU_CLOSE, ID_FILE_PROPERTIES);
        keptAfterClose = PromptPane(frame);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(idleAtStart, kIdle);
    ASSERT_EQ(seen.size(), std::size(kPrompts));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(kPrompts[i].command);
        EXPECT_EQ(seen[i].highlighted, U8(kPrompts[i].prompt));
        EXPECT_EQ(seen[i].afterClose, kIdle);
        EXPECT_EQ(seen[i].onToolbar, kPrompts[i].tip != nullptr);
        if (kPrompts[i].tip == nullptr) continue;
        EXPECT_EQ(seen[i].tip, U8(kPrompts[i].tip));
        EXPECT_EQ(seen[i].pointed, U8(kPrompts[i].prompt));
        EXPECT_EQ(seen[i].afterLeave, kIdle);
    }
    EXPECT_EQ(withoutPrompt, "");
    EXPECT_EQ(alertDuringPrompt, "");
    EXPECT_EQ(byToolkit, U8(kPrompts[0].prompt));
    EXPECT_EQ(afterToolkitClose, kIdle);
    EXPECT_EQ(keptAfterClose, "saving");
}

TEST(FrameKeys, CtrlTabF7F8AndF6MoveBetweenItemsAndPanes) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "keys.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    MessageRecorder messages;

    bool backFromTree = false, backFromForm = false, f8ToNext = false, f7ToPrevious = false;
    bool f6ToForm = false, f6ToTree = false, shiftF6ToForm = false, shiftF6ToTree = false, previewToTree = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        frame.Raise();
        Settle(frame);
        tree.SelectItem(tree.TreeItemFromIndex(UNIT));
        Settle(frame);
        tree.SelectItem(tree.TreeItemFromIndex(QUESTION));
        Settle(frame);

        // Ctrl+Tab in the tree, then in a text box of the form.
        if (PressIn(tree, WXK_TAB, wxMOD_CONTROL)) {
            backFromTree = WaitUntil([&] { return SelectedIndex(tree) == UNIT; });
        }
        Settle(frame);
        wxWindow* title = frame.GetFormView()->FindWindow(1003);
        if (title != nullptr && PressIn(*title, WXK_TAB, wxMOD_CONTROL)) {
            backFromForm = WaitUntil([&] { return SelectedIndex(tree) == QUESTION; });
        }
        Settle(frame);

        // F8 in a text box of the form, then F7 in the tree: the next item's form, then back.
        if (wxWindow* box = frame.GetFormView()->FindWindow(1003); box != nullptr && PressIn(*box, WXK_F8)) {
            f8ToNext = WaitUntil([&] { return SelectedIndex(tree) == QUESTION + 1; });
        }
        Settle(frame);
        if (PressIn(tree, WXK_F7)) {
            f7ToPrevious = WaitUntil([&] { return SelectedIndex(tree) == QUESTION; });
        }
        Settle(frame);

        // F6 and Shift+F6: tree and form take turns either way.
        if (PressIn(tree, WXK_F6)) f6ToForm = WaitUntil([&] { return FocusIn(frame.GetFormView()); });
        wxUIActionSimulator keys;
        keys.Char(WXK_F6);
        f6ToTree = WaitUntil([&] { return FocusIn(&tree); });
        keys.Char(WXK_F6, wxMOD_SHIFT);
        shiftF6ToForm = WaitUntil([&] { return FocusIn(frame.GetFormView()); });
        keys.Char(WXK_F6, wxMOD_SHIFT);
        shiftF6ToTree = WaitUntil([&] { return FocusIn(&tree); });

        // From the preview below, the focus goes up to the tree.
        if (wxWebView* browser = frame.GetUnderView()->GetBrowser(); browser != nullptr && PressIn(*browser, WXK_F6)) {
            previewToTree = WaitUntil([&] { return FocusIn(&tree); });
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(backFromTree);
    EXPECT_TRUE(backFromForm);
    EXPECT_TRUE(f8ToNext);
    EXPECT_TRUE(f7ToPrevious);
    EXPECT_TRUE(f6ToForm);
    EXPECT_TRUE(f6ToTree);
    EXPECT_TRUE(shiftF6ToForm);
    EXPECT_TRUE(shiftF6ToTree);
    EXPECT_TRUE(previewToTree);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
