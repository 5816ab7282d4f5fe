#include "shell/insert_hand_over.h"

#include "document/document_host.h"
#include "document/kx_author_app.h"
#include "document/picture_refusal.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"

namespace kx {

bool InsertFileThroughTree(CMainFrame& frame, const std::string& path, int command) {
    if (frame.GetLeftView() == nullptr) return false;
    CKXAuthorApp& app = *frame.m_pApp;
    // A figure's picture must fit the bounds of our picture reader, or the preview could not
    // afford to show it.
    if (command == ID_INSERT_IMAGE && !PictureFitsOrTell(app.Host(), path)) return false;
    app.SetInsertFilePath(path);
    frame.SendCommandToTree(command);
    app.SetInsertFilePath({});
    return true;
}

}  // namespace kx
