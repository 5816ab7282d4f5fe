#include "publish/batch_settings_store.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "checks/report_line.h"
#include "document/kx_author_app.h"
#include "pagegen/page_text.h"
#include "path/file_lock.h"
#include "path/path_codec.h"
#include "profile/lock_wait.h"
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

/// The files of one batch folder as a change sees them.
class BatchFiles {
public:
    virtual ~BatchFiles() = default;
    [[nodiscard]] virtual bool ReadIndex(std::vector<std::string>& lines) = 0;
    [[nodiscard]] virtual bool WriteIndex(const std::vector<std::string>& lines) = 0;
    [[nodiscard]] virtual bool ReadSetting(std::string_view name, std::vector<std::string>& lines) = 0;
    [[nodiscard]] virtual bool WriteSetting(std::string_view name, const std::vector<std::string>& lines) = 0;
    [[nodiscard]] virtual bool DeleteSetting(std::string_view name) = 0;
    /// Whether two names name one file (where the file system does not tell them apart).
    [[nodiscard]] virtual bool SameSettingFile(std::string_view a, std::string_view b) = 0;
};

/// The settings a change works on: those it needs to find as this program left them, and those
/// it makes (names as stored).
struct ChangedSettings {
    std::vector<std::string> needs;
    std::vector<std::string> makes;
};

namespace {

/// The files on disk.
class DiskBatchFiles final : public BatchFiles {
public:
    explicit DiskBatchFiles(const CBatchSettingsStore& store) : store_(store) {}
    bool ReadIndex(std::vector<std::string>& lines) override {
        return CBatchSettingsStore::ReadLines(store_.IndexPath(), lines);
    }
    bool WriteIndex(const std::vector<std::string>& lines) override {
        return CBatchSettingsStore::WriteLines(store_.IndexPath(), lines, false);
    }
    bool ReadSetting(std::string_view name, std::vector<std::string>& lines) override {
        return CBatchSettingsStore::ReadLines(store_.SettingPath(name), lines);
    }
    bool WriteSetting(std::string_view name, const std::vector<std::string>& lines) override {
        return CBatchSettingsStore::WriteLines(store_.SettingPath(name), lines, false);
    }
    bool DeleteSetting(std::string_view name) override { return DeleteFile(store_.SettingPath(name)); }
    bool SameSettingFile(std::string_view a, std::string_view b) override {
        return SameFile(store_.SettingPath(a), store_.SettingPath(b));
    }

private:
    const CBatchSettingsStore& store_;
};

/// The files on disk with the changes that wait over them, in memory: what this program's reads
/// see while another program holds the lock.
class WaitingBatchFiles final : public BatchFiles {
public:
    explicit WaitingBatchFiles(BatchFiles& disk) : disk_(disk) {}
    bool ReadIndex(std::vector<std::string>& lines) override {
        if (!index_) return disk_.ReadIndex(lines);
        lines.insert(lines.end(), index_->begin(), index_->end());
        return true;
    }
    bool WriteIndex(const std::vector<std::string>& lines) override {
        if (std::any_of(lines.begin(), lines.end(), HoldsLineBreak)) return false;
        index_ = lines;
        return true;
    }
    bool ReadSetting(std::string_view name, std::vector<std::string>& lines) override {
        const auto it = settings_.find(std::string(name));
        if (it == settings_.end()) return disk_.ReadSetting(name, lines);
        if (it->second) lines.insert(lines.end(), it->second->begin(), it->second->end());
        return true;  // a file deleted is read as a missing one: empty
    }
    bool WriteSetting(std::string_view name, const std::vector<std::string>& lines) override {
        if (std::any_of(lines.begin(), lines.end(), HoldsLineBreak)) return false;
        settings_[std::string(name)] = lines;
        return true;
    }
    bool DeleteSetting(std::string_view name) override {
        settings_[std::string(name)] = std::nullopt;
        return true;
    }
    bool SameSettingFile(std::string_view a, std::string_view b) override {
        return a == b || disk_.SameSettingFile(a, b);
    }

private:
    BatchFiles& disk_;
    std::optional<std::vector<std::string>> index_;
    /// nothing: deleted.
    std::map<std::string, std::optional<std::vector<std::string>>> settings_;
};

/// A change that waits for the lock, what names it at the end, and the settings it works on.
struct WaitingChange {
    std::string what;
    std::function<BatchSettingStore(BatchFiles&)> change;
    ChangedSettings settings;
};

/// Whether names holds name (blanks cut, single-byte letters compared without regard to case).
bool HoldsName(const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& held) {
        return EqualIgnoringCaseCp932(TrimSpace(held), TrimSpace(name));
    });
}

/// The settings that changes failed to make: a change that needs one of them (an edit of a
/// setting whose adding failed, say) would work on another program's setting of that name.
class LostSettings {
public:
    [[nodiscard]] bool Needed(const ChangedSettings& settings) const {
        return std::any_of(settings.needs.begin(), settings.needs.end(),
                           [this](const std::string& name) { return HoldsName(lost_, name); });
    }
    void Lose(const ChangedSettings& settings) { lost_.insert(lost_.end(), settings.makes.begin(), settings.makes.end()); }

private:
    std::vector<std::string> lost_;
};

/// Makes the changes in order against files; one that needs a setting that a change before it
/// failed to make fails with it, unmade. failed, when given, is called for each change not made.
LostSettings MakeChanges(const std::vector<WaitingChange>& changes, BatchFiles& files,
                         const std::function<void(const WaitingChange&)>& failed = {}) {
    LostSettings lost;
    for (const WaitingChange& waiting : changes) {
        if (lost.Needed(waiting.settings) || waiting.change(files) != BatchSettingStore::Stored) {
            lost.Lose(waiting.settings);
            if (failed) failed(waiting);
        }
    }
    return lost;
}

/// The changes of one folder's settings that wait for the lock another program holds on its
/// index, shared with the thread that waits for it. Every member is used under mutex.
class BatchSettingsWaiting final : public LockWaitState {
public:
    explicit BatchSettingsWaiting(std::string folder) : store(std::move(folder)) {}

    std::optional<fs::path> LockedFile() const override { return NativePath(store.IndexPath()); }
    bool HasUnstored() const override { return !changes.empty(); }
    void StoreLocked(const fs::path&) override { StoreHeld(); }

    /// Makes the changes that wait against the files as they stand, the lock held. A change that
    /// can no longer be made (another program removed its setting, say) is kept to be named at
    /// the end: it was not stored, and nobody saw that.
    void StoreHeld() {
        DiskBatchFiles disk(store);
        static_cast<void>(MakeChanges(changes, disk, [this](const WaitingChange& waiting) { failed.push_back(waiting.what); }));
        changes.clear();
    }

    const CBatchSettingsStore store;
    std::vector<WaitingChange> changes;
    std::vector<std::string> failed;
};

/// The waiting changes of every folder, made when first asked for; never removed (a thread may
/// still wait for a folder's lock).
class BatchSettingsFolders final : public PendingStore {
public:
    std::shared_ptr<BatchSettingsWaiting> For(const std::string& folder) {
        const std::lock_guard<std::mutex> held(mutex_);
        std::shared_ptr<BatchSettingsWaiting>& state = folders_[folder];
        if (!state) state = std::make_shared<BatchSettingsWaiting>(folder);
        return state;
    }

    bool WaitingForLock() const override {
        for (const std::shared_ptr<BatchSettingsWaiting>& state : All()) {
            const std::lock_guard<std::recursive_mutex> held(state->mutex);
            if (state->waitingForLock) return true;
        }
        return false;
    }

    ProfileUnstored StorePending(std::chrono::milliseconds wait) override {
        const auto until = std::chrono::steady_clock::now() + wait;
        ProfileUnstored left;
        for (const std::shared_ptr<BatchSettingsWaiting>& state : All()) {
            std::unique_lock<std::recursive_mutex> held(state->mutex);
            state->WaitForLockThread(held, until);
            bool lockHeld = state->waitingForLock;
            if (!lockHeld && !state->changes.empty()) {
                const auto now = std::chrono::steady_clock::now();
                FileLock::Outcome outcome = FileLock::Outcome::NotOpened;
                const std::optional<FileLock> lock = FileLock::Take(
                    NativePath(state->store.IndexPath()),
                    std::chrono::duration_cast<std::chrono::milliseconds>(until > now ? until - now
                                                                                      : std::chrono::steady_clock::duration::zero()),
                    &outcome);
                if (lock) state->StoreHeld();
                lockHeld = outcome == FileLock::Outcome::Busy;
            }
            if (lockHeld) left.cause = ProfileUnstored::Cause::LockHeld;
            std::vector<std::string> names = state->failed;
            for (const WaitingChange& waiting : state->changes) names.push_back(waiting.what);
            if (!names.empty()) left.files.push_back(ToUtf8(state->store.IndexPath()));
            for (std::string& name : names) {
                if (std::find(left.settings.begin(), left.settings.end(), name) == left.settings.end())
                    left.settings.push_back(std::move(name));
            }
        }
        if (!left.settings.empty() && left.cause == ProfileUnstored::Cause::None) left.cause = ProfileUnstored::Cause::Failed;
        left.kind = ToUtf8(Cp932Literal(u8"一括保存の設定"));
        return left;
    }

private:
    std::vector<std::shared_ptr<BatchSettingsWaiting>> All() const {
        const std::lock_guard<std::mutex> held(mutex_);
        std::vector<std::shared_ptr<BatchSettingsWaiting>> all;
        for (const auto& [folder, state] : folders_) all.push_back(state);
        return all;
    }

    mutable std::mutex mutex_;
    std::map<std::string, std::shared_ptr<BatchSettingsWaiting>> folders_;
};

BatchSettingsFolders& Folders() {
    static BatchSettingsFolders folders;
    return folders;
}

/// How a setting's change is named at the end (UTF-8, as the end shows it): the setting, what
/// was done and its folder.
std::string ChangeName(std::string_view name, const char8_t* done, const std::string& folder) {
    return ToUtf8(Cp932Literal(u8"一括保存の設定 ") + std::string(name) + Cp932Literal(done) + " (" + folder + ")");
}

bool Done(BatchSettingStore result) {
    return result == BatchSettingStore::Stored || result == BatchSettingStore::Waiting;
}

/// Whether a line of the index other than except names the setting name (letter case ignored).
bool NameTakenIn(const std::vector<std::string>& lines, std::string_view name, std::optional<std::size_t> except) {
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (at != except && EqualIgnoringCaseCp932(TrimSpace(lines[at]), TrimSpace(name))) return true;
    }
    return false;
}

/// The line of the setting name read at index line `line`: that line when it still holds the
/// name, else the first line that does (another program changed the index meanwhile).
std::optional<std::size_t> IndexLineOf(const std::vector<std::string>& lines, int line, std::string_view name) {
    const auto holds = [&](std::size_t at) { return TrimSpace(lines[at]) == TrimSpace(name); };
    if (line >= 0 && static_cast<std::size_t>(line) < lines.size() && holds(static_cast<std::size_t>(line)))
        return static_cast<std::size_t>(line);
    for (std::size_t at = 0; at < lines.size(); ++at)
        if (holds(at)) return at;
    return std::nullopt;
}

enum class IndexChange { Rename, Remove, MoveToTop };

BatchSettingStore ChangeIndexLine(BatchFiles& files, int line, std::string_view name, IndexChange change,
                                  std::string_view newName = {}) {
    std::vector<std::string> lines;
    if (!files.ReadIndex(lines)) return BatchSettingStore::IndexFailed;
    // Another program may have changed the index since the list was read: the setting's line is
    // looked for by its name, and a setting no longer there is not changed.
    const std::optional<std::size_t> at = IndexLineOf(lines, line, name);
    if (!at) return BatchSettingStore::IndexFailed;
    const auto it = lines.begin() + static_cast<std::ptrdiff_t>(*at);
    switch (change) {
        case IndexChange::Rename: *it = std::string(newName); break;
        case IndexChange::Remove: lines.erase(it); break;
        case IndexChange::MoveToTop: std::rotate(lines.begin(), it, it + 1); break;
    }
    return files.WriteIndex(lines) ? BatchSettingStore::Stored : BatchSettingStore::IndexFailed;
}

}  // namespace

PendingStore& BatchSettingsPending() { return Folders(); }

BatchSettingStore CBatchSettingsStore::Change(std::string what, ChangedSettings settings,
                                              std::function<BatchSettingStore(BatchFiles&)> change) const {
    const std::shared_ptr<BatchSettingsWaiting> state = Folders().For(m_folder);
    const std::lock_guard<std::recursive_mutex> held(state->mutex);
    // Kept after the changes that wait already, in order: a setting changed again or deleted
    // meanwhile ends as the author last made it. What cannot be made against the settings as
    // this program sees them (a name taken, a setting gone) is told now, and does not wait.
    const auto wait = [&]() {
        DiskBatchFiles disk(*this);
        WaitingBatchFiles seen(disk);
        // A change of a setting whose making is lost already is refused now.
        if (MakeChanges(state->changes, seen).Needed(settings)) return BatchSettingStore::IndexFailed;
        const BatchSettingStore result = change(seen);
        if (result != BatchSettingStore::Stored) return result;
        state->changes.push_back({std::move(what), std::move(change), std::move(settings)});
        return BatchSettingStore::Waiting;
    };
    if (state->waitingForLock) return wait();
    const fs::path index = NativePath(IndexPath());
    FileLock::Outcome outcome = FileLock::Outcome::NotOpened;
    const std::optional<FileLock> lock = FileLock::Take(index, kProfileLockTry, &outcome);
    if (outcome == FileLock::Outcome::Busy) {
        const BatchSettingStore result = wait();
        if (!state->changes.empty()) WaitForLockAndStore(state, index);
        return result;
    }
    if (!lock) return BatchSettingStore::IndexFailed;
    state->StoreHeld();  // what a thread that could not open the lock left
    DiskBatchFiles disk(*this);
    return change(disk);
}

bool CBatchSettingsStore::View(const std::function<bool(BatchFiles&)>& read) const {
    const std::shared_ptr<BatchSettingsWaiting> state = Folders().For(m_folder);
    const std::lock_guard<std::recursive_mutex> held(state->mutex);
    DiskBatchFiles disk(*this);
    if (state->changes.empty()) return read(disk);
    WaitingBatchFiles waiting(disk);
    static_cast<void>(MakeChanges(state->changes, waiting));
    return read(waiting);
}

bool CBatchSettingsStore::ReadIndex(std::vector<std::string>& names) const {
    return View([&names](BatchFiles& files) { return files.ReadIndex(names); });
}

bool CBatchSettingsStore::AppendToIndex(std::string_view name) const {
    if (!IsStorableBatchSettingName(name)) return false;
    return Done(Change(ChangeName(name, u8" の追加", m_folder), {.needs = {}, .makes = {std::string(name)}},
                       [name = std::string(name)](BatchFiles& files) {
        std::vector<std::string> lines;
        if (!files.ReadIndex(lines)) return BatchSettingStore::IndexFailed;
        lines.push_back(name);
        return files.WriteIndex(lines) ? BatchSettingStore::Stored : BatchSettingStore::IndexFailed;
    }));
}

bool CBatchSettingsStore::RenameInIndex(int line, std::string_view oldName, std::string_view newName) const {
    if (!IsStorableBatchSettingName(newName)) return false;
    return Done(Change(ChangeName(newName, u8" の変更", m_folder),
                       {.needs = {std::string(oldName)}, .makes = {std::string(newName)}},
                       [line, oldName = std::string(oldName), newName = std::string(newName)](BatchFiles& files) {
                           return ChangeIndexLine(files, line, oldName, IndexChange::Rename, newName);
                       }));
}

bool CBatchSettingsStore::RemoveFromIndex(int line, std::string_view name) const {
    return Done(Change(ChangeName(name, u8" の削除", m_folder), {.needs = {std::string(name)}, .makes = {}},
                       [line, name = std::string(name)](BatchFiles& files) {
        return ChangeIndexLine(files, line, name, IndexChange::Remove);
    }));
}

bool CBatchSettingsStore::MoveToTopOfIndex(int line, std::string_view name) const {
    return Done(Change(ChangeName(name, u8" の並べ替え", m_folder), {.needs = {std::string(name)}, .makes = {}},
                       [line, name = std::string(name)](BatchFiles& files) {
        return ChangeIndexLine(files, line, name, IndexChange::MoveToTop);
    }));
}

bool CBatchSettingsStore::ReadSetting(std::string_view name, std::vector<std::string>& sources,
                                      std::vector<std::string>& outputs) const {
    if (!IsStorableBatchSettingName(name)) return false;
    std::vector<std::string> lines;
    if (!View([&](BatchFiles& files) { return files.ReadSetting(name, lines); })) return false;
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
    if (!IsStorableBatchSettingName(name) || sources.size() != outputs.size()) return BatchSettingStore::FileFailed;
    // Under the index's lock from the check of the name to the new line: another program that
    // took the name since the list was read keeps its setting.
    return Change(ChangeName(name, u8" の追加", m_folder), {.needs = {}, .makes = {std::string(name)}},
                  [name = std::string(name), lines = Interleave(sources, outputs)](BatchFiles& files) {
                      std::vector<std::string> index;
                      if (!files.ReadIndex(index)) return BatchSettingStore::IndexFailed;
                      if (NameTakenIn(index, name, std::nullopt)) return BatchSettingStore::NameTaken;
                      if (!files.WriteSetting(name, lines)) return BatchSettingStore::FileFailed;
                      index.push_back(name);
                      if (files.WriteIndex(index)) return BatchSettingStore::Stored;
                      static_cast<void>(files.DeleteSetting(name));
                      return BatchSettingStore::IndexFailed;
                  });
}

BatchSettingStore CBatchSettingsStore::ChangeSetting(int line, std::string_view oldName, std::string_view newName,
                                                     const std::vector<std::string>& sources,
                                                     const std::vector<std::string>& outputs) const {
    if (!IsStorableBatchSettingName(oldName) || !IsStorableBatchSettingName(newName) ||
        sources.size() != outputs.size()) {
        return BatchSettingStore::FileFailed;
    }
    return Change(ChangeName(newName, u8" の変更", m_folder),
                  {.needs = {std::string(oldName)}, .makes = {std::string(newName)}},
                  [line, oldName = std::string(oldName), newName = std::string(newName),
                   pairs = Interleave(sources, outputs)](BatchFiles& files) {
                      std::vector<std::string> lines;
                      if (!files.ReadIndex(lines)) return BatchSettingStore::IndexFailed;
                      const std::optional<std::size_t> at = IndexLineOf(lines, line, oldName);
                      if (!at) return BatchSettingStore::IndexFailed;  // another program removed it
                      if (NameTakenIn(lines, newName, at)) return BatchSettingStore::NameTaken;
                      if (!files.WriteSetting(newName, pairs)) return BatchSettingStore::FileFailed;
                      if (oldName == newName) return BatchSettingStore::Stored;  // the index names it already
                      // A name that differs only where the file system does not tell names apart
                      // names one file.
                      const bool sameFile = files.SameSettingFile(oldName, newName);
                      if (ChangeIndexLine(files, line, oldName, IndexChange::Rename, newName) !=
                          BatchSettingStore::Stored) {
                          if (!sameFile) static_cast<void>(files.DeleteSetting(newName));
                          return BatchSettingStore::IndexFailed;
                      }
                      if (!sameFile) static_cast<void>(files.DeleteSetting(oldName));
                      return BatchSettingStore::Stored;
                  });
}

bool CBatchSettingsStore::DeleteSettingFile(std::string_view name) const {
    if (!IsStorableBatchSettingName(name)) return false;
    // Under the index's lock: a setting of the name that another program added since its line
    // left the index is that program's, and keeps its file.
    return Done(Change(ChangeName(name, u8" の削除", m_folder), {.needs = {std::string(name)}, .makes = {}},
                       [name = std::string(name)](BatchFiles& files) {
        std::vector<std::string> lines;
        if (!files.ReadIndex(lines)) return BatchSettingStore::IndexFailed;
        if (NameTakenIn(lines, name, std::nullopt)) return BatchSettingStore::Stored;
        return files.DeleteSetting(name) ? BatchSettingStore::Stored : BatchSettingStore::FileFailed;
    }));
}

}  // namespace kx
