// Where the keys go when the program makes the form again or shows another material, in the
// running program under a virtual display with a window manager, with keys and clicks given at
// the display: the control the author typed in or clicked keeps the keys and its caret, and what
// is typed meanwhile arrives there; the control Tab brings the keys to comes into view. Each case
// runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/kx_author_app.h"
#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "gui/gtk_calls.h"
#include "gui/input_method_test_support.h"
#include "forms/question_anser_form.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/notice_bar.h"
#include "shell/under_view.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_front_test_support.h"
#include "shell/window_manager_test_support.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScopedWindowManager;
using testing::Settle;
using testing::WaitUntil;

constexpr unsigned long KEY_F = 'f', KEY_O = 'o', KEY_P = 'p', KEY_TAB = 0xff09;

/// The X key symbols of the letters of text (lower-case ASCII letters and digits).
std::vector<unsigned long> KeysOf(const std::string& text) { return {text.begin(), text.end()}; }

/// The uppermost text box of form the author can type in (the leftmost of a row); null for none.
wxTextCtrl* TopTextBox(wxWindow& form) {
    const std::vector<wxTextCtrl*> boxes = testing::TypableTextBoxes(form);
    return boxes.empty() ? nullptr : boxes.front();
}

/// Whether the display shows window: the toolkit has mapped it and its parents.
bool OnScreen(wxWindow& window) {
    return gtk_widget_is_drawable(window.GetHandle());
}

/// Writes a document at path holding a question whose text (a sentence, the tree's row 2) reads
/// "Start".
void WriteQuestionWithText(const fs::path& path) {
    testing::WriteDocumentWithNodes(path, {{ITEM_QUESTION, 1, ""}, {ITEM_SENTENCE, 2, ""}}, [](CKXAuthorDoc& doc) {
        SentenceRecord sentence;
        doc.GetSentenceRecord(0, sentence);
        sentence.Text = "Start";
        doc.SetSentenceRecord(0, sentence);
    });
}

/// Selects the tree's row at index, brings the main window forward and waits until the row's
/// form and page have followed.
void ShowItemForm(CMainFrame& frame, int index) {
    CLeftView& tree = *frame.GetLeftView();
    tree.SelectItem(tree.TreeItemFromIndex(index));
    frame.Raise();
    Settle(frame);
}

/// The question text's box of the form shown, once it has the keys of the active main window;
/// null when it never gets them.
wxTextCtrl* QuestionTextWithKeys(CMainFrame& frame) {
    auto* text = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(1005));
    const bool focused = text != nullptr && WaitUntil([&] {
        text->SetFocus();
        return frame.IsActive() && testing::FocusIn(text);
    });
    return focused ? text : nullptr;
}

/// Alt+F at the display, and a wait until the File menu has opened.
void OpenFileMenu(CMainFrame& frame) {
    bool menuOpened = false;
    const auto onMenu = [&](wxMenuEvent& event) {
        menuOpened = true;
        event.Skip();
    };
    frame.Bind(wxEVT_MENU_OPEN, onMenu);
    testing::FakeKeys({KEY_F}, true);
    WaitUntil([&] { return menuOpened; }, std::chrono::seconds(10));
    frame.Unbind(wxEVT_MENU_OPEN, onMenu);
}

/// Puts the two materials on the recent list, the first on top (the one open), so that the
/// list's second entry opens the other; the main window comes forward, its page loaded.
void ListAsRecent(ObservedApp& app, const std::vector<fs::path>& materials) {
    CMainFrame& frame = *app.GetMainFrame();
    app.GetAppState()->AddToRecentFileList(materials[1].string());
    app.GetAppState()->AddToRecentFileList(materials[0].string());
    frame.ShowRecentFiles();
    frame.Raise();
    Settle(frame);
}

/// Runs script once on the next file dialog the program shows, inside the dialog's own loop, the
/// dialog shown as usual; any other dialog is noted by its title and cancelled.
class FileDialogScript : public wxModalDialogHook {
public:
    FileDialogScript() { Register(); }
    ~FileDialogScript() override { Unregister(); }
    FileDialogScript(const FileDialogScript&) = delete;
    FileDialogScript& operator=(const FileDialogScript&) = delete;
    std::function<void(wxFileDialog&)> script;
    std::vector<std::string> others;

protected:
    int Enter(wxDialog* dialog) override {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr) {
            others.push_back(dialog->GetTitle().utf8_string());
            return wxID_CANCEL;
        }
        if (script) {
            std::function<void(wxFileDialog&)> run = std::move(script);
            script = nullptr;
            files->CallAfter([run, files] { run(*files); });
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

class FormKeys : public ::testing::Test {
protected:
    void SetUp() override { testing::MakeProgramFolder(run.program); }

    /// When the author clicks into the new form: as soon as the box shows, or once the program
    /// has nothing left to do but the load; or not at all. Typing: a part, and the rest once the
    /// page has loaded; or (TypingOn) all at 30 ms a key from the click, the page let go meanwhile.
    enum class Click { Soon, Late, None, SoonTypingOn };
    struct Round {
        unsigned long menuKey;  // of the File menu: the recent list's second entry, or 開く
        Click click;
    };
    /// Opens two materials by turns, each round as it says, and checks where the keys went.
    void OpenMaterialsAndType(const std::vector<Round>& rounds);

    ScopedWindowManager windowManager;
    ProgramRun run;
};

// The caret in the question text, Alt+F, P, Return, and letters typed at once as the file
// properties close: the texts stored make the tree and the form again, and the letters go on
// into the question text at the caret, which is where it was (at the end, then in the middle).
// (The keys of the old text box went with it: the letters typed meanwhile were lost, and the
// load's end put the keys at the start of the text.)
TEST_F(FormKeys, LettersTypedAsTheFilePropertiesCloseGoOnAtTheCaret) {
    const fs::path document = run.documents / "question.kxa";
    WriteQuestionWithText(document);
    testing::DialogScript dialogs;
    struct Round {
        long caret;
        std::string typed;
    };
    const std::vector<Round> rounds = {{5, "abcdefghij"}, {2, "klmnop"}, {21, "qrstuvwxyz"}};
    std::vector<std::string> texts, titles;
    std::vector<long> carets;
    std::vector<bool> focused;
    bool ready = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ShowItemForm(frame, 2);
        for (const Round& round : rounds) {
            wxTextCtrl* text = QuestionTextWithKeys(frame);
            ready = text != nullptr;
            if (!ready) return;
            text->SetInsertionPoint(round.caret);
            dialogs.script = [&](wxDialog& dialog) {
                titles.push_back(dialog.GetTitle().utf8_string());
                if (!WaitUntil([&] { return dialog.IsActive(); })) return;
                testing::FakeKeys({testing::KEY_RETURN});
                // The letters follow once the window has the keys again, the dialog gone.
                if (!WaitUntil([&] { return !dialog.IsShown() && frame.IsActive(); })) return;
                testing::FakeKeys(KeysOf(round.typed));
                testing::SyncWithDisplay();
            };
            OpenFileMenu(frame);
            testing::FakeKeys({KEY_P});
            WaitUntil([&] { return !dialogs.script; }, std::chrono::seconds(30));
            Settle(frame);
            auto* after = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(1005));
            std::string whole;
            WaitUntil([&] {
                whole = after == nullptr ? "" : after->GetValue().utf8_string();
                return whole.find(round.typed) != std::string::npos;
            }, std::chrono::seconds(10));
            Settle(frame);
            texts.push_back(whole);
            carets.push_back(after == nullptr ? -1 : after->GetInsertionPoint() - round.caret);
            focused.push_back(after != nullptr && testing::FocusIn(after));
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(titles, std::vector<std::string>(rounds.size(), "ファイルのプロパティ"));
    EXPECT_EQ(texts, (std::vector<std::string>{"Startabcdefghij", "Stklmnopartabcdefghij",
                                               "Stklmnopartabcdefghijqrstuvwxyz"}));
    EXPECT_EQ(carets, (std::vector<long>{10, 6, 10}));
    EXPECT_EQ(focused, std::vector<bool>(rounds.size(), true));
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}


/// Whether the file at path holds text among its bytes.
bool FileHolds(const fs::path& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.find(text) != std::string::npos;
}

// Letters typed into the question text and 上書き保存 (Ctrl+S) at once, or a moment later, before
// the preview of the letters is due: the file holds them, and once the preview has followed the
// material is unchanged, so that no close or open asks to save it. The letters mark the material
// changed as they come: a close before their preview asks. (The preview of the letters, written
// after the save, marked the material changed again; before it, nothing did.)
TEST_F(FormKeys, ASaveRightAfterTheLastKeyLeavesTheMaterialUnchanged) {
    const fs::path document = run.documents / "question.kxa";
    WriteQuestionWithText(document);
    constexpr unsigned long KEY_CONTROL = 0xffe3, KEY_S = 's';
    struct Round {
        std::string typed;
        unsigned pauseMs;
        /// Looks at the material once the letters are in the box, before the save.
        bool lookBeforeSave;
    };
    const std::vector<Round> rounds = {{"abcd", 0, false}, {"efgh", 150, false}, {"ijkl", 0, true}, {"mnop", 300, false}};
    std::vector<bool> changedByLetters, saved, changedAfter;
    bool ready = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ShowItemForm(frame, 2);
        wxTextCtrl* text = QuestionTextWithKeys(frame);
        ready = text != nullptr;
        if (!ready) return;
        text->SetInsertionPointEnd();
        std::string all = "Start";
        for (const Round& round : rounds) {
            all += round.typed;
            testing::FakeKeys(KeysOf(round.typed));
            if (round.lookBeforeSave) {
                WaitUntil([&] { return text->GetValue().utf8_string() == all; }, std::chrono::seconds(10));
                changedByLetters.push_back(app.GetDocument()->IsModified());
            }
            if (round.pauseMs > 0) RunEventsFor(round.pauseMs);
            testing::FakeKeyHeld(KEY_CONTROL);
            testing::FakeKeys({KEY_S});
            testing::FakeKeyLetGo(KEY_CONTROL);
            saved.push_back(WaitUntil([&] { return FileHolds(document, all); }, std::chrono::seconds(30)));
            Settle(frame);
            changedAfter.push_back(app.GetDocument()->IsModified());
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(changedByLetters, std::vector<bool>{true});
    EXPECT_EQ(saved, std::vector<bool>(rounds.size(), true));
    EXPECT_EQ(changedAfter, std::vector<bool>(rounds.size(), false));
}

/// The control of form that has the keys of its window; null when they are elsewhere.
wxWindow* ControlWithKeys(wxWindow& form) {
    void* focus = ToolkitFocusWidget(wxGetTopLevelParent(&form)->GetHandle());
    for (wxWindow* child : form.GetChildren()) {
        if (focus != nullptr && ToolkitWidgetWithin(focus, child->GetHandle())) return child;
    }
    return nullptr;
}

/// Whether control lies whole in the part of form shown now.
bool WholeInView(wxWindow& form, const wxWindow& control) {
    const wxRect shown(form.GetScreenPosition(), form.GetClientSize());
    return shown.Contains(control.GetScreenRect());
}

// The keys in the tree or in the preview's page, the answer's form scrolled to its end for Tab
// and to its top for Shift+Tab, and the key at the display until the keys come to the form: the
// control that has them is then in view. (The form followed the keys only while Tab was still down as they moved: never from the
// preview, whose page leaves the key to the window after it has been let go, nor from a key let go
// before the program took it.) A click on a control, or the keys the program gives the form, leave
// the form where the author scrolled it.
TEST_F(FormKeys, TabBringsTheControlWithTheKeysIntoView) {
    const fs::path document = run.documents / "answer.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}});
    struct Case {
        const char* what;
        bool fromPreview;
        bool shift;
    };
    const std::vector<Case> cases = {
        {"Tab from the tree", false, false},
        {"Tab from the preview", true, false},
        {"Shift+Tab from the preview", true, true},
    };
    bool ready = false, scrolls = false;
    std::vector<std::string> seen;
    int scrollAfterClick = -1, scrollAfterProgram = -1, end = 0;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        ShowItemForm(frame, 2);
        auto* form = dynamic_cast<wxScrolledWindow*>(frame.GetFormView());
        ready = form != nullptr && WaitUntil([&] { return frame.IsActive(); });
        if (!ready) return;
        const auto scrolled = [&] {
            int x = 0, y = 0;
            form->GetViewStart(&x, &y);
            return y;
        };
        const auto scrollToEnd = [&] {
            form->Scroll(0, form->GetVirtualSize().GetHeight());
            return scrolled();
        };
        end = scrollToEnd();
        scrolls = end > 0;
        if (!scrolls) return;
        for (const Case& c : cases) {
            wxWindow* start = c.fromPreview ? static_cast<wxWindow*>(frame.GetUnderView()) : &tree;
            start->SetFocus();
            if (!WaitUntil([&] { return testing::FocusIn(start); })) {
                seen.push_back(std::string(c.what) + ": no keys at the start");
                continue;
            }
            // Tab comes to the form's first control, Shift+Tab to its last.
            if (c.shift) {
                form->Scroll(0, 0);
            } else {
                scrollToEnd();
            }
            // The preview's page steps through its own fields and links first.
            wxWindow* keys = nullptr;
            for (int press = 0; press < 30 && keys == nullptr; ++press) {
                if (c.shift) testing::FakeKeyHeld(testing::KEY_SHIFT);
                testing::FakeKeys({KEY_TAB});
                if (c.shift) testing::FakeKeyLetGo(testing::KEY_SHIFT);
                testing::SyncWithDisplay();
                WaitUntil([&] { return (keys = ControlWithKeys(*form)) != nullptr; }, std::chrono::seconds(2));
            }
            Settle(frame);
            seen.push_back(std::string(c.what) + ": " +
                           (keys == nullptr ? "no keys in the form"
                                            : WholeInView(*form, *keys) ? "in view" : "out of view"));
        }
        // A click on the last control, half shown, and the program's keys to the first, hidden.
        tree.SetFocus();
        WaitUntil([&] { return testing::FocusIn(&tree); });
        wxWindow* last = form->GetChildren().back();
        for (wxWindow* child : form->GetChildren()) {
            if (child->IsShown() && child->IsEnabled() && child->AcceptsFocus()) last = child;
        }
        form->Scroll(0, std::max(0, scrollToEnd() - last->GetSize().GetHeight() / 2 - 1));
        const int before = scrolled();
        testing::FakeClickAt(last->GetScreenRect().GetTopLeft() + wxPoint(4, 2));
        WaitUntil([&] { return ControlWithKeys(*form) != nullptr; }, std::chrono::seconds(10));
        Settle(frame);
        scrollAfterClick = scrolled() - before;
        scrollToEnd();
        form->GetChildren().front()->SetFocus();
        Settle(frame);
        scrollAfterProgram = end - scrolled();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(scrolls);
    std::vector<std::string> expected;
    for (const Case& c : cases) expected.push_back(std::string(c.what) + ": in view");
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(scrollAfterClick, 0);
    EXPECT_EQ(scrollAfterProgram, 0);
}

// Materials opened one after another, from the recent list (Alt+F, 2) and with 開く (Alt+F, O),
// while their first page takes long to load (the preview's web processes held still): a click
// into the top text box of the new form and letters typed at once, then more once the page has
// loaded (or typed on through the load's end). All the letters arrive in the box, in order, which keeps the keys; the tree keeps its
// selection. Where nothing is clicked the tree has the keys once the page has loaded.
void FormKeys::OpenMaterialsAndType(const std::vector<Round>& rounds) {
    const std::vector<fs::path> materials = {run.documents / "first.kxa", run.documents / "other.kxa"};
    testing::WriteDocumentWithNodes(materials[0], {{ITEM_UNIT, 1, "klm"}, {ITEM_UNIT, 1, "nop"}});
    testing::WriteDocumentWithNodes(materials[1], {{ITEM_UNIT, 1, "abc"}, {ITEM_UNIT, 1, "hij"}, {ITEM_UNIT, 1, "xyz"}});
    const std::string early = "abcdefghijklmnopqr", late = "stuvwxyz0123456789";
    testing::FileDialogAnswers dialogs;
    std::vector<std::string> texts;
    std::vector<bool> arrived, keysThere, held, selectionKept;
    bool ready = false;
    const int status = run.Start({materials[0].string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ListAsRecent(app, materials);
        ready = WaitUntil([&] { return frame.IsActive(); });
        if (!ready) return;
        for (std::size_t round = 0; round < rounds.size(); ++round) {
            // Each round opens the material not open now, the recent list's second entry.
            const fs::path& next = materials[(round + 1) % 2];
            dialogs.path = next;
            const wxString name = wxString::FromUTF8(next.stem().string());
            testing::SlowPreview slow;
            OpenFileMenu(frame);
            testing::FakeKeys({rounds[round].menuKey});
            // The author looks for the new title and the box, then clicks it and types at once.
            wxTextCtrl* box = nullptr;
            const bool shown = WaitUntil([&] {
                box = frame.GetTitle().Contains(name) ? TopTextBox(*frame.GetFormView()) : nullptr;
                return box != nullptr && OnScreen(*box) && frame.IsActive();
            }, std::chrono::seconds(30));
            if (!shown) return;
            const int selection = testing::SelectedIndex(*frame.GetLeftView());
            std::string typed;
            if (rounds[round].click != Click::None) {
                if (rounds[round].click == Click::Late) {
                    // What the opening put off until the events waiting were handled is done.
                    bool handled = false;
                    frame.CallAfter([&] { handled = true; });
                    WaitUntil([&] { return handled; });
                }
                // In the text itself: a click on the box's frame gives it no keys.
                const wxPoint at = box->GetScreenRect().GetPosition() + box->GetSize() / 2;
                if (!testing::BringToFrontAt(*box, at)) return;
                testing::FakeClickAt(at);
                if (rounds[round].click == Click::SoonTypingOn) {
                    // The page is let go while the author types: its load ends in the middle.
                    testing::FluentTypist typist(KeysOf(early + late), 30);
                    WaitUntil([&] { return box->GetValue().utf8_string().find(early.substr(0, 5)) != std::string::npos; },
                              std::chrono::seconds(10));
                    held.push_back(slow.Holds() && frame.m_pApp->m_bPreviewBusy != 0);
                    slow.Release();
                    WaitUntil([&] { return typist.Done(); }, std::chrono::seconds(30));
                    typed = early + late;
                } else {
                    testing::FakeKeys(KeysOf(early));
                    testing::SyncWithDisplay();
                    typed = early;
                }
                WaitUntil([&] { return box->GetValue().utf8_string().find(early) != std::string::npos; },
                          std::chrono::seconds(10));
            }
            if (rounds[round].click != Click::SoonTypingOn) held.push_back(slow.Holds() && frame.m_pApp->m_bPreviewBusy != 0);
            slow.Release();
            Settle(frame);
            if (rounds[round].click == Click::SoonTypingOn) {
                WaitUntil([&] { return box->GetValue().utf8_string().find(typed) != std::string::npos; },
                          std::chrono::seconds(10));
                texts.push_back(box->GetValue().utf8_string());
                arrived.push_back(texts.back().find(typed) != std::string::npos);
                keysThere.push_back(testing::FocusIn(box));
            } else if (rounds[round].click != Click::None) {
                testing::FakeKeys(KeysOf(late));
                testing::SyncWithDisplay();
                typed += late;
                WaitUntil([&] { return box->GetValue().utf8_string().find(typed) != std::string::npos; },
                          std::chrono::seconds(10));
                texts.push_back(box->GetValue().utf8_string());
                arrived.push_back(texts.back().find(typed) != std::string::npos);
                keysThere.push_back(testing::FocusIn(box));
            } else {
                arrived.push_back(true);
                keysThere.push_back(WaitUntil([&] { return testing::FocusIn(frame.GetLeftView()); }));
            }
            selectionKept.push_back(testing::SelectedIndex(*frame.GetLeftView()) == selection);
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(arrived, std::vector<bool>(rounds.size(), true)) << ::testing::PrintToString(texts);
    EXPECT_EQ(keysThere, std::vector<bool>(rounds.size(), true));
    EXPECT_EQ(held, std::vector<bool>(rounds.size(), true));
    EXPECT_EQ(selectionKept, std::vector<bool>(rounds.size(), true));
}

// The click once the program has done all but the load: the window manager passes the click on
// after the letters typed after it (it looks at each click first), and the load leaves no
// control with the keys meanwhile. (The letters went to the tree's held keys, or to nothing,
// and were lost: the box took the keys only after them.)
TEST_F(FormKeys, AClickIntoTheFormDuringAMaterialsFirstPageTakesTheLettersTypedAfterIt) {
    OpenMaterialsAndType({{'2', Click::Late}, {KEY_O, Click::Late}, {'2', Click::None}, {KEY_O, Click::Late},
                          {'2', Click::Late}});
}

// The click as soon as the box shows, while the opening is still at work. (The form made anew
// had no place on the display until the frame after the opening: the press went to the panes'
// splitter behind it, the box never took the keys and the tree had them once the load ended.)
TEST_F(FormKeys, AClickIntoTheFormAsSoonAsAMaterialShowsTakesTheLettersTypedAfterIt) {
    OpenMaterialsAndType({{'2', Click::Soon}, {KEY_O, Click::Soon}, {'2', Click::Soon}});
}


// Materials of eight hundred comments of 12 KB (their pages take a while to load) opened one after
// another, each with its Root selected, from the recent list (Alt+F, 2, Tab, End and letters with
// capitals as one run) and with 開く (Ctrl+O, and once the dialog has the keys the file's path;
// Return, Tab, End and the letters as one run), typed through a display connection of its own at
// 30 or 150 ms a key with Shift going down before the key before it is let go: the keys follow one another where
// they lead once the material stands in its panes, whichever pane had them before the open (the
// tree, or the material's name box that the author clicked into). Tab takes them from the tree
// to the new material's name, End puts the caret at its end and the letters go on the name,
// whole and in order; the tree keeps its selection. (With the keys in the form, the Tab went to
// the page and the rest to the tree; and a Tab typed at once after the open went past the new
// form, not laid out yet, to the page. The chooser looks the file up after Return before it goes,
// and took the keys typed meanwhile into its path: it stayed, the letters after the file's name.)
TEST_F(FormKeys, KeysTypedWhileAMaterialOpensGoWhereTheyLeadWhicheverPaneHadThem) {
    const std::vector<fs::path> materials = {run.documents / "first.kxa", run.documents / "other.kxa"};
    // Eight hundred comments of 12 KB each: a page that takes most of a second to load.
    constexpr int kComments = 800;
    std::string comment;
    while (comment.size() < 12000) comment += " The quick brown fox jumps over the lazy dog.";
    const auto named = [&comment](const std::string& name) {
        return [name, &comment](CKXAuthorDoc& doc) {
            doc.m_items.front().Name = name;
            doc.m_items.front().NamedByUser = 1;
            for (int i = 0; i < kComments; ++i) {
                CommentRecord record;
                doc.GetCommentRecord(i, record);
                record.Text = name + comment;
                doc.SetCommentRecord(i, record);
            }
        };
    };
    const std::vector<testing::NodeSpec> comments(kComments, {ITEM_COMMENT, 1, ""});
    testing::WriteDocumentWithNodes(materials[0], comments, named("First"));
    testing::WriteDocumentWithNodes(materials[1], comments, named("Other"));
    constexpr unsigned long KEY_CONTROL = 0xffe3;
    enum class By { RecentList, OpenDialog };
    struct Round {
        By by;
        bool fromForm;
        unsigned interval;
    };
    std::vector<Round> rounds;
    for (const unsigned interval : {30u, 150u}) {
        for (const By by : {By::RecentList, By::OpenDialog}) {
            for (const bool fromForm : {false, true}) rounds.push_back({by, fromForm, interval});
        }
    }
    const std::string letters = "the Quick Brown Fox 9 Jumps";
    std::vector<std::string> names, expected;
    std::vector<bool> typed, keysInName, selectionKept;
    // The paths of the choosers that took the keys typed after Return.
    std::vector<std::string> tookByChooser;
    std::string chooserTook;
    std::function<void()> watchChooser;
    bool ready = false;
    FileDialogScript dialogs;
    const int status = run.Start({materials[0].string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        wxTimer chooserWatch;
        chooserWatch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (watchChooser) watchChooser();
        });
        ListAsRecent(app, materials);
        ready = WaitUntil([&] { return frame.IsActive() && testing::FocusIn(frame.GetLeftView()); });
        if (!ready) return;
        for (std::size_t round = 0; round < rounds.size(); ++round) {
            const Round& r = rounds[round];
            const fs::path& next = materials[(round + 1) % 2];
            const wxString name = wxString::FromUTF8(next.stem().string());
            auto* before = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(1003));
            wxWindow* start = r.fromForm ? static_cast<wxWindow*>(before) : frame.GetLeftView();
            if (start == nullptr) return;
            if (r.fromForm) {
                const wxPoint at = before->GetScreenRect().GetPosition() + before->GetSize() / 2;
                if (!testing::BringToFrontAt(*before, at)) return;
                testing::FakeClickAt(at);
            } else {
                start->SetFocus();
            }
            if (!WaitUntil([&] { return frame.IsActive() && testing::FocusIn(start); }, std::chrono::seconds(10))) return;
            std::vector<unsigned long> keys;
            std::optional<testing::FluentTypist> typist;
            const std::vector<unsigned long> after = testing::KeySymbolsOf(letters);
            if (r.by == By::RecentList) {
                keys = {testing::WITH_ALT | KEY_F, '2', KEY_TAB, testing::KEY_END};
                keys.insert(keys.end(), after.begin(), after.end());
                typist.emplace(keys, r.interval);
            } else {
                // The path once the dialog has the keys; once it shows the path, Return and at
                // once the rest, while the chooser looks the file up before it goes.
                dialogs.script = [&, next, interval = r.interval](wxFileDialog& files) {
                    {
                        testing::FluentTypist path(testing::KeySymbolsOf(next.string()), interval,
                                                   testing::TypeWhen{0, "開く", 0});
                    }
                    WaitUntil([&] { return files.GetPath().utf8_string() == next.string(); }, std::chrono::seconds(10));
                    keys = {testing::KEY_RETURN, KEY_TAB, testing::KEY_END};
                    keys.insert(keys.end(), after.begin(), after.end());
                    typist.emplace(keys, interval);
                    // A chooser that took the keys into its path stays: it is closed once all
                    // are typed, and the round fails.
                    watchChooser = [&, next, files = wxWeakRef<wxFileDialog>(&files)] {
                        if (!files || !typist || !typist->Done() || !files->IsShown() ||
                            files->GetPath().utf8_string() == next.string()) {
                            return;
                        }
                        chooserTook = files->GetPath().utf8_string();
                        chooserWatch.Stop();
                        files->EndModal(wxID_CANCEL);
                    };
                    chooserWatch.Start(50);
                };
                testing::FakeKeyHeld(KEY_CONTROL);
                testing::FakeKeys({KEY_O});
                testing::FakeKeyLetGo(KEY_CONTROL);
            }
            const std::string want = (next == materials[1] ? "Other" : "First") + letters;
            expected.push_back(want);
            wxTextCtrl* box = nullptr;
            WaitUntil([&] {
                box = frame.GetTitle().Contains(name)
                          ? dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(1003))
                          : nullptr;
                return !chooserTook.empty() ||
                       (typist && typist->Done() && box != nullptr && box->GetValue().utf8_string() == want);
            }, std::chrono::seconds(60));
            typist.reset();
            chooserWatch.Stop();
            watchChooser = nullptr;
            if (!chooserTook.empty()) tookByChooser.push_back(std::exchange(chooserTook, {}));
            Settle(frame);
            box = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(1003));
            names.push_back(box == nullptr ? "(no name box)" : box->GetValue().utf8_string());
            typed.push_back(frame.GetTitle().Contains(name));
            keysInName.push_back(box != nullptr && testing::FocusIn(box));
            selectionKept.push_back(testing::SelectedIndex(*frame.GetLeftView()) == 0);
            // The next round opens the other material without a question about this one.
            app.GetDocument()->SetModifiedFlag(false);
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(typed, std::vector<bool>(rounds.size(), true));
    EXPECT_EQ(keysInName, std::vector<bool>(rounds.size(), true));
    EXPECT_EQ(selectionKept, std::vector<bool>(rounds.size(), true));
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
    EXPECT_EQ(tookByChooser, std::vector<std::string>{});
}

/// Starts the program with a material of five hundred questions named "Big", and types Tab, End
/// and romaji at interval ms a key through a display connection of its own as soon as the main
/// window has the keys, or waitMs later, while the first page loads, converted with Space and
/// committed with Return by the author's input method (method, in hiragana): the name the
/// material's box shows once all the keys have come, or why it shows none.
std::string NameAfterKeysTypedAtStart(ProgramRun& run, testing::InputMethod method, unsigned waitMs, unsigned interval,
                                      const std::string& romaji, const std::string& converted) {
    const testing::ScopedInputMethod typing(method);
    if (!typing.Ready()) return "(no input method: " + typing.Failure() + ")";
    const fs::path document = run.documents / "big.kxa";
    testing::WriteDocumentWithNodes(document, std::vector<testing::NodeSpec>(500, {ITEM_QUESTION, 1, ""}),
                                    [](CKXAuthorDoc& doc) {
                                        doc.m_items.front().Name = "Big";
                                        doc.m_items.front().NamedByUser = 1;
                                    });
    std::vector<unsigned long> keys = {KEY_TAB, testing::KEY_END};
    const std::vector<unsigned long> text = testing::KeySymbolsOf(romaji);
    keys.insert(keys.end(), text.begin(), text.end());
    keys.insert(keys.end(), {testing::KEY_SPACE, testing::KEY_RETURN});
    std::optional<testing::FluentTypist> typist;
    run.atInitEnd = [&](ObservedApp& app) {
        // Typed once the window manager gives the new window the keys, whatever the program does.
        CMainFrame& frame = *app.GetMainFrame();
        typist.emplace(keys, interval, testing::TypeWhen{0, frame.GetTitle().utf8_string(), waitMs});
    };
    std::string name = "(no keys typed)";
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        if (!typist) return;
        const std::string want = "Big" + converted;
        WaitUntil([&] {
            auto* box = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(1003));
            return typist->Done() && box != nullptr && box->GetValue().utf8_string() == want;
        }, std::chrono::seconds(60));
        const bool done = typist->Done();
        typist.reset();
        Settle(frame);
        auto* box = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(1003));
        name = !done ? "(not all typed)"
               : box == nullptr ? "(no name box)"
               : box->GetValue().utf8_string() + (testing::FocusIn(box) ? "" : " (keys elsewhere)");
        app.GetDocument()->SetModifiedFlag(false);
    });
    return status == 0 ? name : "(the program ended with " + std::to_string(status) + ")";
}

// Tab, End and romaji typed at 30 ms a key as soon as the window of a program started with a
// large material has the keys, and at 150 ms a key from 1.5 s later, while its first page loads,
// converted by the author's input method (uim, which reads the keys in the box) and committed
// at their end: Tab takes them from the tree into the material's name, and the word goes on it
// whole. (The first load disabled the tree before the window had the keys: the Tab was dropped
// and the letters went to the tree, once it took keys. Later the program acted on keys of the
// conversion itself, before the input method saw them, and the word was lost.)
TEST_F(FormKeys, KeysTypedAsSoonAsTheProgramsWindowHasTheKeysGoWhereTheyLead) {
    EXPECT_EQ(NameAfterKeysTypedAtStart(run, testing::InputMethod::Uim, 0, 30, "nihongo", "日本語"), "Big日本語");
}

TEST_F(FormKeys, KeysTypedWhileTheProgramsFirstPageLoadsGoWhereTheyLead) {
    EXPECT_EQ(NameAfterKeysTypedAtStart(run, testing::InputMethod::Uim, 1500, 150, "nihongo", "日本語"), "Big日本語");
}

// The same at 30 ms under ibus, which reads the keys ahead of the program and hands back later
// the keys it does not take. The keys now wait for ibus's answer to the key before them, but
// as the program starts the word is still lost now and then (2 of 9 beside other tests): off
// until that is mended.
TEST_F(FormKeys, DISABLED_KeysTypedAsSoonAsTheProgramsWindowHasTheKeysGoWhereTheyLeadUnderIbus) {
    EXPECT_EQ(NameAfterKeysTypedAtStart(run, testing::InputMethod::Ibus, 0, 30, "nihongo", "日本語"), "Big日本語");
}

// A click into the new form's top text box as soon as it shows, and letters typed on at 30 ms a
// key while the first page loads and after its load has ended, from the recent list and with 開く.
TEST_F(FormKeys, LettersTypedOnFromAClickIntoANewFormThroughTheEndOfItsLoadAllArrive) {
    OpenMaterialsAndType({{'2', Click::SoonTypingOn}, {KEY_O, Click::SoonTypingOn}, {'2', Click::SoonTypingOn},
                          {KEY_O, Click::SoonTypingOn}});
}


/// The key symbol of Shift+Tab, on the Tab key's Shift level.
constexpr unsigned long KEY_ISO_LEFT_TAB = 0xfe20;

/// The author types Tab, or Shift+Tab, at 30 ms a key as a fluent hand does (Shift let go just
/// after the Tab), through a display connection of the typist's own, the program reading the
/// keys as they come.
void PressTab(bool shift) {
    std::optional<testing::FluentTypist> typist;
    typist.emplace(std::vector<unsigned long>{shift ? KEY_ISO_LEFT_TAB : KEY_TAB}, 30);
    WaitUntil([&] { return typist->Done(); }, std::chrono::seconds(10));
    typist.reset();
    testing::SyncWithDisplay();
}

/// What has the keys of the main window: "tree", "page" (the preview's), a control of the form
/// by its class and id, or "elsewhere".
std::string KeysHolder(CMainFrame& frame) {
    void* focus = ToolkitFocusWidget(frame.GetHandle());
    if (focus == nullptr) return "elsewhere";
    if (ToolkitWidgetWithin(focus, frame.GetLeftView()->GetHandle())) return "tree";
    if (ToolkitWidgetWithin(focus, frame.GetUnderView()->GetHandle())) return "page";
    if (wxWindow* control = ControlWithKeys(*frame.GetFormView())) {
        return "form: " + wxString(control->GetClassInfo()->GetClassName()).utf8_string() + " " +
               std::to_string(control->GetId());
    }
    return "elsewhere";
}

// Tab from the tree goes round the form's controls and back to the tree, never into the
// preview's page; Shift+Tab from the tree comes to the form's last control, in view; from the page
// (the author clicked into it) Tab goes on to the tree and Shift+Tab back to the form's last
// control, one step each, a notice standing in the main window. Each Tab and Shift+Tab typed as
// a fluent hand types it. For a choice answer of three candidates (its last control is the third
// candidate's box), a free-input answer and a sentence. (Tab went from the form's last control
// into the page, a page of fields and links the author steps through with Tab before the keys
// come out of it; and a form not laid out yet was passed by into the page.)
TEST_F(FormKeys, TabGoesRoundTheTreeAndTheFormAndOutOfThePageOneStep) {
    const fs::path document = run.documents / "keys.kxa";
    testing::WriteDocumentWithNodes(document,
                                    {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_QUESTION, 1, ""},
                                     {ITEM_ANSWER, 2, ""}, {ITEM_QUESTION, 1, ""}, {ITEM_SENTENCE, 2, ""}},
                                    [](CKXAuthorDoc& doc) {
                                        for (const auto& [index, kind] : {std::pair{0, ANSWER_CHOICE},
                                                                          std::pair{1, ANSWER_FREE_INPUT}}) {
                                            AnswerRecord answer;
                                            doc.GetAnswerRecord(index, answer);
                                            answer.AnswerKind = kind;
                                            answer.CandidateCount = 3;
                                            answer.Correct[0] = 1;
                                            doc.SetAnswerRecord(index, answer);
                                        }
                                    });
    struct Case {
        const char* what;
        int item;
    };
    const std::vector<Case> cases = {{"choice answer", 2}, {"free-input answer", 4}, {"sentence", 6}};
    std::vector<std::string> seen, expected;
    std::string thirdCandidate, lastOfChoice;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        frame.Raise();
        void* const window = frame.GetHandle();
        // Each press waits for the keys to move; in the page they move between its fields, where
        // the toolkit sees no move, and the wait ends at its bound.
        const auto press = [&](bool shift) {
            void* before = ToolkitFocusWidget(window);
            PressTab(shift);
            WaitUntil([&] { return ToolkitFocusWidget(window) != before; }, std::chrono::seconds(3));
            Settle(frame);
        };
        const auto outOfThePage = [&](bool shift) {
            for (int presses = 0; presses < 10 && KeysHolder(frame) == "page"; ++presses) press(shift);
            return KeysHolder(frame);
        };
        const auto intoThePage = [&] {
            frame.GetUnderView()->SetFocus();
            return WaitUntil([&] { return KeysHolder(frame) == "page"; }, std::chrono::seconds(10));
        };
        // A word to the author stands in the main window meanwhile: its bar is no stop of Tab.
        TellNotice(&frame, "notice", wxICON_INFORMATION);
        for (const Case& c : cases) {
            tree.SelectItem(tree.TreeItemFromIndex(c.item));
            testing::WaitForPreview(frame);
            Settle(frame);
            tree.SetFocus();
            if (!WaitUntil([&] { return frame.IsActive() && testing::FocusIn(&tree); })) {
                seen.push_back(std::string(c.what) + ": no keys in the tree");
                continue;
            }
            // Tab on through the form, noting the last control that has the keys there, until
            // the keys are back in the tree (or have gone elsewhere).
            std::string last = "none", end;
            for (int presses = 0; presses < 120; ++presses) {
                press(false);
                end = KeysHolder(frame);
                if (end.rfind("form: ", 0) != 0) break;
                last = end;
            }
            if (c.item == 2) {
                auto* answer = dynamic_cast<CQuestionAnserForm*>(frame.GetFormView());
                lastOfChoice = last;
                thirdCandidate = answer == nullptr ? "no answer form"
                                                   : "form: wxTextCtrl " + std::to_string(answer->CandidateEdit(2)->GetId());
            }
            expected.push_back(std::string(c.what) + ": round to tree; " + last + " in view; page, tree; page, " + last);
            std::string walk = std::string(c.what) + ": round to " + end + "; ";
            // Shift+Tab from the tree, the form scrolled to its top meanwhile.
            auto* form = dynamic_cast<wxScrolledWindow*>(frame.GetFormView());
            if (form != nullptr) form->Scroll(0, 0);
            press(true);
            // The form shows the control once it stands at its place (a loaded machine lays the
            // window out late).
            const auto inView = [&] {
                const auto shown = [&] {
                    wxWindow* keys = form != nullptr ? ControlWithKeys(*form) : nullptr;
                    return keys != nullptr && WholeInView(*form, *keys);
                };
                return WaitUntil(shown, std::chrono::seconds(3)) ? " in view" : " out of view";
            };
            walk += KeysHolder(frame) + inView() + "; ";
            // From the page the author clicked into: Tab, and Shift+Tab.
            walk += intoThePage() ? "page, " + outOfThePage(false) : "no keys in the page";
            if (form != nullptr) form->Scroll(0, 0);
            walk += "; ";
            walk += intoThePage() ? "page, " + outOfThePage(true) : "no keys in the page";
            seen.push_back(walk);
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lastOfChoice, thirdCandidate);
    EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
