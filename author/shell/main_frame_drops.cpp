// Files dropped on the main window: a parts file is pasted at the tree's selection wherever it
// is dropped; on the tree a document opens, pictures, movies, sounds and HTML files become new
// items; on the property form each file goes to the form.
#include <wx/filename.h>
#include <wx/utils.h>

#include <optional>
#include <string>

#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "shell/cp932_checks_wx.h"
#include "shell/dropped_file_types.h"
#include "shell/insert_hand_over.h"
#include "shell/kx_author_wx_app.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

DroppedFileType TypeOfDroppedFile(const wxString& file) {
    return DroppedFileTypeOf(FromWx(wxFileName(file).GetExt().Prepend(".")));
}

}  // namespace

// ---- Parts files: pasted at the tree's selection wherever on the window they are dropped ----

bool CMainFrame::ImportDroppedPartsFile(const std::string& path) {
    if (DroppedFileTypeOf(CKXAuthorApp::GetExtension(path)) != DroppedFileType::Parts || m_pLeftView == nullptr) {
        return false;
    }
    m_pApp->SetDroppedPartsPath(path);
    SendCommandToTree(ID_KX_IMPORT_DROPPED_PARTS);
    m_pApp->SetDroppedPartsPath({});
    return true;
}

// ---- The drop itself ----

void CMainFrame::OnDropFiles(wxDropFilesEvent& event) {
    const wxPoint at = ClientToScreen(event.GetPosition());
    if (m_pLeftView != nullptr && m_pLeftView->GetScreenRect().Contains(at)) {
        DropOnTree(event);
    } else if (m_pFormView != nullptr && m_pFormView->GetScreenRect().Contains(at)) {
        DropOnForm(event);
    } else {
        for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
            const wxString& file = event.GetFiles()[i];
            if (TypeOfDroppedFile(file) != DroppedFileType::Parts) {
                wxBell();
                continue;
            }
            if (const std::optional<std::string> path = PathTextFromWx(file, this)) ImportDroppedPartsFile(*path);
        }
    }
}

void CMainFrame::SendCommandToTree(int command) {
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(m_pLeftView);
    // A command the tree has no handler for goes on to the document's.
    m_pLeftView->GetEventHandler()->ProcessEvent(event);
}

void CMainFrame::DropOnTree(const wxDropFilesEvent& event) {
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
        const wxString& file = event.GetFiles()[i];
        const DroppedFileType type = TypeOfDroppedFile(file);
        if (type == DroppedFileType::None) {
            wxBell();
            continue;
        }
        // A name that code page 932 cannot hold is refused as in the file dialogs.
        const std::optional<std::string> path = PathTextFromWx(file, this);
        if (type == DroppedFileType::Document) {
            // The document takes the window's place: the other files are not handled.
            if (path) {
                if (auto* program = dynamic_cast<KXAuthorWxApp*>(wxTheApp)) program->OpenDocumentFile(*path);
            }
            return;
        }
        if (!path || ImportDroppedPartsFile(*path)) continue;
        InsertFileThroughTree(*this, *path, InsertCommandFor(type));
    }
}

void CMainFrame::DropOnForm(const wxDropFilesEvent& event) {
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
        const std::optional<std::string> path = PathTextFromWx(event.GetFiles()[i], this);
        if (!path || ImportDroppedPartsFile(*path)) continue;
        m_pApp->SetInsertFilePath(*path);
        SendCommandToForm(ID_FORM_FILE_DROPPED);
        m_pApp->SetInsertFilePath({});
    }
}

}  // namespace kx
