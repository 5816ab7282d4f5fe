// A command's wait at the virtual display, with the author's real clicks and keys: a window
// shown before the wait takes none of them, in no part of it (its drop-down list neither opens
// nor changes, its up-down control does not step, its notebook keeps its page, its button is not
// pressed), while the wait's own window (a progress window's Cancel) answers at once, even when
// the wait began under a modal dialog, and in a wait inside another wait. A window the command
// shows during the wait is its own too and answers a click, also after the inner wait it was
// shown in. Without a wait the same clicks and keys do reach the window, so that none of this
// passes for want of input.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <initializer_list>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/busy_wait.h"
#include "gui/command_wait.h"
#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "gui/gtk_calls.h"
#include "gui/gui_test_support.h"
#include "gui/program_dialogs.h"

#include <gtk/gtk.h>
#include <signal.h>
#include <sys/types.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace kx {
namespace {

using Clock = std::chrono::steady_clock;
using testing::FakeClickAt;
using testing::FakeKeys;
using testing::InRunningLoop;

/// A main window with the controls whose native parts take input: a drop-down list, an up-down
/// control, a notebook and a button; it counts what the author's input made them do.
struct FormWindow {
    FormWindow() {
        frame = new wxFrame(nullptr, wxID_ANY, "form", wxPoint(400, 300), wxSize(460, 300));
        auto* panel = new wxPanel(frame);
        choice = new wxChoice(panel, wxID_ANY);
        for (const char* entry : {"one", "two", "three", "four"}) choice->Append(entry);
        choice->SetSelection(1);
        spin = new wxSpinButton(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
        spin->SetRange(0, 10);
        spin->SetValue(5);
        book = new wxNotebook(panel, wxID_ANY, wxDefaultPosition, wxSize(300, 120));
        book->AddPage(new wxPanel(book), "first");
        book->AddPage(new wxPanel(book), "second");
        button = new wxButton(panel, wxID_ANY, "press");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(choice, 0, wxALL, 8);
        row->Add(spin, 0, wxALL, 8);
        row->Add(button, 0, wxALL, 8);
        sizer->Add(row);
        sizer->Add(book, 0, wxALL, 8);
        panel->SetSizer(sizer);
        choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ++choices; });
        spin->Bind(wxEVT_SPIN, [this](wxSpinEvent&) { ++spins; });
        book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent&) { ++pages; });
        button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++presses; });
        frame->Show();
    }
    ~FormWindow() { frame->Destroy(); }

    /// What the controls show.
    [[nodiscard]] std::string Shown() const {
        return std::to_string(choice->GetSelection()) + " " + std::to_string(spin->GetValue()) + " " +
               std::to_string(book->GetSelection());
    }
    [[nodiscard]] int Events() const { return choices + spins + pages + presses; }

    wxFrame* frame;
    wxChoice* choice;
    wxSpinButton* spin;
    wxNotebook* book;
    wxButton* button;
    int choices = 0, spins = 0, pages = 0, presses = 0;
};

/// A progress window with a Cancel button, shown without a parent as the programs show theirs,
/// away from the form.
struct ProgressWindow {
    explicit ProgressWindow(wxPoint at = wxPoint(20, 20)) {
        dialog = new wxDialog(nullptr, wxID_ANY, "progress", at, wxDefaultSize, wxCAPTION);
        cancel = new wxButton(dialog, wxID_CANCEL, "Cancel");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(cancel, 0, wxALL, 20);
        dialog->SetSizerAndFit(sizer);
        cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { cancelled = true; });
        dialog->Show();
    }
    ~ProgressWindow() { dialog->Destroy(); }
    wxDialog* dialog;
    wxButton* cancel;
    bool cancelled = false;
};

/// Whether the window's inside holds what it shows at the least size that needs: what its own
/// sizer asks, or the panel that fills it.
bool HoldsItsContent(wxTopLevelWindow& window) {
    wxSize need;
    if (wxSizer* sizer = window.GetSizer()) {
        need = sizer->GetMinSize();
    } else if (!window.GetChildren().empty()) {
        need = window.GetChildren().front()->GetBestSize();
    }
    const wxSize has = window.GetClientSize();
    return has.x >= need.x && has.y >= need.y;
}

/// Whether the display shows window laid out at a size that holds its content: a click aimed at
/// a window before that meets whatever stood there (under a window manager the toolkit shows a
/// new window at a passing sliver first).
bool StandsWhole(wxTopLevelWindow& window) {
    return ToolkitWindowMappedOnDisplay(window.GetHandle()) && ToolkitWindowLaidOutAtShownSize(window.GetHandle()) &&
           HoldsItsContent(window);
}

/// Runs the events until the display shows each of windows (top-level ones) where the window
/// manager placed it, at a size that holds its content and laid out for it (see StandsWhole),
/// and the window manager has given one of them the keys: a key goes where the keys were. A
/// generous bound only ends a failure, which the case is told.
void UntilOnTheScreen(std::initializer_list<wxTopLevelWindow*> windows) {
    for (wxTopLevelWindow* window : windows) {
        if (window != nullptr) testing::WaitUntilShownAtItsSize(*window, [window] { return HoldsItsContent(*window); });
    }
    const auto active = [](wxTopLevelWindow* window) { return window != nullptr && window->IsActive(); };
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    RunEventsUntil([&] {
        return std::chrono::steady_clock::now() > limit || std::any_of(windows.begin(), windows.end(), active);
    });
    // What the case types next would go to whatever had the keys.
    if (!std::any_of(windows.begin(), windows.end(), active)) ADD_FAILURE() << "the window manager gave no window the keys";
}

/// Where the display shows the point at inside (in the control's own pixels): under a window
/// manager wx's own idea of a window's place may still be the one it asked for.
wxPoint ScreenPoint(const wxWindow& window, wxPoint inside) {
    GtkWidget* widget = window.GetHandle();
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int x = 0, y = 0, originX = 0, originY = 0;
    gtk_widget_translate_coordinates(widget, top, inside.x, inside.y, &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(top), &originX, &originY);
    return {originX + x, originY + y};
}

/// The point of the control at fractions (0 to 1) of its width and height, as the display shows it.
wxPoint PointOf(const wxWindow& window, double across, double down) {
    GtkAllocation size{};
    gtk_widget_get_allocation(window.GetHandle(), &size);
    return ScreenPoint(window, {static_cast<int>(size.width * across), static_cast<int>(size.height * down)});
}

wxPoint Middle(const wxWindow& window) { return PointOf(window, 0.5, 0.5); }

/// The author's hand on the form, one step every 150 ms on a timer of its own (which no hold
/// touches): the drop-down list clicked and keyed, the up-down control's upper arrow clicked and
/// keyed, the notebook's second tab and the button clicked; then, when there is a progress
/// window, its Cancel clicked.
class Hand : public wxTimer {
public:
    Hand(FormWindow& form, ProgressWindow* progress) : form_(form), progress_(progress) {}
    bool done = false;

    void Notify() override {
        switch (step_++) {
        case 0: form_.choice->SetFocus(); break;
        case 1: FakeKeys({testing::KEY_DOWN, testing::KEY_DOWN}); break;
        case 2: FakeKeys({testing::KEY_DOWN}, true); break;  // Alt+Down opens the list
        case 3: FakeKeys({testing::KEY_DOWN, testing::KEY_RETURN}); break;
        case 4: FakeKeys({0xff1b}); break;  // Escape: a list left open goes
        case 5: FakeClickAt(Middle(*form_.choice)); break;
        case 6: FakeKeys({testing::KEY_DOWN, testing::KEY_RETURN}); break;
        case 7: {
            // The upper arrow.
            FakeClickAt(PointOf(*form_.spin, 0.5, 0.0) + wxPoint(0, 3));
            break;
        }
        case 8:
            form_.spin->SetFocus();
            break;
        case 9: FakeKeys({testing::KEY_UP}); break;
        case 10: {
            FakeClickAt(ScreenPoint(*form_.book, {90, 12}));  // the second tab
            break;
        }
        case 11: FakeClickAt(Middle(*form_.button)); break;
        case 12:
            if (progress_ != nullptr) FakeClickAt(Middle(*progress_->cancel));
            break;
        default: done = true; Stop(); break;
        }
    }

private:
    FormWindow& form_;
    ProgressWindow* progress_;
    int step_ = 0;
};

/// Runs the hand's steps while wait waits (a plain run of the events when it is null) until the
/// hand is done and, with a progress window, its Cancel was seen; false when that never comes.
bool RunHand(FormWindow& form, ProgressWindow* progress,
             const std::function<void(const std::function<bool()>&)>& wait) {
    UntilOnTheScreen({form.frame, progress != nullptr ? progress->dialog : nullptr});
    Hand hand(form, progress);
    hand.Start(150);
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
    const auto over = [&] {
        return (hand.done && (progress == nullptr || progress->cancelled)) || Clock::now() > limit;
    };
    wait(over);
    RunEventsFor(300);  // what was held back, if anything, would come now
    return hand.done && (progress == nullptr || progress->cancelled);
}

TEST(CommandWaitInput, WithoutAWaitTheHandReachesEveryControl) {
    CCommandWaitGuard guard;  // as each program's application object holds one
    InRunningLoop([] {
        FormWindow form;
        const std::string before = form.Shown();
        ASSERT_TRUE(RunHand(form, nullptr, [](const std::function<bool()>& over) { RunEventsUntil(over); }));
        EXPECT_NE(form.Shown(), before);
        EXPECT_GT(form.choices, 0);
        EXPECT_GT(form.spins, 0);
        EXPECT_GT(form.pages, 0);
        EXPECT_GT(form.presses, 0);
    });
}

TEST(CommandWaitInput, AHeldWindowTakesNoInputInAnyPartAndTheOwnWindowAnswers) {
    CCommandWaitGuard guard;
    struct Case {
        const char* name;
        WaitLets lets;
        bool progress;  // the wait's own window
        bool nested;    // a second wait without a window of its own inside the first
    };
    const Case cases[] = {
        {"painting, no window of its own", WaitLets::Painting, false, false},
        {"program work, no window of its own", WaitLets::ProgramWork, false, false},
        {"painting, in a progress window", WaitLets::Painting, true, false},
        {"program work, in a progress window", WaitLets::ProgramWork, true, false},
        {"a wait inside a progress window's wait", WaitLets::ProgramWork, true, true},
    };
    for (const Case& c : cases) InRunningLoop([&c] {
        SCOPED_TRACE(c.name);
        FormWindow form;
        std::optional<ProgressWindow> progress;
        if (c.progress) progress.emplace();
        const std::string before = form.Shown();
        wxWindow* own = progress ? progress->dialog : nullptr;
        // What the form showed and did when the wait was over.
        std::string shownInWait;
        int eventsInWait = -1;
        const bool ended = RunHand(form, progress ? &*progress : nullptr, [&](const std::function<bool()>& over) {
            CommandWait wait(c.lets, own);
            if (!c.nested) {
                wait.Until(over);
            } else {
                CommandWait inner(WaitLets::ProgramWork);
                inner.Until(over);
            }
            shownInWait = form.Shown();
            eventsInWait = form.Events();
        });
        EXPECT_TRUE(ended) << "the wait's own window did not answer";
        EXPECT_EQ(shownInWait, before);
        EXPECT_EQ(eventsInWait, 0);
        // The clicks are gone; the keys were typed ahead and come after the wait, to the control
        // that has the keys then (the up-down control).
        EXPECT_EQ(form.pages + form.presses, 0) << form.pages << " pages, " << form.presses << " presses";
        EXPECT_GT(form.spins, 0) << "the keys typed during the wait were lost";
        EXPECT_FALSE(HeldWindows::AnyHeld());
    });
}

TEST(CommandWaitInput, AWindowTheWaitingCommandShowsIsItsOwnAndTakesClicks) {
    CCommandWaitGuard guard;
    struct Case {
        const char* name;
        WaitLets lets;
        bool progress;  // the wait's own window, shown before the wait
        bool nested;    // the window is shown in a wait inside the wait, and clicked after it
    };
    const Case cases[] = {
        {"painting, no window of its own", WaitLets::Painting, false, false},
        {"program work, no window of its own", WaitLets::ProgramWork, false, false},
        {"program work, in a progress window", WaitLets::ProgramWork, true, false},
        {"shown in an inner wait, clicked in the outer", WaitLets::ProgramWork, true, true},
    };
    for (const Case& c : cases) InRunningLoop([&c] {
        SCOPED_TRACE(c.name);
        FormWindow form;
        std::optional<ProgressWindow> progress;
        if (c.progress) progress.emplace();
        UntilOnTheScreen({form.frame, progress ? progress->dialog : nullptr});
        std::optional<ProgressWindow> later;
        bool ended = false;
        {
            CommandWait wait(c.lets, progress ? progress->dialog : nullptr);
            // The command shows a window of its own during the wait; the author clicks the
            // form's button, then the new window's.
            int step = 0;
            wxTimer hand;
            hand.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                switch (step++) {
                case 0:
                    if (c.nested) {
                        CommandWait inner(WaitLets::ProgramWork);
                        later.emplace(wxPoint(20, 600));
                        inner.For(300);
                    } else {
                        later.emplace(wxPoint(20, 600));
                    }
                    break;
                case 2: FakeClickAt(Middle(*form.button)); break;
                case 3:
                    // Clicked once the display shows it.
                    if (!StandsWhole(*later->dialog)) {
                        --step;
                        break;
                    }
                    FakeClickAt(Middle(*later->cancel));
                    break;
                default: break;
                }
            });
            hand.Start(200);
            const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
            wait.Until([&] { return (later && later->cancelled) || Clock::now() > limit; });
            hand.Stop();
            ended = later && later->cancelled;
        }
        RunEventsFor(300);  // what was held back, if anything, would come now
        EXPECT_TRUE(ended) << "the window the command showed took no click";
        EXPECT_EQ(form.presses, 0);
        EXPECT_FALSE(HeldWindows::AnyHeld());
    });
}

TEST(CommandWaitInput, AHeldWindowShowsNoTooltipWhereThePointerRests) {
    CCommandWaitGuard guard;
    // The pointer comes to rest on the form's button, which has a tooltip: without a wait the
    // tooltip shows; during a wait it does not, and it shows again after the wait.
    const auto tooltipShown = [](FormWindow& form, const std::function<void(const std::function<bool()>&)>& wait) {
        form.button->SetToolTip("press it");
        testing::FakePointerTo(wxPoint(5, 5));
        RunEventsFor(300);
        testing::FakePointerTo(Middle(*form.button) + wxPoint(1, 0));
        testing::FakePointerTo(Middle(*form.button));
        bool shown = false;
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(2500);
        wait([&] { return (shown = shown || ToolkitToolTipShown()) || Clock::now() > end; });
        return shown;
    };
    InRunningLoop([&] {
        FormWindow form;
        UntilOnTheScreen({form.frame});
        EXPECT_TRUE(tooltipShown(form, [](const std::function<bool()>& over) { RunEventsUntil(over); }))
            << "no tooltip shows even without a wait";
        for (const WaitLets lets : {WaitLets::Painting, WaitLets::ProgramWork}) {
            EXPECT_FALSE(tooltipShown(form, [lets](const std::function<bool()>& over) { CommandWait(lets).Until(over); }))
                << (lets == WaitLets::Painting ? "painting" : "program work");
        }
        EXPECT_TRUE(tooltipShown(form, [](const std::function<bool()>& over) { RunEventsUntil(over); }))
            << "the tooltip does not come back after the wait";
    });
}

TEST(CommandWaitInput, TheOwnWindowAnswersUnderTheModalDialogTheWaitBeganIn) {
    CCommandWaitGuard guard;
    FormWindow form;
    RunEventsFor(300);
    // A modal dialog whose button starts a wait in a window of the command's own, as a dialog's
    // OK waits for a person's prompt.
    auto* modal = new wxDialog(form.frame, wxID_ANY, "settings", wxPoint(400, 700), wxDefaultSize);
    auto* other = new wxButton(modal, wxID_ANY, "other");
    int otherPresses = 0;
    other->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++otherPresses; });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(other, 0, wxALL, 20);
    modal->SetSizerAndFit(sizer);
    bool ended = false;
    modal->CallAfter([&] {
        UntilOnTheScreen({modal});
        ProgressWindow prompt;
        CommandWait wait(WaitLets::Painting, prompt.dialog);
        int step = 0;
        wxTimer hand;
        hand.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // The prompt is clicked once the display shows it.
            if (step == 1 && !StandsWhole(*prompt.dialog)) return;
            if (step == 0) FakeClickAt(Middle(*other));
            if (step == 1) FakeClickAt(Middle(*prompt.cancel));
            ++step;
        });
        hand.Start(300);
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
        wait.Until([&] { return prompt.cancelled || Clock::now() > limit; });
        hand.Stop();
        ended = prompt.cancelled;
        modal->EndModal(wxID_OK);
    });
    modal->ShowModal();
    modal->Destroy();
    EXPECT_TRUE(ended) << "the prompt's Cancel did not answer under the modal dialog";
    EXPECT_EQ(otherPresses, 0);
}


/// The display's time now, asked through window; 0 when it cannot be asked.
unsigned long DisplayTimeNow(const wxWindow& window) {
    std::uint32_t now = 0;
    return ToolkitDisplayTimeNow(window.GetHandle(), now) ? now : 0;
}

/// Returns once the display's clock has moved on from now (a millisecond), so that what was sent
/// before lies before the end of a wait that ends now.
void LetDisplayClockPass(const wxWindow& window) {
    const unsigned long start = DisplayTimeNow(window);
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(2);
    while (DisplayTimeNow(window) == start && Clock::now() < limit) {
    }
}

TEST(CommandWaitInput, ClicksAndClosesGivenDuringAWaitAndReadAfterItAreDroppedKeysAreNot) {
    CCommandWaitGuard guard;
    InRunningLoop([] {
        FormWindow form;
        std::string keys;
        int closes = 0;
        form.frame->Bind(wxEVT_CHAR_HOOK, [&keys](wxKeyEvent& event) {
            keys += static_cast<char>(event.GetKeyCode());
            event.Skip();
        });
        // A refused close, so that the form stays to count the next one.
        form.frame->Bind(wxEVT_CLOSE_WINDOW, [&closes](wxCloseEvent& event) {
            ++closes;
            event.Veto();
        });
        UntilOnTheScreen({form.frame});
        form.button->SetFocus();
        RunEventsUntil([&] { return form.button->HasFocus(); });
        {
            // The command goes on without reading anything (a step on the user-interface
            // thread) while the author types and the window manager sends a close request
            // for a key pressed now; a tool's close request carries no time.
            const HeldWindows held;
            ASSERT_NE(DisplayTimeNow(*form.frame), 0u);
            ASSERT_TRUE(testing::FakeCloseRequest(*form.frame, DisplayTimeNow(*form.frame)));
            ASSERT_TRUE(FakeKeys({'A'}));
            ASSERT_TRUE(testing::FakeCloseRequest(*form.frame));
            LetDisplayClockPass(*form.frame);
        }
        EXPECT_FALSE(HeldWindows::AnyHeld());
        // After the wait: a close request for a later key, and a key, both taken. The display
        // sends everything in its order, so once the key has come what came before it has too.
        ASSERT_TRUE(testing::FakeCloseRequest(*form.frame, DisplayTimeNow(*form.frame)));
        ASSERT_TRUE(FakeKeys({'B'}));
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
        RunEventsUntil([&] { return keys.find('B') != std::string::npos || Clock::now() > limit; });
        EXPECT_EQ(keys, "AB") << "a key typed during the wait was lost";
        EXPECT_EQ(closes, 2) << "the close request of the wait's time came after it, or a later one did not";
        // A click given during a wait and read after it is dropped too; one after it is taken.
        {
            const HeldWindows held;
            ASSERT_TRUE(FakeClickAt(Middle(*form.button)));
            LetDisplayClockPass(*form.frame);
        }
        // A window manager may hold a click before it lets the program have it (it looks at each
        // click first), but never lets one overtake another: the click on the form's empty part
        // comes after the others.
        int emptyClicks = 0;
        wxWindow& empty = *form.button->GetParent();
        empty.Bind(wxEVT_LEFT_DOWN, [&emptyClicks](wxMouseEvent& event) {
            ++emptyClicks;
            event.Skip();
        });
        ASSERT_TRUE(FakeClickAt(Middle(*form.button)));
        ASSERT_TRUE(FakeClickAt(PointOf(empty, 0.95, 0.95)));
        RunEventsUntil([&] { return emptyClicks > 0 || Clock::now() > limit; });
        EXPECT_EQ(emptyClicks, 1);
        EXPECT_EQ(form.presses, 1) << "the click given during the wait pressed the button after it";
    });
}

/// Notes in keys each key the form's window is given, and gives the keys to its button once
/// the window is on the screen.
void NoteKeysGivenToTheButton(FormWindow& form, std::string& keys) {
    form.frame->Bind(wxEVT_CHAR_HOOK, [&keys](wxKeyEvent& event) {
        keys += static_cast<char>(event.GetKeyCode());
        event.Skip();
    });
    UntilOnTheScreen({form.frame});
    form.button->SetFocus();
    const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
    RunEventsUntil([&] { return form.button->HasFocus() || Clock::now() > limit; });
}

/// A dialog that asks a name, as a save dialog does: Return takes it.
struct NameDialog {
    NameDialog() {
        dialog = new wxDialog(nullptr, wxID_ANY, "name", wxPoint(500, 200), wxDefaultSize);
        name = new wxTextCtrl(dialog, wxID_ANY, "", wxDefaultPosition, wxSize(300, -1));
        auto* ok = new wxButton(dialog, wxID_OK, "OK");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(name, 0, wxALL, 10);
        sizer->Add(ok, 0, wxALL, 10);
        dialog->SetSizerAndFit(sizer);
        ok->SetDefault();
        name->SetFocus();
    }
    ~NameDialog() { dialog->Destroy(); }
    wxDialog* dialog;
    wxTextCtrl* name;
};

TEST(CommandWaitInput, TextTypedAheadDuringAWaitGoesWholeToTheDialogTheCommandOpensAfterIt) {
    // The command waits (a logon), then opens its dialog; the author types the name from the
    // start of the wait at an ordinary speed, so that its head falls in the wait and its tail in
    // the dialog. The keys go to the held window, or to the progress window the command waits in
    // when that has the keys.
    CCommandWaitGuard guard;
    struct Case {
        const char* name;
        bool progress;
        bool keysInProgress;
    };
    const Case cases[] = {
        {"no window of its own", false, false},
        {"in a progress window, the form with the keys", true, false},
        {"in a progress window that has the keys", true, true},
    };
    const std::string text = "b5/tahead3.htm";
    for (const Case& c : cases) {
        for (int round = 0; round < 3; ++round) InRunningLoop([&] {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            FormWindow form;
            // As each program's main window holds them.
            const CProgramDialogs dialogs([&form] { return static_cast<wxWindow*>(form.frame); });
            std::optional<ProgressWindow> progress;
            if (c.progress) progress.emplace();
            UntilOnTheScreen({form.frame, progress ? progress->dialog : nullptr});
            wxWindow* keys = c.keysInProgress ? static_cast<wxWindow*>(progress->cancel) : form.button;
            keys->SetFocus();
            const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
            RunEventsUntil([&] { return keys->HasFocus() || Clock::now() > limit; });
            testing::FakeTypist typist(text + "\n");
            std::size_t typedInWait = 0;
            {
                CommandWait wait(WaitLets::ProgramWork, progress ? progress->dialog : nullptr);
                typist.Start(60);
                wait.Until([&] { return typist.Typed() >= text.size() / 2 || Clock::now() > limit; });
                LetDisplayClockPass(*form.frame);
                typedInWait = typist.Typed();
            }
            progress.reset();
            NameDialog ask;
            // A dialog the Return did not reach would stay: it is closed once the bound is past.
            wxTimer bound;
            bound.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                if (Clock::now() > limit) ask.dialog->EndModal(wxID_CANCEL);
            });
            bound.Start(200);
            const int answer = ask.dialog->ShowModal();
            bound.Stop();
            EXPECT_GE(typedInWait, text.size() / 2);
            EXPECT_TRUE(typist.Done());
            EXPECT_EQ(answer, wxID_OK);
            EXPECT_EQ(ask.name->GetValue().utf8_string(), text);
            EXPECT_EQ(form.presses, 0);
        });
    }
}

TEST(CommandWaitInput, MoreTypedIntoAWaitThanAnyoneTypesAheadActsNotAtAll) {
    // Something leans on the keyboard through a long wait: the dialog the command opens after it
    // takes none of that, rather than a part, and takes what the author types once it is there.
    CCommandWaitGuard guard;
    InRunningLoop([] {
        FormWindow form;
        UntilOnTheScreen({form.frame});
        form.button->SetFocus();
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(30);
        RunEventsUntil([&] { return form.button->HasFocus() || Clock::now() > limit; });
        bool leaned = false;
        {
            CommandWait wait(WaitLets::ProgramWork, nullptr);
            testing::FluentTypist leaning(std::vector<unsigned long>(600, XK_a), 1);
            // Every key the display sent is read within the wait: a round trip once all are typed
            // brings the rest in.
            bool broughtIn = false;
            wait.Until([&] {
                if (Clock::now() > limit) return true;
                if (!leaning.Done()) return false;
                if (!std::exchange(broughtIn, true)) {
                    static_cast<void>(DisplayTimeNow(*form.frame));
                    return false;
                }
                return !gtk_events_pending();
            });
            leaned = leaning.Done();
            LetDisplayClockPass(*form.frame);
        }
        NameDialog ask;
        testing::FakeTypist typist("ok\n");
        wxTimer look;
        look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!typist.IsRunning() && typist.Typed() == 0 && ask.name->HasFocus()) typist.Start(30);
            // A dialog the Return did not reach would stay: it is closed once the bound is past.
            if (Clock::now() > limit) ask.dialog->EndModal(wxID_CANCEL);
        });
        look.Start(100);
        const int answer = ask.dialog->ShowModal();
        look.Stop();
        EXPECT_TRUE(leaned);
        EXPECT_EQ(answer, wxID_OK);
        EXPECT_EQ(ask.name->GetValue().utf8_string(), "ok");
        EXPECT_EQ(form.presses, 0);
    });
}

TEST(CommandWaitInput, AKeyTypedAsTheAuthorAnswersADialogGoesToTheWindowBelow) {
    // The author answers a dialog with Return and types on at once: the display gives the next
    // key to the dialog while the program is still closing it. It belongs to the window below.
    CCommandWaitGuard guard;
    InRunningLoop([] {
        FormWindow form;
        const CProgramDialogs dialogs([&form] { return static_cast<wxWindow*>(form.frame); });
        std::string keys;
        NoteKeysGivenToTheButton(form, keys);
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
        wxDialog ask(form.frame, wxID_ANY, "ask");
        auto* ok = new wxButton(&ask, wxID_OK, "OK");
        ask.SetSizerAndFit(new wxBoxSizer(wxVERTICAL));
        ask.GetSizer()->Add(ok, 0, wxALL, 20);
        ask.Fit();
        ok->SetDefault();
        ok->SetFocus();
        // The next key reaches the display as the answer is taken, before the dialog goes.
        ok->Bind(wxEVT_BUTTON, [&ask](wxCommandEvent&) {
            ASSERT_TRUE(FakeKeys({'Q'}));
            LetDisplayClockPass(ask);
            ask.EndModal(wxID_OK);
        });
        // Return once the dialog has the keys (given as a window manager gives them to a window
        // that comes on the screen); a dialog that never gets them is closed once the bound is
        // past.
        wxTimer answer;
        bool activated = false;
        bool answered = false;
        answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (Clock::now() > limit) ask.EndModal(wxID_CANCEL);
            if (!activated && ask.IsShownOnScreen()) activated = ActivateToolkitWindowNow(ask.GetHandle());
            if (answered || !ask.IsActive() || !ok->HasFocus()) return;
            answered = FakeKeys({testing::KEY_RETURN});
        });
        answer.Start(20);
        EXPECT_EQ(ask.ShowModal(), wxID_OK);
        answer.Stop();
        RunEventsUntil([&] { return !keys.empty() || Clock::now() > limit; });
        EXPECT_EQ(keys, "Q") << "the key typed as the dialog closed was lost";
    });
}

TEST(CommandWaitInput, AKeyTheDisplayTakesAsADialogLeavesTheScreenGoesToTheWindowBelow) {
    // The author answers a dialog with Return and types on at once: the display takes the next
    // key just as it takes the dialog off the screen, before the window manager has given the keys
    // to another window. It belongs to the window below; it went to the window manager's frame
    // where the keys were passed on only after the display had been told to take the dialog off.
    CCommandWaitGuard guard;
    InRunningLoop([] {
        FormWindow form;
        const CProgramDialogs dialogs([&form] { return static_cast<wxWindow*>(form.frame); });
        std::string keys;
        NoteKeysGivenToTheButton(form, keys);
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
        wxDialog ask(form.frame, wxID_ANY, "ask");
        auto* ok = new wxButton(&ask, wxID_OK, "OK");
        ask.SetSizerAndFit(new wxBoxSizer(wxVERTICAL));
        ask.GetSizer()->Add(ok, 0, wxALL, 20);
        ask.Fit();
        ok->SetDefault();
        ok->SetFocus();
        // The toolkit takes the dialog's controls off after the dialog itself: by then the display
        // has been told to take the dialog off, and the key comes once it has.
        bool typed = false;
        const auto typeAsItGoes = +[](GtkWidget*, gpointer typedAsItGoes) {
            auto& typed = *static_cast<bool*>(typedAsItGoes);
            if (typed) return;
            testing::SyncWithDisplay();
            typed = FakeKeys({'Q'});
            testing::SyncWithDisplay();
        };
        g_signal_connect(ok->GetHandle(), "unmap", G_CALLBACK(typeAsItGoes), &typed);
        // Return once the dialog has the keys (given as a window manager gives them to a window
        // that comes on the screen); a dialog that never gets them is closed once the bound is
        // past.
        wxTimer answer;
        bool activated = false;
        bool answered = false;
        answer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (Clock::now() > limit) ask.EndModal(wxID_CANCEL);
            if (!activated && ask.IsShownOnScreen()) activated = ActivateToolkitWindowNow(ask.GetHandle());
            if (answered || !ask.IsActive() || !ok->HasFocus()) return;
            answered = FakeKeys({testing::KEY_RETURN});
        });
        answer.Start(20);
        EXPECT_EQ(ask.ShowModal(), wxID_OK);
        answer.Stop();
        EXPECT_TRUE(typed);
        RunEventsUntil([&] { return !keys.empty() || Clock::now() > limit; });
        EXPECT_EQ(keys, "Q") << "the key the display took as the dialog left the screen was lost";
    });
}

/// The display's window manager held still for the object's life, as a loaded machine holds
/// it: it answers none of the display's events meanwhile. Nothing where none runs.
class WindowManagerHeld {
public:
    WindowManagerHeld() {
        const char* pid = std::getenv("KX_WINDOW_MANAGER_PID");
        m_pid = pid != nullptr ? std::atoi(pid) : 0;
        if (m_pid > 0) ::kill(m_pid, SIGSTOP);
    }
    ~WindowManagerHeld() {
        if (m_pid > 0) ::kill(m_pid, SIGCONT);
    }
    WindowManagerHeld(const WindowManagerHeld&) = delete;
    WindowManagerHeld& operator=(const WindowManagerHeld&) = delete;

private:
    pid_t m_pid = 0;
};

/// A window of another program on the display (a client of its own), which takes the keys at
/// once, without the window manager, as the author's click on it gives them; the program is not
/// told before it reads the display's events. Null display where none can be opened.
class OtherProgramTakingTheKeys {
public:
    OtherProgramTakingTheKeys() : m_display(XOpenDisplay(nullptr)) {
        if (m_display == nullptr) return;
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), 900, 700, 200, 100, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
        XMapWindow(m_display, m_window);
        XSync(m_display, False);
        XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        XSync(m_display, False);
    }
    ~OtherProgramTakingTheKeys() {
        if (m_display != nullptr) XCloseDisplay(m_display);
    }
    OtherProgramTakingTheKeys(const OtherProgramTakingTheKeys&) = delete;
    OtherProgramTakingTheKeys& operator=(const OtherProgramTakingTheKeys&) = delete;
    /// Whether the display gives it the keys now.
    [[nodiscard]] bool HasTheKeys() const {
        if (m_display == nullptr) return false;
        Window focus = None;
        int revertTo = 0;
        XGetInputFocus(m_display, &focus, &revertTo);
        return focus == m_window;
    }

private:
    Display* m_display;
    Window m_window = 0;
};

TEST(CommandWaitInput, AKeyTypedAsAProgressWindowWithTheKeysGoesReachesTheWindowTheAuthorIsIn) {
    // A command's progress window, over no window of its own, has the keys (the author clicked
    // it, or the window manager gave them as it came); it goes, and the author types on before
    // the window manager, held still as a loaded one is, gives the keys to another window. The
    // key reaches the main window, or the dialog the author is in when there is one; left to the
    // window manager, it went to the progress window's frame and was lost. Where the author went
    // to another program just before, unknown yet to the program, the keys stay there.
    if (std::getenv("KX_WINDOW_MANAGER_PID") == nullptr) GTEST_SKIP() << "no window manager runs";
    CCommandWaitGuard guard;
    enum class AuthorIn { MainWindow, Dialog, OtherProgram };
    for (const AuthorIn in : {AuthorIn::MainWindow, AuthorIn::Dialog, AuthorIn::OtherProgram}) InRunningLoop([in] {
        SCOPED_TRACE(in == AuthorIn::Dialog ? "in a dialog" : in == AuthorIn::MainWindow ? "in the main window" : "in another program");
        FormWindow form;
        const CProgramDialogs dialogs([&form] { return static_cast<wxWindow*>(form.frame); });
        std::string keys;
        NoteKeysGivenToTheButton(form, keys);
        wxDialog ask(form.frame, wxID_ANY, "ask", wxPoint(500, 200), wxDefaultSize);
        auto* box = new wxTextCtrl(&ask, wxID_ANY, "", wxDefaultPosition, wxSize(200, -1));
        ask.SetSizerAndFit(new wxBoxSizer(wxVERTICAL));
        ask.GetSizer()->Add(box, 0, wxALL, 20);
        ask.Fit();
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
        bool progressHadKeys = false;
        bool otherKeptKeys = false;
        const auto typeAsTheProgressGoes = [&] {
            std::optional<ProgressWindow> progress(std::in_place);
            UntilOnTheScreen({progress->dialog});
            progress->cancel->SetFocus();
            RunEventsUntil([&] { return progress->dialog->IsActive() || Clock::now() > limit; });
            progressHadKeys = progress->dialog->IsActive();
            const WindowManagerHeld held;
            std::optional<OtherProgramTakingTheKeys> other;
            if (in == AuthorIn::OtherProgram) other.emplace();
            progress.reset();
            if (other) {
                otherKeptKeys = other->HasTheKeys();
                return;
            }
            ASSERT_TRUE(FakeKeys({'k'}));
            // The key comes at once, or it went where no program gets it: the bound ends that.
            RunEventsUntil([&] { return !keys.empty() || !box->GetValue().empty() || Clock::now() > limit; });
        };
        if (in == AuthorIn::Dialog) {
            ask.CallAfter([&] {
                UntilOnTheScreen({&ask});
                typeAsTheProgressGoes();
                ask.EndModal(wxID_OK);
            });
            ask.ShowModal();
        } else {
            typeAsTheProgressGoes();
        }
        EXPECT_TRUE(progressHadKeys);
        if (in == AuthorIn::OtherProgram) {
            EXPECT_TRUE(otherKeptKeys) << "the program took the keys back from the other program";
        } else {
            EXPECT_EQ(in == AuthorIn::Dialog ? box->GetValue().utf8_string() : keys, in == AuthorIn::Dialog ? "k" : "K")
                << "the key typed as the progress window went was lost";
        }
    });
}

TEST(CommandWaitInput, AReturnTypedBeforeAMessageCameDoesNotAnswerIt) {
    // The author types Return for the window that has the keys (during a command's wait, or as
    // the program goes on without reading); then the command asks a question. The Return was
    // not typed for it: only the author's Escape, once the question has the keys, answers it.
    CCommandWaitGuard guard;
    // A message box, and a question dialog of the program's own with Yes as its default.
    const struct {
        bool inAWait;
        bool ownQuestion;
    } cases[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    for (const auto& c : cases) InRunningLoop([&] {
        const bool inAWait = c.inAWait;
        SCOPED_TRACE(std::string(inAWait ? "typed during a wait" : "typed as the program went on") +
                     (c.ownQuestion ? ", the program's own question" : ", a message box"));
        FormWindow form;
        UntilOnTheScreen({form.frame});
        form.button->SetFocus();
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
        RunEventsUntil([&] { return form.button->HasFocus() || Clock::now() > limit; });
        if (inAWait) {
            CommandWait wait(WaitLets::ProgramWork);
            ASSERT_TRUE(FakeKeys({testing::KEY_RETURN}));
            LetDisplayClockPass(*form.frame);
            wait.For(100);  // the key is read in the wait
        } else {
            ASSERT_TRUE(FakeKeys({testing::KEY_RETURN}));
            LetDisplayClockPass(*form.frame);
        }
        std::unique_ptr<wxDialog> shownQuestion;
        if (c.ownQuestion) {
            shownQuestion = std::make_unique<wxDialog>(form.frame, wxID_ANY, "replace the file?");
            auto* yes = new wxButton(shownQuestion.get(), wxID_YES, "yes");
            new wxButton(shownQuestion.get(), wxID_CANCEL, "cancel", wxPoint(0, 40));
            yes->Bind(wxEVT_BUTTON, [&shownQuestion](wxCommandEvent&) { shownQuestion->EndModal(wxID_YES); });
            yes->SetDefault();
            yes->SetFocus();
            MarkToolkitQuestion(shownQuestion->GetHandle());
        } else {
            shownQuestion = std::make_unique<wxMessageDialog>(form.frame, "upload failed: try again?", "question",
                                                              wxYES_NO | wxCANCEL);
        }
        wxDialog& question = *shownQuestion;
        // Escape once the question has the keys (given as a window manager gives them); a
        // question left open is closed once the bound is past.
        wxTimer author;
        bool activated = false;
        bool escaped = false;
        author.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            GtkWidget* shown = question.GetHandle();
            if (shown == nullptr) return;
            if (Clock::now() > limit) FakeKeys({testing::KEY_ESCAPE});
            if (!activated) activated = ActivateToolkitWindowNow(shown);
            if (!escaped && activated && gtk_window_is_active(GTK_WINDOW(shown))) escaped = FakeKeys({testing::KEY_ESCAPE});
        });
        author.Start(20);
        const int answer = question.ShowModal();
        author.Stop();
        EXPECT_EQ(answer, wxID_CANCEL) << "the Return typed before the question answered it";
        EXPECT_TRUE(escaped);
        EXPECT_EQ(form.presses, 0);
    });
}

TEST(CommandWaitInput, AMenusAccessKeyTypedDuringTheWaitBeforeItOpensReachesTheMenu) {
    // A right click opens a menu once the command's wait (for the preview) is over; the author
    // types the entry's access key at once.
    CCommandWaitGuard guard;
    for (int round = 0; round < 5; ++round) InRunningLoop([&] {
        SCOPED_TRACE("round " + std::to_string(round));
        FormWindow form;
        UntilOnTheScreen({form.frame});
        form.button->SetFocus();
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
        RunEventsUntil([&] { return form.button->HasFocus() || Clock::now() > limit; });
        int chosen = 0;
        form.frame->Bind(wxEVT_MENU, [&chosen](wxCommandEvent& event) { chosen = event.GetId(); });
        {
            CommandWait wait(WaitLets::ProgramWork);
            ASSERT_TRUE(FakeKeys({'t'}));
            LetDisplayClockPass(*form.frame);
            wait.For(100);  // the key is read in the wait
        }
        wxMenu menu;
        menu.Append(wxID_HIGHEST + 1, "one (&O)");
        menu.Append(wxID_HIGHEST + 2, "two (&T)");
        // A menu the key did not reach would stay open: it is closed once the bound is past.
        wxTimer bound;
        bound.Bind(wxEVT_TIMER, [](wxTimerEvent&) { FakeKeys({testing::KEY_ESCAPE}); });
        bound.StartOnce(5000);
        form.frame->PopupMenu(&menu, form.button->GetPosition());
        bound.Stop();
        RunEventsFor(100);
        EXPECT_EQ(chosen, wxID_HIGHEST + 2);
    });
}

TEST(CommandWaitInput, AKeyWithoutATimeAfterAWaitIsTaken) {
    // An on-screen keyboard or an input method sends its keys without the display's time.
    CCommandWaitGuard guard;
    InRunningLoop([] {
        FormWindow form;
        std::string keys;
        NoteKeysGivenToTheButton(form, keys);
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
        for (const char key : {'E', 'F', 'G'}) {
            {
                const HeldWindows held;
                LetDisplayClockPass(*form.frame);
            }
            ASSERT_TRUE(testing::FakeKeyWithoutTime(*form.frame, key));
            RunEventsUntil([&] { return keys.find(key) != std::string::npos || Clock::now() > limit; });
        }
        EXPECT_EQ(keys, "EFG");
    });
}

TEST(CommandWaitInput, TheLetGoOfAPressReadBeforeAWaitIsTakenAfterIt) {
    // A press that starts a command is read before the command's wait, its let-go during it. The
    // let-go ends the press for every part of the program: dropped, the toolkit would take the
    // button as still down and send the next click to where the first one began, and a key as
    // still held.
    CCommandWaitGuard guard;
    InRunningLoop([] {
        FormWindow form;
        int keyDowns = 0;
        int keyUps = 0;
        bool waited = false;
        const auto wait = [&] {
            const HeldWindows held;
            LetDisplayClockPass(*form.frame);
        };
        // The notebook turns its page on the press, and the turn runs a command.
        form.book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [&](wxBookCtrlEvent& event) {
            event.Skip();
            if (!waited) {
                waited = true;
                wait();
            }
        });
        form.button->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& event) {
            if (++keyDowns == 1) wait();
            event.Skip();
        });
        form.button->Bind(wxEVT_KEY_UP, [&keyUps](wxKeyEvent& event) {
            ++keyUps;
            event.Skip();
        });
        UntilOnTheScreen({form.frame});
        ASSERT_TRUE(FakeClickAt(ScreenPoint(*form.book, {90, 12})));
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
        RunEventsUntil([&] { return waited || Clock::now() > limit; });
        ASSERT_TRUE(waited) << "the click on the tab turned no page";
        ASSERT_TRUE(FakeClickAt(Middle(*form.button)));
        RunEventsUntil([&] { return form.presses > 0 || Clock::now() > limit; });
        EXPECT_EQ(form.presses, 1) << "the click after the wait did not reach the button";

        form.button->SetFocus();
        RunEventsUntil([&] { return form.button->HasFocus() || Clock::now() > limit; });
        ASSERT_TRUE(FakeKeys({'A'}));
        RunEventsUntil([&] { return keyDowns > 0 || Clock::now() > limit; });
        ASSERT_TRUE(FakeKeys({'B'}));
        RunEventsUntil([&] { return keyUps >= 2 || Clock::now() > limit; });
        EXPECT_EQ(keyDowns, 2);
        EXPECT_EQ(keyUps, 2) << "the let-go of the key that began the wait was dropped";
    });
}

TEST(CommandWaitInput, AKeyPressedDuringAWaitAndLetGoAfterItComesWithItsPress) {
    // Its let-go alone would act: the tree's menu key opens its menu on the let-go.
    CCommandWaitGuard guard;
    InRunningLoop([] {
        FormWindow form;
        std::string downs, ups;
        const auto name = [](const wxKeyEvent& event) {
            return event.GetKeyCode() == WXK_SHIFT ? 'S' : static_cast<char>(event.GetKeyCode());
        };
        form.button->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& event) {
            downs += name(event);
            event.Skip();
        });
        form.button->Bind(wxEVT_KEY_UP, [&](wxKeyEvent& event) {
            ups += name(event);
            event.Skip();
        });
        UntilOnTheScreen({form.frame});
        form.button->SetFocus();
        RunEventsUntil([&] { return form.button->HasFocus(); });
        {
            const HeldWindows held;
            ASSERT_TRUE(testing::FakeKeyHeld(testing::KEY_SHIFT));
            LetDisplayClockPass(*form.frame);
        }
        ASSERT_TRUE(testing::FakeKeyLetGo(testing::KEY_SHIFT));
        ASSERT_TRUE(FakeKeys({'D'}));
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
        RunEventsUntil([&] { return ups.find('D') != std::string::npos || Clock::now() > limit; });
        EXPECT_EQ(ups, "SD");
        EXPECT_EQ(downs.find('S'), 0u) << downs << ": the let-go of a key came without its press";
    });
}

// Before the main loop runs no event loop is active (a question asked at start-up shows in the
// toolkit's own loop): a wait there still handles the display's events, so that the window it
// waits in answers a click at once, whatever the wait lets run. (It only slept: nothing on the
// screen answered until the wait was over.)
TEST(CommandWaitInput, AWaitBeforeTheMainLoopRunsAnswersAClickOnItsOwnWindow) {
    for (const WaitLets lets : {WaitLets::ProgramWork, WaitLets::Painting}) {
        SCOPED_TRACE(lets == WaitLets::Painting ? "painting" : "program work");
        ASSERT_EQ(wxEventLoopBase::GetActive(), nullptr);
        ProgressWindow progress;
        const Clock::time_point start = Clock::now();
        const Clock::time_point limit = start + std::chrono::seconds(10);
        // Clicked every half second until the window answers: once it is on the screen and laid
        // out, the next click reaches its Cancel.
        bool clicked = false;
        Clock::time_point next = start + std::chrono::milliseconds(500);
        CommandWait(lets, progress.dialog).Until([&] {
            if (Clock::now() >= next) {
                clicked = FakeClickAt(Middle(*progress.cancel)) || clicked;
                next = Clock::now() + std::chrono::milliseconds(500);
            }
            return progress.cancelled || Clock::now() > limit;
        });
        EXPECT_TRUE(clicked);
        EXPECT_TRUE(progress.cancelled);
        EXPECT_EQ(wxEventLoopBase::GetActive(), nullptr);
    }
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunCasesInPlainApp(argc, argv); }
