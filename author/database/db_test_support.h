// A teaching-material database in a temporary SQLite file, with the application settings that
// name it, for the database tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <soci/soci.h>

#include "database/db_connection.h"
#include "database/db_material_tables.h"
#include "database/db_schema.h"
#include "document/kx_author_app.h"
#include "document/recording_document_host.h"
#include "path/path_codec.h"
#include "profile/memory_profile.h"
#include "secret/memory_secret_store.h"

namespace kx::db_test {

/// A private folder removed with the object.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kx-db-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

/// The texts of the message boxes that host has shown so far.
inline std::vector<std::string> ShownMessages(const RecordingDocumentHost& host) {
    std::vector<std::string> texts;
    for (const auto& call : host.calls) {
        if (call.kind == RecordingDocumentHost::CallKind::ShowMessage) texts.push_back(call.text);
    }
    return texts;
}

/// The application over settings in memory, a new database "kx.db" named by "DB"/"Connection"
/// and the scratch folder as the DB folder.
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        databaseFile = scratch.path / "kx.db";
        CreateSqliteDatabase(PathText(databaseFile));
        profile.WriteString("DB", "Connection",
                            MakeDbConnectionString({.kind = DbKind::Sqlite, .database = PathText(databaseFile)}));
        profile.WriteString("DB", "Path", PathText(scratch.path));
    }

    /// A direct connection for looking at and arranging rows.
    soci::session& Sql() {
        if (!direct) direct = std::make_unique<soci::session>("sqlite3", "db=\"" + databaseFile.string() + "\"");
        return *direct;
    }
    /// The texts of the message boxes shown so far.
    std::vector<std::string> Messages() const { return ShownMessages(host); }
    int Count(const std::string& sql) {
        int count = 0;
        Sql() << sql, soci::into(count);
        return count;
    }
    /// Creates a file of the DB folder.
    void Touch(const std::string& name) { std::ofstream(scratch.path / name) << "x"; }

    ScratchFolder scratch;
    std::filesystem::path databaseFile;
    MemoryProfile profile;
    MemorySecretStore secrets;
    RecordingDocumentHost host;
    CKXAuthorApp app{profile, host, secrets};
    std::unique_ptr<soci::session> direct;
};

}  // namespace kx::db_test
