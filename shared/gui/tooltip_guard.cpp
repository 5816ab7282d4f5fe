#include "gui/tooltip_guard.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include "gui/gtk_calls.h"

namespace kx {
namespace {

/// Whether window shows a tooltip of its own or of its tools.
bool HasToolTips(const wxWindow& window) {
    return window.GetToolTip() != nullptr || wxDynamicCast(&window, wxToolBar) != nullptr;
}

/// Hides the tooltips when a modal dialog opens, and again once it shows.
class ModalDialogToolTips : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        HideToolkitToolTips();
        dialog->Bind(wxEVT_SHOW, [dialog](wxShowEvent& event) {
            if (event.IsShown()) dialog->CallAfter([] { HideToolkitToolTips(); });
            event.Skip();
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { HideToolkitToolTips(); }
};

/// Hides the tooltips when their window loses the pointer, goes or is hidden.
class WindowToolTips : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_LEAVE_WINDOW && type != wxEVT_SHOW && type != wxEVT_DESTROY && type != wxEVT_ACTIVATE) {
            return Event_Skip;
        }
        const auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (window == nullptr) return Event_Skip;
        const bool topLevel = window->IsTopLevel();
        bool hide = false;
        if (type == wxEVT_LEAVE_WINDOW) {
            hide = HasToolTips(*window);
        } else if (type == wxEVT_SHOW) {
            hide = !static_cast<wxShowEvent&>(event).IsShown() && (topLevel || HasToolTips(*window));
        } else if (type == wxEVT_DESTROY) {
            hide = topLevel || HasToolTips(*window);
        } else {
            hide = topLevel && !static_cast<wxActivateEvent&>(event).GetActive();
        }
        if (hide) HideToolkitToolTips();
        return Event_Skip;
    }
};

}  // namespace

struct CToolTipGuard::Hooks {
    ModalDialogToolTips modal;
    WindowToolTips windows;
};

CToolTipGuard::CToolTipGuard() : m_hooks(std::make_unique<Hooks>()) {
    m_hooks->modal.Register();
    wxEvtHandler::AddFilter(&m_hooks->windows);
}

CToolTipGuard::~CToolTipGuard() {
    wxEvtHandler::RemoveFilter(&m_hooks->windows);
    m_hooks->modal.Unregister();
}

}  // namespace kx
