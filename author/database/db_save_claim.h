// The names of page files that a running DB save has taken, told to every other save's clean-up
// by a file of the DB folder that the save holds locked while it runs. A clean-up removes page
// files no row names only once they are old; their age alone cannot tell a save that was held up
// (or that runs on a computer whose clock is behind) from one that ended long ago, and the lock
// can: the system lets it go when the save's program ends, however it ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kx {

/// The claim file of one save: ".kxsave-" and sixteen hexadecimal digits, in the DB folder,
/// holding the names the save took, one a line, each written (and flushed) before its file is
/// made, and a name given up again on a line "-" + the name. It is made at the first name, held under an exclusive lock (flock) for the object's
/// life and removed when the object goes.
class DbSaveClaim {
public:
    /// folder: the DB folder as its setting gives it (a path text).
    explicit DbSaveClaim(std::string folder);
    ~DbSaveClaim();
    DbSaveClaim(const DbSaveClaim&) = delete;
    DbSaveClaim& operator=(const DbSaveClaim&) = delete;

    /// Records name (a file name of the folder) as this save's, before the save makes the file.
    /// 0, or the system's error code when the claim file cannot be made or written. In a folder
    /// that takes no lock nothing is claimed and the clean-ups go by age alone.
    int Claim(const std::string& name);
    /// Gives name up again: its file was another's (the save could not make it).
    void Unclaim(const std::string& name);

private:
    std::string m_folder;
    std::string m_path;  ///< the claim file's path text; empty until it is made
    int m_fd = -1;
    bool m_unlockable = false;  ///< the folder takes no lock: nothing is claimed
};

/// What the claim files of a folder tell a clean-up.
struct DbSaveClaims {
    /// The names that running saves took.
    std::vector<std::string> claimed;
    /// Claim files whose save is over, to be removed once as old as unnamed page files.
    std::vector<std::string> over;
    /// Some claim file could neither be found over nor read: no page file can be taken as free.
    bool unknown = false;
};

/// Whether name is the name of a claim file.
[[nodiscard]] bool IsSaveClaimFileName(const std::string& name);

/// The claim files of folder (a path text), each tried for its lock without waiting: held, its
/// names are claimed; free, its save is over.
[[nodiscard]] DbSaveClaims ReadSaveClaims(const std::string& folder);

}  // namespace kx
