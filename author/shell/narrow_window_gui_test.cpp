// The main window made smaller than its first size under a virtual display: the status bar keeps
// its prompt pane, the tools under the real pointer show their commands' prompts there, the
// tree, the form and the preview keep a usable size, and the tools a narrow bar moves into the
// toolkit's overflow menu are named there. Each case runs the program once, in a process of its
// own.
#include <gtest/gtest.h>

#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "gui/event_pump.h"
#include "gui/toolbar_overflow_test_support.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/screen_pixels_test_support.h"
#include "shell/under_view.h"
#include "shell/window_manager_test_support.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;
namespace fs = std::filesystem;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string SizeText(wxSize size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

/// Makes the main window size large and waits until its status bar and its panes have taken
/// the new size.
void ResizeFrame(CMainFrame& frame, wxSize size) {
    frame.SetSize(size);
    // A size below the window's least one gives the least one.
    const wxSize expected(std::max(size.x, frame.GetMinSize().x), std::max(size.y, frame.GetMinSize().y));
    WaitUntil([&] {
        const wxStatusBar* status = frame.GetStatusBar();
        return frame.GetSize() == expected && status->GetSize().x == frame.GetClientSize().x &&
               frame.GetUnderView()->GetSize().x == frame.GetClientSize().x;
    }, std::chrono::seconds(5));
    testing::Settle(frame);
}

/// The middle of the tool with id on the screen; (-1, -1) when it is not shown in a bar.
wxPoint ToolCentre(CMainFrame& frame, int id, wxToolBar** barOut) {
    for (wxWindow* child : frame.GetChildren()) {
        auto* bar = dynamic_cast<wxToolBar*>(child);
        if (bar == nullptr || bar->FindById(id) == nullptr) continue;
        void* item = testing::ToolkitToolItem(*bar, bar->GetToolPos(id));
        if (item == nullptr || !testing::ShownInBar(item)) return {-1, -1};
        GtkAllocation a{};
        gtk_widget_get_allocation(GTK_WIDGET(item), &a);
        *barOut = bar;
        return bar->ClientToScreen(wxPoint(a.x + a.width / 2, a.y + a.height / 2));
    }
    return {-1, -1};
}

TEST(NarrowWindow, ThePromptPaneStaysAndToolsShowTheirPromptsUnderThePointer) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    MessageRecorder messages;

    std::vector<std::string> faults;
    std::vector<std::string> prompts;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        wxStatusBar& bar = *frame.GetStatusBar();
        // Down to about the narrowest window the menu bar allows.
        for (const int width : {980, 720, 600}) {
            ResizeFrame(frame, wxSize(width, 520));
            const int barWidth = bar.GetClientSize().x;
            if (frame.GetSize().x != width) faults.push_back(std::to_string(width) + " wide: frame not resized");
            for (int pane = 0; pane < bar.GetFieldsCount(); ++pane) {
                wxRect field;
                bar.GetFieldRect(pane, field);
                // The prompt pane keeps about half the bar; every other pane shows.
                const int least = pane == 0 ? barWidth / 2 - 8 : 4;
                if (field.width < least || field.GetRight() > barWidth) {
                    faults.push_back(std::to_string(width) + " wide: pane " + std::to_string(pane) + " is " +
                                     std::to_string(field.x) + "+" + std::to_string(field.width) + " of " +
                                     std::to_string(barWidth));
                }
            }
        }
        // The first tools of the main bar under the real pointer, in a window narrower than the
        // first one.
        ResizeFrame(frame, wxSize(720, 520));
        wxUIActionSimulator mouse;
        for (const int id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_NEW_WIZARD}) {
            frame.ResetStatusText(true);
            const std::string idle = frame.GetStatusPaneText(0);
            wxToolBar* toolBar = nullptr;
            const wxPoint at = ToolCentre(frame, id, &toolBar);
            if (toolBar == nullptr) {
                prompts.push_back("(tool " + std::to_string(id) + " not in a bar)");
                continue;
            }
            mouse.MouseMove(at);
            WaitUntil([&] { return frame.GetStatusPaneText(0) != idle; }, std::chrono::seconds(5));
            prompts.push_back(frame.GetStatusBar()->GetStatusText(0).utf8_string());
            // Off the bars again, into the tree.
            mouse.MouseMove(frame.GetLeftView()->GetScreenRect().GetBottomRight() - wxSize(20, 20));
            WaitUntil([&] { return frame.GetStatusPaneText(0) == idle; }, std::chrono::seconds(5));
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(faults, std::vector<std::string>{});
    EXPECT_EQ(prompts, (std::vector<std::string>{U8(u8"新しい教材ファイルを作成します。"),
                                                 U8(u8"既存の教材ファイルを開きます。"),
                                                 U8(u8"作業中の教材ファイルを上書き保存します。"),
                                                 U8(u8"ウィザードで新規に教材ファイルを作成します。")}));
}

TEST(NarrowWindow, TheTreeTheFormAndThePreviewKeepAUsableSize) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    MessageRecorder messages;

    std::vector<std::string> faults;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        const auto* inner = dynamic_cast<wxSplitterWindow*>(frame.GetLeftView()->GetParent());
        ASSERT_NE(inner, nullptr);
        const struct {
            wxSize window;
        } kSizes[] = {{{980, 520}}, {{980, 440}}, {{640, 520}}, {{980, 700}}};
        for (const auto& row : kSizes) {
            ResizeFrame(frame, row.window);
            const wxSize tree = frame.GetLeftView()->GetSize();
            const wxSize form = inner->GetWindow2()->GetSize();
            const wxSize preview = frame.GetUnderView()->GetSize();
            // Room for a few rows of the tree, the form's first fields and a few lines of the page.
            if (tree.x < 120 || tree.y < 120 || form.x < 120 || form.y < 120 || preview.x < 120 || preview.y < 120) {
                faults.push_back(SizeText(row.window) + ": tree " + SizeText(tree) + ", form " + SizeText(form) +
                                 ", preview " + SizeText(preview));
            }
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST(NarrowWindow, TheToolsOfTheOverflowMenusAreNamed) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    MessageRecorder messages;

    int overflowed = 0;
    std::vector<std::string> unnamed;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        // As narrow as the menu bar lets the window be.
        frame.SetSize(480, 520);
        WaitUntil([&] {
            return frame.GetSize().x < 600 && frame.GetStatusBar()->GetSize().x == frame.GetClientSize().x;
        }, std::chrono::seconds(5));
        testing::Settle(frame);
        for (wxWindow* child : frame.GetChildren()) {
            auto* bar = dynamic_cast<wxToolBar*>(child);
            if (bar == nullptr) continue;
            const testing::OverflowLook look = testing::LookAtOverflowMenu(*bar);
            overflowed += look.overflowed;
            unnamed.insert(unnamed.end(), look.unnamed.begin(), look.unnamed.end());
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_GT(overflowed, 10);  // the window is narrow enough to send tools of each bar there
    EXPECT_EQ(unnamed, std::vector<std::string>{});
}

/// Makes the main window width pixels wide as the author does, by dragging the bottom right
/// corner of its frame with the pointer, and waits until the window has taken the new width.
void DragFrameToWidth(CMainFrame& frame, int width) {
    const wxPoint clientEnd = frame.GetStatusBar()->GetScreenRect().GetBottomRight();
    const wxPoint corner(clientEnd.x + 1, clientEnd.y + 3);  // on the window manager's border
    const int dx = width - frame.GetClientSize().x;
    wxUIActionSimulator pointer;
    pointer.MouseMove(corner);
    RunEventsFor(200);
    pointer.MouseDown();
    RunEventsFor(200);
    for (int step = 1; step <= 8; ++step) {
        pointer.MouseMove(corner + wxSize(dx * step / 8, 0));
        RunEventsFor(50);
    }
    RunEventsFor(200);
    pointer.MouseUp();
    WaitUntil([&] { return frame.GetClientSize().x == width; }, std::chrono::seconds(5));
    testing::Settle(frame);
}

/// The tools the toolkit shows in a bar outside the part of the bar the window shows: each tool
/// stands there or in the bar's overflow menu, which a bar that is too narrow has.
std::vector<std::string> LostTools(CMainFrame& frame) {
    const std::string width = std::to_string(frame.GetSize().x);
    std::vector<std::string> lost;
    for (wxWindow* child : frame.GetChildren()) {
        auto* bar = dynamic_cast<wxToolBar*>(child);
        if (bar == nullptr) continue;
        // What of the bar the window shows, in the bar's own coordinates.
        const int seen = frame.GetClientSize().x - bar->GetPosition().x;
        for (size_t pos = 0; pos < bar->GetToolsCount(); ++pos) {
            const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(pos));
            if (tool == nullptr || tool->IsSeparator()) continue;
            void* item = testing::ToolkitToolItem(*bar, static_cast<int>(pos));
            if (item == nullptr || !testing::ShownInBar(item)) continue;  // in the overflow menu
            GtkAllocation a{};
            gtk_widget_get_allocation(GTK_WIDGET(item), &a);
            if (a.x + a.width > seen || a.x + a.width > bar->GetClientSize().x) {
                lost.push_back(width + " wide: tool " + std::to_string(tool->GetId()) + " at " + std::to_string(a.x) +
                               "+" + std::to_string(a.width) + " of " + std::to_string(seen) + " (bar " +
                               std::to_string(bar->GetClientSize().x) + ")");
            }
        }
    }
    return lost;
}

/// A tool the toolkit shows in a bar stands inside the part of the bar the window shows; any
/// other is in the bar's overflow menu.
TEST(NarrowWindow, EveryToolStandsInItsBarOrInItsOverflowMenu) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    MessageRecorder messages;

    std::vector<std::string> lost;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        // Every few pixels about the widths where the bars begin to overflow.
        for (const int width : {980, 720, 660, 650, 640, 636, 632, 628, 624, 620, 616, 610, 600}) {
            ResizeFrame(frame, wxSize(width, 520));
            for (std::string& tool : LostTools(frame)) lost.push_back(std::move(tool));
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(lost, std::vector<std::string>{});
}

/// What a program run shows of its bars: the client width and the bars' pixels on the screen
/// as far as the window shows them (empty when the run or the screen could not be read).
struct BarsSeen {
    int width = 0;
    std::vector<unsigned char> pixels;
};

/// Runs the program in a process of its own under a window manager, its window opening at the
/// kept width (0: at the first window's own size), then dragged to each of drags in turn; and
/// reads its bars at the end.
BarsSeen BarsAfterDrags(int keptWidth, const std::vector<int>& drags) {
    const fs::path out = fs::temp_directory_path() / ("kx_bars_" + std::to_string(::getpid()) + ".bin");
    const pid_t child = ::fork();
    if (child == 0) {
        // The run's folders and the window manager go before the process ends without its
        // clean-up (_exit, as a fork's copy must).
        const bool done = [&] {
            ProgramRun run;
            MakeProgramFolder(run.program);
            if (keptWidth > 0) testing::KeepWindowPlace(40, 40, 40 + keptWidth, 40 + 600);
            testing::ScopedWindowManager windowManager;
            BarsSeen seen;
            const int status = run.Start({}, [&](ObservedApp& app) {
                CMainFrame& frame = *app.GetMainFrame();
                testing::WaitForPreview(frame);
                for (const int to : drags) DragFrameToWidth(frame, to);
                RunEventsFor(300);
                seen.width = frame.GetClientSize().x;
                // The client area ends above the status bar.
                const wxRect status = frame.GetStatusBar()->GetScreenRect();
                const wxRect client(wxPoint(status.x, status.y - frame.GetClientSize().y), frame.GetClientSize());
                // From the top of the window's client area down to the tree, below the last bar.
                const wxRect bars(client.GetTopLeft(),
                                  wxSize(client.width, frame.GetLeftView()->GetScreenPosition().y - client.y));
                seen.pixels = testing::ScreenPixels(bars.Intersect(client));
            });
            std::ofstream file(out, std::ios::binary);
            file.write(reinterpret_cast<const char*>(&seen.width), sizeof seen.width);
            file.write(reinterpret_cast<const char*>(seen.pixels.data()), static_cast<std::streamsize>(seen.pixels.size()));
            file.close();
            return windowManager.Running() && status == 0 && file;
        }();
        ::_exit(done ? 0 : 1);
    }
    int childStatus = 0;
    BarsSeen seen;
    if (child < 0 || ::waitpid(child, &childStatus, 0) != child || !WIFEXITED(childStatus) ||
        WEXITSTATUS(childStatus) != 0) {
        fs::remove(out);
        return seen;
    }
    std::ifstream file(out, std::ios::binary);
    file.read(reinterpret_cast<char*>(&seen.width), sizeof seen.width);
    seen.pixels.assign(std::istreambuf_iterator<char>(file), {});
    file.close();
    fs::remove(out);
    return seen;
}

/// The same when the author narrows the window by dragging its frame's corner under a window
/// manager, from its first size or from a wider one: the bars then show what they show when
/// the window opens at that width (the tools that went into the overflow menu gone from the
/// bar, the menu's arrow there).
TEST(NarrowWindow, BarsNarrowedByADragShowWhatTheyShowWhenOpenedThatWide) {
    const BarsSeen opened = BarsAfterDrags(620, {});
    ASSERT_FALSE(opened.pixels.empty());
    ASSERT_GE(opened.width, 600);
    ASSERT_LE(opened.width, 640);
    for (const std::vector<int>& drags : {std::vector<int>{opened.width}, std::vector<int>{1200, opened.width}}) {
        SCOPED_TRACE("dragged to " + std::to_string(drags.front()) + " first");
        const BarsSeen dragged = BarsAfterDrags(0, drags);
        EXPECT_EQ(dragged.width, opened.width);
        EXPECT_TRUE(dragged.pixels == opened.pixels);
    }
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
