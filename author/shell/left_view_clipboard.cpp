// The tree's own clipboard and its drag and drop: copying an item with its subtree into the
// copy buffer, pasting the buffer or a parts file's items onto the selected item, and moving or
// copying items by dragging them with the mouse. Where items may go is decided without any
// window (tree_edit_rules.h) and placed by the document. The copy stays in the program (the
// desktop's clipboard is not used) and lives until the next copy or the next document.
#include <wx/settings.h>
#include <wx/utils.h>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "shell/left_view.h"
#include "shell/tree_edit_rules.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The time between two steps of the drag's scrolling and the rest before a collapsed item opens.
constexpr int DRAG_SCROLL_MS = 200;
/// Rows within this distance of the top or bottom edge scroll the tree during a drag.
constexpr int DRAG_SCROLL_BAND = 12;

/// The mode of the keys held now: Ctrl copies, Shift puts a unit or question inside a unit.
int HeldKeysMode() {
    return (wxGetKeyState(WXK_CONTROL) ? DROP_MODE_COPY : 0) | (wxGetKeyState(WXK_SHIFT) ? DROP_MODE_INTO : 0);
}

/// The status text of a drag in mode: where the items go and what the keys change.
const std::string& DragModeText(int mode) {
    static const std::string move = Cp932Literal(u8"移動先...  Shift: 階層を下げる / Ctrl: コピー");
    static const std::string copy = Cp932Literal(u8"コピー先...  Shift: 階層を下げる / Ctrl: コピー");
    return (mode & DROP_MODE_COPY) != 0 ? copy : move;
}

/// The cursor of a drag: one per mode over an item (moving or copying, inside a unit or not),
/// another where nothing can be dropped.
wxCursor DragCursor(int mode, bool overItem, bool allowed) {
    if (!overItem || !allowed) return wxCursor(wxCURSOR_NO_ENTRY);
    static const wxStockCursor byMode[] = {wxCURSOR_HAND, wxCURSOR_CROSS, wxCURSOR_POINT_RIGHT, wxCURSOR_BULLSEYE};
    return wxCursor(byMode[mode & 3]);
}

}  // namespace

// ---- Copy and paste ----------------------------------------------------------------------------

void CLeftView::OnEditCopy(wxCommandEvent&) {
    const ItemPosition node = FindNode(GetCurrentTreeItem(true));
    if (!node.IsNode()) return;
    m_pApp->m_bTreeClipboardFull = 1;
    m_copyBuffer.clear();
    m_pDoc->CopySubtree(node, m_copyBuffer, false);
}

void CLeftView::OnEditPaste(wxCommandEvent&) {
    if (!PasteNodes(m_copyBuffer)) {
        m_pApp->Host().ShowMessage(Cp932Literal(u8"コピーした項目が貼り付けできない位置です。"),
                                   MessageIcon::Information);
    }
}

void CLeftView::OnPasteParts(wxCommandEvent&) {
    if (!PasteNodes(m_pDoc->m_partsItems)) {
        m_pApp->Host().ShowMessage(Cp932Literal(u8"選択した部品ファイルが貼り付けできない位置です。"),
                                   MessageIcon::Information);
    }
}

bool CLeftView::PasteNodes(ItemNodeList& list) {
    const ItemPosition target = FindNode(GetCurrentTreeItem(true));
    if (!target.IsNode() || list.empty()) return false;
    const int mode = DROP_MODE_COPY | (wxGetKeyState(WXK_SHIFT) ? DROP_MODE_INTO : 0);
    if (!CanDrop(ItemPosition::Begin(list), target, mode)) return false;
    m_pDoc->PushUndo(false);
    int index = m_pDoc->MoveOrCopySubtree({}, target, false, mode, 0, &list);
    if (index < 0) index = 0;
    RebuildTree(false, false, -1);
    m_pDoc->SetModifiedFlag(true);
    const wxTreeItemId item = TreeItemFromIndex(index);
    if (item.IsOk()) SelectItem(item);
    return true;
}

bool CLeftView::CanDrop(ItemPosition source, ItemPosition target, int mode) {
    return CanDropNode(*m_pDoc, source, target, mode);
}

// ---- Drag and drop -----------------------------------------------------------------------------

wxTreeItemId CLeftView::NodeAtPoint(const wxPoint& point, ItemPosition* node) const {
    int flags = 0;
    const wxTreeItemId item = const_cast<CLeftView*>(this)->HitTest(point, flags);
    const ItemPosition found = item.IsOk() ? FindNode(item) : ItemPosition();
    if (node != nullptr) *node = found;
    return found.IsNode() ? item : wxTreeItemId();
}

wxTreeItemId CLeftView::HighlightDropTarget(const wxPoint& point) {
    const wxTreeItemId item = NodeAtPoint(point);
    if (m_dropHighlight.IsOk() && m_dropHighlight != item) SetItemDropHighlight(m_dropHighlight, false);
    if (item.IsOk()) SetItemDropHighlight(item, true);
    m_dropHighlight = item;
    return item;
}

void CLeftView::OnBeginDrag(wxTreeEvent& event) {
    // The control's own dragging stays off (the event stays vetoed): the view drags itself.
    m_bDragAborted = 0;
    if (event.GetItem().IsOk()) SelectItem(event.GetItem());
    const ItemPosition node = FindNode(GetSelection());
    if (!node.IsNode() || node->Kind == ITEM_ROOT) return;
    m_pDragNode = node;
    m_bDropAllowed = 0;
    if (!HasCapture()) CaptureMouse();
    m_bDragging = 1;
    RefreshDragFeedback();
}

void CLeftView::RefreshDragFeedback() {
    if (m_bDragging == 0) return;
    const int mode = HeldKeysMode();
    ItemPosition under;
    const wxTreeItemId item = NodeAtPoint(ScreenToClient(wxGetMousePosition()), &under);
    m_bDropAllowed = item.IsOk() && CanDrop(m_pDragNode, under, mode) ? 1 : 0;
    SetCursor(DragCursor(mode, item.IsOk(), m_bDropAllowed != 0));
    m_pApp->Host().ShowStatusText(DragModeText(mode));
}

void CLeftView::OnSetCursor(wxSetCursorEvent& event) {
    if (m_bDragging == 0) {
        event.Skip();
        return;
    }
    RefreshDragFeedback();
    event.SetCursor(GetCursor());
}

void CLeftView::OnMouseMove(wxMouseEvent& event) {
    if (m_bDragging != 0 && !event.LeftIsDown()) {
        // The button was released where the tree did not see it: the drag ends without a drop.
        m_bDragAborted = 1;
        wxMouseEvent* up = new wxMouseEvent(wxEVT_LEFT_UP);
        up->SetPosition(event.GetPosition());
        up->SetEventObject(this);
        GetEventHandler()->QueueEvent(up);
        return;
    }
    RefreshDragFeedback();
    if (m_bDragging != 0) {
        m_dragTimer.Stop();
        const wxPoint at = event.GetPosition();
        const wxTreeItemId item = HighlightDropTarget(at);
        const int height = GetClientSize().GetHeight();
        const bool nearEdge = (at.y >= 0 && at.y <= DRAG_SCROLL_BAND) || (at.y >= height - DRAG_SCROLL_BAND && at.y <= height);
        if (nearEdge || (item.IsOk() && ItemHasChildren(item) && !IsExpanded(item))) m_dragTimer.Start(DRAG_SCROLL_MS);
    }
    event.Skip();
}

void CLeftView::OnDragTimer(wxTimerEvent&) {
    m_dragTimer.Start(DRAG_SCROLL_MS);
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    const int height = GetClientSize().GetHeight();
    const wxTreeItemId firstBefore = GetFirstVisibleItem();
    if (at.y >= 0 && at.y <= DRAG_SCROLL_BAND) {
        ScrollLines(-1);
    } else if (at.y >= height - DRAG_SCROLL_BAND && at.y <= height) {
        ScrollLines(1);
    }
    if (GetFirstVisibleItem() != firstBefore) {
        HighlightDropTarget(at);
        return;
    }
    m_dragTimer.Stop();
    // A collapsed item opens when the cursor rests on it, to show where the drag may go: that
    // is no change of the author's, dropped or not.
    const wxTreeItemId item = NodeAtPoint(at);
    if (item.IsOk() && ItemHasChildren(item) && !IsExpanded(item)) WhileShowingItem([&] { Expand(item); });
}

void CLeftView::EndDrag() {
    m_dragTimer.Stop();
    if (HasCapture()) ReleaseMouse();
    m_bDragging = 0;
    if (m_dropHighlight.IsOk()) SetItemDropHighlight(m_dropHighlight, false);
    m_dropHighlight = wxTreeItemId();
    SetCursor(wxNullCursor);
}

void CLeftView::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // Another window took the mouse: the drag ends without a drop.
    if (m_bDragging == 0) return;
    EndDrag();
    m_pDragNode = {};
    m_bDropAllowed = 0;
}

void CLeftView::OnLButtonUp(wxMouseEvent& event) {
    m_pApp->ResetStatusText(true);
    event.Skip();  // the default handling follows in every case
    if (m_bDragging == 0) return;
    const int mode = (event.ControlDown() ? DROP_MODE_COPY : 0) | (event.ShiftDown() ? DROP_MODE_INTO : 0);
    EndDrag();
    const ItemPosition dragged = m_pDragNode;
    m_pDragNode = {};
    m_bDropAllowed = 0;
    if (m_bDragAborted != 0) return;

    ItemPosition target;
    const wxTreeItemId item = NodeAtPoint(event.GetPosition(), &target);
    const auto reselect = [this] {
        wxCommandEvent* again = new wxCommandEvent(wxEVT_MENU, ID_KX_RESELECT_ITEM);
        again->SetEventObject(this);
        GetEventHandler()->QueueEvent(again);
    };
    if (!item.IsOk() || !dragged.IsNode() || !CanDrop(dragged, target, mode)) {
        wxBell();
        reselect();
        return;
    }
    if (dragged->Kind == ITEM_ANSWER && (mode & DROP_MODE_COPY) != 0) {
        m_pApp->Host().ShowMessage(Cp932Literal(u8"解答はコピーできません。"), MessageIcon::Information);
        reselect();
        return;
    }
    m_pDoc->PushUndo(false);
    int index = m_pDoc->MoveOrCopySubtree(dragged, target, false, mode, 0, nullptr);
    if (index < 0) index = 0;
    RebuildTree(false, false, -1);
    m_pDoc->SetModifiedFlag(true);
    const wxTreeItemId placed = TreeItemFromIndex(index);
    if (placed.IsOk()) SelectItem(placed);
}

}  // namespace kx
