// A page writer for tests: it records every page the document asks for, with the document's
// output switches at that moment, and answers with the results it is given.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/kx_author_doc.h"
#include "document/page_output.h"

namespace kx::testing {

/// Writes nothing; every call is recorded in order.
class FakePageOutput final : public PageOutput {
public:
    enum class Page { Material, Empty };

    struct Write {
        Page page{};
        std::string path;
        bool previewPage = false;
        bool browser = false;
        /// m_bOutPreview, m_bOutBrowser, m_bOutFtp, m_bOutP2P and m_bScormOutput when written.
        int outPreview = 0;
        int outBrowser = 0;
        int outFtp = 0;
        int outP2P = 0;
        int scorm = 0;
    };

    int WriteMaterialPage(CKXAuthorDoc& doc, std::string_view path, bool bPreviewPage,
                          bool bBrowser) override {
        writes.push_back(Recorded(doc, Page::Material, path, bPreviewPage, bBrowser));
        return result;
    }
    int WriteEmptyPage(CKXAuthorDoc& doc, std::string_view path) override {
        writes.push_back(Recorded(doc, Page::Empty, path, true, false));
        return result;
    }
    bool CopyTempImageFiles(CKXAuthorDoc& /*doc*/, std::string_view documentPath,
                            int* pCopied) override {
        copyCalls.emplace_back(documentPath);
        if (whileCopying) whileCopying();
        if (pCopied != nullptr) *pCopied = copiedFiles;
        return copySucceeds;
    }

    /// What the page writes answer (0: written).
    int result = 0;
    /// What CopyTempImageFiles answers.
    int copiedFiles = 0;
    bool copySucceeds = true;
    /// Called while CopyTempImageFiles runs (another program acting while the pictures go).
    std::function<void()> whileCopying;

    std::vector<Write> writes;
    std::vector<std::string> copyCalls;

private:
    static Write Recorded(const CKXAuthorDoc& doc, Page page, std::string_view path,
                          bool previewPage, bool browser) {
        return {.page = page,
                .path = std::string(path),
                .previewPage = previewPage,
                .browser = browser,
                .outPreview = doc.m_bOutPreview,
                .outBrowser = doc.m_bOutBrowser,
                .outFtp = doc.m_bOutFtp,
                .outP2P = doc.m_bOutP2P,
                .scorm = doc.m_bScormOutput};
    }
};

}  // namespace kx::testing
