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

/// Whether the database holds the table of the counts; nothing is changed. Throws what the
/// database throws.
[[nodiscard]] bool HasSaveCountTable(DbSession& session);

/// The table of the counts, created when it is missing (a database that older programs made);
/// whether it is there afterwards (a database that refuses the table: false, nothing told).
/// Call it outside a transaction: a statement that fails there ends a PostgreSQL transaction.
/// Throws what the database throws when it cannot even be asked.
[[nodiscard]] bool MakeSaveCountTable(DbSession& session);

/// The count of category code; nothing when no save of this program counted it. Throws what the
/// database throws.
[[nodiscard]] std::optional<DbSaveCount> ReadSaveCount(DbSession& session, int code);

/// Advances the count of category code by one (from 1 when it has none) and keeps rows and pages
/// beside it, in the session's transaction, in one statement; returns the count it advanced to.
/// Throws what the database throws.
[[nodiscard]] long long AdvanceSaveCount(DbSession& session, int code, const std::string& rows, const std::string& pages);

}  // namespace kx
