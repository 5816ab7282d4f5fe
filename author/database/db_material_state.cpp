// The state of a material's rows and files, which tells the DB save whether another program
// saved the material since this one opened or saved it.
#include "database/db_material_tables.h"

#include <map>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "database/db_file_marks.h"
#include "database/db_page_paths.h"
#include "database/db_save_count.h"
#include "database/db_table_support.h"

namespace kx {

using namespace db_values;

namespace {

/// A text of a row as the state holds it: NULL apart from every text.
std::string StateText(const std::string& text, soci::indicator indicator) {
    return indicator == soci::i_ok ? "'" + text + "'" : std::string("NULL");
}

/// The page rows of a category as its state holds them.
struct StateRows {
    /// Every column of each row, one line each: what the count keeps beside it.
    std::string rows;
    /// Each row's line and the name of its page file (empty when it names none).
    std::vector<std::pair<std::string, std::string>> lines;
    std::string headerName;
};

/// Throws what the database throws.
StateRows ReadStateRows(DbSession& session, int number) {
    StateRows read;
    int indexNo = 0;
    int deleteFlag = 0;
    std::string name, fileName, reserved1, reserved2;
    soci::indicator nameIndicator = soci::i_ok, fileIndicator = soci::i_ok, reserved1Indicator = soci::i_ok,
                    reserved2Indicator = soci::i_ok;
    soci::statement statement =
        (session.Sql().prepare << "SELECT indexno,deleteflag,name,filename,reserved1,reserved2 FROM kyouzaiinfo "
                                  "WHERE id=1 AND type=1 AND code=:code ORDER BY indexno",
         soci::into(indexNo), soci::into(deleteFlag), soci::into(name, nameIndicator),
         soci::into(fileName, fileIndicator), soci::into(reserved1, reserved1Indicator),
         soci::into(reserved2, reserved2Indicator), soci::use(number));
    statement.execute();
    while (statement.fetch()) {
        std::string line = std::to_string(indexNo) + "\t" + std::to_string(deleteFlag) + "\t" +
                           StateText(name, nameIndicator) + "\t" + StateText(fileName, fileIndicator) + "\t" +
                           StateText(reserved1, reserved1Indicator) + "\t" + StateText(reserved2, reserved2Indicator);
        read.rows += line + "\n";
        const std::string page = CKXAuthorApp::ChangeExtension(TrimRight(FromDb(fileName, fileIndicator)), ".kxa");
        read.lines.emplace_back(std::move(line), IsPlainFileNameText(page) ? page : std::string());
        if (indexNo == 0) read.headerName = TrimRight(FromDb(name, nameIndicator));
    }
    return read;
}

}  // namespace

namespace {

/// The "name\tdigest" lines of the count's pages, by name.
std::map<std::string, std::string> ParsePageDigests(const std::string& text) {
    std::map<std::string, std::string> digests;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        if (tab != std::string::npos) digests[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return digests;
}

}  // namespace

bool CDbMaterialTables::ReadMaterialState(DbSession& session, std::string_view code, std::string& state,
                                          std::string& headerName) {
    state.clear();
    headerName.clear();
    m_unreadablePage.clear();
    m_stateLines.clear();
    m_stateCounted = false;
    m_readSaveCount.reset();
    m_knownDigests.clear();
    const std::string folder = DbFolder();
    return RunStatement(DB_MATERIAL_SEARCH_FAILED, [&] {
        const int number = Number(code);
        const StateRows read = ReadStateRows(session, number);
        headerName = read.headerName;
        state = "code " + std::to_string(number) + "\n";
        // Every save of this program advances the count and keeps the rows it left beside it: a
        // count that still stands beside those rows tells that no save came since but one of a
        // program that does not count, which changes the rows' file names with every page it
        // writes. Two such saves can name the files of the names before again: the files
        // themselves (inode, size and times, looked at, not read) trip on that, and only a file
        // that trips is read (HasExpectedState).
        if (m_bSaveCounts) {
            const std::optional<DbSaveCount> count = ReadSaveCount(session, number);
            if (count) m_readSaveCount = count->count;
            if (count && count->rows == read.rows) {
                m_stateCounted = true;
                m_knownDigests = ParsePageDigests(count->pages);
                state += "saves " + std::to_string(count->count) + "\n";
                // Each page with its look and, where the count knows it, its content: what a
                // later state read without a count is compared with.
                for (const auto& [line, page] : read.lines) {
                    StateLine stateLine{line, page, {}, {}, line};
                    if (!page.empty()) {
                        stateLine.stamp = PageFileStamp(JoinDbPath(folder, page));
                        stateLine.text += "\t" + stateLine.stamp;
                        if (const auto known = m_knownDigests.find(page); known != m_knownDigests.end()) {
                            stateLine.content = known->second;
                            stateLine.text += "\t" + known->second;
                        }
                    }
                    state += stateLine.text + "\n";
                    m_stateLines.push_back(std::move(stateLine));
                }
                return;
            }
        }
        // Rows that no count vouches for (a store that older programs saved into): what the page
        // files hold tells two saves apart that left the rows as they were. A save that leaves
        // every row and every page as it was changed nothing that another save could lose.
        for (const auto& [line, page] : read.lines) {
            StateLine stateLine{line, page, {}, {}, line};
            // A page that is there but cannot be read gets a mark that no read ever repeats:
            // what could not be read is never taken for what stood before.
            if (!page.empty()) {
                const std::string mark = PageFileMark(JoinDbPath(folder, page));
                if (mark == kUnreadablePageFileMark && m_unreadablePage.empty()) m_unreadablePage = page;
                if (mark != kUnreadablePageFileMark && mark != kNoPageFileMark) m_knownDigests[page] = mark;
                stateLine.content = mark;
                stateLine.text += "\t" + mark;
            }
            state += stateLine.text + "\n";
            m_stateLines.push_back(std::move(stateLine));
        }
    });
}

namespace {

/// Whether a material's state was read beside the count of its category's saves.
bool IsCountedState(std::string_view state) {
    const std::size_t first = state.find('\n');
    return first != std::string_view::npos && state.substr(first + 1).starts_with("saves ");
}

}  // namespace

bool CDbMaterialTables::SameCountedState(const std::string& expected) const {
    // The same count beside the same rows, and each file whose look changed holds what the count
    // says its last save left in it.
    if (!m_stateCounted) return false;
    std::size_t at = m_foundState.find('\n', m_foundState.find('\n') + 1);
    if (at == std::string::npos || expected.compare(0, at + 1, m_foundState, 0, at + 1) != 0) return false;
    const std::string folder = DbFolder();
    ++at;
    for (const StateLine& line : m_stateLines) {
        const std::size_t end = expected.find('\n', at);
        if (end == std::string::npos) return false;
        const std::string_view seen(expected.data() + at, end - at);
        at = end + 1;
        if (seen == line.text) continue;
        if (line.page.empty() || !seen.starts_with(line.row + "\t")) return false;
        const auto known = m_knownDigests.find(line.page);
        if (known == m_knownDigests.end() || known->second.empty()) return false;
        const std::optional<std::string> digest = ContentDigest(JoinDbPath(folder, line.page));
        if (!digest || *digest != known->second) return false;
    }
    return at == expected.size();
}

bool CDbMaterialTables::SameContentAcrossCount(const std::string& expected) const {
    // The count stood beside one of the two states and not beside the other: the administrator
    // made, dropped or emptied its table, or changed who may use it, which is no save. The two
    // are told apart as where no count stands: row by row, and by what each page file holds.
    const bool expectedCounted = IsCountedState(expected);
    if (expectedCounted == m_stateCounted) return false;
    std::size_t at = expected.find('\n');
    if (at == std::string::npos || expected.compare(0, at + 1, m_foundState, 0, at + 1) != 0) return false;
    ++at;
    if (expectedCounted) {
        at = expected.find('\n', at);
        if (at == std::string::npos) return false;
        ++at;
    }
    const std::string folder = DbFolder();
    for (const StateLine& line : m_stateLines) {
        const std::size_t end = expected.find('\n', at);
        if (end == std::string::npos) return false;
        const std::string_view seen(expected.data() + at, end - at);
        at = end + 1;
        if (line.page.empty()) {
            if (seen != line.row) return false;
            continue;
        }
        if (!seen.starts_with(line.row + "\t")) return false;
        // What the page held then: a counted state gives its look, then its content where the
        // count knew it (a missing file has a look alone); the other state gives its content.
        std::string_view before = seen.substr(line.row.size() + 1);
        if (expectedCounted) {
            const std::size_t tab = before.find('\t');
            if (tab != std::string_view::npos) {
                before.remove_prefix(tab + 1);
            } else if (before != kNoPageFileMark) {
                return false;  // a content no one knew is never taken for the one there now
            }
        }
        if (before == kUnreadablePageFileMark) return false;
        const std::string now = m_stateCounted ? PageFileMark(JoinDbPath(folder, line.page)) : line.content;
        if (now != before) return false;
    }
    return at == expected.size();
}

bool CDbMaterialTables::HasExpectedState(DbSession& session, std::string_view code) {
    if (!m_expectedState) return true;
    if (!ReadMaterialState(session, code, m_foundState, m_foundMaterialName)) return false;
    // Whether another program saved over a page that cannot be read is not known: the save
    // stops, nothing written, rather than replace what it cannot see.
    if (!m_unreadablePage.empty()) {
        m_strStateUnreadable = m_unreadablePage;
        return false;
    }
    if (m_foundState == *m_expectedState || SameCountedState(*m_expectedState) ||
        SameContentAcrossCount(*m_expectedState)) {
        return true;
    }
    m_bStateChanged = true;
    return false;
}

bool CDbMaterialTables::ReadSavedState(DbSession& session, std::string_view code) {
    // The count advances with the rows, in their transaction: it stands only when they do. The
    // content of each page is what this save wrote, or what was known of it before.
    const std::optional<long long> countRead = m_readSaveCount;
    long long advanced = 0;
    if (m_bSaveCounts && !RunStatement(DB_MATERIAL_UPDATE_FAILED, [&] {
            const int number = Number(code);
            const StateRows read = ReadStateRows(session, number);
            std::string pages;
            for (const auto& [line, page] : read.lines) {
                if (page.empty()) continue;
                const auto written = m_writtenDigests.find(page);
                const auto known = m_knownDigests.find(page);
                if (written != m_writtenDigests.end()) {
                    pages += page + "\t" + written->second + "\n";
                } else if (known != m_knownDigests.end()) {
                    pages += page + "\t" + known->second + "\n";
                }
            }
            advanced = AdvanceSaveCount(session, number, read.rows, pages);
        })) {
        return false;
    }
    // The state this save judged was the one its transaction read: a count advanced past it by
    // more than this save is another program's save since that read, which this one would replace
    // unasked. The rows roll back and the author is asked, as for a save found before.
    if (m_bSaveCounts && m_expectedState && advanced != countRead.value_or(0) + 1) {
        m_bStateChanged = true;
        return false;
    }
    std::string headerName;
    return ReadMaterialState(session, code, m_savedState, headerName);
}

}  // namespace kx
