// The change-and-output routine: every page the document writes, from the preview that follows
// an edit to the pages of a Web, P2P or FTP output, goes through UpdateOutput.
#include <cstdint>
#include <new>

#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"

namespace kx {
namespace {

/// Update hints of the views: reload the preview page, or reload it at the current item.
constexpr int HINT_RELOAD_PREVIEW = 1;
constexpr int HINT_RELOAD_PREVIEW_AT_ITEM = 2;
/// The result of a write that no page writer was there to do.
constexpr int NO_PAGE_WRITER = 1;

}  // namespace

int CKXAuthorDoc::SchedulePreviewUpdate() { return UpdateOutput("", true, false, false, true, false); }

int CKXAuthorDoc::WriteDuePreview() {
    struct Writing {
        std::int32_t& flag;
        explicit Writing(std::int32_t& f) : flag(f) { flag = 1; }
        ~Writing() { flag = 0; }
        Writing(const Writing&) = delete;
        Writing& operator=(const Writing&) = delete;
    } writing(m_bWritingDuePreview);
    return UpdateOutput("", true, false, false, false, false);
}

int CKXAuthorDoc::UpdateOutput(std::string_view path, bool bPreview, bool bBrowser, bool bFtp,
                               bool bDeferred, bool bP2P) {
    DocumentHost& host = m_pApp->Host();
    if (bPreview && !bBrowser && bDeferred) {
        // The edit changed the material now, whenever its page is written: a save or a close
        // before the page sees the change.
        if (m_bSkipModifiedOnce == 0) SetModifiedFlag(true);
        // Setting the timer again restarts it: a burst of edits writes one page at its end.
        host.StartTimer(TIMER_AUTO_PREVIEW, TIMER_AUTO_PREVIEW_MS);
        return 0;
    }
    if (m_pApp->m_bSkipNextOutput != 0) {
        m_pApp->m_bSkipNextOutput = 0;
        return 0;
    }
    host.SendToFrame(WM_COMMAND, ID_KX_REFRESH_LABEL, 0);

    m_bOutPreview = bPreview ? 1 : 0;
    m_bOutBrowser = bBrowser ? 1 : 0;
    m_bOutFtp = bFtp ? 1 : 0;
    m_bOutP2P = bP2P ? 1 : 0;
    m_outputPaths.clear();
    m_bScormOutput = 0;
    if (!bPreview && !bBrowser && !bP2P) {  // Web and FTP outputs
        RootRecord root;
        GetRootRecord(0, root);
        if (root.ScormEnabled == 1) m_bScormOutput = 1;
    }

    const bool previewInPane = bPreview && !bBrowser;
    std::string pagePath(path);
    if (previewInPane) {
        if (m_bSkipModifiedOnce != 0) {
            m_bSkipModifiedOnce = 0;  // the first preview of a fresh material changes nothing
        } else if (m_bWritingDuePreview == 0) {
            // The page of edits made earlier changes nothing more: they marked the material
            // when they came, and a save since then left it unchanged.
            SetModifiedFlag(true);
        }
        pagePath = m_pApp->GetPreviewFilePath();
        if (m_pApp->m_bAutoPreview == 0) {
            if (m_pPageOutput == nullptr) return NO_PAGE_WRITER;
            const int result = m_pPageOutput->WriteEmptyPage(*this, pagePath);
            if (result != 0) return result;
            host.UpdateAllViews(HINT_RELOAD_PREVIEW);
            return 0;
        }
    }

    try {
        m_strOutputPath = pagePath;
        m_outputPaths.push_back(pagePath);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    if (m_pPageOutput == nullptr) return NO_PAGE_WRITER;
    const int result = m_pPageOutput->WriteMaterialPage(*this, pagePath, previewInPane, bBrowser);
    if (result != 0) return result;
    if (previewInPane) {
        host.UpdateAllViews(m_pApp->m_bMatchTree == 1 ? HINT_RELOAD_PREVIEW_AT_ITEM
                                                      : HINT_RELOAD_PREVIEW);
    }
    return 0;
}

}  // namespace kx
