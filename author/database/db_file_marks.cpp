#include "database/db_file_marks.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>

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
    if (in.bad() || bytes.size() != mark.size) return std::nullopt;
    // Never 0, which stands for bytes not read.
    mark.digest = std::hash<std::string>{}(bytes) | 1U;
    return mark;
}

std::string MarkText(const std::optional<DbFileMark>& mark) {
    if (!mark) return "-";
    return std::to_string(mark->device) + ":" + std::to_string(mark->inode) + ":" + std::to_string(mark->size);
}

}  // namespace kx
