/*
 * Runs the authoring program in a forked child and drives its Web save once for each name, so that
 * the GUI application starts and ends apart from the calling test. The child reports through its
 * exit status alone.
 */
#include "authored_pages_for_test.h"

#include <sys/wait.h>
#include <unistd.h>

#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/output_dialogs_wx.h"
#include "shell/shell_gui_test_support.h"

namespace kx::testing {
namespace {

namespace fs = std::filesystem;

int RunAuthor(const fs::path& folder, const std::vector<std::string>& names) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    MessageRecorder messages;
    messages.answer = wxID_YES;  // the output summary, then the completion message
    const fs::path document = run.documents / "quiz.kxa";
    WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}}, MakePassingQuiz);
    bool written = true;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        for (const std::string& name : names) {
            ScriptedFileChoice dialogs(OutputFileChoice{PathText(folder) + "/", name});
            app.GetDocument()->SetOutputDialogs(&dialogs);
            RunMenuCommand(frame, ID_FILE_SAVE_AS_WEB);
            // For a page quiz.htm the structure file is quiz.csv in the same folder.
            const fs::path csv = folder / (fs::path(name).stem().string() + ".csv");
            // After a failed name, && skips the wait for the later ones.
            written = written && WaitUntil([&] { return fs::exists(folder / name) && fs::exists(csv); });
            // dialogs ends with this round of the loop, so the document must not keep its address.
            app.GetDocument()->SetOutputDialogs(nullptr);
        }
    });
    return status == 0 && written ? 0 : 1;
}

}  // namespace

bool WriteAuthoredPages(const fs::path& folder, const std::vector<std::string>& names) {
    const pid_t child = ::fork();
    // _exit leaves the child without running the exit handlers it inherited from the test.
    if (child == 0) ::_exit(RunAuthor(folder, names));
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace kx::testing
