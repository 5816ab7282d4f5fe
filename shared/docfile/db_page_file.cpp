// Reading one page file of a database material into the open material.
#include "docfile/document_file.h"

namespace kx {

bool CKXAuthorDoc::LoadDbPageFile(std::string_view path, int nQuestionId) {
    const DocumentFileResult result = MergeDbPageFile(*this, path, nQuestionId);
    // A refused header is told as the open of a document tells it; a file that cannot be opened,
    // one of a version without a reader and a damaged one are passed over here and listed by
    // the caller with the other pages that were not read.
    if ((result.status == DocumentFileResult::Status::NotDocument ||
         result.status == DocumentFileResult::Status::OldVersion) && !result.message.empty()) {
        m_pApp->Host().ShowMessage(result.message, MessageIcon::Error);
    }
    return result.Ok();
}

}  // namespace kx
