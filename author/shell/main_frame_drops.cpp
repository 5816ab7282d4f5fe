// Files dropped on the main window.
#include <wx/utils.h>

#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

/// ".kxb" and the longer extensions that start so, in any letter case.
bool IsPartsFileName(const std::string& path) {
    std::string extension = CKXAuthorApp::GetExtension(path);
    for (char& c : extension) c = static_cast<char>(wxTolower(static_cast<unsigned char>(c)));
    return extension.substr(0, 4) == ".kxb";
}

}  // namespace

// ---- Parts files: pasted at the tree's selection wherever on the window they are dropped ----

bool CMainFrame::ImportDroppedPartsFile(const std::string& path) {
    if (!IsPartsFileName(path) || m_pLeftView == nullptr) return false;
    // The tree has no handler of its own: the command goes on to the document's.
    m_pApp->SetDroppedPartsPath(path);
    wxCommandEvent command(wxEVT_MENU, ID_KX_IMPORT_DROPPED_PARTS);
    command.SetEventObject(m_pLeftView);
    m_pLeftView->GetEventHandler()->ProcessEvent(command);
    m_pApp->SetDroppedPartsPath({});
    return true;
}

// ---- The drop itself ----

void CMainFrame::OnDropFiles(wxDropFilesEvent& event) {
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
        const std::string path = FromWx(event.GetFiles()[i]);
        if (ImportDroppedPartsFile(path)) continue;
        wxBell();
    }
}

}  // namespace kx
