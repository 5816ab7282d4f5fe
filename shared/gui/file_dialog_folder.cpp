#include "gui/file_dialog_folder.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace kx {

wxString FileDialogFolder(const wxString& wanted) {
    if (!wanted.empty()) {
        if (wxFileName::DirExists(wanted)) return wanted;
        const wxString folder = wxFileName(wanted).GetPath();
        if (!folder.empty() && wxFileName::DirExists(folder)) return folder;
    }
    return wxStandardPaths::Get().GetDocumentsDir();
}

}  // namespace kx
