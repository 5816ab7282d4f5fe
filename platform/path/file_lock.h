// A lock beside a file that serialises the read-change-write of that file across processes.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

namespace kx {

/// Holds an exclusive lock (flock) on "<file>.lock" beside a file for its lifetime. Every program
/// that reads a file, changes it and writes it back takes this lock around the three steps, so
/// that no change of another program is lost in between. The lock goes with the process: a
/// program that is killed holds nothing.
class FileLock {
public:
    /// How long a lock another program holds is waited for: it holds it for one store only.
    static constexpr std::chrono::milliseconds kWait{5000};

    /// The lock of file, made beside it when missing (its folder too); nothing when it could not
    /// be made or another program held it for longer than wait.
    [[nodiscard]] static std::optional<FileLock> Take(const std::filesystem::path& file,
                                                      std::chrono::milliseconds wait = kWait);
    /// The lock file that serves file.
    [[nodiscard]] static std::filesystem::path LockPath(const std::filesystem::path& file);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    explicit FileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace kx
