// The place of the keys in a form found again in a form made anew, with real controls in a
// window of their own under a virtual display: the control with the same place, class and id
// takes the keys and its caret; any other control in that place leaves them where they are.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gui/gtk_calls.h"
#include "gui/gui_test_support.h"
#include "shell/form_keys_place.h"

namespace kx {
namespace {

/// One control of a form: its id (wxID_ANY: one made up for it), and a button in place of a text
/// box when button is set; name, when given, in place of the class's own.
struct Control {
    int id = wxID_ANY;
    bool button = false;
    std::string name;
};
Control Box(int id) { return Control{id, false, ""}; }
Control Button(int id) { return Control{id, true, ""}; }
Control NamedBox(std::string name) { return Control{wxID_ANY, false, std::move(name)}; }

wxScrolledWindow* MakeForm(wxWindow& parent, const std::vector<Control>& controls) {
    auto* form = new wxScrolledWindow(&parent, wxID_ANY, wxPoint(0, 0), wxSize(300, 300));
    int y = 0;
    for (const Control& c : controls) {
        wxWindow* made = c.button ? static_cast<wxWindow*>(new wxButton(form, c.id, "b", wxPoint(0, y)))
                                  : new wxTextCtrl(form, c.id, "abcdef", wxPoint(0, y));
        if (!c.name.empty()) made->SetName(c.name);
        y += 40;
    }
    return form;
}

/// The window's control that has its keys; null for none.
wxWindow* ControlWithTheKeys(wxWindow& form) {
    void* focus = ToolkitFocusWidget(wxGetTopLevelParent(&form)->GetHandle());
    for (wxWindow* child : form.GetChildren()) {
        if (focus != nullptr && ToolkitWidgetWithin(focus, child->GetHandle())) return child;
    }
    return nullptr;
}

// The keys in the second control of a form, at its caret; the form made again, with the same
// controls or others: only the control with the same place, class and id (or, with ids made up
// for each control, the same name) takes the keys and the caret. (Matched by place and class
// alone, a rebuilt form with another box in that place put the keys in that box.)
TEST(FormKeysPlace, KeysGoBackOnlyToTheSameControl) {
    const std::vector<Control> before = {Box(1001), Box(1002), Button(wxID_ANY)};
    struct Case {
        const char* what;
        std::vector<Control> after;
        bool taken;
    };
    const std::vector<Case> cases = {
        {"the same controls", {Box(1001), Box(1002), Button(wxID_ANY)}, true},
        {"another box in the place", {Box(1001), Box(1003), Box(1002)}, false},
        {"a button with the id in the place", {Box(1001), Button(1002)}, false},
        {"fewer controls", {Box(1001)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto frame = std::make_unique<wxFrame>(nullptr, wxID_ANY, "form");
        wxScrolledWindow* old = MakeForm(*frame, before);
        frame->Show();
        auto* box = dynamic_cast<wxTextCtrl*>(old->FindWindow(1002));
        ASSERT_NE(box, nullptr);
        box->SetFocus();
        box->SetInsertionPoint(3);
        const std::optional<FormKeysPlace> place = KeysPlaceIn(*old);
        ASSERT_TRUE(place.has_value());
        old->Destroy();
        wxScrolledWindow* form = MakeForm(*frame, c.after);
        form->GetChildren().front()->SetFocus();
        EXPECT_EQ(PutKeysAt(*form, *place), c.taken);
        wxWindow* keys = ControlWithTheKeys(*form);
        ASSERT_NE(keys, nullptr);
        EXPECT_EQ(keys->GetId(), c.taken ? 1002 : 1001);
        if (c.taken) {
            EXPECT_EQ(dynamic_cast<wxTextCtrl*>(keys)->GetInsertionPoint(), 3);
        }
    }
}

// Text boxes made without an id get another made-up one each time: the box found again is the
// one of the same place, class and name.
TEST(FormKeysPlace, ControlsWithMadeUpIdsAreToldByTheirNames) {
    struct Case {
        const char* what;
        std::string nameAfter;
        bool taken;
    };
    const std::vector<Case> cases = {{"the same name", "answer", true}, {"another name", "hint", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto frame = std::make_unique<wxFrame>(nullptr, wxID_ANY, "form");
        wxScrolledWindow* old = MakeForm(*frame, {Box(1001), NamedBox("answer")});
        frame->Show();
        wxWindow* box = old->GetChildren()[1];
        box->SetFocus();
        const std::optional<FormKeysPlace> place = KeysPlaceIn(*old);
        ASSERT_TRUE(place.has_value());
        old->Destroy();
        wxScrolledWindow* form = MakeForm(*frame, {Box(1001), NamedBox(c.nameAfter)});
        form->GetChildren().front()->SetFocus();
        EXPECT_EQ(PutKeysAt(*form, *place), c.taken);
        EXPECT_EQ(ControlWithTheKeys(*form), c.taken ? form->GetChildren()[1] : form->GetChildren()[0]);
    }
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunCasesInPlainApp(argc, argv); }
