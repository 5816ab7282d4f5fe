// Keys and the pointer in the running program under a virtual display: the access keys of the
// menus and the wizard's buttons from a number box, the number boxes and their up-down controls
// agreeing in every form and in the wizard, Escape in the Property Jump window, a tooltip going
// before a modal dialog, the wheel over the preview making it the active pane, and a click in
// the tree keeping the keys in the tree.
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>


#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "gui/gtk_calls.h"
#include "gui/wheel_test_support.h"
#include "questions/new_doc_wizard_dlg.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/number_edit.h"
#include "shell/property_jump_dlg.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/under_view.h"
#include "shell/window_manager_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::FocusIn;
using testing::ObservedApp;
using testing::PressIn;
using testing::ProgramRun;
using testing::ScopedWindowManager;
using testing::SelectedIndex;
using testing::Settle;
using testing::WaitUntil;

/// The name box of the forms of the material, units and questions.
constexpr int kNameBox = 1003;

/// Runs script on the next dialog that is not a message box once its modal loop runs, and
/// answers every other dialog with Cancel.
class DialogScript : public wxModalDialogHook {
public:
    DialogScript() { Register(); }
    ~DialogScript() override { Unregister(); }
    std::function<void(wxDialog&)> script;

protected:
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<wxMessageDialog*>(dialog) != nullptr || !script) return wxID_CANCEL;
        std::function<void(wxDialog&)> run = std::move(script);
        script = nullptr;
        dialog->CallAfter([run, dialog] { run(*dialog); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

/// Selects the tree's item at index and waits until its form is up.
void SelectItem(CMainFrame& frame, int index) {
    CLeftView& tree = *frame.GetLeftView();
    tree.SelectItem(tree.TreeItemFromIndex(index));
    Settle(frame);
}

/// The number boxes under window that have an up-down control, in creation order.
void CollectSpinEdits(wxWindow& window, std::vector<CNumberEdit*>& out) {
    for (wxWindow* child : window.GetChildren()) {
        if (auto* edit = dynamic_cast<CNumberEdit*>(child); edit != nullptr && edit->GetSpin() != nullptr) {
            out.push_back(edit);
        }
        CollectSpinEdits(*child, out);
    }
}

/// The up-down controls under window.
int CountSpins(wxWindow& window) {
    int count = 0;
    for (wxWindow* child : window.GetChildren()) {
        if (dynamic_cast<wxSpinButton*>(child) != nullptr) ++count;
        count += CountSpins(*child);
    }
    return count;
}

/// The number a box shows, as its up-down control takes it (leading digits, in range).
int ShownNumber(const CNumberEdit& edit) {
    const wxSpinButton& spin = *edit.GetSpin();
    long value = 0;
    if (!edit.GetValue().ToLong(&value)) value = spin.GetMin();
    return std::clamp(static_cast<int>(value), spin.GetMin(), spin.GetMax());
}

/// "<where>: box <id> shows <text>, control holds <n>" for each box under window whose control
/// disagrees, and a line when a control has no box.
void CheckAgreement(wxWindow& window, const std::string& where, std::vector<std::string>& disagreements) {
    std::vector<CNumberEdit*> edits;
    CollectSpinEdits(window, edits);
    for (const CNumberEdit* edit : edits) {
        if (edit->GetSpin()->GetValue() != ShownNumber(*edit)) {
            disagreements.push_back(where + ": box " + std::to_string(edit->GetId()) + " shows " +
                                    edit->GetValue().utf8_string() + ", control holds " +
                                    std::to_string(edit->GetSpin()->GetValue()));
        }
    }
    if (static_cast<int>(edits.size()) != CountSpins(window)) {
        disagreements.push_back(where + ": an up-down control without its box");
    }
}

/// Clicks the upper (up) half of an up-down control at the virtual display, once the pointer is
/// over it (a dialog just opened may not be on the display yet).
void ClickUp(wxSpinButton& spin) {
    bool entered = false;
    const auto enter = [&entered](wxMouseEvent& event) {
        entered = true;
        event.Skip();
    };
    spin.Bind(wxEVT_ENTER_WINDOW, enter);
    spin.Bind(wxEVT_MOTION, enter);
    wxUIActionSimulator mouse;
    WaitUntil([&] {
        const wxRect rect = spin.GetScreenRect();
        mouse.MouseMove(rect.x + rect.width / 2 + (entered ? 0 : 1), rect.y + rect.height / 4);
        wxYield();
        return entered;
    }, std::chrono::seconds(10));
    spin.Unbind(wxEVT_ENTER_WINDOW, enter);
    spin.Unbind(wxEVT_MOTION, enter);
    mouse.MouseClick();
}

/// Each case: a window manager on the virtual display and a program run with its folder.
class KeysAndPointer : public ::testing::Test {
protected:
    void SetUp() override { testing::MakeProgramFolder(run.program); }

    /// A question with its answer, written as name in the run's documents folder.
    [[nodiscard]] fs::path WriteQuestionWithAnswer(const char* name) const {
        const fs::path document = run.documents / name;
        testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}});
        return document;
    }

    /// The main window in front with its first preview loaded, as the author finds it.
    static void BringToFront(CMainFrame& frame) {
        frame.Raise();
        testing::WaitForPreview(frame);
    }

    ScopedWindowManager windowManager;
    ProgramRun run;
};

TEST_F(KeysAndPointer, AccessKeysWorkFromANumberBoxOfTheFormAndTheWizard) {
    const fs::path document = WriteQuestionWithAnswer("keys.kxa");
    DialogScript dialogs;

    bool scoreFocused = false, fileMenuByAlt = false, digitsTyped = false;
    int wizardPageBefore = -1, wizardPageAfterAltN = -1;
    bool countFocused = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        BringToFront(frame);
        SelectItem(frame, 1);

        // Alt+F from the question's score box opens the File menu.
        std::vector<CNumberEdit*> boxes;
        CollectSpinEdits(*frame.GetFormView(), boxes);
        if (boxes.empty()) return;
        CNumberEdit& score = *boxes.front();
        bool menuOpen = false;
        frame.Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& event) {
            menuOpen = true;
            event.Skip();
        });
        frame.Bind(wxEVT_MENU_CLOSE, [&](wxMenuEvent& event) {
            menuOpen = false;
            event.Skip();
        });
        scoreFocused = PressIn(score, 'F', wxMOD_ALT);
        fileMenuByAlt = WaitUntil([&] { return menuOpen; }, std::chrono::seconds(10));
        wxUIActionSimulator keys;
        for (int i = 0; i < 3 && menuOpen; ++i) {
            keys.Char(WXK_ESCAPE);
            WaitUntil([&] { return !menuOpen; }, std::chrono::seconds(3));
        }
        // The box still takes its digits.
        score.ChangeValue("");
        if (PressIn(score, '7')) digitsTyped = WaitUntil([&] { return score.GetValue() == "7"; }, std::chrono::seconds(5));

        // Alt+N from the wizard's candidate-count box goes to the next page.
        dialogs.script = [&](wxDialog& dialog) {
            auto* wizard = dynamic_cast<CNewDocWizardDlg*>(&dialog);
            if (wizard == nullptr) {
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            testing::Click(*wizard->GetNextButton());
            testing::Click(*wizard->GetNextButton());
            wizardPageBefore = wizard->GetPageIndex();
            std::vector<CNumberEdit*> count;
            CollectSpinEdits(*wizard->GetPage(wizardPageBefore), count);
            if (!count.empty()) {
                wizard->Raise();
                countFocused = PressIn(*count.front(), 'N', wxMOD_ALT);
                WaitUntil([&] { return wizard->GetPageIndex() != wizardPageBefore; }, std::chrono::seconds(10));
            }
            wizardPageAfterAltN = wizard->GetPageIndex();
            wizard->EndModal(wxID_CANCEL);
        };
        testing::RunCommand(frame, ID_FILE_NEW_WIZARD);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(scoreFocused);
    EXPECT_TRUE(fileMenuByAlt);
    EXPECT_TRUE(digitsTyped);
    EXPECT_TRUE(countFocused);
    EXPECT_EQ(wizardPageBefore, 2);
    EXPECT_EQ(wizardPageAfterAltN, 3);
}

TEST_F(KeysAndPointer, NumberBoxesAndTheirUpDownControlsAgreeInEveryFormAndTheWizard) {
    const fs::path document = run.documents / "spins.kxa";
    // An item of every kind whose form has number boxes with up-down controls.
    const std::vector<testing::NodeSpec> nodes = {
        {ITEM_QUESTION, 1, ""},  {ITEM_SENTENCE, 2, ""}, {ITEM_ANSWER, 2, ""}, {ITEM_IMAGE, 2, ""},
        {ITEM_ANIMATION, 2, ""}, {ITEM_SOUND, 2, ""},    {ITEM_LINE, 2, ""},   {ITEM_HORIZON, 2, ""},
    };
    testing::WriteDocumentWithNodes(document, nodes, [](CKXAuthorDoc& doc) {
        // Numbers outside the controls' ranges too: the control holds the nearest end.
        QuestionRecord question;
        doc.GetQuestionRecord(0, question);
        question.Score = 123456;
        doc.SetQuestionRecord(0, question);
    });
    DialogScript dialogs;

    std::vector<std::string> disagreements;
    int formsWithBoxes = 0;
    std::string countShown, countAfterUp;
    int countSpinHeld = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        BringToFront(frame);
        for (int index = 0; index <= static_cast<int>(nodes.size()); ++index) {
            SelectItem(frame, index);
            if (SelectedIndex(*frame.GetLeftView()) != index) {
                disagreements.push_back("item " + std::to_string(index) + " not shown");
                continue;
            }
            std::vector<CNumberEdit*> boxes;
            CollectSpinEdits(*frame.GetFormView(), boxes);
            if (!boxes.empty()) ++formsWithBoxes;
            CheckAgreement(*frame.GetFormView(), "item " + std::to_string(index), disagreements);
        }

        // The wizard: its pages' boxes agree with their controls, and "+" counts on from the
        // number shown.
        dialogs.script = [&](wxDialog& dialog) {
            auto* wizard = dynamic_cast<CNewDocWizardDlg*>(&dialog);
            if (wizard == nullptr) {
                dialog.EndModal(wxID_CANCEL);
                return;
            }
            wizard->Raise();
            for (int page = 0; page < 6; ++page) {
                CheckAgreement(*wizard->GetPage(page), "wizard page " + std::to_string(page), disagreements);
            }
            testing::Click(*wizard->GetNextButton());
            testing::Click(*wizard->GetNextButton());
            std::vector<CNumberEdit*> count;
            CollectSpinEdits(*wizard->GetPage(wizard->GetPageIndex()), count);
            if (!count.empty()) {
                countShown = count.front()->GetValue().utf8_string();
                countSpinHeld = count.front()->GetSpin()->GetValue();
                ClickUp(*count.front()->GetSpin());
                WaitUntil([&] { return count.front()->GetValue().utf8_string() != countShown; },
                          std::chrono::seconds(10));
                countAfterUp = count.front()->GetValue().utf8_string();
            }
            wizard->EndModal(wxID_CANCEL);
        };
        testing::RunCommand(frame, ID_FILE_NEW_WIZARD);
    });
    EXPECT_EQ(status, 0);
    EXPECT_GE(formsWithBoxes, 6);
    EXPECT_EQ(disagreements, std::vector<std::string>{});
    ASSERT_FALSE(countShown.empty());
    EXPECT_EQ(countSpinHeld, std::stoi(countShown));
    EXPECT_EQ(countAfterUp, std::to_string(std::stoi(countShown) + 1));
}

TEST_F(KeysAndPointer, EscapeClosesThePropertyJumpWindowFromItsButtons) {
    const fs::path document = WriteQuestionWithAnswer("jump.kxa");
    testing::MessageRecorder messages;

    bool jumpActive = false, nextFocused = false, closedByEscape = false, mainStaysOpen = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        BringToFront(frame);
        Settle(frame);
        testing::RunCommand(frame, ID_EDIT_PROPERTY_JUMP);
        CPropertyJumpDlg* jump = FindPropertyJumpWindow(frame);
        if (jump == nullptr) return;
        // The new window takes the keyboard, as a window opened by the author does.
        jump->Raise();
        jumpActive = WaitUntil([&] { return jump->IsActive(); });
        // Escape on its Next button (a control that takes no Escape of its own).
        nextFocused = PressIn(*jump->GetNextButton(), WXK_ESCAPE);
        closedByEscape = WaitUntil([&] { return FindPropertyJumpWindow(frame) == nullptr; });
        mainStaysOpen = frame.IsShown();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(jumpActive);
    EXPECT_TRUE(nextFocused);
    EXPECT_TRUE(closedByEscape);
    EXPECT_TRUE(mainStaysOpen);
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

TEST_F(KeysAndPointer, ATooltipGoesWhenAModalDialogOpens) {
    const fs::path document = WriteQuestionWithAnswer("tips.kxa");
    DialogScript dialogs;

    bool tipShown = false, tipOverDialog = true, dialogRan = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        BringToFront(frame);
        SelectItem(frame, 1);
        // The pointer rests on the score box until its tooltip shows.
        std::vector<CNumberEdit*> boxes;
        CollectSpinEdits(*frame.GetFormView(), boxes);
        if (boxes.empty()) return;
        const wxRect box = boxes.front()->GetScreenRect();
        wxUIActionSimulator mouse;
        mouse.MouseMove(box.GetLeft() + 3, box.GetTop() + box.GetHeight() / 2);
        wxYield();
        mouse.MouseMove(box.GetLeft() + 5, box.GetTop() + box.GetHeight() / 2);
        const std::string tip = boxes.front()->GetToolTipText().utf8_string();
        const auto tipUp = [&tip] {
            const std::vector<std::string> shown = ShownToolkitToolTipTexts();
            return std::find(shown.begin(), shown.end(), tip) != shown.end();
        };
        tipShown = WaitUntil(tipUp, std::chrono::seconds(15));

        // A modal dialog opens by its key while the pointer stays: the tooltip goes.
        dialogs.script = [&, tipUp, box](wxDialog& dialog) {
            dialogRan = true;
            // The pointer stirs over the box behind the dialog, which would bring its tooltip
            // back; the toolkit's pending work runs first; then no tooltip lies over the dialog.
            mouse.MouseMove(box.GetLeft() + 6, box.GetTop() + box.GetHeight() / 2);
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
            while (std::chrono::steady_clock::now() < until) {
                wxYield();
                wxMilliSleep(50);
            }
            tipOverDialog = tipUp();
            dialog.EndModal(wxID_CANCEL);
        };
        testing::RunCommand(frame, ID_OPTIONS_QUESTION_LAYOUT);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(tipShown);
    EXPECT_TRUE(dialogRan);
    EXPECT_FALSE(tipOverDialog);
}

TEST_F(KeysAndPointer, TheWheelOverThePreviewMakesItTheActivePane) {
    const fs::path document = WriteQuestionWithAnswer("wheel.kxa");
    testing::MessageRecorder messages;

    bool treeActiveBefore = false, wheelTurned = false, previewActive = false, wheelSeen = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        BringToFront(frame);
        frame.GetLeftView()->SetFocus();
        WaitUntil([&] { return frame.GetActivePane() == frame.GetLeftView(); }, std::chrono::seconds(10));
        treeActiveBefore = frame.GetActivePane() == frame.GetLeftView();
        wxWebView* browser = frame.GetUnderView()->GetBrowser();
        if (browser == nullptr) return;
        browser->Bind(wxEVT_MOUSEWHEEL, [&](wxMouseEvent& event) {
            wheelSeen = true;
            event.Skip();
        });
        const wxRect page = browser->GetScreenRect();
        wxUIActionSimulator mouse;
        mouse.MouseMove(page.GetLeft() + page.GetWidth() / 2, page.GetTop() + page.GetHeight() / 2);
        wxYield();
        // One notch at the virtual display, where the pointer is.
        wheelTurned = testing::TurnWheelHere(testing::Wheel::towards);
        previewActive = WaitUntil([&] { return frame.GetActivePane() == frame.GetUnderView(); },
                                  std::chrono::seconds(10));
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(treeActiveBefore);
    EXPECT_TRUE(wheelTurned);
    EXPECT_TRUE(wheelSeen);
    EXPECT_TRUE(previewActive);
}

/// The text of the name box of the form shown now; empty when the form has none.
std::string NameBoxText(CMainFrame& frame) {
    auto* box = dynamic_cast<wxTextCtrl*>(frame.GetFormView()->FindWindow(kNameBox));
    return box == nullptr ? std::string() : box->GetValue().utf8_string();
}

/// The label of the tree's item at index.
std::string TreeLabel(CLeftView& tree, int index) {
    return tree.GetItemText(tree.TreeItemFromIndex(index)).utf8_string();
}

TEST_F(KeysAndPointer, AClickInTheTreeLeavesTheNextKeyToTheTree) {
    // A unit shown open, holding a question shown closed with its answer, and a second question.
    constexpr int ASK = 2, ANSWER = 3, NEXT = 4;
    const fs::path document = run.documents / "click.kxa";
    testing::WriteDocumentWithNodes(
        document, {{ITEM_UNIT, 1, "Intro"}, {ITEM_QUESTION, 2, "Ask"}, {ITEM_ANSWER, 3, ""}, {ITEM_QUESTION, 2, "Next"}},
        [](CKXAuthorDoc& doc) {
            int index = 0;
            for (ItemNode& node : doc.m_items) node.Expanded = index++ == ASK ? 0 : 1;
        });
    testing::MessageRecorder messages;

    bool formFocused = false, treeFocusedAfterClick = false, starOpened = false, arrowMoved = false;
    bool treeFocusedAfterArrow = false, f6ToForm = false, shiftF6ToTree = false;
    std::string nameAfterStar, typedLabel, labelAfterUndo;
    bool treeFocusedAfterSecondClick = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        BringToFront(frame);
        Settle(frame);
        // The author is in the material's name box when they click the question in the tree.
        wxWindow* materialName = frame.GetFormView()->FindWindow(kNameBox);
        if (materialName == nullptr) return;
        materialName->SetFocus();
        formFocused = WaitUntil([&] { return FocusIn(frame.GetFormView()); });
        testing::ClickTreeRow(tree, ASK);
        if (!WaitUntil([&] { return SelectedIndex(tree) == ASK; })) return;
        Settle(frame);
        treeFocusedAfterClick = WaitUntil([&] { return FocusIn(&tree); }, std::chrono::seconds(5));

        // The next key is the tree's: the keypad's "*" opens the question, its name stays.
        wxUIActionSimulator keys;
        keys.Char(WXK_NUMPAD_MULTIPLY);
        starOpened = WaitUntil([&] { return tree.IsExpanded(tree.TreeItemFromIndex(ASK)); }, std::chrono::seconds(10));
        Settle(frame);
        nameAfterStar = NameBoxText(frame);
        // The arrow keys move on from there and keep the tree focused.
        keys.Char(WXK_DOWN);
        arrowMoved = WaitUntil([&] { return SelectedIndex(tree) == ANSWER; });
        Settle(frame);
        treeFocusedAfterArrow = WaitUntil([&] { return FocusIn(&tree); }, std::chrono::seconds(5));
        // F6 and Shift+F6 take turns between the panes as before.
        keys.Char(WXK_F6);
        f6ToForm = WaitUntil([&] { return FocusIn(frame.GetFormView()); });
        keys.Char(WXK_F6, wxMOD_SHIFT);
        shiftF6ToTree = WaitUntil([&] { return FocusIn(&tree); });

        // A name typed in the question's form, then a click on the next question: Ctrl+Z in the
        // tree brings the name back.
        keys.Char(WXK_UP);
        if (!WaitUntil([&] { return SelectedIndex(tree) == ASK; })) return;
        Settle(frame);
        wxWindow* askName = frame.GetFormView()->FindWindow(kNameBox);
        if (askName == nullptr || !PressIn(*askName, 'X')) return;
        WaitUntil([&] { return TreeLabel(tree, ASK) != "Ask"; });
        typedLabel = TreeLabel(tree, ASK);
        Settle(frame);
        testing::ClickTreeRow(tree, NEXT);
        if (!WaitUntil([&] { return SelectedIndex(tree) == NEXT; })) return;
        Settle(frame);
        treeFocusedAfterSecondClick = WaitUntil([&] { return FocusIn(&tree); }, std::chrono::seconds(5));
        keys.Char('Z', wxMOD_CONTROL);
        WaitUntil([&] { return TreeLabel(tree, ASK) == "Ask"; }, std::chrono::seconds(10));
        labelAfterUndo = TreeLabel(tree, ASK);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(formFocused);
    EXPECT_TRUE(treeFocusedAfterClick);
    EXPECT_TRUE(starOpened);
    EXPECT_EQ(nameAfterStar, "Ask");
    EXPECT_TRUE(arrowMoved);
    EXPECT_TRUE(treeFocusedAfterArrow);
    EXPECT_TRUE(f6ToForm);
    EXPECT_TRUE(shiftF6ToTree);
    EXPECT_EQ(typedLabel, "x");  // the key X, without Shift
    EXPECT_TRUE(treeFocusedAfterSecondClick);
    EXPECT_EQ(labelAfterUndo, "Ask");
    EXPECT_EQ(messages.messages, std::vector<std::string>{});
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
