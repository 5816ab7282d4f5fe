#include "gui/wheel_past_controls.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/eventfilter.h>
#include <wx/slider.h>
#include <wx/spinbutt.h>
#include <wx/spinctrl.h>
#include <wx/window.h>

#include <gtk/gtk.h>

namespace kx {
namespace {

/// Whether the toolkit changes window's value when the wheel turns over it: its drop-down lists
/// (editable ones too), up-down controls and sliders.
bool WheelChangesValue(const wxWindow& window) {
    return dynamic_cast<const wxChoice*>(&window) != nullptr || dynamic_cast<const wxComboBox*>(&window) != nullptr ||
           dynamic_cast<const wxSpinButton*>(&window) != nullptr || dynamic_cast<const wxSpinCtrl*>(&window) != nullptr ||
           dynamic_cast<const wxSpinCtrlDouble*>(&window) != nullptr || dynamic_cast<const wxSlider*>(&window) != nullptr;
}

/// Ends the toolkit's wheel signal now being emitted on a widget of window, before the widget's
/// own handling (which changes its value) runs. wx has not handled the wheel (it is left to
/// Skip), so the signal reports it unhandled and the toolkit passes it on to the widgets around,
/// as it does over a label. False when no wheel signal is being emitted on window (a wheel event
/// that the program made itself).
bool EndWheelSignalOn(wxWindow& window) {
    static const guint scroll = g_signal_lookup("scroll-event", GTK_TYPE_WIDGET);
    if (scroll == 0) return false;
    // wx hears the wheel on the widget it takes events from, which is the window's own widget
    // or one inside it.
    for (GtkWidget* widget : {window.GetConnectWidget(), window.GetHandle()}) {
        if (widget == nullptr) continue;
        const GSignalInvocationHint* now = g_signal_get_invocation_hint(widget);
        if (now != nullptr && now->signal_id == scroll) {
            g_signal_stop_emission(widget, scroll, 0);
            return true;
        }
    }
    return false;
}

}  // namespace

/// Sees each wheel event before the control it is for. wx reports the wheel from the toolkit's
/// signal handler before the toolkit's own handling of the control runs; when wx leaves it
/// unhandled, that handling changes the value and ends the event there.
struct CWheelPastControls::Filter : wxEventFilter {
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_MOUSEWHEEL) return Event_Skip;
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (window == nullptr || !WheelChangesValue(*window)) return Event_Skip;
        // The control's own handlers do not see it either: for it, nothing happened.
        return EndWheelSignalOn(*window) ? Event_Ignore : Event_Skip;
    }
};

CWheelPastControls::CWheelPastControls() : m_filter(std::make_unique<Filter>()) {
    wxEvtHandler::AddFilter(m_filter.get());
}

CWheelPastControls::~CWheelPastControls() { wxEvtHandler::RemoveFilter(m_filter.get()); }

}  // namespace kx
