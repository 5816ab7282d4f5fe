// Choosing the pages to import: only pages with their structure file beside them are taken, and
// the list of the import dialog (its order, additions, removals and sorting) without a window.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// The pages chosen in the open-file step, split by whether their structure file (".csv") is
/// beside them. Accepted paths are taken with the extension ".htm" (a chosen ".html" file
/// becomes ".htm"). Path texts are CP932.
struct HtmlFileSelection {
    std::vector<std::string> accepted;
    std::vector<std::string> missing;
    std::size_t selectedCount = 0;
};

/// Splits the chosen pages.
[[nodiscard]] HtmlFileSelection ClassifyHtmlFiles(const std::vector<std::string>& selected);

/// The message about pages without a structure file: each missing path and a line end, one more
/// line end, the counts and the hint; with the question whether to go on when askToContinue is
/// set (when some pages were accepted).
[[nodiscard]] std::string MissingStructureFilesText(const HtmlFileSelection& selection, bool askToContinue);

/// The file list of the import dialog: the page paths in the order of the list's rows. The
/// operations keep the selected row on the page it was on, as the dialog's list does.
class HtmlImportList {
public:
    /// Replaces the list with paths (none selected).
    void Load(std::vector<std::string> paths);
    [[nodiscard]] const std::vector<std::string>& Paths() const { return m_paths; }
    /// The file name (with extension) of each path, in the same order.
    [[nodiscard]] std::vector<std::string> Names() const;
    /// The selected row, -1 when none.
    [[nodiscard]] int Selection() const { return m_selection; }
    void Select(int row) { m_selection = row >= 0 && row < static_cast<int>(m_paths.size()) ? row : -1; }

    /// Adds paths after the selected row (at the end when none is selected), leaving out those
    /// whose file name equals (ASCII case ignored) one already listed or added before them. The
    /// last page added becomes the selected row, so the next pages follow it. Returns how many
    /// were left out; *added (when given) how many were added.
    int Add(const std::vector<std::string>& paths, int* added = nullptr);
    /// Removes the selected row; the row at its place is selected then, or the new last row.
    void RemoveSelected();
    [[nodiscard]] bool CanMoveUp() const { return m_selection > 0; }
    [[nodiscard]] bool CanMoveDown() const {
        return m_selection >= 0 && m_selection + 1 < static_cast<int>(m_paths.size());
    }
    /// Swaps the selected row with the one above or below; the selection moves with it.
    void MoveUp();
    void MoveDown();
    /// Sorts the rows by the number in each file name (its first run of digits, 0 when none) or
    /// by the names (ASCII case ignored); descending on the first sort after Load, then each
    /// sort reverses the direction. The selection stays on its page.
    void Sort(bool byNumber);

    /// The number in a file name: the decimal number starting at its first digit, 0 when none.
    [[nodiscard]] static unsigned long long NumberInName(std::string_view name);

private:
    std::vector<std::string> m_paths;
    int m_selection = -1;
    bool m_bAscending = false;
};

}  // namespace kx
