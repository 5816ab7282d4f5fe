#include "shell/insert_hand_over.h"

#include "document/kx_author_app.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"

namespace kx {

void InsertFileThroughTree(CMainFrame& frame, const std::string& path, int command) {
    CKXAuthorApp& app = *frame.m_pApp;
    app.SetInsertFilePath(path);
    if (CLeftView* tree = frame.GetLeftView(); tree != nullptr) {
        wxCommandEvent insert(wxEVT_MENU, command);
        insert.SetEventObject(tree);
        tree->GetEventHandler()->ProcessEventLocally(insert);
    }
    app.SetInsertFilePath("");
}

}  // namespace kx
