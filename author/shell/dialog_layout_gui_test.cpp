// Every dialog and wizard page of KXAuthor opened through the program's own commands under a
// virtual display, each looked at once it shows: every shown control at least its best size and
// inside its parent's client area, OK and キャンセル (はい and いいえ) in the desktop's order, every
// label's letter (a group box's too) taking the keys to one control. The dialogs are
// closed with their Cancel buttons, so nothing is written.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "constants/framework_command_ids.h"
#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "forms/answer_form_gui_test_support.h"
#include "forms/comment_compose_dialog.h"
#include "forms/comment_setting_dialog.h"
#include "forms/control_form.h"
#include "forms/form_gui_test_support.h"
#include "forms/question_anser_form.h"
#include "gui/layout_check.h"
#include "path/path_codec.h"
#include "questions/cloze_item_pages.h"
#include "questions/cloze_wizard_dlg.h"
#include "questions/wizard_page_dlg.h"
#include "shell/batch_save_dialogs_wx.h"
#include "shell/command_ids.h"
#include "shell/db_connection_dialog_wx.h"
#include "shell/db_material_dialogs_wx.h"
#include "shell/db_settings_dialogs_wx.h"
#include "shell/error_report_window.h"
#include "shell/find_report_window.h"
#include "shell/find_string_dialog.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/notify_check_list_box.h"
#include "shell/output_dialogs_wx.h"
#include "shell/progress_dlg.h"
#include "shell/property_jump_dlg.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::LayoutInspector;
using testing::MakeProgramFolder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ScriptedFileChoice;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

using testing::Press;

/// The button id of dialog pressed, when the dialog has it enabled.
void PressIn(wxDialog& dialog, int id) {
    if (auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(id)); button != nullptr && button->IsEnabled()) {
        Press(*button);
    }
}

/// A choice or list made as the author makes it: the selection and its notification.
void Notify(wxWindow& control, wxEventType type, int index) {
    wxCommandEvent event(type, control.GetId());
    event.SetEventObject(&control);
    event.SetInt(index);
    control.GetEventHandler()->ProcessEvent(event);
}

/// Whether the inspector looked at a dialog or page of that name ("class: title").
bool Saw(const LayoutInspector& inspector, const std::string& name) {
    return std::find(inspector.seen.begin(), inspector.seen.end(), name) != inspector.seen.end();
}

/// The names looked at, one a line, for the failure message.
std::string Lines(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    return text;
}

/// The pictures of the dialogs are kept in the build tree's artefacts folder for a look.
std::string PictureFolder(const char* name) {
    const fs::path pictures = fs::current_path() / "artifacts" / name;
    fs::create_directories(pictures);
    return pictures.string();
}

/// A wizard's next page through its own Next button, with what its page asks for filled in as a
/// user does (the cloze wizard's text and one blank); false on the last page.
bool NextWizardPage(wxDialog& dialog) {
    auto* wizard = dynamic_cast<CWizardFrameDlg*>(&dialog);
    if (wizard == nullptr) return false;
    if (auto* cloze = dynamic_cast<CClozeWizardDlg*>(wizard)) {
        if (wizard->GetPageIndex() == 1) cloze->GetTextPage()->GetTextEdit()->SetValue(WxLiteral(u8"日本の首都は東京です。"));
        if (wizard->GetPageIndex() == 2 && cloze->GetItemPage()->GetItemCombo()->GetCount() == 0) {
            CClozeItemPage& items = *cloze->GetItemPage();
            items.GetTextEdit()->SetSelection(6, 8);
            testing::WaitUntil([&] { return !items.GetRangeLabel()->GetLabel().empty(); });
            Press(*items.GetAddButton());
        }
    }
    const int before = wizard->GetPageIndex();
    if (wizard->GetNextButton()->IsEnabled()) Press(*wizard->GetNextButton());
    return wizard->GetPageIndex() != before;
}

/// A material with a unit and a question holding a sentence and an answer.
const std::vector<NodeSpec> kMaterial = {
    {ITEM_UNIT, 1, ""}, {ITEM_QUESTION, 2, ""}, {ITEM_SENTENCE, 3, ""}, {ITEM_ANSWER, 3, ""},
};

TEST(DialogLayout, EveryDialogOfTheMenusShowsItsControlsWhole) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "layout.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    LayoutInspector inspector;
    inspector.pages = NextWizardPage;
    inspector.screenshots = PictureFolder("dialogs");
    // The dialogs the settings dialogs lead to through their own buttons: the data source's
    // connection, and the new folder under a folder that may take one.
    inspector.within = [&](wxDialog& dialog) {
        if (dynamic_cast<CDbSettingsDialog*>(&dialog) != nullptr) {
            PressIn(dialog, CDbSettingsDialog::IDC_DATA_SOURCE);
            if (auto* folder = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CFolderSettingsDialog::IDC_FOLDER))) {
                folder->SetValue(wxString::FromUTF8(PathText(run.documents)));
            }
            PressIn(dialog, CFolderSettingsDialog::IDC_NEW_FOLDER);
        }
    };

    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        tree.SelectItem(tree.TreeItemFromIndex(2));  // the question
        for (const int command :
             {ID_FILE_NEW_WIZARD, ID_FILE_PROPERTIES, ID_EDIT_TREE_FIND, ID_INSERT_CLOZE_WIZARD,
              ID_OPTIONS_QUESTION_LAYOUT, ID_OPTIONS_SELECT_CONTROLS, ID_OPTIONS_FTP_PATH, ID_OPTIONS_P2P_INFO,
              ID_OPTIONS_DB_INFO, ID_FILE_SAVE_AS_WEB_FTP, ID_FILE_SAVE_AS_P2P, ID_FILE_OPEN_DB, ID_FILE_SAVE_AS_DB, ID_TOOLS_ADD_SCORM,
              ID_TOOLS_SCORM_FRAME, ID_INSERT_CAPTURE, ID_OPTIONS_TWAIN_SOURCE, ID_APP_ABOUT}) {
            testing::RunCommand(frame, command);
        }
    });

    EXPECT_EQ(status, 0);
    // Every wizard page was shown, and each dialog the commands lead to without a server.
    for (const char8_t* name :
         {u8"新規作成ウィザード - [1/6] page 6", u8"穴埋め問題ウィザード - [1/5] page 5", u8"ファイルのプロパティ",
          u8"文字列の検索", u8"問題の構成", u8"コントロールの選択 - [0/0]", u8"FTP サイトの設定", u8"P2P 教材の設定",
          u8"DB 教材の設定", u8"データ ソース接続情報の設定", u8"新しいフォルダの作成", u8"HTML ファイルに SCORM 機能の追加", u8"SCORM フレーム ファイルの作成",
          u8"キャプチャ - Kexomind Author", u8"スキャナ - Kexomind Author", u8"Kexomind Author のバージョン情報"}) {
        EXPECT_TRUE(Saw(inspector, "wxDialog: " + U8(name))) << U8(name) << "\nseen:\n" << Lines(inspector.seen) << "\nmessages:\n" << Lines(inspector.messages);
    }
    EXPECT_EQ(inspector.Report(), "");
}

/// A question with a figure and an answer.
const std::vector<NodeSpec> kAnswerMaterial = {{ITEM_QUESTION, 1, ""}, {ITEM_IMAGE, 2, ""}, {ITEM_ANSWER, 2, ""}};
constexpr int kAnswerItem = 3;

/// The material of kAnswerMaterial with the program's JPEG figure, written in the run's documents
/// folder; change makes the answer what the case needs.
fs::path WriteFigureMaterial(const ProgramRun& run, const std::function<void(CKXAuthorDoc&)>& change) {
    const fs::path figure = run.documents / "figure.jpg";
    fs::copy_file(run.program / "g871.jpg", figure);
    const fs::path document = run.documents / "answers.kxa";
    testing::WriteDocumentWithNodes(document, kAnswerMaterial, [&](CKXAuthorDoc& doc) {
        change(doc);
        ImageRecord image;
        doc.GetImageRecord(0, image);
        image.Path = PathText(figure);
        doc.SetImageRecord(0, image);
    });
    return document;
}

/// Four candidates in two groups, the second right, its comments on.
void FourCountriesAndTheirCapitals(CKXAuthorDoc& doc) {
    AnswerRecord answer;
    doc.GetAnswerRecord(0, answer);
    answer.CandidateCount = 4;
    answer.GroupCount = 2;
    const char8_t* countries[] = {u8"日本", u8"フランス", u8"イタリア", u8"ドイツ"};
    const char8_t* capitals[] = {u8"東京", u8"パリ", u8"ローマ", u8"ベルリン"};
    for (std::size_t i = 0; i < 4; ++i) {
        answer.CandidateText[i][0] = Cp932Literal(countries[i]);
        answer.CandidateText[i][1] = Cp932Literal(capitals[i]);
    }
    answer.Correct[1] = 1;
    answer.CommentsEnabled = 1;
    doc.SetAnswerRecord(0, answer);
}

TEST(DialogLayout, TheSettingsDialogsOfEveryAnswerKindShowTheirControlsWhole) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteFigureMaterial(run, FourCountriesAndTheirCapitals);
    LayoutInspector inspector;
    inspector.screenshots = PictureFolder("answer_dialogs");
    // The comment dialogs lead on: a composition of one text, then its details.
    inspector.within = [&](wxDialog& dialog) {
        if (auto* comments = dynamic_cast<CCommentSettingDlg*>(&dialog)) {
            Press(*comments->CompositionButton(0));
            if (comments->DetailsButton(0)->IsEnabled()) Press(*comments->DetailsButton(0));
        } else if (auto* compose = dynamic_cast<CCommentComposeDlg*>(&dialog)) {
            compose->Kinds()->SetSelection(0);
            Notify(*compose->Kinds(), wxEVT_LISTBOX, 0);
            Press(*compose->Button(CCommentComposeDlg::IDC_ADD));
            PressIn(dialog, wxID_OK);
        }
    };

    // What each kind showed: the names looked at while its buttons were pressed.
    std::vector<std::vector<std::string>> shownByKind(ANSWER_KIND_COUNT);
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        auto* form = testing::ShowItemForm<CQuestionAnserForm>(app, kAnswerItem);
        ASSERT_NE(form, nullptr);
        for (int kind = 0; kind < ANSWER_KIND_COUNT; ++kind) {
            const std::size_t before = inspector.seen.size();
            testing::ChooseAnswerKind(*form, kind);
            for (const AnswerKindButton which :
                 {AnswerKindButton::ClickAreas, AnswerKindButton::OrderSettings, AnswerKindButton::MatchingSettings}) {
                wxButton* button = form->KindButton(which);
                if (button != nullptr && button->IsShown() && button->IsEnabled()) Press(*button);
            }
            if (!form->CommentsButton()->IsEnabled() && form->CommentsOnButton()->IsEnabled()) {
                Press(*form->CommentsOnButton());
            }
            if (form->CommentsButton()->IsEnabled()) Press(*form->CommentsButton());
            shownByKind[static_cast<std::size_t>(kind)].assign(inspector.seen.begin() + static_cast<std::ptrdiff_t>(before),
                                                                inspector.seen.end());
        }
    });

    EXPECT_EQ(status, 0);
    // Each kind's own settings dialog, then its comments with their composition and details; a
    // hyperlink and a submit button have neither.
    const auto comments = [](const char8_t* kind) {
        return std::vector<std::string>{"wxDialog: " + U8(u8"コメントの設定 - [") + U8(kind) + "]",
                                        "wxDialog: " + U8(u8"コメントの構成"), "wxDialog: " + U8(u8"コメントの詳細設定")};
    };
    const auto with = [](std::string first, std::vector<std::string> rest) {
        rest.insert(rest.begin(), std::move(first));
        return rest;
    };
    const std::vector<std::vector<std::string>> expected = {
        comments(u8"コンボボックス形式"),
        comments(u8"選択形式"),
        comments(u8"自由入力形式"),
        {},
        with("wxDialog: " + U8(u8"ポイント領域の設定 - Kexomind Author"), comments(u8"クリック形式")),
        comments(u8"数値範囲形式"),
        with("wxDialog: " + U8(u8"順番選択の設定"), comments(u8"順番選択形式")),
        with("wxDialog: " + U8(u8"マッチングの設定"), comments(u8"マッチング形式")),
        {},
    };
    for (int kind = 0; kind < ANSWER_KIND_COUNT; ++kind) {
        const auto k = static_cast<std::size_t>(kind);
        EXPECT_EQ(Lines(shownByKind[k]), Lines(expected[k])) << "answer kind " << kind;
    }
    EXPECT_EQ(inspector.Report(), "");
}

/// Two controls of the catalogue; the player is enabled for the material.
constexpr const char* kCatalogue =
    "control|{6BF52A52-394A-11D3-B153-00C04F79FAA6}|Player|200|100\n"
    "param|URL||file\n"
    "param|volume|50\n"
    "control|{D27CDB6E-AE6D-11CF-96B8-444553540000}|Flash|550|400\n"
    "param|Movie||file\n";

TEST(DialogLayout, TheControlsPropertyAndParameterDialogsShowTheirControlsWhole) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    testing::WritePlayerCatalogue(run.program, kCatalogue);
    const fs::path document = run.documents / "control.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_CONTROL, 2, ""}});
    LayoutInspector inspector;
    inspector.screenshots = PictureFolder("control_dialogs");

    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        auto* form = testing::ShowItemForm<CControlForm>(app, 3);
        ASSERT_NE(form, nullptr);
        form->ControlChoice()->SetSelection(0);
        Notify(*form->ControlChoice(), wxEVT_CHOICE, 0);
        Press(*form->InitPropertiesButton());  // the property page, cancelled: the defaults
        form->ParameterList()->SetSelection(0);
        Notify(*form->ParameterList(), wxEVT_LISTBOX, 0);
        Press(*form->ChangeParameterButton());
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(Lines(inspector.seen), "wxDialog: Player \nwxDialog: " + U8(u8"パラメータの変更") + "\n");
    EXPECT_EQ(inspector.Report(), "");
}

TEST(DialogLayout, TheOutputConfirmationAndTheOverwriteQuestionShowTheirControlsWhole) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = WriteFigureMaterial(run, testing::MakePassingQuiz);
    // The output folder holds another material's figure of the same name, which that material's
    // page shows: the save asks before it replaces it, naming the page in a line of its own.
    const fs::path out = run.root.Sub("out");
    std::ofstream(out / "figure.jpg", std::ios::binary) << "another material's figure";
    std::ofstream(out / "another material.htm") << KXAUTHOR_GENERATOR_MARK << "<img src=\"figure.jpg\">";
    LayoutInspector inspector;
    inspector.screenshots = PictureFolder("output_dialogs");
    inspector.answer = wxID_OK;
    // The confirmation is answered Yes with its own button, so that the save goes on.
    inspector.within = [&](wxDialog& dialog) { PressIn(dialog, wxID_YES); };

    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        ScriptedFileChoice choice(OutputFileChoice{PathText(out) + "/", "answers.htm"});
        doc.SetOutputDialogs(&choice);
        testing::RunCommand(*app.GetMainFrame(), ID_FILE_SAVE_AS_WEB);
        testing::WaitUntil([&] { return fs::exists(out / "answers.htm"); });
        doc.SetOutputDialogs(nullptr);
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(Lines(inspector.seen), "wxDialog: " + U8(u8"教材 HTML ファイルの出力確認 - [WEB 教材]") + "\nwxDialog: " +
                                         U8(u8"ファイルの上書き確認") + "\n")
        << "messages:\n" << Lines(inspector.messages);
    EXPECT_EQ(inspector.Report(), "");
}

TEST(DialogLayout, TheDbMaterialDialogsShowTheirControlsWhole) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}}, testing::MakePassingQuiz);
    ASSERT_TRUE(testing::CopyAuthorFileLibrary(run.program));  // the DB save's writer
    const fs::path folder = run.root.Sub("db");
    const std::string database = PathText(run.root.Path() / "kx.db");
    LayoutInspector inspector;
    inspector.screenshots = PictureFolder("db_dialogs");
    inspector.answer = wxID_YES;  // the database file is made
    // The SQLite store is set up through the settings dialogs. The first save makes a category;
    // the second save's dialog then leads on to its rename dialog.
    int saves = 0;
    inspector.within = [&](wxDialog& dialog) {
        if (auto* settings = dynamic_cast<CDbSettingsDialog*>(&dialog)) {
            PressIn(dialog, CDbSettingsDialog::IDC_DATA_SOURCE);
            settings->GetFolderBox()->SetValue(wxString::FromUTF8(PathText(folder)));
            PressIn(dialog, wxID_OK);
        } else if (auto* connection = dynamic_cast<CDbConnectionDialog*>(&dialog)) {
            connection->GetFileBox()->SetValue(wxString::FromUTF8(database));
            PressIn(dialog, wxID_OK);
        } else if (dynamic_cast<COutputConfirmDlg*>(&dialog) != nullptr) {
            PressIn(dialog, wxID_YES);  // the save goes on to its own dialog
        } else if (auto* save = dynamic_cast<CDbSaveDialog*>(&dialog)) {
            testing::WaitUntil([&] { return save->IsReady(); });
            if (++saves == 1) save->ScoreEdit()->SetValue("10");
            PressIn(dialog, saves == 1 ? wxID_OK : CDbSaveDialog::IDC_RENAME);
        }
    };

    // A DB material open refuses another: a new material comes before the open.
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        for (const int command : {ID_OPTIONS_DB_INFO, ID_FILE_SAVE_AS_DB, ID_FILE_SAVE_AS_DB, ID_FILE_NEW, ID_FILE_OPEN_DB}) {
            testing::RunCommand(*app.GetMainFrame(), command);
        }
    });

    EXPECT_EQ(status, 0);
    // Each save shows its dialog once its output is confirmed; the second leads to the rename.
    const std::string save = "wxDialog: " + U8(u8"教材 HTML ファイルの出力確認 - [DB 教材]") + "\nwxDialog: " +
                             U8(u8"DB 教材として保存") + "\n";
    EXPECT_EQ(Lines(inspector.seen), "wxDialog: " + U8(u8"DB 教材の設定") + "\nwxDialog: " + U8(u8"データ ソース接続情報の設定") +
                                         "\n" + save + save + "wxDialog: " + U8(u8"分類名の変更") +
                                         "\nwxDialog: " + U8(u8"DB 教材を開く") + "\n")
        << "messages:\n" << Lines(inspector.messages);
    EXPECT_EQ(inspector.Report(), "");
}

TEST(DialogLayout, TheWindowsThatStayOpenShowTheirControlsWhole) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "named.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_UNIT, 1, "alpha"}, {ITEM_QUESTION, 2, "alpha q"},
                                               {ITEM_SENTENCE, 3, ""}, {ITEM_ANSWER, 3, ""}});
    LayoutInspector inspector;
    inspector.answer = wxID_YES;  // the checks before the save run
    // The find looks for a name; the save's output is confirmed, and its checks list the errors.
    inspector.within = [&](wxDialog& dialog) {
        if (auto* find = dynamic_cast<CFindStringDlg*>(&dialog)) {
            find->GetTextBox()->SetValue("alpha");
            PressIn(dialog, wxID_OK);
        } else if (dynamic_cast<COutputConfirmDlg*>(&dialog) != nullptr) {
            PressIn(dialog, wxID_YES);
        }
    };

    std::vector<std::string> looked;
    std::map<std::string, std::vector<std::string>> faults;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        const auto look = [&](wxDialog* window) {
            if (window == nullptr) return;
            testing::WaitUntilLaidOut(*window);
            looked.push_back(window->GetTitle().utf8_string());
            if (auto found = testing::LayoutFaults(*window); !found.empty()) faults[looked.back()] = found;
        };
        testing::RunCommand(frame, ID_EDIT_PROPERTY_JUMP);
        look(FindPropertyJumpWindow(frame));
        testing::RunCommand(frame, ID_EDIT_TREE_FIND);
        look(FindFindReportWindow(frame));
        ScriptedFileChoice choice(OutputFileChoice{PathText(run.root.Sub("out")) + "/", "named.htm"});
        app.GetDocument()->SetOutputDialogs(&choice);
        testing::RunCommand(frame, ID_FILE_SAVE_AS_WEB);
        look(FindErrorReportWindow(frame));
        app.GetDocument()->SetOutputDialogs(nullptr);
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(looked.size(), 3u) << Lines(looked) << "dialogs:\n" << Lines(inspector.seen) << "messages:\n"
                                 << Lines(inspector.messages);
    for (const auto& [caption, found] : faults) ADD_FAILURE() << caption << ":\n" << Lines(found);
    EXPECT_EQ(inspector.Report(), "");
}

/// Looks at the progress window whenever the program waits while it shows (a window of its own,
/// not a modal dialog): the faults of the last look once it is on the screen, and its caption.
struct ProgressSeen {
    std::string caption;
    std::vector<std::string> faults;
};

class ProgressWatch : public wxTimer {
public:
    explicit ProgressWatch(ProgressSeen& seen) : seen_(seen) {}

    void Notify() override {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* progress = dynamic_cast<CProgressDlg*>(window); progress != nullptr && progress->IsShownOnScreen()) {
                seen_.caption = progress->GetTitle().utf8_string();
                seen_.faults = testing::LayoutFaults(*progress);
            }
        }
    }

private:
    ProgressSeen& seen_;
};

TEST(DialogLayout, TheProgressOfABatchSaveShowsItsControlsWhole) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}}, testing::MakePassingQuiz);
    LayoutInspector inspector;
    inspector.answer = wxID_OK;  // the message at the end
    // A new setting of the material, dropped on the setting dialog, saved with the summary's Yes.
    inspector.within = [&](wxDialog& dialog) {
        if (dynamic_cast<CBatchSaveDialog*>(&dialog) != nullptr) {
            if (auto* fresh = dynamic_cast<wxRadioButton*>(dialog.FindWindow(IDC_BATCH_NEW))) {
                fresh->SetValue(true);
                Notify(*fresh, wxEVT_RADIOBUTTON, 1);
            }
            PressIn(dialog, wxID_OK);
        } else if (dynamic_cast<CBatchSettingDialog*>(&dialog) != nullptr) {
            auto* files = new wxString[1]{wxString::FromUTF8(PathText(document))};  // the event deletes them
            wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
            drop.SetEventObject(&dialog);
            dialog.GetEventHandler()->ProcessEvent(drop);
            PressIn(dialog, wxID_OK);
        } else {
            PressIn(dialog, wxID_YES);
        }
    };
    ProgressSeen progress;

    const int status = run.Start({}, [&](ObservedApp& app) {
        ProgressWatch watch(progress);
        watch.Start(20);
        testing::RunCommand(*app.GetMainFrame(), ID_FILE_BATCH_SAVE_WEB);
        watch.Stop();
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(Lines(inspector.messages), U8(u8"Web ページとして一括保存が正常に終了しました。(合計1個)\n"))
        << Lines(inspector.seen);
    EXPECT_EQ(progress.caption, U8(u8"一括保存中...")) << Lines(inspector.seen);
    EXPECT_EQ(Lines(progress.faults), "");
    EXPECT_EQ(inspector.Report(), "");
}

TEST(DialogLayout, TheBatchSaveDialogsShowTheirControlsWhole) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    LayoutInspector inspector;
    inspector.screenshots = PictureFolder("batch_dialogs");
    // A new setting is made through the batch dialog's own OK.
    inspector.within = [&](wxDialog& dialog) {
        if (dynamic_cast<CBatchSaveDialog*>(&dialog) == nullptr) return;
        if (auto* fresh = dynamic_cast<wxRadioButton*>(dialog.FindWindow(IDC_BATCH_NEW))) {
            fresh->SetValue(true);
            Notify(*fresh, wxEVT_RADIOBUTTON, 1);
        }
        PressIn(dialog, wxID_OK);
    };

    // The batch saves start with no material open; the P2P one needs its computer and folder set.
    const int status = run.Start({}, [&](ObservedApp& app) {
        CKXAuthorApp& state = *app.GetAppState();
        state.WriteProfileStringValue("P2P", "Computer", "PC1");
        state.WriteProfileStringValue("P2P", "Default Folder", PathText(run.root.Sub("p2p")) + "/");
        for (const int command : {ID_FILE_BATCH_SAVE_WEB, ID_FILE_BATCH_SAVE_WEB_FTP, ID_FILE_BATCH_SAVE_P2P}) {
            testing::RunCommand(*app.GetMainFrame(), command);
        }
    });

    EXPECT_EQ(status, 0);
    for (const char8_t* name : {u8"一括保存 - [ローカル]", u8"一括保存の設定 - [ローカル] - [新規]", u8"一括保存 - [FTP]",
                                u8"一括保存の設定 - [FTP] - [新規]", u8"一括保存 - [P2P]", u8"一括保存の設定 - [P2P] - [新規]"}) {
        EXPECT_TRUE(Saw(inspector, "wxDialog: " + U8(name))) << U8(name) << "\nseen:\n" << Lines(inspector.seen);
    }
    EXPECT_EQ(inspector.Report(), "");
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
