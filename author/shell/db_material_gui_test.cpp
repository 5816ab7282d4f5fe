// Saving a material as DB teaching material and opening it back from the main window under a
// virtual display: the menu commands, the DB save dialog (a new category, then the locked own
// category after a question changed) and the DB open dialog, against an SQLite store and, when
// the run has one, a private PostgreSQL server. The SQLite store is set up through the DB
// settings dialogs; the server's through the settings they store, its password in the run's
// keyring.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/choice.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "database/db_connection.h"
#include "database/db_material_texts.h"
#include "database/db_save_pages.h"
#include "database/db_settings.h"
#include "database/db_test_store.h"
#include "database/db_text_rules.h"
#include "docfile/document_file.h"
#include "document/kx_message_ids.h"
#include "forms/control_form.h"
#include "forms/root_name_form.h"
#include "gui/display_bells_test_support.h"
#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "gui/gtk_calls.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/control_material_gui_test_support.h"
#include "shell/db_connection_dialog_wx.h"
#include "shell/db_settings_dialogs_wx.h"
#include "shell/db_material_dialogs_wx.h"
#include "shell/kx_message_event.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/progress_dlg.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::RunCommand;
using testing::WaitUntil;

/// Answers every message box (but returnOn's) and the summary with Yes, runs the next script on the DB save or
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
    /// The name (CP932) the rename dialog is given before its OK is pressed; empty: Cancel.
    std::string renameTo;
    /// Where the cursor stood as each rename dialog opened: "name", "code" or "elsewhere".
    std::vector<std::string> renameFocus;
    /// The text (CP932) of a message box that is shown for real and answered with Return (under a
    /// window manager, which gives it the keys); returnPressed tells whether Return was pressed,
    /// returnButton the label (UTF-8) of the button that had the keys.
    std::string returnOn;
    bool returnPressed = false;
    std::string returnButton;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(FromWx(box->GetMessage()));
            if (!returnOn.empty() && messages.back() == returnOn) {
                // Shown for real; Return answers it once it has the keyboard.
                box->CallAfter([this, box] {
                    // Return, once the box is up with the keys.
                    void* focus = nullptr;
                    WaitUntil([&] {
                        return gtk_window_is_active(GTK_WINDOW(box->GetHandle())) &&
                               (focus = ToolkitFocusWidget(box->GetHandle())) != nullptr;
                    });
                    if (focus != nullptr && ToolkitTypeName(focus) == "GtkButton") {
                        const char* label = gtk_button_get_label(GTK_BUTTON(focus));
                        returnButton = label != nullptr ? label : "";
                    }
                    returnPressed = focus != nullptr && testing::FakeKeys({testing::KEY_RETURN});
                    // A box that never took the keys is closed with its No, so that the case ends
                    // (and fails on returnPressed).
                    if (!returnPressed) ClickToolkitButton(box->GetHandle(), reinterpret_cast<const char*>(u8"いいえ(N)"));
                });
                return wxID_NONE;
            }
            return wxID_YES;
        }
        if (auto* rename = dynamic_cast<CDbRenameDialog*>(dialog)) {
            messages.push_back("(rename) " + FromWx(rename->NameEdit()->GetValue()));
            if (renameTo.empty()) return wxID_CANCEL;
            const wxString name = ToWx(renameTo);
            rename->CallAfter([this, rename, name] {
                GtkWidget* focus = nullptr;
                WaitUntil([&] { return (focus = gtk_window_get_focus(GTK_WINDOW(rename->GetHandle()))) != nullptr; },
                          std::chrono::seconds(5));
                const bool inName = focus == rename->NameEdit()->GetHandle();
                const bool inCode = focus == rename->FindWindow(CDbRenameDialog::IDC_CODE)->GetHandle();
                renameFocus.push_back(inName ? "name" : inCode ? "code" : "elsewhere");
                rename->NameEdit()->SetValue(name);
                wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
                ok.SetEventObject(rename->FindWindow(wxID_OK));
                rename->GetEventHandler()->ProcessEvent(ok);
            });
            return wxID_NONE;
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
/// Answers the DB save dialog, once it is ready, with a score of 10 and OK.
void SaveWithAScoreOf10(wxDialog* dialog) {
    auto* save = static_cast<CDbSaveDialog*>(dialog);
    ASSERT_TRUE(WaitUntil([&] { return save->IsReady(); }));
    save->ScoreEdit()->SetValue("10");
    Press(save->OkButton());
}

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
    return testing::FileContents(file) + "|" + ids;
}

/// Save, change, save again, open back in a fresh document: what the store gives back equals
/// what was saved. settings names the store in the running program.
void SaveChangeAndOpenBack(const std::function<void(ObservedApp&, DialogDriver&, const fs::path&)>& settings) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    ASSERT_TRUE(testing::CopyAuthorFileLibrary(run.program));
    const fs::path document = run.documents / "quiz.kxa";
    WriteTwoQuestionQuiz(document);
    const fs::path folder = run.root.Sub("db");

    DialogDriver driver;
    std::string saved, opened, title, openedTitle, savedProposal;
    std::string storedScore, scoreAfterUp;
    std::vector<std::string> zeroScoreMessages;
    bool zeroScoreKeptOpen = false;
    bool firstWritten = false, locked = false, reopened = false, modifiedAfterSave = true;
    std::vector<std::string> pageFiles, openedPageFiles;
    std::size_t treeRows = 0;
    std::string selectedLabel, position;
    bool formShowsName = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        settings(app, driver, folder);

        driver.scripts.push_back([&](wxDialog* dialog) {
            auto* save = static_cast<CDbSaveDialog*>(dialog);
            ASSERT_TRUE(WaitUntil([&] { return save->IsReady(); }));
            savedProposal = FromWx(save->NewCodeEdit()->GetValue()) + " " + FromWx(save->NewNameEdit()->GetValue());
            // A score of 0 is refused with the range allowed; the dialog stays for another.
            save->ScoreEdit()->SetValue("0");
            const std::size_t before = driver.messages.size();
            Press(save->OkButton());
            zeroScoreMessages.assign(driver.messages.begin() + static_cast<std::ptrdiff_t>(before), driver.messages.end());
            zeroScoreKeptOpen = save->IsShown() && !fs::exists(folder / "kxa_rand_1_1_1_2.htm");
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
        // The tree, the item position and the form show the opened material at once.
        const CLeftView& tree = *frame.GetLeftView();
        treeRows = tree.GetCount();
        if (tree.GetSelection().IsOk()) selectedLabel = FromWx(tree.GetItemText(tree.GetSelection()));
        position = frame.GetStatusPaneText(3);
        formShowsName = WaitUntil([&] {
            const auto* title = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(CRootNameForm::IDC_TITLE));
            return title != nullptr && title->GetValue() == "Quiz";
        });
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
    EXPECT_EQ(zeroScoreMessages, std::vector<std::string>{MSG_DB_SCORE_OUT_OF_RANGE});
    EXPECT_TRUE(zeroScoreKeptOpen);
    EXPECT_TRUE(firstWritten);
    EXPECT_EQ(title, "[DB教材: #1, Quiz]");
    EXPECT_TRUE(locked);
    EXPECT_EQ(storedScore, "10");
    EXPECT_EQ(scoreAfterUp, "11");
    EXPECT_FALSE(modifiedAfterSave);
    // The header and the changed question were written again under names of their own; the
    // unchanged question keeps its file.
    ASSERT_EQ(pageFiles.size(), 3u);
    EXPECT_EQ(pageFiles[1], "kxa_rand_1_1_1_1.kxa");
    for (const std::size_t i : {0u, 2u}) {
        EXPECT_TRUE(pageFiles[i].starts_with("kxa_rand_1_1_1_" + std::to_string(i) + "_")) << pageFiles[i];
        EXPECT_TRUE(IsPageFileOfCategory(pageFiles[i], "1")) << pageFiles[i];
    }
    EXPECT_TRUE(reopened);
    EXPECT_EQ(treeRows, 5u);
    EXPECT_EQ(selectedLabel, "Quiz");
    EXPECT_EQ(position, Cp932Literal(u8"項目: 1/5"));
    EXPECT_TRUE(formShowsName);
    EXPECT_EQ(openedTitle, title);
    EXPECT_EQ(openedPageFiles, pageFiles);
    EXPECT_FALSE(saved.empty());
    EXPECT_EQ(opened, saved);
    EXPECT_NE(saved.find("|1,2,"), std::string::npos);
    int doneCount = 0;
    for (const std::string& text : driver.messages) doneCount += text == MSG_DB_SAVE_DONE ? 1 : 0;
    EXPECT_EQ(doneCount, 2);
}

/// The names and bytes of the files of folder.
std::map<std::string, std::string> FolderFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = testing::FileContents(entry.path());
    return files;
}

/// A quiz of three questions, another material than WriteTwoQuestionQuiz's.
void WriteThreeQuestionQuiz(const fs::path& path) {
    testing::WriteDocumentWithNodes(path, {{ITEM_QUESTION, 1, "A1"}, {ITEM_ANSWER, 2, ""}, {ITEM_QUESTION, 1, "A2"},
                                           {ITEM_ANSWER, 2, ""}, {ITEM_QUESTION, 1, "A3"}, {ITEM_ANSWER, 2, ""}},
                                    [](CKXAuthorDoc& doc) {
                                        testing::MakePassingQuiz(doc);
                                        QuestionRecord question;
                                        doc.GetQuestionRecord(0, question);
                                        AnswerRecord answer;
                                        doc.GetAnswerRecord(0, answer);
                                        for (int i = 1; i < 3; ++i) {
                                            doc.SetQuestionRecord(i, question);
                                            doc.SetAnswerRecord(i, answer);
                                        }
                                    });
}

/// Statements of the store that make the insert of every page row of index number 2 fail, and
/// that take that back.
struct RefusedPageRow {
    std::string refuse;
    std::string allow;
};

/// The save over another category, the only path that deletes another material's data: a
/// material saved as category 1, then a file document saved over it after both confirmations
/// and the rename. The first attempt fails as the page rows are written: the category keeps its
/// rows and every page file; the second replaces them.
void SaveOverAnotherCategory(const std::function<void(ObservedApp&, DialogDriver&, const fs::path&)>& settings,
                             const RefusedPageRow& failure) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    ASSERT_TRUE(testing::CopyAuthorFileLibrary(run.program));
    const fs::path other = run.documents / "other.kxa";
    WriteTwoQuestionQuiz(other);
    const fs::path quiz = run.documents / "quiz.kxa";
    WriteThreeQuestionQuiz(quiz);
    const fs::path folder = run.root.Sub("db");

    DialogDriver driver;
    driver.renameTo = "Replaced";
    const auto overwriteCategory1 = [&](wxDialog* dialog) {
        auto* save = static_cast<CDbSaveDialog*>(dialog);
        ASSERT_TRUE(WaitUntil([&] { return save->IsReady(); }));
        save->OverwriteButton()->SetValue(true);
        wxCommandEvent chosen(wxEVT_RADIOBUTTON, save->OverwriteButton()->GetId());
        chosen.SetEventObject(save->OverwriteButton());
        save->OverwriteButton()->GetEventHandler()->ProcessEvent(chosen);
        save->CodeEdit()->SetValue("1");
        save->ScoreEdit()->SetValue("10");
        Press(save->OkButton());
        // A failed save leaves the dialog open: the author gives up.
        if (save->IsModal()) save->EndModal(wxID_CANCEL);
    };
    std::map<std::string, std::string> before, afterFailure, afterSave;
    std::vector<std::string> failureMessages, saveMessages;
    long long rowsAfterFailure = -1, rowsAfterSave = -1;
    std::string nameAfterFailure, nameAfterSave, title;
    std::vector<std::string> pageFiles;
    const int status = run.Start({other.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        settings(app, driver, folder);
        const auto store = [&](const std::string& sql) {
            DbSession session = db_test::AdministratorSession(*app.GetAppState(), app.GetAppState()->Secrets());
            session.Sql() << sql;
        };
        const auto query = [&](const std::string& sql) {
            DbSession session = DbSettings(*app.GetAppState(), app.GetAppState()->Secrets()).OpenConnection();
            std::string value;
            session.Sql() << sql, soci::into(value);
            return value;
        };

        driver.scripts.push_back(SaveWithAScoreOf10);
        RunCommand(frame, ID_FILE_SAVE_AS_DB);
        before = FolderFiles(folder);

        // The save over category 1 under the store's rule, and what it left.
        const auto saveOver = [&](const std::string& rule, std::map<std::string, std::string>& files,
                                  std::vector<std::string>& messages, long long& rows, std::string& name) {
            store(rule);
            driver.messages.clear();
            driver.scripts.push_back(overwriteCategory1);
            RunCommand(frame, ID_FILE_SAVE_AS_DB);
            files = FolderFiles(folder);
            messages = driver.messages;
            rows = std::stoll(query("SELECT CAST(COUNT(*) AS VARCHAR(20)) FROM kyouzaiinfo WHERE code=1"));
            name = query("SELECT name FROM subjectinfo WHERE code=1");
        };
        ASSERT_TRUE(app.OpenDocumentFile(PathText(quiz)));
        saveOver(failure.refuse, afterFailure, failureMessages, rowsAfterFailure, nameAfterFailure);
        saveOver(failure.allow, afterSave, saveMessages, rowsAfterSave, nameAfterSave);
        title = ToUtf8(doc.GetTitle());
        pageFiles = doc.m_dbPageFiles;
    });
    EXPECT_EQ(status, 0);
    std::string shown;
    for (const std::string& text : failureMessages) shown += ToUtf8(text) + "\n";
    EXPECT_TRUE(driver.scripts.empty()) << shown;
    EXPECT_TRUE(before.contains("kxa_rand_1_1_1_2.kxa"));  // the header and two questions

    // The failed attempt: both confirmations, the rename, the failure; the other material keeps
    // its name, its rows and every page file, byte for byte.
    const auto first = std::find_if(failureMessages.begin(), failureMessages.end(), [](const std::string& text) {
        return text.find(Cp932Literal(u8"へ上書き保存しようとしています。")) != std::string::npos;
    });
    ASSERT_EQ(failureMessages.end() - first, 4) << shown;
    EXPECT_NE(first[1].find(Cp932Literal(u8"本当に DB 教材の上書き保存を継続してよろしいですか?")), std::string::npos) << shown;
    EXPECT_TRUE(first[2].starts_with("(rename) ")) << shown;
    // The code cannot be changed: each rename dialog opened with the cursor in the name.
    EXPECT_FALSE(driver.renameFocus.empty());
    EXPECT_EQ(driver.renameFocus, std::vector<std::string>(driver.renameFocus.size(), "name"));
    EXPECT_NE(first[3].find(Cp932Literal(u8"詳細情報")), std::string::npos) << shown;
    EXPECT_EQ(afterFailure, before);
    EXPECT_EQ(rowsAfterFailure, 3);
    EXPECT_EQ(TrimRight(nameAfterFailure), "Quiz");

    // The second: the category holds this material's four pages, written into the DB folder.
    std::string saved;
    for (const std::string& text : saveMessages) saved += ToUtf8(text) + "\n";
    EXPECT_NE(std::find(saveMessages.begin(), saveMessages.end(), MSG_DB_SAVE_DONE), saveMessages.end()) << saved;
    EXPECT_EQ(rowsAfterSave, 4);
    EXPECT_EQ(TrimRight(nameAfterSave), "Replaced");
    EXPECT_EQ(title, "[DB教材: #1, Replaced]");
    // Each page has a file of its own beside the old ones until the commit; the old ones are gone.
    ASSERT_EQ(pageFiles.size(), 4u);
    for (std::size_t i = 0; i < pageFiles.size(); ++i) {
        EXPECT_TRUE(pageFiles[i].starts_with("kxa_rand_1_1_1_" + std::to_string(i))) << pageFiles[i];
        EXPECT_TRUE(IsPageFileOfCategory(pageFiles[i], "1")) << pageFiles[i];
        EXPECT_TRUE(afterSave.contains(pageFiles[i])) << pageFiles[i];
        EXPECT_TRUE(afterSave.contains(CKXAuthorApp::ChangeExtension(pageFiles[i], ".htm"))) << pageFiles[i];
    }
    for (const auto& [name, bytes] : before) {
        if (!IsPageFileOfCategory(name, "1")) continue;
        const bool reused = std::find(pageFiles.begin(), pageFiles.end(), name) != pageFiles.end() ||
                            std::find(pageFiles.begin(), pageFiles.end(), CKXAuthorApp::ChangeExtension(name, ".kxa")) !=
                                pageFiles.end();
        EXPECT_TRUE(reused || !afterSave.contains(name)) << name;
        if (afterSave.contains(name)) {
            EXPECT_NE(afterSave[name], bytes) << name;
        }
    }
}

/// The SQLite store of the run, set up through the DB settings dialogs.
void UseSqliteStore(ObservedApp& app, DialogDriver& driver, const fs::path& folder) {
    fs::create_directories(folder);
    const std::string database = PathText(folder.parent_path() / "kx.db");
    driver.connection = [database](CDbConnectionDialog& d) {
        d.GetFileBox()->SetValue(ToWx(database));
        return d.Accept() ? wxID_OK : wxID_CANCEL;  // the file is made with its tables
    };
    driver.settings = [folder](CDbSettingsDialog& d) {
        Press(d.GetDataSourceButton());
        d.GetFolderBox()->SetValue(ToWx(PathText(folder)));
        return d.Accept() ? wxID_OK : wxID_CANCEL;
    };
    RunCommand(*app.GetMainFrame(), ID_OPTIONS_DB_INFO);
    ASSERT_EQ(app.GetAppState()->GetDBConnectionString(), "sqlite3://db='" + database + "'");
}

/// The private PostgreSQL server of the run as its first author reaches it, its tables emptied
/// by its administrator, as the store.
void UsePostgresqlStore(ObservedApp& observed, const char* host, const fs::path& folder) {
    CKXAuthorApp& app = *observed.GetAppState();
    fs::create_directories(folder);
    const DbConnectionSpec spec{.kind = DbKind::Postgresql, .server = host, .database = "postgres",
                                .user = std::getenv("KX_TEST_PG_USER")};
    const std::string password = std::getenv("KX_TEST_PG_PASSWORD");
    ASSERT_TRUE(DbSettings(app, app.Secrets()).Save(spec, password, PathText(folder), true));
    db_test::ResetPostgresTestStore();
}

TEST(DbMaterialGui, SqliteStoreSavesChangesAndOpensBack) { SaveChangeAndOpenBack(UseSqliteStore); }

TEST(DbMaterialGui, PostgresqlStoreSavesChangesAndOpensBack) {
    const char* host = std::getenv("KX_TEST_PG_HOST");
    if (host == nullptr) GTEST_SKIP() << "no PostgreSQL server for this run";
    SaveChangeAndOpenBack([host](ObservedApp& app, DialogDriver&, const fs::path& folder) {
        UsePostgresqlStore(app, host, folder);
    });
}

TEST(DbMaterialGui, TheMaterialFormShowsAndStoresItsValuesAfterADbSave) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    ASSERT_TRUE(testing::CopyAuthorFileLibrary(run.program));
    const fs::path document = run.documents / "quiz.kxa";
    WriteTwoQuestionQuiz(document);

    DialogDriver driver;
    bool formReplaced = false, formFilled = false, modified = false;
    std::string shownTitle, storedName;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        UseSqliteStore(app, driver, run.root.Sub("db"));
        const auto titleEdit = [&] {
            return dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(CRootNameForm::IDC_TITLE));
        };
        ASSERT_TRUE(WaitUntil([&] { return titleEdit() != nullptr && titleEdit()->GetValue() == "Quiz"; }));

        driver.scripts.push_back(SaveWithAScoreOf10);
        // The form before the save is marked: the one shown again after it is a new window.
        testing::WaitForPreview(frame);
        frame.GetFormView()->SetName("shown before the save");
        RunCommand(frame, ID_FILE_SAVE_AS_DB);
        // The material's form is shown again after the save, with the material's values.
        formReplaced = WaitUntil([&] { return frame.GetFormView()->GetName() != "shown before the save"; });
        formFilled = WaitUntil([&] { return titleEdit() != nullptr && titleEdit()->GetValue() == "Quiz"; },
                               std::chrono::seconds(3));
        if (titleEdit() != nullptr) shownTitle = FromWx(titleEdit()->GetValue());

        // What is typed there is stored, and the material is modified.
        if (titleEdit() != nullptr) titleEdit()->SetValue("Quiz two");
        modified = WaitUntil([&] { return doc.IsModified(); });
        storedName = doc.m_items.front().Name.str();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(driver.scripts.empty());
    EXPECT_NE(std::find(driver.messages.begin(), driver.messages.end(), MSG_DB_SAVE_DONE), driver.messages.end());
    EXPECT_TRUE(formReplaced);
    EXPECT_TRUE(formFilled) << shownTitle;
    EXPECT_EQ(storedName, "Quiz two");
    EXPECT_TRUE(modified);
}

// The DB open given while the preview loads a page (its web process held still until the
// program beeps, or the open ends) opens the material without a beep and leaves the author's
// automatic preview on, as it was, in the program and in the settings. (The open sent the switch
// blind: the first send, refused with a beep during the load, left it as it was, the load ended
// meanwhile, and the second send switched the author's automatic preview off.)
TEST(DbMaterialGui, AnOpenWhileAPageLoadsLeavesTheAuthorsAutomaticPreviewAsItWas) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    ASSERT_TRUE(testing::CopyAuthorFileLibrary(run.program));
    const fs::path document = run.documents / "quiz.kxa";
    WriteTwoQuestionQuiz(document);

    DialogDriver driver;
    bool held = false, loadingAtOpen = false, opened = false;
    std::int32_t autoPreviewBefore = -1, autoPreviewAfter = -1;
    int beeps = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorApp& state = *app.GetAppState();
        UseSqliteStore(app, driver, run.root.Sub("db"));
        driver.scripts.push_back(SaveWithAScoreOf10);
        RunCommand(frame, ID_FILE_SAVE_AS_DB);
        RunCommand(frame, ID_FILE_NEW);
        testing::WaitForPreview(frame);
        autoPreviewBefore = state.m_bAutoPreview;

        testing::SlowPreview slow;
        held = slow.Holds();
        if (!held) return;
        app.GetDocument()->WriteDuePreview();  // the page of a change, loading until let go
        loadingAtOpen = WaitUntil([&] { return state.m_bPreviewBusy != 0; });
        driver.scripts.push_back([&](wxDialog* dialog) {
            auto* open = static_cast<CDbOpenDialog*>(dialog);
            ASSERT_TRUE(WaitUntil([&] { return open->IsReady(); }));
            open->CodeEdit()->SetValue("1");
            Press(open->OkButton());
        });
        // The page's load ends of itself at the program's first beep.
        testing::DisplayBells bells;
        wxTimer release;
        release.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (bells.Count() > 0) slow.Release();
        });
        release.Start(20);
        // Given at once, as from the menu while the page loads.
        SendKXMessage(*frame.GetEventHandler(), WM_COMMAND, ID_FILE_OPEN_DB, 0);
        release.Stop();
        opened = state.m_bDbMaterial == 1;
        autoPreviewAfter = state.m_bAutoPreview;
        beeps = bells.Count();
        slow.Release();
        testing::Settle(frame);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(driver.scripts.empty());
    ASSERT_TRUE(held);
    EXPECT_TRUE(loadingAtOpen);
    EXPECT_TRUE(opened);
    EXPECT_EQ(autoPreviewBefore, 1);
    EXPECT_EQ(autoPreviewAfter, 1);
    EXPECT_EQ(beeps, 0);
    const testing::IniValues ini = testing::ReadIni(run.IniFile());
    EXPECT_TRUE(ini.contains("Auto Preview") && ini.at("Auto Preview").contains("Switch") &&
                ini.at("Auto Preview").at("Switch") == "1");
}

/// A save into the material's own category after another program saved it asks before replacing
/// that save, and Return on the question keeps it: the material stays as the other program left
/// it, and the author's change stays unsaved.
TEST(DbMaterialGui, ReturnOnTheQuestionOfASaveOverAnotherProgramsSaveKeepsThatSave) {
    const testing::ScopedWindowManager desktop;
    ASSERT_TRUE(desktop.Running());
    ProgramRun run;
    MakeProgramFolder(run.program);
    ASSERT_TRUE(testing::CopyAuthorFileLibrary(run.program));
    const fs::path document = run.documents / "quiz.kxa";
    WriteTwoQuestionQuiz(document);

    DialogDriver driver;
    const std::string other = Cp932Literal(u8"教材QQQ");
    std::vector<char> question(MSG_DB_SAVED_ELSEWHERE.size() + other.size() + 2);
    std::snprintf(question.data(), question.size(), MSG_DB_SAVED_ELSEWHERE.c_str(), "1", other.c_str());
    bool modified = false, dialogStayed = false;
    std::string stored;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        UseSqliteStore(app, driver, run.root.Sub("db"));
        driver.scripts.push_back(SaveWithAScoreOf10);
        RunCommand(frame, ID_FILE_SAVE_AS_DB);
        DbSession store = DbSession::OpenSqliteFile(run.root.Sub("db").parent_path() / "kx.db");
        // Another program's save of the material, under another name.
        const std::string otherName = ToUtf8(other);
        store.Sql() << "UPDATE kyouzaiinfo SET name=:name WHERE code=1 AND indexno=0", soci::use(otherName);

        doc.m_items.front().Name = "Mine";
        doc.SetModifiedFlag(true);
        driver.returnOn = question.data();
        driver.scripts.push_back([&](wxDialog* dialog) {
            auto* save = static_cast<CDbSaveDialog*>(dialog);
            ASSERT_TRUE(WaitUntil([&] { return save->IsReady(); }));
            Press(save->OkButton());
            // A save that stopped leaves the dialog up for another try: the author cancels it.
            dialogStayed = save->IsModal();
            if (dialogStayed) save->EndModal(wxID_CANCEL);
        });
        RunCommand(frame, ID_FILE_SAVE_AS_DB);
        modified = doc.IsModified();
        store.Sql() << "SELECT name FROM kyouzaiinfo WHERE code=1 AND indexno=0", soci::into(stored);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(driver.scripts.empty());
    EXPECT_NE(std::find(driver.messages.begin(), driver.messages.end(), std::string(question.data())), driver.messages.end());
    EXPECT_TRUE(driver.returnPressed);
    EXPECT_EQ(driver.returnButton, reinterpret_cast<const char*>(u8"いいえ(_N)"));  // its label as the toolkit holds it
    EXPECT_EQ(std::count(driver.messages.begin(), driver.messages.end(), MSG_DB_SAVE_DONE), 1)
        << "Return replaced the other program's save";
    EXPECT_EQ(TrimRight(stored), ToUtf8(other));
    EXPECT_TRUE(modified);
    EXPECT_TRUE(dialogStayed);
}

/// Calls act once, as the first progress window of the program shows.
class OnProgressShown : public wxEventFilter {
public:
    OnProgressShown() { wxEvtHandler::AddFilter(this); }
    ~OnProgressShown() override { wxEvtHandler::RemoveFilter(this); }
    OnProgressShown(const OnProgressShown&) = delete;
    OnProgressShown& operator=(const OnProgressShown&) = delete;
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() == wxEVT_CHOICE) ++choices;
        if (event.GetEventType() == wxEVT_SHOW && act && dynamic_cast<CProgressDlg*>(event.GetEventObject()) != nullptr &&
            static_cast<wxShowEvent&>(event).IsShown()) {
            act();
            act = nullptr;
        }
        return Event_Skip;
    }
    std::function<void()> act;
    int choices = 0;  ///< made in drop-down lists
};

TEST(DbMaterialGui, AClickAndAKeyOnTheFormsDropDownListDuringTheSaveChangeNothing) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    ASSERT_TRUE(testing::CopyAuthorFileLibrary(run.program));
    testing::OfferTwoControls(run.program);
    const fs::path document = run.documents / "player.kxa";
    testing::WriteControlMaterial(document, 0);
    // A main window as large as the screen lets: the save dialog and the progress window,
    // centred on it, stand below the form's list.
    testing::KeepWindowPlace(0, 0, 1280, 1000);

    // As the save's progress window shows, the author clicks the control form's drop-down list
    // (uncovered by the save dialog and the progress window) and the entry below it, and presses
    // Down; the save reads the author's input only after it has written everything.
    OnProgressShown progress;
    DialogDriver driver;
    bool clicked = false, modified = true;
    std::string covering;  ///< the window over the list, when one was
    unsigned entries = 0;
    int before = -2, after = -2;
    const int status = run.Start({}, [&](ObservedApp& app) {
        ASSERT_TRUE(app.OpenDocumentFile(PathText(document)));
        CMainFrame& frame = *app.GetMainFrame();
        const auto list = [&frame]() -> wxChoice* {
            auto* form = dynamic_cast<CControlForm*>(frame.GetFormView());
            return form != nullptr ? form->ControlChoice() : nullptr;
        };
        ASSERT_TRUE(WaitUntil([&] { return list() != nullptr && list()->GetCount() >= 2 && list()->IsEnabled(); }));
        testing::WaitForPreview(frame);
        UseSqliteStore(app, driver, run.root.Sub("db"));
        entries = list()->GetCount();
        before = list()->GetSelection();
        const wxRect rect = list()->GetScreenRect();
        progress.act = [&] {
            for (wxWindow* window : wxTopLevelWindows) {
                const wxRect over = window->GetScreenRect();
                if (window != &frame && window->IsShown() && over.Intersects(rect)) {
                    covering = window->GetLabel().utf8_string() + " at " + std::to_string(over.x) + "," +
                               std::to_string(over.y) + " " + std::to_string(over.width) + "x" +
                               std::to_string(over.height);
                    return;
                }
            }
            // An open list shows its entries over and below itself: the next one is clicked.
            clicked = testing::FakeClickAt({rect.x + rect.width / 2, rect.y + rect.height / 2}) &&
                      testing::FakeClickAt({rect.x + rect.width / 2, rect.y + rect.height * 3 / 2}) &&
                      testing::FakeKeys({testing::KEY_DOWN});
        };
        driver.scripts.push_back(SaveWithAScoreOf10);
        RunCommand(frame, ID_FILE_SAVE_AS_DB);
        RunEventsFor(1500);  // what the hand did, if the program were to take it now
        modified = app.GetDocument()->IsModified();
        if (list() != nullptr) after = list()->GetSelection();
    });
    EXPECT_EQ(status, 0);
    EXPECT_NE(std::find(driver.messages.begin(), driver.messages.end(), MSG_DB_SAVE_DONE), driver.messages.end());
    EXPECT_TRUE(clicked) << "the list was covered as the save began: " << covering;
    EXPECT_EQ(entries, 2u);
    EXPECT_EQ(progress.choices, 0);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(modified);
}

TEST(DbMaterialGui, SqliteSaveOverAnotherCategoryLosesNoPageFileWhenItFails) {
    SaveOverAnotherCategory(UseSqliteStore,
                            {.refuse = "CREATE TRIGGER refuse BEFORE INSERT ON kyouzaiinfo WHEN NEW.indexno = 2 "
                                       "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END",
                             .allow = "DROP TRIGGER refuse"});
}

TEST(DbMaterialGui, PostgresqlSaveOverAnotherCategoryLosesNoPageFileWhenItFails) {
    const char* host = std::getenv("KX_TEST_PG_HOST");
    if (host == nullptr) GTEST_SKIP() << "no PostgreSQL server for this run";
    SaveOverAnotherCategory(
        [host](ObservedApp& app, DialogDriver&, const fs::path& folder) { UsePostgresqlStore(app, host, folder); },
        // Rows already there are not checked again: only the new ones are refused.
        {.refuse = "ALTER TABLE kyouzaiinfo ADD CONSTRAINT refuse CHECK (indexno <> 2) NOT VALID",
         .allow = "ALTER TABLE kyouzaiinfo DROP CONSTRAINT refuse"});
}

/// Another program holding the lock of category 1's saves (DbSession::BeginExclusive) on the
/// store that open connects to: a child process made now, which takes the lock when Take is
/// called and holds it until Release is called, the test's end, or 5 seconds have passed.
class LockHolder {
public:
    explicit LockHolder(std::function<DbSession()> open) {
        if (pipe(order_) != 0 || pipe(report_) != 0) return;
        pid_ = fork();
        if (pid_ != 0) return;
        ::close(order_[1]);
        ::close(report_[0]);
        char byte = 0;
        if (read(order_[0], &byte, 1) != 1) _exit(0);
        try {
            DbSession session = open();
            session.BeginExclusive(1);
            Send("L");
            pollfd release{.fd = order_[0], .events = POLLIN, .revents = 0};
            poll(&release, 1, 5000);
            session.Sql().commit();
            Send("C");
        } catch (const std::exception&) {
            Send("F");
        }
        _exit(0);
    }
    ~LockHolder() {
        ::close(order_[1]);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        ::close(order_[0]);
        ::close(report_[0]);
        ::close(report_[1]);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    /// Whether the other program holds the lock now.
    bool Take() {
        if (pid_ <= 0 || write(order_[1], "T", 1) != 1) return false;
        return Received() == 'L';
    }
    void Release() {
        if (!released_) static_cast<void>(write(order_[1], "R", 1));
        released_ = true;
    }
    [[nodiscard]] bool Released() const { return released_; }
    /// Whether the other program committed.
    bool Committed() { return Received() == 'C'; }

private:
    void Send(const char* text) const { static_cast<void>(write(report_[1], text, 1)); }
    char Received() const {
        pollfd ready{.fd = report_[0], .events = POLLIN, .revents = 0};
        char byte = 0;
        if (poll(&ready, 1, 10000) != 1 || read(report_[0], &byte, 1) != 1) return 0;
        return byte;
    }

    int order_[2] = {-1, -1};
    int report_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool released_ = false;
};

/// The save of a material over the control material's drop-down list into a new category 1, while
/// another program holds category 1's lock: the save waits for it under the progress window
/// "ほかのプログラムの DB 教材の保存を待っています...", the main window painting meanwhile and taking
/// no click, and the wait's window staying up through a close request; the other program lets go
/// once the main window has painted and the clicks and the close request are made, and the save
/// then ends as usual.
void SaveWhileAnotherProgramHoldsTheLock(const std::function<void(ObservedApp&, DialogDriver&, const fs::path&)>& settings,
                                         const std::function<DbSession(const ProgramRun&)>& open) {
    ProgramRun run;
    const std::function<DbSession()> openStore = [&run, open] { return open(run); };
    LockHolder other(openStore);
    MakeProgramFolder(run.program);
    ASSERT_TRUE(testing::CopyAuthorFileLibrary(run.program));
    testing::OfferTwoControls(run.program);
    const fs::path document = run.documents / "player.kxa";
    testing::WriteControlMaterial(document, 0);

    /// Follows the wait's progress window and the paints of the main window while it is up.
    struct WaitWatch : wxEventFilter {
        WaitWatch() { wxEvtHandler::AddFilter(this); }
        ~WaitWatch() override { wxEvtHandler::RemoveFilter(this); }
        int FilterEvent(wxEvent& event) override {
            if (event.GetEventType() == wxEVT_CHOICE) ++choices;
            auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
            auto* progress = dynamic_cast<CProgressDlg*>(window);
            if (event.GetEventType() == wxEVT_SHOW && progress != nullptr &&
                progress->GetTitle() == ToWx(DB_SAVE_WAIT_CAPTION)) {
                if (static_cast<wxShowEvent&>(event).IsShown()) {
                    ++waitWindows;
                    waitWindow = progress;
                    if (onWait) onWait();
                    onWait = nullptr;
                }
            }
            if (event.GetEventType() == wxEVT_CLOSE_WINDOW && window != nullptr && window == waitWindow) {
                ++closeRequests;
                frame->Refresh();  // the paint after it looks at the window
            }
            if (event.GetEventType() == wxEVT_PAINT && window != nullptr && frame != nullptr && waitWindows > 0 &&
                !other->Released() && wxGetTopLevelParent(window) == frame) {
                ++paints;
                if (clicked && closeRequests > 0) {
                    shownAfterClose = waitWindow->IsShown();
                    other->Release();
                }
            }
            return Event_Skip;
        }
        wxWindow* frame = nullptr;
        wxWindow* waitWindow = nullptr;
        LockHolder* other = nullptr;
        std::function<void()> onWait;
        bool clicked = false, shownAfterClose = false;
        int waitWindows = 0, paints = 0, choices = 0, closeRequests = 0;
    } watch;
    watch.other = &other;

    DialogDriver driver;
    bool held = false, waitWindowGone = false, committed = false, modified = true;
    int before = -2, after = -2, savedPages = -1;
    const int status = run.Start({}, [&](ObservedApp& app) {
        ASSERT_TRUE(app.OpenDocumentFile(PathText(document)));
        CMainFrame& frame = *app.GetMainFrame();
        const auto list = [&frame]() -> wxChoice* {
            auto* form = dynamic_cast<CControlForm*>(frame.GetFormView());
            return form != nullptr ? form->ControlChoice() : nullptr;
        };
        ASSERT_TRUE(WaitUntil([&] { return list() != nullptr && list()->GetCount() >= 2 && list()->IsEnabled(); }));
        testing::WaitForPreview(frame);
        settings(app, driver, run.root.Sub("db"));
        held = other.Take();
        ASSERT_TRUE(held);
        before = list()->GetSelection();
        const wxRect rect = list()->GetScreenRect();
        watch.frame = &frame;
        watch.onWait = [&] {
            // The main window is to be painted again, and the author clicks its drop-down list
            // and the entry below it and presses Down.
            frame.Refresh();
            watch.clicked = testing::FakeClickAt({rect.x + rect.width / 2, rect.y + rect.height / 2}) &&
                            testing::FakeClickAt({rect.x + rect.width / 2, rect.y + rect.height * 3 / 2}) &&
                            testing::FakeKeys({testing::KEY_DOWN});
            // And asks the wait's window to close, by its close box or Alt+F4.
            watch.clicked = watch.clicked && testing::FakeCloseRequest(*watch.waitWindow);
        };
        driver.scripts.push_back(SaveWithAScoreOf10);
        RunCommand(frame, ID_FILE_SAVE_AS_DB);
        waitWindowGone = std::none_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), [](wxWindow* window) {
            return dynamic_cast<CProgressDlg*>(window) != nullptr && window->IsShown();
        });
        committed = other.Committed();
        RunEventsFor(1000);  // what the hand did, if the program were to take it now
        modified = app.GetDocument()->IsModified();
        if (list() != nullptr) after = list()->GetSelection();
        DbSession store = openStore();
        store.Sql() << "SELECT COUNT(*) FROM kyouzaiinfo WHERE code = 1", soci::into(savedPages);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(held);
    EXPECT_EQ(watch.waitWindows, 1);
    EXPECT_TRUE(watch.clicked);
    EXPECT_GE(watch.paints, 1);
    EXPECT_TRUE(other.Released()) << "the main window did not paint during the wait, or no close request came";
    EXPECT_GE(watch.closeRequests, 1);
    EXPECT_TRUE(watch.shownAfterClose) << "a close request hid the wait's window while the wait went on";
    EXPECT_TRUE(committed);
    EXPECT_TRUE(waitWindowGone);
    EXPECT_EQ(std::count(driver.messages.begin(), driver.messages.end(), MSG_DB_SAVE_DONE), 1) << driver.messages.size();
    EXPECT_GT(savedPages, 0);
    EXPECT_EQ(watch.choices, 0);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(modified);
}

TEST(DbMaterialGui, SqliteSaveWaitsForAnotherProgramsSaveWithTheWindowsPainting) {
    // UseSqliteStore's database, beside the DB folder.
    SaveWhileAnotherProgramHoldsTheLock(UseSqliteStore, [](const ProgramRun& run) {
        return DbSession::OpenSqliteFile(run.root.Sub("db").parent_path() / "kx.db");
    });
}

TEST(DbMaterialGui, PostgresqlSaveWaitsForAnotherProgramsSaveWithTheWindowsPainting) {
    const char* host = std::getenv("KX_TEST_PG_HOST");
    if (host == nullptr) GTEST_SKIP() << "no PostgreSQL server for this run";
    SaveWhileAnotherProgramHoldsTheLock(
        [host](ObservedApp& app, DialogDriver&, const fs::path& folder) { UsePostgresqlStore(app, host, folder); },
        [host](const ProgramRun&) {
            const DbConnectionSpec spec{.kind = DbKind::Postgresql, .server = host, .database = "postgres",
                                        .user = std::getenv("KX_TEST_PG_USER")};
            return DbSession::Open(spec, std::getenv("KX_TEST_PG_PASSWORD"));
        });
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
