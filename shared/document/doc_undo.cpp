// Undo and redo of the item tree: snapshots of the whole node list with the selected index, at
// most sixteen on the two stacks together, and the repairs of click answers whose figure came
// or went with a snapshot. Records are not part of a snapshot.
#include <exception>
#include <iterator>
#include <utility>

#include "document/doc_messages.h"
#include "document/kx_author_doc.h"

namespace kx {
namespace {

/// Takes a snapshot into entry count of a stack; when the stack is full, the oldest entry
/// goes first. A snapshot that cannot be copied is not taken (after the out-of-memory message).
void PushSnapshot(std::array<ItemNodeList, CKXAuthorDoc::UNDO_DEPTH>& lists,
                  std::array<std::int32_t, CKXAuthorDoc::UNDO_DEPTH>& selected, std::int32_t& count,
                  const ItemNodeList& items, int selectedIndex, const CKXAuthorApp& app) {
    ItemNodeList snapshot;
    try {
        snapshot = items;
    } catch (const std::exception&) {
        app.Host().ShowMessage(MSG_OUT_OF_MEMORY, MessageIcon::Error);
        return;
    }
    if (count >= CKXAuthorDoc::UNDO_DEPTH) {
        std::move(lists.begin() + 1, lists.end(), lists.begin());
        std::move(selected.begin() + 1, selected.end(), selected.begin());
        count = CKXAuthorDoc::UNDO_DEPTH - 1;
    }
    lists[count] = std::move(snapshot);
    selected[count] = selectedIndex;
    ++count;
}

/// The tree becomes the snapshot (which is left empty) and the selection its node at selected
/// (none for -1).
void RestoreSnapshot(CKXAuthorDoc& doc, ItemNodeList& snapshot, int selected) {
    doc.m_items = std::move(snapshot);
    snapshot.clear();
    doc.m_posCurrentItem =
        selected >= 0 && static_cast<std::size_t>(selected) < doc.m_items.size()
            ? ItemPosition(doc.m_items, std::next(doc.m_items.begin(), selected))
            : ItemPosition();
}

}  // namespace

void CKXAuthorDoc::PushUndo(bool bKeepRedo) {
    if (!bKeepRedo) ClearRedo();
    PushSnapshot(m_undo, m_undoCurrent, m_nUndoCount, m_items, GetItemIndex(m_posCurrentItem),
                 *m_pApp);
}

void CKXAuthorDoc::PushRedo() {
    PushSnapshot(m_redo, m_redoCurrent, m_nRedoCount, m_items, GetItemIndex(m_posCurrentItem),
                 *m_pApp);
}

int CKXAuthorDoc::Undo() {
    if (m_nUndoCount < 1) return -1;
    PushRedo();
    --m_nUndoCount;
    const int selected = m_undoCurrent[m_nUndoCount];
    RestoreSnapshot(*this, m_undo[m_nUndoCount], selected);

    // An Answer whose container lost the figure of its click answer becomes a combo box.
    const ItemPosition selection = m_posCurrentItem;
    for (ItemPosition p = ItemPosition::Begin(m_items); p.IsNode(); p = p.Next()) {
        if (p->Kind != ITEM_ANSWER || FindClickAnswerImage(p, false, nullptr, nullptr)) continue;
        AnswerRecord answer;
        GetAnswerRecord(p->RecordIndex, answer);
        if (answer.AnswerKind != ANSWER_CLICK) continue;
        answer.AnswerKind = ANSWER_COMBOBOX;
        m_posCurrentItem = p;  // the setter marks the question of the repaired item changed
        SetAnswerRecord(p->RecordIndex, std::move(answer));
        m_posCurrentItem = selection;
        m_pApp->MessageBoxText(MSG_CLICK_ANSWER_RELEASED);
    }

    m_nSelectIndex = selected;
    return selected;
}

int CKXAuthorDoc::Redo() {
    if (m_nRedoCount < 1) return -1;
    PushUndo(true);
    --m_nRedoCount;
    const int selected = m_redoCurrent[m_nRedoCount];
    RestoreSnapshot(*this, m_redo[m_nRedoCount], selected);

    // A figure that comes back marked as the picture of a click answer, in a Question whose
    // Answer is no click answer any more, loses the mark.
    const ItemPosition selection = m_posCurrentItem;
    for (ItemPosition p = ItemPosition::Begin(m_items); p.IsNode(); p = p.Next()) {
        if (p->Kind != ITEM_IMAGE) continue;
        ItemPosition answerPos;
        if (!FindItemOfKindInContainer(ITEM_ANSWER, p, answerPos)) continue;
        if (!IsClickAnswerImage(p->RecordIndex)) continue;
        AnswerRecord answer;
        GetAnswerRecord(answerPos->RecordIndex, answer);
        if (answer.AnswerKind == ANSWER_CLICK || GetContainerKind(p) != 2) continue;
        ImageRecord image;
        GetImageRecord(p->RecordIndex, image);
        image.ClickAnswer = 0;
        m_posCurrentItem = p;
        SetImageRecord(p->RecordIndex, std::move(image));
        m_posCurrentItem = selection;
    }

    m_nSelectIndex = selected;
    return selected;
}

}  // namespace kx
