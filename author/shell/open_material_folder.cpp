#include "shell/open_material_folder.h"

#include <wx/app.h>

#include <filesystem>
#include <system_error>

#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "path/path_codec.h"
#include "shell/kx_author_wx_app.h"

namespace kx {
namespace {

/// The folder of the material at path, as the choosers name it (no final separator), when it
/// exists; else empty.
std::string ExistingFolderOf(const std::string& path) {
    std::string folder = CKXAuthorApp::GetFolderPart(path);
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(NativePath(folder), ec)) return {};
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

}  // namespace

std::string OpenMaterialFolder(const CKXAuthorApp& app) {
    std::string folder;
    if (const auto* program = dynamic_cast<const KXAuthorWxApp*>(wxTheApp)) {
        if (const CKXAuthorDoc* doc = program->GetDocument()) folder = ExistingFolderOf(doc->GetPathName());
    }
    if (folder.empty() && !app.m_recentFiles.empty()) folder = ExistingFolderOf(app.m_recentFiles.front());
    if (folder.empty()) app.GetMyDocumentsFolder(folder);
    return folder;
}

}  // namespace kx
