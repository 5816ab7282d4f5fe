// Saving a material as DB teaching material and opening it back from the main window under a
// virtual display: the menu commands, the DB save dialog (a new category, then the locked own
// category after a question changed) and the DB open dialog, against an SQLite store and, when
// the run has one, a private PostgreSQL server. The SQLite store is set up through the DB
// settings dialogs; the server's through the settings they store, its password in the run's
// keyring.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "database/db_connection.h"
#include "database/db_material_texts.h"
#include "database/db_schema.h"
#include "database/db_settings.h"
#include "docfile/document_file.h"
#include "document/kx_message_ids.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/db_connection_dialog_wx.h"
#include "shell/db_settings_dialogs_wx.h"
#include "shell/db_material_dialogs_wx.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::RunCommand;
using testing::WaitUntil;

/// Answers every message box and the summary with Yes, runs the next script on the DB save or
/// open dialog once it is up (the dialog then ends by its own buttons), and the settings scripts
/// on the DB settings and connection dialogs (their answers close them).
class DialogDriver : public wxModalDialogHook {
public:
    DialogDriver() { Register(); }
    ~DialogDriver() override { Unregister(); }
    std::vector<std::function<void(wxDialog*)>> scripts;
    std::function<int(CDbSettingsDialog&)> settings;
    std::function<int(CDbConnectionDialog&)> connection;
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(FromWx(box->GetMessage()));
            return wxID_YES;
        }
        if (auto* d = dynamic_cast<CDbSettingsDialog*>(dialog)) return settings ? settings(*d) : wxID_CANCEL;
        if (auto* d = dynamic_cast<CDbConnectionDialog*>(dialog)) return connection ? connection(*d) : wxID_CANCEL;
        if (dynamic_cast<CDbSaveDialog*>(dialog) != nullptr || dynamic_cast<CDbOpenDialog*>(dialog) != nullptr) {
            if (scripts.empty()) return wxID_CANCEL;
            std::function<void(wxDialog*)> run = std::move(scripts.front());
            scripts.erase(scripts.begin());
            dialog->CallAfter([run, dialog] { run(dialog); });
            return wxID_NONE;
        }
        messages.push_back("(dialog) " + FromWx(dialog->GetTitle()));
        return wxID_YES;
    }
    void Exit(wxDialog*) override {}
};

void Press(wxButton* button) {
    ASSERT_TRUE(button->IsEnabled());
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

/// One click on the up arrow of spin, as the control reports it: its own position plus one.
void SpinUp(wxSpinButton* spin) {
    wxSpinEvent up(wxEVT_SPIN, spin->GetId());
    up.SetEventObject(spin);
    up.SetPosition(spin->GetValue() + 1);
    spin->GetEventHandler()->ProcessEvent(up);
}

/// The material "Quiz" of two questions that pass the checks.
void WriteTwoQuestionQuiz(const fs::path& path) {
    testing::WriteDocumentWithNodes(path, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}},
                                    [](CKXAuthorDoc& doc) {
                                        testing::MakePassingQuiz(doc);
                                        QuestionRecord question;
                                        doc.GetQuestionRecord(0, question);
                                        doc.SetQuestionRecord(1, question);
                                        AnswerRecord answer;
                                        doc.GetAnswerRecord(0, answer);
                                        doc.SetAnswerRecord(1, answer);
                                    });
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The material as a document file, with the Root selected, and the index numbers of its
/// questions.
std::string Snapshot(ObservedApp& app, const fs::path& file) {
    CKXAuthorDoc& doc = *app.GetDocument();
    EXPECT_EQ(doc.GetItemIndex(doc.m_posCurrentItem), 0);
    EXPECT_TRUE(WriteDocumentFile(doc, PathText(file)).Ok());
    std::string ids;
    for (const ItemNode& node : doc.m_items) {
        if (node.Kind == ITEM_QUESTION) ids += std::to_string(node.DbQuestionId) + ",";
    }
    return Contents(file) + "|" + ids;
}

/// Save, change, save again, open back in a fresh document: what the store gives back equals
/// what was saved. settings names the store in the running program.
void SaveChangeAndOpenBack(const std::function<void(ObservedApp&, DialogDriver&, const fs::path&)>& settings) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const char* programDir = std::getenv("KX_TEST_PROGRAM_DIR");
    ASSERT_NE(programDir, nullptr);
    fs::copy_file(fs::path(programDir) / "libKXAuthorFile.so", run.program / "libKXAuthorFile.so");
    const fs::path document = run.documents / "quiz.kxa";
    WriteTwoQuestionQuiz(document);
    const fs::path folder = run.root.Sub("db");

    DialogDriver driver;
    std::string saved, opened, title, openedTitle, savedProposal;
    std::string storedScore, scoreAfterUp;
    bool firstWritten = false, locked = false, reopened = false, modifiedAfterSave = true;
    std::vector<std::string> pageFiles, openedPageFiles;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        settings(app, driver, folder);

        driver.scripts.push_back([&](wxDialog* dialog) {
            auto* save = static_cast<CDbSaveDialog*>(dialog);
            ASSERT_TRUE(WaitUntil([&] { return save->IsReady(); }));
            savedProposal = FromWx(save->NewCodeEdit()->GetValue()) + " " + FromWx(save->NewNameEdit()->GetValue());
            save->ScoreEdit()->SetValue("10");
            Press(save->OkButton());
        });
        RunCommand(frame, ID_FILE_SAVE_AS_DB);
        firstWritten = fs::exists(folder / "kxa_rand_1_1_1_2.htm");
        title = ToUtf8(doc.GetTitle());

        // The second question changes on its record, as its form changes it.
        app.GetAppState()->Host().SendToFrame(WM_KX_SELECT_ITEM, 3, 0);
        ASSERT_TRUE(WaitUntil([&] { return doc.GetItemIndex(doc.m_posCurrentItem) == 3; }));
        QuestionRecord question;
        doc.GetQuestionRecord(1, question);
        question.Score = 7;
        doc.SetQuestionRecord(1, question);
        app.GetAppState()->Host().SendToFrame(WM_KX_SELECT_ITEM, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return doc.GetItemIndex(doc.m_posCurrentItem) == 0; }));
        driver.scripts.push_back([&](wxDialog* dialog) {
            auto* save = static_cast<CDbSaveDialog*>(dialog);
            ASSERT_TRUE(WaitUntil([&] { return save->IsReady(); }));
            locked = !save->CodeEdit()->IsEnabled() && !save->SaveAsNewButton()->IsEnabled() &&
                     save->CategoryList()->GetSelection() == 0;
            // The arrows count on from the score shown, the category's stored one.
            storedScore = FromWx(save->ScoreEdit()->GetValue());
            SpinUp(save->ScoreSpin());
            scoreAfterUp = FromWx(save->ScoreEdit()->GetValue());
            Press(save->OkButton());
        });
        RunCommand(frame, ID_FILE_SAVE_AS_DB);
        pageFiles = doc.m_dbPageFiles;
        saved = Snapshot(app, run.root.Sub("snap") / "saved.kxa");
        WaitUntil([&] { return doc.IsModified(); }, std::chrono::seconds(2));  // a late preview
        modifiedAfterSave = doc.IsModified();

        RunCommand(frame, ID_FILE_NEW);
        driver.scripts.push_back([&](wxDialog* dialog) {
            auto* open = static_cast<CDbOpenDialog*>(dialog);
            ASSERT_TRUE(WaitUntil([&] { return open->IsReady(); }));
            open->CodeEdit()->SetValue("1");
            Press(open->OkButton());
        });
        RunCommand(frame, ID_FILE_OPEN_DB);
        reopened = app.GetAppState()->m_bDbMaterial == 1;
        openedTitle = ToUtf8(doc.GetTitle());
        openedPageFiles = doc.m_dbPageFiles;
        opened = Snapshot(app, run.root.Sub("snap") / "opened.kxa");
    });
    EXPECT_EQ(status, 0);
    std::string shown;
    for (const std::string& text : driver.messages) shown += ToUtf8(text) + "\n";
    EXPECT_TRUE(driver.scripts.empty()) << shown;  // every dialog came up and was answered
    EXPECT_EQ(savedProposal, "1 Quiz");
    EXPECT_TRUE(firstWritten);
    EXPECT_EQ(title, "[DB教材: #1, Quiz]");
    EXPECT_TRUE(locked);
    EXPECT_EQ(storedScore, "10");
    EXPECT_EQ(scoreAfterUp, "11");
    EXPECT_FALSE(modifiedAfterSave);
    EXPECT_EQ(pageFiles, (std::vector<std::string>{"kxa_rand_1_1_1_0.kxa", "kxa_rand_1_1_1_1.kxa", "kxa_rand_1_1_1_2.kxa"}));
    EXPECT_TRUE(reopened);
    EXPECT_EQ(openedTitle, title);
    EXPECT_EQ(openedPageFiles, pageFiles);
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(opened, saved);
    EXPECT_NE(saved.find("|1,2,"), std::string::npos);
    int doneCount = 0;
    for (const std::string& text : driver.messages) doneCount += text == MSG_DB_SAVE_DONE ? 1 : 0;
    EXPECT_EQ(doneCount, 2);
}

TEST(DbMaterialGui, SqliteStoreSavesChangesAndOpensBack) {
    SaveChangeAndOpenBack([](ObservedApp& app, DialogDriver& driver, const fs::path& folder) {
        fs::create_directories(folder);
        const std::string database = PathText(folder.parent_path() / "kx.db");
        driver.connection = [&](CDbConnectionDialog& d) {
            d.GetFileBox()->SetValue(ToWx(database));
            return d.Accept() ? wxID_OK : wxID_CANCEL;  // the file is made with its tables
        };
        driver.settings = [&](CDbSettingsDialog& d) {
            Press(d.GetDataSourceButton());
            d.GetFolderBox()->SetValue(ToWx(PathText(folder)));
            return d.Accept() ? wxID_OK : wxID_CANCEL;
        };
        RunCommand(*app.GetMainFrame(), ID_OPTIONS_DB_INFO);
        ASSERT_EQ(app.GetAppState()->GetDBConnectionString(), "sqlite3://db='" + database + "'");
    });
}

TEST(DbMaterialGui, PostgresqlStoreSavesChangesAndOpensBack) {
    const char* host = std::getenv("KX_TEST_PG_HOST");
    if (host == nullptr) GTEST_SKIP() << "no PostgreSQL server for this run";
    SaveChangeAndOpenBack([host](ObservedApp& observed, DialogDriver&, const fs::path& folder) {
        CKXAuthorApp& app = *observed.GetAppState();
        fs::create_directories(folder);
        const DbConnectionSpec spec{.kind = DbKind::Postgresql, .server = host, .database = "postgres",
                                    .user = std::getenv("KX_TEST_PG_USER")};
        const std::string password = std::getenv("KX_TEST_PG_PASSWORD");
        ASSERT_TRUE(DbSettings(app, app.Secrets()).Save(spec, password, PathText(folder), true));
        DbSession session = DbSession::Open(spec, password);
        CreateDbSchema(session);
        session.Sql() << "DELETE FROM subjectinfo";
        session.Sql() << "DELETE FROM kyouzaiinfo";
    });
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
