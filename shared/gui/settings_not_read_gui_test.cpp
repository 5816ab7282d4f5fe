// The message that settings could not be read is told after the read that found it, but never in
// the middle of a command's wait: a read during a batch or a transfer (which let the program's
// own work run while they wait) would otherwise stop that command under a message box until the
// author answers it. It comes once the wait is over, once.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <string>
#include <vector>

#include "gui/busy_wait.h"
#include "gui/command_wait.h"
#include "gui/event_pump.h"
#include "gui/gui_test_support.h"
#include "gui/settings_not_read.h"

namespace kx {
namespace {

/// Answers every message box at once, keeping its text and whether a command was waiting then.
class Answers : public wxModalDialogHook {
public:
    bool waiting = false;
    std::vector<std::string> told;
    std::vector<bool> toldWhileWaiting;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            told.push_back(box->GetMessage().utf8_string());
            toldWhileWaiting.push_back(waiting);
        }
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

TEST(SettingsNotRead, IsToldOnceTheCommandsWaitIsOverNotInIt) {
    testing::InRunningLoop([] {
        CCommandWaitGuard guard;  // as each program's application object holds one
        auto* frame = new wxFrame(nullptr, wxID_ANY, "main", wxPoint(300, 200), wxSize(400, 300));
        frame->Show();
        RunEventsFor(200);
        Answers answers;
        answers.Register();
        ProfileReadProblems problems;
        problems.unreadLines = {3};

        for (const WaitLets lets : {WaitLets::ProgramWork, WaitLets::Painting}) {
            answers.told.clear();
            answers.toldWhileWaiting.clear();
            {
                // A read inside the command (the batch between two materials) finds the lines.
                TellSettingsNotReadLater([frame]() -> wxWindow* { return frame; }, "KXAuthor", problems, "KXAuthor");
                answers.waiting = true;
                CommandWait(lets).For(600);
                answers.waiting = false;
            }
            RunEventsFor(800);
            ASSERT_EQ(answers.told.size(), 1u) << static_cast<int>(lets);
            EXPECT_FALSE(answers.toldWhileWaiting[0]) << static_cast<int>(lets);
            EXPECT_NE(answers.told[0].find("3"), std::string::npos);
        }

        // Without a wait it is told at once (after the current event).
        answers.told.clear();
        TellSettingsNotReadLater([frame]() -> wxWindow* { return frame; }, "KXAuthor", problems, "KXAuthor");
        RunEventsFor(100);
        EXPECT_EQ(answers.told.size(), 1u);
        answers.Unregister();
        frame->Destroy();
        RunEventsFor(50);
    });
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunCasesInPlainApp(argc, argv); }
