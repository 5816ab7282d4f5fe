// The program's settings store: integers and strings by section and value name.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {

/// What could not be read of a settings file: the whole file, or some of its lines (numbered
/// from 1), and the lines that were read as code page 932 rather than UTF-8.
struct ProfileReadProblems {
    bool fileUnread = false;
    std::vector<int> unreadLines;
    std::vector<int> cp932Lines;

    [[nodiscard]] bool Any() const { return fileUnread || !unreadLines.empty() || !cp932Lines.empty(); }
    /// Whether every setting could be read (lines read as code page 932 were).
    [[nodiscard]] bool Whole() const { return !fileUnread && unreadLines.empty(); }
    bool operator==(const ProfileReadProblems&) const = default;
};

/// What was written and is not stored yet when a program ends, and why.
struct ProfileUnstored {
    enum class Cause {
        None,        ///< everything is stored
        LockHeld,    ///< another program is writing the settings (it holds their lock)
        FileUnread,  ///< the file could not be read, so it is never written over (told as such)
        Failed,      ///< the file could not be written
    };
    Cause cause = Cause::None;
    /// Whether the cause was told when a write or a read met it (a store the profile's own
    /// thread tried once the lock was free met it unseen).
    bool told = false;
    /// Each setting not stored, once: "[section] entry" (UTF-8).
    std::vector<std::string> settings;
    /// The files that keep those settings (UTF-8 path texts), an empty text standing for the
    /// program's settings file; none: the program's settings file alone.
    std::vector<std::string> files;
    /// What the messages call those settings (UTF-8); empty: the program's settings.
    std::string kind;
};

/// How long a store waits for the lock that another program holds while it stores (its store
/// lasts milliseconds). Past it the values wait in memory (reads see them) until the lock is
/// free, and no store waits again meanwhile: so a command waits at most this once.
inline constexpr std::chrono::milliseconds kProfileLockTry{50};
/// How long a program that ends waits for values that wait for the lock, before it tells which
/// were not stored.
inline constexpr std::chrono::milliseconds kProfileEndWait{2000};

/// Writes that another program's lock may keep waiting in memory: stored as soon as it is free,
/// and named at the end when they never were.
class PendingStore {
public:
    virtual ~PendingStore() = default;
    /// Whether written values wait for the lock another program holds (they are stored as soon
    /// as it is free).
    [[nodiscard]] virtual bool WaitingForLock() const { return false; }
    /// Stores what was written and is not stored yet, waiting at most wait for the lock; says
    /// what is still not stored then. For the end of the program.
    virtual ProfileUnstored StorePending(std::chrono::milliseconds wait) {
        static_cast<void>(wait);
        return {};
    }
};

/// Several stores whose waiting writes are stored and named together at the end (the program's
/// settings and the batch-save settings, say): it waits while any of them waits, and names what
/// each could not store. Holds the stores by reference.
class PendingStores final : public PendingStore {
public:
    explicit PendingStores(std::vector<PendingStore*> stores) : stores_(std::move(stores)) {}
    [[nodiscard]] bool WaitingForLock() const override;
    /// What the stores left, together: a write another program's lock keeps is named before one
    /// whose failure was told already (which the end tells no more).
    ProfileUnstored StorePending(std::chrono::milliseconds wait) override;

private:
    std::vector<PendingStore*> stores_;
};

/// The settings as a change made under the settings' lock sees them (see Profile::Update): as
/// the file holds them at that moment, with the values not yet stored over them.
class ProfileValues {
public:
    virtual ~ProfileValues() = default;
    [[nodiscard]] virtual bool HasValue(std::string_view section, std::string_view entry) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view section, std::string_view entry,
                                                std::string_view defaultValue) const = 0;
    virtual void WriteString(std::string_view section, std::string_view entry, std::string_view value) = 0;
};

/// A change of some values that depends on what the settings hold when it is stored (a list
/// that another program may have changed meanwhile). It may be called more than once: again at
/// each read until it is stored, and at the store, each time with the values as they stand then.
using ProfileChange = std::function<void(ProfileValues&)>;

/// Settings of one program by section and value name (names and string values in CP932).
/// Reads never fail: a missing value gives the caller's default.
class Profile : public PendingStore {
public:
    virtual ~Profile() = default;

    [[nodiscard]] virtual bool HasValue(std::string_view section, std::string_view entry) const = 0;
    [[nodiscard]] virtual int GetInt(std::string_view section, std::string_view entry, int defaultValue) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view section, std::string_view entry,
                                                std::string_view defaultValue) const = 0;
    /// Both writers return false when the value could not be stored.
    virtual bool WriteInt(std::string_view section, std::string_view entry, int value) = 0;
    virtual bool WriteString(std::string_view section, std::string_view entry, std::string_view value) = 0;

    /// Makes change against the values as they stand when it is stored, and stores what it wrote
    /// in that same store, under the settings' lock: what another program stored just before is
    /// what change sees, and nothing it stores after is written over. Reads see the change at
    /// once. change runs under the profile's own lock and must not use the profile; it may run on
    /// the profile's thread that waits for another program's lock. False as for WriteString.
    virtual bool Update(ProfileChange change);

    /// The integer value, or defaultValue written back and returned when the value is missing.
    int GetIntWritingDefault(std::string_view section, std::string_view entry, int defaultValue);

    /// From here until the matching ReleaseWrites, writes are kept in memory and stored together
    /// then (the many defaults written while the program starts); holds nest. A store that keeps
    /// nothing on disk has nothing to hold.
    virtual void HoldWrites() {}
    /// Ends a hold; the last one stores what was written meanwhile. False when that failed: the
    /// values then stay unstored, and the next write or the end of the next hold stores them. A
    /// file that could not be read is no failure here: the read that found it told it.
    virtual bool ReleaseWrites() { return true; }

    /// Marks a setting that guards a connection: a value of it that is none of written (the
    /// values the program writes; blanks around them allowed) counts as a line not read, so that
    /// the guard takes its safe side and the author is told. An empty entry marks every entry of
    /// section.
    virtual void GuardSetting(std::string_view section, std::string_view entry, std::vector<std::string> written) {
        static_cast<void>(section), static_cast<void>(entry), static_cast<void>(written);
    }

    /// The lock file that the last store could not open (another user's, say), which kept it
    /// from storing; empty when that was not the cause.
    [[nodiscard]] virtual std::string LockFileNotOpened() const { return {}; }

    /// Whether every stored setting could be read just now. When not, a missing value may be
    /// one that could not be read: a setting that guards a connection takes its safe side.
    [[nodiscard]] virtual bool ReadWhole() const { return true; }
};

/// Holds the writes of a profile for its lifetime (see Profile::HoldWrites). When what was
/// written meanwhile cannot be stored at the end, notStored is called (the values stay unstored
/// and the next write tries again).
class ProfileWriteHold {
public:
    explicit ProfileWriteHold(Profile& profile, std::function<void()> notStored = {})
        : profile_(profile), notStored_(std::move(notStored)) {
        profile_.HoldWrites();
    }
    ~ProfileWriteHold() {
        if (!profile_.ReleaseWrites() && notStored_) notStored_();
    }
    ProfileWriteHold(const ProfileWriteHold&) = delete;
    ProfileWriteHold& operator=(const ProfileWriteHold&) = delete;

private:
    Profile& profile_;
    std::function<void()> notStored_;
};

/// The profile of `program` kept in $XDG_CONFIG_HOME/TAVRIN/<program>.ini (~/.config when the
/// variable is unset); the folder is created on the first write.
/// notStored is called when a write outside a hold cannot store the file: once for the first of
/// a run of such writes (the values stay unstored; each later write tries again, and a stored
/// write ends the run). notRead is called when a read finds that the file, or some of its lines,
/// could not be read, or were read as code page 932: once for each new finding (a file edited
/// again may bring another), from inside the read, so that a window should tell it later.
///
/// notLocked is called once when a store finds that the file system takes no locks: the
/// values are stored as before, but two programs storing at once may lose one's values.
///
/// The file may be written by several programs at once: each store takes a lock beside the file
/// it writes (the one a link leads to: "<file>.lock"), reads the file as it stands, changes its
/// own values and puts the new file in place in one step (written and flushed under another
/// name, then renamed over the old one), so that every read sees the whole old file or the whole
/// new one. A lock another program holds for longer than kProfileLockTry is waited for on a
/// thread of the profile's own; the values wait in memory meanwhile (see StorePending). A link
/// that leads to no file is a file that cannot be read: told, and never written over.
[[nodiscard]] std::unique_ptr<Profile> OpenUserProfile(
    std::string_view program, std::function<void()> notStored = {},
    std::function<void(const ProfileReadProblems&)> notRead = {}, std::function<void()> notLocked = {});
/// The file OpenUserProfile uses.
[[nodiscard]] std::string UserProfilePath(std::string_view program);

}  // namespace kx
