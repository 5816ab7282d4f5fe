// A dialog answered with Return at the virtual display under a window manager, the author typing
// on at once as one run, on a machine kept busy: the dialog reads what its field showed at the
// Return, and the letters typed on go where the keys go next, in their order: the main window's
// text once the dialog has gone, also where the dialog works a while after its OK; the next
// field where the dialog stays (a wizard's next page).
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "gui/busy_wait.h"
#include "gui/command_wait.h"
#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "gui/gtk_calls.h"
#include "gui/gui_test_support.h"
#include "gui/program_dialogs.h"

namespace kx {
namespace {

using Clock = std::chrono::steady_clock;
using testing::InRunningLoop;

/// What the dialog's OK does once it has read its field.
enum class AfterOk {
    /// It closes at once.
    Closes,
    /// It works a while first (a logon, a store), in a command's wait, and closes.
    WorksAndCloses,
    /// It stays, its next field taking the keys (a wizard's next page).
    StaysOnItsNextField,
};

/// A main window with a text box that has the keys, as the material's text has them.
struct MaterialWindow {
    MaterialWindow() {
        frame = new wxFrame(nullptr, wxID_ANY, "material", wxPoint(300, 200), wxSize(460, 240));
        auto* panel = new wxPanel(frame);
        text = new wxTextCtrl(panel, wxID_ANY, "text", wxDefaultPosition, wxSize(400, -1));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(text, 0, wxALL, 10);
        panel->SetSizer(sizer);
        frame->Show();
        text->SetFocus();
        text->SetInsertionPointEnd();
    }
    ~MaterialWindow() { frame->Destroy(); }
    wxFrame* frame;
    wxTextCtrl* text;
};

/// A dialog with a field that shows "site", a next field and OK, the default button: OK reads
/// the field, and then does as after says.
struct SiteDialog {
    SiteDialog(wxWindow* parent, AfterOk after) {
        dialog = new wxDialog(parent, wxID_ANY, "site");
        site = new wxTextCtrl(dialog, wxID_ANY, "site", wxDefaultPosition, wxSize(300, -1));
        next = new wxTextCtrl(dialog, wxID_ANY, "", wxDefaultPosition, wxSize(300, -1));
        auto* ok = new wxButton(dialog, wxID_OK, "OK");
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(site, 0, wxALL, 10);
        sizer->Add(next, 0, wxALL, 10);
        sizer->Add(ok, 0, wxALL, 10);
        dialog->SetSizerAndFit(sizer);
        ok->SetDefault();
        site->SetFocus();
        site->SetInsertionPointEnd();
        ok->Bind(wxEVT_BUTTON, [this, after](wxCommandEvent&) {
            read.push_back(site->GetValue().utf8_string());
            if (after == AfterOk::StaysOnItsNextField) {
                next->SetFocus();
                return;
            }
            if (after == AfterOk::WorksAndCloses) CommandWait(WaitLets::ProgramWork).For(300);
            dialog->EndModal(wxID_OK);
        });
    }
    ~SiteDialog() { dialog->Destroy(); }
    wxDialog* dialog;
    wxTextCtrl* site;
    wxTextCtrl* next;
    /// What OK read, at each press.
    std::vector<std::string> read;
};

TEST(DialogAnswerKeys, TheDialogReadsWhatItShowedAtTheReturnAndTheLettersTypedOnGoWhereTheKeysGoNext) {
    CCommandWaitGuard guard;
    struct Case {
        const char* name;
        AfterOk after;
    };
    const Case cases[] = {
        {"closes at once", AfterOk::Closes},
        {"works a while and closes", AfterOk::WorksAndCloses},
        {"stays on its next field", AfterOk::StaysOnItsNextField},
    };
    const std::string letters = "xyzQQ";
    for (const Case& c : cases) {
        for (const unsigned interval : {30u, 150u}) InRunningLoop([&] {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(interval) + " ms");
            MaterialWindow material;
            const CProgramDialogs dialogs([&material] { return static_cast<wxWindow*>(material.frame); });
            SiteDialog ask(material.frame, c.after);
            const Clock::time_point limit = Clock::now() + std::chrono::seconds(30);
            std::vector<unsigned long> keys = {testing::KEY_RETURN};
            const std::vector<unsigned long> typed = testing::KeySymbolsOf(letters);
            keys.insert(keys.end(), typed.begin(), typed.end());
            std::optional<testing::BusyLoops> loops;
            std::optional<testing::FluentTypist> typist;
            // Return and the letters once the dialog has the keys; where the dialog stays, it is
            // closed once they are typed and have come (or the bound is past).
            Clock::time_point activated;
            wxTimer look;
            look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                // Given the keys as a window manager gives them to a window that comes on the
                // screen (asked again while the window manager has not yet).
                if (!typist && ask.dialog->IsShownOnScreen() && !ask.dialog->IsActive() && Clock::now() > activated) {
                    activated = Clock::now() + std::chrono::milliseconds(500);
                    static_cast<void>(ActivateToolkitWindowNow(ask.dialog->GetHandle()));
                }
                if (!typist && ask.dialog->IsActive() && ask.site->HasFocus()) {
                    loops.emplace();
                    typist.emplace(keys, interval);
                }
                const bool over = typist && typist->Done() && ask.next->GetValue().utf8_string() == letters;
                if (over || Clock::now() > limit) ask.dialog->EndModal(wxID_CANCEL);
            });
            look.Start(20);
            ask.dialog->ShowModal();
            look.Stop();
            RunEventsUntil([&] {
                return Clock::now() > limit ||
                       (typist && typist->Done() &&
                        (c.after == AfterOk::StaysOnItsNextField ||
                         material.text->GetValue().utf8_string() == "text" + letters));
            });
            loops.reset();
            ASSERT_TRUE(typist && typist->Done());
            EXPECT_EQ(ask.read, std::vector<std::string>{"site"});
            EXPECT_EQ(ask.site->GetValue().utf8_string(), "site");
            if (c.after == AfterOk::StaysOnItsNextField) {
                EXPECT_EQ(ask.next->GetValue().utf8_string(), letters);
                EXPECT_EQ(material.text->GetValue().utf8_string(), "text");
            } else {
                EXPECT_EQ(material.text->GetValue().utf8_string(), "text" + letters);
            }
        });
    }
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunCasesInPlainApp(argc, argv); }
