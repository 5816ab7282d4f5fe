#include "gui/gui_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/event.h>
#include <wx/init.h>
#include <wx/window.h>

#include <string>

namespace kx::testing {

void RunMenuCommand(wxWindow& window, int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(command);
}

bool IsMenuCommandEnabled(wxWindow& window, int id) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(&window);
    window.ProcessWindowEvent(update);
    return update.GetEnabled();
}

int RunEachCaseInItsOwnProcess(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(filter) != "*") return RUN_ALL_TESTS();
    int failed = 0;
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const std::string filter =
                std::string("--gtest_filter=") + suite.name() + "." + suite.GetTestInfo(t)->name();
            const pid_t child = ::fork();
            if (child == 0) {
                ::execl("/proc/self/exe", argv[0], filter.c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            int status = 0;
            if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
                WEXITSTATUS(status) != 0) {
                ++failed;
            }
        }
    }
    return failed == 0 ? 0 : 1;
}

int RunCasesInPlainApp(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 1;
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}

}  // namespace kx::testing
