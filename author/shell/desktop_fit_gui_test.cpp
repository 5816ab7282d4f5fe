// The program on the desktop under a virtual display: its file dialogs open in the user's
// folders (the material's own folder, else the desktop's documents folder), never in the
// program's folder, and Open starts where it chose from last after 閉じる and in a later run;
// nothing is made in the home folder unasked; the toolkit's stock buttons
// read in Japanese under the C locale; the menus and context menus show the commands' pictures.
// Each case runs in a process of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "gui/gtk_calls.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScopedEnv;
using testing::WaitUntil;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// Notes the folder each file dialog opens in and cancels it; runs script on any other dialog
/// once it shows, and answers message boxes with No.
class FileDialogRecorder : public wxModalDialogHook {
public:
    FileDialogRecorder() { Register(); }
    ~FileDialogRecorder() override { Unregister(); }
    std::vector<std::string> folders;
    std::function<void(wxDialog&)> script;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog)) {
            folders.push_back(files->GetDirectory().utf8_string());
            return wxID_CANCEL;
        }
        if (dynamic_cast<wxMessageDialog*>(dialog) != nullptr || !script) return wxID_NO;
        std::function<void(wxDialog&)> run = std::move(script);
        script = nullptr;
        dialog->CallAfter([run, dialog] { run(*dialog); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

/// The desktop's documents folder of a run: "$HOME/Dokumente", named in user-dirs.dirs.
fs::path SetDocumentsFolder(ProgramRun& run) {
    const fs::path documents = run.root.Path() / "Dokumente";
    fs::create_directories(documents);
    for (const fs::path& config : {run.config, run.root.Path() / ".config"}) {
        fs::create_directories(config);
        std::ofstream(config / "user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n";
    }
    return documents;
}

/// Everything the run made directly in its home folder, by name.
std::vector<std::string> HomeEntries(const ProgramRun& run) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(run.root.Path())) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DesktopFit, OpenAndSaveDialogsStartInTheMaterialsFolderOrTheDocumentsFolder) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path documents = SetDocumentsFolder(run);
    const fs::path materials = run.root.Sub("materials");
    const fs::path material = materials / "course.kxa";
    testing::WriteDocumentWithNodes(material, {{ITEM_QUESTION, 1, ""}});
    FileDialogRecorder dialogs;

    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        // A new material: the documents folder.
        testing::RunCommand(frame, ID_FILE_OPEN);
        testing::RunCommand(frame, ID_FILE_SAVE_AS);
        // An opened material: its own folder.
        app.OpenDocumentFile(material.string());
        testing::WaitForPreview(frame);
        testing::RunCommand(frame, ID_FILE_OPEN);
        testing::RunCommand(frame, ID_FILE_SAVE_AS);
    });
    EXPECT_EQ(status, 0);
    std::vector<std::string> folders;
    for (const std::string& folder : dialogs.folders) folders.push_back(fs::path(folder + "/").lexically_normal().string());
    const std::string inDocuments = (documents / "").string(), inMaterials = (materials / "").string();
    EXPECT_EQ(folders, (std::vector<std::string>{inDocuments, inDocuments, inMaterials, inMaterials}));
    // No folder of ours is made in the home folder unasked: no "My Pictures", no pictures folder.
    const std::vector<std::string> homeAfter = HomeEntries(run);
    for (const char* name : {"My Pictures", "Pictures", "KXAuthor"}) {
        EXPECT_EQ(std::count(homeAfter.begin(), homeAfter.end(), name), 0) << name;
    }
}

/// Answers the first file dialog with path, as the author would choose that file, then notes
/// the folder each later one opens in and cancels it.
class ChooseThenRecordFolders : public wxModalDialogHook {
public:
    explicit ChooseThenRecordFolders(fs::path chosen) : path(std::move(chosen)) { Register(); }
    ~ChooseThenRecordFolders() override { Unregister(); }
    fs::path path;
    std::vector<std::string> folders;

protected:
    int Enter(wxDialog* dialog) override {
        auto* files = dynamic_cast<wxFileDialog*>(dialog);
        if (files == nullptr) return wxID_NO;
        if (!path.empty()) {
            files->SetPath(wxString::FromUTF8(path.string()));
            WaitUntil([files] { return !files->GetPath().empty(); });
            path.clear();
            return wxID_OK;
        }
        folders.push_back(fs::path(files->GetDirectory().utf8_string() + "/").lexically_normal().string());
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

TEST(DesktopFit, OpenStartsInTheFolderItChoseFromLastAfterCloseAndInALaterRun) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    SetDocumentsFolder(run);
    const fs::path materials = run.root.Sub("materials");
    const fs::path material = materials / "course.kxa";
    testing::WriteDocumentWithNodes(material, {{ITEM_QUESTION, 1, ""}});
    const std::string inMaterials = (materials / "").string();
    // The first run: the author opens the material, closes it and opens again. It ends before the
    // second starts.
    const pid_t firstRun = ::fork();
    if (firstRun == 0) {
        ChooseThenRecordFolders dialogs(material);
        const int status = run.Start({}, [&](ObservedApp& app) {
            CMainFrame& frame = *app.GetMainFrame();
            testing::RunCommand(frame, ID_FILE_OPEN);  // the author chooses the material
            testing::WaitForPreview(frame);
            testing::RunCommand(frame, ID_FILE_CLOSE);
            testing::RunCommand(frame, ID_FILE_OPEN);
        });
        ::_exit(status == 0 && dialogs.folders == std::vector<std::string>{inMaterials} ? 0 : 1);
    }
    int firstStatus = -1;
    ASSERT_EQ(::waitpid(firstRun, &firstStatus, 0), firstRun);
    EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0) << "after 閉じる, Open did not start there";

    ChooseThenRecordFolders later({});
    const int status = run.Start({}, [&](ObservedApp& app) { testing::RunCommand(*app.GetMainFrame(), ID_FILE_OPEN); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(later.folders, std::vector<std::string>{inMaterials});
}

TEST(DesktopFit, StockButtonsReadInJapaneseUnderTheCLocale) {
    ScopedEnv all("LC_ALL", "C");
    ScopedEnv lang("LANG", "C");
    ScopedEnv language("LANGUAGE", "");
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    FileDialogRecorder dialogs;

    std::vector<std::string> labels;
    std::vector<std::string> stock;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        // The control selection dialog: its OK and Cancel as the toolkit shows them.
        dialogs.script = [&](wxDialog& dialog) {
            labels = ToolkitLabelsIn(dialog.GetHandle());
            dialog.EndModal(wxID_CANCEL);
        };
        testing::RunCommand(frame, ID_OPTIONS_SELECT_CONTROLS);
        // The labels the toolkit gives the buttons of the message boxes' questions.
        for (const char* id : {"gtk-yes", "gtk-no", "gtk-cancel", "gtk-ok"}) stock.push_back(ToolkitStockLabel(id));
    });
    EXPECT_EQ(status, 0);
    for (const char* english : {"Cancel", "OK", "Yes", "No", "_Cancel", "_OK"}) {
        EXPECT_EQ(std::count(labels.begin(), labels.end(), english), 0) << english;
    }
    EXPECT_EQ(std::count(labels.begin(), labels.end(), U8(u8"キャンセル (C)")), 1);
    EXPECT_EQ(stock, (std::vector<std::string>{U8(u8"はい (_Y)"), U8(u8"いいえ (_N)"), U8(u8"キャンセル (_C)"),
                                                "OK (_O)"}));
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
