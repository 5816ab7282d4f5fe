// The batch save from the File menu in the running program: a new setting made in its dialogs
// (dropped sources, their proposed pages), the checks and the pages written one after the other,
// a material that cannot be read stopping the batch at its turn, a stored setting chosen again,
// the refusal while a material is open, and Cancel on the progress window. The dialogs are driven
// from a hook; each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "checks/report_line.h"
#include "publish/batch_save.h"
#include "publish/batch_save_texts.h"
#include "publish/batch_settings_store.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/progress_dlg.h"
#include "shell/shell_gui_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::BatchAuthor;
using testing::IsCommandEnabled;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::RunCommand;

std::string Joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) all += ToUtf8(text) + "\n";
    return all;
}

bool Told(const std::vector<std::string>& messages, const std::string& text) {
    return std::find(messages.begin(), messages.end(), text) != messages.end();
}

std::string Fill(const std::string& format, const std::string& value) {
    std::string text = format;
    text.replace(text.find("%s"), 2, value);
    return text;
}

std::string DocumentsFolder(ObservedApp& app) {
    std::string folder;
    app.GetAppState()->GetMyDocumentsFolder(folder);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

TEST(BatchSaveGui, NewSettingWritesTwoPagesAndStopsAtTheMaterialThatCannotBeRead) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path unit1 = run.documents / "unit1.kxa", unit2 = run.documents / "unit2.kxa";
    const fs::path unit3 = run.documents / "unit3.kxa", notes = run.documents / "notes.txt";
    testing::WriteQuiz(unit1);
    testing::WriteQuiz(unit2);
    testing::WriteDamagedQuiz(unit3);
    std::ofstream(notes) << "notes";

    BatchAuthor author;
    std::string settingCaption, proposedName;
    std::vector<std::string> sources, outputs;
    bool okAfterDrop = false, okWithoutName = true;
    std::vector<std::string> refusedNames;
    author.editSetting = [&](CBatchSettingDialog& d) {
        settingCaption = FromWx(d.GetTitle());
        proposedName = FromWx(d.GetNameEdit()->GetValue());
        testing::DropFiles(d, {unit1, notes, unit2, unit3});
        testing::DropFiles(d, {unit1});  // listed already: told, not added twice
        okAfterDrop = d.FindWindow(wxID_OK)->IsEnabled();
        d.GetNameEdit()->SetValue("  ");
        okWithoutName = d.FindWindow(wxID_OK)->IsEnabled();
        // Refused names: a forbidden character, and a name within the edit's 128 characters
        // but over the stored 128 bytes.
        d.GetNameEdit()->SetValue("unit?");
        testing::Press(d, wxID_OK);
        std::string longName;
        for (int i = 0; i < 70; ++i) longName += Cp932Literal(u8"あ");
        d.GetNameEdit()->SetValue(ToWx(longName));
        testing::Press(d, wxID_OK);
        refusedNames = author.messages;
        d.GetNameEdit()->SetValue(ToWx(proposedName));
        sources = testing::ListLines(*d.GetSourceList());
        outputs = testing::ListLines(*d.GetOutputList());
        testing::Press(d, wxID_OK);
    };
    author.chooseSetting = [&](CBatchSaveDialog& d) { testing::Press(d, wxID_OK); };

    bool enabled = false;
    std::string documents, title;
    std::vector<std::string> index;
    std::size_t refusals = 0;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        app.SetBatchPause(50);
        documents = DocumentsFolder(app);
        // Not while a material is open.
        ASSERT_TRUE(app.OpenDocumentFile(PathText(unit1)));
        RunCommand(frame, ID_FILE_BATCH_SAVE_WEB);
        refusals = author.messages.size();
        RunCommand(frame, ID_FILE_NEW);

        enabled = IsCommandEnabled(frame, ID_FILE_BATCH_SAVE_WEB);
        RunCommand(frame, ID_FILE_BATCH_SAVE_WEB);
        title = app.GetDocument()->GetTitle();
        std::string folder;
        app.GetAppState()->GetBatchFolder(folder, BATCH_MODE_LOCAL);
        static_cast<void>(CBatchSettingsStore::ReadLines(folder + "index.ini", index));
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    EXPECT_TRUE(enabled);
    ASSERT_GE(author.messages.size(), 1u);
    EXPECT_EQ(refusals, 1u);
    EXPECT_EQ(author.messages[0], MSG_BATCH_DOCUMENT_OPEN);

    EXPECT_EQ(settingCaption, Cp932Literal(u8"一括保存の設定 - [ローカル] - [新規]"));
    EXPECT_EQ(proposedName, Cp932Literal(u8"一括保存の設定1"));
    EXPECT_TRUE(okAfterDrop);
    EXPECT_FALSE(okWithoutName);
    EXPECT_EQ(sources, (std::vector<std::string>{PathText(unit1), PathText(unit2), PathText(unit3)}));
    EXPECT_EQ(outputs, (std::vector<std::string>{documents + "unit1.htm", documents + "unit2.htm", documents + "unit3.htm"}));
    EXPECT_TRUE(Told(author.messages, Fill(Cp932Literal(u8"'%s'\n\n既に教材ソース ファイルとして追加されています。"),
                                           PathText(unit1))));
    ASSERT_GE(refusedNames.size(), 2u);
    EXPECT_EQ(refusedNames[refusedNames.size() - 2], Cp932Literal(u8"設定名に \\/:*?<>|\" は使用できません。"));
    EXPECT_EQ(refusedNames.back(), MSG_BATCH_SETTING_NAME_TOO_LONG);
    EXPECT_EQ(index, (std::vector<std::string>{Cp932Literal(u8"一括保存の設定1")}));

    // Two pages written, the third material reported at its turn, and the batch stopped.
    EXPECT_TRUE(fs::exists(NativePath(documents + "unit1.htm")));
    EXPECT_TRUE(fs::exists(NativePath(documents + "unit2.htm")));
    EXPECT_TRUE(fs::exists(NativePath(documents + "KXAuthorIE31004.asp")));
    EXPECT_FALSE(fs::exists(NativePath(documents + "unit3.htm")));
    ASSERT_GE(author.messages.size(), 2u);
    EXPECT_EQ(author.messages[author.messages.size() - 2], Fill(MSG_BATCH_SOURCE_UNREADABLE, PathText(unit3)));
    EXPECT_EQ(author.messages.back(), MSG_BATCH_STOPPED);
    EXPECT_EQ(title, Cp932Literal(u8"無題"));  // an empty untitled material is left
}

TEST(BatchSaveGui, NameWhoseDoubleByteCharactersEndInABackslashByteIsAccepted) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path unit1 = run.documents / "unit1.kxa";
    testing::WriteQuiz(unit1);
    // The second bytes of 機能表 in code page 932 are '@', '\' and '\'.
    const std::string name = Cp932Literal(u8"機能表");

    BatchAuthor author;
    author.editSetting = [&](CBatchSettingDialog& d) {
        testing::DropFiles(d, {unit1});
        d.GetNameEdit()->SetValue(ToWx(name));
        testing::Press(d, wxID_OK);
    };
    author.chooseSetting = [&](CBatchSaveDialog& d) { testing::Press(d, wxID_OK); };

    std::string documents;
    std::vector<std::string> index;
    const int status = run.Start({}, [&](ObservedApp& app) {
        app.SetBatchPause(20);
        documents = DocumentsFolder(app);
        RunCommand(*app.GetMainFrame(), ID_FILE_BATCH_SAVE_WEB);
        std::string folder;
        app.GetAppState()->GetBatchFolder(folder, BATCH_MODE_LOCAL);
        static_cast<void>(CBatchSettingsStore::ReadLines(folder + "index.ini", index));
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    EXPECT_FALSE(Told(author.messages, Cp932Literal(u8"設定名に \\/:*?<>|\" は使用できません。")));
    EXPECT_EQ(index, (std::vector<std::string>{name}));
    EXPECT_TRUE(fs::exists(NativePath(documents + "unit1.htm")));
    ASSERT_FALSE(author.messages.empty());
    EXPECT_EQ(author.messages.back(), FormatReportText(BATCH_DONE_MESSAGES[BATCH_MODE_LOCAL], {"1"}));
}

TEST(BatchSaveGui, ProposedOutputGoesInsideAFolderWhoseLastByteLooksLikeABackslash) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    BatchAuthor author;
    // The last character of the P2P default folder, 表, ends in the byte of a backslash.
    const std::string folder = PathText(run.root.Path()) + "/" + Cp932Literal(u8"教材表");
    std::string output;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CKXAuthorApp& state = *app.GetAppState();
        state.WriteProfileStringValue("P2P", "Default Folder", folder);
        auto* dialog = new CBatchSettingDialog(state, BATCH_MODE_P2P, false, {}, "units", {}, {}, {});
        dialog->AddSourceFile("/work/unit1.kxa");
        const std::vector<std::string> outputs = testing::ListLines(*dialog->GetOutputList());
        if (!outputs.empty()) output = outputs.front();
        dialog->Destroy();
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    EXPECT_EQ(output, folder + "/unit1.htm");
}

TEST(BatchSaveGui, AddChooserOpensBesideTheMaterialClosedBeforeUntilAFileIsChosen) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path course = run.root.Sub("course");
    testing::WriteQuiz(course / "lesson.kxa");
    BatchAuthor author;
    author.chooseSetting = [&](CBatchSaveDialog& d) { testing::Press(d, wxID_OK); };
    author.editSetting = [&](CBatchSettingDialog& d) {
        // Cancelled, the chooser keeps no folder: the next opens beside the material again.
        testing::Press(d, IDC_SETTING_ADD);
        testing::Press(d, IDC_SETTING_ADD);
    };
    // The batch runs on a new material: the one open is closed first.
    const int status = run.Start({(course / "lesson.kxa").string()}, [&](ObservedApp& app) {
        RunCommand(*app.GetMainFrame(), ID_FILE_CLOSE);
        RunCommand(*app.GetMainFrame(), ID_FILE_BATCH_SAVE_WEB);
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    EXPECT_EQ(author.choosersOpenedIn, (std::vector<std::string>{PathText(course), PathText(course)}))
        << Joined(author.captions);
}

TEST(BatchSaveGui, TwoRowsWritingOnePageAreRefusedNamingBoth) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path x = run.root.Sub("x") / "lesson.kxa", y = run.root.Sub("y") / "lesson.kxa";
    testing::WriteQuiz(x);
    testing::WriteQuiz(y);

    BatchAuthor author;
    std::vector<std::string> outputs;
    bool openAfterOk = false;
    int selectedRow = -1;
    author.chooseSetting = [&](CBatchSaveDialog& d) { testing::Press(d, wxID_OK); };
    author.editSetting = [&](CBatchSettingDialog& d) {
        testing::DropFiles(d, {x, y});
        outputs = testing::ListLines(*d.GetOutputList());
        testing::Press(d, wxID_OK);
        openAfterOk = d.IsModal();
        selectedRow = d.GetOutputList()->GetSelection();
    };

    std::string documents;
    std::vector<std::string> index;
    const int status = run.Start({}, [&](ObservedApp& app) {
        documents = DocumentsFolder(app);
        RunCommand(*app.GetMainFrame(), ID_FILE_BATCH_SAVE_WEB);
        const CBatchSettingsStore store = CBatchSettingsStore::ForMode(*app.GetAppState(), BATCH_MODE_LOCAL);
        static_cast<void>(store.ReadIndex(index));
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    const std::string page = documents + "lesson.htm";
    EXPECT_EQ(outputs, (std::vector<std::string>{page, page}));
    EXPECT_TRUE(openAfterOk);
    EXPECT_EQ(selectedRow, 1);
    EXPECT_TRUE(Told(author.messages, FormatReportText(MSG_BATCH_SHARED_OUTPUT, {page, PathText(x), PathText(y)})));
    EXPECT_TRUE(index.empty());
    EXPECT_FALSE(fs::exists(NativePath(page)));
}

TEST(BatchSaveGui, AStoredSettingWithTwoRowsOnOnePageIsNotRun) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path out = run.root.Sub("out");
    const fs::path x = run.root.Sub("x") / "lesson.kxa", y = run.root.Sub("y") / "lesson.kxa";
    testing::WriteQuiz(x);
    testing::WriteQuiz(y);
    const std::string page = PathText(out / "lesson.htm");

    BatchAuthor author;
    bool openAfterOk = false;
    author.chooseSetting = [&](CBatchSaveDialog& d) {
        testing::ChooseRadio(d, IDC_BATCH_EXISTING);
        testing::Press(d, wxID_OK);
        openAfterOk = d.IsModal();
    };
    const int status = run.Start({}, [&](ObservedApp& app) {
        app.SetBatchPause(20);
        const CBatchSettingsStore store = CBatchSettingsStore::ForMode(*app.GetAppState(), BATCH_MODE_LOCAL);
        ASSERT_TRUE(store.AppendToIndex("units"));
        ASSERT_TRUE(store.WriteNewSetting("units", {PathText(x), PathText(y)}, {page, page}));
        RunCommand(*app.GetMainFrame(), ID_FILE_BATCH_SAVE_WEB);
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    EXPECT_TRUE(openAfterOk);
    EXPECT_TRUE(Told(author.messages, FormatReportText(MSG_BATCH_SHARED_OUTPUT, {page, PathText(x), PathText(y)})));
    EXPECT_FALSE(fs::exists(NativePath(page)));
}

TEST(BatchSaveGui, AnEditThatCannotBeStoredKeepsTheSettingAsItWas) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const std::vector<std::string> sources = {"/work/unit1.kxa"}, outputs = {"/work/unit1.htm"};
    // 128 bytes in code page 932, as the dialog allows, but three bytes each in a file name:
    // a name the file system refuses.
    const std::string refusedName(BATCH_SETTING_NAME_MAX, '\xB1');

    BatchAuthor author;
    author.chooseSetting = [&](CBatchSaveDialog& d) {
        testing::ChooseRadio(d, IDC_BATCH_EXISTING);
        testing::Press(d, IDC_BATCH_EDIT);
    };
    author.editSetting = [&](CBatchSettingDialog& d) {
        d.GetNameEdit()->SetValue(ToWx(refusedName));
        testing::Press(d, wxID_OK);
    };

    std::vector<std::string> index, readSources, readOutputs;
    bool read = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        const CBatchSettingsStore store = CBatchSettingsStore::ForMode(*app.GetAppState(), BATCH_MODE_LOCAL);
        ASSERT_TRUE(store.AppendToIndex("units"));
        ASSERT_TRUE(store.WriteNewSetting("units", sources, outputs));
        RunCommand(*app.GetMainFrame(), ID_FILE_BATCH_SAVE_WEB);
        static_cast<void>(store.ReadIndex(index));
        read = store.ReadSetting("units", readSources, readOutputs);
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    ASSERT_FALSE(author.messages.empty());
    EXPECT_EQ(author.messages.back(), Cp932Literal(u8"設定ファイルの更新に失敗しました。"));
    EXPECT_EQ(index, (std::vector<std::string>{"units"}));
    EXPECT_TRUE(read);
    EXPECT_EQ(readSources, sources);
    EXPECT_EQ(readOutputs, outputs);
}

TEST(BatchSaveGui, CancelOnTheProgressWindowStopsAfterTheDocumentInHand) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path out = run.root.Sub("out");
    std::vector<std::string> sources, outputs;
    for (const char* name : {"one", "two", "three"}) {
        const fs::path source = run.documents / (std::string(name) + ".kxa");
        testing::WriteQuiz(source);
        sources.push_back(PathText(source));
        outputs.push_back(PathText(out / (std::string(name) + ".htm")));
    }

    BatchAuthor author;
    std::string chosenName;
    author.chooseSetting = [&](CBatchSaveDialog& d) {
        testing::ChooseRadio(d, IDC_BATCH_EXISTING);
        chosenName = FromWx(d.GetSettingList()->GetStringSelection());
        testing::Press(d, wxID_OK);
    };

    // Watches for the save's progress window and presses its Cancel button at once.
    bool pressed = false;
    std::size_t pagesWhenPressed = 0;
    auto pageCount = [&] {
        return static_cast<std::size_t>(std::count_if(outputs.begin(), outputs.end(),
                                                      [](const std::string& p) { return fs::exists(NativePath(p)); }));
    };
    auto watchForProgress = [&] {
        if (pressed) return;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* progress = dynamic_cast<CProgressDlg*>(window);
            if (progress == nullptr || FromWx(progress->GetTitle()) != BATCH_SAVE_CAPTION) continue;
            if (wxWindow* cancel = progress->FindWindow(wxID_CANCEL)) {
                pagesWhenPressed = pageCount();
                testing::Click(*cancel);
                pressed = true;
            }
        }
    };

    const int status = run.Start({}, [&](ObservedApp& app) {
        testing::BatchSaveAKeptSetting(app, sources, outputs, 100, watchForProgress);
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    EXPECT_EQ(chosenName, "units");
    EXPECT_TRUE(pressed);
    // The document in hand when Cancel was pressed is written; none after it.
    EXPECT_LE(pageCount(), pagesWhenPressed + 1);
    EXPECT_GE(pageCount(), 1u);
    EXPECT_LT(pageCount(), outputs.size());
    ASSERT_FALSE(author.messages.empty());
    EXPECT_EQ(author.messages.back(), MSG_BATCH_STOPPED);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
