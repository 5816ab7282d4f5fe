// The package builder's application state without windows: its flags, the staging tables of
// the node messages, the work folder and the small utilities every part of the builder uses.
#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "builder_host.h"
#include "document/private_temp_folder.h"
#include "node_message_sink.h"
#include "node_records.h"

namespace kx {

class Profile;

/// The one application object of the builder. The work folder lies in a private temporary
/// folder of the program (mode 0700), which is removed with the object. Failures are reported
/// through the host where the operation says so.
class CKXSBuilderApp {
public:
    static constexpr int STAGING_SIZE = 128;
    using StagingTable = std::array<NodeDataArray, STAGING_SIZE>;

    /// profile may be null: profile integers then read as their defaults and are not stored.
    explicit CKXSBuilderApp(BuilderHost& host, Profile* profile = nullptr);

    [[nodiscard]] BuilderHost& Host() const { return *m_pHost; }

    // ---- Paths (CP932 path texts; '\' and '/' both separate) ------------------------------
    /// The file name of path with its extension, or without it when bNoExtension is set.
    [[nodiscard]] static std::string GetFileName(std::string_view path, bool bNoExtension);
    /// Drive and folder of path, ending with its separator.
    [[nodiscard]] static std::string GetFolder(std::string_view path);
    /// path with its extension replaced by extension (which carries its dot).
    [[nodiscard]] static std::string ChangeExtension(std::string_view path, std::string_view extension);
    /// The extension of path with its dot ("" when none).
    [[nodiscard]] static std::string GetExtension(std::string_view path);
    /// True when path names an existing file or folder.
    [[nodiscard]] static bool FileExists(std::string_view path);
    /// Index of the first entry equal to text (byte for byte), -1 when none.
    [[nodiscard]] static int FindString(std::span<const std::string> list, std::string_view text);

    /// The work folder as a path text ending with '/', made when missing; false when the
    /// temporary folder cannot be made.
    [[nodiscard]] bool GetWorkFolder(std::string& out);
    /// The work folder's path text ending with '/', without making anything; "" when the
    /// temporary folder cannot be made.
    [[nodiscard]] std::string WorkFolderText();
    /// The file that a path taken from the manifest (a resource's href, a metadata location,
    /// relative to the work folder, '/' or '\' separated) names in the work folder: its path
    /// text, or "" when the path is empty, absolute, leaves the work folder (a ".." part, or a
    /// link inside that points out of it) or names nothing there.
    [[nodiscard]] std::string ResolveWorkFile(std::string_view manifestPath);
    /// The package's file that a path from the manifest names, as ResolveWorkFile finds it; ""
    /// after a warning when there is no work folder, or when the file is not in the package
    /// (shown as shownName, or else as the path, with "\n\n" and string 61209).
    [[nodiscard]] std::string FindPackageFile(std::string_view manifestPath, std::string_view shownName = {});
    /// The folder of the running program, which holds the manifest template.
    [[nodiscard]] const std::filesystem::path& ProgramFolder() const { return m_programFolder; }
    void SetProgramFolder(std::filesystem::path folder) { m_programFolder = std::move(folder); }

    // ---- Settings ---------------------------------------------------------------------------
    /// The stored integer; a missing value (or a stored 2147483647) is replaced by defaultValue,
    /// which is written back.
    int GetProfileIntDefault(std::string_view section, std::string_view entry, int defaultValue);
    void WriteProfileIntValue(std::string_view section, std::string_view entry, int value);

    // ---- User interface -----------------------------------------------------------------------
    void SetStatusText(std::string_view text) { m_pHost->SetStatusText(text); }
    /// The idle prompt in the status bar, or an empty text.
    void ShowIdleStatus(bool bIdleText);
    /// The warning box "アプリケーション エラー\n<text>".
    void ShowAppError(std::string_view text);

    /// Splits one node-data array into record (name, text, attribute pairs) when it has at least
    /// two elements, else leaves record as it was; empties the array. Returns 1.
    static int SplitNodeData(NodeDataArray& nodeData, NodeRecord& record);

    void SetPendingManifest(std::string_view path) { m_strPendingManifest = path; }
    [[nodiscard]] std::string GetPendingManifest() const { return m_strPendingManifest; }

    int m_bImported = 0;
    int m_bTreeNotify = 1;
    int m_bListNotify = 1;
    StagingTable m_nodeData{};
    StagingTable m_resourceData{};
    StagingTable m_resourceNodes{};
    int m_bAssetSide = 0;
    std::string m_strPendingManifest;

private:
    BuilderHost* m_pHost;
    Profile* m_pProfile;
    PrivateTempFolder m_tempFolder{"kxsb_"};
    std::filesystem::path m_programFolder;
};

}  // namespace kx
