// The check of a change of the target browser: every answer form and control of the material
// must be one the candidate browser's pages support.
#include <cstdint>

#include "checks/browser_change.h"
#include "checks/check_texts.h"
#include "checks/report_line.h"
#include "constants/find_index.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"

namespace kx {
namespace {

// Guards the index into the tables by browser. Both item checks return without a line for an
// unknown browser, so such a value refuses nothing.
bool IsKnownBrowser(int browser) { return browser >= 0 && browser < BROWSER_COUNT; }

}  // namespace

void CKXAuthorDoc::CheckTargetBrowser() {
    // The tables are filled on first use, and this check may run before any output check has done
    // so.
    InstallItemChecks();
    m_pApp->m_errorReport.clear();

    int item = 0;
    // The item number advances in the loop header so that items skipped by continue are counted
    // too. Otherwise the reported page would not match the position in the tree.
    for (ItemPosition p = ItemPosition::Begin(m_items); p.IsNode(); p = p.Next(), ++item) {
        const std::int32_t kind = p->Kind;
        if (kind < 0 || kind >= ITEM_KIND_COUNT || m_pfnCheckBrowser[kind] == nullptr) continue;
        (this->*m_pfnCheckBrowser[kind])(p, item);
    }

    // Sent even when the list is empty, so the main window also learns of a check without errors.
    m_pApp->Host().SendToFrame(WM_KX_SHOW_ERROR_REPORT, reinterpret_cast<std::uintptr_t>(this),
                               REPORT_MODE_SHOW);
}

// Not a plain query: it replaces the error list and has the report shown, then judges by whether
// the list is empty.
bool CKXAuthorDoc::IsTargetBrowserOk() {
    CheckTargetBrowser();
    return m_pApp->m_errorReport.empty();
}

void CKXAuthorDoc::CheckAnswerForBrowser(ItemPosition node, int item) {
    const int browser = m_pApp->m_nTargetBrowser;
    if (!IsKnownBrowser(browser)) return;
    AnswerRecord answer;
    GetAnswerRecord(node->RecordIndex, answer);
    const std::int32_t* allowed = ANSWER_KINDS_BY_BROWSER[browser];
    // The -1 slots of a row stand for no form: a negative form never passes by them.
    if (answer.AnswerKind >= 0 &&
        FindIndexInt(allowed, ANSWER_KIND_COUNT, answer.AnswerKind) >= 0) {
        return;
    }

    // A kind outside the name table, such as -1, is still reported, with an empty name.
    const std::string_view formName =
        answer.AnswerKind >= 0 && answer.AnswerKind < ANSWER_KIND_COUNT
            ? std::string_view(ANSWER_FORM_NAMES[answer.AnswerKind])
            : std::string_view();
    ItemReportLines lines(m_pApp->m_errorReport, ITEM_ANSWER, node->RecordIndex, item,
                          m_items.size());
    lines.Add(CHECK_LINE_ANSWER_BROWSER, {BROWSER_NAMES[browser], formName});
}

void CKXAuthorDoc::CheckControlForBrowser(ItemPosition node, int item) {
    const int browser = m_pApp->m_nTargetBrowser;
    if (!IsKnownBrowser(browser) || CKXAuthorApp::IsQuestionChildKind(browser, ITEM_CONTROL)) {
        return;
    }
    ItemReportLines lines(m_pApp->m_errorReport, ITEM_CONTROL, node->RecordIndex, item,
                          m_items.size());
    lines.Add(CHECK_LINE_CONTROL_BROWSER, {BROWSER_NAMES[browser]});
}

BrowserChange TestBrowserChange(CKXAuthorDoc& doc, int candidate) {
    RootRecord root;
    doc.GetRootRecord(0, root);
    if (candidate == root.TargetBrowser) return BrowserChange::Unchanged;
    // The check takes its browser from the application, not from a parameter, so the candidate has
    // to be placed there. Until it is put back, code run by SendToFrame sees the candidate as
    // well.
    const std::int32_t saved = doc.m_pApp->m_nTargetBrowser;
    doc.m_pApp->m_nTargetBrowser = candidate;
    const bool ok = doc.IsTargetBrowserOk();
    doc.m_pApp->m_nTargetBrowser = saved;
    return ok ? BrowserChange::Allowed : BrowserChange::Refused;
}

}  // namespace kx
