// Files dropped on the main window.
#include <wx/utils.h>

#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/wx_text.h"

namespace kx {

void CMainFrame::OnDropFiles(wxDropFilesEvent& event) {
    const wxPoint at = ClientToScreen(event.GetPosition());
    if (m_pLeftView == nullptr || !m_pLeftView->GetScreenRect().Contains(at)) {
        wxBell();
        return;
    }
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
        const std::string path = FromWx(event.GetFiles()[i]);
        std::string extension = CKXAuthorApp::GetExtension(path);
        for (char& c : extension) c = static_cast<char>(wxTolower(static_cast<unsigned char>(c)));
        if (extension.substr(0, 4) != ".kxb") {  // ".kxb" and longer extensions that start so
            wxBell();
            continue;
        }
        // The tree has no handler of its own: the command goes on to the document's.
        m_pApp->SetDroppedPartsPath(path);
        wxCommandEvent command(wxEVT_MENU, ID_KX_IMPORT_DROPPED_PARTS);
        command.SetEventObject(m_pLeftView);
        m_pLeftView->GetEventHandler()->ProcessEvent(command);
        m_pApp->SetDroppedPartsPath({});
    }
}

}  // namespace kx
