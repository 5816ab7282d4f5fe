// The organisation tree: the manifest of the work folder as a tree of its manifest,
// organizations, organizations' items, rebuilt at every initial update of the document.
#pragma once

#include <wx/treectrl.h>

#include <vector>

#include "private_message_target.h"

namespace kx {
class CKXSBuilderApp;
class CKXSBuilderDoc;
}  // namespace kx

namespace kx::sb {

/// The left pane. It inserts one item per WM_KXSB_ADD_TREE_ITEM of the manifest walk, starts the
/// resource pane's load, and a selection sends the node's clone series to the main window.
class COrganizationView : public wxTreeCtrl, public PrivateMessageTarget {
public:
    COrganizationView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc, PrivateMessageTarget& frame);

    /// Rebuilds the tree from the document's manifest path.
    void OnInitialUpdate();
    /// WM_KXSB_ADD_TREE_ITEM: wParam the depth, lParam the node data.
    std::intptr_t OnPrivateMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    /// The handle the manifest reader links to an item (the answer of WM_KXSB_ADD_TREE_ITEM).
    [[nodiscard]] static std::intptr_t HandleOf(const wxTreeItemId& item) {
        return reinterpret_cast<std::intptr_t>(item.GetID());
    }

private:
    std::intptr_t OnKxsbAddTreeItem(int depth, const NodeDataArray& node);
    wxTreeItemId InsertNode(const NodeDataArray& node, int kind);
    void OnSelChanged(wxTreeEvent& event);
    void OnItemActivated(wxTreeEvent& event);

    CKXSBuilderApp* m_pApp;
    CKXSBuilderDoc* m_pDoc;
    PrivateMessageTarget* m_pFrame;
    wxTreeItemId m_currentParent;
    wxTreeItemId m_lastItem;
    int m_nLastDepth = -1;
    std::vector<wxTreeItemId> m_parentsByDepth;
    bool m_bLoading = false;
};

}  // namespace kx::sb
