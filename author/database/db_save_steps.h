// The work of the DB save dialog's OK, without the dialog: the pages of the material written
// under names that the save takes for itself, the rows of the category in one transaction taking
// those names, and the files the category no longer names removed once the commit stands. One
// mechanism for a new category, another category replaced and the material's own category.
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

/// The save: request.writePages writes the pages of IsDbPageWritten, in page order, under the
/// names that DbSavePages::TakeName takes for them (by index number: the position for a new or
/// replaced category; for the material's own the recorded number, or for a new page the numbers
/// after the highest of the category's rows); then the rows take those names, in one
/// transaction whatever the transaction setting says, which no other save of the category runs
/// beside; once the commit stands, the files that the category's rows named when that
/// transaction began and no longer name, and the page files of the category that no row names
/// and the hidden temporary files of page writes and copies, left long ago
/// (AbandonedFilesOfCategory), are removed. False when it
/// stopped, after a message that says where, with the category's rows and the files they name as
/// they were before (a save of the category by another program that came first included). True:
/// out holds the code, name and score, the index numbers and page files of the new rows, the page
/// file of every page written and the lines of the files that could not be removed.
bool SaveDbMaterial(CDbMaterialTables& tables, const DbSaveRequest& request, const DbSaveTarget& target,
                    DbSaveOutcome& out);

}  // namespace kx
