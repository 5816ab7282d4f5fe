// A click beside the tooltip of the organisation tree under a virtual display: the pointer rests
// on an item whose label is too long for the pane until its tooltip shows, then moves to the row
// below and clicks at once; the first click selects that row. The program runs once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "builder_test_support.h"
#include "gui/tooltip_click_test_support.h"
#include "kxsb_constants.h"
#include "kxsb_gui_test_support.h"
#include "main_frame.h"
#include "organization_view.h"
#include "path/path_codec.h"
#include "shell/shell_gui_test_support.h"

namespace kx::sb {
namespace {

using namespace guitest;

/// A package whose first item's identifier makes a label wider than the pane may grow.
std::string LongItemManifest(const std::string& identifier) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="M1" version="1.2" xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
          xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2">
 <organizations default="ORG1">
  <organization identifier="ORG1" structure="hierarchical">
   <title>Course</title>
   <item identifier=")" + identifier + R"("><title>Long</title></item>
   <item identifier="S_NEXT"><title>Next</title></item>
  </organization>
 </organizations>
 <resources/>
</manifest>
)";
}

/// The row of item on the screen, once the tree shows it.
wxRect RowOnScreen(wxTreeCtrl& tree, const wxTreeItemId& item) {
    tree.EnsureVisible(item);
    wxRect row;
    testing::WaitUntil([&] {
        return tree.GetBoundingRect(item, row, true) && row.GetTop() >= 0 &&
               row.GetBottom() < tree.GetClientSize().GetHeight();
    });
    return wxRect(tree.ClientToScreen(row.GetPosition()), row.GetSize());
}

TEST(KxsbToolTipClicks, TheTreeRowBelowALongLabelTakesTheFirstClick) {
    testing::RunFolder root("kxsb");
    testing::ScopedEnv config("XDG_CONFIG_HOME", root.Sub("config").string());
    testing::ScopedEnv tmp("TMPDIR", root.Sub("tmp").string());
    const std::string identifier = "S" + std::string(400, '1');
    const std::string longLabel = reinterpret_cast<const char*>(u8"アイテム [") + identifier + "]";
    const std::string nextLabel = reinterpret_cast<const char*>(u8"アイテム [S_NEXT]");
    const std::string zip = PathText(root.Sub("in")) + "/package.zip";
    kx::test::WriteZip(zip, {{"imsmanifest.xml", LongItemManifest(identifier)}});
    ScriptedDialogs dialogs;
    dialogs.openPath = zip;
    DialogDriver driver;

    testing::ToolTipClick click;
    std::string selectedBefore, selectedAfter;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        testing::RunMenuCommand(frame, ID_FILE_OPEN);
        wxTreeCtrl& tree = *frame.GetOrganizationView();
        const wxTreeItemId longItem = FindTreeItem(tree, longLabel);
        const wxTreeItemId nextItem = FindTreeItem(tree, nextLabel);
        if (!longItem.IsOk() || !nextItem.IsOk()) return;
        frame.Raise();
        const auto selected = [&tree] {
            const wxTreeItemId item = tree.GetSelection();
            return item.IsOk() ? tree.GetItemText(item).utf8_string() : std::string();
        };
        selectedBefore = selected();
        const wxRect row = RowOnScreen(tree, longItem);
        click = testing::ClickBesideToolTip({row.x + std::min(8, row.width / 2), row.y + row.height / 2}, longLabel,
                                            RowOnScreen(tree, nextItem));
        testing::WaitUntil([&] { return selected() == nextLabel; }, std::chrono::seconds(10));
        selectedAfter = selected();
    }), {});
    EXPECT_EQ(status, 0);
    for (const std::string& m : driver.messages) ADD_FAILURE() << "message box: " << m;
    EXPECT_NE(selectedBefore, nextLabel);
    ASSERT_TRUE(click.tipShown);
    EXPECT_EQ(selectedAfter, nextLabel) << "clicked at " << click.at.x << "," << click.at.y
                                        << (click.tipOverTarget ? " under the tooltip" : "");
}

}  // namespace
}  // namespace kx::sb

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
