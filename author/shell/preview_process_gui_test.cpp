// The preview when the browser's web process ends under a load (a crash, or the system ending
// it): the busy time ends, the tree is the author's again and the page comes back, drawn by a
// new process. The program runs once, in a process of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <wx/webview.h>

#include <filesystem>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/under_view.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MessageRecorder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;

TEST(PreviewProcess, AWebProcessThatEndsUnderALoadGivesTheTreeBackAndThePageComesBack) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "preview.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_UNIT, 1, "A"}, {ITEM_QUESTION, 1, ""}});
    MessageRecorder messages;

    bool hadBrowser = false, busyWhileStopped = false, treeBackAfterEnd = false, pageBack = false;
    bool nextChangeShown = false;
    std::size_t processes = 0;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        wxWebView* browser = frame.GetUnderView()->GetBrowser();
        hadBrowser = browser != nullptr;
        if (!hadBrowser) return;
        const std::vector<int> before = testing::PreviewWebProcesses();
        processes = before.size();
        if (before.empty()) return;

        // The process stands still, so the load a change asks for cannot end; then it goes.
        for (const int pid : before) ::kill(pid, SIGSTOP);
        testing::RunCommand(frame, ID_VIEW_FIT_TO_TREE);
        busyWhileStopped = frame.m_pApp->m_bPreviewBusy != 0 && !frame.GetLeftView()->IsEnabled();
        for (const int pid : before) ::kill(pid, SIGKILL);

        treeBackAfterEnd = WaitUntil([&] { return frame.m_pApp->m_bPreviewBusy == 0 && frame.GetLeftView()->IsEnabled(); },
                                     std::chrono::seconds(60));
        pageBack = WaitUntil([&] { return browser->GetCurrentURL().utf8_string().find(".htm") != std::string::npos &&
                                          !browser->IsBusy() && frame.m_pApp->m_bPreviewBusy == 0; },
                             std::chrono::seconds(60));

        // The next change is shown as usual.
        const wxString urlBefore = browser->GetCurrentURL();
        testing::RunCommand(frame, ID_VIEW_FIT_TO_TREE);
        testing::WaitForPreview(frame);
        nextChangeShown = frame.m_pApp->m_bPreviewBusy == 0 && browser->GetCurrentURL() != urlBefore &&
                          frame.GetLeftView()->IsEnabled();
    });

    EXPECT_EQ(status, 0);
    ASSERT_TRUE(hadBrowser);
    ASSERT_GE(processes, 1u);
    EXPECT_TRUE(busyWhileStopped);
    EXPECT_TRUE(treeBackAfterEnd);
    EXPECT_TRUE(pageBack);
    EXPECT_TRUE(nextChangeShown);
    EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
