/*
 * Empties or loads the program's one document and keeps its path, modified flag and recent-file
 * entry in step with the outcome.
 */
#include "shell/document_lifecycle.h"

#include "docfile/document_file.h"
#include "document/kx_author_doc.h"
#include "text/cp932.h"

namespace kx {

bool NewDocument(CKXAuthorDoc& doc) {
    CKXAuthorApp& app = *doc.m_pApp;
    doc.ClearRedo();
    doc.ClearUndo();
    doc.ClearRecords();
    doc.ClearItemList();
    doc.m_partsItems.clear();
    doc.m_posCurrentItem = {};
    doc.m_nNextRecordIndex.fill(0);
    doc.SetPathName({});
    app.m_bDbMaterial = 0;
    const bool fromWizard = app.m_newDocOutline.BuildPending != 0;
    // Cleared before the build, so an outline serves one new document even if its build fails; the
    // next one gets the empty material.
    app.m_newDocOutline.BuildPending = 0;
    const int failed = fromWizard ? doc.BuildMaterialFromWizard() : doc.BuildEmptyMaterial();
    // Comes after the build, so that no modified mark set while building stays on the new
    // document.
    doc.SetModifiedFlag(false);
    return failed == 0;
}

bool OpenDocument(CKXAuthorDoc& doc, const std::string& path) {
    const DocumentFileResult result = ReadDocumentFile(doc, path);
    // A failed read leaves the path, the modified flag and the recent-file list as they were.
    if (!result.Ok()) {
        doc.m_pApp->Host().ShowMessage(result.message, MessageIcon::Exclamation);
        return false;
    }
    doc.SetPathName(path);
    doc.SetModifiedFlag(false);
    if (doc.m_bAddToMru) doc.m_pApp->AddToRecentFileList(path);
    return true;
}

std::string DocumentTitle(const CKXAuthorDoc& doc) {
    if (doc.GetPathName().empty()) return Cp932Literal(u8"無題");
    return CKXAuthorApp::GetFileName(doc.GetPathName(), false);
}

}  // namespace kx
