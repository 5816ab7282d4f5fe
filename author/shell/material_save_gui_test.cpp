// 上書き保存 in the program as the author runs it: the material is written once, to the author's
// file; no recovery copy is written for the save, whose own order keeps the author's file whole.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "constants/framework_command_ids.h"
#include "gui/gui_test_support.h"
#include "shell/command_ids.h"
#include "shell/kx_author_wx_app.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::ProgramRun;


TEST(MaterialSave, OverwriteSaveOfAChangedMaterialWritesNoRecoveryCopy) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    testing::WriteDocumentWithItems(document, 3);
    const std::string before = testing::FileContents(document);
    // No look of the keeper's own comes within the case: a copy written is the save's.
    const testing::ScopedEnv keepLate("KX_RECOVERY_KEEP_SECONDS", "3600");
    testing::MessageRecorder recorder;
    unsigned long copiesWritten = 0;
    bool keeperDone = false;
    bool modified = true;
    run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::RunCommand(frame, ID_INSERT_LINE);
        testing::RunCommand(frame, ID_FILE_SAVE);
        modified = app.GetDocument()->IsModified();
        // Whatever the save handed the keeper is written by now (no idle moment came between to
        // drop it); the bound only ends a failure.
        RecoveryKeeper& keeper = app.GetRecoveryKeeper();
        static_cast<void>(keeper.WaitWritten(std::chrono::steady_clock::now() + std::chrono::seconds(60)));
        keeperDone = true;
        copiesWritten = keeper.Writes();
    });
    ASSERT_TRUE(keeperDone);
    EXPECT_TRUE(recorder.messages.empty()) << "a question came: " << ToUtf8(recorder.messages.front());
    EXPECT_FALSE(modified) << "上書き保存 did not save";
    EXPECT_NE(testing::FileContents(document), before) << "上書き保存 did not write the author's file";
    EXPECT_EQ(copiesWritten, 0U) << "a recovery copy of the material was written for the save";
}

}  // namespace
}  // namespace kx
