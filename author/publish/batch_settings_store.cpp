#include "publish/batch_settings_store.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "checks/report_line.h"
#include "document/kx_author_app.h"
#include "pagegen/page_text.h"
#include "path/file_lock.h"
#include "path/path_codec.h"
#include "publish/batch_save_texts.h"
#include "publish/formatted_lines.h"
#include "text/cp932.h"
#include "text/cp932_compare.h"

namespace kx {

namespace fs = std::filesystem;

namespace {

const std::string INDEX_FILE_NAME = "index.ini";
const std::string SETTING_FILE_EXTENSION = ".txt";

const std::string& DefaultSettingName() {
    static const std::string name = Cp932Literal(u8"一括保存の設定");
    return name;
}

bool SameName(std::string_view a, std::string_view b) {
    return UpperCaseAscii(a) == UpperCaseAscii(b);
}

bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::vector<std::string> Interleave(const std::vector<std::string>& sources,
                                    const std::vector<std::string>& outputs) {
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        lines.push_back(sources[k]);
        lines.push_back(k < outputs.size() ? outputs[k] : std::string());
    }
    return lines;
}

bool DeleteFile(std::string_view path) {
    std::error_code ec;
    return fs::remove(NativePath(path), ec) && !ec;
}

/// Makes an empty file at native unless a file is there: never empties one that another
/// program has just written.
bool CreateIfMissing(const fs::path& native) {
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return ::close(fd) == 0;
    return errno == EEXIST;
}

bool SameFile(std::string_view a, std::string_view b) {
    std::error_code ec;
    return fs::equivalent(NativePath(a), NativePath(b), ec) && !ec;
}

}  // namespace

std::vector<BatchSettingRow> ListBatchSettings(const std::vector<std::string>& indexLines) {
    std::vector<BatchSettingRow> rows;
    for (std::size_t i = 0; i < indexLines.size(); ++i) {
        const std::string_view name = TrimSpace(indexLines[i]);
        if (!name.empty()) rows.push_back({std::string(name), static_cast<int>(i)});
    }
    return rows;
}

std::string ProposeBatchSettingName(const std::vector<BatchSettingRow>& rows) {
    for (int counter = 1;; ++counter) {
        std::string proposal = DefaultSettingName() + std::to_string(counter);
        const bool taken = std::any_of(rows.begin(), rows.end(), [&](const BatchSettingRow& row) {
            return SameName(row.name, proposal);
        });
        if (!taken) return proposal;
    }
}

bool IsStorableBatchSettingName(std::string_view name) {
    return !name.empty() && name.size() <= BATCH_SETTING_NAME_MAX && !HoldsLineBreak(name) &&
           !CKXAuthorApp::HasInvalidFileNameChars(name);
}

std::optional<SharedBatchOutput> FindSharedBatchOutput(const std::vector<std::string>& outputs) {
    for (std::size_t j = 1; j < outputs.size(); ++j) {
        for (std::size_t k = 0; k < j; ++k) {
            if (EqualIgnoringCaseCp932(outputs[k], outputs[j])) return SharedBatchOutput{k, j};
        }
    }
    return std::nullopt;
}

std::string SharedBatchOutputText(const std::vector<std::string>& sources, const std::vector<std::string>& outputs,
                                  const SharedBatchOutput& shared) {
    const auto row = [](const std::vector<std::string>& list, std::size_t k) {
        return k < list.size() ? std::string_view(list[k]) : std::string_view();
    };
    return FormatReportText(MSG_BATCH_SHARED_OUTPUT,
                            {row(outputs, shared.second), row(sources, shared.first), row(sources, shared.second)});
}

CBatchSettingsStore CBatchSettingsStore::ForMode(const CKXAuthorApp& app, int mode) {
    std::string folder;
    app.GetBatchFolder(folder, mode);
    return CBatchSettingsStore(std::move(folder));
}

std::string CBatchSettingsStore::IndexPath() const { return m_folder + INDEX_FILE_NAME; }

std::string CBatchSettingsStore::SettingPath(std::string_view name) const {
    return m_folder + std::string(name) + SETTING_FILE_EXTENSION;
}

bool CBatchSettingsStore::ReadLines(std::string_view path, std::vector<std::string>& lines) {
    const fs::path native = NativePath(path);
    if (native.empty()) return false;
    if (!CreateIfMissing(native)) return false;
    std::ifstream in(native, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return !in.bad();
}

bool CBatchSettingsStore::WriteLines(std::string_view path, const std::vector<std::string>& lines,
                                     bool append) {
    std::string text;
    if (append) {
        std::vector<std::string> old;
        if (!ReadLines(path, old)) return false;
        for (const std::string& line : old) text += line + "\r\n";
    }
    for (const std::string& line : lines) {
        if (HoldsLineBreak(line)) return false;
        text += line + "\r\n";
    }
    return ReplaceFileText(path, text);
}

bool CBatchSettingsStore::ReadIndex(std::vector<std::string>& names) const {
    return ReadLines(IndexPath(), names);
}

std::optional<FileLock> CBatchSettingsStore::LockIndex() const { return FileLock::Take(NativePath(IndexPath())); }

bool CBatchSettingsStore::AppendToIndex(std::string_view name) const {
    if (!IsStorableBatchSettingName(name)) return false;
    const std::optional<FileLock> lock = LockIndex();
    return lock && WriteLines(IndexPath(), {std::string(name)}, true);
}

bool CBatchSettingsStore::NameTakenIn(const std::vector<std::string>& lines, std::string_view name,
                                      std::optional<std::size_t> except) {
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (at != except && EqualIgnoringCaseCp932(TrimSpace(lines[at]), TrimSpace(name))) return true;
    }
    return false;
}

std::optional<std::size_t> CBatchSettingsStore::IndexLineOf(const std::vector<std::string>& lines, int line,
                                                             std::string_view name) {
    const auto holds = [&](std::size_t at) { return TrimSpace(lines[at]) == TrimSpace(name); };
    if (line >= 0 && static_cast<std::size_t>(line) < lines.size() && holds(static_cast<std::size_t>(line)))
        return static_cast<std::size_t>(line);
    for (std::size_t at = 0; at < lines.size(); ++at)
        if (holds(at)) return at;
    return std::nullopt;
}

bool CBatchSettingsStore::ChangeIndexLine(int line, std::string_view name, IndexChange change,
                                          std::string_view newName) const {
    const std::optional<FileLock> lock = LockIndex();
    return lock && ChangeHeldIndexLine(line, name, change, newName);
}

bool CBatchSettingsStore::ChangeHeldIndexLine(int line, std::string_view name, IndexChange change,
                                              std::string_view newName) const {
    std::vector<std::string> lines;
    if (!ReadIndex(lines)) return false;
    // Another program may have changed the index since the list was read: the setting's line is
    // looked for by its name, and a setting no longer there is not changed.
    const std::optional<std::size_t> at = IndexLineOf(lines, line, name);
    if (!at) return false;
    const auto it = lines.begin() + static_cast<std::ptrdiff_t>(*at);
    switch (change) {
        case IndexChange::Rename: *it = std::string(newName); break;
        case IndexChange::Remove: lines.erase(it); break;
        case IndexChange::MoveToTop: std::rotate(lines.begin(), it, it + 1); break;
    }
    return WriteLines(IndexPath(), lines, false);
}

bool CBatchSettingsStore::RenameInIndex(int line, std::string_view oldName, std::string_view newName) const {
    if (!IsStorableBatchSettingName(newName)) return false;
    return ChangeIndexLine(line, oldName, IndexChange::Rename, newName);
}

bool CBatchSettingsStore::RemoveFromIndex(int line, std::string_view name) const {
    return ChangeIndexLine(line, name, IndexChange::Remove);
}

bool CBatchSettingsStore::MoveToTopOfIndex(int line, std::string_view name) const {
    return ChangeIndexLine(line, name, IndexChange::MoveToTop);
}

bool CBatchSettingsStore::ReadSetting(std::string_view name, std::vector<std::string>& sources,
                                      std::vector<std::string>& outputs) const {
    if (!IsStorableBatchSettingName(name)) return false;
    std::vector<std::string> lines;
    if (!ReadLines(SettingPath(name), lines)) return false;
    for (std::size_t i = 0; i < lines.size(); ++i) (i % 2 == 0 ? sources : outputs).push_back(lines[i]);
    return lines.size() % 2 == 0;
}

bool CBatchSettingsStore::WriteNewSetting(std::string_view name, const std::vector<std::string>& sources,
                                          const std::vector<std::string>& outputs) const {
    if (!IsStorableBatchSettingName(name) || sources.size() != outputs.size()) return false;
    return WriteLines(SettingPath(name), Interleave(sources, outputs), false);
}

BatchSettingStore CBatchSettingsStore::AddSetting(std::string_view name, const std::vector<std::string>& sources,
                                                  const std::vector<std::string>& outputs) const {
    if (!IsStorableBatchSettingName(name)) return BatchSettingStore::FileFailed;
    // Under the index's lock from the check of the name to the new line: another program that
    // took the name since the list was read keeps its setting.
    const std::optional<FileLock> lock = LockIndex();
    std::vector<std::string> lines;
    if (!lock || !ReadIndex(lines)) return BatchSettingStore::IndexFailed;
    if (NameTakenIn(lines, name, std::nullopt)) return BatchSettingStore::NameTaken;
    if (!WriteNewSetting(name, sources, outputs)) return BatchSettingStore::FileFailed;
    if (WriteLines(IndexPath(), {std::string(name)}, true)) return BatchSettingStore::Stored;
    static_cast<void>(DeleteFile(SettingPath(name)));
    return BatchSettingStore::IndexFailed;
}

BatchSettingStore CBatchSettingsStore::ChangeSetting(int line, std::string_view oldName, std::string_view newName,
                                                     const std::vector<std::string>& sources,
                                                     const std::vector<std::string>& outputs) const {
    if (!IsStorableBatchSettingName(oldName)) return BatchSettingStore::FileFailed;
    const std::optional<FileLock> lock = LockIndex();
    std::vector<std::string> lines;
    if (!lock || !ReadIndex(lines)) return BatchSettingStore::IndexFailed;
    const std::optional<std::size_t> at = IndexLineOf(lines, line, oldName);
    if (!at) return BatchSettingStore::IndexFailed;  // another program removed it
    if (NameTakenIn(lines, newName, at)) return BatchSettingStore::NameTaken;
    if (!WriteNewSetting(newName, sources, outputs)) return BatchSettingStore::FileFailed;
    if (oldName == newName) return BatchSettingStore::Stored;  // the index names it already
    // A name that differs only where the file system does not tell names apart names one file.
    const std::string oldPath = SettingPath(oldName), newPath = SettingPath(newName);
    const bool sameFile = SameFile(oldPath, newPath);
    if (!ChangeHeldIndexLine(line, oldName, IndexChange::Rename, newName)) {
        if (!sameFile) static_cast<void>(DeleteFile(newPath));
        return BatchSettingStore::IndexFailed;
    }
    if (!sameFile) static_cast<void>(DeleteFile(oldPath));
    return BatchSettingStore::Stored;
}

bool CBatchSettingsStore::DeleteSettingFile(std::string_view name) const {
    if (!IsStorableBatchSettingName(name)) return false;
    // Under the index's lock: a setting of the name that another program added since its line
    // left the index is that program's, and keeps its file.
    const std::optional<FileLock> lock = LockIndex();
    std::vector<std::string> lines;
    if (!lock || !ReadIndex(lines)) return false;
    if (NameTakenIn(lines, name, std::nullopt)) return true;
    return DeleteFile(SettingPath(name));
}

}  // namespace kx
