#include "shell/insert_hand_over.h"

#include "document/kx_author_app.h"
#include "shell/main_frame.h"

namespace kx {

void InsertFileThroughTree(CMainFrame& frame, const std::string& path, int command) {
    if (frame.GetLeftView() == nullptr) return;
    CKXAuthorApp& app = *frame.m_pApp;
    app.SetInsertFilePath(path);
    frame.SendCommandToTree(command);
    app.SetInsertFilePath({});
}

}  // namespace kx
