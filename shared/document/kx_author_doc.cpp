/*
 * Sets up and empties the authoring document and tells which menu commands its state allows. Tree,
 * records and the two snapshot stacks are cleared independently, so emptying the document takes
 * all four clears, as the destructor does. Command states are worked out from the node list and
 * snapshot counts at each query, so no cached flag can go stale.
 */
#include "document/kx_author_doc.h"

#include <utility>

#include "document/kx_message_ids.h"
#include "text/cp932.h"

namespace kx {

CKXAuthorDoc::CKXAuthorDoc(CKXAuthorApp& app) : DocumentBase(app.Host()), m_pApp(&app) {
    // Position is the item kind, so the order here must follow ItemKind; the null first entry is
    // the Root's, which has no builder.
    m_pfnNewRecord = {nullptr,
                      &CKXAuthorDoc::NewUnitRecord,
                      &CKXAuthorDoc::NewQuestionRecord,
                      &CKXAuthorDoc::NewCommentRecord,
                      &CKXAuthorDoc::NewSentenceRecord,
                      &CKXAuthorDoc::NewAnswerRecord,
                      &CKXAuthorDoc::NewImageRecord,
                      &CKXAuthorDoc::NewAnimationRecord,
                      &CKXAuthorDoc::NewHintRecord,
                      &CKXAuthorDoc::NewLineRecord,
                      &CKXAuthorDoc::NewHorizonRecord,
                      &CKXAuthorDoc::NewSoundRecord,
                      &CKXAuthorDoc::NewHtmlRecord,
                      &CKXAuthorDoc::NewLinkRecord,
                      &CKXAuthorDoc::NewControlRecord,
                      &CKXAuthorDoc::NewKxaFileRecord};
}

CKXAuthorDoc::~CKXAuthorDoc() {
    ClearRedo();
    ClearUndo();
    ClearRecords();
    ClearItemList();
}

std::array<std::string, CKXAuthorDoc::MATERIAL_STRING_COUNT> CKXAuthorDoc::DefaultMaterialStrings() {
    // Order matters, as the strings are found by position; a missing entry would still compile and
    // leave an empty string at the end.
    return {ITEM_KIND_NAMES[ITEM_UNIT], ITEM_KIND_NAMES[ITEM_QUESTION],
            Cp932Literal(u8"解答を送信する"), Cp932Literal(u8"解答を中断する"),
            Cp932Literal(u8"解答を採点する"), Cp932Literal(u8"終了して次へ")};
}

void CKXAuthorDoc::SetPathName(std::string path, bool bAddToMru) {
    // The database open clears m_bAddToMru so that page files never enter the list.
    DocumentBase::SetPathName(std::move(path), bAddToMru && m_bAddToMru == 1);
}

void CKXAuthorDoc::ClearItemList() { m_items.clear(); }

void CKXAuthorDoc::ClearRecords() { m_records.Clear(); }

void CKXAuthorDoc::ClearUndo() {
    // The second bound keeps the index inside the array even if the count exceeds 16.
    for (int i = 0; i < m_nUndoCount && i < UNDO_DEPTH; ++i) m_undo[i].clear();
    m_nUndoCount = 0;
}

void CKXAuthorDoc::ClearRedo() {
    for (int i = 0; i < m_nRedoCount && i < UNDO_DEPTH; ++i) m_redo[i].clear();
    m_nRedoCount = 0;
}

std::optional<bool> CKXAuthorDoc::QueryCommandEnabled(int commandId) {
    switch (commandId) {
        case ID_EDIT_TREE_FIND:
        case ID_TREE_EXPAND_ALL:
        case ID_EDIT_PROPERTY_JUMP:
            // A material holding just its Root has one node and gives false.
            return m_items.size() >= 2;
        case ID_TREE_EXPAND_UNITS:
            return CountItemsOfKind(ITEM_UNIT) > 0;
        case ID_TREE_EXPAND_QUESTIONS:
            return CountItemsOfKind(ITEM_QUESTION) > 0;
        case ID_EDIT_TREE_UNDO:
            return m_nUndoCount > 0;
        case ID_EDIT_TREE_REDO:
            return m_nRedoCount > 0;
        default:
            // No value means the document does not decide this command, unlike false, which
            // disables it.
            return std::nullopt;
    }
}

}  // namespace kx
