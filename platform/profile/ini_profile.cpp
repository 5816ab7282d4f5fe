#include "profile/profile.h"

#include "archive/archive.h"
#include "archive/save_leftovers.h"
#include "path/file_lock.h"
#include "profile/ini_text.h"
#include "profile/lock_wait.h"
#include "text/cp932.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace kx {
namespace {

/// The bytes of the file as it stands: empty when there is no file, nothing when a file is
/// there but cannot be read whole. A link that leads to no file (into a share that is not
/// mounted, say) is a file that cannot be read, not a missing one.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status link = std::filesystem::symlink_status(file, ec);
    if (link.type() == std::filesystem::file_type::not_found) return std::string();
    if (ec) return std::nullopt;
    const std::filesystem::file_status target = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::is_regular_file(target)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

/// The value with the blanks around it taken off.
std::string_view Trimmed(std::string_view value) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
    while (!value.empty() && blank(value.back())) value.remove_suffix(1);
    return value;
}

enum class StoreResult { Stored, LockHeld, FileUnread, Failed };

/// A name in UTF-8 as the file keeps it.
std::string Name(std::string_view cp932) {
    std::string name = ToUtf8(cp932);
    for (std::size_t at = 0; (at = name.find('/', at)) != std::string::npos; at += 3) name.replace(at, 1, "%2F");
    return name;
}

/// A name as the author knows it.
std::string Shown(std::string name) {
    for (std::size_t at = 0; (at = name.find("%2F", at)) != std::string::npos; ++at) name.replace(at, 3, "/");
    return name;
}

using Value = std::tuple<std::string, std::string, std::string>;

/// A write not yet stored: a value, or a change made against the values as they stand.
struct Pending {
    /// Empty for a value.
    ProfileChange change;
    /// The value (section, entry, value in UTF-8); for a change, the values it wrote when it was
    /// last made.
    std::vector<Value> written;
};

/// The values of one file's lines as a change sees them; what it writes is set in the lines and
/// kept in written.
class IniChangeValues final : public ProfileValues {
public:
    IniChangeValues(IniText& text, std::vector<Value>& written) : text_(text), written_(written) {}
    bool HasValue(std::string_view section, std::string_view entry) const override {
        return text_.Find(Name(section), Name(entry)).has_value();
    }
    std::string GetString(std::string_view section, std::string_view entry,
                          std::string_view defaultValue) const override {
        const std::optional<std::string> value = text_.Find(Name(section), Name(entry));
        return value ? ToCp932(*value) : std::string(defaultValue);
    }
    void WriteString(std::string_view section, std::string_view entry, std::string_view value) override {
        Value written(Name(section), Name(entry), ToUtf8(value));
        text_.Set(std::get<0>(written), std::get<1>(written), std::get<2>(written));
        written_.push_back(std::move(written));
    }

private:
    IniText& text_;
    std::vector<Value>& written_;
};

/// Sets a write not yet stored in text: the value, or the change made against text as it stands.
void Apply(Pending& pending, IniText& text) {
    if (!pending.change) {
        const auto& [section, entry, value] = pending.written.front();
        text.Set(section, entry, value);
        return;
    }
    pending.written.clear();
    IniChangeValues values(text, pending.written);
    pending.change(values);
}

/// A setting that guards a connection, and the values the program writes for it.
struct Guard {
    std::string section;
    std::string entry;
    std::vector<std::string> written;
};

/// The settings of one file as this program sees them: the file's lines with the values written
/// and not yet stored over them. Shared by the profile and its thread that waits for the lock
/// another program holds; every member is used under mutex.
struct IniFileState final : LockWaitState {
    IniFileState(std::filesystem::path path, std::function<void(const ProfileReadProblems&)> read)
        : file(std::move(path)), notRead(std::move(read)) {}

    std::optional<std::filesystem::path> LockedFile() const override { return StoredFile(); }
    bool HasUnstored() const override { return !unstored.empty(); }
    void StoreLocked(const std::filesystem::path& target) override { static_cast<void>(WriteLocked(target)); }

    std::filesystem::path file;
    std::function<void(const ProfileReadProblems&)> notRead;
    std::vector<Guard> guards;
    /// The values written and the changes made and not yet stored, in the order written.
    std::vector<Pending> unstored;
    /// The file's bytes when last read (nothing: unreadable) and what they parse to.
    std::optional<std::string> diskBytes;
    std::optional<IniText> text;
    /// What the last read could not read, and the lines last told (their bytes).
    ProfileReadProblems problems;
    std::set<std::string> toldFinding;
    /// The lock file the last store could not open (empty when it could).
    std::filesystem::path lockNotOpened;
    /// Whether the file system was found to take no locks.
    bool noLocks = false;
    /// Whether the leftovers of killed stores were looked for.
    bool swept = false;

    /// The settings as the file on disk holds them, with the values not yet stored over them.
    /// The file is parsed again only when its bytes changed.
    const IniText& Current() {
        std::optional<std::string> bytes = ReadWholeFile(file);
        if (text && bytes == diskBytes) return *text;
        diskBytes = std::move(bytes);
        // A file that cannot be read gives no value (and is never written over).
        text.emplace(diskBytes ? std::string_view(*diskBytes) : std::string_view());
        ProfileReadProblems found;
        found.fileUnread = !diskBytes;
        found.unreadLines = text->UnreadLines();
        found.cp932Lines = text->Cp932Lines();
        // A guarded value that is none the program writes is a line not read: the guard takes
        // its safe side. So is each of the lines that give one guarded value twice: which one the
        // author meant is not known, and the last one may be the unsafe one.
        for (const Guard& guard : guards) {
            const auto unfit = [&guard](std::string_view value) {
                return std::find(guard.written.begin(), guard.written.end(), Trimmed(value)) == guard.written.end();
            };
            for (const int line : text->EntryLines(guard.section, guard.entry, unfit)) found.unreadLines.push_back(line);
            for (const int line : text->RepeatedEntryLines(guard.section, guard.entry))
                found.unreadLines.push_back(line);
        }
        std::sort(found.unreadLines.begin(), found.unreadLines.end());
        found.unreadLines.erase(std::unique(found.unreadLines.begin(), found.unreadLines.end()), found.unreadLines.end());
        problems = std::move(found);
        // Told once for each new finding, not at each read, nor when a store moved the same
        // lines to other line numbers.
        std::set<std::string> finding;
        if (problems.fileUnread) finding.insert(std::string());
        for (const std::vector<int>* lines : {&problems.unreadLines, &problems.cp932Lines})
            for (const int line : *lines) finding.insert("\n" + text->LineBytes(line));
        if (finding != toldFinding) {
            toldFinding = std::move(finding);
            if (problems.Any() && notRead) notRead(problems);
        }
        // The values not yet stored over the file's (after the lines were told: they move lines).
        for (Pending& pending : unstored) Apply(pending, *text);
        return *text;
    }

    /// Where a store puts the new file, and beside which the lock is: the file a link leads to
    /// (one kept with the author's other settings files), so that the link stays and two links
    /// to one file share one lock. Nothing when a link leads to no file.
    std::optional<std::filesystem::path> StoredFile() const {
        std::error_code ec;
        if (!std::filesystem::is_symlink(file, ec)) return file;
        std::filesystem::path target = std::filesystem::canonical(file, ec);
        if (ec) return std::nullopt;
        return target;
    }

    /// Writes the values not yet stored into the file as it stands now (target: see
    /// StoredFile), under its lock, through a temporary file renamed over the old one.
    StoreResult WriteLocked(const std::filesystem::path& target) {
        const std::optional<std::string> bytes = ReadWholeFile(target);
        if (!bytes) return StoreResult::FileUnread;
        if (!swept) {
            swept = true;
            RemoveSaveLeftovers(target);
        }
        IniText updated(*bytes);
        for (Pending& pending : unstored) Apply(pending, updated);
        std::string stored = updated.Bytes();
        if (stored != *bytes) {
            try {
                Archive out = Archive::CreateForWriting(target);
                out.WriteBytes(stored.data(), stored.size());
                out.Close();
            } catch (const ArchiveError&) {
                return StoreResult::Failed;
            }
        }
        unstored.clear();
        // Parsed again at the next read, with the guards.
        text.reset();
        return StoreResult::Stored;
    }
};

/// Profile values in an INI file (UTF-8, as its lines are written; see IniText). Section and
/// value names are kept byte for byte and, as in the registry, compared without regard to
/// case; a '/' in a name is written as "%2F", as the files have always had it.
///
/// As with profile files, the file on disk is the settings: each read sees the file as it
/// stands (an author may edit it while the program runs, another program may store into it),
/// and each store takes the file's lock, reads it again and changes only the values written
/// since the last store, keeping every other line byte for byte. A lock another program keeps
/// is waited for briefly once; then the values wait in memory while a thread waits for the lock
/// and stores them as soon as it is free.
class IniProfile final : public Profile {
public:
    IniProfile(std::filesystem::path file, std::function<void()> notStored,
               std::function<void(const ProfileReadProblems&)> notRead, std::function<void()> notLocked)
        : state_(std::make_shared<IniFileState>(std::move(file), std::move(notRead))),
          notStored_(std::move(notStored)),
          notLocked_(std::move(notLocked)) {}

    ~IniProfile() override {
        const std::lock_guard<std::recursive_mutex> held(state_->mutex);
        state_->closed = true;
    }
    IniProfile(const IniProfile&) = delete;
    IniProfile& operator=(const IniProfile&) = delete;

    bool HasValue(std::string_view section, std::string_view entry) const override {
        const std::lock_guard<std::recursive_mutex> held(state_->mutex);
        return state_->Current().Find(Name(section), Name(entry)).has_value();
    }

    int GetInt(std::string_view section, std::string_view entry, int defaultValue) const override {
        std::optional<std::string> text;
        {
            const std::lock_guard<std::recursive_mutex> held(state_->mutex);
            text = state_->Current().Find(Name(section), Name(entry));
        }
        if (!text || text->empty()) return defaultValue;
        // A whole decimal number, as the toolkit's files have always read one: blanks after it
        // (an editor keeps them) are no part of it.
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(text->c_str(), &end, 10);
        if (end == text->c_str()) return defaultValue;
        while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end)) != 0) ++end;
        if (errno != 0 || *end != '\0') return defaultValue;
        return static_cast<int>(value);
    }

    std::string GetString(std::string_view section, std::string_view entry,
                          std::string_view defaultValue) const override {
        const std::lock_guard<std::recursive_mutex> held(state_->mutex);
        const std::optional<std::string> text = state_->Current().Find(Name(section), Name(entry));
        return text ? ToCp932(*text) : std::string(defaultValue);
    }

    bool WriteInt(std::string_view section, std::string_view entry, int value) override {
        return Written(Name(section), Name(entry), std::to_string(value));
    }

    bool WriteString(std::string_view section, std::string_view entry, std::string_view value) override {
        return Written(Name(section), Name(entry), ToUtf8(value));
    }

    void HoldWrites() override {
        const std::lock_guard<std::recursive_mutex> held(state_->mutex);
        ++holds_;
    }

    bool ReleaseWrites() override {
        StoreResult result = StoreResult::Stored;
        {
            const std::lock_guard<std::recursive_mutex> held(state_->mutex);
            if (holds_ == 0 || --holds_ > 0 || state_->unstored.empty()) return true;
            result = Store(kProfileLockTry);
            // The owner of the hold tells the author in words of its own.
            told_ = result == StoreResult::Failed;
        }
        TellNoLocks();
        // Values that wait for the lock are stored when it is free: not a failure. A file that
        // could not be read was told by the read that found it (the values stay unstored).
        return result != StoreResult::Failed;
    }

    void GuardSetting(std::string_view section, std::string_view entry, std::vector<std::string> written) override {
        const std::lock_guard<std::recursive_mutex> held(state_->mutex);
        state_->guards.push_back(Guard{Name(section), entry.empty() ? std::string() : Name(entry), std::move(written)});
        state_->text.reset();  // read again with the guard
    }

    bool ReadWhole() const override {
        const std::lock_guard<std::recursive_mutex> held(state_->mutex);
        state_->Current();
        return state_->problems.Whole();
    }

    std::string LockFileNotOpened() const override {
        const std::lock_guard<std::recursive_mutex> held(state_->mutex);
        return state_->lockNotOpened.string();
    }

    bool WaitingForLock() const override {
        const std::lock_guard<std::recursive_mutex> held(state_->mutex);
        return state_->waitingForLock;
    }

    ProfileUnstored StorePending(std::chrono::milliseconds wait) override {
        ProfileUnstored left;
        {
            std::unique_lock<std::recursive_mutex> held(state_->mutex);
            const auto until = std::chrono::steady_clock::now() + wait;
            state_->WaitForLockThread(held, until);
            if (state_->unstored.empty()) return {};
            StoreResult result = StoreResult::LockHeld;
            if (!state_->waitingForLock) {
                const auto now = std::chrono::steady_clock::now();
                result = Store(std::chrono::duration_cast<std::chrono::milliseconds>(
                    until > now ? until - now : std::chrono::steady_clock::duration::zero()));
            }
            if (state_->unstored.empty()) return {};
            left.cause = result == StoreResult::LockHeld     ? ProfileUnstored::Cause::LockHeld
                         : result == StoreResult::FileUnread ? ProfileUnstored::Cause::FileUnread
                                                             : ProfileUnstored::Cause::Failed;
            // A write that failed told it; a file not read was told by the read that found it.
            left.told = result == StoreResult::Failed       ? told_
                        : result == StoreResult::FileUnread ? state_->toldFinding.contains(std::string())
                                                            : false;
            // Values the file holds as written (another program stored the same) are no loss.
            const std::optional<std::string> disk = ReadWholeFile(state_->file);
            const IniText onDisk(disk ? std::string_view(*disk) : std::string_view());
            for (const Pending& pending : state_->unstored) {
                for (const auto& [section, entry, value] : pending.written) {
                    if (onDisk.Find(section, entry) == value) continue;
                    std::string name = "[" + Shown(section) + "] " + Shown(entry);
                    if (std::find(left.settings.begin(), left.settings.end(), name) == left.settings.end())
                        left.settings.push_back(std::move(name));
                }
            }
        }
        TellNoLocks();
        return left;
    }

    bool Update(ProfileChange change) override {
        return Written(Pending{std::move(change), {}});
    }

private:
    /// A value written: stored at once, or when the hold ends.
    bool Written(std::string section, std::string entry, std::string value) {
        return Written(Pending{{}, {Value(std::move(section), std::move(entry), std::move(value))}});
    }

    /// A value written or a change made: stored at once, or when the hold ends.
    bool Written(Pending pending) {
        bool tell = false;
        StoreResult result = StoreResult::Stored;
        {
            const std::lock_guard<std::recursive_mutex> held(state_->mutex);
            state_->Current();
            Apply(pending, *state_->text);
            state_->unstored.push_back(std::move(pending));
            if (holds_ > 0) return true;
            // A value the file already holds, with nothing else waiting, needs no store (nor the
            // lock another program may hold).
            if (state_->unstored.size() == 1 && !state_->unstored[0].change && state_->diskBytes) {
                const auto& [section, entry, value] = state_->unstored[0].written.front();
                if (IniText(*state_->diskBytes).Find(section, entry) == value) {
                    state_->unstored.clear();
                    return true;
                }
            }
            result = Store(kProfileLockTry);
            // Told once for each run of writes that fail, not once for each value. A file that
            // could not be read was told as such; values that wait for the lock are stored when
            // it is free.
            const bool failed = result == StoreResult::Failed;
            tell = failed && !told_;
            told_ = failed;
        }
        TellNoLocks();
        if (tell && notStored_) notStored_();
        return result == StoreResult::Stored || result == StoreResult::LockHeld;
    }

    /// Stores the values not yet stored into the file as it stands now, under the file's lock
    /// (waited for at most wait; not at all while a thread already waits for it). What it could
    /// not store stays unstored, so that the next write or the end of the next hold tries again.
    StoreResult Store(std::chrono::milliseconds wait) {
        if (state_->waitingForLock) return StoreResult::LockHeld;
        std::optional<std::filesystem::path> target = state_->StoredFile();
        if (!target) return StoreResult::FileUnread;
        std::optional<FileLock> lock;
        // Where a link leads is read again under the lock: the lock of the file it led to before
        // keeps no store into the file it leads to now.
        for (;;) {
            FileLock::Outcome outcome = FileLock::Outcome::NotOpened;
            lock = FileLock::Take(*target, wait, &outcome);
            if (outcome == FileLock::Outcome::Busy) {
                WaitForLockAndStore(state_, *target);
                return StoreResult::LockHeld;
            }
            if (!lock) {
                // A lock file that is there and could not be opened is at fault (another user's),
                // not the folder, where it could not be made.
                std::error_code ec;
                const std::filesystem::path lockFile = FileLock::LockPath(*target);
                const bool there =
                    std::filesystem::symlink_status(lockFile, ec).type() != std::filesystem::file_type::not_found;
                state_->lockNotOpened = !ec && there ? lockFile : std::filesystem::path();
                return StoreResult::Failed;
            }
            state_->lockNotOpened.clear();
            std::optional<std::filesystem::path> now = state_->StoredFile();
            if (!now) return StoreResult::FileUnread;
            if (*now == *target) break;
            target = std::move(now);
        }
        if (!lock->HoldsLock() && !state_->noLocks) {
            state_->noLocks = true;
            noLocksToTell_ = true;
        }
        return state_->WriteLocked(*target);
    }

    /// Tells once that the file system takes no locks (outside the state's lock: the owner may
    /// show a window).
    void TellNoLocks() {
        if (!noLocksToTell_) return;
        noLocksToTell_ = false;
        if (notLocked_) notLocked_();
    }

    std::shared_ptr<IniFileState> state_;
    std::function<void()> notStored_;
    std::function<void()> notLocked_;
    int holds_ = 0;
    /// Whether the last store failed (and was told).
    bool told_ = false;
    bool noLocksToTell_ = false;
};

}  // namespace

std::string UserProfilePath(std::string_view program) {
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return (base / "TAVRIN" / (std::string(program) + ".ini")).string();
}

std::unique_ptr<Profile> OpenUserProfile(std::string_view program, std::function<void()> notStored,
                                         std::function<void(const ProfileReadProblems&)> notRead,
                                         std::function<void()> notLocked) {
    return std::make_unique<IniProfile>(UserProfilePath(program), std::move(notStored), std::move(notRead),
                                        std::move(notLocked));
}

}  // namespace kx
