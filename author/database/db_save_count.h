// This program's count of the saves of each category, in a table of its own beside the
// teaching-material tables: every save of a category advances it in the save's own transaction,
// together with the rows it leaves, so that a later save tells at one read whether another
// program saved the category since, without reading the page files.
#pragma once

#include <optional>
#include <string>

namespace kx {

class DbSession;

/// The count of the saves of one category, the rows (CDbMaterialTables' state of the rows,
/// without the page files) that its last save by this program left, and the content
/// (ContentDigest) of the page files they name, as that save knew it: "name\tdigest" lines.
struct DbSaveCount {
    long long count = 0;
    std::string rows;
    std::string pages;
};

/// Whether the table of the counts is there for this connection's user: there, of this program's
/// shape, and (PostgreSQL) the user may read, add and change its rows. A table the user may not
/// use, or one of that name made for something else, counts as missing:
/// the saves then go without a count, as an older program's do, and the states are told by the
/// page files' bytes. Nothing is changed, and nothing the server would log as an error is sent.
/// Throws what the database throws.
[[nodiscard]] bool HasSaveCountTable(DbSession& session);

/// The table of the counts, created when it is missing and the user may create tables there (a
/// database that older programs made); on PostgreSQL every role that may write the material rows
/// (and the owner of their table) may then use it too. Whether it is there for this user
/// afterwards (HasSaveCountTable). Where the user may not create it, nothing is sent that the
/// server would log as an error. Call it outside a transaction: a statement that fails there ends
/// a PostgreSQL transaction. Throws what the database throws when it cannot even be asked.
[[nodiscard]] bool MakeSaveCountTable(DbSession& session);

/// The count of category code; nothing when no save of this program counted it. Throws what the
/// database throws.
[[nodiscard]] std::optional<DbSaveCount> ReadSaveCount(DbSession& session, int code);

/// Advances the count of category code by one (from 1 when it has none) and keeps rows and pages
/// beside it, in the session's transaction, in one statement; returns the count it advanced to.
/// Throws what the database throws.
[[nodiscard]] long long AdvanceSaveCount(DbSession& session, int code, const std::string& rows, const std::string& pages);

}  // namespace kx
