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

/// The table made on a server shared by a team, in one statement with the rights on it: every role
/// that may write the material rows, or owns their table, may read, add and change the counts,
/// whoever made the table. Role names are quoted by the server. No bound values (the block takes
/// none).
constexpr const char* kCreateSharedSaveCountTable =
    "DO $kx$ DECLARE grantee_name TEXT; BEGIN"
    " IF to_regclass('kxsavecount') IS NOT NULL THEN RETURN; END IF;"
    " CREATE TABLE kxsavecount ("
    " code INTEGER NOT NULL PRIMARY KEY,"
    " savecount BIGINT NOT NULL,"
    " rowstate TEXT,"
    " pagestate TEXT);"
    " FOR grantee_name IN"
    " SELECT DISTINCT CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE quote_ident(pg_get_userbyid(a.grantee)) END"
    " FROM pg_class c, aclexplode(coalesce(c.relacl, acldefault('r', c.relowner))) a"
    " WHERE c.oid = to_regclass('kyouzaiinfo') AND a.privilege_type IN ('INSERT','UPDATE','DELETE')"
    " LOOP"
    " EXECUTE 'GRANT SELECT,INSERT,UPDATE ON kxsavecount TO ' || grantee_name;"
    " END LOOP;"
    " END $kx$";

bool IsSqlite(DbSession& session) { return session.Sql().get_backend_name() == "sqlite3"; }

}  // namespace

bool HasSaveCountTable(DbSession& session) {
    int found = 0;
    if (IsSqlite(session)) {
        // The table of this program's shape: its four columns, the code its key, and no other
        // column a row must be given.
        session.Sql() << "SELECT CASE WHEN"
                         " (SELECT COUNT(*) FROM pragma_table_info('kxsavecount')"
                         " WHERE (name='code' AND pk=1) OR name IN ('savecount','rowstate','pagestate')) = 4"
                         " AND (SELECT COUNT(*) FROM pragma_table_info('kxsavecount') WHERE pk>0) = 1"
                         " AND NOT EXISTS (SELECT 1 FROM pragma_table_info('kxsavecount')"
                         " WHERE name NOT IN ('code','savecount','rowstate','pagestate') AND \"notnull\"=1"
                         " AND dflt_value IS NULL)"
                         " THEN 1 ELSE 0 END",
            soci::into(found);
    } else {
        // Each right asked alone: given a list, the server answers whether any one is held. A
        // table of that name made for something else, or by another shape of this program's,
        // is not this program's: its four columns of their kinds, a key of the code alone, and
        // no other column a row must be given.
        session.Sql() << "SELECT CASE WHEN to_regclass('kxsavecount') IS NULL THEN 0"
                         " WHEN has_table_privilege(to_regclass('kxsavecount'),'SELECT')"
                         " AND has_table_privilege(to_regclass('kxsavecount'),'INSERT')"
                         " AND has_table_privilege(to_regclass('kxsavecount'),'UPDATE')"
                         " AND (SELECT COUNT(*) FROM pg_attribute a"
                         " WHERE a.attrelid=to_regclass('kxsavecount') AND a.attnum>0 AND NOT a.attisdropped"
                         " AND ((a.attname IN ('code','savecount') AND a.atttypid IN ('int4'::regtype,'int8'::regtype))"
                         " OR (a.attname IN ('rowstate','pagestate') AND a.atttypid='text'::regtype))) = 4"
                         " AND EXISTS (SELECT 1 FROM pg_index i JOIN pg_attribute a"
                         " ON a.attrelid=i.indrelid AND a.attnum=i.indkey[0]"
                         " WHERE i.indrelid=to_regclass('kxsavecount') AND i.indisunique AND i.indnatts=1"
                         " AND i.indpred IS NULL AND i.indexprs IS NULL AND a.attname='code')"
                         " AND NOT EXISTS (SELECT 1 FROM pg_attribute a"
                         " WHERE a.attrelid=to_regclass('kxsavecount') AND a.attnum>0 AND NOT a.attisdropped"
                         " AND a.attname NOT IN ('code','savecount','rowstate','pagestate')"
                         " AND a.attnotnull AND NOT a.atthasdef)"
                         " THEN 1 ELSE 0 END",
            soci::into(found);
    }
    return found > 0;
}

bool MakeSaveCountTable(DbSession& session) {
    if (HasSaveCountTable(session)) return true;
    if (!IsSqlite(session)) {
        // A table there that this user may not use stays another's, and a user who may not
        // create tables asks for none: a refused statement at every save fills the server's log.
        int mayCreate = 0;
        session.Sql() << "SELECT CASE WHEN to_regclass('kxsavecount') IS NULL"
                         " AND has_schema_privilege(current_schema(),'CREATE') THEN 1 ELSE 0 END",
            soci::into(mayCreate);
        if (mayCreate == 0) return false;
    }
    try {
        session.Sql() << (IsSqlite(session) ? kCreateSaveCountTable : kCreateSharedSaveCountTable);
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
