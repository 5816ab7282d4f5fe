/*
 * Settles the save by comparing the paths and looking on the disk, and blocks on a modal question
 * only when neither decides it.
 */
#include "gui/added_extension_check.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>

namespace kx {

bool MayReplaceWithAddedExtension(const wxString& chosenPath, const wxString& finalPath, wxWindow* parent) {
    // Chosen unit1 with final unit1.kxa goes on to the question if that file exists; unit1.kxa for
    // both returns here.
    if (wxFileName(finalPath).GetFullPath() == wxFileName(chosenPath).GetFullPath() || !wxFileExists(finalPath)) {
        return true;
    }
    const wxString question = wxFileName(finalPath).GetFullName() +
                              wxString::FromUTF8(reinterpret_cast<const char*>(u8" は既に存在します。\n上書きしますか?"));
    wxMessageDialog box(parent, question, wxTheApp != nullptr ? wxTheApp->GetAppDisplayName() : wxString(),
                        wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION);
    return box.ShowModal() == wxID_YES;
}

}  // namespace kx
