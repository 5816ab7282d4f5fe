// What the DB save and DB open commands ask of their dialogs: the dialog of the save, which
// saves the material's pages and rows before it closes, the dialog of the open, which reads the
// chosen material's page rows, and the progress window of the save.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "database/db_material_tables.h"

namespace kx {

class DbSavePages;

/// What the save command hands to the DB save dialog. Texts are CP932; one entry per page in
/// every page list, the header page first.
struct DbSaveRequest {
    bool bDbMaterial = false;  ///< the material is saved back into its own category
    std::string categoryCode;  ///< the material's category ("" when it has none)
    std::string materialName;  ///< the base name: proposed for a new or renamed category
    std::vector<std::string> pageFiles;
    std::vector<std::string> pageNames;
    std::vector<std::string> pageStates;    ///< "0" unchanged, "1" rewrite, "2" new
    std::vector<std::string> pageIndexNos;  ///< "" for a new page
    std::vector<std::string> droppedIndexNos;  ///< DB material only: pages that are gone
    std::vector<std::string> keptIndexNos;     ///< DB material only: pages still there
    bool bSaveAnswerDetails = false;
    /// DB material only: the state of its category (CDbMaterialTables::ReadMaterialPages) when
    /// this program opened it or last saved it; empty when it is not known.
    std::string knownState;
    /// Writes the pages the save writes (IsDbPageWritten), in page order, each at a path that
    /// pages.AddPage() gives, calling pages.PageWritten() once it is whole, with the score per
    /// question; false, after a message that says which page, when one cannot be written.
    std::function<bool(DbSavePages& pages, int questionScore)> writePages;
};

/// What the DB save dialog gives back after OK, when the database holds the rows and the DB
/// folder their pages.
struct DbSaveOutcome {
    std::string categoryCode;
    std::string categoryName;
    int questionScore = 0;  ///< never 0
    /// The new page rows: every page after a save into a new or overwritten category, only the
    /// new pages after a save into the material's own.
    std::vector<std::string> savedIndexNos;
    std::vector<std::string> savedPageFiles;
    /// The page file of every page the save wrote (IsDbPageWritten), in page order: a rewritten
    /// page of the material's own category has a new name too.
    std::vector<std::string> writtenPageFiles;
    /// Files the material no longer uses that could not be removed, one line each.
    std::vector<std::string> leftoverFiles;
    /// The state of the category as the save left it.
    std::string materialState;
};

/// The material chosen in the DB open dialog with its page rows, by index number.
struct DbOpenChoice {
    std::string code;
    std::string name;
    std::vector<DbPageRow> pages;  ///< as read: the file names of the HTML pages
    std::string state;             ///< the material's state as the pages were read
};

/// The dialogs of the two commands, on windows in the program and scripted in tests.
class DbMaterialDialogs {
public:
    virtual ~DbMaterialDialogs() = default;
    /// The DB save dialog; nothing when the author cancelled.
    virtual std::optional<DbSaveOutcome> RunSaveDialog(const DbSaveRequest& request) = 0;
    /// The DB open dialog; nothing when the author cancelled or no material could be read.
    virtual std::optional<DbOpenChoice> RunOpenDialog() = 0;
    /// The modeless progress window of the save, 0 to maximum.
    virtual void BeginProgress(const std::string& caption, int maximum) {
        static_cast<void>(caption);
        static_cast<void>(maximum);
    }
    virtual void SetProgress(int position) { static_cast<void>(position); }
    virtual void EndProgress() {}
};

}  // namespace kx
