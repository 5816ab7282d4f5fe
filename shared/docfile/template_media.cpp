/*
 * Finds where a template's file belongs beside a document and copies it there when needed. The
 * paths are made absolute and normal first, since the comparisons that follow go by path text. The
 * part below the template folder is then carried over to the document's folder, so subfolders
 * survive the move.
 */
#include "docfile/template_media.h"

#include <filesystem>
#include <system_error>

#include "document/file_bytes.h"
#include "document/file_copy.h"
#include "path/path_codec.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

/// path below folder (both absolute and normal), or empty when it does not lie there.
fs::path Below(const fs::path& folder, const fs::path& path) {
    const fs::path relative = path.lexically_relative(folder);
    // Only the text of the paths counts, no link is resolved: "/u/a.png" against "/t" gives
    // "../u/a.png", whose first part marks it as outside, and "." is the folder itself.
    if (relative.empty() || *relative.begin() == ".." || *relative.begin() == ".") return {};
    return relative;
}

fs::path Normal(std::string_view pathText) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(NativePath(pathText), ec);
    return ec ? fs::path() : absolute.lexically_normal();
}

}  // namespace

std::string TemplateMediumBesideDocument(const CKXAuthorApp& app, std::string_view documentPath,
                                         std::string_view path) {
    if (app.m_strMaterialTemplateFolder.empty() || path.empty()) return {};
    const fs::path templateFolder = Normal(app.m_strMaterialTemplateFolder);
    const fs::path source = Normal(path);
    const fs::path documentFolder = Normal(documentPath).parent_path();
    if (templateFolder.empty() || source.empty() || documentFolder.empty()) return {};
    const fs::path relative = Below(templateFolder, source);
    if (relative.empty() || documentFolder == templateFolder) return {};
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) return {};

    fs::path target = documentFolder / relative;
    // A template folder given with a trailing slash ("/t/" against "/t") differs as a path from
    // the document's folder, so a medium that would be its own target is caught here.
    if (target == source) return {};
    // symlink_status looks at the name itself, so a link that leads nowhere still counts as a
    // taken name.
    if (fs::exists(fs::symlink_status(target, ec)) && !SameFileBytes(source, target)) {
        // Another file of this name is the author's own: the copy takes a free name.
        std::string free = PathText(target);
        CKXAuthorApp::MakeUniqueFileName(free);
        target = NativePath(free);
    }
    if (!fs::exists(fs::symlink_status(target, ec))) {
        fs::create_directories(target.parent_path(), ec);
        if (CopyFileThroughNewFile(source, target, false) != 0) return {};
    }
    return PathText(target);
}

}  // namespace kx
