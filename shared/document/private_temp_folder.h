// A folder of the running program for its temporary files, and files made there without races.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kx {

/// A folder under the system's temporary folder that only this user can enter (mode 0700),
/// made on first use with a name nobody else can have taken, and removed with everything in
/// it by Remove() or the destructor. When it cannot be made, Folder() answers an empty path and
/// every later call tries again. Its name tells it as a program's folder (see
/// OwnedFolderPattern) and its lock file, held locked for as long as it lives, that its program
/// runs; making it first removes the folders of the same prefix whose programs are gone.
class PrivateTempFolder {
public:
    /// prefix begins the folder's name; the process id and six random characters follow it.
    explicit PrivateTempFolder(std::string prefix) : prefix_(std::move(prefix)) {}
    ~PrivateTempFolder() { Remove(); }
    PrivateTempFolder(const PrivateTempFolder&) = delete;
    PrivateTempFolder& operator=(const PrivateTempFolder&) = delete;

    /// The folder, made now when it does not exist yet; empty when it cannot be made.
    const std::filesystem::path& Folder();
    /// True once the folder was made (and not removed since).
    [[nodiscard]] bool Exists() const { return !folder_.empty(); }
    /// Removes the folder and its contents; nothing when it was never made. Failures are
    /// ignored (a file that cannot be removed stays).
    void Remove();

    /// Makes a new empty file in folder, named prefix + six random characters + suffix,
    /// failing rather than opening a file that exists (O_EXCL), with mode 0600. Returns its
    /// path, or an empty path when no such file could be made.
    [[nodiscard]] static std::filesystem::path CreateUniqueFile(const std::filesystem::path& folder,
                                                                std::string_view prefix,
                                                                std::string_view suffix);

private:
    std::string prefix_;
    std::filesystem::path folder_;
    int lock_ = -1;  ///< holds the folder's lock file locked
};

}  // namespace kx
