// The state of a material's rows and files, which tells the DB save whether another program
// saved the material since this one opened or saved it.
#include "database/db_material_tables.h"

#include "database/db_file_marks.h"
#include "database/db_page_paths.h"
#include "database/db_table_support.h"

namespace kx {

using namespace db_values;

namespace {

/// A text of a row as the state holds it: NULL apart from every text.
std::string StateText(const std::string& text, soci::indicator indicator) {
    return indicator == soci::i_ok ? "'" + text + "'" : std::string("NULL");
}

}  // namespace

bool CDbMaterialTables::ReadMaterialState(DbSession& session, std::string_view code, std::string& state,
                                          std::string& headerName) {
    state.clear();
    headerName.clear();
    m_unreadablePage.clear();
    const std::string folder = DbFolder();
    return RunStatement(DB_MATERIAL_SEARCH_FAILED, [&] {
        const int number = Number(code);
        int indexNo = 0;
        int deleteFlag = 0;
        std::string name, fileName, reserved1, reserved2;
        soci::indicator nameIndicator = soci::i_ok, fileIndicator = soci::i_ok, reserved1Indicator = soci::i_ok,
                        reserved2Indicator = soci::i_ok;
        soci::statement rows =
            (session.Sql().prepare << "SELECT indexno,deleteflag,name,filename,reserved1,reserved2 FROM kyouzaiinfo "
                                      "WHERE id=1 AND type=1 AND code=:code ORDER BY indexno",
             soci::into(indexNo), soci::into(deleteFlag), soci::into(name, nameIndicator),
             soci::into(fileName, fileIndicator), soci::into(reserved1, reserved1Indicator),
             soci::into(reserved2, reserved2Indicator), soci::use(number));
        rows.execute();
        state = "code " + std::to_string(number) + "\n";
        while (rows.fetch()) {
            state += std::to_string(indexNo) + "\t" + std::to_string(deleteFlag) + "\t" +
                     StateText(name, nameIndicator) + "\t" + StateText(fileName, fileIndicator) + "\t" +
                     StateText(reserved1, reserved1Indicator) + "\t" + StateText(reserved2, reserved2Indicator);
            // Two saves can leave the rows as they were, naming again the files of an earlier
            // save's names (and a new file can get an old one's inode): what the page files hold
            // tells them apart. A save that leaves every row and every page as it was changed
            // nothing that another save could lose.
            const std::string page = CKXAuthorApp::ChangeExtension(TrimRight(FromDb(fileName, fileIndicator)), ".kxa");
            // A page that is there but cannot be read gets a mark that no read ever repeats:
            // what could not be read is never taken for what stood before.
            if (IsPlainFileNameText(page)) {
                const std::string mark = PageFileMark(JoinDbPath(folder, page));
                if (mark == kUnreadablePageFileMark && m_unreadablePage.empty()) m_unreadablePage = page;
                state += "\t" + mark;
            }
            state += "\n";
            if (indexNo == 0) headerName = TrimRight(FromDb(name, nameIndicator));
        }
    });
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
    if (m_foundState == *m_expectedState) return true;
    m_bStateChanged = true;
    return false;
}

bool CDbMaterialTables::ReadSavedState(DbSession& session, std::string_view code) {
    std::string headerName;
    return ReadMaterialState(session, code, m_savedState, headerName);
}

}  // namespace kx
