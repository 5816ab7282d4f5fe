// Moving the keyboard focus through a form changes nothing: in the running program, under a
// virtual display with a window manager, the item is selected with a click in the tree, F6
// takes the keys into its form and Tab is pressed until every control of the form has had the
// focus (the number boxes, their up-down controls, the lists and the check boxes); the document
// stays unmodified and every record as it was. Keys that an up-down control does not step with,
// typed into it before the focus leaves it, leave its number as it was. An Up key on the control
// then is an edit: the number counts on, its record takes it and the document is modified.
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textentry.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/record_stores.h"
#include "forms/form_gui_test_support.h"
#include "gui/gtk_calls.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/number_edit.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"

#include <gtk/gtk.h>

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

/// The controls under window that the author can reach with Tab: shown, enabled, taking the
/// focus, no labels; of a group of radio buttons the one chosen (the arrow keys choose another).
void CollectTabStops(wxWindow& window, std::vector<wxWindow*>& out) {
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsShownOnScreen() || !child->IsEnabled()) continue;
        if (auto* radio = dynamic_cast<wxRadioButton*>(child); radio != nullptr && !radio->GetValue()) continue;
        const bool label = dynamic_cast<wxStaticText*>(child) != nullptr || dynamic_cast<wxStaticBox*>(child) != nullptr;
        if (!label && (dynamic_cast<wxTextEntry*>(child) != nullptr || child->GetChildren().empty()) &&
            child->CanAcceptFocus()) {
            out.push_back(child);
        }
        if (dynamic_cast<wxTextEntry*>(child) == nullptr) CollectTabStops(*child, out);
    }
}

/// The control of controls that holds the keyboard focus now, also where the toolkit gives it
/// to a part of the control (the button of a drop-down list); null when none of them does.
wxWindow* FocusedOf(const std::vector<wxWindow*>& controls) {
    for (wxWindow* control : controls) {
        if (FocusIn(control)) return control;
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(wxGetTopLevelParent(control)->GetHandle()));
        if (focus != nullptr && gtk_widget_is_ancestor(focus, control->GetHandle())) return control;
    }
    return nullptr;
}

std::string NameOf(const wxWindow& control) {
    return wxString(control.GetClassInfo()->GetClassName()).utf8_string() + " " + std::to_string(control.GetId());
}

/// One form: the item's kind, its record as the author left it, and the number box whose
/// up-down control the author then steps (0: none).
struct FocusCase {
    const char* name;
    int kind;
    std::function<void(CKXAuthorDoc&)> fill;
    int steppedBox = 0;
    bool catalogue = false;  ///< the control catalogue offers a control to choose
};

template <class R>
std::function<void(CKXAuthorDoc&)> Edit(void (CKXAuthorDoc::*get)(int, R&) const, void (CKXAuthorDoc::*set)(int, R),
                                         std::function<void(R&)> change) {
    return [=](CKXAuthorDoc& doc) {
        R record;
        (doc.*get)(0, record);
        change(record);
        (doc.*set)(0, record);
    };
}

std::function<void(CKXAuthorDoc&)> Answer(int kind) {
    return Edit<AnswerRecord>(&CKXAuthorDoc::GetAnswerRecord, &CKXAuthorDoc::SetAnswerRecord, [kind](AnswerRecord& r) {
        r.AnswerKind = kind;
        r.CandidateCount = 3;
        r.Correct[0] = 1;
    });
}

template <class R>
std::function<void(CKXAuthorDoc&)> Count(void (CKXAuthorDoc::*get)(int, R&) const, void (CKXAuthorDoc::*set)(int, R),
                                          int count) {
    return Edit<R>(get, set, [count](R& r) { r.Count = count; });
}

template <class R>
std::function<void(CKXAuthorDoc&)> Vertical(void (CKXAuthorDoc::*get)(int, R&) const, void (CKXAuthorDoc::*set)(int, R)) {
    return Edit<R>(get, set, [](R& r) {
        r.Text = "text";
        r.VerticalWriting = 1;
        r.Vertical = {3, 40, 50};
    });
}

template <class R>
std::function<void(CKXAuthorDoc&)> Sized(void (CKXAuthorDoc::*get)(int, R&) const, void (CKXAuthorDoc::*set)(int, R)) {
    return Edit<R>(get, set, [](R& r) { r.Size = {1, 120, 80, 50, 40, 0, 0}; });
}

/// A control taken from the catalogue, its two file parameters checked in the list, shown at a
/// size of its own.
void PlayerControl(CKXAuthorDoc& doc) {
    ControlRecord control;
    doc.GetControlRecord(0, control);
    EXPECT_TRUE(testing::MakePlayerControl(control));
    control.Size = {1, 200, 100, 0, 0, 1, 0};
    doc.SetControlRecord(0, control);
}

std::vector<FocusCase> Cases() {
    return {
        {"Root", ITEM_ROOT, {}, 0},
        {"Question", ITEM_QUESTION,
         Edit<QuestionRecord>(&CKXAuthorDoc::GetQuestionRecord, &CKXAuthorDoc::SetQuestionRecord,
                              [](QuestionRecord& r) { r.Score = 10; }),
         1061},
        {"LineAsNew", ITEM_LINE, {}, 1018},
        {"LineOfThree", ITEM_LINE, Count(&CKXAuthorDoc::GetLineRecord, &CKXAuthorDoc::SetLineRecord, 3), 1018},
        {"LineOfNone", ITEM_LINE, Count(&CKXAuthorDoc::GetLineRecord, &CKXAuthorDoc::SetLineRecord, 0), 1018},
        {"HorizonOfNone", ITEM_HORIZON, Count(&CKXAuthorDoc::GetHorizonRecord, &CKXAuthorDoc::SetHorizonRecord, 0), 1018},
        {"HorizonOfTwo", ITEM_HORIZON, Count(&CKXAuthorDoc::GetHorizonRecord, &CKXAuthorDoc::SetHorizonRecord, 2), 1018},
        {"SentenceVertical", ITEM_SENTENCE, Vertical(&CKXAuthorDoc::GetSentenceRecord, &CKXAuthorDoc::SetSentenceRecord), 1345},
        {"CommentVertical", ITEM_COMMENT, Vertical(&CKXAuthorDoc::GetCommentRecord, &CKXAuthorDoc::SetCommentRecord), 1345},
        {"AnswerChoice", ITEM_ANSWER, Answer(ANSWER_CHOICE), 1018},
        {"AnswerFreeInput", ITEM_ANSWER, Answer(ANSWER_FREE_INPUT), 0},
        {"ImageSized", ITEM_IMAGE, Sized(&CKXAuthorDoc::GetImageRecord, &CKXAuthorDoc::SetImageRecord), 0},
        {"AnimationSized", ITEM_ANIMATION, Sized(&CKXAuthorDoc::GetAnimationRecord, &CKXAuthorDoc::SetAnimationRecord), 0},
        {"Sound", ITEM_SOUND, {}, 0},
        {"ControlToChoose", ITEM_CONTROL, {}, 0, true},
        {"ControlWithParameters", ITEM_CONTROL, PlayerControl, 1045, true},
    };
}

class FocusWalk : public ::testing::TestWithParam<FocusCase> {
protected:
    void SetUp() override {
        testing::MakeProgramFolder(run.program);
        if (GetParam().catalogue) testing::WritePlayerCatalogueOfThreeParameters(run.program);
    }

    testing::ScopedWindowManager windowManager;
    ProgramRun run;
};

TEST_P(FocusWalk, TabThroughTheFormChangesNothingAndAStepOfTheUpDownControlIsAnEdit) {
    const FocusCase& c = GetParam();
    const fs::path document = run.documents / "walk.kxa";
    const int index = testing::WriteMaterialWithItem(document, c.kind, c.fill);
    // A question whether to keep changes is answered No.
    testing::MessageRecorder dialogs;
    dialogs.answer = wxID_NO;

    bool selected = false, formTakesKeys = false, modifiedByWalk = true, modifiedByKeys = true, modifiedByStep = false;
    std::vector<std::string> missed, differingAfterWalk, differingAfterKeys, differingAfterStep;
    std::string shownBeforeKeys, shownAfterKeys, shownAfterStep, expectedAfterStep;
    std::size_t stops = 0;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CLeftView& tree = *frame.GetLeftView();
        frame.Raise();
        testing::WaitForPreview(frame);
        Settle(frame);
        if (index != SelectedIndex(tree)) testing::ClickTreeRow(tree, index);
        selected = WaitUntil([&] { return SelectedIndex(tree) == index; });
        Settle(frame);
        wxWindow* form = frame.GetFormView();
        if (!selected || form == nullptr) return;
        const RecordStores opened = frame.m_pDoc->m_records;

        std::vector<wxWindow*> controls;
        CollectTabStops(*form, controls);
        stops = controls.size();
        formTakesKeys = testing::PressIn(tree, WXK_F6) && WaitUntil([&] { return FocusedOf(controls) != nullptr; });
        if (!formTakesKeys) return;
        // Tab on until every control had the focus, each press waiting for the toolkit to move
        // it (also between the parts of one control). The walk ends at the last control: a Tab
        // on into the preview's page moves the focus between the page's links, where the
        // toolkit sees no move.
        std::vector<wxWindow*> reached = {FocusedOf(controls)};
        wxUIActionSimulator keys;
        void* const window = wxGetTopLevelParent(form)->GetHandle();
        for (std::size_t press = 0; press < 2 * controls.size() + 2 && reached.size() < controls.size(); ++press) {
            void* before = ToolkitFocusWidget(window);
            keys.Char(WXK_TAB);
            WaitUntil([&] { return ToolkitFocusWidget(window) != before; }, std::chrono::seconds(5));
            if (wxWindow* now = FocusedOf(controls); now != nullptr && std::find(reached.begin(), reached.end(), now) == reached.end()) {
                reached.push_back(now);
            }
        }
        // And back into the tree: the last control loses the focus too.
        testing::PressIn(*controls.back(), WXK_F6);
        WaitUntil([&] { return FocusIn(&tree); }, std::chrono::seconds(5));
        Settle(frame);
        for (wxWindow* control : controls) {
            if (std::find(reached.begin(), reached.end(), control) == reached.end()) missed.push_back(NameOf(*control));
        }
        differingAfterWalk = DifferingKinds(opened, frame.m_pDoc->m_records);
        modifiedByWalk = frame.m_pDoc->IsModified();

        // Keys that the up-down control does not step with (a letter, a blank, Backspace), then
        // Tab away from it: the number stays.
        auto* box = c.steppedBox != 0 ? dynamic_cast<CNumberEdit*>(form->FindWindow(c.steppedBox)) : nullptr;
        if (box == nullptr || box->GetSpin() == nullptr) return;
        const std::string shownBefore = box->GetValue().utf8_string();
        shownBeforeKeys = shownBefore;
        if (testing::PressIn(*box->GetSpin(), 'a')) {
            for (const int key : {static_cast<int>(' '), static_cast<int>(WXK_BACK)}) keys.Char(key);
            keys.Char(WXK_TAB);
            WaitUntil([&] { return !FocusIn(box->GetSpin()); }, std::chrono::seconds(5));
            Settle(frame);
            shownAfterKeys = box->GetValue().utf8_string();
            differingAfterKeys = DifferingKinds(opened, frame.m_pDoc->m_records);
            modifiedByKeys = frame.m_pDoc->IsModified();
        }

        // A step of the up-down control is the author's edit; it steps on from the number shown,
        // brought into its range.
        const wxSpinButton& spin = *box->GetSpin();
        expectedAfterStep = std::to_string(std::clamp(std::stoi(shownBefore), spin.GetMin(), spin.GetMax()) + 1);
        testing::PressIn(*box->GetSpin(), WXK_UP);
        WaitUntil([&] { return box->GetValue().utf8_string() != shownBefore; }, std::chrono::seconds(10));
        shownAfterStep = box->GetValue().utf8_string();
        Settle(frame);
        differingAfterStep = DifferingKinds(opened, frame.m_pDoc->m_records);
        modifiedByStep = frame.m_pDoc->IsModified();
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(selected);
    ASSERT_TRUE(formTakesKeys);
    EXPECT_GE(stops, 2U);
    EXPECT_EQ(missed, std::vector<std::string>{});
    EXPECT_EQ(differingAfterWalk, std::vector<std::string>{});
    EXPECT_FALSE(modifiedByWalk);
    if (c.steppedBox != 0) {
        EXPECT_EQ(shownAfterKeys, shownBeforeKeys);
        EXPECT_EQ(differingAfterKeys, std::vector<std::string>{});
        EXPECT_FALSE(modifiedByKeys);
        EXPECT_EQ(shownAfterStep, expectedAfterStep);
        EXPECT_EQ(differingAfterStep, std::vector<std::string>{"kind " + std::to_string(c.kind)});
        EXPECT_TRUE(modifiedByStep);
    }
}

INSTANTIATE_TEST_SUITE_P(FormsWithNumbersAndLists, FocusWalk, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
