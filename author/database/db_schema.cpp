/*
 * Splits the shipped schema text into single statements, runs them in one transaction on an open
 * session, and builds a new SQLite file by doing so in a neighbouring temporary file that takes
 * the target's name after the session is closed. Failures leave as exceptions.
 */
#include "database/db_schema.h"

#include <filesystem>
#include <sstream>
#include <system_error>

#include <soci/soci.h>

#include "database/db_connection.h"
#include "database/db_error.h"
#include "db_schema_sql.h"
#include "database/db_texts.h"
#include "path/path_codec.h"

namespace kx {

std::vector<std::string> DbSchemaStatements() {
    std::vector<std::string> statements;
    std::string current;
    std::istringstream lines(kDbSchemaSql);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("--")) continue;
        // A semicolon ends a statement wherever it stands, so the schema text must hold none
        // inside a quoted literal or a trailing comment.
        for (char c : line) {
            if (c != ';') {
                current += c;
                continue;
            }
            // The line break left after the last semicolon is no statement and is dropped here.
            if (current.find_first_not_of(" \n") != std::string::npos) statements.push_back(current);
            current.clear();
        }
        current += '\n';
    }
    return statements;
}

void CreateDbSchema(DbSession& session) {
    // Rolls back in its destructor when a statement throws before the commit.
    soci::transaction transaction(session.Sql());
    for (const std::string& statement : DbSchemaStatements()) session.Sql() << statement;
    transaction.commit();
}

void CreateSqliteDatabase(std::string_view pathText) {
    const std::filesystem::path target = NativePath(pathText);
    std::error_code error;
    if (target.empty()) throw DbError(DB_FILE_MISSING + std::string(pathText));
    if (std::filesystem::exists(target, error)) throw DbError(DB_FILE_EXISTS + std::string(pathText));
    // "/srv/kx.db" is built as "/srv/kx.db.new": the same folder, so the rename moves no data
    // between file systems.
    std::filesystem::path temporary = target;
    temporary += ".new";
    std::filesystem::remove(temporary, error);
    try {
        DbSession session = DbSession::OpenSqliteFile(temporary);
        CreateDbSchema(session);
        // Closed first, so that the file is complete and no longer open when it is renamed.
        session.Close();
        std::filesystem::rename(temporary, target);
    } catch (...) {
        std::filesystem::remove(temporary, error);
        throw;
    }
}

}  // namespace kx
