#include "shell/shell_gui_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/log.h>
#include <wx/msgdlg.h>

#include <fstream>
#include <sstream>

#include "shell/shell_utilities_wx.h"
#include "text/cp932.h"
#include "shell/wx_text.h"

namespace kx::testing {

int MessageRecorder::Enter(wxDialog* dialog) {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        messages.push_back(FromWx(box->GetMessage()));
    } else {
        messages.push_back("(dialog) " + FromWx(dialog->GetTitle()));
    }
    windowsAtMessage.push_back(wxTopLevelWindows.size());
    return answer;
}

bool ObservedApp::OnInit() {
    delete wxLog::SetActiveTarget(new wxLogStderr);
    const bool initialised = KXAuthorWxApp::OnInit();
    frameAfterInit_ = GetMainFrame() != nullptr && !wxPendingDelete.Member(GetMainFrame());
    if (initialised && GetMainFrame() != nullptr) {
        CallAfter([this] {
            if (running_) running_(*this);
            if (GetMainFrame() != nullptr) GetMainFrame()->Close(true);
        });
    }
    return initialised;
}

int ProgramRun::Start(std::vector<std::string> arguments, std::function<void(ObservedApp&)> running) {
    auto* app = new ObservedApp(std::move(running), frameAfterInit);
    app->SetProgramFolder(program.string());
    app->SetArguments(arguments);
    wxApp::SetInstance(app);
    std::vector<std::string> texts = {"KXAuthor"};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& t : texts) argv.push_back(t.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(texts.size());
    return wxEntry(argc, argv.data());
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

bool WaitUntil(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        WaitWithMessages(20);
    }
    return true;
}

void RunCommand(CMainFrame& frame, int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(command);
}

bool IsCommandEnabled(CMainFrame& frame, int id) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(&frame);
    frame.ProcessWindowEvent(update);
    return update.GetEnabled();
}

std::string PreviewPage(ObservedApp& app) {
    std::ifstream in(std::filesystem::path(ToUtf8(app.GetAppState()->GetPreviewFilePath())), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kx::testing
