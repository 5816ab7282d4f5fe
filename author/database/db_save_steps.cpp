#include "database/db_save_steps.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "database/db_file_marks.h"
#include "database/db_material_texts.h"
#include "database/db_page_paths.h"
#include "database/db_save_pages.h"
#include "database/db_text_rules.h"
#include "database/db_texts.h"
#include "document/kx_author_app.h"

namespace kx {
namespace {

std::string At(const std::vector<std::string>& list, std::size_t i) { return i < list.size() ? list[i] : std::string(); }

/// The index number of every page the save writes, in page order: its position in a new or
/// replaced category; in the material's own, the recorded number of a rewritten page, and for
/// the new pages the numbers after the highest of rows, as the rows will be numbered.
std::vector<int> WrittenIndexNos(const DbSaveRequest& request, const DbSaveTarget& target,
                                 const std::vector<DbPageRow>& rows) {
    std::vector<int> indexNos;
    int next = 1;
    for (const DbPageRow& row : rows) next = std::max(next, row.indexNo + 1);
    for (std::size_t i = 0; i < request.pageStates.size(); ++i) {
        if (!IsDbPageWritten(request.pageStates, i)) continue;
        if (target.kind != DbSaveTarget::Kind::OwnCategory) {
            indexNos.push_back(static_cast<int>(i));
        } else if (request.pageStates[i] == "2") {
            indexNos.push_back(next++);
        } else {
            indexNos.push_back(LeadingDecimalValue(At(request.pageIndexNos, i)));
        }
    }
    return indexNos;
}

/// The rows of the target in one transaction, taking the names of pages.
bool SaveRows(CDbMaterialTables& tables, const DbSaveRequest& request, const DbSaveTarget& target,
              const std::vector<std::string>& pages, const DbCommitSteps& commit) {
    tables.m_writtenPageFiles.clear();
    switch (target.kind) {
        case DbSaveTarget::Kind::NewCategory:
            tables.m_writtenPageFiles = pages;
            return tables.RegisterCategory(target.code, target.name, commit);
        case DbSaveTarget::Kind::OtherCategory:
            tables.m_writtenPageFiles = pages;
            return tables.ReplaceCategory(target.code, target.name, commit);
        case DbSaveTarget::Kind::OwnCategory:
            break;
    }
    std::vector<std::string> renamedIndexNos, renamedNames, renamedFiles, newNames, newFiles;
    std::size_t w = 0;
    for (std::size_t i = 0; i < request.pageStates.size(); ++i) {
        if (request.pageStates[i] == "1") {
            renamedIndexNos.push_back(At(request.pageIndexNos, i));
            renamedNames.push_back(At(request.pageNames, i));
            renamedFiles.push_back(At(pages, w++));
        } else if (request.pageStates[i] == "2") {
            newNames.push_back(At(request.pageNames, i));
            newFiles.push_back(At(request.pageFiles, i));
            tables.m_writtenPageFiles.push_back(At(pages, w++));
        }
    }
    return tables.UpdateOwnCategory(target.code, request.droppedIndexNos, request.keptIndexNos, renamedIndexNos,
                                    renamedNames, renamedFiles, newNames, newFiles, commit);
}

/// The HTML page and page file of each row.
std::vector<std::string> RowFiles(const std::vector<DbPageRow>& rows) {
    std::vector<std::string> files;
    for (const DbPageRow& row : rows) {
        files.push_back(row.fileName);
        files.push_back(CKXAuthorApp::ChangeExtension(row.fileName, ".kxa"));
    }
    return files;
}

/// The files that the rows of the category no longer name once the save stands: those its rows
/// named when the save's transaction began (read under the save's lock, so no other save's pages
/// are among them), and the page files of the category and the hidden temporary files left by
/// saves that ended long ago, each once.
std::vector<std::string> UnnamedFiles(const CDbMaterialTables& tables, const std::string& code) {
    std::vector<std::string> candidates = tables.m_replacedFiles;
    const std::vector<std::string> abandoned = AbandonedFilesOfCategory(tables.DbFolder(), code);
    candidates.insert(candidates.end(), abandoned.begin(), abandoned.end());
    std::vector<std::string> unnamed;
    for (const std::string& name : candidates) {
        if (CDbMaterialTables::ContainsNoCase(tables.m_categoryFiles, name) ||
            CDbMaterialTables::ContainsNoCase(unnamed, name)) {
            continue;
        }
        unnamed.push_back(name);
    }
    return unnamed;
}

/// format with its two "%s" given first and second.
std::string FormatText2(const std::string& format, const std::string& first, const std::string& second) {
    std::vector<char> text(format.size() + first.size() + second.size() + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), first.c_str(), second.c_str());
    return text.data();
}

}  // namespace

std::string FormatDbSaveStop(const std::string& format, const std::string& what) {
    std::vector<char> text(format.size() + what.size() + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), what.c_str());
    return MSG_DB_SAVE_FAILED + "\n\n" + text.data() + MSG_DB_SAVE_KEPT_BEFORE;
}

bool IsDbPageWritten(const std::vector<std::string>& pageStates, std::size_t i) { return At(pageStates, i) != "0"; }

bool SaveDbMaterial(CDbMaterialTables& tables, const DbSaveRequest& request, const DbSaveTarget& target,
                    DbSaveOutcome& out) {
    out = {};
    out.questionScore = LeadingDecimalValue(target.scoreText);
    tables.m_pageFiles = request.pageFiles;
    tables.m_pageNames = request.pageNames;
    tables.m_bAnswerDetails = request.bSaveAnswerDetails;
    tables.m_strQuestionScore = target.scoreText;
    // Without a transaction a failure part-way would leave rows of both materials.
    tables.m_bUseTransaction = true;
    tables.m_replacedFiles.clear();
    tables.m_categoryFiles.clear();

    struct FailureNote {
        CDbMaterialTables& tables;
        ~FailureNote() { tables.m_strFailureNote.clear(); }
    } note{tables};
    tables.m_strFailureNote = MSG_DB_SAVE_KEPT_BEFORE;

    // The rows as they stand: the names they take up and the numbers of the new pages. Each
    // page's name is taken now, so that no other save can write under it.
    std::vector<DbPageRow> rowsBefore;
    if (!tables.ReadMaterialPages(target.code, rowsBefore)) return false;
    DbSavePages pages(tables.DbFolder(), tables.m_onStep);
    const std::vector<std::string> taken = RowFiles(rowsBefore);
    const std::vector<int> indexNos = WrittenIndexNos(request, target, rowsBefore);
    for (std::size_t w = 0; w < indexNos.size(); ++w) {
        int error = 0;
        if (!pages.TakeName(target.code, indexNos[w], taken, error)) {
            std::string page;
            for (std::size_t i = 0, n = 0; i < request.pageStates.size(); ++i) {
                if (IsDbPageWritten(request.pageStates, i) && n++ == w) page = At(request.pageNames, i);
            }
            tables.App().Host().ShowMessage(FormatDbSaveStop(MSG_DB_SAVE_STOPPED_WRITING, page), MessageIcon::None);
            return false;
        }
    }
    const std::vector<std::string> names = pages.Names();

    // The pages written go with the object, whatever stops the save before the commit.
    if (!request.writePages || !request.writePages(pages, out.questionScore)) return false;
    // What the pages hold, for the count of the category's saves: read of these pages only.
    struct WrittenDigestsEnd {
        CDbMaterialTables& tables;
        ~WrittenDigestsEnd() { tables.m_writtenDigests.clear(); }
    } writtenDigests{tables};
    for (const std::string& name : names) {
        if (std::optional<std::string> digest = ContentDigest(JoinDbPath(tables.DbFolder(), name))) {
            tables.m_writtenDigests[name] = *std::move(digest);
        }
    }

    // The rows take the pages only while each is still the file this save wrote: a file that
    // another program's clean-up or a hand took meanwhile stops the save, its rows as they were.
    const DbCommitSteps commit{.beforeCommit =
                                   [&] {
                                       const std::string gone = pages.FirstFileNotAsWritten();
                                       if (gone.empty()) return true;
                                       tables.App().Host().ShowMessage(
                                           FormatDbSaveStop(MSG_DB_SAVE_STOPPED_FILE_GONE, gone), MessageIcon::None);
                                       return false;
                                   },
                               .afterFailedCommit = [&] { pages.Keep(); }};
    // Into its own category, the material replaces the one this program opened or last saved:
    // when another program saved it since, the author is asked, the lock let go meanwhile, and
    // asked again should it be saved once more before the answer.
    tables.m_expectedState.reset();
    if (target.kind == DbSaveTarget::Kind::OwnCategory) tables.m_expectedState = request.knownState;
    struct ExpectationEnds {
        CDbMaterialTables& tables;
        ~ExpectationEnds() { tables.m_expectedState.reset(); }
    } expectation{tables};
    tables.m_bStateChanged = false;
    tables.m_strStateUnreadable.clear();
    bool saved = SaveRows(tables, request, target, names, commit);
    while (!saved && tables.m_bStateChanged) {
        tables.m_bStateChanged = false;
        const std::string question = FormatText2(MSG_DB_SAVED_ELSEWHERE, target.code, tables.m_foundMaterialName);
        // Return keeps the other program's save: replacing it takes a deliberate はい.
        if (tables.App().Host().AskDefaultNo(question, MessageIcon::Exclamation) != AskAnswer::Yes) break;
        tables.m_expectedState = tables.m_foundState;
        saved = SaveRows(tables, request, target, names, commit);
    }
    tables.m_writtenPageFiles.clear();  // the names of this save only
    if (!saved) {
        // Whether another program saved over a page that cannot be read is not known: the save
        // stops rather than replace what it cannot see, and asks nothing, which no answer mends.
        if (!tables.m_strStateUnreadable.empty()) {
            tables.App().Host().ShowMessage(FormatDbSaveStop(MSG_DB_SAVE_STOPPED_UNREADABLE, tables.m_strStateUnreadable),
                                            MessageIcon::None);
        }
        return false;
    }
    tables.m_strFailureNote.clear();

    out.categoryCode = target.code;
    out.categoryName = target.kind == DbSaveTarget::Kind::NewCategory ? target.name : TrimRight(target.name);
    out.savedIndexNos = tables.m_savedIndexNos;
    out.savedPageFiles = tables.m_savedPageFiles;
    out.writtenPageFiles = names;
    out.materialState = tables.m_savedState;
    out.leftoverFiles = pages.Finish(UnnamedFiles(tables, target.code));
    return true;
}

}  // namespace kx
