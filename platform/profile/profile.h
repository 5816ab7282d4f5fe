// The program's settings store: integers and strings by section and value name.
#pragma once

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

/// Settings of one program by section and value name (names and string values in CP932).
/// Reads never fail: a missing value gives the caller's default.
class Profile {
public:
    virtual ~Profile() = default;

    [[nodiscard]] virtual bool HasValue(std::string_view section, std::string_view entry) const = 0;
    [[nodiscard]] virtual int GetInt(std::string_view section, std::string_view entry, int defaultValue) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view section, std::string_view entry,
                                                std::string_view defaultValue) const = 0;
    /// Both writers return false when the value could not be stored.
    virtual bool WriteInt(std::string_view section, std::string_view entry, int value) = 0;
    virtual bool WriteString(std::string_view section, std::string_view entry, std::string_view value) = 0;

    /// The integer value, or defaultValue written back and returned when the value is missing.
    int GetIntWritingDefault(std::string_view section, std::string_view entry, int defaultValue);

    /// From here until the matching ReleaseWrites, writes are kept in memory and stored together
    /// then (the many defaults written while the program starts); holds nest. A store that keeps
    /// nothing on disk has nothing to hold.
    virtual void HoldWrites() {}
    /// Ends a hold; the last one stores what was written meanwhile. False when that failed: the
    /// values then stay unstored, and the next write or the end of the next hold stores them.
    virtual bool ReleaseWrites() { return true; }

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
/// The file may be written by several programs at once: each store takes a lock beside it
/// ("<file>.lock"), reads the file as it stands, changes its own values and puts the new file
/// in place in one step (written and flushed under another name, then renamed over the old
/// one), so that every read sees the whole old file or the whole new one.
[[nodiscard]] std::unique_ptr<Profile> OpenUserProfile(
    std::string_view program, std::function<void()> notStored = {},
    std::function<void(const ProfileReadProblems&)> notRead = {});
/// The file OpenUserProfile uses.
[[nodiscard]] std::string UserProfilePath(std::string_view program);

}  // namespace kx
