// Which file system a folder is on, told as it stays when the same disk or share is mounted
// again (new device numbers, a new mount) and changes when another file system stands there:
// a share unmounted leaves its bare mount point on the disk below, another one mounted over it.
#pragma once

#include <string>

namespace kx {

/// The file system of the folder (or file) open as fd (a descriptor; O_PATH ones too): its type
/// and its source as the system's table of mounts names them ("cifs //server/team"); empty where
/// it cannot be told.
[[nodiscard]] std::string MountOfOpen(int fd);

}  // namespace kx
