// The check that a document is not saved where captured and pasted pictures wait.
#include "document/doc_messages.h"
#include "document/kx_author_doc.h"
#include "document/same_folder.h"

namespace kx {

bool CKXAuthorDoc::CheckNotTempFolder(std::string_view path) {
    std::string imageFolder;
    m_pApp->GetImageFolder(imageFolder);
    if (!IsSameFolder(CKXAuthorApp::GetFolderPart(path), imageFolder)) return true;
    m_pApp->Host().ShowMessage(imageFolder + MSG_NO_SAVE_INTO_TEMP_FOLDER, MessageIcon::Exclamation);
    return false;
}

}  // namespace kx
