// Access keys and the keys of dialogs, in the running program under a virtual display with a
// window manager: Alt and a letter of the menu bar opens its menu every time, although a control
// of the form shows the same letter, and also at once after a dialog closed with Escape before the
// window manager gave the main window the keys again; every menu item that shows a letter in brackets takes it as
// its key (the FTP save of the File menu by "F"); a group box's letter takes the keys into the
// box and presses nothing; Return in a text box of the file properties presses OK; Tab in a
// message box stops only on its buttons; the lists that take no typing show no text cursor; the
// capture dialog takes the keys although another program's window is on the screen.
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <utility>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "forms/link_form.h"
#include "forms/question_anser_form.h"
#include "gui/event_pump.h"
#include "gui/gtk_calls.h"
#include "shell/capture_dlg.h"
#include "shell/command_ids.h"
#include "shell/file_properties_dialog.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "text/cp932.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::FocusIn;
using testing::ObservedApp;
using testing::PressIn;
using testing::ProgramRun;
using testing::ScopedWindowManager;
using testing::Settle;
using testing::WaitUntil;

/// Message boxes are answered with Cancel and kept; every other dialog runs for real, with the
/// script called once it shows (it drives the dialog through its own controls), or is cancelled
/// when there is none.
class DialogScript : public wxModalDialogHook {
public:
    DialogScript() { Register(); }
    ~DialogScript() override { Unregister(); }
    std::vector<std::string> messages;
    std::function<void(wxDialog&)> script;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            return wxID_CANCEL;
        }
        if (!script) {
            messages.push_back("(dialog) " + dialog->GetTitle().utf8_string());
            return wxID_CANCEL;
        }
        std::function<void(wxDialog&)> run = std::move(script);
        script = nullptr;
        dialog->CallAfter([run, dialog] { run(*dialog); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

/// Notes which menu of the main window's menu bar opens and closes.
class MenuWatch {
public:
    explicit MenuWatch(CMainFrame& frame) : frame_(frame) {
        frame.Bind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, this);
        frame.Bind(wxEVT_MENU_CLOSE, &MenuWatch::OnClose, this);
    }
    ~MenuWatch() {
        frame_.Unbind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, this);
        frame_.Unbind(wxEVT_MENU_CLOSE, &MenuWatch::OnClose, this);
    }
    /// The title of the menu bar's menu that is open now; empty when none.
    [[nodiscard]] std::string Open() const { return open_; }
    /// Closes the open menus with Escape, a sub-menu first.
    void CloseWithEscape() const {
        for (int i = 0; i < 3 && !Open().empty(); ++i) {
            wxUIActionSimulator().Char(WXK_ESCAPE);
            WaitUntil([&] { return Open().empty(); }, std::chrono::seconds(3));
        }
    }

private:
    void OnOpen(wxMenuEvent& event) {
        wxMenuBar* bar = frame_.GetMenuBar();
        for (std::size_t i = 0; bar != nullptr && i < bar->GetMenuCount(); ++i) {
            if (bar->GetMenu(i) == event.GetMenu()) open_ = bar->GetMenuLabelText(i).utf8_string();
        }
        event.Skip();
    }
    void OnClose(wxMenuEvent& event) {
        wxMenuBar* bar = frame_.GetMenuBar();
        for (std::size_t i = 0; bar != nullptr && i < bar->GetMenuCount(); ++i) {
            if (bar->GetMenu(i) == event.GetMenu()) open_.clear();
        }
        event.Skip();
    }
    CMainFrame& frame_;
    std::string open_;
};

class AccessKeys : public ::testing::Test {
protected:
    void SetUp() override { testing::MakeProgramFolder(run.program); }

    /// A question with its answer, written in the run's documents folder.
    [[nodiscard]] fs::path WriteQuestionWithAnswer() const {
        const fs::path document = run.documents / "keys.kxa";
        testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}});
        return document;
    }

    /// The main window in front with its first preview loaded and the item at index selected.
    static void ShowItem(CMainFrame& frame, int index) {
        frame.Raise();
        Settle(frame);
        CLeftView& tree = *frame.GetLeftView();
        tree.SelectItem(tree.TreeItemFromIndex(index));
        Settle(frame);
    }

    ScopedWindowManager windowManager;
    ProgramRun run;
};

// Alt with the letter of a form's label takes the keys to the control the label names, when the
// letter is no menu's: on the link's form "リンク名(&K):" names the box below it (made before the
// label). The toolkit found no target for such a label and left the keys where they were.
// ("リンク先 URL(&L):" shares its letter with ツール(&L), whose menu it opens.)
TEST_F(AccessKeys, AFormsLabelTakesTheKeysToItsControl) {
    const fs::path document = run.documents / "labels.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_LINK, 2, ""}, {ITEM_ANSWER, 2, ""}});
    DialogScript dialogs;

    std::vector<std::string> reached;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ShowItem(frame, 2);
        auto* form = dynamic_cast<CLinkForm*>(frame.GetFormView());
        ASSERT_NE(form, nullptr);
        wxUIActionSimulator keys;
        for (wxWindow* start : {static_cast<wxWindow*>(frame.GetLeftView()), static_cast<wxWindow*>(form->UrlEdit())}) {
            start->SetFocus();
            WaitUntil([&] { return wxWindow::FindFocus() == start; }, std::chrono::seconds(5));
            keys.Char('k', wxMOD_ALT);
            const bool there =
                WaitUntil([&] { return wxWindow::FindFocus() == form->LinkTextEdit(); }, std::chrono::seconds(3));
            reached.push_back(std::string(start == form->UrlEdit() ? "from the URL box" : "from the tree") +
                              (there ? ": the link name" : ": elsewhere"));
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reached, (std::vector<std::string>{"from the tree: the link name", "from the URL box: the link name"}));
}

TEST_F(AccessKeys, AltAndALetterOfTheMenuBarOpensItsMenuEveryTimeFromTheForm) {
    const fs::path document = WriteQuestionWithAnswer();
    DialogScript dialogs;

    bool checkShown = false, startFocused = false;
    std::vector<std::string> opened;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ShowItem(frame, 2);
        // The answer's form shows "(H)" on a check box and "(F)" on a label.
        wxWindow* check = frame.GetFormView()->FindWindow(CQuestionAnserForm::IDC_MATCH_ALL);
        checkShown = check != nullptr && check->IsShownOnScreen();
        wxWindow* start = frame.GetFormView()->FindWindow(CQuestionAnserForm::IDC_MATCH_EXACT);
        if (start == nullptr) return;
        start->SetFocus();
        startFocused = WaitUntil([&] { return frame.IsActive() && FocusIn(start); });
        MenuWatch menus(frame);
        wxUIActionSimulator keys;
        // Each letter three times, the menu closed with Escape in between: the toolkit took turns
        // between the menu bar and the form's control that shows the same letter.
        for (const int letter : {'H', 'H', 'H', 'F', 'F', 'F'}) {
            keys.Char(letter, wxMOD_ALT);
            WaitUntil([&] { return !menus.Open().empty(); }, std::chrono::seconds(5));
            opened.push_back(menus.Open().empty() ? "(nothing)" : menus.Open());
            menus.CloseWithEscape();
            if (FocusIn(check)) opened.back() += " (the check box took the focus)";
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(checkShown);
    EXPECT_TRUE(startFocused);
    const std::string help = "ヘルプ", file = "ファイル";  // the titles without their keys
    EXPECT_EQ(opened, (std::vector<std::string>{help, help, help, file, file, file}));
    EXPECT_TRUE(dialogs.messages.empty());
}

/// Shows every dialog but the message boxes for real and closes each with Escape once it is the
/// active window on the screen, with the window manager held still from just before the key when
/// holdWindowManager is set; a message box is noted and cancelled unseen.
class DialogsClosedWithEscape : public wxModalDialogHook {
public:
    DialogsClosedWithEscape() { Register(); }
    ~DialogsClosedWithEscape() override { Unregister(); }
    int shown = 0, closed = 0;
    std::function<void()> holdWindowManager;
    std::vector<std::string> others;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            others.push_back(box->GetMessage().utf8_string());
            return wxID_CANCEL;
        }
        // A file chooser's ShowModal passes here twice on its way to the toolkit.
        if (dialog == reading_) return wxID_NONE;
        reading_ = dialog;
        ++shown;
        dialog->CallAfter([this, dialog] {
            GtkWidget* window = dialog->GetHandle();
            int x = 0, y = 0, width = 0, height = 0;
            WaitUntil([&] {
                return ToolkitWindowOnScreen(window, x, y, width, height) && gtk_window_is_active(GTK_WINDOW(window));
            });
            if (holdWindowManager) holdWindowManager();
            wxUIActionSimulator().Char(WXK_ESCAPE);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (dialog != reading_) return;
        reading_ = nullptr;
        ++closed;
    }

private:
    wxDialog* reading_ = nullptr;
};

TEST_F(AccessKeys, AltFRightAfterADialogClosedWithEscapeOpensTheFileMenu) {
    const fs::path document = WriteQuestionWithAnswer();
    DialogsClosedWithEscape dialogs;

    std::vector<std::string> opened;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ShowItem(frame, 2);
        MenuWatch menus(frame);
        wxUIActionSimulator keys;
        // 開く and 名前を付けて保存 (the toolkit's file choosers) and バージョン情報 (a dialog of the
        // program's own), each chosen on its menu by the letters, and Alt+F as soon as the dialog
        // is gone: with the window manager at its pace, and held still from the Escape to the
        // menu (as a loaded machine keeps it) so that it has not yet given the keys back to the
        // main window.
        struct Round {
            int menu, item;
            bool held;
        };
        for (const Round round : {Round{'F', 'O', false}, Round{'F', 'A', false}, Round{'F', 'O', true},
                                  Round{'F', 'A', true}, Round{'H', 'A', true}, Round{'F', 'O', true}}) {
            const std::string name = std::string{static_cast<char>(round.menu), static_cast<char>(round.item)} +
                                     (round.held ? " held" : "");
            keys.Char(round.menu, wxMOD_ALT);
            if (!WaitUntil([&] { return !menus.Open().empty(); }, std::chrono::seconds(5))) {
                opened.push_back(name + ": no menu to choose from");
                continue;
            }
            dialogs.holdWindowManager = nullptr;
            if (round.held) dialogs.holdWindowManager = [this] { windowManager.Hold(); };
            const int closedBefore = dialogs.closed;
            keys.Char(round.item);
            const bool closed = WaitUntil([&] { return dialogs.closed > closedBefore; });
            if (closed) {
                keys.Char('F', wxMOD_ALT);
                WaitUntil([&] { return !menus.Open().empty(); }, std::chrono::seconds(5));
                opened.push_back(name + ": " + (menus.Open().empty() ? "(nothing)" : menus.Open()));
            } else {
                opened.push_back(name + ": the dialog did not close");
            }
            windowManager.Resume();
            menus.CloseWithEscape();
            Settle(frame);
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dialogs.shown, 6);
    const std::string file = ": ファイル";
    EXPECT_EQ(opened, (std::vector<std::string>{"FO" + file, "FA" + file, "FO held" + file, "FA held" + file,
                                                "HA held" + file, "FO held" + file}));
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

/// "label: text" for each item under menu whose label shows a letter in brackets that is not its
/// access key ("(F)" without the mark).
void CollectUnmarkedLetters(const wxMenu& menu, const std::string& where, std::vector<std::string>& out) {
    static const std::regex unmarked(R"(\(([A-Za-z0-9])\))");
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) continue;
        const std::string label = item->GetItemLabel().BeforeFirst('\t').utf8_string();
        if (std::regex_search(label, unmarked)) out.push_back(where + ": " + label);
        if (const wxMenu* sub = item->GetSubMenu()) CollectUnmarkedLetters(*sub, where + "/" + label, out);
    }
}

TEST_F(AccessKeys, EveryLetterInBracketsOnTheMenusIsTheItemsKeyAndFChoosesTheFtpSave) {
    DialogScript dialogs;

    std::vector<std::string> unmarked;
    bool fileMenuOpen = false, ftpChosen = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        wxMenuBar* bar = frame.GetMenuBar();
        for (std::size_t i = 0; bar != nullptr && i < bar->GetMenuCount(); ++i) {
            CollectUnmarkedLetters(*bar->GetMenu(i), bar->GetMenuLabel(i).utf8_string(), unmarked);
        }

        ShowItem(frame, 0);
        frame.GetLeftView()->SetFocus();
        WaitUntil([&] { return frame.IsActive() && FocusIn(frame.GetLeftView()); });
        int chosen = 0;
        frame.Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
            ++chosen;
            event.Skip();
        }, ID_FILE_SAVE_AS_WEB_FTP);
        MenuWatch menus(frame);
        wxUIActionSimulator keys;
        keys.Char('F', wxMOD_ALT);
        fileMenuOpen = WaitUntil([&] { return !menus.Open().empty(); }, std::chrono::seconds(5));
        keys.Char('F');
        ftpChosen = WaitUntil([&] { return chosen == 1; }, std::chrono::seconds(5));
        menus.CloseWithEscape();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(unmarked, std::vector<std::string>{});
    EXPECT_TRUE(fileMenuOpen);
    EXPECT_TRUE(ftpChosen);
}

TEST_F(AccessKeys, ReturnInATextBoxOfTheFilePropertiesPressesOk) {
    DialogScript dialogs;

    bool typed = false;
    std::string prefix;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ShowItem(frame, 0);
        dialogs.script = [&](wxDialog& dialog) {
            auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CFilePropertiesDlg::TEXT_EDITS[0]));
            if (edit == nullptr) {
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            edit->ChangeValue("");
            if (PressIn(*edit, 'z')) typed = WaitUntil([&] { return edit->GetValue() == "z"; }, std::chrono::seconds(5));
            wxUIActionSimulator().Char(WXK_RETURN);
            WaitUntil([&] { return !dialog.IsModal(); }, std::chrono::seconds(5));
            if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
        };
        testing::RunCommand(frame, ID_FILE_PROPERTIES);
        prefix = app.GetDocument()->m_materialStrings[0];
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(typed);
    EXPECT_EQ(prefix, "z");
    EXPECT_TRUE(dialogs.messages.empty());
}

/// Where the keys are in dialog, named for a case's line: the name of the control of names that
/// has them, else the class and id of the focused window; "(closed as OK)" once the dialog ended.
std::string KeysIn(wxDialog& dialog, const std::vector<std::pair<int, std::string>>& names) {
    if (!dialog.IsModal()) return dialog.GetReturnCode() == wxID_OK ? "(closed as OK)" : "(closed)";
    const wxWindow* focus = wxWindow::FindFocus();
    for (const auto& [id, name] : names) {
        if (const wxWindow* control = dialog.FindWindow(id); control != nullptr && FocusIn(control)) return name;
    }
    if (focus == nullptr) return "(nothing)";
    return wxString(focus->GetClassInfo()->GetClassName()).utf8_string() + " " + std::to_string(focus->GetId());
}

/// Types a letter in the box of start, then presses Alt with each letter of names' labels in turn
/// at the virtual display; "letter: where the keys went" for each.
std::vector<std::string> PressLabelLetters(wxDialog& dialog, int start, const std::vector<std::pair<int, std::string>>& names,
                                           const std::string& letters) {
    std::vector<std::string> reached;
    auto* box = dialog.FindWindow(start);
    if (box == nullptr || !PressIn(*box, '7')) return {"the dialog never took the keys"};
    RunEventsFor(200);
    for (const char letter : letters) {
        const std::string before = KeysIn(dialog, names);
        wxUIActionSimulator().Char(wxTolower(letter), wxMOD_ALT);
        // The keys move to the control, or the dialog ends; a key that reaches nothing changes nothing.
        WaitUntil([&] { return KeysIn(dialog, names) != before; }, std::chrono::seconds(2));
        RunEventsFor(100);
        reached.push_back(std::string(1, letter) + ": " + KeysIn(dialog, names));
        if (!dialog.IsModal()) break;
    }
    return reached;
}

// The letter of a group box's label takes the keys to the first control in the box, and never
// presses a button it does not name: in the file properties each text's group, in the question
// composition the two numbers' groups. The toolkit found no control for a group box's label
// (the letters did nothing), and the last one, 採点ボタンの名前(&E), pressed OK, keeping what had
// just been typed.
TEST_F(AccessKeys, AGroupBoxsLetterTakesTheKeysToTheFirstControlInTheBox) {
    DialogScript dialogs;

    std::vector<std::string> properties, composition;
    std::string prefix;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ShowItem(frame, 0);
        const auto edits = CFilePropertiesDlg::TEXT_EDITS;
        // The groups top to bottom and the boxes they hold.
        const std::vector<std::pair<int, std::string>> texts = {
            {edits[0], "indent prefix"}, {edits[1], "question prefix"}, {edits[2], "end button"},
            {edits[5], "end button without questions"}, {edits[3], "suspend button"}, {edits[4], "score button"}};
        dialogs.script = [&](wxDialog& dialog) {
            properties = PressLabelLetters(dialog, edits[0], texts, "EUQSBA");
            if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
        };
        testing::RunCommand(frame, ID_FILE_PROPERTIES);
        prefix = app.GetDocument()->m_materialStrings[0];

        // The initial score and the number of candidates of the question composition.
        const std::vector<std::pair<int, std::string>> numbers = {{1061, "initial score"}, {1018, "candidates"}};
        dialogs.script = [&](wxDialog& dialog) {
            composition = PressLabelLetters(dialog, 1061, numbers, "QP");
            if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
        };
        testing::RunCommand(frame, ID_OPTIONS_QUESTION_LAYOUT);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(properties, (std::vector<std::string>{"E: score button", "U: indent prefix", "Q: question prefix",
                                                    "S: end button", "B: end button without questions",
                                                    "A: suspend button"}));
    EXPECT_EQ(composition, (std::vector<std::string>{"Q: candidates", "P: initial score"}));
    EXPECT_EQ(prefix.find('7'), std::string::npos) << "the prefix typed before the keys was stored: " << prefix;
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{});
}

/// Shows every message box for real: once it is the active window, presses Tab three times and
/// notes the kind of the toolkit's control that has the keys after each, then closes the box
/// with its OK or No. Other dialogs are cancelled unseen.
class MessageBoxTabs : public wxModalDialogHook {
public:
    MessageBoxTabs() { Register(); }
    ~MessageBoxTabs() override { Unregister(); }
    std::vector<std::string> stops;
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<wxMessageDialog*>(dialog) == nullptr) return wxID_CANCEL;
        ++shown;
        dialog->CallAfter([this, dialog] {
            GtkWidget* window = dialog->GetHandle();
            int x = 0, y = 0, width = 0, height = 0;
            WaitUntil([&] {
                return ToolkitWindowOnScreen(window, x, y, width, height) && gtk_window_is_active(GTK_WINDOW(window));
            });
            std::string box;
            for (int i = 0; i < 3; ++i) {
                void* before = ToolkitFocusWidget(window);
                wxUIActionSimulator().Char(WXK_TAB);
                WaitUntil([&] { return ToolkitFocusWidget(window) != before; }, std::chrono::seconds(1));
                box += (box.empty() ? "" : " ") + ToolkitTypeName(ToolkitFocusWidget(window));
            }
            stops.push_back(box);
            for (const char8_t* button : {u8"OK", u8"いいえ(N)"}) {
                if (ClickToolkitButton(window, reinterpret_cast<const char*>(button))) break;
            }
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// Tab in a message box goes from button to button, as in every other dialog, and never stops on
// the message's text (the toolkit let it, showing the text selected whole): the program's
// information box and a question with Yes and No.
TEST_F(AccessKeys, TabInAMessageBoxStopsOnlyOnItsButtons) {
    MessageBoxTabs boxes;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ShowItem(frame, 0);
        app.GetAppState()->MessageBoxText(Cp932Literal(u8"改行が含まれています。"));
        wxMessageDialog(&frame, wxString::FromUTF8(reinterpret_cast<const char*>(u8"保存しますか?")), "KXAuthor",
                        wxYES_NO | wxICON_QUESTION)
            .ShowModal();
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(boxes.shown, 2);
    EXPECT_EQ(boxes.stops, (std::vector<std::string>{"GtkButton GtkButton GtkButton", "GtkButton GtkButton GtkButton"}));
}

/// The alpha of the text cursor's colour that the toolkit draws in the box of list; -1 when the
/// list has no box or its style sets no colour.
double TextCursorAlpha(wxComboBox& list) {
    GtkWidget* entry = gtk_bin_get_child(GTK_BIN(list.GetHandle()));
    if (entry == nullptr) return -1;
    GtkStyleContext* style = gtk_widget_get_style_context(entry);
    GdkRGBA* colour = nullptr;
    gtk_style_context_get(style, gtk_style_context_get_state(style), "caret-color", &colour, nullptr);
    if (colour == nullptr) return -1;
    const double alpha = colour->alpha;
    gdk_rgba_free(colour);
    return alpha;
}

/// The drop-down lists under window that take no typing.
void CollectReadOnlyLists(wxWindow& window, std::vector<wxComboBox*>& out) {
    for (wxWindow* child : window.GetChildren()) {
        if (auto* list = dynamic_cast<wxComboBox*>(child); list != nullptr && list->HasFlag(wxCB_READONLY)) {
            out.push_back(list);
        }
        CollectReadOnlyLists(*child, out);
    }
}

TEST_F(AccessKeys, ListsThatTakeNoTypingShowNoTextCursor) {
    const fs::path document = WriteQuestionWithAnswer();
    DialogScript dialogs;

    std::vector<std::string> lists;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        // The Root's form and the answer's (its group selector of a matching answer).
        for (const int item : {0, 2}) {
            ShowItem(frame, item);
            std::vector<wxComboBox*> found;
            CollectReadOnlyLists(*frame.GetFormView(), found);
            for (wxComboBox* list : found) {
                lists.push_back("item " + std::to_string(item) + " list " + std::to_string(list->GetId()) +
                                " cursor alpha " + std::to_string(TextCursorAlpha(*list)));
            }
        }
    });
    EXPECT_EQ(status, 0);
    ASSERT_GE(lists.size(), 2u);
    for (const std::string& list : lists) EXPECT_NE(list.find("cursor alpha 0.000000"), std::string::npos) << list;
}

/// Another program's window, mapped on the display for the life of the object.
class OtherProgramWindow {
public:
    OtherProgramWindow() {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execlp("xmessage", "xmessage", "-geometry", "500x300+200+200", "another program",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~OtherProgramWindow() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_ = -1;
};

TEST_F(AccessKeys, TheCaptureDialogTakesTheKeysAlthoughAnotherProgramsWindowIsOnTheScreen) {
    OtherProgramWindow other;
    DialogScript dialogs;

    bool active = false, closedByEscape = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ShowItem(frame, 0);
        // The other program's window is up (the main window is no longer the active one once it
        // maps) before the author asks for the capture.
        WaitUntil([&] { return !frame.IsActive(); }, std::chrono::seconds(5));
        frame.Raise();
        WaitUntil([&] { return frame.IsActive(); }, std::chrono::seconds(5));
        dialogs.script = [&](wxDialog& dialog) {
            active = WaitUntil([&] { return dialog.IsActive(); }, std::chrono::seconds(10));
            wxUIActionSimulator().Char(WXK_ESCAPE);
            closedByEscape = WaitUntil([&] { return !dialog.IsModal(); }, std::chrono::seconds(5));
            if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
        };
        testing::RunCommand(frame, ID_INSERT_CAPTURE);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(active);
    EXPECT_TRUE(closedByEscape);
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
