/*
 * Polls the lock keys at each call and writes their state into a status bar, keeping none itself.
 */
#include "gui/lock_indicators.h"

#include <wx/statusbr.h>
#include <wx/utils.h>

namespace kx {

void ShowLockIndicators(wxStatusBar& bar, int capsPane, int numPane) {
    const wxString caps = wxGetKeyState(WXK_CAPITAL) ? "CAP" : "";
    const wxString num = wxGetKeyState(WXK_NUMLOCK) ? "NUM" : "";
    // The pane's own text stands as the record of what was last shown.
    if (bar.GetStatusText(capsPane) != caps) bar.SetStatusText(caps, capsPane);
    if (bar.GetStatusText(numPane) != num) bar.SetStatusText(num, numPane);
}

}  // namespace kx
