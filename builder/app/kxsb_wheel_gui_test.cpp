// The mouse wheel over a list of the LOM dialog, opened through the metadata page of KXSBuilder
// under a virtual display: turned a notch each way with the pointer resting, no click, over the
// first list of the first page that has one, it leaves the list's entry as it was and goes on to
// the page, which scrolls with it where it can.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "gui/layout_check.h"
#include "gui/wheel_test_support.h"
#include "kxsb_gui_test_support.h"
#include "lom_package_for_test.h"
#include "shell/shell_test_support.h"

namespace kx::sb {
namespace {

using namespace guitest;
using kx::testing::Wheel;
using kx::testing::WheelsSeen;

/// The first shown, enabled list under window; null when there is none.
wxChoice* FirstList(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsShownOnScreen() || !child->IsEnabled()) continue;
        if (auto* list = dynamic_cast<wxChoice*>(child)) return list;
        if (wxChoice* inside = FirstList(*child)) return inside;
    }
    return nullptr;
}

/// Lets the program run until condition holds, at most limit; whether it holds.
bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < until) {
        wxYield();
        wxMilliSleep(10);
    }
    return condition();
}

/// What the wheel over the list did.
struct ListWheel {
    bool found = false;
    std::vector<std::string> shown;  ///< the list's entry before the turns and after each
    int pageWheels = 0;              ///< the turns that reached the page
    bool pageScrolled = false;       ///< the page scrolled, where it could
};

/// Goes through the tabs of the LOM dialog to the first list and turns the wheel over it.
ListWheel TurnWheelOverFirstList(wxDialog& dialog) {
    ListWheel result;
    auto* sheet = wxDynamicCast(dialog.FindWindow(4001), wxNotebook);
    if (sheet == nullptr) return result;
    wxChoice* list = nullptr;
    for (std::size_t tab = 0; tab < sheet->GetPageCount() && list == nullptr; ++tab) {
        sheet->SetSelection(tab);
        kx::testing::WaitUntilLaidOut(dialog);
        list = FirstList(*sheet->GetPage(tab));
    }
    wxWindow* page = list;
    while (page != nullptr && dynamic_cast<wxScrolledWindow*>(page) == nullptr) page = page->GetParent();
    if (list == nullptr || page == nullptr) return result;
    auto& scrolled = *dynamic_cast<wxScrolledWindow*>(page);
    result.found = true;
    WheelsSeen wheels(scrolled);
    const bool scrolls = scrolled.GetVirtualSize().y > scrolled.GetClientSize().y;
    const wxRect shown = list->GetScreenRect();
    result.shown.push_back(list->GetStringSelection().utf8_string());
    result.pageScrolled = !scrolls;
    for (const Wheel turn : {Wheel::towards, Wheel::away}) {
        const int seen = wheels.count;
        const int startY = scrolled.GetViewStart().y;
        if (!kx::testing::TurnWheelAt({shown.x + shown.width / 2, shown.y + shown.height / 2}, turn)) break;
        WaitFor([&] { return wheels.count > seen; }, std::chrono::seconds(5));
        if (wheels.count > seen) ++result.pageWheels;
        if (scrolls && turn == Wheel::towards) {
            result.pageScrolled = WaitFor([&] { return scrolled.GetViewStart().y != startY; }, std::chrono::seconds(5));
        }
        result.shown.push_back(list->GetStringSelection().utf8_string());
    }
    return result;
}

TEST(KxsbWheel, TheWheelOverAListOfTheLomDialogScrollsItsPageAndLeavesTheList) {
    kx::testing::RunFolder root("kxsb_wheel");
    const std::string zip = BuildLomPackage(root, std::string(KX_LOM_TESTDATA) + "/lom_course.xml", "course_lom.xml");
    kx::testing::ScopedEnv config("XDG_CONFIG_HOME", root.Sub("config").string());
    kx::testing::ScopedEnv tmp("TMPDIR", root.Sub("tmp").string());
    kx::testing::LayoutInspector dialogs;
    ListWheel wheel;
    dialogs.within = [&](wxDialog& dialog) { wheel = TurnWheelOverFirstList(dialog); };

    // The LOM dialog, opened from the organisation that carries the LOM file.
    bool previewed = false;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        previewed = PreviewOrganizationLom(*app.GetMainFrame());
    }), {zip});

    EXPECT_EQ(status, 0);
    ASSERT_TRUE(previewed);
    ASSERT_TRUE(wheel.found);
    ASSERT_EQ(wheel.shown.size(), 3U);
    EXPECT_EQ(wheel.shown[1], wheel.shown[0]);
    EXPECT_EQ(wheel.shown[2], wheel.shown[0]);
    EXPECT_EQ(wheel.pageWheels, 2);
    EXPECT_TRUE(wheel.pageScrolled);
}

}  // namespace
}  // namespace kx::sb

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
