#include "page_selection.h"

#include <algorithm>
#include <cstdio>

#include "kxsb_app.h"
#include "kxsb_constants.h"
#include "path/path_codec.h"
#include "text/cp932_compare.h"

namespace kx {

HtmlFileSelection ClassifyHtmlFiles(const std::vector<std::string>& selected) {
    HtmlFileSelection selection;
    selection.selectedCount = selected.size();
    for (const std::string& path : selected) {
        const bool hasStructure = CKXSBuilderApp::FileExists(CKXSBuilderApp::ChangeExtension(path, ".csv"));
        std::string page = CKXSBuilderApp::ChangeExtension(path, ".htm");
        (hasStructure ? selection.accepted : selection.missing).push_back(std::move(page));
    }
    return selection;
}

std::string MissingStructureFilesText(const HtmlFileSelection& selection, bool askToContinue) {
    std::string text;
    for (const std::string& path : selection.missing) text += path + "\n";
    text += "\n";
    std::string counts = MSG_KXSB_STRUCTURE_FILES_MISSING;
    counts.replace(counts.find("%d"), 2, std::to_string(selection.selectedCount));
    counts.replace(counts.find("%d"), 2, std::to_string(selection.missing.size()));
    text += counts + MSG_KXSB_STRUCTURE_FILES_HINT;
    if (askToContinue) text += "\n\n" + MSG_KXSB_CONTINUE_IMPORT;
    return text;
}

void HtmlImportList::Load(std::vector<std::string> paths) {
    m_paths = std::move(paths);
    m_selection = -1;
    m_bAscending = false;
}

std::vector<std::string> HtmlImportList::Names() const {
    std::vector<std::string> names;
    for (const std::string& path : m_paths) names.push_back(GetFileName(path, false));
    return names;
}

int HtmlImportList::Add(const std::vector<std::string>& paths, int* added) {
    std::vector<std::string> names;
    for (const std::string& name : Names()) names.push_back(LowerAsciiCp932(name));
    std::vector<std::string> fresh;
    int dropped = 0;
    for (const std::string& path : paths) {
        std::string name = LowerAsciiCp932(GetFileName(path, false));
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            ++dropped;
            continue;
        }
        names.push_back(std::move(name));
        fresh.push_back(path);
    }
    // After the selected row, else at the end; the last page added is selected, so that pages
    // added one after the other stay in the order they were added.
    const int at = m_selection < 0 ? static_cast<int>(m_paths.size()) : m_selection + 1;
    m_paths.insert(m_paths.begin() + at, fresh.begin(), fresh.end());
    if (!fresh.empty()) m_selection = at + static_cast<int>(fresh.size()) - 1;
    if (added != nullptr) *added = static_cast<int>(fresh.size());
    return dropped;
}

void HtmlImportList::RemoveSelected() {
    if (m_selection < 0) return;
    m_paths.erase(m_paths.begin() + m_selection);
    if (m_selection >= static_cast<int>(m_paths.size())) m_selection = static_cast<int>(m_paths.size()) - 1;
}

void HtmlImportList::MoveUp() {
    if (!CanMoveUp()) return;
    std::swap(m_paths[m_selection], m_paths[m_selection - 1]);
    --m_selection;
}

void HtmlImportList::MoveDown() {
    if (!CanMoveDown()) return;
    std::swap(m_paths[m_selection], m_paths[m_selection + 1]);
    ++m_selection;
}

unsigned long long HtmlImportList::NumberInName(std::string_view name) {
    const std::size_t first = name.find_first_of("0123456789");
    if (first == std::string_view::npos) return 0;
    unsigned long long value = 0;
    for (std::size_t i = first; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        value = std::min(value * 10 + static_cast<unsigned>(name[i] - '0'), 1ULL << 60);
    }
    return value;
}

void HtmlImportList::Sort(bool byNumber) {
    const std::string selected = m_selection >= 0 ? m_paths[m_selection] : std::string();
    const bool ascending = m_bAscending;
    std::stable_sort(m_paths.begin(), m_paths.end(), [&](const std::string& a, const std::string& b) {
        const std::string na = GetFileName(a, false);
        const std::string nb = GetFileName(b, false);
        if (byNumber) {
            const unsigned long long x = NumberInName(na), y = NumberInName(nb);
            return ascending ? x < y : x > y;
        }
        const std::string la = LowerAsciiCp932(na), lb = LowerAsciiCp932(nb);
        return ascending ? la < lb : la > lb;
    });
    m_bAscending = !m_bAscending;
    if (m_selection >= 0) {
        m_selection = static_cast<int>(std::find(m_paths.begin(), m_paths.end(), selected) - m_paths.begin());
    }
}

}  // namespace kx
