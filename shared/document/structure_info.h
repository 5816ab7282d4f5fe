// The structure information of a published page: what the package builder is told about it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// What the structure file beside a published page tells the package builder: the page's file
/// name, title, mastery score and time limit, and the support and media files that travel with
/// it. Filled while a page with SCORM output is written; every file name is a bare name in the
/// page's folder. The lists hold (file name, second text) pairs flat.
class CStructureInfo {
public:
    virtual ~CStructureInfo() = default;

    /// Empties the five texts and both lists.
    void Clear() {
        for (std::string* text : {&m_strPageFileName, &m_strReserved, &m_strTitle,
                                  &m_strMaxTimeAllowed, &m_strMasteryScore}) {
            text->clear();
        }
        m_supportFiles.clear();
        m_mediaFiles.clear();
    }
    void SetPageFileName(std::string_view text) { m_strPageFileName = text; }
    void SetReserved(std::string_view text) { m_strReserved = text; }
    void SetTitle(std::string_view text) { m_strTitle = text; }
    void SetMaxTimeAllowed(std::string_view text) { m_strMaxTimeAllowed = text; }
    void SetMasteryScore(std::string_view text) { m_strMasteryScore = text; }
    void AddSupportFile(std::string_view name, std::string_view second) {
        m_supportFiles.emplace_back(name);
        m_supportFiles.emplace_back(second);
    }
    void AddMediaFile(std::string_view name, std::string_view second) {
        m_mediaFiles.emplace_back(name);
        m_mediaFiles.emplace_back(second);
    }

    std::string m_strPageFileName;
    std::string m_strReserved;
    std::string m_strTitle;
    /// "hhhh:mm:ss.00" when the material has a time limit, else empty.
    std::string m_strMaxTimeAllowed;
    std::string m_strMasteryScore;
    std::vector<std::string> m_supportFiles;
    std::vector<std::string> m_mediaFiles;
};

}  // namespace kx
