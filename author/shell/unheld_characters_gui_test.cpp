// Names and texts that code page 932, the program's text encoding, cannot hold, in the running
// program: a file name chosen in the save, open or Web page dialog, or given on the command
// line, is refused with a message naming the characters and nothing is written or opened; a
// tree label typed with such characters keeps '?' for them and the author is told which, in the
// main window's notice bar. The
// file dialogs are answered by a hook that fills in the name (a native dialog cannot be used at
// a virtual display). Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/treectrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/output_dialogs_wx.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::FileDialogAnswers;
using testing::MessageRecorder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::RunMenuCommand;

const fs::path kResume = fs::path(reinterpret_cast<const char*>(u8"résumé.kxa"));

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// True when text is the refusal of a name that holds "é".
bool RefusesResume(const std::string& text) { return text.find("(U+00E9)") != std::string::npos; }

TEST(UnheldCharacters, FileNamesTheProgramCannotHoldAreRefusedAtTheDialog) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    testing::WriteDocumentWithItems(document, 3);
    // A file of the name "r?sum?.kxa" that the refused name would have replaced.
    const fs::path other = run.documents / "r?sum?.kxa";
    { std::ofstream(other) << "keep"; }
    FileDialogAnswers dialogs;
    dialogs.path = run.documents / kResume;

    std::vector<std::string> afterSave, afterOpen;
    std::string pathAfterSave, pathAfterOpen;
    bool exportChosen = true;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        RunMenuCommand(frame, ID_FILE_SAVE_AS);
        afterSave = dialogs.messages;
        pathAfterSave = doc.GetPathName();

        dialogs.messages.clear();
        fs::copy_file(document, run.documents / kResume);  // a file of that name does exist
        RunMenuCommand(frame, ID_FILE_OPEN);
        afterOpen = dialogs.messages;
        pathAfterOpen = doc.GetPathName();

        // The Web page's file dialog refuses the name the same way.
        dialogs.messages.clear();
        dialogs.path = run.documents / reinterpret_cast<const char*>(u8"résumé.htm");
        WxOutputDialogs output;
        exportChosen = output.ChooseOutputFile(OutputFileRequest{.title = "t", .initialFolder = PathText(run.documents),
                                                                 .fileName = "a.htm", .defaultExtension = "htm",
                                                                 .filter = "*.htm|*.htm", .otherFolders = {}})
                           .has_value();
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(afterSave.size(), 2u);
    EXPECT_EQ(afterSave[0], "(file dialog)");
    EXPECT_TRUE(RefusesResume(afterSave[1])) << afterSave[1];
    EXPECT_EQ(pathAfterSave, PathText(document));
    EXPECT_EQ(ReadFile(other), "keep");
    // Nothing was written beside: the document, the kept file and the copy made for the open.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.documents)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.kxa", "r?sum?.kxa", kResume.string()}));

    ASSERT_EQ(afterOpen.size(), 2u);
    EXPECT_TRUE(RefusesResume(afterOpen[1]));
    EXPECT_EQ(pathAfterOpen, PathText(document));  // the open material stays

    EXPECT_FALSE(exportChosen);
}

TEST(UnheldCharacters, ADocumentNamedOnTheCommandLineIsRefusedWithItsReason) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / kResume;
    testing::WriteDocumentWithItems(document, 3);
    MessageRecorder messages;
    std::size_t items = 0;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        items = app.GetDocument()->m_items.size();
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(RefusesResume(messages.messages[0])) << messages.messages[0];
    EXPECT_EQ(items, 1u);  // a new empty material
}

TEST(UnheldCharacters, ATreeLabelKeepsQuestionMarksAndTellsWhichCharactersBecameThem) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "units.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_UNIT, 1, "Intro"}});
    MessageRecorder messages;
    std::string stored, shown, notice;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CLeftView& tree = *app.GetMainFrame()->GetLeftView();
        const wxTreeItemId item = tree.TreeItemFromIndex(1);
        tree.SelectItem(item);
        wxTreeEvent end(wxEVT_TREE_END_LABEL_EDIT, &tree, item);
        end.SetLabel(wxString::FromUTF8(reinterpret_cast<const char*>(u8"Café 😀")));
        tree.GetEventHandler()->ProcessEvent(end);
        testing::WaitUntil([&] {
            notice = testing::NoticeShownIn(*app.GetMainFrame());
            return !notice.empty();
        });
        stored = tree.FindNode(item)->Name.str();
        shown = FromWx(tree.GetItemText(item));
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stored, "Caf? ?");
    EXPECT_EQ(shown, "Caf? ?");
    EXPECT_NE(notice.find("(U+00E9)"), std::string::npos) << notice;
    EXPECT_NE(notice.find("(U+1F600)"), std::string::npos) << notice;
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
