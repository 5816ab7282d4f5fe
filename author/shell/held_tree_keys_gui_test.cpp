// Keys and clicks given to the tree while a page loads, in the running program under a virtual
// display with a window manager, pressed at the display: the tree and the form take them as they
// come, as at any time (the page follows the latest selection): an arrow key held down steps
// with its repeats and stops where it is let go, keys typed in the tree act there and reach
// neither a menu nor a dialog opened after them, a Tab moves on into the form and the letters
// after it, with Shift and dead keys, follow whole, and a click selects its row (a double click
// opens or closes it). Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "gui/display_sent_test_support.h"
#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "gui/label_access_keys.h"
#include "gui/menu_keys.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::HandleWhatTheDisplaySent;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScopedWindowManager;
using testing::SelectedIndex;
using testing::RowPoint;
using testing::Settle;
using testing::TreeTakesKeysAt;
using testing::WaitUntil;

constexpr unsigned long KEY_F = 'f', KEY_P = 'p', KEY_TAB = 0xff09;

/// Counts the presses and releases of each key the program takes from the display, before any of
/// its windows (and before the program's own look at the keys, which the toolkit asks after this
/// one): what the display was sent has arrived once a key sent after it is counted.
class KeysSeen {
public:
    // The toolkit's key snoopers are deprecated, with nothing else that sees every key the
    // program reads before any of its windows.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    KeysSeen() { id_ = gtk_key_snooper_install(&KeysSeen::OnKey, this); }
    ~KeysSeen() {
        if (id_ != 0) gtk_key_snooper_remove(id_);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    KeysSeen(const KeysSeen&) = delete;
    KeysSeen& operator=(const KeysSeen&) = delete;

    [[nodiscard]] int Presses(unsigned long key) const { return Count(key, true); }
    [[nodiscard]] int Releases(unsigned long key) const { return Count(key, false); }
    /// Taps Shift at the display (a key nothing takes) and waits until its release has come:
    /// every key sent and every event the program put back before it has then been handled.
    bool AllArrived() {
        const int before = Releases(testing::KEY_SHIFT);
        return testing::FakeKeys({testing::KEY_SHIFT}) &&
               WaitUntil([&] { return Releases(testing::KEY_SHIFT) > before; }, std::chrono::seconds(30));
    }

private:
    struct Seen {
        unsigned long key;
        bool press;
    };
    [[nodiscard]] int Count(unsigned long key, bool press) const {
        int count = 0;
        for (const Seen& seen : seen_) count += seen.key == key && seen.press == press ? 1 : 0;
        return count;
    }
    static gint OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
        if (event->type == GDK_KEY_PRESS || event->type == GDK_KEY_RELEASE) {
            static_cast<KeysSeen*>(data)->seen_.push_back({event->keyval, event->type == GDK_KEY_PRESS});
        }
        return FALSE;
    }
    unsigned id_ = 0;
    std::vector<Seen> seen_;
};

/// The label of the item a menu of the menu bar shows highlighted now; empty for none.
std::string HighlightedItem(wxMenu& menu) {
    GtkWidget* item = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu.m_menu));
    for (wxMenuItem* entry : menu.GetMenuItems()) {
        if (item != nullptr && entry->GetMenuItem() == item) {
            return entry->GetItemLabelText().utf8_string();
        }
    }
    return item == nullptr ? "" : "(another)";
}

class HeldTreeKeys : public ::testing::Test {
protected:
    void SetUp() override { testing::MakeProgramFolder(run.program); }

    /// A material of count questions after the Root.
    [[nodiscard]] fs::path WriteQuestions(int count) const {
        const fs::path document = run.documents / "steps.kxa";
        testing::WriteDocumentWithNodes(document, std::vector<testing::NodeSpec>(static_cast<std::size_t>(count),
                                                                                 {ITEM_QUESTION, 1, ""}));
        return document;
    }

    /// Down pressed at the display; true once it has moved the selection to index and that
    /// item's page loads (held still by slow).
    static bool DownStartsALoad(CMainFrame& frame, const testing::SlowPreview& slow, int index) {
        CLeftView& tree = *frame.GetLeftView();
        return testing::FakeKeys({testing::KEY_DOWN}) &&
               WaitUntil([&] { return SelectedIndex(tree) == index && frame.m_pApp->m_bPreviewBusy != 0; },
                         std::chrono::seconds(10)) &&
               slow.Holds();
    }

    ScopedWindowManager windowManager;
    ProgramRun run;
};

// Down held in a material of three hundred items while the first step's page takes long to load
// (the preview's web processes held still), the display repeating it fast: the selection steps on
// with the repeats while the pages load, as the program comes to them (each writes the page
// anew), and stops where the key is let go, although repeats made while the program was busy are
// still to be read then; the next Up steps back at once. (Every repeat read after the let-go
// took its step, so the selection went on walking long after the key was let go.)
TEST_F(HeldTreeKeys, AHeldArrowKeyStepsWhilePagesLoadAndStopsWhereItIsLetGo) {
    const fs::path document = WriteQuestions(300);
    testing::MessageRecorder messages;
    bool ready = false, loadHeld = false, repeated = false, steppedOn = false, letGoArrived = false, modified = true;
    int whileLoading = -1, atLetGo = -1, stopped = -1, afterUp = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        ready = TreeTakesKeysAt(frame, 1);
        if (!ready) return;
        KeysSeen seen;
        testing::FastKeyRepeat fast(20, 5);
        testing::SlowPreview slow;
        loadHeld = testing::FakeKeyHeld(testing::KEY_DOWN) &&
                   WaitUntil([&] { return SelectedIndex(tree) == 2 && frame.m_pApp->m_bPreviewBusy != 0; },
                             std::chrono::seconds(10)) &&
                   slow.Holds();
        repeated = WaitUntil([&] { return seen.Presses(testing::KEY_DOWN) > 20; }, std::chrono::seconds(10));
        whileLoading = SelectedIndex(tree);
        slow.Release();
        steppedOn = WaitUntil([&] { return SelectedIndex(tree) > whileLoading; }, std::chrono::seconds(10));
        atLetGo = SelectedIndex(tree);
        letGoArrived = testing::FakeKeyLetGo(testing::KEY_DOWN) && seen.AllArrived();
        Settle(frame);
        stopped = SelectedIndex(tree);
        // The tree takes the next key at once.
        testing::FakeKeys({testing::KEY_UP});
        WaitUntil([&] { return SelectedIndex(tree) == stopped - 1; }, std::chrono::seconds(10));
        Settle(frame);
        afterUp = SelectedIndex(tree);
        modified = app.GetDocument()->IsModified();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(loadHeld);
    EXPECT_TRUE(repeated);
    EXPECT_GT(whileLoading, 2);
    EXPECT_TRUE(steppedOn);
    EXPECT_TRUE(letGoArrived);
    // The repeat the program was at as the key was let go: a step or two at most.
    EXPECT_GE(stopped, atLetGo);
    EXPECT_LE(stopped, atLetGo + 2);
    EXPECT_EQ(afterUp, stopped - 1);
    // Looking changes nothing.
    EXPECT_FALSE(modified);
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

// Thirty presses of Down, each pressed and let go 0.4 s after the one before, through a material
// of forty questions whose pages load as usual: every press moves the selection one row, also
// where a press comes while the page of the one before still loads.
TEST_F(HeldTreeKeys, EveryDeliberatePressOfAnArrowKeyMovesOneRow) {
    const fs::path document = WriteQuestions(40);
    testing::MessageRecorder messages;
    bool ready = false, arrived = false;
    int end = -1;
    std::vector<int> rows;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        ready = TreeTakesKeysAt(frame, 1);
        if (!ready) return;
        KeysSeen seen;
        for (int press = 0; press < 30; ++press) {
            testing::FakeKeys({testing::KEY_DOWN});
            kx::RunEventsFor(400);
            rows.push_back(SelectedIndex(tree));
        }
        arrived = seen.AllArrived();
        Settle(frame);
        WaitUntil([&] { return SelectedIndex(tree) == 31; }, std::chrono::seconds(10));
        end = SelectedIndex(tree);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(arrived);
    // A loaded machine may handle a press after the next look, 0.4 s on: what is wrong is a
    // step back, a row past the presses given so far (a press taken twice), or an end short of
    // or past one row a press (a press lost or repeated).
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_LE(rows[i], 2 + static_cast<int>(i)) << ::testing::PrintToString(rows);
        if (i > 0) {
            EXPECT_GE(rows[i], rows[i - 1]) << ::testing::PrintToString(rows);
        }
    }
    EXPECT_EQ(end, 31) << ::testing::PrintToString(rows);
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

// Up from a question to the Root and at once Tab, End and letters, typed at 30 and at 150 ms a key
// through a display connection of its own while the Root's page loads (held still until all have
// come): capitals typed with Shift going down before the key before them is let go, as a fluent
// hand types, and characters composed by the toolkit's own input method from a dead acute and a
// dead diaeresis. The material's name takes them whole and in order, composed as when nothing loads.
// (Kept for the tree by the key's symbol, a letter let go with Shift down stayed down, and its
// next press was dropped as a repeat: "kyouzaiBnana"; dead keys held for the tree were lost, or
// composed out of order.)
TEST_F(HeldTreeKeys, LettersTypedDuringALoadArriveWholeWithShiftAndDeadKeys) {
    const fs::path document = run.documents / "named.kxa";
    testing::WriteDocumentWithNodes(document, std::vector<testing::NodeSpec>(3, {ITEM_QUESTION, 1, ""}),
                                    [](CKXAuthorDoc& doc) {
                                        doc.m_items.front().Name = "Name";
                                        doc.m_items.front().NamedByUser = 1;
                                    });
    std::vector<unsigned long> composed = testing::KeySymbolsOf("kyouzai");
    composed.insert(composed.end(), {testing::KEY_DEAD_ACUTE, testing::KEY_SPACE, 'x', testing::KEY_DEAD_DIAERESIS,
                                     testing::KEY_SPACE, 'y'});
    struct Round {
        std::vector<unsigned long> keys;
        unsigned interval;
    };
    const std::vector<unsigned long> shifted = testing::KeySymbolsOf("kyouzaiBanana AND Apples");
    const std::vector<Round> rounds = {{shifted, 30}, {composed, 30}, {shifted, 150}, {composed, 150}};
    testing::MessageRecorder messages;
    bool ready = false;
    std::vector<std::string> alone, duringLoad;
    std::vector<bool> held;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        const auto nameBox = [&] { return dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(1003)); };
        testing::ScopedDeadKeys deadKeys;
        ready = deadKeys.Mapped() && TreeTakesKeysAt(frame, 0) && nameBox() != nullptr;
        if (!ready) return;
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            const Round& round = rounds[i];
            // What the keys make with nothing loading, typed into the name at its end (once for
            // each set of keys).
            wxTextCtrl* box = nameBox();
            if (i < 2) {
                box->SetFocus();
                box->SetInsertionPointEnd();
                if (!WaitUntil([&] { return testing::FocusIn(box); })) return;
                {
                    testing::FluentTypist typist(round.keys, round.interval);
                }
                KeysSeen().AllArrived();
                Settle(frame);
                alone.push_back(box->GetValue().utf8_string());
                box->SetValue("Name");
            } else {
                alone.push_back(alone[i - 2]);
            }
            // The same keys after Tab and End, typed as soon as Up has started the Root's load.
            if (!TreeTakesKeysAt(frame, 1)) return;
            testing::SlowPreview slow;
            testing::FakeKeys({testing::KEY_UP});
            held.push_back(WaitUntil([&] { return SelectedIndex(tree) == 0 && frame.m_pApp->m_bPreviewBusy != 0; },
                                     std::chrono::seconds(10)) &&
                           slow.Holds());
            std::vector<unsigned long> keys = {KEY_TAB, testing::KEY_END};
            keys.insert(keys.end(), round.keys.begin(), round.keys.end());
            {
                testing::FluentTypist typist(keys, round.interval);
            }
            KeysSeen().AllArrived();
            slow.Release();
            testing::WaitForPreview(frame);
            Settle(frame);
            box = nameBox();
            duringLoad.push_back(box == nullptr ? "(no name box)" : box->GetValue().utf8_string());
            if (box != nullptr) box->SetValue("Name");
            app.GetDocument()->SetModifiedFlag(false);
            if (!TreeTakesKeysAt(frame, 0)) return;
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(held, std::vector<bool>(rounds.size(), true));
    ASSERT_EQ(alone.size(), rounds.size());
    EXPECT_EQ(alone[0], "NamekyouzaiBanana AND Apples");
    // The dead keys composed with the space after each: eleven characters after the name.
    EXPECT_EQ(wxString::FromUTF8(alone[1]).length(), 4u + 11u) << alone[1];
    EXPECT_EQ(duringLoad, alone);
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

// Down, Down, Alt+F while the first step's page loads: both Downs step in the tree, the File menu
// opens with its first item highlighted, and the end of the load leaves it there. (The second
// Down, kept for the tree while it was disabled, was given to the menu when the load ended.)
TEST_F(HeldTreeKeys, KeysTypedInTheTreeDuringALoadActThereAndNeverReachAMenuOpenedAfterThem) {
    const fs::path document = WriteQuestions(6);
    testing::MessageRecorder messages;
    bool ready = false, loadHeld = false, menuOpened = false, keysArrived = false, menuClosed = false;
    std::string first;
    std::vector<std::string> highlighted;
    int selected = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        wxMenu& fileMenu = *frame.GetMenuBar()->GetMenu(0);
        first = fileMenu.FindItemByPosition(0)->GetItemLabelText().utf8_string();
        bool open = false;
        frame.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
            open = open || event.GetMenu() == &fileMenu;
            event.Skip();
        });
        frame.Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& event) {
            open = open && event.GetMenu() != &fileMenu;
            event.Skip();
        });
        ready = TreeTakesKeysAt(frame, 1);
        if (!ready) return;
        KeysSeen seen;
        testing::SlowPreview slow;
        loadHeld = DownStartsALoad(frame, slow, 2);
        testing::FakeKeys({testing::KEY_DOWN});
        testing::FakeKeys({KEY_F}, true);
        menuOpened = WaitUntil([&] { return open && !HighlightedItem(fileMenu).empty(); }, std::chrono::seconds(10));
        highlighted.push_back(HighlightedItem(fileMenu));
        slow.Release();
        testing::WaitForPreview(frame);
        keysArrived = seen.AllArrived();
        highlighted.push_back(HighlightedItem(fileMenu));
        selected = SelectedIndex(tree);
        for (int i = 0; i < 3 && open; ++i) {
            testing::FakeKeys({testing::KEY_ESCAPE});
            WaitUntil([&] { return !open; }, std::chrono::seconds(5));
        }
        menuClosed = !open;
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(loadHeld);
    EXPECT_TRUE(menuOpened);
    EXPECT_TRUE(keysArrived);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(highlighted, (std::vector<std::string>{first, first}));
    EXPECT_EQ(selected, 3);
    EXPECT_TRUE(menuClosed);
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

// Down, Down, Return while the first step's page loads, then Alt+F and P: the Downs step in the
// tree, and the file properties open and stay open once the load has ended. (The Down and Return
// kept for the disabled tree were given to the dialog when the load ended, and the Return closed
// it as OK.)
TEST_F(HeldTreeKeys, AReturnTypedInTheTreeDuringALoadNeverClosesADialogOpenedAfterIt) {
    const fs::path document = WriteQuestions(6);
    testing::DialogScript dialogs;
    bool ready = false, loadHeld = false, menuOpened = false, shown = false, keysArrived = false, stayedOpen = false;
    std::string title;
    int selected = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        bool open = false;
        frame.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
            open = true;
            event.Skip();
        });
        ready = TreeTakesKeysAt(frame, 1);
        if (!ready) return;
        KeysSeen seen;
        testing::SlowPreview slow;
        dialogs.script = [&](wxDialog& dialog) {
            shown = true;
            title = dialog.GetTitle().utf8_string();
            slow.Release();
            testing::WaitForPreview(frame);
            keysArrived = seen.AllArrived();
            stayedOpen = dialog.IsModal();
            if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
        };
        loadHeld = DownStartsALoad(frame, slow, 2);
        testing::FakeKeys({testing::KEY_DOWN, testing::KEY_RETURN});
        testing::FakeKeys({KEY_F}, true);
        menuOpened = WaitUntil([&] { return open; }, std::chrono::seconds(10));
        testing::FakeKeys({KEY_P});
        WaitUntil([&] { return shown && !frame.m_pApp->m_bPreviewBusy; }, std::chrono::seconds(30));
        Settle(frame);
        selected = SelectedIndex(tree);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(loadHeld);
    EXPECT_TRUE(menuOpened);
    EXPECT_TRUE(shown);
    EXPECT_EQ(title, "ファイルのプロパティ");
    EXPECT_TRUE(keysArrived);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(selected, 3);
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

// Down to an answer, its form scrolled to its end while the page loads, then Tab: the Tab takes
// the keys on into the form, to its first control, and brings that control into view, as at any
// time. (Kept for the disabled tree and given after the load, the key moved the keys into the
// form but left the control out of sight above the part shown.)
TEST_F(HeldTreeKeys, ATabDuringALoadMovesOnIntoTheFormAsItDoesAtAnyTime) {
    const fs::path document = run.documents / "answers.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_ANSWER, 2, ""}});
    testing::MessageRecorder messages;
    bool ready = false, loadHeld = false, scrolled = false, keysArrived = false, inForm = false, inView = false;
    std::string reached;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ready = TreeTakesKeysAt(frame, 2);
        if (!ready) return;
        KeysSeen seen;
        testing::SlowPreview slow;
        loadHeld = DownStartsALoad(frame, slow, 3);
        auto* form = dynamic_cast<wxScrolledWindow*>(frame.GetFormView());
        if (form == nullptr) return;
        form->Scroll(0, form->GetVirtualSize().GetHeight());
        int x = 0, y = 0;
        form->GetViewStart(&x, &y);
        scrolled = y > 0;
        testing::FakeKeys({KEY_TAB});
        keysArrived = seen.AllArrived();
        slow.Release();
        Settle(frame);
        wxWindow* control = nullptr;
        inForm = WaitUntil([&] {
            control = wxWindow::FindFocus();
            return control != nullptr && control != form && testing::FocusIn(form);
        }, std::chrono::seconds(10));
        if (!inForm) return;
        while (control->GetParent() != form && control->GetParent() != nullptr) control = control->GetParent();
        reached = control->GetName().utf8_string();
        inView = wxRect(form->GetScreenPosition(), form->GetClientSize()).Contains(control->GetScreenRect());
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(loadHeld);
    EXPECT_TRUE(scrolled);
    EXPECT_TRUE(keysArrived);
    EXPECT_TRUE(inForm);
    EXPECT_TRUE(inView) << reached;
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

// A click on a question's row, then, while its page loads, Alt and the 編集 menu's letter, N and
// Return, as the author renames the item: the label edit of the clicked row starts each time,
// whether the keys come while the page loads or the load ends with the menu open, and the
// selection stays on the row: "次のプロパティ ページ(&N)", which shares the letter, never runs.
TEST_F(HeldTreeKeys, RenameByTheEditMenusKeysRightAfterAClickStartsTheLabelEdit) {
    const fs::path document = WriteQuestions(8);
    testing::MessageRecorder messages;
    struct Try {
        int row;
        bool loadEndsWithTheMenuOpen;
    };
    const std::vector<Try> tries = {{3, false}, {6, true}, {2, false}, {7, true}, {4, false}, {8, true}};
    bool ready = false;
    std::vector<bool> held, opened, editing;
    std::vector<int> selected;
    bool modified = true;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        wxMenuBar& bar = *frame.GetMenuBar();
        wxMenu* editMenu = nullptr;
        unsigned long editLetter = 0;
        for (std::size_t i = 0; i < bar.GetMenuCount(); ++i) {
            if (!bar.GetMenuLabelText(i).StartsWith(wxString::FromUTF8("編集"))) continue;
            editMenu = bar.GetMenu(i);
            editLetter = static_cast<unsigned long>(wxTolower(AccessKeyOf(bar.GetMenuLabel(i))));
        }
        if (editMenu == nullptr || editLetter == 0) return;
        bool open = false;
        frame.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
            open = open || event.GetMenu() == editMenu;
            event.Skip();
        });
        frame.Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& event) {
            open = open && event.GetMenu() != editMenu;
            event.Skip();
        });
        ready = TreeTakesKeysAt(frame, 1);
        if (!ready) return;
        for (const Try& attempt : tries) {
            KeysSeen seen;
            testing::SlowPreview slow;
            testing::FakeClickAt(RowPoint(tree, attempt.row));
            held.push_back(WaitUntil([&] { return SelectedIndex(tree) == attempt.row && frame.m_pApp->m_bPreviewBusy != 0; },
                                     std::chrono::seconds(10)) &&
                           slow.Holds());
            testing::FakeKeys({editLetter}, true);
            opened.push_back(WaitUntil([&] { return open; }, std::chrono::seconds(10)));
            if (attempt.loadEndsWithTheMenuOpen) {
                slow.Release();
                WaitUntil([&] { return frame.m_pApp->m_bPreviewBusy == 0; }, std::chrono::seconds(30));
                HandleWhatTheDisplaySent();
            }
            testing::FakeKeys({'n', testing::KEY_RETURN});
            seen.AllArrived();
            slow.Release();
            testing::WaitForPreview(frame);
            WaitUntil([&] { return tree.GetEditControl() != nullptr; }, std::chrono::seconds(10));
            Settle(frame);
            editing.push_back(tree.GetEditControl() != nullptr);
            selected.push_back(SelectedIndex(tree));
            // Escape ends the edit and keeps the name.
            for (int i = 0; i < 3 && (tree.GetEditControl() != nullptr || open); ++i) {
                testing::FakeKeys({testing::KEY_ESCAPE});
                WaitUntil([&] { return tree.GetEditControl() == nullptr && !open; }, std::chrono::seconds(5));
            }
            Settle(frame);
        }
        modified = app.GetDocument()->IsModified();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(held, std::vector<bool>(tries.size(), true));
    EXPECT_EQ(opened, std::vector<bool>(tries.size(), true));
    EXPECT_EQ(editing, std::vector<bool>(tries.size(), true));
    std::vector<int> rows;
    for (const Try& attempt : tries) rows.push_back(attempt.row);
    EXPECT_EQ(selected, rows);
    EXPECT_FALSE(modified);
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

// Down to the next question and, at once, Alt and the 編集 menu's letter, N, Return, a new name and
// Return, all typed in one run while the question's page loads (held still until the keys have
// all come): the question takes the name typed, the selection stays on it and the keys end in
// the tree. Each round, once with the load ending as the keys come and once after. (With the
// next page disabled for the load, the letter reached the rename alone, run at once on the
// disabled tree, whose label edit took no name.)
TEST_F(HeldTreeKeys, RenameByTheEditMenusKeysRightAfterADownTakesTheNameTyped) {
    const fs::path document = WriteQuestions(6);
    testing::MessageRecorder messages;
    struct Round {
        std::string name;
        bool loadEndsAsTheKeysCome;
    };
    const std::vector<Round> rounds = {{"abc", false}, {"def", true}, {"ghi", false}, {"jkl", true}};
    bool ready = false;
    std::vector<bool> held;
    std::vector<std::string> labels;
    std::vector<int> selected;
    std::vector<bool> treeHasKeys;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        wxMenuBar& bar = *frame.GetMenuBar();
        unsigned long editLetter = 0;
        for (std::size_t i = 0; i < bar.GetMenuCount(); ++i) {
            if (bar.GetMenuLabelText(i).StartsWith(wxString::FromUTF8("編集"))) {
                editLetter = static_cast<unsigned long>(wxTolower(AccessKeyOf(bar.GetMenuLabel(i))));
            }
        }
        if (editLetter == 0) return;
        ready = TreeTakesKeysAt(frame, 1);
        if (!ready) return;
        int row = 1;
        for (const Round& round : rounds) {
            ++row;
            KeysSeen seen;
            testing::SlowPreview slow;
            held.push_back(DownStartsALoad(frame, slow, row));
            std::vector<unsigned long> typed = {'n', testing::KEY_RETURN};
            typed.insert(typed.end(), round.name.begin(), round.name.end());
            typed.push_back(testing::KEY_RETURN);
            testing::FakeKeys({editLetter}, true);
            if (round.loadEndsAsTheKeysCome) slow.Release();
            testing::FakeKeys(typed);
            seen.AllArrived();
            slow.Release();
            testing::WaitForPreview(frame);
            const wxTreeItemId item = tree.TreeItemFromIndex(row);
            WaitUntil([&] { return tree.GetItemText(item).utf8_string().find(round.name) != std::string::npos; },
                      std::chrono::seconds(10));
            Settle(frame);
            labels.push_back(tree.GetItemText(item).utf8_string());
            selected.push_back(SelectedIndex(tree));
            treeHasKeys.push_back(tree.GetEditControl() == nullptr && testing::FocusIn(&tree));
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(held, std::vector<bool>(rounds.size(), true));
    std::vector<std::string> names;
    std::vector<int> rows;
    for (std::size_t i = 0; i < rounds.size(); ++i) {
        names.push_back(rounds[i].name);
        rows.push_back(static_cast<int>(i) + 2);
    }
    // The tree shows the name as typed.
    EXPECT_EQ(labels, names);
    EXPECT_EQ(selected, rows);
    EXPECT_EQ(treeHasKeys, std::vector<bool>(rounds.size(), true));
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

// F8 pressed twice while the page of the row just clicked loads: the next page stays enabled, and
// the selection takes a step on from that row for each press, with the keys in the tree.
// (Disabled for the load, the next page dropped the key; kept for its end, it stepped once.)
TEST_F(HeldTreeKeys, TheNextPageGivenDuringALoadStepsAtEachPress) {
    const fs::path document = WriteQuestions(8);
    testing::MessageRecorder messages;
    constexpr unsigned long KEY_F8 = 0xffc5;
    bool ready = false, held = false, enabledWhileLoading = false, stepped = false;
    int selected = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        ready = TreeTakesKeysAt(frame, 1);
        if (!ready) return;
        KeysSeen seen;
        testing::SlowPreview slow;
        testing::FakeClickAt(RowPoint(tree, 4));
        held = WaitUntil([&] { return SelectedIndex(tree) == 4 && frame.m_pApp->m_bPreviewBusy != 0; },
                         std::chrono::seconds(10)) &&
               slow.Holds();
        enabledWhileLoading = IsCommandEnabledNow(frame, ID_EDIT_PROPERTY_NEXT);
        testing::FakeKeys({KEY_F8, KEY_F8});
        seen.AllArrived();
        slow.Release();
        stepped = WaitUntil([&] { return SelectedIndex(tree) == 6; }, std::chrono::seconds(10));
        testing::WaitForPreview(frame);
        Settle(frame);
        selected = SelectedIndex(tree);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(held);
    EXPECT_TRUE(enabledWhileLoading);
    EXPECT_TRUE(stepped);
    EXPECT_EQ(selected, 6);
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

// Pairs of clicks on two rows, the second while the first row's page loads: the second row ends
// selected each time, with the keys in the tree.
TEST_F(HeldTreeKeys, ASecondClickDuringTheFirstRowsLoadSelectsItsRow) {
    const fs::path document = WriteQuestions(8);
    testing::MessageRecorder messages;
    const std::vector<std::pair<int, int>> pairs = {{3, 6}, {7, 2}, {4, 5}, {8, 1}};
    bool ready = false;
    std::vector<bool> held;
    std::vector<int> selected;
    std::vector<bool> treeHasKeys;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        ready = TreeTakesKeysAt(frame, 1);
        if (!ready) return;
        for (const auto& [first, second] : pairs) {
            const wxPoint firstAt = RowPoint(tree, first), secondAt = RowPoint(tree, second);
            testing::SlowPreview slow;
            testing::FakeClickAt(firstAt);
            // The second click once the first row's page is loading: sent together, the program
            // may read both before this look sees the first row selected.
            held.push_back(WaitUntil([&] { return SelectedIndex(tree) == first && frame.m_pApp->m_bPreviewBusy != 0; },
                                     std::chrono::seconds(10)) &&
                           slow.Holds());
            testing::FakeClickAt(secondAt);
            HandleWhatTheDisplaySent();
            slow.Release();
            WaitUntil([&] { return SelectedIndex(tree) == second; }, std::chrono::seconds(10));
            Settle(frame);
            selected.push_back(SelectedIndex(tree));
            treeHasKeys.push_back(testing::FocusIn(&tree));
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(held, std::vector<bool>(pairs.size(), true));
    std::vector<int> seconds;
    for (const auto& pair : pairs) seconds.push_back(pair.second);
    EXPECT_EQ(selected, seconds);
    EXPECT_EQ(treeHasKeys, std::vector<bool>(pairs.size(), true));
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

// A double click on a question's row not selected yet: its first click selects the row and
// starts its page's load, and the second, given during the load, opens or closes the row.
TEST_F(HeldTreeKeys, ADoubleClickOnARowNotSelectedOpensOrClosesIt) {
    const fs::path document = run.documents / "questions.kxa";
    std::vector<testing::NodeSpec> nodes;
    for (int i = 0; i < 4; ++i) {
        nodes.push_back({ITEM_QUESTION, 1, ""});
        nodes.push_back({ITEM_SENTENCE, 2, ""});
    }
    testing::WriteDocumentWithNodes(document, nodes);
    const std::vector<int> rows = {5, 1, 7, 3};  // the questions' items
    bool ready = false;
    std::vector<bool> held, toggled;
    std::vector<int> selected;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        ready = TreeTakesKeysAt(frame, 0);
        if (!ready) return;
        for (const int row : rows) {
            const wxTreeItemId item = tree.TreeItemFromIndex(row);
            const bool wasOpen = tree.IsExpanded(item);
            // Wholly in view: a row that is not scrolls into view as its first click selects it.
            tree.EnsureVisible(item);
            wxRect rect;
            WaitUntil([&] {
                return tree.GetBoundingRect(item, rect, true) && rect.GetTop() >= 0 &&
                       rect.GetBottom() < tree.GetClientSize().GetHeight();
            });
            const wxPoint at = RowPoint(tree, row);
            testing::FakePointerTo(at);
            WaitUntil([&] { return wxGetMousePosition() == at; }, std::chrono::seconds(5));
            testing::SlowPreview slow;
            testing::FakeClickAt(at);
            testing::FakeClickAt(at);
            held.push_back(WaitUntil([&] { return SelectedIndex(tree) == row && frame.m_pApp->m_bPreviewBusy != 0; },
                                     std::chrono::seconds(10)) &&
                           slow.Holds());
            HandleWhatTheDisplaySent();
            slow.Release();
            WaitUntil([&] { return tree.IsExpanded(item) != wasOpen; }, std::chrono::seconds(10));
            Settle(frame);
            toggled.push_back(tree.IsExpanded(item) != wasOpen);

            selected.push_back(SelectedIndex(tree));
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ready);
    EXPECT_EQ(held, std::vector<bool>(rows.size(), true));
    EXPECT_EQ(toggled, std::vector<bool>(rows.size(), true));
    EXPECT_EQ(selected, rows);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
