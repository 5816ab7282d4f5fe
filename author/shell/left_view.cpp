/*
 * Shows the document's item list as a tree and turns the author's clicks, keys and label edits
 * into changes of that list. The document's nodes hold the data, and each node keeps the handle of
 * its tree item, so a rebuild gives every node a new handle and makes the old ones void. A new
 * selection runs through OnSelChanged, which records it in the application state, has the main
 * window show the item's form and brings the preview up to date. The flags for rebuilding, showing
 * an item and marking changes decide whether a tree event counts as the author's work.
 */
#include "shell/left_view.h"

#include <wx/menu.h>
#include <wx/scopeguard.h>
#include <wx/wupdlock.h>

#include <new>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "shell/command_ids.h"
#include "shell/cp932_checks_wx.h"
#include "shell/notice_bar.h"
#include "shell/frame_texts.h"
#include "shell/handled_commands.h"
#include "shell/kx_message_event.h"
#include "shell/main_frame.h"
#include "shell/tree_layout.h"
#include "shell/ui_resources.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int TREE_IMAGE_WIDTH = 16;
constexpr int TREE_IMAGE_HEIGHT = 15;
/// The click-answer figure's icon, after the sixteen icons of the kinds.
constexpr int CLICK_ANSWER_BITMAP = 177;

/// The context menu resource of a kind's menu id (TREE_MENU_BY_KIND).
const char* ContextMenuName(int menuId) {
    // Kinds without a menu of their own share TREE_ITEM, so a name comes back for any menu id.
    switch (menuId) {
        case 146: return "TREE_ROOT";
        case 147: return "TREE_UNIT";
        case 145: return "TREE_QUESTION";
        default: return "TREE_ITEM";
    }
}

// Only these kinds can be renamed in the tree; the label handlers also use this test to decide
// whether an item's label is its bare name.
bool IsContainer(int kind) { return kind == ITEM_ROOT || kind == ITEM_UNIT || kind == ITEM_QUESTION; }

// Packs two numbers as the low and high 16 bits of a message parameter: low 12 and high 5 give 5 *
// 65536 + 12 = 327692. Each half is masked first, so a negative or large low part cannot spill
// into the high one.
std::intptr_t MakeLong(int low, int high) {
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) |
                                      static_cast<std::uint32_t>(low & 0xFFFF));
}

/// The bitmap, or a transparent one of the icon size so that the image indexes stay in place.
wxBitmap TreeIcon(int id) {
    wxBitmap bitmap = LoadBitmapResource(id);
    if (bitmap.IsOk()) return bitmap;
    // A new wxImage has no alpha channel, and SetAlpha needs one, hence InitAlpha before the
    // loops.
    wxImage blank(TREE_IMAGE_WIDTH, TREE_IMAGE_HEIGHT);
    blank.InitAlpha();
    for (int y = 0; y < TREE_IMAGE_HEIGHT; ++y) {
        for (int x = 0; x < TREE_IMAGE_WIDTH; ++x) blank.SetAlpha(x, y, 0);
    }
    return wxBitmap(blank);
}

}  // namespace

// Handlers shared by several commands or messages tell them apart by the event's id, and
// OnItemExpanded serves opening and closing alike by asking the tree for the state. A menu range
// takes every id between its two ends, so a new id placed inside one reaches OnInsert too.
wxBEGIN_EVENT_TABLE(CLeftView, wxTreeCtrl)
    EVT_TREE_SEL_CHANGED(wxID_ANY, CLeftView::OnSelChanged)
    EVT_TREE_BEGIN_LABEL_EDIT(wxID_ANY, CLeftView::OnBeginLabelEdit)
    EVT_TREE_END_LABEL_EDIT(wxID_ANY, CLeftView::OnEndLabelEdit)
    EVT_TREE_ITEM_EXPANDED(wxID_ANY, CLeftView::OnItemExpanded)
    EVT_TREE_ITEM_COLLAPSED(wxID_ANY, CLeftView::OnItemExpanded)
    EVT_TREE_ITEM_RIGHT_CLICK(wxID_ANY, CLeftView::OnRightClick)
    EVT_KEY_DOWN(CLeftView::OnKeyDown)
    EVT_KEY_UP(CLeftView::OnKeyUp)
    EVT_CHAR(CLeftView::OnChar)
    EVT_LEFT_DCLICK(CLeftView::OnLButtonDblClk)
    EVT_LEFT_DOWN(CLeftView::OnButtonDown)
    EVT_RIGHT_DOWN(CLeftView::OnButtonDown)
    EVT_MOUSEWHEEL(CLeftView::OnMouseWheel)
    EVT_KX_MESSAGE(WM_KX_ITEM_TITLE_CHANGED, CLeftView::OnItemTitleChanged)
    EVT_KX_MESSAGE(WM_KX_SET_ITEM_IMAGE, CLeftView::OnSetItemImage)
    EVT_KX_MESSAGE(WM_KX_SELECT_PREV_ITEM, CLeftView::OnSelectNeighbourItem)
    EVT_KX_MESSAGE(WM_KX_SELECT_NEXT_ITEM, CLeftView::OnSelectNeighbourItem)
    EVT_KX_MESSAGE(WM_KX_SELECT_ITEM, CLeftView::OnSelectItem)
    EVT_KX_MESSAGE(WM_KX_SCORE_TOTAL_CHANGED, CLeftView::OnScoreTotalChanged)
    EVT_KX_MESSAGE(WM_KX_TREE_CONTEXT_MENU, CLeftView::OnTreeContextMenu)
    EVT_MENU(ID_KX_UPDATE_PREVIEW, CLeftView::OnUpdatePreview)
    EVT_MENU(ID_KX_RESELECT_ITEM, CLeftView::OnReselectItem)
    EVT_MENU(ID_KX_REFRESH_LABEL, CLeftView::OnRefreshLabel)
    EVT_MENU(ID_RELOAD_ROOT_FORM, CLeftView::OnReloadRootForm)
    EVT_MENU(ID_RELOAD_FORM, CLeftView::OnReloadForm)
    EVT_MENU(ID_TREE_SELECT_FIRST, CLeftView::OnSelectFirst)
    EVT_MENU(ID_TREE_SELECT_LAST, CLeftView::OnSelectLast)
    EVT_MENU(ID_INSERT_UNIT, CLeftView::OnInsert)
    EVT_MENU(ID_INSERT_QUESTION, CLeftView::OnInsert)
    EVT_MENU_RANGE(ID_INSERT_COMMENT, ID_INSERT_HINT, CLeftView::OnInsert)
    EVT_MENU_RANGE(ID_INSERT_LINE, ID_INSERT_KXA_FILE, CLeftView::OnInsert)
    EVT_MENU(ID_EDIT_TREE_DELETE, CLeftView::OnDelete)
    EVT_MENU(ID_TREE_RENAME, CLeftView::OnRename)
    EVT_MENU(ID_TREE_AUTO_NAME, CLeftView::OnAutoName)
    EVT_MENU(ID_TREE_EXPAND_ALL, CLeftView::OnExpand)
    EVT_MENU(ID_TREE_EXPAND_UNITS, CLeftView::OnExpand)
    EVT_MENU(ID_TREE_EXPAND_QUESTIONS, CLeftView::OnExpand)
    EVT_MENU(ID_EDIT_TREE_UNDO, CLeftView::OnUndoRedo)
    EVT_MENU(ID_INSERT_CLOZE_WIZARD, CLeftView::OnClozeWizard)
    EVT_MENU(ID_EDIT_TREE_REDO, CLeftView::OnUndoRedo)
    EVT_MENU(ID_EDIT_MOVE_UP, CLeftView::OnMove)
    EVT_MENU(ID_EDIT_MOVE_DOWN, CLeftView::OnMove)
    EVT_MENU(ID_EDIT_LEVEL_UP, CLeftView::OnLevelUp)
    EVT_MENU(ID_EDIT_LEVEL_DOWN, CLeftView::OnLevelDown)
    EVT_MENU(ID_EDIT_TREE_COPY, CLeftView::OnEditCopy)
    EVT_MENU(ID_EDIT_TREE_PASTE, CLeftView::OnEditPaste)
    EVT_MENU(ID_KX_PASTE_PARTS, CLeftView::OnPasteParts)
    EVT_TREE_BEGIN_DRAG(wxID_ANY, CLeftView::OnBeginDrag)
    EVT_MOTION(CLeftView::OnMouseMove)
    EVT_SET_CURSOR(CLeftView::OnSetCursor)
    EVT_LEFT_UP(CLeftView::OnLButtonUp)
    EVT_MOUSE_CAPTURE_LOST(CLeftView::OnCaptureLost)
    EVT_TIMER(TIMER_TREE_DRAG_SCROLL, CLeftView::OnDragTimer)
wxEND_EVENT_TABLE()

CLeftView::CLeftView(wxWindow* parent, CKXAuthorDoc& doc, CKXAuthorApp& app)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT |
                     wxTR_SINGLE | wxBORDER_SUNKEN),
      m_pApp(&app),
      m_pDoc(&doc),
      m_dragTimer(this, TIMER_TREE_DRAG_SCROLL) {
    RegisterHandledCommands({ID_INSERT_UNIT, ID_INSERT_QUESTION, ID_INSERT_COMMENT, ID_INSERT_SENTENCE,
                             ID_INSERT_ANSWER, ID_INSERT_IMAGE, ID_INSERT_ANIMATION, ID_INSERT_SOUND,
                             ID_INSERT_HINT, ID_INSERT_HTML, ID_INSERT_LINK, ID_INSERT_CONTROL,
                             ID_INSERT_KXA_FILE, ID_INSERT_LINE, ID_INSERT_HORIZON, ID_EDIT_TREE_DELETE,
                             ID_TREE_RENAME, ID_TREE_AUTO_NAME, ID_TREE_EXPAND_ALL, ID_TREE_EXPAND_UNITS,
                             ID_TREE_EXPAND_QUESTIONS, ID_EDIT_TREE_UNDO, ID_EDIT_TREE_REDO});
    RegisterHandledCommands({ID_EDIT_MOVE_UP, ID_EDIT_MOVE_DOWN, ID_EDIT_LEVEL_UP, ID_EDIT_LEVEL_DOWN,
                             ID_EDIT_TREE_COPY, ID_EDIT_TREE_PASTE});
    RegisterHandledCommands({ID_INSERT_CLOZE_WIZARD});
}

// The document must outlive the view, because the destructor still writes to its nodes.
CLeftView::~CLeftView() {
    m_dragTimer.Stop();
    // The handles of the nodes die with the control.
    for (ItemNode& node : m_pDoc->m_items) node.TreeItem = nullptr;
}

// Sets the view up for the document just loaded. The icons have to be in place before the tree is
// built, and the tree before an item can be selected.
void CLeftView::OnInitialUpdate() {
    DocumentHost& host = m_pApp->Host();
    host.PostToFrame(WM_KX_SHOW_BROWSER, static_cast<std::uintptr_t>(m_pApp->m_nTargetBrowser), 0);
    m_pDoc->RecreatePageWriter(m_pApp->m_nTargetBrowser);

    m_pApp->m_bTreeClipboardFull = 0;
    m_copyBuffer.clear();

    // SetImageList does not take ownership, so the tree must let go of the old list before the
    // assignment below destroys it.
    SetImageList(nullptr);
    // The last argument is only the room reserved at first. What matters is the order of the Add
    // calls, since the tree items refer to their icons by index.
    m_pImageList = std::make_unique<wxImageList>(TREE_IMAGE_WIDTH, TREE_IMAGE_HEIGHT, true, ITEM_KIND_COUNT + 1);
    for (const std::int32_t bitmap : TREE_IMAGE_BITMAPS) m_pImageList->Add(TreeIcon(bitmap));
    m_pImageList->Add(TreeIcon(CLICK_ANSWER_BITMAP));
    SetImageList(m_pImageList.get());

    // These arguments keep the expansion stored in the nodes and ignore the old scroll position.
    // After a failed build nothing is selected.
    if (RebuildTree(false, true, -1) != 0) return;
    const int index = m_pDoc->m_nSelectIndex;
    const wxTreeItemId item = TreeItemFromIndex(index);
    if (item.IsOk()) SelectItem(item);
    // When the selection above was reported, OnSelChanged has already made index the current
    // number, so both numbers end up equal: with item 5 selected, previous and current are both 5.
    m_pApp->m_nPrevItemNo = m_pApp->m_nCurrentItemNo;
    m_pApp->m_nCurrentItemNo = index;
    // The main window gives the tree the keys at once (CMainFrame::OnInitialUpdate): asked for
    // later, the tree took them back from the form a Tab typed during the open had moved them to.
}

void CLeftView::OnUpdate(int hint) {
    if (hint == 1 || hint == 2) RefreshRect(wxRect(0, 0, 1, 1), false);
}

// Builds the whole tree again from the document's list, then applies the expansion, then restores
// the scroll position. With expandAll every node opens; otherwise an expandBelowKind of 0 or more
// opens the kinds below it and closes the rest, and -1 keeps each node as stored. Returns 0, or 1
// when memory runs out. Any wxTreeItemId a caller kept from before is void afterwards; a node's
// position stays usable.
int CLeftView::RebuildTree(bool expandAll, bool noScrollRestore, int expandBelowKind) {
    CKXAuthorDoc& doc = *m_pDoc;
    try {
        wxWindowUpdateLocker noRedraw(this);
        ItemPosition topNode;
        if (!noScrollRestore) {
            const wxTreeItemId top = GetFirstVisibleItem();
            // The node is remembered instead of the tree item, because the item dies in
            // DeleteAllItems while the node gets a new handle below.
            if (top.IsOk()) topNode = FindNode(top);
        }

        // Deleting the items can report selection changes, and the flag makes OnSelChanged ignore
        // them; otherwise it would show forms for items that are going away.
        m_bRebuilding = 1;
        DeleteAllItems();
        m_bRebuilding = 0;
        // This root is hidden by the window style. Entries without a parent hang on it, so the
        // document's own root item is a visible child of it, and no node holds its handle.
        const wxTreeItemId root = AddRoot(wxString());

        // The layout must have one entry for each node, in the order of the list, and a parent
        // must come before its children: items[entry.parent] is read while later elements are
        // still empty.
        const std::vector<TreeEntry> layout = ComputeTreeLayout(doc);
        std::vector<wxTreeItemId> items(layout.size());
        std::size_t i = 0;
        for (auto it = doc.m_items.begin(); it != doc.m_items.end(); ++it, ++i) {
            const TreeEntry& entry = layout[i];
            const wxTreeItemId parent = entry.parent < 0 ? root : items[entry.parent];
            items[i] = AppendItem(parent, ToWx(entry.label), entry.image, entry.image);
            ItemNode node = *it;
            // A name generated for the layout is written back, so that the node and its label
            // agree.
            if (entry.nameGenerated) node.Name = entry.name;
            node.TreeItem = items[i].GetID();
            doc.SetItemNode(ItemPosition(doc.m_items, it), node);
        }

        // The expansion the command asks for is the author's change: it marks the document
        // where a node opens or closes.
        i = 0;
        for (auto it = doc.m_items.begin(); it != doc.m_items.end(); ++it, ++i) {
            const ItemPosition pos(doc.m_items, it);
            int expanded = it->Expanded;
            if (expandAll && expanded == 0) {
                expanded = 1;
            } else if (!expandAll && expandBelowKind >= 0) {
                // With expandBelowKind 2, a node of kind 1 opens, and nodes of kinds 2 and 3
                // close.
                expanded = it->Kind < expandBelowKind ? 1 : 0;
            }
            if ((expandAll || expandBelowKind >= 0) && expanded != it->Expanded) {
                ItemNode node = *it;
                node.Expanded = expanded;
                // The mark flag is up for this one write only. The handles and generated names
                // stored in the first pass are written without raising it.
                doc.m_bMarkChanges = 1;
                doc.SetItemNode(pos, node);
                doc.m_bMarkChanges = 0;
            }
            // An item without children cannot open, though its stored state may have changed just
            // above.
            if (!ItemHasChildren(items[i])) continue;
            // The node already holds this state, so when the tree reports the opening or closing,
            // OnItemExpanded finds no difference and writes nothing.
            if (expanded != 0) {
                Expand(items[i]);
            } else {
                Collapse(items[i]);
            }
        }

        // The node that was at the top now carries its new handle, which leads to the same entry
        // in the new tree.
        if (topNode.IsNode() && topNode->TreeItem != nullptr) {
            const wxTreeItemId top(topNode->TreeItem);
            wxRect rect;
            if (GetBoundingRect(top, rect)) {
                int unitX = 0, unitY = 0, startX = 0, startY = 0;
                GetScrollPixelsPerUnit(&unitX, &unitY);
                GetViewStart(&startX, &startY);
                // Scroll counts in scroll units and the rectangle in pixels from the visible top:
                // with the view at unit 4, units of 10 pixels and the item at pixel 60, the new
                // start is 4 + 6 = 10. The -1 leaves the horizontal position alone.
                if (unitY > 0) Scroll(-1, startY + rect.GetTop() / unitY);
            }
        }
    } catch (const std::bad_alloc&) {
        // Both flags are cleared here because the exception may have skipped their resets. A
        // rebuilding flag left up would make every later selection go unnoticed.
        m_bRebuilding = 0;
        doc.m_bMarkChanges = 0;
        return 1;
    }
    // A rebuild follows changes of the items, so the main window gets the score total and the
    // number of open score answers anew, the latter cut to 16 bits.
    m_pApp->Host().SendToFrame(WM_KX_SCORE_TOTAL_CHANGED, static_cast<std::uintptr_t>(doc.GetScoreTotal()),
                               doc.CountOpenScoreAnswers() & 0xFFFF);
    return 0;
}

// Searches the list for the node with this handle, so the cost grows with the number of items. For
// an invalid item, or one no node holds, such as the hidden root, the position is empty and the
// index -1.
ItemPosition CLeftView::FindNode(const wxTreeItemId& item, int* index) const {
    int i = 0;
    if (item.IsOk()) {
        for (auto it = m_pDoc->m_items.begin(); it != m_pDoc->m_items.end(); ++it, ++i) {
            if (it->TreeItem == item.GetID()) {
                if (index != nullptr) *index = i;
                return ItemPosition(m_pDoc->m_items, it);
            }
        }
    }
    if (index != nullptr) *index = -1;
    return {};
}

// The reverse of FindNode's index: counts from 0 in document order. A negative index or one past
// the end gives an invalid item, which callers test with IsOk.
wxTreeItemId CLeftView::TreeItemFromIndex(int index) const {
    if (index < 0) return {};
    int i = 0;
    for (const ItemNode& node : m_pDoc->m_items) {
        if (i++ == index) return wxTreeItemId(node.TreeItem);
    }
    return {};
}

// No value means that there is no such item in the document. This covers a missing sibling and the
// hidden root, so callers can pass the result of GetPrevSibling or GetItemParent unchecked.
std::optional<int> CLeftView::KindOf(const wxTreeItemId& item) const {
    const ItemPosition node = FindNode(item);
    if (!node.IsNode()) return std::nullopt;
    return node->Kind;
}

int CLeftView::ContainerKindOf(ItemPosition node) const {
    if (!node.IsNode()) return 0;
    const wxTreeItemId item(node->TreeItem);
    // The kx:: is needed: the member hides the free function of the same name, which decides from
    // the node's kind and its parent's. For a top-level item the parent's kind is empty.
    return kx::ContainerKindOf(node->Kind, item.IsOk() ? KindOf(GetItemParent(item)) : std::nullopt);
}

wxTreeItemId CLeftView::GetCurrentTreeItem(bool complain) {
    const wxTreeItemId item = GetSelection();
    if (!item.IsOk() && complain) m_pApp->Host().ShowMessage(NoSelectedItemText(), MessageIcon::Exclamation);
    return item;
}

// Opens the menu for the selected item just below its label, wherever the mouse is, so that it
// serves the keyboard as well as the right button. Without a selection, or with the item out of
// view, no menu appears.
void CLeftView::ShowContextMenu() {
    const wxTreeItemId item = GetSelection();
    const std::optional<int> kind = KindOf(item);
    // The kind indexes TREE_MENU_BY_KIND below, so values outside the table are turned away first.
    if (!kind || *kind < 0 || *kind >= ITEM_KIND_COUNT) return;
    wxRect rect;
    if (!GetBoundingRect(item, rect, true)) return;
    std::unique_ptr<wxMenu> menu(LoadContextMenu(ContextMenuName(TREE_MENU_BY_KIND[*kind])));
    if (!menu) return;
    if (CMainFrame* frame = Frame()) frame->PutCommandPictures(*menu);
    // PopupMenu returns only after the menu has closed, so the menu can be freed at the end of
    // this function.
    PopupMenu(menu.get(), rect.GetBottomLeft());
}

void CLeftView::SendCommand(int command) {
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(this);
    // A command event travels up to the parent windows when the tree has no entry for it, so
    // commands of the main window can be sent this way too.
    ProcessWindowEvent(event);
}

void CLeftView::UpdatePreviewKeepingModified() { m_pDoc->WriteDuePreview(); }

// ---- Selection -------------------------------------------------------------------------------

void CLeftView::WhileShowingItem(const std::function<void()>& show) {
    // The earlier value is restored, not 0, so that a nested call does not end the outer one's
    // state. The scope guard does this on an exception as well.
    const int showing = m_bShowingItem;
    m_bShowingItem = 1;
    wxON_BLOCK_EXIT_SET(m_bShowingItem, showing);
    show();
}

void CLeftView::SelectItem(const wxTreeItemId& item, bool select) {
    // The toolkit opens the item's closed parents before it reports the new selection.
    WhileShowingItem([&] { wxTreeCtrl::SelectItem(item, select); });
}

void CLeftView::EnsureVisible(const wxTreeItemId& item) {
    WhileShowingItem([&] { wxTreeCtrl::EnsureVisible(item); });
}

void CLeftView::OnSelChanged(wxTreeEvent& event) {
    // The item is shown now; what follows (its form, the preview) is no longer part of it.
    m_bShowingItem = 0;
    if (m_bRebuilding != 0) return;
    const wxTreeItemId item = event.GetItem();
    int index = -1;
    // The search yields the node and its index in one pass; the index becomes the current item
    // number below.
    const ItemPosition node = FindNode(item, &index);
    if (!node.IsNode() || node->TreeItem == nullptr) return;

    // Which moves are possible depends on the item's kind and those of its neighbours on the same
    // level, where a missing neighbour counts as no kind.
    const SelectionFlags flags =
        ComputeSelectionFlags(node->Kind, KindOf(GetPrevSibling(item)), KindOf(GetNextSibling(item)));
    CKXAuthorApp& app = *m_pApp;
    app.m_nCurrentKind = node->Kind;
    app.m_bCanMoveUp = flags.canMoveUp ? 1 : 0;
    app.m_bCanMoveDown = flags.canMoveDown ? 1 : 0;
    app.m_bCanRaiseLevel = flags.canRaiseLevel ? 1 : 0;
    app.m_bCanLowerLevel = flags.canLowerLevel ? 1 : 0;
    app.m_bCurrentNamedByUser = node->NamedByUser;
    // The old number has to be saved before the next line overwrites it.
    app.m_nPrevItemNo = app.m_nCurrentItemNo;
    app.m_nCurrentItemNo = index;
    app.m_nHelpKind = node->Kind;
    m_pDoc->m_posCurrentItem = node;

    DocumentHost& host = app.Host();
    const bool known = node->Kind >= 0 && node->Kind < ITEM_KIND_COUNT;
    // The application state is complete before these messages go out, so that whoever handles them
    // finds the new selection. A kind outside the table sends form 0.
    host.SendToFrame(WM_KX_SHOW_ITEM_FORM, static_cast<std::uintptr_t>(known ? FORM_IDD_BY_KIND[node->Kind] : 0), 0);
    // The low half is the number of items and the high half the position counted from 1: the item
    // with index 4 of 12 is sent as 12 and 5.
    host.SendToFrame(WM_KX_SHOW_ITEM_POSITION, 0, MakeLong(static_cast<int>(GetCount()), index + 1));
    UpdatePreviewKeepingModified();
}

// Moves the selection to the next or previous item in document order, which goes into children and
// across levels. Returns 0 when there is a target and 1 when there is none; without a selection it
// also returns 0. With testOnly the selection stays, so a caller can ask whether a move is
// possible.
int CLeftView::SelectNeighbour(bool next, bool testOnly, std::optional<int> kind) {
    const ItemPosition node = FindNode(GetSelection());
    if (!node.IsNode()) return 0;
    ItemPosition target;
    if (next) {
        const ItemPosition after = node.Next();
        if (!after.IsNode()) return 1;
        if (kind) {
            // The search begins at the neighbour, not at the selected item, which would otherwise
            // match its own kind.
            m_pDoc->FindNextItemOfKind(*kind, after, target);
        } else {
            target = after;
        }
    } else {
        const ItemPosition before = node.Prev();
        if (!before.IsNode()) return 1;
        if (kind) {
            m_pDoc->FindPrevItemOfKind(*kind, before, target);
        } else {
            target = before;
        }
    }
    if (!target.IsNode()) return 1;
    if (!testOnly) SelectItem(wxTreeItemId(target->TreeItem));
    return 0;
}

void CLeftView::OnSelectNeighbourItem(KXMessageEvent& event) {
    // HIWORD(lParam) 1: only items of the kind in LOWORD(lParam).
    const std::intptr_t l = event.GetLParam();
    // For example, lParam 0x10003 asks for the next item of kind 3, while 3 alone has a high half
    // of 0 and means any kind.
    const std::optional<int> kind = ((l >> 16) & 0xFFFF) == 1 ? std::optional<int>(l & 0xFFFF) : std::nullopt;
    event.SetResult(SelectNeighbour(event.GetMessage() == WM_KX_SELECT_NEXT_ITEM, event.GetWParam() == 1, kind));
}

void CLeftView::OnSelectItem(KXMessageEvent& event) {
    // An index outside the list changes nothing, and the answer is 0 all the same.
    const wxTreeItemId item = TreeItemFromIndex(static_cast<int>(event.GetWParam()));
    if (item.IsOk()) SelectItem(item);
    event.SetResult(0);
}

void CLeftView::OnSelectFirst(wxCommandEvent&) {
    if (!m_pDoc->m_items.empty()) SelectItem(wxTreeItemId(m_pDoc->m_items.front().TreeItem));
}

void CLeftView::OnSelectLast(wxCommandEvent&) {
    if (!m_pDoc->m_items.empty()) SelectItem(wxTreeItemId(m_pDoc->m_items.back().TreeItem));
}

// ---- Labels ------------------------------------------------------------------------------------

void CLeftView::OnBeginLabelEdit(wxTreeEvent& event) {
    const std::optional<int> kind = KindOf(event.GetItem());
    // The other kinds show a label made from their content, so there is no bare name to edit; the
    // veto keeps the editor from opening.
    if (!kind || !IsContainer(*kind)) {
        event.Veto();
        return;
    }
    m_bLabelEditing = 1;
}

void CLeftView::OnEndLabelEdit(wxTreeEvent& event) {
    // Cleared before any of the returns below, so that the flag never outlasts the edit.
    m_bLabelEditing = 0;
    const wxTreeItemId item = event.GetItem();
    const ItemPosition node = FindNode(item);
    if (!node.IsNode()) return;
    if (event.IsEditCancelled()) {
        m_pApp->m_bCurrentNamedByUser = node->NamedByUser;
        return;
    }

    const TypedText typed = TypedTextFromWx(event.GetLabel());
    const std::string& text = typed.text;
    // An empty name skips the duplicate check and is stored like any other.
    if (!text.empty()) {
        std::vector<std::string> siblings;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId other = GetFirstChild(GetItemParent(item), cookie); other.IsOk();
             other = GetNextChild(GetItemParent(item), cookie)) {
            // Only siblings of the same kind count: a unit and a question under one parent may
            // share a name. The edited item is left out, so that keeping its own name is no clash.
            if (other != item && KindOf(other) == node->Kind) siblings.push_back(FromWx(GetItemText(other)));
        }
        if (ContainsNameIgnoringCase(siblings, text)) {
            // The label stays as it was: the edit closes unchanged, then the author is told.
            event.Veto();
            CallAfter([this, item] {
                EndEditLabel(item, true);
                m_pApp->Host().ShowMessage(TitleExistsText(), MessageIcon::Exclamation);
            });
            return;
        }
    }

    const wxString named = ToWx(OneLineText(node->Name.str()));  // the item as the author knew it
    // The undo step is taken before the node changes, so that it holds the old name.
    m_pDoc->PushUndo(false);
    ItemNode changed = *node;
    changed.NamedByUser = 1;
    changed.Name = text;  // cut to the field
    m_pDoc->m_bMarkChanges = 1;
    m_pDoc->SetItemNode(node, changed);
    m_pDoc->m_bMarkChanges = 0;
    m_pDoc->UpdateOutput("", true, false, false, false, false);
    if (IsContainer(node->Kind)) {
        // The form is asked for again because it may still show the old name.
        m_pApp->Host().PostToFrame(WM_KX_SHOW_ITEM_FORM, static_cast<std::uintptr_t>(FORM_IDD_BY_KIND[node->Kind]), 0);
    }
    m_pApp->m_bCurrentNamedByUser = node->NamedByUser;
    if (!typed.replaced.empty() || !typed.changed.empty()) {
        // The label shows the name as kept, and the author learns which characters became '?'
        // or another character.
        event.Veto();
        CallAfter([this, item, named, replaced = typed.replaced, changed = typed.changed] {
            // The call runs later, when the tree may have been rebuilt, so the item is looked up
            // again before its label is touched.
            const ItemPosition edited = FindNode(item);
            if (edited.IsNode()) SetItemText(item, ToWx(OneLineText(edited->Name.str())));
            if (NoticeBar* bar = NoticeBarFor(this)) bar->TellCharsReplaced(replaced, WxLiteral(u8"名前"), named, changed);
        });
    }
}

// Follows a change of the selected item's title made elsewhere: the name is already in the node,
// so only the label and the mark as named by the author are brought up to date. Answers 1 without
// a selection, else 0.
void CLeftView::OnItemTitleChanged(KXMessageEvent& event) {
    const ItemPosition node = FindNode(GetCurrentTreeItem(true));
    if (!node.IsNode()) {
        event.SetResult(1);
        return;
    }
    if (IsContainer(node->Kind)) {
        SetItemText(wxTreeItemId(node->TreeItem), ToWx(OneLineText(node->Name.str())));
        ItemNode changed = *node;
        changed.NamedByUser = 1;
        m_pDoc->m_bMarkChanges = 1;
        m_pDoc->SetItemNode(node, changed);
        m_pDoc->m_bMarkChanges = 0;
        m_pApp->m_bCurrentNamedByUser = 1;
    }
    event.SetResult(0);
}

void CLeftView::OnRefreshLabel(wxCommandEvent&) {
    const ItemPosition node = FindNode(GetCurrentTreeItem(true));
    if (!node.IsNode()) return;
    // Unlike the renaming handlers, this builds the label from the name and the item's content
    // together, so it suits kinds that are not containers.
    SetItemText(wxTreeItemId(node->TreeItem),
                ToWx(MakeItemLabel(node->Name.str(), GetItemContent(*m_pDoc, *node))));
}

void CLeftView::OnSetItemImage(KXMessageEvent& event) {
    const ItemPosition node = FindNode(GetCurrentTreeItem(true));
    if (!node.IsNode()) {
        event.SetResult(1);
        return;
    }
    ItemPosition target = node;
    // With lParam 1 the icon goes to the click-answer figure found for the selected item instead
    // of the item itself. If none is found, target stays empty and no icon changes.
    if (event.GetLParam() == 1) {
        target = {};
        m_pDoc->FindClickAnswerImage(node, false, nullptr, &target);
    }
    if (target.IsNode() && target->TreeItem != nullptr) {
        const int image = static_cast<int>(event.GetWParam());
        // Both states are set, or the old icon would come back when the item is selected or left.
        SetItemImage(wxTreeItemId(target->TreeItem), image, wxTreeItemIcon_Normal);
        SetItemImage(wxTreeItemId(target->TreeItem), image, wxTreeItemIcon_Selected);
    }
    event.SetResult(0);
}

void CLeftView::OnItemExpanded(wxTreeEvent& event) {
    const ItemPosition node = FindNode(event.GetItem());
    if (!node.IsNode()) return;
    const int expanded = IsExpanded(event.GetItem()) ? 1 : 0;
    // This stops the events that RebuildTree causes, since it stores the state before it opens or
    // closes the item.
    if (node->Expanded == expanded) return;
    ItemNode changed = *node;
    changed.Expanded = expanded;
    // Parents opened just to bring an item into view do not mark the document as changed; a click
    // of the author on the button does. The new state is stored in both cases.
    m_pDoc->m_bMarkChanges = m_bShowingItem == 0 ? 1 : 0;
    m_pDoc->SetItemNode(node, changed);
    m_pDoc->m_bMarkChanges = 0;
}

// ---- Commands relayed by the main window -------------------------------------------------------

void CLeftView::OnScoreTotalChanged(KXMessageEvent& event) {
    // The parameters are not read here: the message to the tree is a request to share the scores
    // out, while the one RebuildTree sends to the main window carries the total.
    m_pDoc->AllocateScoresEvenly();
    event.SetResult(0);
}

void CLeftView::OnUpdatePreview(wxCommandEvent&) { m_pDoc->WriteDuePreview(); }

void CLeftView::OnReselectItem(wxCommandEvent&) {
    const ItemPosition node = FindNode(GetCurrentTreeItem(true));
    if (!node.IsNode()) return;
    if (RebuildTree(false, false, -1) != 0) return;
    // The position outlives the rebuild, and its TreeItem is read only now because the rebuild
    // replaced the handle. Selecting it reports a new selection, which shows the form again.
    SelectItem(wxTreeItemId(node->TreeItem));
}

void CLeftView::OnReloadRootForm(wxCommandEvent&) {
    const ItemPosition node = FindNode(GetCurrentTreeItem(true));
    // With another item selected, the root's form is not on show, and asking for it would replace
    // that item's form.
    if (node.IsNode() && node->Kind == ITEM_ROOT) {
        m_pApp->Host().PostToFrame(WM_KX_SHOW_ITEM_FORM, static_cast<std::uintptr_t>(FORM_IDD_BY_KIND[ITEM_ROOT]), 0);
    }
}

void CLeftView::OnReloadForm(wxCommandEvent&) {
    const ItemPosition node = FindNode(GetCurrentTreeItem(true));
    // The kind indexes FORM_IDD_BY_KIND, so it is checked against the table's range first.
    if (!node.IsNode() || node->Kind < 0 || node->Kind >= ITEM_KIND_COUNT) return;
    m_pApp->Host().PostToFrame(WM_KX_SHOW_ITEM_FORM, static_cast<std::uintptr_t>(FORM_IDD_BY_KIND[node->Kind]), 0);
}

// ---- Mouse and keys ----------------------------------------------------------------------------

void CLeftView::OnRightClick(wxTreeEvent& event) {
    // The item under the cursor is selected first; the menu follows once that is done, before
    // the program reads any key typed after the click: the keys typed at once (an access key)
    // are the menu's, and would have reached the tree, had the menu waited for its turn.
    const wxTreeItemId item = event.GetItem();
    if (item.IsOk()) SelectItem(item);
    ShowContextMenu();
}

// Null when the top-level window is not the main window, so callers have to test the result.
CMainFrame* CLeftView::Frame() { return dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this)); }

void CLeftView::OnTreeContextMenu(KXMessageEvent& event) {
    ShowContextMenu();
    event.SetResult(0);
}

// Keys are taken in a fixed order: a running drag claims them all, then the keypad keys act on the
// tree, then the edit keys become commands.
void CLeftView::OnKeyDown(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool ctrl = event.ControlDown();
    if (m_bDragging != 0) {
        // During a drag the keys only change its mode: an edit now would pull the dragged
        // item out from under the mouse.
        RefreshDragFeedback();
        return;
    }
    if (key == WXK_NUMPAD_MULTIPLY || key == WXK_NUMPAD_ADD || key == WXK_NUMPAD_SUBTRACT) {
        // The keypad opens every level below the selected item ("*"), opens it ("+") or closes it
        // ("-"). Typed characters are swallowed, so these keys act here, before they become one.
        const wxTreeItemId item = GetSelection();
        if (!item.IsOk()) return;
        if (key == WXK_NUMPAD_MULTIPLY) {
            ExpandAllChildren(item);
        } else if (key == WXK_NUMPAD_ADD) {
            Expand(item);
        } else {
            Collapse(item);
        }
        return;
    }
    // The edit keys act on the item selected now, as typed: their commands are judged at the
    // key, not by what the menus last showed (the selection a Down typed just before moved is
    // not in them yet). A key whose command cannot act beeps.
    int command = 0;
    // Ctrl with an arrow is the key the menus name for a move of the item (上へ移動, 下へ移動,
    // 階層を上げる, 階層を下げる); the tree would take it for a move of its cursor first, before
    // the menu's accelerator is asked, so the key is the command's here and goes no further.
    bool ownKey = false;
    if (key == WXK_DELETE) {
        const ItemPosition node = FindNode(GetSelection());
        if (!node.IsNode()) return;  // nothing at all without a selection
        // The root cannot be deleted; -1 stands for a key that is known but cannot act, which ends
        // in the beep below.
        command = node->Kind != ITEM_ROOT ? ID_EDIT_TREE_DELETE : -1;
    } else if (ctrl && !event.AltDown() && !event.ShiftDown()) {
        switch (key) {
            case 'Z': command = ID_EDIT_TREE_UNDO; break;
            case 'Y': command = ID_EDIT_TREE_REDO; break;
            case 'C': command = ID_EDIT_TREE_COPY; break;
            case 'V': command = ID_EDIT_TREE_PASTE; break;
            case WXK_UP: command = ID_EDIT_MOVE_UP; break;
            case WXK_DOWN: command = ID_EDIT_MOVE_DOWN; break;
            case WXK_LEFT: command = ID_EDIT_LEVEL_UP; break;
            case WXK_RIGHT: command = ID_EDIT_LEVEL_DOWN; break;
            default: break;
        }
        ownKey = key == WXK_UP || key == WXK_DOWN || key == WXK_LEFT || key == WXK_RIGHT;
    }
    // The bell rings for -1 and for a command that is disabled now. A key with no command here
    // leaves 0 and passes silently.
    if (command > 0 && CommandEnabledNow(command)) {
        SendCommand(command);
    } else if (command != 0) {
        wxBell();
    }
    if (!ownKey) event.Skip();
}

// Asks the update handlers of the tree and its parents, as a menu would. GetSetEnabled is false
// when no handler judged the command, so such a command counts as disabled.
bool CLeftView::CommandEnabledNow(int command) {
    wxUpdateUIEvent update(command);
    update.SetEventObject(this);
    ProcessWindowEvent(update);
    return update.GetSetEnabled() && update.GetEnabled();
}

void CLeftView::OnKeyUp(wxKeyEvent& event) {
    m_pApp->ResetStatusText(true);
    // Letting go of a modifier key can change the drag's mode just as pressing it does.
    RefreshDragFeedback();
    if (event.GetKeyCode() == WXK_WINDOWS_MENU) ShowContextMenu();
    event.Skip();
}

void CLeftView::OnChar(wxKeyEvent& event) {
    // Typed characters are swallowed (no search by the first letters); the keys that move
    // through the tree go on.
    const wxChar ch = event.GetUnicodeKey();
    // A letter or a kana stops here. Enter is below 0x20 and the arrows have no character, so both
    // go on to the tree.
    if (ch != WXK_NONE && ch >= 0x20 && ch != WXK_DELETE && !event.ControlDown() && !event.AltDown()) return;
    event.Skip();
}

void CLeftView::OnLButtonDblClk(wxMouseEvent& event) {
    int flags = 0;
    const wxTreeItemId hit = HitTest(event.GetPosition(), flags);
    const int onItem = wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMINDENT |
                       wxTREE_HITTEST_ONITEMBUTTON;
    // A double click on empty space brings the selected item back into view; one on an item is
    // left to the tree.
    if (!hit.IsOk() || (flags & onItem) == 0) {
        const wxTreeItemId selected = GetSelection();
        if (selected.IsOk()) ScrollTo(selected);
    }
    event.Skip();
}

void CLeftView::OnButtonDown(wxMouseEvent& event) {
    // A click that selects another item activates the tree first, before the selection shows
    // the item's form, so that the keys typed next find the tree. A click on the selected item
    // leaves the focus to the toolkit, so that a click that only comes back to the tree does not
    // start editing the label.
    int flags = 0;
    const wxTreeItemId hit = HitTest(event.GetPosition(), flags);
    if (hit.IsOk() && hit != GetSelection()) m_pApp->Host().SendToFrame(WM_COMMAND, ID_KX_ACTIVATE_TREE, 0);
    event.Skip();
}

void CLeftView::OnMouseWheel(wxMouseEvent& event) {
    // The main window is told before the tree scrolls, and Skip then lets the tree handle the
    // wheel as usual.
    m_pApp->Host().SendToFrame(WM_COMMAND, ID_KX_WHEEL_PANE, 0);
    event.Skip();
}

}  // namespace kx
