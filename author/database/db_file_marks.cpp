/*
 * Identifies files by what lstat and their bytes tell. MarkOfFile gives a mark to compare in
 * memory, while PageFileMark and PageFileStamp give texts, the first from a digest of the bytes
 * and the second from the file's status alone. Since lstat does not follow links, a symbolic link
 * has no digest, even when it leads to a plain file.
 */
#include "database/db_file_marks.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "path/content_digest.h"
#include "path/path_codec.h"

namespace kx {

std::optional<DbFileMark> MarkOfFile(const std::string& path, bool readBytes) {
    const std::filesystem::path native = NativePath(path);
    struct stat status {};
    if (::lstat(native.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    DbFileMark mark{.device = static_cast<std::uint64_t>(status.st_dev),
                    .inode = static_cast<std::uint64_t>(status.st_ino),
                    .size = static_cast<std::uint64_t>(status.st_size),
                    .digest = 0};
    if (!readBytes) return mark;
    std::ifstream in(native, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A size other than the one lstat gave means the file changed between the look and the read,
    // so size and digest would not belong together.
    if (in.bad() || bytes.size() != mark.size) return std::nullopt;
    // Never 0, which stands for bytes not read.
    mark.digest = std::hash<std::string>{}(bytes) | 1U;
    return mark;
}

std::optional<std::string> ContentDigest(const std::string& path) {
    const std::filesystem::path native = NativePath(path);
    struct stat status {};
    if (::lstat(native.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return FileContentDigest(native);
}

// The second lstat only tells absent from unreadable after the digest has failed; an error other
// than ENOENT counts as unreadable.
std::string PageFileMark(const std::string& path) {
    if (std::optional<std::string> digest = ContentDigest(path)) return *std::move(digest);
    struct stat status {};
    if (::lstat(NativePath(path).c_str(), &status) != 0 && errno == ENOENT) return std::string(kNoPageFileMark);
    return std::string(kUnreadablePageFileMark);
}

// Inode 12 and 300 bytes give a text that starts with "12:300:", followed by the two times.
std::string PageFileStamp(const std::string& path) {
    struct stat status {};
    if (::lstat(NativePath(path).c_str(), &status) != 0) {
        return std::string(errno == ENOENT ? kNoPageFileMark : kUnreadablePageFileMark);
    }
    return std::to_string(status.st_ino) + ":" + std::to_string(status.st_size) + ":" +
           std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec) + ":" +
           std::to_string(status.st_ctim.tv_sec) + "." + std::to_string(status.st_ctim.tv_nsec);
}

}  // namespace kx
