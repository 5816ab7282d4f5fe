// The database work of the DB save dialog's OK, without the dialog: the page rows of a material
// registered in a new category, over another category, or updated in the material's own.
#pragma once

#include <string_view>

#include "database/db_material_dialogs.h"
#include "database/db_material_tables.h"

namespace kx {

/// Hands the page lists, the answer-details flag and the score text (exactly as typed) of a
/// save to tables.
void LoadSaveRequest(CDbMaterialTables& tables, const DbSaveRequest& request, std::string_view scoreText);

/// A new category: the category row and one page row per page, numbered by position. out gets
/// the saved index numbers and page files.
bool SaveIntoNewCategory(CDbMaterialTables& tables, std::string_view code, std::string_view name,
                         DbSaveOutcome& out);
/// Another category overwritten: it is deleted with its pages and registered again with this
/// material's pages, committed together; its old page files go only once that is done.
bool SaveOverCategory(CDbMaterialTables& tables, std::string_view code, std::string_view name,
                      DbSaveOutcome& out);
/// The material's own category: the pages that left it flagged removed, the rewritten pages
/// renamed, the new pages added after the highest index number. out gets the new pages only.
bool SaveIntoOwnCategory(CDbMaterialTables& tables, const DbSaveRequest& request, DbSaveOutcome& out);

}  // namespace kx
