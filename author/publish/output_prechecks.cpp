// The small checks that the outputs (and the document's own save) run before they write:
// database and temporary folders, captured pictures, an old document, the SCORM score and
// answer-detail rules, the P2P settings; and the copies of the right and wrong marks.
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/same_folder.h"
#include "path/path_codec.h"
#include "publish/publish_texts.h"
#include "publish/support_file_copy.h"

namespace kx {
namespace {

/// The score total above which a SCORM material may not work as expected.
constexpr int SCORM_SCORE_LIMIT = 100;
/// RootRecord::ProjectType of the standard SCORM management system ("標準").
constexpr int PROJECT_TYPE_STANDARD = 2;

bool IsBlankAfterTrim(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

bool CKXAuthorDoc::ConfirmSaveInDbFolder(std::string_view path) {
    std::string databaseFolder;
    m_pApp->GetDBPath(databaseFolder);
    // An empty setting stands for a lone separator, which names no folder a page can be in.
    if (databaseFolder.empty()) return true;
    if (!EndsWithSeparator(databaseFolder)) databaseFolder += '\\';
    if (!IsSameFolder(databaseFolder, CKXAuthorApp::GetFolderPart(path))) return true;
    const std::string question = databaseFolder + "\n\n" + MSG_SAVE_INTO_DB_FOLDER;
    return m_pApp->Host().Ask(question, MessageIcon::Question, AskButtons::YesNo) == AskAnswer::Yes;
}

bool CKXAuthorDoc::CheckTempImageFiles() {
    if (CountTempImageFiles(false) < 1) return true;
    m_pApp->Host().ShowMessage(MSG_TEMP_IMAGE_FILES, MessageIcon::Exclamation);
    return false;
}

bool CKXAuthorDoc::CheckOldDocument(bool bShow) {
    if (m_pApp->m_nDocVersion >= DOC_VERSION_CURRENT) return true;
    if (bShow) m_pApp->Host().ShowMessage(MSG_OLD_DOCUMENT_OUTPUT, MessageIcon::Exclamation);
    return false;
}

bool CKXAuthorDoc::CheckScormScoreTotal(bool bAsk) {
    if (GetScoreTotal() <= SCORM_SCORE_LIMIT) return true;
    if (!bAsk) return false;
    return m_pApp->Host().Ask(MSG_SCORM_SCORE_OVER, MessageIcon::Question, AskButtons::YesNo) !=
           AskAnswer::No;
}

bool CKXAuthorDoc::CheckScormAnswerDetails(bool bAsk) {
    RootRecord root;
    GetRootRecord(0, root);
    if (root.SaveAnswerDetails != 1 || root.ScormEnabled != 1 ||
        root.ProjectType != PROJECT_TYPE_STANDARD) {
        return true;
    }
    if (!bAsk) return false;
    return m_pApp->Host().Ask(MSG_SCORM_DETAILS, MessageIcon::Question, AskButtons::YesNo) !=
           AskAnswer::No;
}

bool CKXAuthorDoc::CheckP2PSettings() {
    std::vector<std::string> settings;
    m_pApp->GetP2PSettings(settings, false);
    settings.resize(5);
    std::string missing;
    if (IsBlankAfterTrim(settings[0])) missing += MSG_P2P_NO_COMPUTER + "\n";
    if (IsBlankAfterTrim(settings[1])) missing += MSG_P2P_NO_USER + "\n";
    if (IsBlankAfterTrim(settings[3])) missing += MSG_P2P_NO_FOLDER + "\n";
    if (missing.empty()) return true;
    m_pApp->Host().ShowMessage(missing + "\n" + MSG_P2P_SETTINGS_HINT, MessageIcon::Exclamation);
    return false;
}

bool CKXAuthorDoc::CopyAnswerMarkImages(std::string_view pagePath, std::string_view modulePath) {
    const std::string from = CKXAuthorApp::GetFolderPart(modulePath);
    const std::string to = CKXAuthorApp::GetFolderPart(pagePath);
    for (const std::string* name : {&CORRECT_MARK_IMAGE, &WRONG_MARK_IMAGE, &SPACER_IMAGE}) {
        if (!CopySupportFile(from + *name, to + *name, m_pStagedOutput)) return false;
    }
    return true;
}

}  // namespace kx
