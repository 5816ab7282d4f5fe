// The rights a file that a save writes takes in a folder others share: those of the file it
// replaces, as far as the author may give them and never more, or those a new file of the
// folder takes there. Every save that replaces a file keeps them by this one rule: the material's
// own save and the Web save alike.
#pragma once

#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace kx {

/// The permissions of a placeholder that a save takes a name with where the file system has no
/// rename that never replaces (RenameWithoutReplacing): writable by its owner alone, readable by
/// nobody, so that no web server serves it as a page; no file of an author's has them and no bytes.
inline constexpr mode_t kPlaceholderMode = S_IWUSR;

/// Whether facts are those of a placeholder of RenameWithoutReplacing, the author's or another's:
/// an empty regular file that only its owner may write and nobody may read. Never a model for
/// the rights of a file.
[[nodiscard]] inline bool LooksLikePlaceholder(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_size == 0 && (info.st_mode & 07777) == kPlaceholderMode;
}

/// The permission bits, the group and the access ACL to give a file of the author's.
class FileRights {
public:
    /// The rights of the file that path names, the name itself (a link is not followed): for a
    /// regular file, its permission bits (never the set-id or sticky bits), its group and its
    /// access ACL (its permission bits alone where the ACL cannot be read). None for anything else: a link, a folder, a device, a placeholder of a save
    /// (LooksLikePlaceholder), a name that is gone.
    [[nodiscard]] static std::optional<FileRights> OfReplaced(const std::filesystem::path& path);
    /// OfReplaced of the name in the folder open as folder (a descriptor; AT_FDCWD for a path).
    [[nodiscard]] static std::optional<FileRights> OfReplacedAt(int folder, const std::string& name);
    /// The rights of the open file fd, without its group: those a file made as it was takes in
    /// its folder (0666 less the umask, or the folder's default ACL).
    [[nodiscard]] static std::optional<FileRights> OfNewFile(int fd);

    ~FileRights();
    FileRights(FileRights&& other) noexcept;
    FileRights& operator=(FileRights&& other) noexcept;
    FileRights(const FileRights&) = delete;
    FileRights& operator=(const FileRights&) = delete;

    /// Gives the rights to the open file fd, the author's: the group first, where the author may
    /// set it; where not, the file keeps the group it has (the folder's), and that group gets what
    /// everyone else gets (its entry of the ACL, or the group bits, those of others): no member
    /// of it has less than an account outside it, nor more than before. The ACL replaces
    /// whatever the file took from its folder, so that no one gains by the folder's default ACL
    /// what the replaced file did not give. 0, or the errno of the failure: an ACL that cannot be
    /// given (the file is then not to take the name). Permission bits that a file system which
    /// keeps none refuses are no failure: the file keeps those it was made with.
    [[nodiscard]] int GiveTo(int fd) const;

private:
    FileRights() = default;

    mode_t m_mode = 0;                   ///< permission bits only
    std::optional<gid_t> m_group;        ///< the group to set, when one is to be
    acl_t m_acl = nullptr;               ///< the access ACL; none where the file system has none
};

}  // namespace kx
