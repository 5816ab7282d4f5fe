/*
 * Turns a file path into a window's tooltip, leaving the choice of the fallback to CKXAuthorApp.
 */
#include "shell/shell_utilities_wx.h"

#include <wx/window.h>

#include "document/kx_author_app.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {

void UpdateFileToolTip(wxWindow* tool, std::string_view path, std::string_view fallback) {
    if (tool == nullptr) return;
    // The cut comes before ToWx, so the limit of 255 applies to the unconverted text.
    tool->SetToolTip(ToWx(CutCp932(CKXAuthorApp::GetExistingFileName(path, fallback), 255)));
}

}  // namespace kx
