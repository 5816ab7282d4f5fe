// The categories: reading, renaming, registering with the material's pages, deleting them with
// their pages and replacing them, and the transactions of the last three.
#include "database/db_material_tables.h"

#include <cstdlib>

#include "database/db_table_support.h"

namespace kx {

using namespace db_values;

// Transactions are used only when the setting reads as the number 1; atoi turns an empty or
// non-numeric text into 0, which switches them off.
CDbMaterialTables::CDbMaterialTables(CKXAuthorApp& app, SecretStore& secrets)
    : m_bUseTransaction(std::atoi(app.GetDBTransaction().c_str()) == 1), m_app(app), m_secrets(secrets) {}


// Gives the name that error texts carry. A connection string that cannot be parsed yields the
// library's name instead of a database's.
std::string CDbMaterialTables::DatabaseName() {
    const std::optional<DbConnectionSpec> spec = ParseDbConnectionString(m_app.GetDBConnectionString());
    if (!spec) return "SOCI";
    return spec->kind == DbKind::Postgresql ? "PostgreSQL" : "SQLite";
}

std::string CDbMaterialTables::DbFolder() const {
    std::string folder;
    m_app.GetDBPath(folder);
    return folder;
}

void CDbMaterialTables::Report(const std::string& failureText, const std::exception& error) {
    m_app.Host().ShowMessage(FormatFailure(failureText, error), MessageIcon::None);
}

std::string CDbMaterialTables::FormatFailure(const std::string& failureText, const std::exception& error) {
    std::string text = failureText + FormatDbError(DescribeDbError(error, m_strPassword, DatabaseName()));
    if (!m_strFailureNote.empty()) text += "\n" + m_strFailureNote;
    return text;
}

// Closes the transaction and tells whether the work stands. Without transactions it returns ok as
// it came, and neither the commit steps nor the Reach calls run. With them the order is rows
// written, beforeCommit, commit, committed; a failed body or a beforeCommit that returns false
// rolls the rows back.
bool CDbMaterialTables::EndTransaction(DbSession& session, bool ok, const DbCommitSteps& commit) {
    if (!m_bUseTransaction) return ok;
    if (!ok) {
        session.Sql().rollback();
        return false;
    }
    Reach(DbSaveStep::RowsWritten);
    if (commit.beforeCommit && !commit.beforeCommit()) {
        session.Sql().rollback();
        return false;
    }
    try {
        session.Sql().commit();
    } catch (const std::exception& error) {
        // The caller's step for a failed commit runs before the message is shown, so its work does
        // not wait for the author to close it.
        if (commit.afterFailedCommit) commit.afterFailedCommit();
        Report(DB_COMMIT_FAILED, error);
        return false;
    }
    Reach(DbSaveStep::Committed);
    return true;
}

namespace {

/// Appends the code and name of every category. Throws what the database throws.
void ReadCategoryRows(DbSession& session, std::vector<std::string>& codes, std::vector<std::string>& names) {
    int code = 0;
    std::string name;
    // SOCI throws when a NULL is fetched without an indicator; with one, FromDb gets to decide
    // what a NULL name becomes.
    soci::indicator nameIndicator = soci::i_ok;
    soci::statement rows = (session.Sql().prepare << "SELECT code,name FROM subjectinfo WHERE id=1 AND type=1",
                            soci::into(code), soci::into(name, nameIndicator));
    rows.execute();
    while (rows.fetch()) {
        // Both lists grow together, so codes[i] belongs to names[i]. They are not cleared first,
        // and the query asks for no order.
        codes.push_back(std::to_string(code));
        names.push_back(TrimRight(FromDb(name, nameIndicator)));
    }
}

}  // namespace

bool CDbMaterialTables::ReadCategories(std::vector<std::string>& codes, std::vector<std::string>& names) {
    return WithConnection([&](DbSession& session) {
        return RunStatement(DB_CATEGORY_SEARCH_FAILED, [&] { ReadCategoryRows(session, codes, names); });
    });
}

// Differs from ReadCategories in how it fails: the read is not wrapped in RunStatement, so a
// database exception goes on to WithConnection without the category search text.
bool CDbMaterialTables::ReadCategoriesToOpen(std::vector<std::string>& codes, std::vector<std::string>& names) {
    return WithConnection([&](DbSession& session) {
        ReadCategoryRows(session, codes, names);
        return true;
    });
}

// maxCode is only ever raised, so the caller's value is the lower limit: starting at 0, codes 3, 7
// and 5 give 7, and an empty table leaves 0.
bool CDbMaterialTables::ReadMaxCategoryCode(int& maxCode) {
    return WithConnection([&](DbSession& session) {
        int code = 0;
        soci::statement rows =
            (session.Sql().prepare << "SELECT code FROM subjectinfo WHERE id=1 AND type=1", soci::into(code));
        rows.execute();
        while (rows.fetch()) maxCode = std::max(maxCode, code);
        return true;
    });
}

bool CDbMaterialTables::RenameCategory(std::string_view code, std::string_view name) {
    return WithConnection([&](DbSession& session) {
        return RunStatement(DB_CATEGORY_UPDATE_FAILED, [&] {
            // SOCI binds these by reference and in the order of the placeholders, so both values
            // are kept in locals that live until the statement has run.
            const std::string dbName = ToDb(name);
            const int number = Number(code);
            session.Sql() << "UPDATE subjectinfo SET name=:name WHERE id=1 AND type=1 AND code=:code",
                soci::use(dbName), soci::use(number);
        });
    });
}

bool CDbMaterialTables::DeleteCategory(std::string_view code) {
    std::vector<std::string> files;
    const bool deleted = InTransaction(code, {}, [&](DbSession& session) {
        // The material's rows are tried only when the category row could be deleted; a failure of
        // either makes the whole body fail.
        return DeleteCategoryRow(session, code) && DeleteMaterialRows(session, code, files);
    });
    // The page files go only once the rows are gone for good: a rollback or a failed commit
    // leaves rows whose files are still there.
    if (deleted && !files.empty()) DeleteDetailFiles(files);
    return deleted;
}

// Replaces a category within one transaction, and the order of the steps carries it. The files to
// be replaced are read while the old rows still exist, the old category row goes before the insert
// because InsertCategoryRow refuses a code that is taken, and ReadSavedState comes last so that it
// sees the rows as this save leaves them. The first step that fails skips the rest.
bool CDbMaterialTables::ReplaceCategory(std::string_view code, std::string_view name, const DbCommitSteps& commit) {
    m_replacedFiles.clear();
    m_savedIndexNos.clear();
    m_savedPageFiles.clear();
    return InTransaction(code, commit, [&](DbSession& session) {
        std::vector<std::string> deletedFiles;  // the same as m_replacedFiles
        return ReadReplacedFiles(session, code) && DeleteCategoryRow(session, code) &&
               DeleteMaterialRows(session, code, deletedFiles) && InsertCategoryRow(session, code, name) &&
               WriteMaterialRows(session, code, m_savedIndexNos, m_savedPageFiles) && ReadCategoryFiles(session, code) &&
               ReadSavedState(session, code);
    });
}

bool CDbMaterialTables::DeleteCategoryRow(DbSession& session, std::string_view code) {
    return RunStatement(DB_CATEGORY_DELETE_FAILED, [&] {
        const int number = Number(code);
        session.Sql() << "DELETE FROM subjectinfo WHERE id=1 AND type=1 AND code=:code", soci::use(number);
    });
}

// The same chain as ReplaceCategory without the two deletions, so a code that already has a
// category row stops it at InsertCategoryRow.
bool CDbMaterialTables::RegisterCategory(std::string_view code, std::string_view name, const DbCommitSteps& commit) {
    m_savedIndexNos.clear();
    m_savedPageFiles.clear();
    return InTransaction(code, commit, [&](DbSession& session) {
        // Page rows without a category row are revived: their files are replaced too.
        return ReadReplacedFiles(session, code) && InsertCategoryRow(session, code, name) &&
               WriteMaterialRows(session, code, m_savedIndexNos, m_savedPageFiles) && ReadCategoryFiles(session, code) &&
               ReadSavedState(session, code);
    });
}

bool CDbMaterialTables::InsertCategoryRow(DbSession& session, std::string_view code, std::string_view name) {
    // Kept apart from the result of the search: RunStatement tells whether the query ran, taken
    // whether it found a row. Both must be known before the insert.
    bool taken = false;
    const bool searched = RunStatement(DB_CATEGORY_SEARCH_FAILED, [&] {
        int found = 0;
        const int number = Number(code);
        session.Sql() << "SELECT code FROM subjectinfo WHERE id=1 AND type=1 AND code=:code", soci::into(found),
            soci::use(number);
        // got_data tells whether the query returned a row; the value in found is not used.
        taken = session.Sql().got_data();
    });
    if (!searched) return false;
    if (taken) {
        m_app.Host().ShowMessage(DB_CATEGORY_CODE_TAKEN, MessageIcon::None);
        return false;
    }
    return RunStatement(DB_CATEGORY_INSERT_FAILED, [&] {
        const int number = Number(code);
        const std::string dbName = ToDb(name);
        // id 1 and type 1 are what every query on subjectinfo here filters by, so a row with other
        // values would not be found again.
        session.Sql() << "INSERT INTO subjectinfo (id,type,code,sortno,status,name,note1,note2) "
                         "VALUES (1,1,:code,0,0,:name,NULL,NULL)",
            soci::use(number), soci::use(dbName);
    });
}

}  // namespace kx
