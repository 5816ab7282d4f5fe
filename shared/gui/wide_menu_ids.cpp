/*
 * Puts an assert handler ahead of the current one; it swallows wx's menu id range failure, matched
 * by function name and message, and forwards the rest.
 */
#include "gui/wide_menu_ids.h"

#include <wx/debug.h>
#include <wx/string.h>

namespace kx {
namespace {

wxAssertHandler_t& PreviousAssertHandler() {
    static wxAssertHandler_t previous = nullptr;
    return previous;
}

void PassWideMenuIds(const wxString& file, int line, const wxString& func, const wxString& cond,
                     const wxString& msg) {
    if (func == "wxMenuItemBase" && msg == "invalid itemid value") return;
    if (PreviousAssertHandler() != nullptr) PreviousAssertHandler()(file, line, func, cond, msg);
}

}  // namespace

void AcceptWideMenuIds() {
    static bool installed = false;
    // Installed twice, PassWideMenuIds would become its own previous handler and recurse
    // endlessly.
    if (installed) return;
    installed = true;
    PreviousAssertHandler() = wxSetAssertHandler(PassWideMenuIds);
}

}  // namespace kx
