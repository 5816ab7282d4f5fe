// The Property Jump window under a virtual display, opened by its command in the running
// program: stepping through the figures and through every item moves the tree's selection and
// the property form, the buttons follow what lies before and after, the window is one at most,
// keeps its kind, direction and place for the next one, and goes with Cancel and with a new
// document. Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>


#include <wx/bmpbuttn.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/tooltip.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_message_ids.h"
#include "gui/dialog_placement.h"
#include "shell/command_ids.h"
#include "shell/kx_message_event.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/property_jump_dlg.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::Click;
using testing::MakeProgramFolder;
using testing::MessageRecorder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::ReadIni;
using testing::RunCommand;
using testing::SelectedIndex;
using testing::WaitUntil;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// Root, then two questions each with a figure and an answer (questions at 1 and 4, figures at
/// 2 and 5).
const std::vector<NodeSpec> kMaterial = {
    {ITEM_QUESTION, 1, ""}, {ITEM_IMAGE, 2, ""}, {ITEM_ANSWER, 2, ""},
    {ITEM_QUESTION, 1, ""}, {ITEM_IMAGE, 2, ""}, {ITEM_ANSWER, 2, ""},
};
constexpr int kFirstImage = 2;
constexpr int kLastImage = 5;

/// The author picks the combo box's entry index.
void ChooseKind(wxComboBox& box, int index) {
    box.SetSelection(index);
    wxCommandEvent event(wxEVT_COMBOBOX, box.GetId());
    event.SetEventObject(&box);
    event.SetInt(index);
    box.GetEventHandler()->ProcessEvent(event);
}

/// Whether button is the focus of its window (the window need not be the active one), as the
/// toolkit keeps it.
bool HasWindowFocus(const wxWindow& window, const wxWindow& button) {
    return gtk_window_get_focus(GTK_WINDOW(window.GetHandle())) == button.GetHandle();
}

/// The number of Property Jump windows over frame that are not on their way out.
int OpenJumpWindows(const CMainFrame& frame) {
    int count = 0;
    for (const wxWindow* child : frame.GetChildren()) {
        if (dynamic_cast<const CPropertyJumpDlg*>(child) != nullptr && !wxPendingDelete.Member(child)) ++count;
    }
    return count;
}

/// What the buttons allow: back and next.
struct Buttons {
    bool back, next;
    friend bool operator==(const Buttons&, const Buttons&) = default;
};
Buttons ButtonsOf(const CPropertyJumpDlg& jump) {
    return {jump.GetBackButton()->IsEnabled(), jump.GetNextButton()->IsEnabled()};
}

TEST(PropertyJump, StepsThroughTheFiguresAndEveryItemFromItsCommand) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    // A place kept on a wider screen: pulled back to this screen's width, the top kept; the
    // window manager keeps a dialog whole on the screen, so the window shows against the
    // screen's right edge.
    fs::create_directories(run.IniFile().parent_path());
    std::ofstream(run.IniFile()) << "[Property Jump]\nLeft=20000\nTop=40\n";
    MessageRecorder messages;

    std::string caption, kindTip;
    std::vector<std::string> kinds;
    wxRect shown;
    int screenRight = 0;
    bool enabledWithMaterial = false;
    Buttons atRoot{}, onFirstImage{}, onLastImage{}, backAtFirst{};
    std::vector<int> figureSteps, everyStep;
    bool imageForm = false, oneWindow = false, closedByCancel = false;
    int backToQuestion = -1, reopenedKind = -1;
    bool reopenedFocusOnBack = false, closedByNewDocument = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        enabledWithMaterial = testing::IsCommandEnabled(frame, ID_EDIT_PROPERTY_JUMP);
        RunCommand(frame, ID_EDIT_PROPERTY_JUMP);
        CPropertyJumpDlg* jump = FindPropertyJumpWindow(frame);
        if (jump == nullptr) return;
        caption = jump->GetTitle().utf8_string();
        for (unsigned i = 0; i < jump->GetKindBox()->GetCount(); ++i) {
            kinds.push_back(jump->GetKindBox()->GetString(i).utf8_string());
        }
        if (jump->GetKindBox()->GetToolTip() != nullptr) kindTip = jump->GetKindBox()->GetToolTip()->GetTip().utf8_string();
        // Its place once the window manager has put it on the screen, frame and all.
        const wxRect screen = wxDisplay(0u).GetClientArea();
        screenRight = screen.GetRight();
        WaitUntil([&] {
            shown = ShownPlace(*jump);
            return screen.Contains(shown);
        });

        // "すべて" at the Root: nothing before it.
        atRoot = ButtonsOf(*jump);

        // "図": Next goes from figure to figure, the figure's form following.
        ChooseKind(*jump->GetKindBox(), 6);
        Click(*jump->GetNextButton());
        figureSteps.push_back(SelectedIndex(tree));
        imageForm = frame.GetFormView()->GetId() == FORM_IDD_BY_KIND[ITEM_IMAGE];
        onFirstImage = ButtonsOf(*jump);
        Click(*jump->GetNextButton());
        figureSteps.push_back(SelectedIndex(tree));
        onLastImage = ButtonsOf(*jump);
        Click(*jump->GetBackButton());
        figureSteps.push_back(SelectedIndex(tree));
        backAtFirst = ButtonsOf(*jump);

        // "すべて": Back goes item by item up to the Root.
        ChooseKind(*jump->GetKindBox(), 0);
        while (jump->GetBackButton()->IsEnabled() && everyStep.size() < 10) {
            Click(*jump->GetBackButton());
            everyStep.push_back(SelectedIndex(tree));
        }

        // The command again only brings the window forward.
        RunCommand(frame, ID_EDIT_PROPERTY_JUMP);
        oneWindow = OpenJumpWindows(frame) == 1 && FindPropertyJumpWindow(frame) == jump;

        // From the last figure back to the question before it; Cancel closes the window, and
        // the next one shows that kind and puts the focus on the button used last.
        ChooseKind(*jump->GetKindBox(), 6);
        Click(*jump->GetNextButton());
        Click(*jump->GetNextButton());
        ChooseKind(*jump->GetKindBox(), 2);
        Click(*jump->GetBackButton());
        backToQuestion = SelectedIndex(tree);
        Click(*jump->FindWindow(wxID_CANCEL));
        closedByCancel = WaitUntil([&] { return FindPropertyJumpWindow(frame) == nullptr; });
        RunCommand(frame, ID_EDIT_PROPERTY_JUMP);
        if (CPropertyJumpDlg* again = FindPropertyJumpWindow(frame)) {
            reopenedKind = again->GetKindBox()->GetSelection();
            reopenedFocusOnBack = HasWindowFocus(*again, *again->GetBackButton());
        }

        // A new document closes it.
        RunCommand(frame, ID_FILE_NEW);
        closedByNewDocument = WaitUntil([&] { return FindPropertyJumpWindow(frame) == nullptr; });
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(enabledWithMaterial);
    EXPECT_EQ(caption, U8(u8"指定のページ"));
    EXPECT_EQ(kinds, (std::vector<std::string>{U8(u8"すべて"), U8(u8"インデント"), U8(u8"問題"), U8(u8"解説"),
                                                U8(u8"問題文"), U8(u8"解答"), U8(u8"図"), U8(u8"動画"), U8(u8"音声"),
                                                U8(u8"ヒント"), U8(u8"改行"), U8(u8"水平線"), "HTML",
                                                U8(u8"ハイパーリンク"), U8(u8"コントロール")}));
    EXPECT_EQ(kindTip, U8(u8"ページを選択してください。"));
    EXPECT_EQ(shown.GetRight(), screenRight);
    EXPECT_EQ(shown.GetTop(), 40);

    EXPECT_EQ(atRoot, (Buttons{false, true}));
    EXPECT_EQ(figureSteps, (std::vector<int>{kFirstImage, kLastImage, kFirstImage}));
    EXPECT_TRUE(imageForm);
    EXPECT_EQ(onFirstImage, (Buttons{false, true}));
    EXPECT_EQ(onLastImage, (Buttons{true, false}));
    EXPECT_EQ(backAtFirst, (Buttons{false, true}));
    EXPECT_EQ(everyStep, (std::vector<int>{1, 0}));

    EXPECT_TRUE(oneWindow);
    EXPECT_TRUE(closedByCancel);
    EXPECT_EQ(backToQuestion, 4);
    EXPECT_EQ(reopenedKind, 2);
    EXPECT_TRUE(reopenedFocusOnBack);
    EXPECT_TRUE(closedByNewDocument);

    // The place where the window stood is kept when it goes.
    const auto ini = ReadIni(run.IniFile());
    EXPECT_EQ(ini.at("Property Jump").at("Left"), std::to_string(shown.GetLeft()));
    EXPECT_EQ(ini.at("Property Jump").at("Top"), "40");
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
