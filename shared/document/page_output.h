// The page writer as the document sees it: the document hands every page it writes, and the
// pictures a save copies beside the document, to this interface. Page generation implements
// it; tests give the document a fake.
#pragma once

#include <string_view>

namespace kx {

class CKXAuthorDoc;

/// Writes the pages of a document. Each call works on the document's current output switches,
/// tree and records; none throws.
class PageOutput {
public:
    virtual ~PageOutput() = default;

    /// Writes the page of the whole material to path; bPreviewPage writes the preview inside
    /// the program with the document's own writer (its output is the application's preview
    /// page), bBrowser marks a preview in the external browser. 0 when the page was written,
    /// else a positive error code (the writer has told the user).
    virtual int WriteMaterialPage(CKXAuthorDoc& doc, std::string_view path, bool bPreviewPage,
                                  bool bBrowser) = 0;
    /// Writes the preview page without items. 0, or a positive error code.
    virtual int WriteEmptyPage(CKXAuthorDoc& doc, std::string_view path) = 0;
    /// Copies the captured and pasted pictures that still lie in the application's image folder
    /// into the folder of documentPath and points their records at the copies; *pCopied becomes
    /// the number of copies. False when a copy failed.
    virtual bool CopyTempImageFiles(CKXAuthorDoc& doc, std::string_view documentPath,
                                    int* pCopied) = 0;
};

}  // namespace kx
