// What the import reads from one structure file written beside an exported page.
#pragma once

#include <string>
#include <vector>

namespace kx {

/// One imported page (CP932 texts). The two lists hold (file, second file) pairs flat: the first
/// file of a pair is listed in the manifest and copied, the second, when not empty, only copied.
/// Every non-empty file is a full path (the structure file's folder prefixed).
struct ImportedPage {
    std::string strMagic;
    std::string strVersion;
    std::string strPagePath;
    std::string strExtraFile;
    std::string strTitle;
    std::string strMasteryScore;
    std::string strMaxTimeAllowed;
    std::vector<std::string> pageFiles;
    std::vector<std::string> assetFiles;

    /// Empties the seven texts and both lists.
    void Clear() { *this = ImportedPage{}; }
};

}  // namespace kx
