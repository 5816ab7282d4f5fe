// Every dialog of KXSBuilder opened through the program's own commands under a virtual display:
// each shown control at least its best size and inside its parent's client area. The dialogs
// are closed with their Cancel buttons, so nothing is imported.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "authored_pages_for_test.h"
#include "constants/framework_command_ids.h"
#include "gui/layout_check.h"
#include "kxsb_constants.h"
#include "kxsb_gui_test_support.h"
#include "main_frame.h"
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

}  // namespace
}  // namespace kx::sb

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
