#include "gui/tooltip_guard.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "gui/gtk_calls.h"

namespace kx {
namespace {

/// Whether window shows a tooltip of its own or of its tools.
bool HasToolTips(const wxWindow& window) {
    return window.GetToolTip() != nullptr || wxDynamicCast(&window, wxToolBar) != nullptr;
}

/// While a modal dialog is open, the other windows show no tooltips: the one shown goes when the
/// dialog opens, and the toolkit cannot bring it (or a pending one) back while the pointer rests
/// over the window behind the dialog. They show again once the dialog closes.
class ModalDialogToolTips : public wxModalDialogHook {
public:
    ModalDialogToolTips() = default;
    ModalDialogToolTips(const ModalDialogToolTips&) = delete;
    ModalDialogToolTips& operator=(const ModalDialogToolTips&) = delete;
    ~ModalDialogToolTips() override {
        for (const auto& suspended : m_suspended) ResumeToolkitToolTips(suspended.second);
    }

protected:
    int Enter(wxDialog* dialog) override {
        std::vector<void*> stopped;
        for (wxWindow* window : wxTopLevelWindows) {
            if (window == dialog) continue;
            const std::vector<void*> more = SuspendToolkitToolTips(window->GetHandle());
            stopped.insert(stopped.end(), more.begin(), more.end());
        }
        m_suspended.emplace_back(dialog, std::move(stopped));
        HideToolkitToolTips();
        dialog->Unbind(wxEVT_SHOW, &ModalDialogToolTips::OnShown, this);
        dialog->Bind(wxEVT_SHOW, &ModalDialogToolTips::OnShown, this);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        dialog->Unbind(wxEVT_SHOW, &ModalDialogToolTips::OnShown, this);
        HideToolkitToolTips();
        // Dialogs close in the reverse order of opening; one another hook kept from opening
        // has no Exit, so its windows are given back with the dialog below it.
        const auto entry = std::find_if(m_suspended.rbegin(), m_suspended.rend(),
                                        [dialog](const auto& suspended) { return suspended.first == dialog; });
        if (entry == m_suspended.rend()) return;
        const auto first = std::prev(entry.base());
        for (auto it = m_suspended.end(); it != first;) {
            --it;
            ResumeToolkitToolTips(it->second);
        }
        m_suspended.erase(first, m_suspended.end());
    }

private:
    void OnShown(wxShowEvent& event) {
        if (event.IsShown()) {
            if (auto* dialog = wxDynamicCast(event.GetEventObject(), wxDialog)) {
                dialog->CallAfter([] { HideToolkitToolTips(); });
            }
        }
        event.Skip();
    }

    std::vector<std::pair<wxDialog*, std::vector<void*>>> m_suspended;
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
    unsigned long placement = 0;
};

CToolTipGuard::CToolTipGuard() : m_hooks(std::make_unique<Hooks>()) {
    m_hooks->modal.Register();
    wxEvtHandler::AddFilter(&m_hooks->windows);
    m_hooks->placement = PlaceToolkitToolTipsBesidePointer();
}

CToolTipGuard::~CToolTipGuard() {
    StopPlacingToolkitToolTips(m_hooks->placement);
    wxEvtHandler::RemoveFilter(&m_hooks->windows);
    m_hooks->modal.Unregister();
}

}  // namespace kx
