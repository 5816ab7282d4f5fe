#include "path/folder_mount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kx {
namespace {

/// The fields of a line of /proc/self/mountinfo before its " - " and after it.
struct MountLine {
    std::vector<std::string> head;
    std::vector<std::string> tail;
};

MountLine Split(const std::string& line) {
    MountLine fields;
    std::istringstream words(line);
    bool afterDash = false;
    for (std::string word; words >> word;) {
        if (!afterDash && word == "-") {
            afterDash = true;
        } else {
            (afterDash ? fields.tail : fields.head).push_back(word);
        }
    }
    return fields;
}

}  // namespace

std::string MountOfOpen(int fd) {
    struct statx facts {};
    if (fd < 0 || ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_MNT_ID, &facts) != 0) return {};
    // The mount by its number where the system tells it, else the first mount of the device.
    const bool byId = (facts.stx_mask & STATX_MNT_ID) != 0;
    const std::string id = std::to_string(facts.stx_mnt_id);
    const std::string device = std::to_string(facts.stx_dev_major) + ":" + std::to_string(facts.stx_dev_minor);
    std::ifstream table("/proc/self/mountinfo");
    for (std::string line; std::getline(table, line);) {
        const MountLine fields = Split(line);
        if (fields.head.size() < 5 || fields.tail.size() < 2) continue;
        if (byId ? fields.head[0] != id : fields.head[2] != device) continue;
        // The folder of its file system that stands at the mount point (the fourth field): "/" for
        // a whole disk or share, the folder bound there for a bind mount.
        return fields.tail[0] + " " + fields.tail[1] + " " + fields.head[3];
    }
    return {};
}

}  // namespace kx
