// Every dialog and wizard page of KXAuthor opened through the program's own commands under a
// virtual display, each looked at once it shows: every shown control at least its best size and
// inside its parent's client area. The dialogs are closed with their Cancel buttons, so nothing
// is written.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "constants/framework_command_ids.h"
#include "constants/kx_constants.h"
#include "document/kx_message_ids.h"
#include "gui/layout_check.h"
#include "questions/cloze_item_pages.h"
#include "questions/cloze_wizard_dlg.h"
#include "questions/wizard_page_dlg.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::LayoutInspector;
using testing::MakeProgramFolder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

void Press(wxButton& button) {
    wxCommandEvent click(wxEVT_BUTTON, button.GetId());
    click.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(click);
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
    // The pictures of the dialogs are kept in the build tree's artefacts folder for a look.
    const fs::path pictures = fs::current_path() / "artifacts" / "dialogs";
    fs::create_directories(pictures);
    inspector.screenshots = pictures.string();

    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        tree.SelectItem(tree.TreeItemFromIndex(2));  // the question
        for (const int command :
             {ID_FILE_NEW_WIZARD, ID_FILE_PROPERTIES, ID_EDIT_TREE_FIND, ID_INSERT_CLOZE_WIZARD,
              ID_OPTIONS_QUESTION_LAYOUT, ID_OPTIONS_SELECT_CONTROLS, ID_OPTIONS_FTP_PATH, ID_OPTIONS_P2P_INFO,
              ID_OPTIONS_DB_INFO, ID_FILE_BATCH_SAVE_WEB, ID_FILE_BATCH_SAVE_WEB_FTP, ID_FILE_BATCH_SAVE_P2P,
              ID_FILE_SAVE_AS_WEB_FTP, ID_FILE_SAVE_AS_P2P, ID_FILE_OPEN_DB, ID_FILE_SAVE_AS_DB, ID_TOOLS_ADD_SCORM,
              ID_TOOLS_SCORM_FRAME, ID_INSERT_CAPTURE, ID_OPTIONS_TWAIN_SOURCE, ID_APP_ABOUT}) {
            testing::RunCommand(frame, command);
        }
    });

    EXPECT_EQ(status, 0);
    // Every wizard page was shown, and each dialog the commands lead to without a server.
    const auto saw = [&](const char8_t* name) {
        return std::find(inspector.seen.begin(), inspector.seen.end(), "wxDialog: " + U8(name)) != inspector.seen.end();
    };
    for (const char8_t* name :
         {u8"新規作成ウィザード - [1/6] page 6", u8"穴埋め問題ウィザード - [1/5] page 5", u8"ファイルのプロパティ",
          u8"文字列の検索", u8"問題の構成", u8"コントロールの選択 - [0/0]", u8"FTP サイトの設定", u8"P2P 教材の設定",
          u8"DB 教材の設定", u8"HTML ファイルに SCORM 機能の追加", u8"SCORM フレーム ファイルの作成",
          u8"キャプチャ - Kexomind Author", u8"Kexomind Author のバージョン情報"}) {
        EXPECT_TRUE(saw(name)) << U8(name);
    }
    EXPECT_EQ(inspector.Report(), "");
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
