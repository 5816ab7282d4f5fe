/*
 * Turns the reader library's return codes into 1 or 0, mostly with a message box on failure, and
 * turns staged node arrays into a resource record. The walking calls only pass window and message
 * on; the nodes arrive as messages, not as return values. ParseResource reads the application's
 * m_resourceData, so a series has to be staged there before the call.
 */
#include "manifest_loader.h"

#include <algorithm>
#include <vector>

#include "kxslomio.h"
#include "manifest_library.h"
#include "kxsb_app.h"
#include "kxsb_constants.h"
#include "text/cp932.h"

namespace kx {

int CManifestLoader::Load(std::string_view path) {
    // Exactly 1 is success; any other code, negative ones included, takes the failure path.
    if (m_pLibrary->Load(path, KXSLI_KIND_MANIFEST) == 1) return 1;
    if (m_pLibrary->GetLastError() == KXSLI_ERROR_NOT_XML) {
        m_pApp->Host().ShowMessage(std::string(path) + "\n\n" + MSG_KXSB_NOT_XML, BuilderIcon::Information);
    } else {
        ReportError();
    }
    return 0;
}

void CManifestLoader::Remove() { static_cast<void>(m_pLibrary->Remove(KXSLI_KIND_MANIFEST)); }

int CManifestLoader::GetAllItem(std::string_view rootName, void* window, unsigned message) {
    // A failed walk calls no Remove here; a caller that wants the manifest released must do so
    // itself.
    if (m_pLibrary->GetAllItem(rootName, window, message) == 1) return 1;
    ReportError();
    return 0;
}

int CManifestLoader::GetResources(std::string_view elementName, void* window, unsigned message) {
    if (m_pLibrary->GetResources(elementName, window, message) == 1) return 1;
    ReportError();
    return 0;
}

int CManifestLoader::FindCloneInfo(std::uintptr_t treeItem, void* window, unsigned message) {
    if (m_pLibrary->FindCloneInfo(treeItem, window, message) == 1) return 1;
    ReportError();
    return 0;
}

int CManifestLoader::GetResource(std::string_view elementName, std::string_view attributeName,
                                 std::string_view attributeValue, void* window, unsigned message) {
    return m_pLibrary->GetResource(elementName, attributeName, attributeValue, window, message) == 1 ? 1 : 0;
}

void CManifestLoader::ReportError() {
    // The report is fetched now, so call this before another library call can replace it.
    m_pApp->Host().ShowMessage(CutCp932(m_pLibrary->GetErrorReport(), KXSLI_REPORT_SIZE - 1),
                               BuilderIcon::Information);
}

int CManifestLoader::ParseResource(int n, ResourceRecord& record) {
    // A negative n becomes 0 and a large one, such as 1000, the table size, so i stays inside
    // m_resourceData.
    n = std::clamp(n, 0, CKXSBuilderApp::STAGING_SIZE);
    std::vector<NodeRecord> nodes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        NodeDataArray& staged = m_pApp->m_resourceData[static_cast<std::size_t>(i)];
        // The nodes after the gap stay as constructed and match no branch below.
        if (staged.empty()) break;
        CKXSBuilderApp::SplitNodeData(staged, nodes[static_cast<std::size_t>(i)]);
    }
    // Just the counts restart. Texts that this series does not supply keep what a reused record
    // held before.
    record.nFiles = 0;
    record.nDependencies = 0;
    for (const NodeRecord& node : nodes) {
        if (node.strName == "resource") {
            // Attributes may come in any order; unknown names are skipped, and of two equal names
            // the later value wins.
            for (int a = 0; a < node.nAttributes; ++a) {
                const std::string& name = node.strAttrNames[a];
                const std::string& value = node.strAttrValues[a];
                if (name == "identifier") record.strIdentifier = value;
                else if (name == "type") record.strType = value;
                else if (name == "href") record.strHref = value;
                else if (name == "adlcp:scormtype") record.strScormType = value;
                else if (name == "xml:base") record.strBase = value;
            }
        } else if (node.strName == "file") {
            // A file counts even without "href" first; its entry then keeps what it held.
            if (record.nFiles == ResourceRecord::MAX_ENTRIES) continue;
            // The first file goes to index 0 and makes the count 1. Once the entries are full,
            // further files are skipped, but dependencies are still gathered.
            const int index = record.nFiles++;
            if (node.nAttributes > 0 && node.strAttrNames[0] == "href") {
                record.strFiles[index] = node.strAttrValues[0];
            }
        } else if (node.strName == "dependency") {
            if (record.nDependencies == ResourceRecord::MAX_ENTRIES) continue;
            const int index = record.nDependencies++;
            // As with files, just the first attribute is looked at, and the entry counts either
            // way.
            if (node.nAttributes > 0 && node.strAttrNames[0] == "identifierref") {
                record.strDependencies[index] = node.strAttrValues[0];
            }
        }
    }
    return 1;
}

}  // namespace kx
