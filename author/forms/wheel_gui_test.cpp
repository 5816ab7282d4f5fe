// The mouse wheel over a form is looking: in the running program, under a virtual display with
// a window manager, the item is selected with a click in the tree, the main window made low
// enough that the forms scroll, and the wheel turned a notch each way with the pointer resting,
// no click, over each drop-down list, up-down control and list of the form in turn, brought into
// view. No control takes the turn: what each shows and every record stay as they were, the
// document unmodified, and the wheel goes on to the form, which scrolls with it where it can.
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/scrolwin.h>
#include <wx/spinbutt.h>
#include <wx/splitter.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/record_stores.h"
#include "forms/form_gui_test_support.h"
#include "gui/wheel_test_support.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::DifferingKinds;
using testing::FocusIn;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::SelectedIndex;
using testing::Settle;
using testing::WaitUntil;
using testing::Wheel;
using testing::WheelsSeen;

/// The controls under window that a turn of the wheel could change in the toolkit: drop-down
/// lists, up-down controls, lists; shown and enabled.
void CollectWheelControls(wxWindow& window, std::vector<wxWindow*>& out) {
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsShownOnScreen() || !child->IsEnabled()) continue;
        if (dynamic_cast<wxChoice*>(child) != nullptr || dynamic_cast<wxComboBox*>(child) != nullptr ||
            dynamic_cast<wxSpinButton*>(child) != nullptr || dynamic_cast<wxListBox*>(child) != nullptr) {
            out.push_back(child);
            continue;
        }
        CollectWheelControls(*child, out);
    }
}

/// What control shows: the chosen entry of a list, the number of an up-down control.
std::string ValueOf(const wxWindow& control) {
    if (const auto* list = dynamic_cast<const wxListBox*>(&control)) {
        wxArrayInt chosen;
        list->GetSelections(chosen);
        std::string shown;
        for (const int row : chosen) shown += std::to_string(row) + " ";
        return shown;
    }
    if (const auto* list = dynamic_cast<const wxItemContainerImmutable*>(&control)) {
        return std::to_string(list->GetSelection()) + " " + list->GetStringSelection().utf8_string();
    }
    if (const auto* spin = dynamic_cast<const wxSpinButton*>(&control)) return std::to_string(spin->GetValue());
    return {};
}

std::string NameOf(const wxWindow& control) {
    return wxString(control.GetClassInfo()->GetClassName()).utf8_string() + " " + std::to_string(control.GetId());
}

/// One form: the item's kind, its record as the author left it, and whether the form, low as
/// its window is made, is longer than its window (so the wheel must scroll it).
struct WheelCase {
    const char* name;
    int kind;
    std::function<void(CKXAuthorDoc&)> fill;
    bool scrolls = false;
    bool catalogue = false;  ///< the control catalogue offers a control to choose
};

/// An answer of kind with three candidates, the first one correct.
void ChoiceAnswer(CKXAuthorDoc& doc) {
    AnswerRecord answer;
    doc.GetAnswerRecord(0, answer);
    answer.AnswerKind = ANSWER_CHOICE;
    answer.CandidateCount = 3;
    answer.Correct[0] = 1;
    doc.SetAnswerRecord(0, answer);
}

/// A matching answer of two groups, whose form offers the groups in a drop-down list.
void MatchingAnswer(CKXAuthorDoc& doc) {
    AnswerRecord answer;
    doc.GetAnswerRecord(0, answer);
    answer.AnswerKind = ANSWER_MATCHING;
    answer.CandidateCount = 4;
    answer.GroupCount = 2;
    doc.SetAnswerRecord(0, answer);
}

void FreeInputAnswer(CKXAuthorDoc& doc) {
    AnswerRecord answer;
    doc.GetAnswerRecord(0, answer);
    answer.AnswerKind = ANSWER_FREE_INPUT;
    doc.SetAnswerRecord(0, answer);
}

void ScoredQuestion(CKXAuthorDoc& doc) {
    QuestionRecord question;
    doc.GetQuestionRecord(0, question);
    question.Score = 10;
    doc.SetQuestionRecord(0, question);
}

void VerticalSentence(CKXAuthorDoc& doc) {
    SentenceRecord sentence;
    doc.GetSentenceRecord(0, sentence);
    sentence.Text = "text";
    sentence.VerticalWriting = 1;
    sentence.Vertical = {3, 40, 50};
    doc.SetSentenceRecord(0, sentence);
}

std::vector<WheelCase> Cases() {
    return {
        {"Root", ITEM_ROOT, {}, true},
        {"Question", ITEM_QUESTION, ScoredQuestion},
        {"Line", ITEM_LINE, {}},
        {"SentenceVertical", ITEM_SENTENCE, VerticalSentence, true},
        {"AnswerChoice", ITEM_ANSWER, ChoiceAnswer, true},
        {"AnswerFreeInput", ITEM_ANSWER, FreeInputAnswer, true},
        {"AnswerMatching", ITEM_ANSWER, MatchingAnswer, true},
        {"Sound", ITEM_SOUND, {}, true},
        {"ControlToChoose", ITEM_CONTROL, {}, true, true},
    };
}

class FormWheel : public ::testing::TestWithParam<WheelCase> {
protected:
    void SetUp() override {
        testing::MakeProgramFolder(run.program);
        if (GetParam().catalogue) testing::WritePlayerCatalogueOfThreeParameters(run.program);
    }

    testing::ScopedWindowManager windowManager;
    ProgramRun run;
};

TEST_P(FormWheel, TheWheelOverAListOrUpDownControlScrollsTheFormAndChangesNothing) {
    const WheelCase& c = GetParam();
    const fs::path document = run.documents / "wheel.kxa";
    const int index = testing::WriteMaterialWithItem(document, c.kind, c.fill);
    // A question whether to keep changes is answered No.
    testing::MessageRecorder dialogs;
    dialogs.answer = wxID_NO;

    bool selected = false, formScrolls = false, modified = true;
    std::size_t turned = 0;
    std::vector<std::string> differing, changed, notPassedOn, notScrolled, outOfView;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        frame.SetSize(frame.FromDIP(wxSize(900, 680)));
        frame.Raise();
        testing::WaitForPreview(frame);
        Settle(frame);
        CLeftView& tree = *frame.GetLeftView();
        if (index != SelectedIndex(tree)) testing::ClickTreeRow(tree, index);
        selected = WaitUntil([&] { return SelectedIndex(tree) == index; });
        Settle(frame);
        auto* form = dynamic_cast<wxScrolledWindow*>(frame.GetFormView());
        if (!selected || form == nullptr) return;
        WaitUntil([&] { return FocusIn(&tree); }, std::chrono::seconds(5));
        const RecordStores opened = frame.m_pDoc->m_records;
        formScrolls = form->GetVirtualSize().y > form->GetClientSize().y;
        std::vector<wxWindow*> controls;
        CollectWheelControls(*form, controls);
        WheelsSeen wheels(*form);
        int unitX = 0, unitY = 0;
        form->GetScrollPixelsPerUnit(&unitX, &unitY);
        for (wxWindow* control : controls) {
            // The control near the top of the form's window, a line above it in view.
            const wxPoint unscrolled = form->CalcUnscrolledPosition(control->GetPosition());
            form->Scroll(-1, unitY > 0 ? std::max(0, unscrolled.y / unitY - 1) : 0);
            Settle(frame);
            const wxRect shown = control->GetScreenRect();
            if (!form->GetScreenRect().Contains(shown)) {
                outOfView.push_back(NameOf(*control));
                continue;
            }
            const wxPoint middle(shown.x + shown.width / 2, shown.y + shown.height / 2);
            for (const Wheel turn : {Wheel::towards, Wheel::away}) {
                const int seen = wheels.count;
                const int startY = form->GetViewStart().y;
                const int lastY = form->GetVirtualSize().y / std::max(unitY, 1) - form->GetClientSize().y / std::max(unitY, 1);
                const bool canScroll = turn == Wheel::towards ? startY < lastY : startY > 0;
                const std::string before = ValueOf(*control);
                if (!testing::TurnWheelAt(middle, turn)) continue;
                ++turned;
                if (!WaitUntil([&] { return wheels.count > seen; }, std::chrono::seconds(5))) {
                    notPassedOn.push_back(NameOf(*control));
                }
                if (canScroll && !WaitUntil([&] { return form->GetViewStart().y != startY; }, std::chrono::seconds(5))) {
                    notScrolled.push_back(NameOf(*control));
                }
                Settle(frame);
                if (ValueOf(*control) != before) changed.push_back(NameOf(*control));
            }
        }
        differing = DifferingKinds(opened, frame.m_pDoc->m_records);
        modified = frame.m_pDoc->IsModified();
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(selected);
    EXPECT_GE(turned, 2U);
    EXPECT_EQ(formScrolls, c.scrolls);
    EXPECT_EQ(outOfView, std::vector<std::string>{});
    EXPECT_EQ(changed, std::vector<std::string>{});
    EXPECT_EQ(differing, std::vector<std::string>{});
    EXPECT_FALSE(modified);
    EXPECT_EQ(notPassedOn, std::vector<std::string>{});
    EXPECT_EQ(notScrolled, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(FormsWithListsAndUpDownControls, FormWheel, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
