// The batch save from the File menu in the running program: a new setting made in its dialogs
// (dropped sources, their proposed pages), the checks and the pages written one after the other,
// a material that cannot be read stopping the batch at its turn, a stored setting chosen again,
// the refusal while a material is open, and Cancel on the progress window. The dialogs are driven
// from a hook; each case runs the program once, in a process of its own. Materials whose pictures
// share one name, batch-saved into one folder as Web pages or as P2P material, each show their own
// picture.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/listbox.h>
#include <wx/spinbutt.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checks/report_line.h"
#include "document/doc_messages.h"
#include "document/kx_author_doc.h"
#include "forms/root_name_form.h"
#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "path/file_lock_test_support.h"
#include "publish/batch_save.h"
#include "publish/batch_save_texts.h"
#include "publish/batch_settings_store.h"
#include "shell/batch_hand_gui_test_support.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/progress_dlg.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "text/cp932.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::BatchAuthor;
using testing::BatchProgress;
using testing::ChoicesSeen;
using testing::FileBytes;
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

// The output of a material chosen anew in the setting dialog is the author's own link to a page
// in another folder: the batch would put its page in place of the link, so the choice is asked
// about as a save asks about a link (いいえ keeps the output as it was; はい takes the name).
TEST(BatchSaveGui, AnOutputChosenOntoALinkLeadingOutOfItsFolderIsAskedAbout) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path unit1 = run.documents / "unit1.kxa";
    testing::WriteQuiz(unit1);
    const fs::path elsewhere = run.documents.parent_path() / "elsewhere";
    fs::create_directories(elsewhere);
    const fs::path page = elsewhere / "page.htm";
    std::ofstream(page) << "a page of another material";
    const fs::path link = run.documents / "linked.htm";
    fs::create_symlink(page, link);

    BatchAuthor author;
    author.chosenFile = link;
    author.questionAnswers = {wxID_NO, wxID_YES};
    std::vector<std::vector<std::string>> outputs;
    author.editSetting = [&](CBatchSettingDialog& d) {
        testing::DropFiles(d, {unit1});
        outputs.push_back(testing::ListLines(*d.GetOutputList()));
        for (int i = 0; i < 2; ++i) {
            d.GetOutputList()->SetSelection(0);
            testing::Press(d, IDC_SETTING_CHANGE);
            outputs.push_back(testing::ListLines(*d.GetOutputList()));
        }
        testing::Press(d, wxID_CANCEL);
    };
    int chosen = 0;
    author.chooseSetting = [&](CBatchSaveDialog& d) { testing::Press(d, chosen++ == 0 ? wxID_OK : wxID_CANCEL); };
    const int status = run.Start({}, [&](ObservedApp& app) { RunCommand(*app.GetMainFrame(), ID_FILE_BATCH_SAVE_WEB); });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    ASSERT_EQ(outputs.size(), 3U);
    EXPECT_EQ(outputs[1], outputs[0]) << "the link was taken unasked";
    EXPECT_EQ(outputs[2], (std::vector<std::string>{PathText(link)}));
    const std::string question = ToCp932(LinkQuestionUtf8(PathText(link), CHOSEN_NAME_A_LINK_HEAD, page));
    EXPECT_EQ(std::count(author.messages.begin(), author.messages.end(), question), 2);
    EXPECT_EQ(testing::FileContents(page), "a page of another material");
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

TEST(BatchSaveGui, OneFolderForAllIsRefusedNamingTheRowsThatShareAName) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path out = run.root.Sub("out");
    std::vector<std::string> sources, outputs;
    for (const char* name : {"a", "b", "c"}) {
        const fs::path source = run.root.Sub(name) / "lesson.kxa";
        testing::WriteQuiz(source);
        sources.push_back(PathText(source));
    }
    outputs = {PathText(out / "a" / "lesson.htm"), PathText(out / "b" / "other.htm"),
               PathText(out / "c" / "LESSON.htm")};

    BatchAuthor author;
    std::vector<std::string> outputsAfter;
    author.chooseSetting = [&](CBatchSaveDialog& d) {
        testing::ChooseRadio(d, IDC_BATCH_EXISTING);
        testing::Press(d, IDC_BATCH_EDIT);
    };
    author.editSetting = [&](CBatchSettingDialog& d) {
        d.GetOutputList()->SetSelection(1);
        testing::Press(d, IDC_SETTING_SAME_FOLDER);
        outputsAfter = testing::ListLines(*d.GetOutputList());
    };
    const int status = run.Start({}, [&](ObservedApp& app) {
        const CBatchSettingsStore store = CBatchSettingsStore::ForMode(*app.GetAppState(), BATCH_MODE_LOCAL);
        ASSERT_TRUE(store.AppendToIndex("units"));
        ASSERT_TRUE(store.WriteNewSetting("units", sources, outputs));
        RunCommand(*app.GetMainFrame(), ID_FILE_BATCH_SAVE_WEB);
    });
    EXPECT_EQ(status, 0);
    // The name the two rows share above the refusal's own words, the two rows beneath them.
    EXPECT_EQ(author.messages,
              std::vector<std::string>{"'LESSON.htm'\n\n" +
                                       Cp932Literal(u8"同じ名前の教材 HTML ファイルが存在します。\n出力先のフォルダを同じにできません。\n"
                                                    u8"重複しないファイル名に変更してください。") +
                                       "\n\n" + outputs[0] + "\n" + outputs[2]});
    EXPECT_EQ(outputsAfter, outputs);
}

// The radio button chosen last comes back in the next batch dialog of the run, but a kind of
// batch without a stored setting opens with 新しい設定で保存 chosen.
TEST(BatchSaveGui, AKindOfBatchWithoutStoredSettingsOpensWithANewSettingChosen) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path x = run.root.Sub("x") / "lesson.kxa";
    testing::WriteQuiz(x);
    BatchAuthor author;
    std::vector<std::string> opened;  // the radio button each dialog opened with
    author.chooseSetting = [&](CBatchSaveDialog& d) {
        opened.push_back(static_cast<wxRadioButton*>(d.FindWindow(IDC_BATCH_EXISTING))->GetValue() ? "existing" : "new");
        if (opened.size() == 1) testing::ChooseRadio(d, IDC_BATCH_EXISTING);
        d.EndModal(wxID_CANCEL);
    };
    const int status = run.Start({}, [&](ObservedApp& app) {
        CKXAuthorApp& state = *app.GetAppState();
        state.WriteProfileStringValue("P2P", "Computer", "kx-management-host");
        state.WriteProfileStringValue("P2P", "User", "KXAUser");
        state.WriteProfileStringValue("P2P", "Default Folder", PathText(run.root.Sub("out")));
        const CBatchSettingsStore store = CBatchSettingsStore::ForMode(state, BATCH_MODE_LOCAL);
        ASSERT_TRUE(store.AppendToIndex("units"));
        ASSERT_TRUE(store.WriteNewSetting("units", {PathText(x)}, {PathText(run.root.Sub("out") / "lesson.htm")}));
        for (int command : {ID_FILE_BATCH_SAVE_WEB, ID_FILE_BATCH_SAVE_WEB_FTP, ID_FILE_BATCH_SAVE_P2P,
                            ID_FILE_BATCH_SAVE_WEB}) {
            RunCommand(*app.GetMainFrame(), command);
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(opened, (std::vector<std::string>{"new", "new", "new", "existing"}));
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

/// Another program holds the batch settings' lock and keeps it: a setting changed in the batch
/// dialogs costs no long wait and no failure, the list shows the change, and it lands as soon as
/// the lock is free; a setting added (and run) while the lock is held again waits, and the close
/// names it.
TEST(BatchSaveGui, AnotherProgramKeepingTheBatchSettingsLockFreezesNoChangeAndTheCloseNamesWhatWaits) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path x = run.root.Sub("x") / "lesson.kxa";
    testing::WriteQuiz(x);
    const std::string added = Cp932Literal(u8"一括保存の設定1");

    BatchAuthor author;
    Clock::time_point okPressed{};
    Clock::duration storing{};
    std::vector<std::string> listAfterEdit;
    author.chooseSetting = [&](CBatchSaveDialog& d) {
        testing::ChooseRadio(d, IDC_BATCH_EXISTING);
        d.GetSettingList()->SetSelection(0);
        testing::Press(d, IDC_BATCH_EDIT);
        storing = Clock::now() - okPressed;
        for (unsigned i = 0; i < d.GetSettingList()->GetCount(); ++i)
            listAfterEdit.push_back(FromWx(d.GetSettingList()->GetString(i)));
        d.EndModal(wxID_CANCEL);
    };
    author.editSetting = [&](CBatchSettingDialog& d) {
        d.GetNameEdit()->SetValue("units2");
        okPressed = Clock::now();
        testing::Press(d, wxID_OK);
    };

    std::string documents, folder, indexWhileHeld, indexAfterRelease, indexAtClose;
    std::vector<std::string> toldWhileRunning;
    bool otherHeld = false;
    std::unique_ptr<testing::OtherProgramHoldingLock> other;
    const int status = run.Start({}, [&](ObservedApp& app) {
        app.SetBatchPause(50);
        documents = DocumentsFolder(app);
        app.GetAppState()->GetBatchFolder(folder, BATCH_MODE_LOCAL);
        const CBatchSettingsStore store(folder);
        ASSERT_TRUE(store.AppendToIndex("units"));
        ASSERT_TRUE(store.WriteNewSetting("units", {PathText(x)}, {PathText(run.root.Sub("out") / "lesson.htm")}));
        other = std::make_unique<testing::OtherProgramHoldingLock>(NativePath(store.IndexPath()));
        otherHeld = other->Holds();
        if (!otherHeld) return;
        RunCommand(*app.GetMainFrame(), ID_FILE_BATCH_SAVE_WEB);
        indexWhileHeld = FileBytes(store.IndexPath());
        other->Release();
        testing::WaitUntil([&] { return FileBytes(store.IndexPath()) == "units2\r\n"; });
        indexAfterRelease = FileBytes(store.IndexPath());
        toldWhileRunning = author.messages;

        // Held again: a new setting made and run, then the close.
        other = std::make_unique<testing::OtherProgramHoldingLock>(NativePath(store.IndexPath()));
        otherHeld = other->Holds();
        author.chooseSetting = [&](CBatchSaveDialog& d) {
            testing::ChooseRadio(d, IDC_BATCH_NEW);
            testing::Press(d, wxID_OK);
        };
        author.editSetting = [&](CBatchSettingDialog& d) {
            testing::DropFiles(d, {x});
            testing::Press(d, wxID_OK);
        };
        RunCommand(*app.GetMainFrame(), ID_FILE_BATCH_SAVE_WEB);
        indexAtClose = FileBytes(store.IndexPath());
    });
    other.reset();
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(otherHeld) << "flock did not take the lock";
    SCOPED_TRACE(Joined(author.messages));
    // It waited 5 s for the lock and told that the index could not be written before; a busy
    // machine stays well below one such wait.
    EXPECT_LT(storing, std::chrono::seconds(4));
    EXPECT_TRUE(toldWhileRunning.empty());
    EXPECT_EQ(listAfterEdit, (std::vector<std::string>{"units2"}));
    EXPECT_EQ(indexWhileHeld, "units\r\n");
    EXPECT_EQ(indexAfterRelease, "units2\r\n");
    // The new setting ran from memory; its page is written.
    EXPECT_TRUE(fs::exists(NativePath(documents + "lesson.htm")));
    EXPECT_EQ(indexAtClose, "units2\r\n");
    ASSERT_FALSE(author.messages.empty());
    const std::string& told = author.messages.back();
    // Only batch-save settings wait: the message tells them as such, under the folder's index,
    // not under the program's settings file.
    EXPECT_TRUE(told.starts_with(
        Cp932Literal(u8"ほかのプログラムが一括保存の設定を書き込んでいるため、次の設定はまだ保存されていません。"))) << told;
    EXPECT_NE(told.find(Cp932Literal(u8"一括保存の設定 ") + added + Cp932Literal(u8" の追加")), std::string::npos) << told;
    EXPECT_NE(told.find(folder), std::string::npos) << told;
    EXPECT_NE(told.find(folder + "index.ini"), std::string::npos) << told;
    EXPECT_EQ(told.find("KXAuthor.ini"), std::string::npos) << told;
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

/// Runs the kept batch setting of mode over three materials whose pictures are all called pic.gif
/// into one folder, and checks that each page shows its own material's picture and that the
/// batch ends as it should.
void ExpectEachPageOfTheBatchToShowItsOwnPicture(int mode) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const testing::SameNamedFigures materials(run);
    const fs::path out = run.root.Sub("out");

    BatchAuthor author;
    author.chooseSetting = testing::RunTheKeptSetting;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CKXAuthorApp& state = *app.GetAppState();
        state.WriteProfileStringValue("P2P", "Computer", "kx-management-host");
        state.WriteProfileStringValue("P2P", "User", "KXAUser");
        state.WriteProfileStringValue("P2P", "Default Folder", PathText(out));
        testing::BatchSaveAKeptSetting(app, materials.sources, materials.Outputs(PathText(out) + "/"), 20, [] {}, mode);
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    materials.ExpectEachPageShowsItsOwn([&](const std::string& name) { return testing::ReadBytes(out / name); });
    ASSERT_FALSE(author.messages.empty());
    EXPECT_EQ(author.messages.back(), FormatReportText(BATCH_DONE_MESSAGES[mode], {"3"}));
}

TEST(BatchSaveGui, EachWebPageInOneFolderShowsItsOwnMaterialsPictureOfASharedName) {
    ExpectEachPageOfTheBatchToShowItsOwnPicture(BATCH_MODE_LOCAL);
}

TEST(BatchSaveGui, EachP2PPageInOneFolderShowsItsOwnMaterialsPictureOfASharedName) {
    ExpectEachPageOfTheBatchToShowItsOwnPicture(BATCH_MODE_P2P);
}

/// Four materials to write one after the other, with their pages' names.
struct FourMaterials {
    explicit FourMaterials(ProgramRun& run) {
        const fs::path out = run.root.Sub("out");
        for (const char* name : {"one", "two", "three", "four"}) {
            const fs::path source = run.documents / (std::string(name) + ".kxa");
            testing::WriteQuiz(source);
            sources.push_back(PathText(source));
            outputs.push_back(PathText(out / (std::string(name) + ".htm")));
        }
    }
    [[nodiscard]] std::size_t Pages() const {
        return static_cast<std::size_t>(std::count_if(
            outputs.begin(), outputs.end(), [](const std::string& p) { return fs::exists(NativePath(p)); }));
    }
    std::vector<std::string> sources, outputs;
};

wxPoint Middle(const wxRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

/// The author runs the setting kept before.
void ChooseTheKeptSetting(CBatchSaveDialog& dialog) {
    testing::ChooseRadio(dialog, IDC_BATCH_EXISTING);
    testing::Press(dialog, wxID_OK);
}

TEST(BatchSaveGui, ThePausesOfABatchOfSmallMaterialsEndWithTheWorkOfEachOpenedMaterial) {
    // Five small materials, with pauses between the batch's steps as long as a minute: each
    // pause ends once the material opened before it is in the windows, so the checks and the
    // saves end long before one whole pause could pass. Should a pause last its whole length, the
    // batch is cancelled once a pause's length has passed, and the batch ends stopped.
    constexpr unsigned kPauseMs = 60000;
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path out = run.root.Sub("out");
    std::vector<std::string> sources, outputs;
    for (int i = 1; i <= 5; ++i) {
        const fs::path source = run.documents / ("small" + std::to_string(i) + ".kxa");
        testing::WriteQuiz(source);
        sources.push_back(PathText(source));
        outputs.push_back(PathText(out / ("small" + std::to_string(i) + ".htm")));
    }
    BatchAuthor author;
    author.chooseSetting = ChooseTheKeptSetting;
    std::optional<Clock::time_point> began;
    bool cancelled = false;
    const auto cancelAfterAPause = [&] {
        if (!began) began = Clock::now();
        if (cancelled || Clock::now() - *began < std::chrono::milliseconds(kPauseMs)) return;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* progress = dynamic_cast<CProgressDlg*>(window);
            if (progress == nullptr) continue;
            if (wxWindow* cancel = progress->FindWindow(wxID_CANCEL)) {
                testing::Click(*cancel);
                cancelled = true;
            }
        }
    };
    const int status = run.Start({}, [&](ObservedApp& app) {
        testing::BatchSaveAKeptSetting(app, sources, outputs, kPauseMs, cancelAfterAPause);
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    EXPECT_FALSE(cancelled) << "a pause lasted its whole length";
    for (const std::string& page : outputs) EXPECT_TRUE(fs::exists(NativePath(page))) << page;
    ASSERT_FALSE(author.messages.empty());
    EXPECT_EQ(author.messages.back(), FormatReportText(BATCH_DONE_MESSAGES[BATCH_MODE_LOCAL], {"5"}));
}

TEST(BatchSaveGui, ARealClickOnCancelInThePauseAfterAPageStopsTheBatchAtTheNextMaterial) {
    // A desktop's window manager: a click on a window puts it on top.
    const testing::ScopedWindowManager desktop;
    ASSERT_TRUE(desktop.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const FourMaterials batch(run);
    BatchAuthor author;
    author.chooseSetting = ChooseTheKeptSetting;
    // Once the first page is written, the batch pauses before the next material: the mouse
    // clicks Cancel on the progress window then, once.
    bool clicked = false;
    std::size_t pagesWhenClicked = 0;
    const auto clickCancel = [&] {
        CProgressDlg* progress = BatchProgress();
        if (clicked || progress == nullptr || batch.Pages() == 0) return;
        if (wxWindow* cancel = progress->FindWindow(wxID_CANCEL)) {
            pagesWhenClicked = batch.Pages();
            clicked = testing::FakeClickAt(Middle(cancel->GetScreenRect()));
        }
    };
    const int status = run.Start({}, [&](ObservedApp& app) {
        testing::BatchSaveAKeptSetting(app, batch.sources, batch.outputs, 500, clickCancel);
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    ASSERT_TRUE(clicked);
    // The material in hand when Cancel was clicked is written; none after it.
    EXPECT_LE(batch.Pages(), pagesWhenClicked + 1);
    EXPECT_LT(batch.Pages(), batch.outputs.size());
    ASSERT_FALSE(author.messages.empty());
    EXPECT_EQ(author.messages.back(), MSG_BATCH_STOPPED);
}

TEST(BatchSaveGui, ARealClickOnCancelDuringTheChecksOpensNoFurtherMaterial) {
    // A desktop's window manager: a click on a window puts it on top.
    const testing::ScopedWindowManager desktop;
    ASSERT_TRUE(desktop.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const FourMaterials batch(run);
    BatchAuthor author;
    author.chooseSetting = ChooseTheKeptSetting;
    // The materials the checks open, counted as each comes into the main window; the mouse
    // clicks Cancel on the checks' progress window while the first of them is in hand.
    int opens = 0, opensWhenClicked = -1;
    std::string inHand;
    const int status = run.Start({}, [&](ObservedApp& app) {
        testing::BatchSaveAKeptSetting(app, batch.sources, batch.outputs, 500, [&] {
            const std::string path = app.GetDocument() != nullptr ? app.GetDocument()->GetPathName() : "";
            if (path != inHand && !path.empty()) ++opens;
            inHand = path;
            if (opensWhenClicked >= 0 || opens == 0) return;
            for (wxWindow* window : wxTopLevelWindows) {
                auto* progress = dynamic_cast<CProgressDlg*>(window);
                if (progress == nullptr || FromWx(progress->GetTitle()) != BATCH_CHECK_CAPTION) continue;
                if (wxWindow* cancel = progress->FindWindow(wxID_CANCEL);
                    cancel != nullptr && testing::FakeClickAt(Middle(cancel->GetScreenRect()))) {
                    opensWhenClicked = opens;
                }
            }
        });
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    ASSERT_EQ(opensWhenClicked, 1) << "Cancel was never clicked during the checks";
    // The material in hand is closed; no other is opened, in this pass or a later one.
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(batch.Pages(), 0u);
    ASSERT_FALSE(author.messages.empty());
    EXPECT_EQ(author.messages.back(), MSG_BATCH_STOPPED);
}

TEST(BatchSaveGui, TheMessageOfAMaterialThatCannotBeReadShowsAboveTheProgressWindow) {
    // A desktop's window manager stacks the windows.
    const testing::ScopedWindowManager desktop;
    ASSERT_TRUE(desktop.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    FourMaterials batch(run);
    testing::WriteDamagedQuiz(NativePath(batch.sources[1]));
    BatchAuthor author;
    author.chooseSetting = ChooseTheKeptSetting;
    // The message the save shows while its progress window is up comes on the screen; once the
    // window manager stacks it, where it stands is noted and its OK pressed.
    std::vector<unsigned long> stacked;
    unsigned long boxWindow = 0, progressWindow = 0;
    std::unique_ptr<wxTimer> look;  // made in the running program
    author.showBox = [&](wxMessageDialog& box) {
        CProgressDlg* progress = BatchProgress();
        if (progress == nullptr || look) return false;
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
        look = std::make_unique<wxTimer>();
        look->Bind(wxEVT_TIMER, [&, progress, limit](wxTimerEvent&) {
            boxWindow = testing::DisplayWindowOf(box.GetHandle());
            progressWindow = testing::DisplayWindowOf(progress->GetHandle());
            stacked = testing::StackedWindows();
            const bool both = boxWindow != 0 && std::count(stacked.begin(), stacked.end(), boxWindow) == 1 &&
                              std::count(stacked.begin(), stacked.end(), progressWindow) == 1;
            if (!both && Clock::now() < limit) return;
            RunEventsFor(300);  // the window manager has settled the stacking
            stacked = testing::StackedWindows();
            look->Stop();
            gtk_dialog_response(GTK_DIALOG(box.GetHandle()), GTK_RESPONSE_OK);
        });
        look->Start(50);
        return true;
    };
    const int status = run.Start({}, [&](ObservedApp& app) {
        testing::BatchSaveAKeptSetting(app, batch.sources, batch.outputs, 20, [] {});
        look.reset();
    });
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    const auto box = std::find(stacked.begin(), stacked.end(), boxWindow);
    const auto progress = std::find(stacked.begin(), stacked.end(), progressWindow);
    ASSERT_NE(box, stacked.end()) << "the message never came on the screen";
    ASSERT_NE(progress, stacked.end());
    EXPECT_GT(std::distance(progress, box), 0) << "the message is under the progress window";
    EXPECT_EQ(batch.Pages(), 1u);
}

TEST(BatchSaveGui, FilesDraggedOverTheMainWindowWhileTheBatchRunsAreRefusedToTheDragSource) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const FourMaterials batch(run);
    BatchAuthor author;
    author.chooseSetting = ChooseTheKeptSetting;
    // The main window's drop target is asked as the toolkit asks it while files are dragged over
    // the window and dropped: before the batch, and while the batch's progress window shows.
    wxDragResult before = wxDragError, during = wxDragError;
    bool droppedDuring = true, asked = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        wxDropTarget* target = app.GetMainFrame()->GetDropTarget();
        ASSERT_NE(target, nullptr);
        before = target->OnDragOver(20, 20, wxDragCopy);
        target->OnLeave();
        testing::BatchSaveAKeptSetting(app, batch.sources, batch.outputs, 100, [&] {
            if (asked || BatchProgress() == nullptr) return;
            asked = true;
            during = target->OnEnter(20, 20, wxDragCopy);
            during = std::max(during, target->OnDragOver(20, 20, wxDragCopy));
            droppedDuring = target->OnDrop(20, 20);
        });
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(before, wxDragCopy);
    ASSERT_TRUE(asked);
    EXPECT_EQ(during, wxDragNone);
    EXPECT_FALSE(droppedDuring);
    EXPECT_EQ(batch.Pages(), batch.outputs.size());
}

TEST(BatchSaveGui, TheFormsDropDownListAndUpDownControlTakeNoClickOrKeyWhileTheBatchRuns) {
    // A desktop's window manager: a click on a window puts it on top.
    const testing::ScopedWindowManager desktop;
    ASSERT_TRUE(desktop.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const FourMaterials batch(run);
    std::vector<std::string> before;
    for (const std::string& source : batch.sources) before.push_back(FileBytes(source));
    BatchAuthor author;
    author.chooseSetting = ChooseTheKeptSetting;

    // While the progress window shows, the author's hand works the root form of the material
    // in hand, a step every 100 ms, where the progress window (put aside) leaves it uncovered: a
    // drop-down list is clicked open and keyed, an up-down control's upper arrow clicked, and
    // the key Up pressed over it.
    ChoicesSeen seen;
    int tick = 0, steps = 0;
    bool modifiedSeen = false;
    const auto hand = [&](CMainFrame& frame) {
        CProgressDlg* progress = BatchProgress();
        if (progress == nullptr || ++tick % 5 != 0) return;
        if (!testing::ProgressPutAside(*progress)) return;
        const wxRect covered = progress->GetScreenRect();
        wxWindow* list = nullptr;
        wxWindow* spin = nullptr;
        using Form = CRootNameForm;
        for (const int id : {Form::IDC_TARGET_BROWSER, Form::IDC_STATUS_BORDER1, Form::IDC_STATUS_BORDER2,
                             Form::IDC_STATUS_BELOW_BORDER2, Form::IDC_PAGE_EFFECT_PATTERN, Form::IDC_BORDER_SCORE1_SPIN,
                             Form::IDC_BORDER_SCORE2_SPIN, Form::IDC_TIME_LIMIT_MINUTES_SPIN,
                             Form::IDC_TIME_LIMIT_SECONDS_SPIN, Form::IDC_PAGE_EFFECT_SECONDS_SPIN,
                             Form::IDC_PERFECT_SCORE_SPIN}) {
            wxWindow* control = frame.FindWindow(id);
            if (control == nullptr || !control->IsShownOnScreen() || !control->IsEnabled() ||
                control->GetScreenRect().Intersects(covered)) {
                continue;
            }
            wxWindow*& slot = dynamic_cast<wxSpinButton*>(control) != nullptr ? spin : list;
            if (slot == nullptr) slot = control;
        }
        if (list == nullptr || spin == nullptr) return;
        const wxRect listRect = list->GetScreenRect();
        const wxRect spinRect = spin->GetScreenRect();
        switch (steps++ % 4) {
        case 0: testing::FakeClickAt(wxPoint(listRect.GetRight() - 6, listRect.y + listRect.height / 2)); break;
        case 1: testing::FakeKeys({testing::KEY_DOWN, testing::KEY_DOWN, testing::KEY_RETURN}); break;
        case 2: testing::FakeClickAt(wxPoint(spinRect.x + spinRect.width / 2, spinRect.y + 3)); break;
        default: testing::FakeKeys({testing::KEY_UP, testing::KEY_UP}); break;
        }
    };
    const int status = testing::RunBatchUnderTheHand(run, batch.sources, batch.outputs, hand, modifiedSeen);
    EXPECT_EQ(status, 0);
    SCOPED_TRACE(Joined(author.messages));
    EXPECT_GE(steps, 8) << "the hand never reached the form";
    EXPECT_EQ(seen.count, 0) << "a drop-down list or up-down control took the author's input";
    EXPECT_FALSE(modifiedSeen);
    // Every page written, and no material changed: none was saved over.
    EXPECT_EQ(batch.Pages(), batch.outputs.size());
    for (std::size_t i = 0; i < batch.sources.size(); ++i) EXPECT_EQ(FileBytes(batch.sources[i]), before[i]) << i;
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
