/*
 * Fills the organisation tree from a walk of the manifest and turns a selection into a query of
 * the document. OnInitialUpdate resets the tree and the walk's state, then asks the document for
 * the nodes; these come back through OnPrivateMessage with their depth, and the handle answered
 * for a node is what a later selection passes to FindCloneInfo. The resources are loaded after the
 * tree, with the main window as their receiver. The flag m_bTreeNotify is 0 while such a query
 * runs, which the resource lists read.
 */
#include "organization_view.h"

#include <wx/artprov.h>
#include <wx/frame.h>
#include <wx/imaglist.h>

#include "builder_texts.h"
#include "kxsb_app.h"
#include "kxsb_constants.h"
#include "kxsb_doc.h"
#include "kxslomio.h"
#include "node_description.h"

namespace kx::sb {
namespace {

/// The pictures of the five node kinds.
wxImageList* NodeKindImages() {
    // InsertNode passes the node kind as the picture index, so the order of the pictures below
    // must follow the kinds.
    auto* images = new wxImageList(16, 16, true, 5);
    for (const char* art : {wxART_REPORT_VIEW, wxART_FOLDER, wxART_FOLDER_OPEN, wxART_NORMAL_FILE,
                               wxART_EXECUTABLE_FILE}) {
        images->Add(wxArtProvider::GetBitmap(art, wxART_OTHER, wxSize(16, 16)));
    }
    return images;
}

}  // namespace

COrganizationView::COrganizationView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc,
                                     PrivateMessageTarget& frame)
    : wxTreeCtrl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE),
      m_pApp(&app),
      m_pDoc(&doc),
      m_pFrame(&frame) {
    // AssignImageList hands the list over to the control, which deletes it.
    AssignImageList(NodeKindImages());
    Bind(wxEVT_TREE_SEL_CHANGED, &COrganizationView::OnSelChanged, this);
    Bind(wxEVT_TREE_ITEM_ACTIVATED, &COrganizationView::OnItemActivated, this);
}

wxTreeItemId COrganizationView::InsertNode(const NodeDataArray& node, int kind) {
    const std::optional<NodeDescription> d = DescribeNode(node);
    const wxTreeItemId parent = m_currentParent.IsOk() ? m_currentParent : GetRootItem();
    return AppendItem(parent, ToWxText(d ? d->Label() : KXSB_NODE_CAPTIONS[0]), kind, kind);
}

std::intptr_t COrganizationView::OnPrivateMessage(std::uint32_t message, std::uintptr_t wParam,
                                                  std::intptr_t lParam) {
    if (message != WM_KXSB_ADD_TREE_ITEM || lParam == 0) return 0;
    return OnKxsbAddTreeItem(static_cast<int>(wParam), NodeDataOf(lParam));
}

// Places a node by comparing its depth with the last one. For depths 0, 1, 1, 2, 1 the second node
// goes under the first, the third stays there, the fourth goes under the third, and the fifth
// finds the first again in m_parentsByDepth[1].
std::intptr_t COrganizationView::OnKxsbAddTreeItem(int depth, const NodeDataArray& node) {
    const std::optional<NodeDescription> d = DescribeNode(node);
    if (!d) return 0;
    if (depth < 0 || depth > 4096) return -1;
    if (depth > m_nLastDepth) {
        if (m_parentsByDepth.size() <= static_cast<std::size_t>(depth)) m_parentsByDepth.resize(depth + 1);
        m_parentsByDepth[depth] = m_lastItem;
        m_currentParent = m_lastItem;
    } else if (depth < m_nLastDepth) {
        m_currentParent = static_cast<std::size_t>(depth) < m_parentsByDepth.size() ? m_parentsByDepth[depth]
                                                                                     : wxTreeItemId();
    }
    const wxTreeItemId item = InsertNode(node, d->kind);
    if (!item.IsOk()) return -1;
    m_lastItem = item;
    m_nLastDepth = depth;
    return HandleOf(item);
}

void COrganizationView::OnInitialUpdate() {
    // Deleting and selecting items raise selection events; OnSelChanged ignores them while this is
    // set.
    m_bLoading = true;
    // The three ways out of this method each need their own Thaw.
    Freeze();
    DeleteAllItems();
    AddRoot("");
    m_currentParent = wxTreeItemId();
    m_lastItem = wxTreeItemId();
    // With -1 the first node, at depth 0, counts as deeper, so the invalid m_lastItem is recorded
    // as its parent and InsertNode falls back to the hidden root.
    m_nLastDepth = -1;
    m_parentsByDepth.clear();
    const std::string path = m_pDoc->m_strManifestPath;
    if (path.empty()) {
        const NodeDataArray manifest{std::string(KXSB_ROOT_ELEMENT), ""};
        const wxTreeItemId item = InsertNode(manifest, 0);
        m_currentParent = item;
        SelectItem(item);  // the reader has no manifest to send of it
        m_bLoading = false;
        Thaw();
        // The property pane shows the selected node's page as a selection does, with nothing in it.
        m_pFrame->OnPrivateMessage(WM_KXSB_UPDATE_PROPERTY, 0, reinterpret_cast<std::intptr_t>(&manifest));
        m_pFrame->OnPrivateMessage(WM_KXSB_UPDATE_PROPERTY, KXSLI_SERIES_END, 1);
        return;
    }
    if (m_pDoc->LoadManifest(path, KXSB_ROOT_ELEMENT, static_cast<PrivateMessageTarget*>(this),
                             WM_KXSB_ADD_TREE_ITEM) != 1) {
        m_bLoading = false;
        Thaw();
        return;
    }
    // Cleared before SelectItem, so that selecting the top node runs OnSelChanged and fills the
    // property pane.
    m_bLoading = false;
    wxTreeItemIdValue cookie;
    const wxTreeItemId top = GetFirstChild(GetRootItem(), cookie);
    if (top.IsOk()) SelectItem(top);
    m_pFrame->OnPrivateMessage(WM_KXSB_ENABLE_REPAINT, 0, 0);
    m_pApp->m_bTreeNotify = 0;
    const int loaded = m_pDoc->LoadResources("resource", m_pFrame, WM_KXSB_ADD_RESOURCE);
    m_pApp->m_bTreeNotify = 1;
    m_pFrame->OnPrivateMessage(WM_KXSB_ENABLE_REPAINT, 1, 0);
    if (loaded == 1 && top.IsOk()) {
        ExpandAll();
        ScrollTo(top);
    }
    Thaw();
}

void COrganizationView::OnSelChanged(wxTreeEvent& event) {
    if (m_bLoading || !event.GetItem().IsOk()) return;
    m_pApp->m_bTreeNotify = 0;
    static_cast<void>(m_pDoc->FindCloneInfo(static_cast<std::uintptr_t>(HandleOf(event.GetItem())), m_pFrame,
                                            WM_KXSB_UPDATE_PROPERTY));
    m_pApp->m_bTreeNotify = 1;
}

void COrganizationView::OnItemActivated(wxTreeEvent&) {
    if (wxWindow* top = wxGetTopLevelParent(this)) {
        // Posted, not processed at once, so the command runs after the tree has finished with the
        // activation.
        wxCommandEvent command(wxEVT_MENU, ID_VIEW_PROPERTY);
        wxPostEvent(top, command);
    }
}

}  // namespace kx::sb
