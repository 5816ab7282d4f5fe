// Keys reaching what the author meant, in the running program under a virtual display with a
// window manager: the Property Jump window keeping the keyboard while the author steps with
// Space, putting its focus on a button that works, and closing with Escape whenever it is the
// active window (after a click on its title bar too); the menus' keys from every control of the
// forms, lists included; the keys the menus show beside the commands the tree and the main
// window take themselves; arrow keys given to the tree while a page loads staying with it.
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>


#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statbox.h>
#include <wx/textentry.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/property_jump_dlg.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScopedWindowManager;
using testing::SelectedIndex;
using testing::Settle;
using testing::WaitUntil;

/// The widget that has the keyboard focus inside the toolkit window of window; null when none.
void* ToolkitFocusOf(const wxWindow& window) { return gtk_window_get_focus(GTK_WINDOW(window.GetHandle())); }

/// Whether the keys go to control now: its window is the active one and the toolkit's focus in
/// that window is the control.
bool TakesKeys(wxTopLevelWindow& window, const wxWindow& control) {
    return window.IsActive() && ToolkitFocusOf(window) == static_cast<const void*>(control.GetHandle());
}

/// What has the keys now, for the report of a failure: "jump:<name>", "jump:none", "main", ...
std::string KeysHolder(CMainFrame& frame) {
    CPropertyJumpDlg* jump = FindPropertyJumpWindow(frame);
    if (jump != nullptr && jump->IsActive()) {
        void* focus = ToolkitFocusOf(*jump);
        for (wxWindow* child : jump->GetChildren()) {
            if (focus == static_cast<void*>(child->GetHandle())) return "jump:" + child->GetName().utf8_string();
        }
        if (focus == static_cast<void*>(jump->GetKindBox()->GetHandle())) return "jump:kind";
        return focus == nullptr ? "jump:none" : "jump:other";
    }
    if (frame.IsActive()) return "main";
    return "nothing";
}

/// The items of the material: six questions after the Root.
const std::vector<testing::NodeSpec> kQuestions = {
    {ITEM_QUESTION, 1, ""}, {ITEM_QUESTION, 1, ""}, {ITEM_QUESTION, 1, ""},
    {ITEM_QUESTION, 1, ""}, {ITEM_QUESTION, 1, ""}, {ITEM_QUESTION, 1, ""},
};

class KeyboardReach : public ::testing::Test {
protected:
    void SetUp() override { testing::MakeProgramFolder(run.program); }

    [[nodiscard]] fs::path WriteQuestions() const {
        const fs::path document = run.documents / "steps.kxa";
        testing::WriteDocumentWithNodes(document, kQuestions);
        return document;
    }

    /// The main window in front, its preview loaded and the tree taking the keys.
    static bool TreeTakesKeys(CMainFrame& frame) {
        frame.Raise();
        testing::WaitForPreview(frame);
        Settle(frame);
        frame.GetLeftView()->SetFocus();
        return WaitUntil([&] { return frame.IsActive() && testing::FocusIn(frame.GetLeftView()); });
    }

    /// Ctrl+J in the main window; the Property Jump window once it is active.
    static CPropertyJumpDlg* OpenJumpByKey(CMainFrame& frame) {
        wxUIActionSimulator keys;
        keys.Char('J', wxMOD_CONTROL);
        CPropertyJumpDlg* jump = nullptr;
        WaitUntil([&] {
            jump = FindPropertyJumpWindow(frame);
            return jump != nullptr && jump->IsActive();
        });
        return jump;
    }

    ScopedWindowManager windowManager;
    ProgramRun run;
};

TEST_F(KeyboardReach, SpaceStepsOnAndOnInThePropertyJumpWindowAndEscapeClosesIt) {
    const fs::path document = WriteQuestions();
    testing::MessageRecorder messages;

    bool treeReady = false;
    std::vector<int> steps;
    std::vector<std::string> holders;
    bool closedByEscape = false, treeTakesKeysAgain = false;
    int selectedAfterUp = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        treeReady = TreeTakesKeys(frame);
        CPropertyJumpDlg* jump = OpenJumpByKey(frame);
        if (jump == nullptr) return;
        WaitUntil([&] { return TakesKeys(*jump, *jump->GetNextButton()); });
        holders.push_back(KeysHolder(frame));
        // Space on Next, again and again: each press goes one item on, the keys staying in the
        // window; at the last question Next has nothing more and the keys go to Back.
        wxUIActionSimulator keys;
        for (std::size_t press = 0; press < kQuestions.size(); ++press) {
            const int before = SelectedIndex(tree);
            keys.Char(' ');
            WaitUntil([&] { return SelectedIndex(tree) != before; }, std::chrono::seconds(10));
            // The preview of the new item ends by giving the focus back to a pane.
            Settle(frame);
            steps.push_back(SelectedIndex(tree));
            holders.push_back(KeysHolder(frame));
        }
        keys.Char(WXK_ESCAPE);
        closedByEscape = WaitUntil([&] { return FindPropertyJumpWindow(frame) == nullptr; }, std::chrono::seconds(10));
        // Back in the main window the keys are the tree's again.
        treeTakesKeysAgain = WaitUntil([&] { return frame.IsActive() && testing::FocusIn(&tree); });
        keys.Char(WXK_UP);
        WaitUntil([&] { return SelectedIndex(tree) != static_cast<int>(kQuestions.size()); }, std::chrono::seconds(10));
        selectedAfterUp = SelectedIndex(tree);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(treeReady);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(holders, (std::vector<std::string>{"jump:IDB_NEXT", "jump:IDB_NEXT", "jump:IDB_NEXT", "jump:IDB_NEXT",
                                                  "jump:IDB_NEXT", "jump:IDB_NEXT", "jump:IDB_BACK"}));
    EXPECT_TRUE(closedByEscape);
    EXPECT_TRUE(treeTakesKeysAgain);
    EXPECT_EQ(selectedAfterUp, 5);
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

/// Clicks the middle of window's title bar, which the window manager draws above its client
/// area.
void ClickTitleBar(wxTopLevelWindow& window) {
    const wxPoint client = window.ClientToScreen(wxPoint(0, 0));
    const int outerTop = window.GetScreenPosition().y;
    const wxPoint at(client.x + window.GetClientSize().GetWidth() / 2,
                     outerTop < client.y - 4 ? (outerTop + client.y) / 2 : client.y - 10);
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    WaitUntil([&] { return wxGetMousePosition() == at; }, std::chrono::seconds(5));
    mouse.MouseClick();
}

TEST_F(KeyboardReach, ThePropertyJumpWindowPutsTheKeysOnAButtonThatWorksAndEscapeClosesItFromItsTitleBar) {
    const fs::path document = WriteQuestions();
    testing::MessageRecorder messages;
    const int last = static_cast<int>(kQuestions.size());

    bool treeReady = false, closedAtLast = false, mainKeptKeys = false, jumpActiveByTitle = false;
    bool closedAfterTitleClick = false;
    std::string holderAtLast, holderAfterTitleClick;
    int selectedByClick = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        treeReady = TreeTakesKeys(frame);
        // At the last question Ctrl+J: Next (used last) has nowhere to go, Back has.
        tree.SelectItem(tree.TreeItemFromIndex(last));
        Settle(frame);
        CPropertyJumpDlg* jump = OpenJumpByKey(frame);
        if (jump == nullptr) return;
        WaitUntil([&] { return TakesKeys(*jump, *jump->GetBackButton()); }, std::chrono::seconds(10));
        holderAtLast = KeysHolder(frame);
        wxUIActionSimulator keys;
        keys.Char(WXK_ESCAPE);
        closedAtLast = WaitUntil([&] { return FindPropertyJumpWindow(frame) == nullptr; }, std::chrono::seconds(10));

        // Open again from the first question, then the author clicks the last question in the
        // tree: the window follows behind the main window, which keeps the keys.
        if (!TreeTakesKeys(frame)) return;
        tree.SelectItem(tree.TreeItemFromIndex(1));
        Settle(frame);
        jump = OpenJumpByKey(frame);
        if (jump == nullptr) return;
        testing::ClickTreeRow(tree, last);
        WaitUntil([&] { return SelectedIndex(tree) == last; });
        Settle(frame);
        selectedByClick = SelectedIndex(tree);
        mainKeptKeys = WaitUntil([&] { return frame.IsActive() && testing::FocusIn(&tree); }, std::chrono::seconds(10));
        // A click on the window's title bar brings it back with the keys on a working button.
        ClickTitleBar(*jump);
        jumpActiveByTitle = WaitUntil([&] { return jump->IsActive(); });
        WaitUntil([&] { return TakesKeys(*jump, *jump->GetBackButton()); }, std::chrono::seconds(10));
        holderAfterTitleClick = KeysHolder(frame);
        keys.Char(WXK_ESCAPE);
        closedAfterTitleClick =
            WaitUntil([&] { return FindPropertyJumpWindow(frame) == nullptr; }, std::chrono::seconds(10));
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(treeReady);
    EXPECT_EQ(holderAtLast, "jump:IDB_BACK");
    EXPECT_TRUE(closedAtLast);
    EXPECT_EQ(selectedByClick, last);
    EXPECT_TRUE(mainKeptKeys);
    EXPECT_TRUE(jumpActiveByTitle);
    EXPECT_EQ(holderAfterTitleClick, "jump:IDB_BACK");
    EXPECT_TRUE(closedAfterTitleClick);
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

/// The controls of window that take the keys and edit no text, in creation order.
void CollectKeyControls(wxWindow& window, std::vector<wxWindow*>& out) {
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsShownOnScreen() || !child->IsEnabled()) continue;
        const bool label = dynamic_cast<wxStaticText*>(child) != nullptr || dynamic_cast<wxStaticBox*>(child) != nullptr;
        if (!label && dynamic_cast<wxTextEntry*>(child) == nullptr && child->GetChildren().empty() &&
            child->CanAcceptFocus()) {
            out.push_back(child);
        }
        CollectKeyControls(*child, out);
    }
}

/// The first list of the form shown now; null when it has none.
wxListBox* FormList(CMainFrame& frame) {
    std::vector<wxWindow*> controls;
    CollectKeyControls(*frame.GetFormView(), controls);
    for (wxWindow* control : controls) {
        if (auto* list = dynamic_cast<wxListBox*>(control)) return list;
    }
    return nullptr;
}

/// An item of every kind that has a form, under a question.
const std::vector<testing::NodeSpec> kEveryForm = {
    {ITEM_UNIT, 1, ""},      {ITEM_QUESTION, 2, ""}, {ITEM_SENTENCE, 3, ""}, {ITEM_ANSWER, 3, ""},
    {ITEM_IMAGE, 3, ""},     {ITEM_ANIMATION, 3, ""}, {ITEM_SOUND, 3, ""},   {ITEM_HINT, 3, ""},
    {ITEM_HTML, 3, ""},      {ITEM_LINK, 3, ""},      {ITEM_CONTROL, 3, ""}, {ITEM_LINE, 3, ""},
    {ITEM_HORIZON, 3, ""},   {ITEM_COMMENT, 3, ""},
};

/// The index in kEveryForm's tree (the Root first) of the item of kind.
int IndexOfKind(int kind) {
    for (std::size_t i = 0; i < kEveryForm.size(); ++i) {
        if (kEveryForm[i].kind == kind) return static_cast<int>(i) + 1;
    }
    return -1;
}

TEST_F(KeyboardReach, TheMenusKeysReachTheirCommandsFromEveryControlOfTheForms) {
    const fs::path document = run.documents / "forms.kxa";
    testing::WriteDocumentWithNodes(document, kEveryForm);
    // The text search's dialog goes unanswered; a question whether to keep changes, should one
    // come, is answered No (that walking the forms changes nothing is judged by the forms' own
    // focus-walk test).
    testing::MessageRecorder dialogs;
    dialogs.answer = wxID_NO;
    const int items = static_cast<int>(kEveryForm.size()) + 1;

    int controlsTried = 0;
    std::vector<std::string> missed;
    bool kindListFocused = false, itemsKeptAfterDelete = false, newByKindList = false, newByParameterList = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        if (!TreeTakesKeys(frame)) return;
        // Ctrl+F (the text search) from each control of each form that edits no text.
        for (int index = 0; index < items; ++index) {
            tree.SelectItem(tree.TreeItemFromIndex(index));
            Settle(frame);
            std::vector<wxWindow*> controls;
            CollectKeyControls(*frame.GetFormView(), controls);
            for (wxWindow* control : controls) {
                const std::size_t before = dialogs.messages.size();
                if (!testing::PressIn(*control, 'F', wxMOD_CONTROL)) continue;
                ++controlsTried;
                if (!WaitUntil([&] { return dialogs.messages.size() > before; }, std::chrono::seconds(10))) {
                    missed.push_back("item " + std::to_string(index) + ": " +
                                     wxString(control->GetClassInfo()->GetClassName()).utf8_string() + " " +
                                     std::to_string(control->GetId()));
                }
            }
        }

        // The answer's 解答形式 list: Delete stays the list's (it deletes no item), Ctrl+N makes
        // a new material.
        tree.SelectItem(tree.TreeItemFromIndex(IndexOfKind(ITEM_ANSWER)));
        Settle(frame);
        wxListBox* kinds = FormList(frame);
        if (kinds == nullptr) return;
        kindListFocused = testing::PressIn(*kinds, WXK_DELETE);
        const std::size_t before = dialogs.messages.size();
        wxUIActionSimulator keys;
        keys.Char('F', wxMOD_CONTROL);
        WaitUntil([&] { return dialogs.messages.size() > before; }, std::chrono::seconds(10));
        itemsKeptAfterDelete = static_cast<int>(frame.m_pDoc->m_items.size()) == items;
        keys.Char('N', wxMOD_CONTROL);
        newByKindList = WaitUntil([&] { return static_cast<int>(frame.m_pDoc->m_items.size()) < items; },
                                  std::chrono::seconds(10));

        // The control's parameter list, in the material opened again.
        app.OpenDocumentFile(document.string());
        testing::WaitForPreview(frame);
        if (static_cast<int>(frame.m_pDoc->m_items.size()) != items) return;
        tree.SelectItem(tree.TreeItemFromIndex(IndexOfKind(ITEM_CONTROL)));
        Settle(frame);
        wxListBox* parameters = FormList(frame);
        if (parameters == nullptr || !testing::PressIn(*parameters, 'N', wxMOD_CONTROL)) return;
        newByParameterList = WaitUntil([&] { return static_cast<int>(frame.m_pDoc->m_items.size()) < items; },
                                       std::chrono::seconds(10));
    });
    EXPECT_EQ(status, 0);
    EXPECT_GE(controlsTried, 20);
    EXPECT_EQ(missed, std::vector<std::string>{});
    EXPECT_TRUE(kindListFocused);
    EXPECT_TRUE(itemsKeptAfterDelete);
    EXPECT_TRUE(newByKindList);
    EXPECT_TRUE(newByParameterList);
}

/// The key that the toolkit shows beside item as set for the item itself, as "Ctrl+Z" or
/// "Delete"; empty when none is.
std::string ShownKey(const wxMenuItem& item) {
    if (item.GetMenuItem() == nullptr) return "";
    guint key = 0;
    GdkModifierType modifiers{};
    gtk_accel_label_get_accel(GTK_ACCEL_LABEL(gtk_bin_get_child(GTK_BIN(item.GetMenuItem()))), &key, &modifiers);
    std::string text = (modifiers & GDK_CONTROL_MASK) != 0 ? "Ctrl+" : "";
    if (key >= GDK_KEY_a && key <= GDK_KEY_z) return text + static_cast<char>(key - GDK_KEY_a + 'A');
    if (key == GDK_KEY_Delete) return text + "Delete";
    if (key == GDK_KEY_Tab) return text + "Tab";
    return key == 0 ? "" : text + "?";
}

/// Clicks the row of the tree's item at index with the right mouse button.
void RightClickTreeRow(CLeftView& tree, int index) {
    wxRect rect;
    if (!tree.GetBoundingRect(tree.TreeItemFromIndex(index), rect, true)) return;
    const wxPoint at = tree.ClientToScreen(rect.GetPosition() + wxSize(std::min(8, rect.GetWidth() / 2), rect.GetHeight() / 2));
    wxUIActionSimulator mouse;
    mouse.MouseMove(at);
    WaitUntil([&] { return wxGetMousePosition() == at; }, std::chrono::seconds(5));
    mouse.MouseClick(wxMOUSE_BTN_RIGHT);
}

/// The keys shown beside the items of commands in menu and its sub-menus: "id=key".
void CollectShownKeys(const wxMenu& menu, const std::vector<int>& commands, std::vector<std::string>& out) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (const wxMenu* sub = item->GetSubMenu()) {
            CollectShownKeys(*sub, commands, out);
        } else if (std::find(commands.begin(), commands.end(), item->GetId()) != commands.end()) {
            out.push_back(std::to_string(item->GetId()) + "=" + ShownKey(*item));
        }
    }
}

std::string Shown(int command, const char* key) { return std::to_string(command) + "=" + key; }

TEST_F(KeyboardReach, TheMenusShowTheKeysThatTheTreeAndTheMainWindowTakeThemselves) {
    const fs::path document = WriteQuestions();
    testing::MessageRecorder messages;
    const std::vector<int> commands = {ID_EDIT_TREE_UNDO,   ID_EDIT_TREE_REDO,   ID_EDIT_TREE_COPY,
                                       ID_EDIT_TREE_PASTE,  ID_EDIT_TREE_DELETE, ID_EDIT_PROPERTY_RECENT};

    std::vector<std::string> menuBar, treeMenu;
    bool treeMenuOpened = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        wxMenuBar& bar = *frame.GetMenuBar();
        for (std::size_t i = 0; i < bar.GetMenuCount(); ++i) CollectShownKeys(*bar.GetMenu(i), commands, menuBar);

        // The tree's context menu of a question, opened by a right click on its row.
        if (!TreeTakesKeys(frame)) return;
        tree.SelectItem(tree.TreeItemFromIndex(1));
        Settle(frame);
        // The menu holds the program in its own loop until it closes: it is read and closed
        // from there (and closed anyway should it never say it opened).
        const auto close = [&tree] { tree.CallAfter([] { wxUIActionSimulator().Char(WXK_ESCAPE); }); };
        tree.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
            event.Skip();
            if (event.GetMenu() == nullptr || treeMenuOpened) return;
            treeMenuOpened = true;
            CollectShownKeys(*event.GetMenu(), commands, treeMenu);
            close();
        });
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { close(); });
        guard.StartOnce(20000);
        RightClickTreeRow(tree, 1);
        WaitUntil([&] { return treeMenuOpened; }, std::chrono::seconds(10));
        guard.Stop();
        Settle(frame);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(menuBar, (std::vector<std::string>{Shown(ID_EDIT_TREE_UNDO, "Ctrl+Z"), Shown(ID_EDIT_TREE_REDO, "Ctrl+Y"),
                                                  Shown(ID_EDIT_TREE_COPY, "Ctrl+C"), Shown(ID_EDIT_TREE_PASTE, "Ctrl+V"),
                                                  Shown(ID_EDIT_TREE_DELETE, "Delete"),
                                                  Shown(ID_EDIT_PROPERTY_RECENT, "Ctrl+Tab")}));
    EXPECT_TRUE(treeMenuOpened);
    EXPECT_EQ(treeMenu, (std::vector<std::string>{Shown(ID_EDIT_TREE_COPY, "Ctrl+C"), Shown(ID_EDIT_TREE_PASTE, "Ctrl+V"),
                                                   Shown(ID_EDIT_TREE_DELETE, "Delete")}));
}

TEST_F(KeyboardReach, AnAccessKeyTypedAsSoonAsARowIsRightClickedReachesItsMenu) {
    // A right click on a row not selected yet (its page starts loading, and the menu waits for
    // it), then at once, or a little later, the key of 水平線(H): the menu takes it and inserts
    // the line. A menu left open with nothing chosen is closed by the case. Rows from the last
    // up, so that each line inserted leaves the rows above it where they were.
    const fs::path document = WriteQuestions();
    testing::MessageRecorder messages;
    bool treeReady = false;
    std::vector<std::string> tries;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        tree.SelectItem(tree.TreeItemFromIndex(1));
        treeReady = TreeTakesKeys(frame);
        if (!treeReady) return;
        bool menuOpen = false;
        tree.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
            event.Skip();
            if (event.GetMenu() != nullptr) menuOpen = true;
        });
        tree.Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& event) {
            event.Skip();
            menuOpen = false;
        });
        // Sent straight to the display: the program's menu runs a loop of its own as soon as the
        // click is read, and the key comes from a timer there.
        wxTimer closeLeftOpen, typeLater;
        closeLeftOpen.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (menuOpen) testing::FakeKeys({testing::KEY_ESCAPE});
        });
        typeLater.Bind(wxEVT_TIMER, [](wxTimerEvent&) { testing::FakeKeys({'h'}); });
        for (const auto& [row, pause] : {std::pair{6, 0}, {4, 0}, {2, 150}}) {
            const unsigned before = tree.GetCount();
            wxRect rect;
            if (!tree.GetBoundingRect(tree.TreeItemFromIndex(row), rect, true)) break;
            testing::FakeClickAt(tree.ClientToScreen(rect.GetPosition() + wxSize(8, rect.GetHeight() / 2)), 3);
            if (pause == 0) {
                testing::FakeKeys({'h'});
            } else {
                typeLater.StartOnce(pause);
            }
            closeLeftOpen.StartOnce(8000);
            const bool inserted = WaitUntil([&] { return tree.GetCount() == before + 1 && !menuOpen; }, std::chrono::seconds(12));
            closeLeftOpen.Stop();
            WaitUntil([&] { return !menuOpen; }, std::chrono::seconds(5));
            Settle(frame);
            tries.push_back("row " + std::to_string(row) + " after " + std::to_string(pause) + " ms: " +
                            (inserted ? "inserted" : "nothing"));
            if (!TreeTakesKeys(frame)) break;
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(treeReady);
    EXPECT_EQ(tries, (std::vector<std::string>{"row 6 after 0 ms: inserted", "row 4 after 0 ms: inserted",
                                                "row 2 after 150 ms: inserted"}));
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

// Down pressed again and again in the tree while each step's page takes long to load (the
// preview's web processes held still): the tree keeps the keys and steps on at each press, one
// item each, the page following the latest selection, and the keys end in the tree. (The tree,
// disabled while the page loaded, lost the keys, so the window took the next arrow key into the
// form, where the following keys stayed and the selection stopped.)
TEST_F(KeyboardReach, ArrowKeysPressedWhileAPageLoadsStayWithTheTreeAndStepOnAtOnce) {
    const fs::path document = WriteQuestions();
    testing::MessageRecorder messages;
    bool treeReady = false, loadHeld = false, formTookKeys = true, treeHasKeysAtEnd = false;
    std::vector<int> selected;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        tree.SelectItem(tree.TreeItemFromIndex(1));
        treeReady = TreeTakesKeys(frame);
        if (!treeReady) return;
        wxUIActionSimulator keys;
        testing::SlowPreview slow;
        keys.Char(WXK_DOWN);
        loadHeld = WaitUntil([&] { return SelectedIndex(tree) == 2 && frame.m_pApp->m_bPreviewBusy != 0; },
                             std::chrono::seconds(10)) &&
                   slow.Holds();
        selected.push_back(SelectedIndex(tree));
        for (int press = 0; press < 3; ++press) {
            RunEventsFor(400);
            keys.Char(WXK_DOWN);
        }
        RunEventsFor(1000);
        selected.push_back(SelectedIndex(tree));
        formTookKeys = testing::FocusIn(frame.GetFormView());
        slow.Release();
        WaitUntil([&] { return SelectedIndex(tree) == 5; }, std::chrono::seconds(30));
        Settle(frame);
        selected.push_back(SelectedIndex(tree));
        treeHasKeysAtEnd = WaitUntil([&] { return testing::FocusIn(&tree); }, std::chrono::seconds(5));
        // The next press steps on as usual.
        keys.Char(WXK_DOWN);
        WaitUntil([&] { return SelectedIndex(tree) == 6; }, std::chrono::seconds(10));
        selected.push_back(SelectedIndex(tree));
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(treeReady);
    EXPECT_TRUE(loadHeld);
    EXPECT_FALSE(formTookKeys);
    EXPECT_EQ(selected, (std::vector<int>{2, 5, 5, 6}));
    EXPECT_TRUE(treeHasKeysAtEnd);
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
