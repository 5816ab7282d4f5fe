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

bool CKXAuthorDoc::PlaceOutputFile(std::string_view fileText, std::string& pageName) {
    const std::string file(fileText);  // pageName may be the text file views
    if (m_bOutNamesOnly != 0) {
        pageName = CKXAuthorApp::GetFileName(file, false);
        return true;
    }
    if (m_bOutPreview != 0) {
        pageName = file;
        return true;
    }
    const std::string name = m_outputNames.NameFor(file);
    const std::string pageFolder = CKXAuthorApp::GetFolderPart(m_strOutputPath);
    if (m_bOutFtp != 0) {
        if (m_outputNames.FirstPlacement(file)) {
            // The server gets each file under its file name: a file whose name was taken goes
            // up from a copy under its own name beside the page in the temporary folder.
            std::string upload = file;
            if (name != CKXAuthorApp::GetFileName(file, false) && IsPlainFileName(name)) {
                upload = pageFolder + name;
                bool failed = false;
                static_cast<void>(CopyFileAskOverwrite(file, upload, &failed));
                if (failed) return false;  // the author was told which file
            }
            try {
                m_outputPaths.push_back(std::move(upload));
            } catch (const std::bad_alloc&) {
                return false;
            }
        }
        pageName = name;
        return true;
    }
    // Each file once: the name has no separator, so the copy lands in the page's folder.
    pageName = name;
    if (!m_outputNames.FirstPlacement(file)) return true;
    if (IsPlainFileName(name)) {
        // A name the folder did not hold when the names were chosen is taken only by creating
        // it, even when another program made it while a large file before it was copied.
        bool failed = false;
        m_nOverwriteMode =
            CopyFileAskOverwrite(file, pageFolder + name, &failed, m_outputNames.OtherPages().NewInFolder(name));
        if (failed) return false;  // the page is incomplete without it; the author was told
    }
    if (m_bScormOutput == 1) m_structureInfo.AddMediaFile(name, "");
    return true;
}

bool CKXAuthorDoc::PlaceHtmlFileLinks(std::string& html) {
    if (m_bOutPreview != 0) return true;
    try {
        std::string converted = html;
        std::vector<std::string> files;
        // A file that is there gets its name beside the page; any other reference its bare name.
        const auto nameOf = [this](const std::string& file) -> std::optional<std::string> {
            if (m_bOutNamesOnly != 0 || !PathTextIsRegularFile(file)) return std::nullopt;
            return m_outputNames.NameFor(file);
        };
        ConvertHtmlFileLinks(converted, files, nameOf);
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
