/*
 * Provides the builder's shared path, settings and message helpers and finds package files in the
 * work folder. FindPackageFile first has GetWorkFolder create the folder, then lets
 * ResolveWorkFile check the manifest's path against it, and warns through the host when either
 * step yields nothing. Both steps take the folder's name from WorkFolderText, where an empty text
 * means there is no temporary folder. Settings go through an optional profile.
 */
#include "kxsb_app.h"

#include <algorithm>
#include <climits>
#include <system_error>

#include "kxsb_constants.h"
#include "pagegen/program_folder.h"
#include "path/path_codec.h"
#include "profile/profile.h"
#include "text/cp932.h"

namespace kx {

// The kx:: prefix is required: a plain ProgramFolder would name the member accessor, which returns
// the very field being initialised.
CKXSBuilderApp::CKXSBuilderApp(BuilderHost& host, Profile* profile)
    : m_pHost(&host), m_pProfile(profile), m_programFolder(kx::ProgramFolder()) {}

std::string CKXSBuilderApp::GetFileName(std::string_view path, bool bNoExtension) {
    // Without the kx:: prefix this would call itself without end.
    return kx::GetFileName(path, bNoExtension);
}

std::string CKXSBuilderApp::GetFolder(std::string_view path) { return GetFolderPart(path); }

std::string CKXSBuilderApp::GetExtension(std::string_view path) {
    const std::string name = kx::GetFileName(path, false);
    const std::size_t dot = Cp932FindLastOf(name, ".");
    // Only the last dot of the file name counts: "a.tar.gz" gives ".gz", and a dot in a folder
    // name is not considered.
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string CKXSBuilderApp::ChangeExtension(std::string_view path, std::string_view extension) {
    // For example, "dir/page.htm" with ".csv" gives "dir/page.csv"; an extension passed without
    // its dot would be joined straight to the name.
    return GetFolderPart(path) + kx::GetFileName(path, true) + std::string(extension);
}

bool CKXSBuilderApp::FileExists(std::string_view path) { return PathTextExists(path); }

int CKXSBuilderApp::FindString(std::span<const std::string> list, std::string_view text) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == text) return static_cast<int>(i);
    }
    return -1;
}

std::string CKXSBuilderApp::WorkFolderText() {
    const std::filesystem::path& temp = m_tempFolder.Folder();
    if (temp.empty()) return {};
    return PathText(temp) + "/" + std::string(KXSB_WORK_FOLDER_NAME);
}

// An existing folder is no error to create_directory. The result is true even if creation failed,
// and out is left unchanged when false is returned.
bool CKXSBuilderApp::GetWorkFolder(std::string& out) {
    std::string folder = WorkFolderText();
    if (folder.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directory(NativePath(folder), ec);  // a failure shows when it is used
    out = std::move(folder);
    return true;
}

std::string CKXSBuilderApp::ResolveWorkFile(std::string_view manifestPath) {
    // Rejects the path by its text alone before the disk is touched; the canonical comparison
    // below then deals with links.
    if (!IsContainedRelativePathText(manifestPath)) return {};
    const std::string folder = WorkFolderText();
    if (folder.empty()) return {};
    std::error_code ec;
    // canonical fails for a path that does not exist, so a missing work folder or file ends in an
    // empty result.
    const std::filesystem::path base = std::filesystem::canonical(NativePath(folder), ec);
    if (ec) return {};
    const std::filesystem::path file = std::filesystem::canonical(NativePath(folder + std::string(manifestPath)), ec);
    if (ec) return {};
    // Links are followed: the file itself must lie below the work folder.
    const auto [end, rest] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    // Compared part by part, not as characters: with base "/t/w", the file "/t/w2/x" stops at "w2"
    // and is rejected, though its text begins the same. If rest is at the end, the path is the
    // work folder itself.
    if (end != base.end() || rest == file.end() || !std::filesystem::is_regular_file(file, ec)) return {};
    return PathText(file);
}

std::string CKXSBuilderApp::FindPackageFile(std::string_view manifestPath, std::string_view shownName) {
    std::string workFolder;
    // Must run before ResolveWorkFile, which does not create the folder.
    if (!GetWorkFolder(workFolder)) {
        m_pHost->ShowMessage(MSG_KXSB_NO_TEMP_FOLDER, BuilderIcon::Warning);
        return {};
    }
    // A name in the manifest that leads out of the work folder counts as not in the package.
    std::string path = ResolveWorkFile(manifestPath);
    if (path.empty()) {
        m_pHost->ShowMessage(std::string(shownName.empty() ? manifestPath : shownName) + "\n\n" + MSG_KXSB_NOT_IN_PACKAGE,
                             BuilderIcon::Warning);
    }
    return path;
}

int CKXSBuilderApp::GetProfileIntDefault(std::string_view section, std::string_view entry,
                                         int defaultValue) {
    if (m_pProfile == nullptr) return defaultValue;
    // INT_MAX is passed as the fallback and so marks a missing entry, which lets a stored 0 or -1
    // be returned as a real value.
    const int value = m_pProfile->GetInt(section, entry, INT_MAX);
    if (value != INT_MAX) return value;
    m_pProfile->WriteInt(section, entry, defaultValue);
    return defaultValue;
}

void CKXSBuilderApp::WriteProfileIntValue(std::string_view section, std::string_view entry, int value) {
    if (m_pProfile != nullptr) m_pProfile->WriteInt(section, entry, value);
}

void CKXSBuilderApp::ShowIdleStatus(bool bIdleText) {
    m_pHost->SetStatusText(bIdleText ? std::string_view(MSG_KXSB_IDLE) : std::string_view());
}

void CKXSBuilderApp::ShowAppError(std::string_view text) {
    std::string message = MSG_KXSB_APP_ERROR;
    // The constant must contain "%s", since replace throws when find returns npos. The text is
    // inserted literally, so percent signs in it have no effect.
    message.replace(message.find("%s"), 2, text);
    m_pHost->ShowMessage(message, BuilderIcon::Warning);
}

int CKXSBuilderApp::SplitNodeData(NodeDataArray& nodeData, NodeRecord& record) {
    if (nodeData.size() >= 2) {
        record.strName = nodeData[0];
        record.strText = nodeData[1];
        // (length - 1) / 2 pairs: a name without its value (an odd length) gets an empty one.
        // Attributes past the 32nd are dropped.
        int n = 0;
        // Seven elements give i = 2, 4, 6 and so three pairs, the last with an empty value.
        for (std::size_t i = 2; i < nodeData.size() && n < NodeRecord::MAX_ATTRIBUTES; i += 2, ++n) {
            record.strAttrNames[n] = nodeData[i];
            record.strAttrValues[n] = i + 1 < nodeData.size() ? nodeData[i + 1] : std::string();
        }
        // Slots past this count keep what the record held before, so readers must stop at
        // nAttributes.
        record.nAttributes = n;
    }
    // Emptied even when too short to split, so the next message starts with a clean array.
    nodeData.clear();
    return 1;
}

}  // namespace kx
