#include "database/db_save_count.h"

#include <exception>

#include <soci/soci.h>

#include "database/db_connection.h"

namespace kx {
namespace {

/// Never one of the teaching-material tables, whose columns stay as they are.
constexpr const char* kCreateSaveCountTable =
    "CREATE TABLE IF NOT EXISTS kxsavecount ("
    " code INTEGER NOT NULL PRIMARY KEY,"
    " savecount BIGINT NOT NULL,"
    " rowstate TEXT,"
    " pagestate TEXT)";

}  // namespace

bool HasSaveCountTable(DbSession& session) {
    int found = 0;
    if (session.Sql().get_backend_name() == "sqlite3") {
        session.Sql() << "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='kxsavecount'",
            soci::into(found);
    } else {
        session.Sql() << "SELECT CASE WHEN to_regclass('kxsavecount') IS NULL THEN 0 ELSE 1 END", soci::into(found);
    }
    return found > 0;
}

bool MakeSaveCountTable(DbSession& session) {
    if (HasSaveCountTable(session)) return true;
    try {
        session.Sql() << kCreateSaveCountTable;
    } catch (const std::exception&) {
        // Another program may have made it meanwhile; or the database refuses new tables, and the
        // saves go on without a count, as an older program's do.
    }
    return HasSaveCountTable(session);
}

std::optional<DbSaveCount> ReadSaveCount(DbSession& session, int code) {
    DbSaveCount found;
    soci::indicator rowsIndicator = soci::i_ok, pagesIndicator = soci::i_ok;
    session.Sql() << "SELECT savecount,rowstate,pagestate FROM kxsavecount WHERE code=:code", soci::into(found.count),
        soci::into(found.rows, rowsIndicator), soci::into(found.pages, pagesIndicator), soci::use(code);
    if (!session.Sql().got_data()) return std::nullopt;
    if (rowsIndicator != soci::i_ok) found.rows.clear();
    if (pagesIndicator != soci::i_ok) found.pages.clear();
    return found;
}

long long AdvanceSaveCount(DbSession& session, int code, const std::string& rows, const std::string& pages) {
    // One statement that adds to the count as the database holds it when the statement runs: a
    // second program's advance waits for this one's transaction and then adds to its count,
    // never to the one both read before.
    long long count = 0;
    session.Sql() << "INSERT INTO kxsavecount (code,savecount,rowstate,pagestate) VALUES (:code,1,:rows,:pages) "
                     "ON CONFLICT (code) DO UPDATE SET savecount=kxsavecount.savecount+1,"
                     "rowstate=excluded.rowstate,pagestate=excluded.pagestate RETURNING savecount",
        soci::use(code), soci::use(rows), soci::use(pages), soci::into(count);
    return count;
}

}  // namespace kx
