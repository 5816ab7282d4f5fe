// The page files of one DB save in the DB folder: every page is written under a name of its own
// first, put under the name its row gives just before the rows are committed, and the files that
// the category no longer names are removed once the commit stands.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kx {

/// The staged pages of one save. Each page is a page file (".kxa") with its HTML page (".htm")
/// beside it under the same name. What a save leaves unfinished is undone when the object goes:
/// staged files that were never put in place are removed.
class DbStagedPages {
public:
    /// folder: the DB folder as its setting gives it (a path text).
    explicit DbStagedPages(std::string folder);
    ~DbStagedPages();
    DbStagedPages(const DbStagedPages&) = delete;
    DbStagedPages& operator=(const DbStagedPages&) = delete;

    /// The path text of the page file of a new page, under a name no page of the folder has;
    /// its HTML page goes beside it with the extension ".htm".
    std::string AddPage();
    [[nodiscard]] std::size_t PageCount() const { return m_pageCount; }

    /// Puts page i under names[i] (a plain file name of the DB folder, ".kxa"), its HTML page
    /// under the same name with ".htm"; a file already there is set aside first. False, with
    /// everything it did undone, when a name is not a plain file name, the counts differ or a
    /// file cannot be moved: failure then names the file.
    bool Publish(const std::vector<std::string>& names, std::string& failure);
    /// After a commit that failed: the files as they were before Publish. Returns the files it
    /// could not put back, one line each ("<path> (<error code>)").
    std::vector<std::string> Restore();
    /// Once the commit stands: removes the files set aside and every name of leftovers (file names
    /// of the DB folder) that is not one of the published pages. Returns the lines of the files
    /// that could not be removed, as RemoveDetailFiles gives them.
    std::vector<std::string> Finish(const std::vector<std::string>& leftovers);

private:
    struct Move {
        std::filesystem::path from;
        std::filesystem::path to;
    };
    /// Undoes the moves of Publish, last first; the lines of those that failed.
    std::vector<std::string> UndoMoves();
    /// Removes the staged files still under their own names.
    void RemoveStaged();
    [[nodiscard]] std::string StagedName(std::size_t page, const char* extension) const;
    [[nodiscard]] std::string SetAsideName(std::size_t page, const char* extension) const;

    std::string m_folder;
    std::string m_tag;
    std::size_t m_pageCount = 0;
    std::vector<Move> m_moves;
    std::vector<std::filesystem::path> m_setAside;
    std::vector<std::string> m_published;
};

/// Removes each name from the DB folder; a name that is not one plain file name is never removed
/// and counts as failed. Returns one line "<path> (<error code>)" per failure.
std::vector<std::string> RemoveDetailFiles(const std::string& folder, const std::vector<std::string>& names);
/// header followed by the lines of failed files, up to ten; the others are counted at the end
/// (DB_DETAIL_DELETE_MORE).
[[nodiscard]] std::string ListFailedFiles(const std::string& header, const std::vector<std::string>& lines);

}  // namespace kx
