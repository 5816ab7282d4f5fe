// The tables of the teaching-material database, as shipped in db_schema.sql.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kx {

class DbSession;

/// The statements of the shipped schema in order, comments removed.
[[nodiscard]] std::vector<std::string> DbSchemaStatements();

/// Creates the two tables in an open database; tables that exist are kept as they are.
/// Throws what the database throws.
void CreateDbSchema(DbSession& session);

/// A new SQLite database with the two tables under pathText (CP932). It is built in a
/// temporary file beside the target and renamed into place, so a failure leaves nothing
/// behind. An existing file is never touched: DbError. Database failures throw as SOCI's.
void CreateSqliteDatabase(std::string_view pathText);

}  // namespace kx
