// A menu's access key shared by two entries, typed with real keys at the virtual display while
// the first entry is enabled and while it is disabled for a moment (a page loading): the letter
// selects the first entry either way, and never runs the second.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/panel.h>

#include <chrono>
#include <string>
#include <vector>

#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "gui/gui_test_support.h"
#include "gui/menu_keys.h"

namespace kx {
namespace {

using Clock = std::chrono::steady_clock;
using testing::FakeKeys;

constexpr int RENAME = wxID_HIGHEST + 1;
constexpr int NEXT_PAGE = wxID_HIGHEST + 2;

/// A main window whose "編集" menu has two entries of the letter N; the first is enabled while
/// renameEnabled is set.
struct EditWindow {
    EditWindow() {
        frame = new wxFrame(nullptr, wxID_ANY, "edit", wxPoint(300, 200), wxSize(400, 300));
        new wxPanel(frame);
        auto* edit = new wxMenu;
        edit->Append(RENAME, wxString::FromUTF8(reinterpret_cast<const char*>(u8"名前の変更(&N)")));
        edit->Append(wxID_ANY, wxString::FromUTF8(reinterpret_cast<const char*>(u8"すべて展開する(&O)")));
        edit->Append(NEXT_PAGE, wxString::FromUTF8(reinterpret_cast<const char*>(u8"次のプロパティ ページ(&N)")));
        auto* bar = new wxMenuBar;
        bar->Append(edit, wxString::FromUTF8(reinterpret_cast<const char*>(u8"編集(&E)")));
        frame->SetMenuBar(bar);
        LetSharedAccessKeysTakeTurns(*bar);
        frame->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(renameEnabled); }, RENAME);
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent& event) { ran += event.GetId() == RENAME ? 'R' : 'P'; });
        frame->Show();
    }
    ~EditWindow() { frame->Destroy(); }

    wxFrame* frame;
    bool renameEnabled = true;
    std::string ran;
};

TEST(MenuAccessKeys, ALetterTwoEntriesShareSelectsTheFirstWhetherItIsEnabledOrNot) {
    struct Case {
        const char* name;
        bool renameEnabled;
        std::vector<unsigned long> letters;  // after Alt+E, before Return
        const char* ran;
    };
    const Case cases[] = {
        {"both enabled", true, {'n'}, "R"},
        {"both enabled, the letter twice", true, {'n', 'n'}, "P"},
        {"the first disabled for a moment", false, {'n'}, ""},
        {"the first disabled, the letter twice", false, {'n', 'n'}, "P"},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 3; ++round) testing::InRunningLoop([&] {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            EditWindow window;
            window.renameEnabled = c.renameEnabled;
            // The author types once the window stands on the screen with the keys: a key typed
            // before the window manager gave it them goes to whatever had them.
            testing::WaitUntilShownAtItsSize(*window.frame, [] { return true; });
            const Clock::time_point keysGiven = Clock::now() + std::chrono::seconds(30);
            RunEventsUntil([&] { return window.frame->IsActive() || Clock::now() > keysGiven; });
            ASSERT_TRUE(window.frame->IsActive()) << "the window manager never gave the window the keys";
            window.frame->SetFocus();
            bool opened = false, closed = false;
            window.frame->Bind(wxEVT_MENU_OPEN, [&opened](wxMenuEvent& event) {
                opened = true;
                event.Skip();
            });
            window.frame->Bind(wxEVT_MENU_CLOSE, [&closed](wxMenuEvent& event) {
                closed = true;
                event.Skip();
            });
            const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
            ASSERT_TRUE(FakeKeys({'e'}, true));
            RunEventsUntil([&] { return opened || Clock::now() > limit; });
            ASSERT_TRUE(opened) << "Alt+E opened no menu";
            // A Return on a disabled entry leaves the menu open: the Escape after it closes it
            // (after a Return that ran an entry it goes to the window, which takes it for nothing).
            std::vector<unsigned long> keys = c.letters;
            keys.insert(keys.end(), {testing::KEY_RETURN, testing::KEY_ESCAPE});
            ASSERT_TRUE(FakeKeys(keys));
            RunEventsUntil([&] { return closed || Clock::now() > limit; });
            RunEventsFor(100);
            EXPECT_EQ(window.ran, c.ran);
        });
    }
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunCasesInPlainApp(argc, argv); }
