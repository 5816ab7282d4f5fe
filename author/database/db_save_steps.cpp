#include "database/db_save_steps.h"

#include <cstdio>
#include <vector>

#include "database/db_material_texts.h"
#include "database/db_staged_pages.h"
#include "database/db_text_rules.h"
#include "database/db_texts.h"
#include "document/kx_author_app.h"

namespace kx {
namespace {

std::string At(const std::vector<std::string>& list, std::size_t i) { return i < list.size() ? list[i] : std::string(); }

/// The final name of every page written, in page order: its recorded name for a rewritten page,
/// the name of its new row for a new one.
std::vector<std::string> PublishedNames(const DbSaveRequest& request, const std::vector<std::string>& newFiles) {
    std::vector<std::string> names;
    std::size_t k = 0;
    for (std::size_t i = 0; i < request.pageStates.size(); ++i) {
        if (!IsDbPageWritten(request.pageStates, i)) continue;
        names.push_back(request.pageStates[i] == "2" ? At(newFiles, k++) : At(request.pageFiles, i));
    }
    return names;
}

/// The rows of the target in one transaction, commit around their commit.
bool SaveRows(CDbMaterialTables& tables, const DbSaveRequest& request, const DbSaveTarget& target,
              const DbCommitSteps& commit) {
    switch (target.kind) {
        case DbSaveTarget::Kind::NewCategory:
            return tables.RegisterCategory(target.code, target.name, commit);
        case DbSaveTarget::Kind::OtherCategory:
            return tables.ReplaceCategory(target.code, target.name, commit);
        case DbSaveTarget::Kind::OwnCategory:
            break;
    }
    std::vector<std::string> renamedIndexNos, renamedNames, newNames, newFiles;
    for (std::size_t i = 0; i < request.pageStates.size(); ++i) {
        if (request.pageStates[i] == "1") {
            renamedIndexNos.push_back(At(request.pageIndexNos, i));
            renamedNames.push_back(At(request.pageNames, i));
        } else if (request.pageStates[i] == "2") {
            newNames.push_back(At(request.pageNames, i));
            newFiles.push_back(At(request.pageFiles, i));
        }
    }
    return tables.UpdateOwnCategory(target.code, request.droppedIndexNos, request.keptIndexNos, renamedIndexNos,
                                    renamedNames, newNames, newFiles, commit);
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
    DocumentHost& host = tables.App().Host();
    out = {};
    out.questionScore = LeadingDecimalValue(target.scoreText);
    tables.m_pageFiles = request.pageFiles;
    tables.m_pageNames = request.pageNames;
    tables.m_bAnswerDetails = request.bSaveAnswerDetails;
    tables.m_strQuestionScore = target.scoreText;
    // Without a transaction a failure part-way would leave rows of both materials.
    tables.m_bUseTransaction = true;

    // The staged files that are not put in place go with the object, whatever stops the save.
    DbStagedPages pages(tables.DbFolder());
    if (!request.writePages || !request.writePages(pages, out.questionScore)) return false;

    std::vector<std::string> restoreFailures;
    const DbCommitSteps commit{
        .beforeCommit =
            [&] {
                std::string failure;
                if (pages.Publish(PublishedNames(request, tables.m_savedPageFiles), failure)) return true;
                host.ShowMessage(FormatDbSaveStop(MSG_DB_SAVE_STOPPED_PUBLISHING, failure), MessageIcon::None);
                return false;
            },
        .afterFailedCommit = [&] { restoreFailures = pages.Restore(); },
    };
    tables.m_strFailureNote = MSG_DB_SAVE_KEPT_BEFORE;
    const bool saved = SaveRows(tables, request, target, commit);
    tables.m_strFailureNote.clear();
    if (!saved) {
        if (!restoreFailures.empty()) {
            host.ShowMessage(ListFailedFiles(MSG_DB_SAVE_NOT_RESTORED, restoreFailures), MessageIcon::Exclamation);
        }
        return false;
    }
    out.categoryCode = target.code;
    out.categoryName = target.kind == DbSaveTarget::Kind::NewCategory ? target.name : TrimRight(target.name);
    out.savedIndexNos = tables.m_savedIndexNos;
    out.savedPageFiles = tables.m_savedPageFiles;
    out.leftoverFiles = pages.Finish(target.kind == DbSaveTarget::Kind::OtherCategory ? tables.m_replacedFiles
                                                                                        : std::vector<std::string>());
    return true;
}

}  // namespace kx
