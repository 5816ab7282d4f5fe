// The files of one save into a folder of this computer, written under names of the save's own
// until every one is there, then given their names, the page last.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

class FileRights;

/// How the files of a save took their names.
struct StagedOutcome {
    bool done = false;
    std::string failedName;  ///< the file that could not take its name; empty when none
    int error = 0;           ///< why it could not (EEXIST: another program took the name)
    /// failedName was to be written into in place (see CStagedOutput): the disk had no room for
    /// its new contents (it is as it was), or its write failed (cutShort).
    bool inPlace = false;
    /// failedName was being written into in place when that failed: it holds the start of its new
    /// contents only.
    bool cutShort = false;
    /// The files of the folder that had taken their new contents when the save stopped.
    std::vector<std::string> replaced;
    /// The new names the save made before it stopped. They stay: a save of another program into
    /// the folder may have found its very bytes there and taken the file as its own already.
    std::vector<std::string> placed;
    /// Files of the save's own that could not be removed.
    std::vector<std::string> leftOver;
    /// failedName is another account's file (owner) that the author may not write: it is never
    /// replaced (error EACCES).
    bool othersFile = false;
    uid_t owner = 0;
    /// failedName could not take its name because the file the save wrote for it no longer bore
    /// the save's own name (another program moved it away, or put a link in its place): nothing
    /// took its place (error stays 0: no call of the system failed).
    bool moved = false;
    /// failedName, to be written into in place, was locked by another program for the whole
    /// wait (error EBUSY), or the author gave the wait up (error ECANCELED): it is as it was.
    bool busy = false;
    /// failedName was written into in place, but then no longer held the bytes written (another
    /// program saved or wrote it meanwhile; error EIO).
    bool changedMeanwhile = false;
};

/// The files of one save into a local folder: each is written first under a name of the save's
/// own beside its place (PartFileName), where no page sees it, made for the author alone and
/// held locked while the save lives; only once all are there does each take its name (Commit):
/// every file is given its rights (FileRights: those of the regular file it replaces, else those
/// of a new file of the folder) and put on the disk, then the folder; the new names first, with
/// the no-replace rename, so that a name another program took meanwhile is never replaced; then
/// the files that replace others, as ReplaceFile does: the author's own by a rename, another
/// user's that the author may write by a write into that file in place, which keeps its owner,
/// rights and other names, once the disk has made room for its new contents; the page last.
/// Another user's file that the author may not write stops the save before any file takes its
/// name. A save that stops before, fails, or is dropped removes only its
/// own files; a stop while the names are taken is told by the outcome (a stop during a write in
/// place leaves that file cut short).
class CStagedOutput {
public:
    /// A save into folder (CP932 path text).
    explicit CStagedOutput(std::string_view folder);
    /// Removes the files of the save's own that did not take their names.
    ~CStagedOutput();
    CStagedOutput(const CStagedOutput&) = delete;
    CStagedOutput& operator=(const CStagedOutput&) = delete;

    /// True when target (CP932 path text) is a file of the save's folder.
    [[nodiscard]] bool Holds(std::string_view target) const;
    /// The path (CP932 path text) to write the file that is to be target to: a new name of the
    /// save's own. The file target replaces the folder's file when the folder holds one now;
    /// otherwise it takes a name that is still free at Commit, or none.
    [[nodiscard]] std::string PathFor(std::string_view target);
    /// Copies source into a new file of the save's own for target. Without replace, target must
    /// be free, now and at Commit (EEXIST): a name taken now is noted as the save's lost name
    /// (LostName), which the save tells. 0 or the errno of the failure.
    [[nodiscard]] int Copy(const std::filesystem::path& source, std::string_view target, bool replace);
    /// The name of the first file whose Copy found the free name it was to take taken since
    /// (another program's file, or a link); empty when none was.
    [[nodiscard]] const std::string& LostName() const { return m_lostName; }
    /// Gives each file written its name, the file that is to be last (the page) last. A file
    /// that replaces one holding its very bytes leaves that one as it was. When one cannot take
    /// its name, no file after it does; the new names made stay (see StagedOutcome::placed).
    [[nodiscard]] StagedOutcome Commit(std::string_view last);

    /// The files of folder (CP932 path text) that saves ended before their files took their names
    /// left under names of their own: those no save holds now. Sorted; empty when there are none.
    [[nodiscard]] static std::vector<std::string> LeftByEndedSaves(std::string_view folder);
    /// The files of folder that saves of other users wrote under names of their own, or made as
    /// placeholders of a name (LooksLikePlaceholder), which this process may not open to tell
    /// whether those saves still hold them. Sorted; empty when there are none.
    [[nodiscard]] static std::vector<std::string> OfOthersSaves(std::string_view folder);

private:
    struct File {
        std::string name;       ///< its name in the folder
        std::string temporary;  ///< the name it is written under
        bool replaces = false;  ///< the folder held a file of its name
        bool written = false;   ///< its temporary file may exist
        bool named = false;     ///< it took its name
        bool unchanged = false; ///< the folder's file holds its very bytes: it stays as it is
        int held = -1;          ///< the temporary file, open and locked while the save lives
    };
    /// The entry of target, its temporary file made anew (a failure is left to the writer's
    /// own open, which tells it). 0 or the errno of the creation.
    int Entry(std::string_view target, bool replaces, File*& entry);
    [[nodiscard]] std::filesystem::path Path(std::string_view name) const;
    /// Gives the files that are to take their names their rights and puts them on the disk,
    /// then the folder. 0, or the errno of the failure, with the file in failedName.
    int Flush(const std::vector<File*>& order, std::string& failedName) const;
    /// The first file of order that replaces another user's file the author may not write, told
    /// before any file takes its name: EACCES, with the file in the outcome's failedName and its
    /// owner; else 0.
    int RefusedReplacement(const std::vector<File*>& order, StagedOutcome& outcome) const;
    /// The rights a new file of the folder takes there: those of an empty file made there as the
    /// author's files are and removed at once. None, with the errno in error, when none could be.
    std::optional<FileRights> RightsOfNewFile(int& error) const;
    /// Removes the temporary files of the files that did not take their names.
    void RemoveOwnFiles(std::vector<std::string>* leftOver);
    /// Closes the files held.
    void Release();

    std::string m_folder;  ///< ends with its separator
    std::vector<File> m_files;
    std::string m_lostName;
};

}  // namespace kx
