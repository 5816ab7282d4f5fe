// The work of the DB save dialog's OK, without the dialog: the pages of the material written
// under names of their own, the rows of the category in one transaction, the pages put under the
// names of the rows just before the commit, and the files the category no longer names removed
// once it stands. One mechanism for a new category, another category replaced and the
// material's own category.
#pragma once

#include <string>
#include <vector>

#include "database/db_material_dialogs.h"
#include "database/db_material_tables.h"

namespace kx {

/// Where OK of the DB save dialog sends the material.
struct DbSaveTarget {
    enum class Kind {
        NewCategory,    ///< a category registered with this material's pages
        OtherCategory,  ///< another category deleted and registered again with them
        OwnCategory,    ///< the material's own category: removed, renamed and new pages
    };
    Kind kind = Kind::NewCategory;
    std::string code;
    std::string name;
    std::string scoreText;  ///< the score per question exactly as typed
};

/// MSG_DB_SAVE_FAILED, then where it stopped (format with what) and MSG_DB_SAVE_KEPT_BEFORE.
[[nodiscard]] std::string FormatDbSaveStop(const std::string& format, const std::string& what);

/// Whether page i of the page states of a request is written by the save: every page but those
/// left unchanged.
[[nodiscard]] bool IsDbPageWritten(const std::vector<std::string>& pageStates, std::size_t i);

/// The save: request.writePages writes the pages of IsDbPageWritten, in page order, under names
/// of their own; then the rows, in one transaction whatever the transaction setting says; just
/// before the commit the pages go under the names of their rows, files there set aside; once the
/// commit stands the files set aside and those of a replaced category's rows that the new rows
/// do not name are removed. False when it stopped, after a message that says where, with the
/// category's rows and the files they name as they were before. True: out holds the code, name
/// and score, the index numbers and page files of the new rows and the lines of the files that
/// could not be removed.
bool SaveDbMaterial(CDbMaterialTables& tables, const DbSaveRequest& request, const DbSaveTarget& target,
                    DbSaveOutcome& out);

}  // namespace kx
