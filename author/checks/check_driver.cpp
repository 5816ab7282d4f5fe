// The check run before every output: the per-kind check tables, the driver that walks the tree
// and then the whole material, and the hand-over of the error list to the main window.
#include <cstdint>

#include "checks/output_checks.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"

namespace kx {

void CKXAuthorDoc::InstallItemChecks() {
    if (m_pfnCheckItem[ITEM_ROOT] != nullptr) return;
    m_pfnCheckItem.fill(&CKXAuthorDoc::CheckNoItem);
    m_pfnCheckItem[ITEM_ROOT] = &CKXAuthorDoc::CheckRootItem;
    m_pfnCheckItem[ITEM_QUESTION] = &CKXAuthorDoc::CheckQuestionItem;
    m_pfnCheckItem[ITEM_ANSWER] = &CKXAuthorDoc::CheckAnswerItem;
    m_pfnCheckItem[ITEM_IMAGE] = &CKXAuthorDoc::CheckImageItem;
    m_pfnCheckItem[ITEM_ANIMATION] = &CKXAuthorDoc::CheckAnimationItem;
    m_pfnCheckItem[ITEM_SOUND] = &CKXAuthorDoc::CheckSoundItem;

    m_pfnCheckBrowser.fill(nullptr);
    m_pfnCheckBrowser[ITEM_ANSWER] = &CKXAuthorDoc::CheckAnswerForBrowser;
    m_pfnCheckBrowser[ITEM_CONTROL] = &CKXAuthorDoc::CheckControlForBrowser;
}

void CKXAuthorDoc::CheckAllItems(bool bP2P, bool bDb) {
    CollectItemErrors(bP2P, bDb);
    m_pApp->Host().SendToFrame(WM_KX_SHOW_ERROR_REPORT, reinterpret_cast<std::uintptr_t>(this),
                               REPORT_MODE_SHOW);
}

void CKXAuthorDoc::CollectItemErrors(bool bP2P, bool bDb) {
    InstallItemChecks();
    m_pApp->m_errorReport.clear();

    // Every entry is set, so the item number is the node's position in the tree.
    int item = 0;
    for (ItemPosition p = ItemPosition::Begin(m_items); p.IsNode(); p = p.Next()) {
        const std::int32_t kind = p->Kind;
        if (kind < 0 || kind >= ITEM_KIND_COUNT || m_pfnCheckItem[kind] == nullptr) continue;
        (this->*m_pfnCheckItem[kind])(p, item, bP2P ? 1 : 0, bDb ? 1 : 0);
        ++item;
    }

    CheckDuplicateNames();
    CheckSameFileNames();
    CheckLinkAnswerFiles();
    CheckCorrectAnswerCount();
}

void CKXAuthorDoc::CheckNoItem(ItemPosition, int, int, int) {}

bool PassesOutputChecks(CKXAuthorDoc& doc, bool bP2P, bool bDb) {
    doc.CheckAllItems(bP2P, bDb);
    return doc.m_pApp->m_errorReport.empty();
}

}  // namespace kx
