/*
 * Hooks a wxWidgets event filter into the program from construction to destruction and adds one
 * for each listed press whose window belongs to the watched top-level window.
 */
#include "shell/author_input_count.h"

#include <wx/event.h>
#include <wx/window.h>

namespace kx {

CAuthorInputCount::CAuthorInputCount(wxWindow& window) : m_window(window) { wxEvtHandler::AddFilter(this); }

CAuthorInputCount::~CAuthorInputCount() { wxEvtHandler::RemoveFilter(this); }

int CAuthorInputCount::FilterEvent(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN ||
        type == wxEVT_LEFT_DCLICK || type == wxEVT_KEY_DOWN) {
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (window != nullptr && wxGetTopLevelParent(window) == &m_window) ++m_count;
    }
    // Counted or not, the event goes on to its normal handling.
    return Event_Skip;
}

}  // namespace kx
