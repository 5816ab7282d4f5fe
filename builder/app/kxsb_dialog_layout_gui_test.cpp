// Every dialog of KXSBuilder opened through the program's own commands under a virtual display:
// each shown control at least its best size and inside its parent's client area. The dialogs
// are closed with their Cancel buttons, so nothing is imported.
#include <gtest/gtest.h>

#include <wx/notebook.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "authored_pages_for_test.h"
#include "bitmap_push_button.h"
#include "constants/framework_command_ids.h"
#include "form_views.h"
#include "gui/layout_check.h"
#include "kxsb_constants.h"
#include "kxsb_gui_test_support.h"
#include "lom_package_for_test.h"
#include "main_frame.h"
#include "organization_view.h"
#include "property_pages.h"
#include "path/path_codec.h"
#include "shell/shell_test_support.h"

namespace kx::sb {
namespace {

namespace fs = std::filesystem;
using namespace guitest;

TEST(KxsbDialogLayout, TheImportDialogAndTheAboutBoxShowTheirControlsWhole) {
    testing::RunFolder root("kxsb_layout");
    const fs::path pages = root.Sub("pages");
    ASSERT_TRUE(testing::WriteAuthoredPages(pages, {"quiz1.htm", "quiz2.htm"}));
    testing::ScopedEnv config("XDG_CONFIG_HOME", root.Sub("config").string());
    testing::ScopedEnv tmp("TMPDIR", root.Sub("tmp").string());
    ScriptedDialogs dialogs;
    for (const char* name : {"quiz1.htm", "quiz2.htm"}) dialogs.pages.push_back(PathText(pages / name));
    testing::LayoutInspector inspector;

    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        app.SetDialogs(dialogs);
        CMainFrame& frame = *app.GetMainFrame();
        kx::testing::RunMenuCommand(frame, ID_FILE_IMPORT);
        kx::testing::RunMenuCommand(frame, ID_APP_ABOUT);
    }), {});

    EXPECT_EQ(status, 0);
    EXPECT_EQ(inspector.seen.size(), 2u);
    EXPECT_EQ(inspector.Report(), "");
}

/// The LOM dialog's next tab, as the author clicks it; false on the last one.
bool NextLomTab(wxDialog& dialog) {
    auto* sheet = wxDynamicCast(dialog.FindWindow(4001), wxNotebook);
    if (sheet == nullptr || sheet->GetSelection() + 1 >= static_cast<int>(sheet->GetPageCount())) return false;
    sheet->SetSelection(static_cast<std::size_t>(sheet->GetSelection() + 1));
    return true;
}

TEST(KxsbDialogLayout, TheLomDialogShowsTheControlsOfEveryTabWhole) {
    testing::RunFolder root("kxsb_layout_lom");
    const std::string zip = BuildLomPackage(root, std::string(KX_LOM_TESTDATA) + "/lom_course.xml", "course_lom.xml");
    testing::ScopedEnv config("XDG_CONFIG_HOME", root.Sub("config").string());
    testing::ScopedEnv tmp("TMPDIR", root.Sub("tmp").string());
    testing::LayoutInspector inspector;
    inspector.pages = NextLomTab;

    // The metadata page's preview button of the organisation that carries the LOM file.
    bool previewed = false;
    const int status = StartBuilder(new ObservedBuilder([&](ObservedBuilder& app) {
        previewed = PreviewOrganizationLom(*app.GetMainFrame());
    }), {zip});

    EXPECT_EQ(status, 0);
    ASSERT_TRUE(previewed);
    // Every tab was looked at: one for each of the nine categories of the metadata.
    EXPECT_EQ(inspector.seen.size(), 9u);
    EXPECT_EQ(inspector.Report(), "");
}

}  // namespace
}  // namespace kx::sb

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
