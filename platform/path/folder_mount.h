// Which file system a folder is on, told as it stays when the same disk or share is mounted
// again (new device numbers, a new mount) and changes when another file system stands there:
// a share unmounted leaves its bare mount point on the disk below, another one mounted over it;
// a folder bound there (a bind mount) let go, or another folder of the same disk bound in its place.
#pragma once

#include <string>

namespace kx {

/// The file system of the folder (or file) open as fd (a descriptor; O_PATH ones too): its type,
/// its source and the folder of it mounted there, as the system's table of mounts names them
/// ("cifs //server/team /", "ext4 /dev/sda1 /srv/team" for a folder bound); empty where it cannot
/// be told.
[[nodiscard]] std::string MountOfOpen(int fd);

}  // namespace kx
