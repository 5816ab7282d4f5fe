// The pages of a material: their rows written at registration, revived, flagged as removed,
// renamed and added, the files they name, the stored score of the category, and the rows the DB
// open reads.
#include "database/db_material_tables.h"

#include <algorithm>
#include <optional>

#include "database/db_table_support.h"

namespace kx {

using namespace db_values;

namespace {

/// The page texts of a row: reserved1 and reserved2, NULL when absent.
struct ReservedTexts {
    // Filled for the header row (index number 0) alone; for every other row both texts stay empty.
    std::string answerDetails;
    std::string score;
};

/// The index numbers of the category's page rows, removed pages included, in the database's
/// order. Throws what the database throws.
std::vector<int> ReadIndexNos(DbSession& session, int code) {
    // The index numbers are collected into a list before a caller acts on them, so the SELECT is
    // finished when UpdateDeleteFlagRows starts its updates on the same session. A category
    // without rows gives an empty list.
    std::vector<int> indexNos;
    int indexNo = 0;
    // soci binds by reference: each fetch overwrites indexNo, so its value must be copied out
    // before the next one, and code must live as long as the statement.
    soci::statement rows = (session.Sql().prepare << "SELECT indexno FROM kyouzaiinfo WHERE id=1 AND type=1 AND code=:code",
                            soci::into(indexNo), soci::use(code));
    rows.execute();
    while (rows.fetch()) indexNos.push_back(indexNo);
    return indexNos;
}

/// Whether the category holds a page row of that index number.
bool HasPageRow(DbSession& session, int code, int indexNo) {
    int found = 0;
    // got_data() decides, not the value read: the header page has index number 0, which found also
    // holds when no row came. deleteflag is not asked for, so the row of a removed page counts as
    // present.
    session.Sql() << "SELECT indexno FROM kyouzaiinfo WHERE id=1 AND type=1 AND code=:code AND indexno=:indexno",
        soci::into(found), soci::use(code), soci::use(indexNo);
    return session.Sql().got_data();
}

/// Appends the files that the category's rows name: the HTML page and the page file of each.
/// Throws what the database throws.
void AppendRowFiles(DbSession& session, int code, std::vector<std::string>& files) {
    std::string fileName;
    // The indicator lets a NULL filename be fetched; without one soci throws on NULL.
    soci::indicator indicator = soci::i_ok;
    soci::statement rows = (session.Sql().prepare << "SELECT filename FROM kyouzaiinfo WHERE id=1 AND type=1 AND code=:code",
                            soci::into(fileName, indicator), soci::use(code));
    rows.execute();
    while (rows.fetch()) {
        // Trailing blanks are cut before the extension is exchanged. Two names go in per row, the
        // stored one first, and files is added to, not cleared.
        const std::string page = TrimRight(FromDb(fileName, indicator));
        files.push_back(page);
        files.push_back(CKXAuthorApp::ChangeExtension(page, ".kxa"));
    }
}

/// Entry i of list; empty when it has none.
std::string EntryOrEmpty(const std::vector<std::string>& list, std::size_t i) {
    // Callers may pass fewer file names than pages; they read an empty entry as "no file was
    // written for this page".
    return i < list.size() ? list[i] : std::string();
}

}  // namespace

// Collects the file names the rows carry before a save changes them. UpdateOwnCategory therefore
// calls it ahead of its first UPDATE; afterwards the old name of a rewritten page could no longer
// be read from its row.
bool CDbMaterialTables::ReadReplacedFiles(DbSession& session, std::string_view code) {
    m_replacedFiles.clear();
    return RunStatement(DB_MATERIAL_SEARCH_FAILED, [&] { AppendRowFiles(session, Number(code), m_replacedFiles); });
}

// The counterpart of ReadReplacedFiles, run once the rows are changed: a name in m_replacedFiles
// that is absent here is one the category's rows no longer carry.
bool CDbMaterialTables::ReadCategoryFiles(DbSession& session, std::string_view code) {
    m_categoryFiles.clear();
    return RunStatement(DB_MATERIAL_SEARCH_FAILED, [&] { AppendRowFiles(session, Number(code), m_categoryFiles); });
}

// Removes the rows themselves, flagged ones included, instead of setting deleteflag. The file
// names are read first, since after the DELETE no row is left to tell them. They are added to
// files even when the DELETE then fails, so the list may be acted on only after true.
bool CDbMaterialTables::DeleteMaterialRows(DbSession& session, std::string_view code,
                                           std::vector<std::string>& files) {
    if (!RunStatement(DB_MATERIAL_SEARCH_FAILED, [&] { AppendRowFiles(session, Number(code), files); })) return false;
    const bool deleted = RunStatement(DB_MATERIAL_DELETE_FAILED, [&] {
        const int number = Number(code);
        session.Sql() << "DELETE FROM kyouzaiinfo WHERE id=1 AND type=1 AND code=:code", soci::use(number);
    });
    return deleted;
}

// Writes one row per entry of m_pageFiles, the position being the index number, so the header page
// must stand first. A row that already has the number is updated and its deleteflag cleared,
// otherwise one is inserted. With rows 0 to 4 present and three pages to write, rows 0 to 2 are
// updated and rows 3 and 4 are not touched here. The two output lists are added to in page order;
// after a failure they hold the pages done before it.
bool CDbMaterialTables::WriteMaterialRows(DbSession& session, std::string_view code,
                                          std::vector<std::string>& outIndexNos,
                                          std::vector<std::string>& outPageFiles) {
    const int number = Number(code);
    for (std::size_t position = 0; position < m_pageFiles.size(); ++position) {
        const int indexNo = static_cast<int>(position);
        const bool revive = HasPageRow(session, number, indexNo);  // a failure: the outer report
        ReservedTexts reserved;
        if (indexNo == 0) reserved = {GetAnswerDetailsText(), GetQuestionScoreText()};
        // A revived row takes the name of the page written for it too, so that two categories
        // never share a page file.
        const std::string written = EntryOrEmpty(m_writtenPageFiles, position);
        const std::string pageFile =
            written.empty() ? MakeDetailFileName("1", "1", code, indexNo, m_pageFiles[position]) : written;
        // The converted texts are kept in named variables because soci::use holds references,
        // which must stay valid until the statement runs. A page without an entry in m_pageNames
        // gets an empty name.
        const std::string name = ToDb(position < m_pageNames.size() ? m_pageNames[position] : std::string());
        // The row stores the name of the HTML page, while the caller gets the page file itself
        // through outPageFiles; both come from the same pageFile, so they differ only in the
        // extension.
        const std::string htmlFile = ToDb(CKXAuthorApp::ChangeExtension(pageFile, ".htm"));
        const std::string answerDetails = ToDb(reserved.answerDetails);
        const std::string score = ToDb(reserved.score);
        const bool ok = revive
            ? RunStatement(DB_MATERIAL_UPDATE_FAILED, [&] {
                  session.Sql() << "UPDATE kyouzaiinfo SET deleteflag=0,name=:name,filename=:filename,"
                                   "reserved1=:reserved1,reserved2=:reserved2 "
                                   "WHERE id=1 AND type=1 AND code=:code AND indexno=:indexno",
                      soci::use(name), soci::use(htmlFile), soci::use(answerDetails), soci::use(score),
                      soci::use(number), soci::use(indexNo);
              })
            : RunStatement(DB_MATERIAL_INSERT_FAILED, [&] {
                  session.Sql() << "INSERT INTO kyouzaiinfo (id,type,code,indexno,deleteflag,name,filename,reserved1,reserved2) "
                                   "VALUES (1,1,:code,:indexno,0,:name,:filename,:reserved1,:reserved2)",
                      soci::use(number), soci::use(indexNo), soci::use(name), soci::use(htmlFile),
                      soci::use(answerDetails), soci::use(score);
              });
        if (!ok) return false;
        outIndexNos.push_back(std::to_string(indexNo));
        outPageFiles.push_back(pageFile);
    }
    return true;
}

// Saves a material back into its own category, as one transaction: a step that fails returns false
// and the steps after it do not run. The renamed lists run in parallel, as do the two lists of new
// pages. Existing pages keep their index numbers; new pages get numbers behind the highest one in
// use.
bool CDbMaterialTables::UpdateOwnCategory(std::string_view code, const std::vector<std::string>& dropped,
                                          const std::vector<std::string>& kept,
                                          const std::vector<std::string>& renamedIndexNos,
                                          const std::vector<std::string>& renamedNames,
                                          const std::vector<std::string>& renamedFiles,
                                          const std::vector<std::string>& newNames,
                                          const std::vector<std::string>& newFiles, const DbCommitSteps& commit) {
    // InsertNewPageRows only adds to these lists, so they are emptied here; a save without new
    // pages leaves them empty.
    m_savedIndexNos.clear();
    m_savedPageFiles.clear();
    m_bStateChanged = false;
    m_strStateUnreadable.clear();
    return InTransaction(code, commit, [&](DbSession& session) {
        // Comes before any change: a category that is not in the expected state is left as it is.
        if (!HasExpectedState(session, code)) return false;
        if (!ReadReplacedFiles(session, code) || !UpdateDeleteFlagRows(session, code, dropped, kept)) return false;
        if (!renamedIndexNos.empty() &&
            !UpdatePageNameRows(session, code, renamedIndexNos, renamedNames, renamedFiles)) {
            return false;
        }
        // Removed pages count towards the maximum, so their numbers are not given out again: with
        // rows 0 to 3, row 3 flagged as removed, two new pages become 4 and 5. Without any rows
        // the maximum stays 0 and the first new page gets 1, which leaves 0 to the header page.
        int maxIndexNo = 0;
        if (!newNames.empty() &&
            !(ReadMaxIndexNo(session, code, maxIndexNo) &&
              InsertNewPageRows(session, code, maxIndexNo + 1, newNames, newFiles, m_savedIndexNos, m_savedPageFiles))) {
            return false;
        }
        // Both reads come last and inside the transaction, so that they see the rows as this save
        // has changed them.
        return ReadCategoryFiles(session, code) && ReadSavedState(session, code);
    });
}

// Sets deleteflag to 1 for the dropped pages and to 0 for the kept ones; a row in neither list is
// passed over. With rows 0 to 4, dropped {2} and kept {0, 1, 3}, row 2 is flagged, rows 0, 1 and 3
// are cleared and row 4 keeps the flag it had. This is what preserves the row of a page that the
// open could not read.
bool CDbMaterialTables::UpdateDeleteFlagRows(DbSession& session, std::string_view code,
                                             const std::vector<std::string>& dropped,
                                             const std::vector<std::string>& kept) {
    std::vector<int> indexNos;
    if (!RunStatement(DB_MATERIAL_SEARCH_FAILED, [&] { indexNos = ReadIndexNos(session, Number(code)); })) {
        return false;
    }
    for (const int indexNo : indexNos) {
        ReservedTexts reserved;
        if (indexNo == 0) reserved = {GetAnswerDetailsText(), GetQuestionScoreText()};
        // The lists hold index numbers as text, so they must be written as std::to_string writes
        // them: "3", not "03".
        const std::string text = std::to_string(indexNo);
        int flag = 0;
        // Dropped is looked up first, so a number standing in both lists is flagged as removed.
        if (ContainsNoCase(dropped, text)) {
            flag = 1;
        } else if (!ContainsNoCase(kept, text)) {
            continue;
        }
        const bool ok = RunStatement(DB_MATERIAL_UPDATE_FAILED, [&] {
            const int number = Number(code);
            const std::string answerDetails = ToDb(reserved.answerDetails);
            const std::string score = ToDb(reserved.score);
            // name and filename are left alone here; UpdatePageNameRows changes them for the pages
            // that need it.
            session.Sql() << "UPDATE kyouzaiinfo SET deleteflag=:flag,reserved1=:reserved1,reserved2=:reserved2 "
                             "WHERE id=1 AND type=1 AND code=:code AND indexno=:indexno",
                soci::use(flag), soci::use(answerDetails), soci::use(score), soci::use(number), soci::use(indexNo);
        });
        if (!ok) return false;
    }
    return true;
}

// Gives existing rows their new page names and, where a page was written to a new file, the new
// file name. The work ends with the shorter of indexNos and names, while files may be shorter than
// both. deleteflag is neither checked nor changed.
bool CDbMaterialTables::UpdatePageNameRows(DbSession& session, std::string_view code,
                                           const std::vector<std::string>& indexNos,
                                           const std::vector<std::string>& names,
                                           const std::vector<std::string>& files) {
    for (std::size_t i = 0; i < indexNos.size() && i < names.size(); ++i) {
        bool found = false;
        if (!RunStatement(DB_MATERIAL_SEARCH_FAILED,
                          [&] { found = HasPageRow(session, Number(code), Number(indexNos[i])); })) {
            return false;
        }
        // A number without a row is skipped and is no failure; no row is inserted for it.
        if (!found) continue;
        const bool ok = RunStatement(DB_MATERIAL_UPDATE_FAILED, [&] {
            const int number = Number(code);
            const int indexNo = Number(indexNos[i]);
            const std::string name = ToDb(names[i]);
            const std::string file = EntryOrEmpty(files, i);
            // Without a new file only the name changes, and the row goes on naming the file it
            // had.
            if (file.empty()) {
                session.Sql() << "UPDATE kyouzaiinfo SET name=:name WHERE id=1 AND type=1 AND code=:code AND indexno=:indexno",
                    soci::use(name), soci::use(number), soci::use(indexNo);
                // Leaves the lambda only; the loop goes on with the next page.
                return;
            }
            // The page was written under a name of its own: the row takes it.
            const std::string htmlFile = ToDb(CKXAuthorApp::ChangeExtension(file, ".htm"));
            session.Sql() << "UPDATE kyouzaiinfo SET name=:name,filename=:filename "
                             "WHERE id=1 AND type=1 AND code=:code AND indexno=:indexno",
                soci::use(name), soci::use(htmlFile), soci::use(number), soci::use(indexNo);
        });
        if (!ok) return false;
    }
    return true;
}

// Raises maxIndexNo and never lowers it, so the caller's starting value is the result for a
// category without rows.
bool CDbMaterialTables::ReadMaxIndexNo(DbSession& session, std::string_view code, int& maxIndexNo) {
    return RunStatement(DB_MATERIAL_SEARCH_FAILED, [&] {
        for (const int indexNo : ReadIndexNos(session, Number(code))) maxIndexNo = std::max(maxIndexNo, indexNo);
    });
}

// Inserts the new pages with consecutive numbers from firstIndexNo: starting at 4, three names
// give 4, 5 and 6. The caller must pass a first number above all existing ones, as no row is
// looked up here.
bool CDbMaterialTables::InsertNewPageRows(DbSession& session, std::string_view code, int firstIndexNo,
                                          const std::vector<std::string>& names,
                                          const std::vector<std::string>& pageFiles,
                                          std::vector<std::string>& outIndexNos,
                                          std::vector<std::string>& outPageFiles) {
    for (std::size_t j = 0; j < names.size(); ++j) {
        const int indexNo = firstIndexNo + static_cast<int>(j);
        // Entry j belongs to the j-th new page, so for this call m_writtenPageFiles must hold the
        // new pages alone; WriteMaterialRows reads the same list by position among all the pages.
        const std::string written = EntryOrEmpty(m_writtenPageFiles, j);
        const std::string pageFile =
            written.empty() ? MakeDetailFileName("1", "1", code, indexNo, EntryOrEmpty(pageFiles, j)) : written;
        const bool ok = RunStatement(DB_MATERIAL_ADD_FAILED, [&] {
            const int number = Number(code);
            const std::string name = ToDb(names[j]);
            const std::string htmlFile = ToDb(CKXAuthorApp::ChangeExtension(pageFile, ".htm"));
            // Both reserved columns are NULL because answer details and score are kept with the
            // header page, and a page added here is not one.
            session.Sql() << "INSERT INTO kyouzaiinfo (id,type,code,indexno,deleteflag,name,filename,reserved1,reserved2) "
                             "VALUES (1,1,:code,:indexno,0,:name,:filename,NULL,NULL)",
                soci::use(number), soci::use(indexNo), soci::use(name), soci::use(htmlFile);
        });
        if (!ok) return false;
        outIndexNos.push_back(std::to_string(indexNo));
        outPageFiles.push_back(pageFile);
    }
    return true;
}

// When no row has a stored score, score keeps the value the caller put in and the result is still
// true, so the caller must set a default beforehand.
bool CDbMaterialTables::ReadCategoryScore(std::string_view code, int& score) {
    return WithConnection([&](DbSession& session) {
        const int number = Number(code);
        std::string stored;
        soci::indicator indicator = soci::i_ok;
        soci::statement rows = (session.Sql().prepare << "SELECT reserved2 FROM kyouzaiinfo "
                                                         "WHERE id=1 AND type=1 AND code=:code AND reserved2 IS NOT NULL",
                                soci::into(stored, indicator), soci::use(number));
        rows.execute();
        if (rows.fetch()) score = LeadingDecimalValue(FromDb(stored, indicator));
        return true;
    });
}

// Adds the category's rows to pages, removed ones included with their deleteFlag, so the caller
// has to sort those out as OnOpenDbMaterial does. With a null state only the rows are read.
// Otherwise the state is read before them, so that it is not newer than the rows it is handed back
// with.
bool CDbMaterialTables::ReadMaterialPages(std::string_view code, std::vector<DbPageRow>& pages, std::string* state) {
    return WithConnection([&](DbSession& session) {
        std::string headerName;
        if (state != nullptr) {
            // The open looks: it makes nothing.
            if (!RunStatement(DB_MATERIAL_SEARCH_FAILED, [&] { m_bSaveCounts = HasSaveCountTable(session); }) ||
                !ReadMaterialState(session, code, *state, headerName)) {
                return false;
            }
        }
        return RunStatement(DB_MATERIAL_SEARCH_FAILED, [&] {
            const int number = Number(code);
            // One row serves all fetches: indexNo and deleteFlag are bound to its members, and
            // push_back copies it before the next fetch overwrites them. The file name goes
            // through a string of its own because it may be NULL and has to be converted.
            DbPageRow row;
            std::string fileName;
            soci::indicator indicator = soci::i_ok;
            // By index number, so that the header page comes first.
            soci::statement rows = (session.Sql().prepare << "SELECT indexno,filename,deleteflag FROM kyouzaiinfo "
                                                             "WHERE id=1 AND type=1 AND code=:code ORDER BY indexno",
                                    soci::into(row.indexNo), soci::into(fileName, indicator),
                                    soci::into(row.deleteFlag), soci::use(number));
            rows.execute();
            while (rows.fetch()) {
                row.fileName = TrimRight(FromDb(fileName, indicator));
                pages.push_back(row);
            }
        });
    });
}

}  // namespace kx
