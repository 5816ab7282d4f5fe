// The document's page output on the page writer of this library: install one into the document
// (CKXAuthorDoc::SetPageOutput) wherever both the document and page generation are linked.
#pragma once

#include <string_view>

#include "document/kx_author_doc.h"
#include "document/page_output.h"

namespace kx {

/// Writes the document's pages with its template page writer and copies captured pictures
/// beside a saved document; holds no state, so one object serves any document.
class TemplatePageOutput final : public PageOutput {
public:
    int WriteMaterialPage(CKXAuthorDoc& doc, std::string_view path, bool bPreviewPage,
                          bool bBrowser) override {
        return doc.WriteMaterialPage(path, bPreviewPage, bBrowser);
    }
    int WriteEmptyPage(CKXAuthorDoc& doc, std::string_view path) override {
        return doc.WriteEmptyPage(path);
    }
    bool CopyTempImageFiles(CKXAuthorDoc& doc, std::string_view documentPath,
                            int* pCopied) override {
        int copied = 0;
        const bool ok = doc.CopyTempImageFiles(documentPath, &copied);
        if (pCopied != nullptr) *pCopied = copied;
        return ok;
    }
};

}  // namespace kx
