// The details of the main window and its dialogs under a virtual display, each reached through
// the program's own commands: the toolbars at the first window's width, the lines of the output
// summary shown whole, the new-document wizard's lists, the batch save's setting dialog over the
// batch dialog and the message of a file that cannot be read. Each case runs the program once,
// in a process of its own.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>


#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "gui/event_pump.h"
#include "constants/kx_constants.h"
#include "path/path_codec.h"
#include "questions/wizard_page_dlg.h"
#include "shell/batch_save_dialogs_wx.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/output_dialogs_wx.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// Runs script on the first dialog the program shows (once it is on the screen), which must
/// end it; answers every other modal dialog with answer and keeps its message or caption.
class DialogScript : public wxModalDialogHook {
public:
    DialogScript() { Register(); }
    ~DialogScript() override { Unregister(); }
    std::function<void(wxDialog&)> script;
    std::vector<std::string> messages;
    int answer = wxID_OK;

protected:
    int Enter(wxDialog* dialog) override {
        if (!script) {
            messages.push_back(dialog->GetTitle().utf8_string());
            return answer;
        }
        std::function<void(wxDialog&)> run = std::move(script);
        script = nullptr;
        dialog->CallAfter([run, dialog] {
            WaitUntil([dialog] { return dialog->IsShownOnScreen(); });
            RunEventsFor(200);
            run(*dialog);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

TEST(WindowDetails, TheToolbarsFitTheFirstWindow) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    testing::MessageRecorder messages;

    int windowWidth = 0;
    std::vector<std::string> cut;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        windowWidth = frame.GetSize().x;
        for (wxWindow* child : frame.GetChildren()) {
            auto* bar = dynamic_cast<wxToolBar*>(child);
            if (bar == nullptr) continue;
            // A bar narrower than its buttons hides the last ones in the toolkit's overflow menu.
            if (bar->GetBestSize().x > bar->GetSize().x) {
                cut.push_back(std::to_string(bar->GetToolsCount()) + " tools need " +
                              std::to_string(bar->GetBestSize().x) + " in " + std::to_string(bar->GetSize().x));
            }
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(windowWidth, 980);  // the first window's width
    EXPECT_EQ(cut, std::vector<std::string>{});
}

/// A material that passes its checks: "Quiz" with one question of 10 points whose combo-box
/// answer has the one correct candidate "a"; SCORM on, for the learning system in automatic mode.
void WriteQuiz(const fs::path& path) {
    testing::WriteDocumentWithNodes(path, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}}, [](CKXAuthorDoc& doc) {
        testing::MakePassingQuiz(doc);
        RootRecord root;
        doc.GetRootRecord(doc.m_items.front().RecordIndex, root);
        root.ScormEnabled = 1;
        root.ProjectType = 0;
        doc.SetRootRecord(doc.m_items.front().RecordIndex, root);
    });
}

/// The lines of a multi-line box that are wider than the part of the box that shows them: the
/// box scrolls sideways to show them.
std::vector<std::string> CutLines(wxTextCtrl& box) {
    GtkAdjustment* sideways = gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(box.GetHandle()));
    if (sideways == nullptr) return {"(no scrolled window)"};
    const double shown = gtk_adjustment_get_page_size(sideways);
    const double whole = gtk_adjustment_get_upper(sideways);
    if (whole <= shown) return {};
    std::vector<std::string> cut;
    for (int line = 0; line < box.GetNumberOfLines(); ++line) {
        if (box.GetTextExtent(box.GetLineText(line)).x >= shown - 8) cut.push_back(box.GetLineText(line).utf8_string());
    }
    cut.push_back("(" + std::to_string(whole) + " wide, " + std::to_string(shown) + " shown)");
    return cut;
}

TEST(WindowDetails, TheWebSaveSummaryShowsEachLineWhole) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "quiz.kxa";
    WriteQuiz(document);
    DialogScript dialogs;
    std::string caption, material;
    std::vector<std::string> cutMaterial, cutSettings;
    dialogs.script = [&](wxDialog& dialog) {
        caption = dialog.GetTitle().utf8_string();
        if (auto* summary = dynamic_cast<COutputConfirmDlg*>(&dialog)) {
            material = summary->GetMaterialBox()->GetValue().utf8_string();
            cutMaterial = CutLines(*summary->GetMaterialBox());
            cutSettings = CutLines(*summary->GetSettingsBox());
        }
        dialog.EndModal(wxID_NO);
    };
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::ScriptedFileChoice choice(OutputFileChoice{PathText(run.root.Sub("out")) + "/", "quiz.htm"});
        app.GetDocument()->SetOutputDialogs(&choice);
        testing::RunCommand(frame, ID_FILE_SAVE_AS_WEB);
        WaitUntil([&] { return !caption.empty(); });
        app.GetDocument()->SetOutputDialogs(nullptr);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(caption, U8(u8"教材 HTML ファイルの出力確認 - [WEB 教材]"));
    EXPECT_NE(material.find(U8(u8"<SCORM 形式> VE DED（自動）")), std::string::npos) << material;
    EXPECT_EQ(cutMaterial, std::vector<std::string>{});
    EXPECT_EQ(cutSettings, std::vector<std::string>{});
}

/// Where list shows a row only in part: its rows' height and the height that shows them, when
/// the last row in view is cut; empty when every row in view shows whole.
std::string CutRow(wxListBox& list) {
    GtkWidget* view = gtk_bin_get_child(GTK_BIN(list.GetHandle()));
    GtkTreePath* path = gtk_tree_path_new_first();
    GdkRectangle row{};
    gtk_tree_view_get_background_area(GTK_TREE_VIEW(view), path, nullptr, &row);
    gtk_tree_path_free(path);
    const int shown = static_cast<int>(
        gtk_adjustment_get_page_size(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(list.GetHandle()))));
    if (row.height <= 0) return "(no rows)";
    if (shown % row.height == 0) return {};
    return std::to_string(shown) + " high for rows of " + std::to_string(row.height);
}

TEST(WindowDetails, TheNewDocumentWizardsListsShowTheirLastRowsWhole) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    DialogScript dialogs;
    std::vector<std::string> cut;
    int page = -1;
    dialogs.script = [&](wxDialog& dialog) {
        if (auto* wizard = dynamic_cast<CWizardFrameDlg*>(&dialog)) {
            wxCommandEvent next(wxEVT_BUTTON, wizard->GetNextButton()->GetId());
            next.SetEventObject(wizard->GetNextButton());
            wizard->GetNextButton()->GetEventHandler()->ProcessEvent(next);
            RunEventsFor(300);
            page = wizard->GetPageIndex();
            for (wxWindow* window : wizard->GetPage(page)->GetChildren()) {
                if (auto* list = dynamic_cast<wxListBox*>(window)) {
                    if (std::string fault = CutRow(*list); !fault.empty()) cut.push_back(fault);
                }
            }
        }
        dialog.EndModal(wxID_CANCEL);
    };
    const int status = run.Start({}, [&](ObservedApp& app) {
        testing::RunCommand(*app.GetMainFrame(), ID_FILE_NEW_WIZARD);
        WaitUntil([&] { return page >= 0; });
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(page, 1);  // the second page: the composition of a question
    EXPECT_EQ(cut, std::vector<std::string>{});
}

TEST(WindowDetails, TheBatchSaveDialogStaysBehindItsSettingDialog) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    testing::BatchAuthor author;
    std::string owner = "(not opened)";
    author.chooseSetting = [&](CBatchSaveDialog& d) { testing::Press(d, wxID_OK); };  // a new setting
    author.editSetting = [&](CBatchSettingDialog& d) {
        wxWindow* batch = d.GetParent();
        const bool owned =
            dynamic_cast<CBatchSaveDialog*>(batch) != nullptr && testing::KeptAbove(d) == batch->GetHandle();
        owner = owned ? "over the batch dialog" : "on its own";
    };
    const int status = run.Start({}, [&](ObservedApp& app) {
        testing::RunCommand(*app.GetMainFrame(), ID_FILE_BATCH_SAVE_WEB);
        WaitUntil([&] { return owner != "(not opened)"; });
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(owner, "over the batch dialog");
}

TEST(WindowDetails, ADamagedFileOpenedFromTheMenuIsNamedInItsMessage) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    // A material cut off in the middle of its items.
    const fs::path whole = run.documents / "whole.kxa";
    WriteQuiz(whole);
    std::string bytes;
    {
        std::ifstream in(whole, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const fs::path damaged = run.documents / "damaged.kxa";
    std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    testing::FileDialogAnswers answers;
    answers.path = damaged;

    const int status = run.Start({}, [&](ObservedApp& app) {
        testing::RunCommand(*app.GetMainFrame(), ID_FILE_OPEN);
        WaitUntil([&] { return answers.messages.size() >= 2; });
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(answers.messages.size(), 2u);
    EXPECT_EQ(answers.messages[0], "(file dialog)");
    EXPECT_EQ(ToUtf8(answers.messages[1]),
              "'" + damaged.string() + "'\n\n" + U8(u8"ファイルが壊れているため、読み込めませんでした。"));
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
