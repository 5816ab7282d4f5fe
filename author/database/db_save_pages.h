// The page files of one DB save in the DB folder. Every page is written under a name that no
// file of the folder and no row of the category has, which its row takes inside the
// transaction; the files of the old pages are removed only once the commit stands. So the rows
// always name whole pages of one save: a save that dies on the way leaves files that no row
// names, and the next save of the category removes them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/db_material_tables.h"

namespace kx {

/// The page files (".kxa", each with its HTML page ".htm" beside it) that one save writes under
/// the names given. What the save leaves unfinished is undone when the object goes: the pages
/// written are removed unless the commit stood or was left in doubt.
class DbSavePages {
public:
    /// folder: the DB folder as its setting gives it (a path text); names: the plain file names
    /// of the pages, in the order they are written; onStep: DbSaveStep::PageWritten and
    /// DbSaveStep::FileRemoved (tests only).
    DbSavePages(std::string folder, std::vector<std::string> names, std::function<void(DbSaveStep)> onStep = {});
    ~DbSavePages();
    DbSavePages(const DbSavePages&) = delete;
    DbSavePages& operator=(const DbSavePages&) = delete;

    /// The path text of the next page file to write (empty when every name is used); its HTML
    /// page goes beside it with the extension ".htm".
    std::string AddPage();
    /// The writer has written the last page of AddPage whole, HTML page included.
    void PageWritten();
    [[nodiscard]] std::size_t PageCount() const { return m_added; }
    [[nodiscard]] const std::vector<std::string>& Names() const { return m_names; }

    /// After a commit that failed: whether the rows took the pages is not known for certain, so
    /// the files stay; the next save removes them when no row names them.
    void Keep() { m_kept = true; }
    /// Once the commit stands: removes each of removable (file names of the DB folder) that is
    /// there; a name that is not one plain file name is never removed and is listed. Returns the
    /// lines of the files that could not be removed, as RemoveDetailFiles gives them.
    std::vector<std::string> Finish(const std::vector<std::string>& removable);

private:
    std::string m_folder;
    std::vector<std::string> m_names;
    std::function<void(DbSaveStep)> m_onStep;
    std::size_t m_added = 0;
    bool m_kept = false;
};

/// The name of the page file of the page indexNo of category code: the name of
/// CDbMaterialTables::MakeDetailFileName ("kxa_rand_1_1_<code>_<indexNo>.kxa") when neither it
/// nor its ".htm" is a file of folder or one of taken (compared without regard to case), else
/// the same name with "_" and eight hexadecimal digits before the extension, chosen at random
/// under the same condition.
[[nodiscard]] std::string FreshPageFileName(const std::string& folder, std::string_view code, int indexNo,
                                            const std::vector<std::string>& taken);
/// Whether name is a page file or HTML page of category code under a name that
/// FreshPageFileName gives.
[[nodiscard]] bool IsPageFileOfCategory(std::string_view name, std::string_view code);
/// The files of folder for which IsPageFileOfCategory holds.
[[nodiscard]] std::vector<std::string> PageFilesOfCategory(const std::string& folder, std::string_view code);

/// Removes each name from the DB folder; a name that is not one plain file name is never removed
/// and counts as failed. Returns one line "<path> (<error code>)" per failure.
std::vector<std::string> RemoveDetailFiles(const std::string& folder, const std::vector<std::string>& names);
/// header followed by the lines of failed files, up to ten; the others are counted at the end
/// (DB_DETAIL_DELETE_MORE).
[[nodiscard]] std::string ListFailedFiles(const std::string& header, const std::vector<std::string>& lines);

}  // namespace kx
