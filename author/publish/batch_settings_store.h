// The stored batch-save settings of one batch mode: an index file of setting names and one text
// file of (source document, output path) line pairs per setting, in the mode's batch folder.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/profile.h"

namespace kx {

class BatchFiles;
class CKXAuthorApp;
struct ChangedSettings;

/// The longest setting name in bytes.
inline constexpr std::size_t BATCH_SETTING_NAME_MAX = 128;

/// One named batch setting: sources[k] is written to outputs[k]; both lists have one length.
struct BatchSetting {
    std::string name;
    std::vector<std::string> sources;
    std::vector<std::string> outputs;
};

/// One row of the settings list: the name as shown (blanks cut at both ends) and the line of
/// the index file it came from, which the index operations take.
struct BatchSettingRow {
    std::string name;
    int line = 0;
};

/// The rows of the settings list from the lines of the index: every line that is not empty
/// once its blanks are cut, in index order, with its line number.
[[nodiscard]] std::vector<BatchSettingRow> ListBatchSettings(const std::vector<std::string>& indexLines);

/// The name offered for a new setting: "一括保存の設定" followed by the first number from 1 on
/// whose name no row has (single-byte letters compared without regard to case).
[[nodiscard]] std::string ProposeBatchSettingName(const std::vector<BatchSettingRow>& rows);

/// True when name can name a setting file: not empty, at most BATCH_SETTING_NAME_MAX bytes, no
/// character that a file name may not hold, no line break.
[[nodiscard]] bool IsStorableBatchSettingName(std::string_view name);

/// How storing a setting ended: stored, which of its two files could not be written, that
/// another setting has the name now (another program stored it since the list was read), or
/// that it waits in memory while another program holds the index's lock (see
/// CBatchSettingsStore).
enum class BatchSettingStore { Stored, IndexFailed, FileFailed, NameTaken, Waiting };

/// Two rows whose outputs name one page: the earlier row and the later one.
struct SharedBatchOutput {
    std::size_t first = 0;
    std::size_t second = 0;
};

/// The first two rows whose outputs are one path text, letter case ignored (the pages go to
/// shares and servers that do not tell letter cases apart); nothing when every output is a
/// page of its own.
[[nodiscard]] std::optional<SharedBatchOutput> FindSharedBatchOutput(const std::vector<std::string>& outputs);
/// The message that names the page and the two sources of shared.
[[nodiscard]] std::string SharedBatchOutputText(const std::vector<std::string>& sources,
                                                const std::vector<std::string>& outputs,
                                                const SharedBatchOutput& shared);

/// Reads and writes the settings of one mode in its folder. Every operation returns true on
/// success and false on failure (a file that could not be read or written, a line out of range,
/// a name that cannot name a file, a setting file with an odd number of lines). Files are
/// rewritten through a temporary file renamed over them, so a failed write leaves the old file;
/// every change (which two programs may make at once) reads and rewrites the files under the
/// index's lock ("index.ini.lock"), so that neither loses the other's line.
///
/// As with the program's settings, a lock another program keeps for longer than kProfileLockTry
/// freezes nothing: the change waits in memory (a bool operation returns true, a store Waiting),
/// every read of this program sees it, and a thread of its own makes it against the files as
/// they stand as soon as the lock is free, after the changes that wait before it. What is still
/// not stored at the end is named there (see BatchSettingsPending).
class CBatchSettingsStore {
public:
    /// folder: a path text ending with its separator.
    explicit CBatchSettingsStore(std::string folder) : m_folder(std::move(folder)) {}
    /// The store of mode 0 (FTP), 1 (local Web page) or 2 (P2P material); its folder is made
    /// when missing.
    [[nodiscard]] static CBatchSettingsStore ForMode(const CKXAuthorApp& app, int mode);

    [[nodiscard]] const std::string& Folder() const { return m_folder; }
    [[nodiscard]] std::string IndexPath() const;
    [[nodiscard]] std::string SettingPath(std::string_view name) const;

    /// Appends every line of the index (a missing index is created empty).
    [[nodiscard]] bool ReadIndex(std::vector<std::string>& names) const;
    [[nodiscard]] bool AppendToIndex(std::string_view name) const;
    /// The changes of the row of `name` read at index line `line`: that line when it still holds
    /// the name, else the first line that does (another program changed the index meanwhile);
    /// false when no line holds it.
    [[nodiscard]] bool RenameInIndex(int line, std::string_view oldName, std::string_view newName) const;
    [[nodiscard]] bool RemoveFromIndex(int line, std::string_view name) const;
    /// Makes that line the first; the others keep their order.
    [[nodiscard]] bool MoveToTopOfIndex(int line, std::string_view name) const;

    /// Appends the setting's even lines to sources and its odd lines to outputs (a missing
    /// setting file is created empty: a setting without pairs).
    [[nodiscard]] bool ReadSetting(std::string_view name, std::vector<std::string>& sources,
                                   std::vector<std::string>& outputs) const;
    /// Writes the setting file of a new setting; a file of that name left behind is replaced.
    [[nodiscard]] bool WriteNewSetting(std::string_view name, const std::vector<std::string>& sources,
                                       const std::vector<std::string>& outputs) const;
    /// Stores a new setting: its file first, then its name at the end of the index, all under the
    /// index's lock; NameTaken, writing nothing, when a setting of that name is in the index now.
    /// When the index cannot take the name the file is removed again: the settings stay as they
    /// were.
    [[nodiscard]] BatchSettingStore AddSetting(std::string_view name, const std::vector<std::string>& sources,
                                               const std::vector<std::string>& outputs) const;
    /// Stores the setting oldName read at index line `line` (see RenameInIndex) under newName
    /// with these pairs, under the index's lock: the new name's file first, then, when the name
    /// changed, the index line, and only then the old name's file is removed. IndexFailed when
    /// the setting is no longer in the index, NameTaken when another setting has newName now;
    /// a failure at any step leaves the setting as it was (a new name's file already written is
    /// removed again); an old file that cannot be removed stays behind unused.
    [[nodiscard]] BatchSettingStore ChangeSetting(int line, std::string_view oldName, std::string_view newName,
                                                  const std::vector<std::string>& sources,
                                                  const std::vector<std::string>& outputs) const;
    /// Deletes the file of a setting whose line has left the index; true without deleting when
    /// the index names the setting again (another program added one of the name meanwhile).
    [[nodiscard]] bool DeleteSettingFile(std::string_view name) const;

    /// Appends the lines of the file, each without its CR LF or LF; a missing file is created
    /// empty.
    [[nodiscard]] static bool ReadLines(std::string_view path, std::vector<std::string>& lines);
    /// Writes each line followed by CR LF, after the file's old content when appending. A line
    /// holding CR or LF is refused.
    [[nodiscard]] static bool WriteLines(std::string_view path, const std::vector<std::string>& lines,
                                         bool append);

private:
    /// Makes change under the index's lock, or keeps it waiting for that lock (see the class);
    /// what names the setting it changes at the end when it is never stored.
    /// settings: the settings the change needs and those it makes; a change that waits fails,
    /// unmade and named at the end, when one that waited before it failed to make a setting it
    /// needs (it would change another program's setting of that name).
    [[nodiscard]] BatchSettingStore Change(std::string what, ChangedSettings settings,
                                           std::function<BatchSettingStore(BatchFiles&)> change) const;
    /// Reads the files as this program's changes leave them.
    [[nodiscard]] bool View(const std::function<bool(BatchFiles&)>& read) const;

    std::string m_folder;
};

/// The batch-save settings changes of every folder that wait for another program's lock, for
/// the end of the program.
[[nodiscard]] PendingStore& BatchSettingsPending();

}  // namespace kx
