// The preview when the browser's web process ends under a load (a crash, or the system ending
// it), or never ends a load: the busy time ends, and the page comes back, drawn by a new process.
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <wx/webview.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "gui/event_pump.h"
#include "shell/command_ids.h"
#include "gui/fake_input_test_support.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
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

TEST(PreviewProcess, AWebProcessThatEndsUnderALoadEndsTheBusyTimeAndThePageComesBack) {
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
        busyWhileStopped = frame.m_pApp->m_bPreviewBusy != 0;
        for (const int pid : before) ::kill(pid, SIGKILL);

        treeBackAfterEnd = WaitUntil([&] { return frame.m_pApp->m_bPreviewBusy == 0; }, std::chrono::seconds(60));
        pageBack = WaitUntil([&] { return browser->GetCurrentURL().utf8_string().find(".htm") != std::string::npos &&
                                          !browser->IsBusy() && frame.m_pApp->m_bPreviewBusy == 0; },
                             std::chrono::seconds(60));

        // The next change is shown as usual.
        const wxString urlBefore = browser->GetCurrentURL();
        testing::RunCommand(frame, ID_VIEW_FIT_TO_TREE);
        testing::WaitForPreview(frame);
        nextChangeShown = frame.m_pApp->m_bPreviewBusy == 0 && browser->GetCurrentURL() != urlBefore;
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

/// What the program writes to its standard error while it runs: the descriptor goes to a file
/// until the object ends.
class StandardErrorCapture {
public:
    explicit StandardErrorCapture(fs::path file) : m_file(std::move(file)) {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StandardErrorCapture() { Stop(); }
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    /// The standard error back where it was; what was written meanwhile.
    std::string Stop() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        std::ifstream in(m_file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    fs::path m_file;
    int m_saved = -1;
};

TEST(PreviewProcess, TheBrowserProcessOfAStartLivesOnPastTheFirstPages) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "preview.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_UNIT, 1, "A"}, {ITEM_QUESTION, 1, ""}});
    MessageRecorder messages;
    StandardErrorCapture capture(run.documents / "stderr.txt");

    std::vector<int> atFirstPage, later;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        atFirstPage = testing::PreviewWebProcesses();
        // A change of item and its page, then the seconds in which the process used to end.
        testing::RunCommand(frame, ID_VIEW_FIT_TO_TREE);
        testing::WaitForPreview(frame);
        RunEventsFor(4000);
        later = testing::PreviewWebProcesses();
    });
    const std::string written = capture.Stop();

    EXPECT_EQ(status, 0);
    EXPECT_EQ(written.find("ended unexpectedly"), std::string::npos) << written;
    EXPECT_FALSE(atFirstPage.empty());
    EXPECT_EQ(later, atFirstPage);
    EXPECT_TRUE(messages.messages.empty());
}

// A page whose load never ends (the preview's web processes held still for good), in a material
// opened from the recent list: the tree takes its keys meanwhile (Down steps at once), and at
// the load's bound the busy time ends, so that the item commands are the author's again. The
// other material, opened then, loads its page in a new process: the old one, still held, is
// ended. (The tree stayed disabled for good, in that material and in every one opened after it.)
TEST(PreviewProcess, APageThatNeverLoadsEndsItsBusyTimeAtItsBoundAndTheNextMaterialLoadsAfresh) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const std::vector<fs::path> materials = {run.documents / "first.kxa", run.documents / "other.kxa"};
    for (const fs::path& material : materials) {
        testing::WriteDocumentWithNodes(material, std::vector<NodeSpec>(4, {ITEM_QUESTION, 1, ""}));
    }
    MessageRecorder messages;
    StandardErrorCapture capture(run.documents / "stderr.txt");
    bool held = false, steppedWhileHeld = false, busyEnded = false, commandsBack = false, otherLoaded = false;
    bool oldProcessEnded = false;
    const int status = run.Start({materials[0].string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        app.GetAppState()->AddToRecentFileList(materials[1].string());
        app.GetAppState()->AddToRecentFileList(materials[0].string());
        frame.ShowRecentFiles();
        testing::WaitForPreview(frame);
        const std::vector<int> stopped = testing::PreviewWebProcesses();
        testing::SlowPreview slow;
        tree.SelectItem(tree.TreeItemFromIndex(1));
        held = slow.Holds() && frame.m_pApp->m_bPreviewBusy != 0;
        // Meanwhile the tree is the author's.
        frame.Raise();
        tree.SetFocus();
        if (testing::WaitUntil([&] { return frame.IsActive() && testing::FocusIn(&tree); })) {
            testing::FakeKeys({testing::KEY_DOWN});
            steppedWhileHeld = WaitUntil([&] { return testing::SelectedIndex(tree) == 2; }, std::chrono::seconds(10)) &&
                               frame.m_pApp->m_bPreviewBusy != 0;
        }
        busyEnded = WaitUntil([&] { return frame.m_pApp->m_bPreviewBusy == 0; }, std::chrono::seconds(40));
        commandsBack = frame.IsItemCommandEnabled(ID_INSERT_SENTENCE);
        // The other material, its page loaded in a new process while the old one is still held.
        testing::RunCommand(frame, ID_FILE_MRU_FILE1 + 1);
        otherLoaded = WaitUntil([&] { return frame.GetTitle().Contains("other") && frame.m_pApp->m_bPreviewBusy == 0; },
                                std::chrono::seconds(40));
        oldProcessEnded = WaitUntil([&] {
            return std::none_of(stopped.begin(), stopped.end(), [](int pid) {
                const auto stat = testing::ReadProcessStat(fs::path("/proc") / std::to_string(pid) / "stat");
                return stat && !stat->fields.empty() && stat->fields[0] != "Z";
            });
        }, std::chrono::seconds(10));
    });
    const std::string written = capture.Stop();

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(held);
    EXPECT_TRUE(steppedWhileHeld);
    EXPECT_TRUE(busyEnded);
    EXPECT_TRUE(commandsBack);
    EXPECT_TRUE(otherLoaded);
    EXPECT_TRUE(oldProcessEnded);
    EXPECT_NE(written.find("did not load within its bound"), std::string::npos) << written;
    EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
