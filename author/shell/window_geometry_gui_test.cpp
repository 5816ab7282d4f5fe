// The main window's room under a virtual display: the first window shows the whole property form
// on a 1366x768 screen, the size, position and pane sizes of the last run come back (under a
// window manager of its own), and every status pane is as large as its text.
#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "gui/event_pump.h"
#include "document/kx_message_ids.h"
#include "shell/command_ids.h"
#include "shell/kx_message_event.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/under_view.h"
#include "shell/window_manager_test_support.h"

namespace kx {
namespace {

using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScopedWindowManager;

/// The outer and inner splitters of the frame: the parents of the preview and of the tree.
wxSplitterWindow* OuterSplitter(CMainFrame& frame) { return dynamic_cast<wxSplitterWindow*>(frame.GetUnderView()->GetParent()); }
wxSplitterWindow* InnerSplitter(CMainFrame& frame) { return dynamic_cast<wxSplitterWindow*>(frame.GetLeftView()->GetParent()); }

/// The geometry a user sees: the window's rectangle and the two splitters' positions.
struct Geometry {
    wxRect window;
    int treeWidth = 0;
    int upperHeight = 0;
};

Geometry GeometryOf(CMainFrame& frame) {
    return {frame.GetScreenRect(), InnerSplitter(frame)->GetSashPosition(), OuterSplitter(frame)->GetSashPosition()};
}

std::string Text(const Geometry& g) {
    return std::to_string(g.window.x) + "," + std::to_string(g.window.y) + " " + std::to_string(g.window.width) + "x" +
           std::to_string(g.window.height) + " tree " + std::to_string(g.treeWidth) + " upper " +
           std::to_string(g.upperHeight);
}

TEST(WindowGeometry, TheFirstWindowShowsTheWholeFormOnALaptopScreen) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";
    MessageRecorder messages;

    wxRect window;
    wxSize formClient, formNeeds;
    int previewHeight = 0;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        testing::WaitUntil([&] { return frame.IsShownOnScreen(); }, std::chrono::seconds(10));
        RunEventsFor(300);
        window = frame.GetScreenRect();
        formClient = frame.GetFormView()->GetClientSize();
        formNeeds = frame.GetFormView()->GetSizer()->GetMinSize();
        previewHeight = frame.GetUnderView()->GetSize().GetHeight();
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    // The window fits a 1366x768 screen with a panel of 32 pixels; the form shows its whole width
    // beside the tree, and its row is higher than the preview's.
    EXPECT_LE(window.GetRight(), 1366) << window.x << "," << window.y << " " << window.width << "x" << window.height;
    EXPECT_LE(window.GetBottom(), 768 - 32) << window.x << "," << window.y << " " << window.width << "x" << window.height;
    EXPECT_GE(formClient.x, formNeeds.x) << "form " << formClient.x << "x" << formClient.y << " needs " << formNeeds.x;
    EXPECT_GT(formClient.y, previewHeight) << "form " << formClient.y << " high, preview " << previewHeight;
}

/// The variables that tell the case of the first run where the run's folders are.
constexpr const char* kFirstRunConfig = "KX_KEPT_GEOMETRY_CONFIG";
constexpr const char* kFirstRunProgram = "KX_KEPT_GEOMETRY_PROGRAM";

const wxRect kChosen(130, 70, 1010, 640);
constexpr int kTreeWidth = 300;
constexpr int kUpperHeight = 250;

// The first run of the case below, in a process of its own: the user moves and sizes the window
// and drags both splitters, then closes it. (Disabled: it runs only when that case starts it.)
TEST(WindowGeometry, DISABLED_FirstRunOfTheKeptGeometry) {
    const char* config = std::getenv(kFirstRunConfig);
    const char* program = std::getenv(kFirstRunProgram);
    if (config == nullptr || program == nullptr) GTEST_SKIP() << "started only by the case of the kept geometry";
    ProgramRun run;
    run.program = program;
    testing::ScopedEnv sameSettings{"XDG_CONFIG_HOME", config};
    MessageRecorder messages;
    bool settled = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        testing::WaitUntil([&] { return frame.IsShownOnScreen(); }, std::chrono::seconds(10));
        frame.SetSize(kChosen);
        settled = testing::WaitUntil([&] { return frame.GetScreenRect() == kChosen; }, std::chrono::seconds(10));
        InnerSplitter(frame)->SetSashPosition(kTreeWidth);
        OuterSplitter(frame)->SetSashPosition(kUpperHeight);
        RunEventsFor(200);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(settled) << "the window did not take " << Text({kChosen, 0, 0});
    EXPECT_TRUE(messages.messages.empty());
}

TEST(WindowGeometry, SizePositionAndPanesComeBackInTheNextRun) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running()) << "openbox did not start on the virtual display";

    // The first run in a process started afresh (a fork of this one would copy the locks its
    // libraries' threads hold), bounded: a run that does not end is killed and reported.
    const testing::CaseRun first =
        testing::RunCaseInNewProcess("WindowGeometry.DISABLED_FirstRunOfTheKeptGeometry",
                                     {{kFirstRunConfig, run.config.string()}, {kFirstRunProgram, run.program.string()}},
                                     std::chrono::seconds(150), run.root.Path() / "first-run.txt");
    ASSERT_TRUE(first.ended) << "the first run did not end within its limit; it wrote:\n" << first.output;
    ASSERT_EQ(first.exitCode, 0) << first.output;
    ASSERT_NE(first.output.find("[  PASSED  ] 1 test"), std::string::npos) << first.output;

    MessageRecorder messages;
    Geometry shown;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        testing::WaitUntil([&] { return frame.IsShownOnScreen() && frame.GetScreenRect() == kChosen; },
                           std::chrono::seconds(10));
        RunEventsFor(200);
        shown = GeometryOf(frame);
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(Text(shown), Text({kChosen, kTreeWidth, kUpperHeight}));
}

/// Whether the text of pane i fits its field, as the status bar draws it.
std::string FieldFault(wxStatusBar& status, int i) {
    wxRect field;
    status.GetFieldRect(i, field);
    const wxString text = status.GetStatusText(i);
    const wxSize extent = status.GetTextExtent(text);
    // The bar draws a field's text inside its border, a few pixels in.
    if (extent.x + 2 * 4 <= field.width && extent.y <= field.height && field.GetBottom() < status.GetClientSize().y) {
        return {};
    }
    return "pane " + std::to_string(i) + " \"" + text.utf8_string() + "\" needs " + std::to_string(extent.x) + "x" +
           std::to_string(extent.y) + " in " + std::to_string(field.width) + "x" + std::to_string(field.height) +
           " of a bar " + std::to_string(status.GetClientSize().y) + " high";
}

TEST(WindowGeometry, StatusPanesHoldTheirTexts) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    MessageRecorder messages;

    std::vector<std::string> faults;
    std::string prompt;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        auto& handler = *frame.GetEventHandler();
        // The largest texts of the item position and the score total, with open points.
        SendKXMessage(handler, WM_KX_SHOW_ITEM_POSITION, 0, (9999 << 16) | 9999);
        SendKXMessage(handler, WM_KX_SCORE_TOTAL_CHANGED, 9999, 999);
        // A highlighted menu entry puts its prompt in the first pane.
        wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, ID_FILE_NEW_WIZARD);
        highlight.SetEventObject(&frame);
        handler.ProcessEvent(highlight);
        wxStatusBar& bar = *frame.GetStatusBar();
        prompt = bar.GetStatusText(0).utf8_string();
        for (int i = 0; i < bar.GetFieldsCount(); ++i) {
            if (std::string fault = FieldFault(bar, i); !fault.empty()) faults.push_back(fault);
        }
    });

    EXPECT_EQ(status, 0);
    EXPECT_FALSE(prompt.empty());
    EXPECT_EQ(faults, std::vector<std::string>{});
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
