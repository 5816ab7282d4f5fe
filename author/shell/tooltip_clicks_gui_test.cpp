// Clicks beside a shown tooltip under a virtual display with a window manager: the pointer rests
// on a control until its tooltip shows, then moves to the tree row or the button below and clicks
// at once. The first click reaches the row or the button, whether or not the tooltip stands over
// it: in the tree (the tooltip of a label too long for the pane), in the batch setting dialog
// (the tooltip of 変更 over キャンセル) and in the summary before a save ("教材情報" over いいえ).
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "gui/tooltip_click_test_support.h"
#include "path/path_codec.h"
#include "shell/batch_save_dialogs_wx.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/output_dialogs_wx.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ToolTipClick;
using testing::WaitUntil;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// The tree row of the item at index on the screen.
wxRect RowOnScreen(CLeftView& tree, int index) {
    wxRect row;
    tree.GetBoundingRect(tree.TreeItemFromIndex(index), row, true);
    return wxRect(tree.ClientToScreen(row.GetPosition()), row.GetSize());
}

/// The middle of the label's left end (a long label runs past the pane's right edge).
wxPoint LabelStart(const wxRect& row) { return {row.x + std::min(8, row.width / 2), row.y + row.height / 2}; }

/// Runs script once on the first dialog of type D inside its modal loop; message boxes are
/// answered OK and every other dialog is cancelled.
template <class D>
class DialogOnce : public wxModalDialogHook {
public:
    DialogOnce() { Register(); }
    ~DialogOnce() override { Unregister(); }
    std::function<void(D&)> script;

protected:
    int Enter(wxDialog* dialog) override {
        auto* wanted = dynamic_cast<D*>(dialog);
        if (wanted == nullptr || !script) return dynamic_cast<wxMessageDialog*>(dialog) ? wxID_OK : wxID_CANCEL;
        std::function<void(D&)> run = std::move(script);
        script = nullptr;
        dialog->CallAfter([run, wanted] {
            run(*wanted);
            if (wanted->IsModal()) wanted->EndModal(wxID_CANCEL);  // never left waiting
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

/// Whether the dialog's modal loop ended with answer by the click.
bool EndedWith(wxDialog& dialog, int answer) {
    WaitUntil([&] { return !dialog.IsModal(); }, std::chrono::seconds(10));
    return !dialog.IsModal() && dialog.GetReturnCode() == answer;
}

class ToolTipClicks : public ::testing::Test {
protected:
    void SetUp() override { testing::MakeProgramFolder(run.program); }

    testing::ScopedWindowManager windowManager;
    ProgramRun run;
};

TEST_F(ToolTipClicks, TheTreeRowBelowALongLabelTakesTheFirstClick) {
    constexpr int HINT = 2, TEXT = 3;
    const std::string longLabel = "A hint whose label runs well past the right edge of the tree pane";
    const fs::path document = run.documents / "long.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_HINT, 2, longLabel}, {ITEM_SENTENCE, 2, ""}},
                                    [](CKXAuthorDoc& doc) {
                                        for (ItemNode& node : doc.m_items) node.Expanded = 1;
                                    });
    testing::MessageRecorder messages;

    ToolTipClick click;
    int selectedBefore = -1, selectedAfter = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        frame.Raise();
        testing::WaitForPreview(frame);
        testing::Settle(frame);
        selectedBefore = testing::SelectedIndex(tree);
        click = testing::ClickBesideToolTip(LabelStart(RowOnScreen(tree, HINT)), longLabel, RowOnScreen(tree, TEXT));
        WaitUntil([&] { return testing::SelectedIndex(tree) == TEXT; }, std::chrono::seconds(10));
        selectedAfter = testing::SelectedIndex(tree);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(selectedBefore, 0);
    ASSERT_TRUE(click.tipShown);
    EXPECT_EQ(selectedAfter, TEXT) << "clicked at " << click.at.x << "," << click.at.y
                                   << (click.tipOverTarget ? " under the tooltip" : "");
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

TEST_F(ToolTipClicks, CancelBelowATooltipOfTheBatchSettingDialogTakesTheFirstClick) {
    const fs::path unit = run.documents / "unit.kxa";
    testing::WriteQuiz(unit);
    testing::BatchAuthor author;
    bool chosen = false;
    author.chooseSetting = [&](CBatchSaveDialog& d) {
        if (!chosen) testing::Press(d, wxID_OK);  // a new setting, once
        chosen = true;
    };
    ToolTipClick click;
    bool cancelled = false;
    author.editSetting = [&](CBatchSettingDialog& d) {
        if (click.tipShown) return;
        testing::DropFiles(d, {unit});
        // The output row chosen, so that 変更 is enabled.
        d.GetOutputList()->SetSelection(0);
        wxCommandEvent selected(wxEVT_LISTBOX, d.GetOutputList()->GetId());
        selected.SetEventObject(d.GetOutputList());
        selected.SetInt(0);
        d.GetOutputList()->GetEventHandler()->ProcessEvent(selected);
        wxWindow* change = d.FindWindow(IDC_SETTING_CHANGE);
        wxWindow* cancel = d.FindWindow(wxID_CANCEL);
        if (change == nullptr || cancel == nullptr || !change->IsEnabled()) return;
        d.Raise();
        WaitUntil([&] { return d.IsActive(); }, std::chrono::seconds(10));
        const wxRect button = change->GetScreenRect();
        click = testing::ClickBesideToolTip(
            {button.x + button.width / 2, button.y + button.height / 2},
            U8(u8"教材 HTML ファイル(.htm)の出力先のパスを変更するダイアログ ボックスを表示します。"),
            cancel->GetScreenRect());
        cancelled = EndedWith(d, wxID_CANCEL);
    };
    const int status = run.Start({}, [&](ObservedApp& app) {
        testing::RunCommand(*app.GetMainFrame(), ID_FILE_BATCH_SAVE_WEB);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(click.tipShown);
    EXPECT_TRUE(cancelled) << "clicked at " << click.at.x << "," << click.at.y
                           << (click.tipOverTarget ? " under the tooltip" : "");
}

TEST_F(ToolTipClicks, NoBelowTheSummarysTooltipTakesTheFirstClick) {
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteQuiz(document);
    const fs::path out = run.root.Sub("out");
    DialogOnce<COutputConfirmDlg> summary;
    ToolTipClick click;
    bool answeredNo = false;
    summary.script = [&](COutputConfirmDlg& d) {
        wxWindow* no = d.FindWindow(wxID_NO);
        if (no == nullptr) return;
        d.Raise();
        WaitUntil([&] { return d.IsActive(); }, std::chrono::seconds(10));
        // The pointer rests near the foot of the box above いいえ.
        const wxRect button = no->GetScreenRect();
        const int middle = button.x + button.width / 2;
        const wxRect material = d.GetMaterialBox()->GetScreenRect();
        const wxRect box = material.GetLeft() <= middle && middle <= material.GetRight()
                               ? material
                               : d.GetSettingsBox()->GetScreenRect();
        const wxPoint rest(std::clamp(middle, box.GetLeft() + 4, box.GetRight() - 4), box.GetBottom() - 6);
        click = testing::ClickBesideToolTip(rest, U8(u8"教材情報"), button);
        answeredNo = EndedWith(d, wxID_NO);
    };
    bool written = true;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        testing::ScriptedFileChoice choice(OutputFileChoice{PathText(out) + "/", "quiz.htm"});
        doc.SetOutputDialogs(&choice);
        testing::RunCommand(frame, ID_FILE_SAVE_AS_WEB);
        written = fs::exists(out / "quiz.htm");
        doc.SetOutputDialogs(nullptr);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(click.tipShown);
    EXPECT_TRUE(answeredNo) << "clicked at " << click.at.x << "," << click.at.y
                            << (click.tipOverTarget ? " under the tooltip" : "");
    EXPECT_FALSE(written);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
