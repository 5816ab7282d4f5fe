// The page files of one DB save in the DB folder. Every page is written under a name that this
// save has taken for itself (created exclusively, so no other save, of this program or another,
// can take it too), which its row takes inside the transaction; the files of the old pages are
// removed only once the commit stands. So the rows always name whole pages of one save: a save
// that dies on the way leaves files that no row names, which a later save of the category
// removes once they are old enough that no save can still be writing them.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/db_file_marks.h"
#include "database/db_save_claim.h"
#include "database/db_material_tables.h"

namespace kx {

/// The page files (".kxa", each with its HTML page ".htm" beside it) that one save writes under
/// the names it takes. What the save leaves unfinished is undone when the object goes: the names
/// taken are removed unless the commit stood or was left in doubt, each only while it is still
/// the file this save made there.
class DbSavePages {
public:
    /// folder: the DB folder as its setting gives it (a path text); onStep:
    /// DbSaveStep::PageWritten and DbSaveStep::FileRemoved (tests only).
    explicit DbSavePages(std::string folder, std::function<void(DbSaveStep)> onStep = {});
    ~DbSavePages();
    DbSavePages(const DbSavePages&) = delete;
    DbSavePages& operator=(const DbSavePages&) = delete;

    /// Takes the next name, for the page indexNo of category code: the name of
    /// CDbMaterialTables::MakeDetailFileName ("kxa_rand_1_1_<code>_<indexNo>.kxa") unless it or
    /// its ".htm" is one of taken (compared without regard to case) or a file of the folder, else
    /// the same name with "_" and eight hexadecimal digits chosen at random before the extension.
    /// Both files are created empty, each only if it is not there (O_EXCL), and belong to this
    /// save from then on. False, with the system's error code, when the folder takes no file.
    bool TakeName(std::string_view code, int indexNo, const std::vector<std::string>& taken, int& error);
    /// The path text of the next page file to write (empty when every name is used); its HTML
    /// page goes beside it with the extension ".htm".
    std::string AddPage();
    /// The writer has written the last page of AddPage whole, HTML page included: its two files
    /// are marked as they stand (MarkOfFile with their bytes).
    void PageWritten();
    /// Under the save's lock, right before its commit: the first file of the names taken (page
    /// file or HTML page) that is no longer the file this save made and wrote there (removed,
    /// replaced or changed meanwhile, by another program or by hand); empty when every one is.
    [[nodiscard]] std::string FirstFileNotAsWritten() const;
    [[nodiscard]] std::size_t PageCount() const { return m_added; }
    /// The page files (".kxa") of the names taken, in the order taken.
    [[nodiscard]] const std::vector<std::string>& Names() const { return m_names; }

    /// After a commit that failed: whether the rows took the pages is not known for certain, so
    /// the files stay; a later save removes them when no row names them and they are old.
    void Keep() { m_kept = true; }
    /// Once the commit stands: removes each of removable (file names of the DB folder) that is
    /// there; a name that is not one plain file name is never removed and is listed. Returns the
    /// lines of the files that could not be removed, as RemoveDetailFiles gives them.
    std::vector<std::string> Finish(const std::vector<std::string>& removable);

private:
    std::string m_folder;
    std::vector<std::string> m_names;
    /// Per name taken, its page file and HTML page as this save left them: the empty files that
    /// took the name, then the page written; nothing while the page is being written.
    std::vector<std::array<std::optional<DbFileMark>, 2>> m_marks;
    std::function<void(DbSaveStep)> m_onStep;
    /// Tells the other saves' clean-ups the names taken; it goes after the files it protects.
    DbSaveClaim m_claim;
    std::size_t m_added = 0;
    bool m_kept = false;
};

/// How old a page file of a category that no row names must be before a save removes it: no save
/// runs that long, so none can still be writing it or about to commit a row naming it.
inline constexpr std::chrono::hours kAbandonedPageAge{24};

/// Whether name is a page file or HTML page of category code under a name that
/// DbSavePages::TakeName gives.
[[nodiscard]] bool IsPageFileOfCategory(std::string_view name, std::string_view code);
/// The page file or HTML page whose hidden temporary file name is, in which it is written before
/// it is renamed into place (a save's, SaveTemporaryPattern, or "." + the name + "." + six
/// letters or digits as the earlier versions named it); nothing for another name. A program that
/// ends while it writes leaves it.
[[nodiscard]] std::optional<std::string> PageOfTempFile(std::string_view name);
/// Whether name is the hidden temporary file of a page file or HTML page of category code.
[[nodiscard]] bool IsPageTempFileOfCategory(std::string_view name, std::string_view code);
/// The files of folder for which IsPageFileOfCategory or IsPageTempFileOfCategory holds, and the
/// temporary files of copies into it (the pictures of the pages, IsCopyTemporaryFileName), that
/// were last written at least kAbandonedPageAge ago, but no page file (nor its temporary file)
/// whose name a running save claims (ReadSaveClaims), however old; with them the claim files of
/// saves that are over, as old. Nothing when a claim file can be neither read nor found over.
[[nodiscard]] std::vector<std::string> AbandonedFilesOfCategory(const std::string& folder, std::string_view code);

/// Removes each name from the DB folder; a name that is not one plain file name is never removed
/// and counts as failed. Returns one line "<path> (<error code>)" per failure.
std::vector<std::string> RemoveDetailFiles(const std::string& folder, const std::vector<std::string>& names);
/// header followed by the lines of failed files, up to ten; the others are counted at the end
/// (DB_DETAIL_DELETE_MORE).
[[nodiscard]] std::string ListFailedFiles(const std::string& header, const std::vector<std::string>& lines);

}  // namespace kx
