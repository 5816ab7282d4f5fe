#include "database/db_save_steps.h"

#include <string>
#include <vector>

namespace kx {

void LoadSaveRequest(CDbMaterialTables& tables, const DbSaveRequest& request, std::string_view scoreText) {
    tables.m_pageFiles = request.pageFiles;
    tables.m_pageNames = request.pageNames;
    tables.m_bAnswerDetails = request.bSaveAnswerDetails;
    tables.m_strQuestionScore = std::string(scoreText);
}

bool SaveIntoNewCategory(CDbMaterialTables& tables, std::string_view code, std::string_view name,
                         DbSaveOutcome& out) {
    if (!tables.RegisterCategory(code, name)) return false;
    out.savedIndexNos = tables.m_savedIndexNos;
    out.savedPageFiles = tables.m_savedPageFiles;
    return true;
}

bool SaveOverCategory(CDbMaterialTables& tables, std::string_view code, std::string_view name,
                      DbSaveOutcome& out) {
    if (!tables.ReplaceCategory(code, name)) return false;
    out.savedIndexNos = tables.m_savedIndexNos;
    out.savedPageFiles = tables.m_savedPageFiles;
    return true;
}

bool SaveIntoOwnCategory(CDbMaterialTables& tables, const DbSaveRequest& request, DbSaveOutcome& out) {
    const std::string& code = request.categoryCode;
    if (!tables.UpdateDeleteFlags(code, request.droppedIndexNos, request.keptIndexNos)) return false;

    std::vector<std::string> indexNos, names, files;
    const auto collect = [&](std::string_view state) {
        indexNos.clear();
        names.clear();
        files.clear();
        for (std::size_t i = 0; i < request.pageStates.size(); ++i) {
            if (request.pageStates[i] != state) continue;
            indexNos.push_back(i < request.pageIndexNos.size() ? request.pageIndexNos[i] : std::string());
            names.push_back(i < request.pageNames.size() ? request.pageNames[i] : std::string());
            files.push_back(i < request.pageFiles.size() ? request.pageFiles[i] : std::string());
        }
    };
    collect("1");
    if (!indexNos.empty() && !tables.UpdatePageNames(code, indexNos, names)) return false;
    collect("2");
    if (indexNos.empty()) return true;
    int maxIndexNo = 0;
    if (!tables.ReadMaxIndexNo(code, maxIndexNo)) return false;
    out.savedIndexNos.clear();
    out.savedPageFiles.clear();
    return tables.InsertNewPageRows(code, maxIndexNo + 1, indexNos, names, files, out.savedIndexNos,
                                    out.savedPageFiles);
}

}  // namespace kx
