// The package document's access to its manifest through the LOM and manifest reader, with the
// builder's message boxes, and the split of a staged resource series into a resource record.
#pragma once

#include <cstdint>
#include <string_view>

#include "node_records.h"

namespace kx {

class CKXSBuilderApp;
class ManifestLibrary;

/// Loads, walks and queries the manifest in the reader library (which keeps it); every failure
/// is shown to the user in an information box and answered FALSE (0).
class CManifestLoader {
public:
    CManifestLoader(CKXSBuilderApp& app, ManifestLibrary& library) : m_pApp(&app), m_pLibrary(&library) {}
    virtual ~CManifestLoader() = default;

    /// Loads the manifest file (CP932 path text); on failure shows the path with "XML 形式の
    /// ファイルではありません。" for a file that is no XML, else the library's report.
    int Load(std::string_view path);
    /// Releases the loaded manifest.
    void Remove();
    int GetAllItem(std::string_view rootName, void* window, unsigned message);
    int GetResources(std::string_view elementName, void* window, unsigned message);
    int FindCloneInfo(std::uintptr_t treeItem, void* window, unsigned message);
    /// Sends the clone series of the resource elements whose attribute has that value; a
    /// failure is not shown (the panes stay as they were).
    int GetResource(std::string_view elementName, std::string_view attributeName, std::string_view attributeValue,
                    void* window, unsigned message);
    /// Shows the library's error report (at most 255 bytes) in an information box.
    void ReportError();

    /// Splits the first n staged arrays of the application's resource staging table (up to the
    /// first empty one; at most 128) and gathers the resource's attributes, file and dependency
    /// references into record. TRUE.
    int ParseResource(int n, ResourceRecord& record);
    /// The reader library the loader calls.
    [[nodiscard]] ManifestLibrary& Library() const { return *m_pLibrary; }

private:
    CKXSBuilderApp* m_pApp;
    ManifestLibrary* m_pLibrary;
};

}  // namespace kx
