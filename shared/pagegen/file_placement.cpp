// Placing the files a page refers to: queued for upload on an FTP save, copied beside the page
// on other saves, left where they are in a preview.
#include <new>

#include "document/kx_author_doc.h"
#include "path/path_codec.h"

namespace kx {
namespace {

/// A name that stays inside the folder it is joined to.
bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != "..";
}

}  // namespace

bool CKXAuthorDoc::PlaceOutputFile(std::string_view file, std::string& pageName) {
    if (m_bOutNamesOnly != 0) {
        pageName = CKXAuthorApp::GetFileName(file, false);
        return true;
    }
    if (m_bOutFtp != 0) {
        try {
            m_outputPaths.emplace_back(file);
        } catch (const std::bad_alloc&) {
            return false;
        }
        pageName = CKXAuthorApp::GetFileName(file, false);
        return true;
    }
    if (m_bOutPreview != 0) {
        pageName = file;
        return true;
    }
    // GetFileName drops everything up to the last separator of either kind, so the copy
    // lands in the page's folder.
    const std::string name = CKXAuthorApp::GetFileName(file, false);
    if (IsPlainFileName(name)) {
        bool failed = false;
        m_nOverwriteMode =
            CopyFileAskOverwrite(file, CKXAuthorApp::GetFolderPart(m_strOutputPath) + name, &failed);
        if (failed) return false;  // the page is incomplete without it; the author was told
    }
    if (m_bScormOutput == 1) m_structureInfo.AddMediaFile(name, "");
    pageName = name;
    return true;
}

bool CKXAuthorDoc::PlaceHtmlFileLinks(std::string& html) {
    if (m_bOutPreview != 0) return true;
    try {
        std::string converted = html;
        std::vector<std::string> files;
        ConvertHtmlFileLinks(converted, files);
        for (const std::string& file : files) {
            // Only a name that leads to a file is worth a copy: a folder, a device or a
            // missing file stays where it is.
            if (!PathTextIsRegularFile(file)) continue;
            html = converted;
            if (m_bOutNamesOnly != 0) continue;
            std::string ignored;
            if (!PlaceOutputFile(file, ignored)) return false;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace kx
