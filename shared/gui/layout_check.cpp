#include "gui/layout_check.h"

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "gui/best_size_fit.h"
#include "gui/gtk_calls.h"
#include "gui/label_access_keys.h"

#include <gtk/gtk.h>

namespace kx::testing {
namespace {

/// How a window is named in a fault: its class, id and label.
std::string Describe(const wxWindow& window) {
    std::ostringstream out;
    out << wxString(window.GetClassInfo()->GetClassName()).utf8_string() << " " << window.GetId();
    const wxString label = window.GetLabel();
    if (!label.empty()) out << " \"" << label.utf8_string() << "\"";
    return out.str();
}

/// The area a child of parent may take, in the coordinates of the children's positions: the
/// client area, or the whole scrolled area of a scrolled window. (The toolkit's group box draws
/// its label above its own window, so the screen rectangles of boxes are not compared.)
wxRect ClientArea(const wxWindow& parent) {
    wxSize size = parent.GetClientSize();
    wxPoint origin(0, 0);
    if (const auto* scrolled = dynamic_cast<const wxScrollHelperBase*>(&parent)) {
        size.IncTo(parent.GetVirtualSize());
        origin = scrolled->CalcScrolledPosition(wxPoint(0, 0));
    }
    return {origin, size};
}

void Check(const wxWindow& window, std::vector<std::string>& faults) {
    for (const wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        const wxSize size = child->GetSize();
        const wxSize best = KeepsItsBestSize(*child) ? child->GetBestSize() : child->GetMinSize();
        if (size.x < best.x || size.y < best.y) {
            std::ostringstream out;
            out << Describe(*child) << " is " << size.x << "x" << size.y << ", smaller than its " << best.x << "x"
                << best.y;
            faults.push_back(out.str());
        }
        const wxRect area = ClientArea(window);
        const wxRect rect = child->GetRect();
        // A notebook places its pages itself, inside its frame (which the toolkit may let a page
        // overlap by a pixel); what the pages hold is looked at below.
        const auto* book = dynamic_cast<const wxBookCtrlBase*>(&window);
        const bool page = book != nullptr && book->FindPage(child) != wxNOT_FOUND;
        if (!page && !area.Contains(rect)) {
            std::ostringstream out;
            out << Describe(*child) << " at " << rect.x - area.x << "," << rect.y - area.y << " size " << rect.width
                << "x" << rect.height << " reaches outside " << Describe(window) << "'s client area " << area.width
                << "x" << area.height;
            faults.push_back(out.str());
        }
        // A list's own inner windows are its business, not the dialog's layout.
        if (dynamic_cast<const wxListCtrl*>(child) == nullptr) Check(*child, faults);
    }
}

/// Whether button is a Cancel: the program's キャンセル (in full or half width) or the stock one.
bool IsCancelButton(const wxWindow& button) {
    const auto text = [](const char8_t* utf8) { return wxString::FromUTF8(reinterpret_cast<const char*>(utf8)); };
    const wxString label = wxStripMenuCodes(button.GetLabel());
    return label == text(u8"キャンセル") || label == text(u8"ｷｬﾝｾﾙ") || label == "Cancel";
}

/// Whether first stands left of second in one row, both shown.
bool LeftOfInOneRow(const wxWindow* first, const wxWindow* second) {
    if (first == nullptr || second == nullptr || !first->IsShown() || !second->IsShown()) return false;
    const wxRect a = first->GetScreenRect();
    const wxRect b = second->GetScreenRect();
    const bool oneRow = a.GetTop() <= b.GetBottom() && b.GetTop() <= a.GetBottom();
    return oneRow && a.GetLeft() < b.GetLeft();
}

/// OK and キャンセル side by side stand in the desktop's order: キャンセル on the left; so do Yes
/// and No of a question that has no other answers: いいえ on the left, as in the desktop's own
/// message boxes. (A question whose Cancel answers otherwise, such as "すべていいえ", keeps its
/// answers' own order.)
void CheckButtonOrder(const wxWindow& top, std::vector<std::string>& faults) {
    const wxWindow* ok = top.FindWindow(wxID_OK);
    const wxWindow* cancel = top.FindWindow(wxID_CANCEL);
    if (cancel != nullptr && IsCancelButton(*cancel) && LeftOfInOneRow(ok, cancel)) {
        faults.push_back(Describe(*ok) + " stands left of " + Describe(*cancel));
    }
    const wxWindow* yes = top.FindWindow(wxID_YES);
    const wxWindow* no = top.FindWindow(wxID_NO);
    const bool otherAnswers = (ok != nullptr && ok->IsShown()) || (cancel != nullptr && cancel->IsShown());
    if (!otherAnswers && LeftOfInOneRow(yes, no)) {
        faults.push_back(Describe(*yes) + " stands left of " + Describe(*no));
    }
}

/// The shown controls of window (top's, not looked into other dialogs) that take the keys now.
void CollectControlsTakingKeys(wxWindow& window, std::vector<wxWindow*>& out) {
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
        const bool label = dynamic_cast<wxStaticText*>(child) != nullptr || dynamic_cast<wxStaticBox*>(child) != nullptr;
        if (!label && child->GetChildren().empty() && child->AcceptsFocus() && child->IsEnabled()) {
            out.push_back(child);
        }
        CollectControlsTakingKeys(*child, out);
    }
}

/// The shown labels of window with an access key: texts, and group boxes (their frame's label).
void CollectLabelsWithKeys(wxWindow& window, std::vector<wxWindow*>& out) {
    for (wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
        const bool label = dynamic_cast<wxStaticText*>(child) != nullptr || dynamic_cast<wxStaticBox*>(child) != nullptr;
        if (label && AccessKeyOf(child->GetLabel()) != 0) out.push_back(child);
        CollectLabelsWithKeys(*child, out);
    }
}

/// Notes the buttons, check boxes and radio buttons of top that are pressed while it lives and
/// stops their presses there: a label's letter presses none of them.
class PressesStopped : public wxEventFilter {
public:
    explicit PressesStopped(wxWindow& top) : m_top(top) { wxEvtHandler::AddFilter(this); }
    ~PressesStopped() override { wxEvtHandler::RemoveFilter(this); }
    PressesStopped(const PressesStopped&) = delete;
    PressesStopped& operator=(const PressesStopped&) = delete;

    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_BUTTON && type != wxEVT_CHECKBOX && type != wxEVT_RADIOBUTTON) return Event_Skip;
        auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (control == nullptr || wxGetTopLevelParent(control) != &m_top) return Event_Skip;
        pressed.push_back(control);
        return Event_Processed;
    }
    std::vector<wxWindow*> pressed;

private:
    wxWindow& m_top;
};

/// Every shown label with an access key (a text, or a group box's frame) takes the keys to one
/// control of its own window when its key is pressed (the toolkit's activation of the label, as
/// Alt and the letter give it), the same from wherever the keys were, inside the box for a group
/// box, and also when a button showing the same letter has its turn; never to nothing, to a
/// window behind the dialog, or to a button it presses.
void CheckLabelAccessKeys(wxWindow& top, std::vector<std::string>& faults) {
    std::vector<wxWindow*> labels, controls;
    CollectLabelsWithKeys(top, labels);
    CollectControlsTakingKeys(top, controls);
    if (labels.empty()) return;
    wxWindow* before = wxWindow::FindFocus();
    const PressesStopped presses(top);
    // The control of top that has the keys, as the toolkit has it (the dialog need not be the
    // active window for that); null for none.
    const auto focused = [&]() -> wxWindow* {
        void* widget = ToolkitFocusWidget(top.GetHandle());
        for (wxWindow* control : controls) {
            if (ToolkitWidgetWithin(widget, control->GetHandle())) return control;
        }
        return nullptr;
    };
    // Where the keys go from start.
    // Where the keys go from start when widget's letter is pressed; cycling as the toolkit
    // activates one of several controls that show the same letter.
    const auto from = [&](wxWindow* start, void* widget, int cycling = 0) {
        if (start != nullptr) {
            start->SetFocus();
            wxTheApp->Yield(true);
        }
        gtk_widget_mnemonic_activate(GTK_WIDGET(widget), cycling);
        wxTheApp->Yield(true);
        return focused();
    };
    for (wxWindow* label : labels) {
        auto* box = dynamic_cast<wxStaticBox*>(label);
        void* widget = box != nullptr ? ToolkitFrameLabel(box->GetHandle()) : label->GetHandle();
        // A label whose controls are disabled only beeps.
        if (widget == nullptr || NamesOnlyDisabledControls(*label)) continue;
        // From the first and from the last control: a letter that leaves the keys where they
        // were reaches nothing.
        wxWindow* first = from(controls.empty() ? nullptr : controls.front(), widget);
        wxWindow* focus = from(controls.empty() ? nullptr : controls.back(), widget);
        const bool control = focus != nullptr;
        if (!control || first != focus) {
            faults.push_back("the access key of " + Describe(*label) + " goes to " +
                             (first != focus ? "no one control (" + (first != nullptr ? Describe(*first) : std::string("none")) + " or " + (focus != nullptr ? Describe(*focus) : std::string("none")) + ")"
                                             : std::string("no control of its dialog")));
        } else if (box != nullptr && !box->IsDescendant(focus) && !box->GetScreenRect().Contains(focus->GetScreenRect())) {
            faults.push_back("the access key of " + Describe(*label) + " goes to " + Describe(*focus) +
                             ", outside its box");
        }
        // A control of the dialog that shows the same letter takes turns with the label when the
        // letter is pressed: the letter still goes where the label's does.
        for (wxWindow* other : controls) {
            if (other->IsTopLevel() || AccessKeyOf(other->GetLabel()) != AccessKeyOf(label->GetLabel())) continue;
            wxWindow* turn = from(controls.front() == focus ? controls.back() : controls.front(), other->GetHandle(), 1);
            if (control && turn != focus) {
                faults.push_back("the access key of " + Describe(*label) + ", shown by " + Describe(*other) +
                                 " too, goes to " + (turn != nullptr ? Describe(*turn) : std::string("nothing")) +
                                 " by its turn");
            }
        }
    }
    // A button pressed by its keys clicks a moment later.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (const wxWindow* pressed : presses.pressed) {
        faults.push_back("an access key of a label pressed " + Describe(*pressed));
    }
    // The keys go back where they were in the dialog (never to a window behind it).
    if (before != nullptr && wxGetTopLevelParent(before) == &top) before->SetFocus();
}

}  // namespace

std::vector<std::string> LayoutFaults(wxWindow& top) {
    std::vector<std::string> faults;
    Check(top, faults);
    CheckButtonOrder(top, faults);
    return faults;
}

void WaitUntilLaidOut(wxWindow& top) {
    // The toolkit maps the window and reports its size after the window is shown; a few idle
    // rounds let the size allocations reach every control.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!top.IsShownOnScreen() && std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    for (int round = 0; round < 10; ++round) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

/// The window as it is on the screen, kept as a PNG file.
static void SaveScreenshot(wxWindow& window, const std::string& file) {
    window.Update();
    const wxRect rect = window.GetScreenRect();
    wxBitmap shot(rect.GetWidth(), rect.GetHeight());
    {
        wxMemoryDC memory(shot);
        wxScreenDC screen;
        memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
    }
    shot.ConvertToImage().SaveFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
}

static std::string Name(const wxDialog& dialog) {
    return std::string(wxString(dialog.GetClassInfo()->GetClassName()).utf8_string()) + ": " +
           dialog.GetTitle().utf8_string();
}

std::string LayoutInspector::Report() const {
    std::string report;
    for (const auto& [dialog, lines] : faults) {
        report += dialog + "\n";
        for (const std::string& line : lines) report += "    " + line + "\n";
    }
    return report;
}

int LayoutInspector::Enter(wxDialog* dialog) {
    if (const auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
        messages.push_back(box->GetMessage().utf8_string());
        return answer;
    }
    if (dynamic_cast<wxFileDialogBase*>(dialog) != nullptr || dynamic_cast<wxDirDialogBase*>(dialog) != nullptr ||
        dynamic_cast<wxColourDialog*>(dialog) != nullptr || dynamic_cast<wxFontDialogBase*>(dialog) != nullptr) {
        return wxID_CANCEL;
    }
    dialog->CallAfter([this, dialog] { Inspect(*dialog); });
    return wxID_NONE;
}

void LayoutInspector::Inspect(wxDialog& dialog) {
    const std::string name = Name(dialog);
    int page = 1;
    for (;;) {
        WaitUntilLaidOut(dialog);
        const std::string key = page == 1 ? name : name + " page " + std::to_string(page);
        seen.push_back(key);
        if (!screenshots.empty()) SaveScreenshot(dialog, screenshots + "/" + std::to_string(seen.size()) + ".png");
        std::vector<std::string> found = LayoutFaults(dialog);
        CheckLabelAccessKeys(dialog, found);
        if (!found.empty()) faults[key] = std::move(found);
        if (!pages || !pages(dialog)) break;
        ++page;
    }
    if (within) within(dialog);
    if (dialog.IsModal()) CancelDialog(dialog);  // unless within closed it its own way
}

void CancelDialog(wxDialog& dialog) {
    if (auto* cancel = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL)); cancel != nullptr && cancel->IsEnabled()) {
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(cancel);
        cancel->GetEventHandler()->ProcessEvent(click);
    }
    if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
}

}  // namespace kx::testing
