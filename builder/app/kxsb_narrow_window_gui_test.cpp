// KXSBuilder's main window under a virtual display, made small by the author: the sashes dragged
// with the real pointer to each edge of the window, and the window made smaller, leave each of
// the three panes a usable size; the tools a narrow bar moves into the toolkit's overflow menu
// are named there. Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/splitter.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "form_views.h"
#include "gui/event_pump.h"
#include "gui/toolbar_overflow_test_support.h"
#include "kxsb_gui_test_support.h"
#include "main_frame.h"
#include "organization_view.h"
#include "resource_pages.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"

namespace kx::sb {
namespace {

using namespace guitest;
using testing::WaitUntil;

/// The folders and settings of one run.
struct BuilderRun {
    testing::RunFolder root{"kxsb_narrow"};
    testing::ScopedEnv config{"XDG_CONFIG_HOME", root.Sub("config").string()};
    testing::ScopedEnv tmp{"TMPDIR", root.Sub("tmp").string()};
};

std::string SizeText(wxSize size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

/// Makes the inside of the main window size large (or the least it may be), what the author sees
/// within the window manager's frame, and waits until its panes have taken the new size.
void ResizeFrame(CMainFrame& frame, wxSize size) {
    frame.SetClientSize(size);
    const wxSize least = frame.GetMinClientSize();
    const wxSize expected(std::max(size.x, least.x), std::max(size.y, least.y));
    auto* outer = dynamic_cast<wxSplitterWindow*>(frame.GetOrganizationView()->GetParent());
    WaitUntil([&] { return frame.GetClientSize() == expected && outer->GetSize() == frame.GetClientSize(); },
              std::chrono::seconds(5));
    RunEventsFor(200);
}

/// Waits until the window is on the screen and laid out.
void ShowOnScreen(wxWindow& window) {
    WaitUntil([&] { return window.IsShownOnScreen(); });
    RunEventsFor(300);
}

/// Drags the sash of splitter with the real pointer to offset (client coordinates along the
/// split; negative counts from the far edge) and lets it go.
void DragSash(wxSplitterWindow& splitter, int offset) {
    const bool vertical = splitter.GetSplitMode() == wxSPLIT_VERTICAL;
    const wxSize size = splitter.GetClientSize();
    const int length = vertical ? size.x : size.y;
    const int across = (vertical ? size.y : size.x) / 2;
    const int sash = splitter.GetSashPosition() + splitter.GetSashSize() / 2;
    const int target = offset >= 0 ? offset : length + offset;
    const wxPoint from = splitter.ClientToScreen(vertical ? wxPoint(sash, across) : wxPoint(across, sash));
    const wxPoint to = splitter.ClientToScreen(vertical ? wxPoint(target, across) : wxPoint(across, target));
    wxUIActionSimulator mouse;
    mouse.MouseMove(from);
    WaitUntil([&] { return wxGetMousePosition() == from; }, std::chrono::seconds(5));
    mouse.MouseDown();
    testing::SlideMouse(mouse, from, to);
    mouse.MouseUp();
    RunEventsFor(200);
}

TEST(KxsbNarrowWindow, NoPaneIsDraggedOrShrunkBelowAUsableSize) {
    BuilderRun run;
    std::vector<std::string> faults;
    int looked = 0;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        CMainFrame& frame = *app.GetMainFrame();
        frame.Raise();
        ShowOnScreen(frame);
        auto* outer = dynamic_cast<wxSplitterWindow*>(frame.GetOrganizationView()->GetParent());
        auto* inner = dynamic_cast<wxSplitterWindow*>(frame.GetResourceView()->GetParent());
        ASSERT_NE(outer, nullptr);
        ASSERT_NE(inner, nullptr);
        // The organisation's width, the right-hand panes' width, the property's and the
        // resources' heights.
        const auto extents = [&] {
            return std::array<int, 4>{frame.GetOrganizationView()->GetSize().x, inner->GetSize().x,
                                      frame.GetPropertyView()->GetSize().y, frame.GetResourceView()->GetSize().y};
        };
        const auto look = [&](const std::string& step) {
            ++looked;
            const std::array<int, 4> now = extents();
            // Room for a few rows of the tree, the page's first fields and a few resource rows.
            if (*std::min_element(now.begin(), now.end()) < 120) {
                faults.push_back(step + ": organization " + std::to_string(now[0]) + " wide, property and resource " +
                                 std::to_string(now[1]) + " wide, property " + std::to_string(now[2]) +
                                 " high, resource " + std::to_string(now[3]) + " high");
            }
        };
        // Each sash to each edge of its splitter, at the start size: the pane it shrinks stops at
        // its least size (which shows that the drag took).
        const struct {
            const char* name;
            bool outerSash;
            int offset;
            int shrunk;  // the extent the drag shrinks
        } kDrags[] = {{"organization to the left edge", true, 1, 0},
                      {"organization to the right edge", true, -1, 1},
                      {"property to the top edge", false, 1, 2},
                      {"property to the bottom edge", false, -1, 3}};
        for (const auto& drag : kDrags) {
            DragSash(drag.outerSash ? *outer : *inner, drag.offset);
            look(drag.name);
            const int shrunk = extents()[static_cast<std::size_t>(drag.shrunk)];
            if (shrunk > 130) faults.push_back(std::string(drag.name) + ": not dragged (" + std::to_string(shrunk) + ")");
        }
        // Then a smaller window, with the sashes where the author left them.
        for (const wxSize size : {wxSize(520, 420), wxSize(420, 360)}) {
            ResizeFrame(frame, size);
            look("window " + SizeText(frame.GetClientSize()));
        }
    }), {});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(looked, 6);
    EXPECT_EQ(faults, std::vector<std::string>{});
}

TEST(KxsbNarrowWindow, TheToolsOfTheOverflowMenuAreNamed) {
    BuilderRun run;
    testing::OverflowLook look;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ShowOnScreen(frame);
        // As narrow as the menu bar lets the window be.
        ResizeFrame(frame, wxSize(120, 360));
        look = testing::LookAtOverflowMenu(*frame.GetToolBar());
    }), {});
    EXPECT_EQ(status, 0);
    EXPECT_GT(look.overflowed, 0);  // the window is narrow enough to send tools there
    EXPECT_EQ(look.unnamed, std::vector<std::string>{});
}

}  // namespace
}  // namespace kx::sb

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
