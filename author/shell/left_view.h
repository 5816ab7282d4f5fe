// The teaching-material tree in the left pane of the main window.
#pragma once

#include <wx/imaglist.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <functional>
#include <memory>
#include <optional>

#include "document/item_node.h"

namespace kx {

class CMainFrame;

class CKXAuthorApp;
class CKXAuthorDoc;
class KXMessageEvent;

/// The document's item list as a tree: generated names and numbers, content captions and
/// icons, rebuilt whole after every change of the list. Selecting an item makes it the
/// document's current item, shows its property form and its position in the main window and
/// rewrites the preview; container labels can be edited in place. It answers the private
/// messages that the main window relays from the forms and the preview. A rebuild that runs
/// out of memory answers 1 and leaves the tree without selection.
class CLeftView : public wxTreeCtrl {
public:
    CLeftView(wxWindow* parent, CKXAuthorDoc& doc, CKXAuthorApp& app);
    ~CLeftView() override;

    /// For the first document and every new or opened one: the browser indicator and page
    /// writer, an empty copy buffer, the icons, the tree, and the document's saved item selected.
    void OnInitialUpdate();
    /// The document's views are updated with hint (1 and 2 repaint the tree).
    void OnUpdate(int hint);
    /// Builds the tree anew from the item list, writing generated names into the nodes. With
    /// expandAll every node is marked expanded; an expandBelowKind >= 0 marks exactly the nodes
    /// of smaller kinds expanded; without noScrollRestore the item at the top stays there.
    /// 0, or 1 when memory ran out.
    int RebuildTree(bool expandAll, bool noScrollRestore, int expandBelowKind);

    /// The node of a tree item and its index in the item list; the null position and -1 when none.
    [[nodiscard]] ItemPosition FindNode(const wxTreeItemId& item, int* index = nullptr) const;
    /// The tree item of the node at index; invalid when there is none.
    [[nodiscard]] wxTreeItemId TreeItemFromIndex(int index) const;
    /// 1 for a Unit, 2 for a Question; for other nodes 1 or 2 when the tree parent is one.
    [[nodiscard]] int ContainerKindOf(ItemPosition node) const;
    /// The selected item; with none and complain, the message that an item must be selected.
    wxTreeItemId GetCurrentTreeItem(bool complain);
    /// Selects item as the toolkit does; the closed branches it opens on the way show the item
    /// and are no change of the author's (they are stored, the document stays unmodified).
    void SelectItem(const wxTreeItemId& item, bool select = true) override;
    /// Brings item into view as the toolkit does, opening its closed branches as a selection does.
    void EnsureVisible(const wxTreeItemId& item) override;
    /// The context menu of the selected item at its label's lower left corner.
    void ShowContextMenu();
    /// Inserts a new item of kind at the selected item (a new question with its default items)
    /// and selects it, or the selected container again. 0, or 1 without a selection or when the
    /// item or the rebuild failed.
    int InsertItem(int kind);

    // ---- Moves, level changes, copy, paste and drag (left_view_moves.cpp, left_view_clipboard.cpp)

    /// Raises (up) or lowers the selected unit with its subtree: into the level of the unit that
    /// holds it, where it stands, or to the end of the unit before it. 1 when it moved or there
    /// is no such unit; 0 when the move or the rebuild failed.
    int ChangeLevel(bool up);
    /// Pastes copies of list onto the selected item and selects the first of them; false, with
    /// nothing changed, when nothing is selected or the items may not go there.
    bool PasteNodes(ItemNodeList& list);
    /// Whether the subtree led by source may be dropped or pasted on target with mode.
    [[nodiscard]] bool CanDrop(ItemPosition source, ItemPosition target, int mode);
    /// The tree item of the row under the client point; invalid when there is none.
    [[nodiscard]] wxTreeItemId NodeAtPoint(const wxPoint& point, ItemPosition* node = nullptr) const;
    /// Whether a drag started here is still running.
    [[nodiscard]] bool IsDragging() const { return m_bDragging != 0; }

    /// The tree's own clipboard of copied items.
    ItemNodeList m_copyBuffer;

private:
    void OnSelChanged(wxTreeEvent& event);
    void OnBeginLabelEdit(wxTreeEvent& event);
    void OnEndLabelEdit(wxTreeEvent& event);
    void OnItemExpanded(wxTreeEvent& event);
    void OnRightClick(wxTreeEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnLButtonDblClk(wxMouseEvent& event);
    /// A mouse button pressed on another item than the selected one: the tree becomes the active
    /// pane first.
    void OnButtonDown(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);

    void OnItemTitleChanged(KXMessageEvent& event);
    void OnSetItemImage(KXMessageEvent& event);
    void OnSelectNeighbourItem(KXMessageEvent& event);
    void OnSelectItem(KXMessageEvent& event);
    void OnScoreTotalChanged(KXMessageEvent& event);
    void OnTreeContextMenu(KXMessageEvent& event);

    void OnInsert(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnRename(wxCommandEvent& event);
    void OnAutoName(wxCommandEvent& event);
    void OnExpand(wxCommandEvent& event);
    void OnUndoRedo(wxCommandEvent& event);
    /// Command 32827: the cloze wizard, then its questions at the selected item.
    void OnClozeWizard(wxCommandEvent& event);
    /// The main window the tree stands in; null while it stands in none.
    [[nodiscard]] CMainFrame* Frame();

    void OnMove(wxCommandEvent& event);
    void OnLevelUp(wxCommandEvent& event);
    void OnLevelDown(wxCommandEvent& event);
    void OnEditCopy(wxCommandEvent& event);
    void OnEditPaste(wxCommandEvent& event);
    void OnPasteParts(wxCommandEvent& event);
    void OnBeginDrag(wxTreeEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnDragTimer(wxTimerEvent& event);
    void OnLButtonUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    /// During a drag: the mode of the keys held now, the drop test under the cursor, the cursor
    /// and the status text; nothing outside a drag.
    void RefreshDragFeedback();
    /// Moves the drop highlight to the item under the client point (none: no highlight).
    wxTreeItemId HighlightDropTarget(const wxPoint& point);
    /// Ends a drag without dropping: capture, timer, highlight and cursor back to normal.
    void EndDrag();

    void OnUpdatePreview(wxCommandEvent& event);
    void OnReselectItem(wxCommandEvent& event);
    void OnRefreshLabel(wxCommandEvent& event);
    void OnReloadRootForm(wxCommandEvent& event);
    void OnReloadForm(wxCommandEvent& event);
    void OnSelectFirst(wxCommandEvent& event);
    void OnSelectLast(wxCommandEvent& event);

    /// The previous (next false) or next item, of kind when kind >= 0; answers of
    /// WM_KX_SELECT_PREV_ITEM and WM_KX_SELECT_NEXT_ITEM.
    int SelectNeighbour(bool next, bool testOnly, std::optional<int> kind);
    /// The kind of the node of a tree item; none for an invalid item or the hidden root.
    [[nodiscard]] std::optional<int> KindOf(const wxTreeItemId& item) const;
    /// Sends a command to this view, as a menu command would arrive.
    void SendCommand(int command);
    /// Whether command may act now, as the menus judge it at this moment.
    [[nodiscard]] bool CommandEnabledNow(int command);
    /// Runs show, which opens closed branches to show an item: the openings are stored in the
    /// nodes without marking the document.
    void WhileShowingItem(const std::function<void()>& show);
    /// Rewrites the preview at once without changing the document's modified flag.
    void UpdatePreviewKeepingModified();

    CKXAuthorApp* m_pApp;
    CKXAuthorDoc* m_pDoc;
    std::unique_ptr<wxImageList> m_pImageList;
    int m_bLabelEditing = 0;
    int m_bRebuilding = 0;
    /// Set while the view opens closed branches to show an item (a selection, bringing an item
    /// into view, a drag resting on a closed item).
    int m_bShowingItem = 0;
    int m_bDragging = 0;
    int m_bDragAborted = 0;
    /// The node being dragged; null when none.
    ItemPosition m_pDragNode;
    int m_bDropAllowed = 0;
    /// The item that carries the drop highlight during a drag.
    wxTreeItemId m_dropHighlight;
    wxTimer m_dragTimer;

    wxDECLARE_EVENT_TABLE();
};

}  // namespace kx
