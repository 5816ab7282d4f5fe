#include "path/file_rights.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace kx {
namespace {

/// Whether error says that the file system keeps no ACLs.
bool NoAcls(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

/// The permissions of the entry of tag in acl (none where it has none).
acl_permset_t PermsetOf(acl_t acl, acl_tag_t wanted) {
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_permset_t permset = nullptr;
        if (::acl_get_tag_type(entry, &tag) == 0 && tag == wanted && ::acl_get_permset(entry, &permset) == 0) {
            return permset;
        }
    }
    return nullptr;
}

/// Gives the entry of the file's own group in acl the permissions of everyone else's.
int GroupAsOthers(acl_t acl) {
    acl_permset_t group = PermsetOf(acl, ACL_GROUP_OBJ);
    acl_permset_t others = PermsetOf(acl, ACL_OTHER);
    if (group == nullptr || others == nullptr) return EINVAL;
    if (::acl_clear_perms(group) != 0) return errno;
    for (const acl_perm_t perm : {ACL_READ, ACL_WRITE, ACL_EXECUTE}) {
        if (::acl_get_perm(others, perm) == 1 && ::acl_add_perm(group, perm) != 0) return errno;
    }
    return 0;
}

}  // namespace

std::optional<FileRights> FileRights::OfReplaced(const std::filesystem::path& path) {
    return OfReplacedAt(AT_FDCWD, path.string());
}

std::optional<FileRights> FileRights::OfReplacedAt(int folder, const std::string& path) {
    // The name itself, held while its facts are read: what a colleague puts under it meanwhile
    // is not what the facts are of.
    const int fd = ::openat(folder, path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || LooksLikePlaceholder(info)) {
        ::close(fd);
        return std::nullopt;
    }
    FileRights rights;
    rights.m_mode = info.st_mode & 0777;
    rights.m_group = info.st_gid;
    // A descriptor that only names its file gives no ACL itself; its entry in /proc does. Without
    // /proc the name is asked (in its folder), which was a regular file the moment before.
    const std::string held = "/proc/self/fd/" + std::to_string(fd);
    rights.m_acl = ::acl_get_file(held.c_str(), ACL_TYPE_ACCESS);
    if (rights.m_acl == nullptr && errno == ENOENT) {
        const std::string named = folder == AT_FDCWD || path.starts_with('/')
                                      ? path
                                      : "/proc/self/fd/" + std::to_string(folder) + "/" + path;
        rights.m_acl = ::acl_get_file(named.c_str(), ACL_TYPE_ACCESS);
    }
    // An ACL that cannot be read (for a cause other than a file system without ACLs) gives way
    // to the file's permission bits alone, never to the wider rights of a new file.
    ::close(fd);
    return rights;
}

std::optional<FileRights> FileRights::OfNewFile(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::nullopt;
    FileRights rights;
    rights.m_mode = info.st_mode & 0777;
    rights.m_acl = ::acl_get_fd(fd);
    if (rights.m_acl == nullptr && !NoAcls(errno)) return std::nullopt;
    return rights;
}

FileRights::~FileRights() {
    if (m_acl != nullptr) ::acl_free(m_acl);
}

FileRights::FileRights(FileRights&& other) noexcept
    : m_mode(other.m_mode), m_group(other.m_group), m_acl(std::exchange(other.m_acl, nullptr)) {}

FileRights& FileRights::operator=(FileRights&& other) noexcept {
    if (this != &other) {
        if (m_acl != nullptr) ::acl_free(m_acl);
        m_mode = other.m_mode;
        m_group = other.m_group;
        m_acl = std::exchange(other.m_acl, nullptr);
    }
    return *this;
}

int FileRights::GiveTo(int fd) const {
    bool groupKept = true;
    if (m_group) {
        struct stat own {};
        if (::fstat(fd, &own) != 0) return errno;
        groupKept = own.st_gid == *m_group || ::fchown(fd, static_cast<uid_t>(-1), *m_group) == 0;
    }
    if (m_acl != nullptr) {
        acl_t acl = ::acl_dup(m_acl);
        if (acl == nullptr) return errno;
        int error = groupKept ? 0 : GroupAsOthers(acl);
        if (error == 0 && ::acl_set_fd(fd, acl) != 0) error = errno;
        ::acl_free(acl);
        if (error == 0) return 0;
        // Where the file keeps no ACL, permission bits that say all the ACL says will do.
        mode_t bits = 0;
        if (!NoAcls(error) || ::acl_equiv_mode(m_acl, &bits) != 0) return error;
    }
    // A file system that keeps no permissions may refuse them: the file then stays as it was
    // made, the author's alone, which hands no one more.
    const mode_t mode = groupKept ? m_mode : (m_mode & ~static_cast<mode_t>(070)) | ((m_mode & 07) << 3);
    (void)::fchmod(fd, mode);
    return 0;
}

}  // namespace kx
