// The property pane and the resource pane of the main window. They stage the manifest reader's
// clone series as the panes of the full program do and show what they hold in a plain list;
// their property pages take their place without changing how the main window reaches them.
#pragma once

#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <vector>

#include "node_records.h"
#include "private_message_target.h"

namespace kx {
class CKXSBuilderApp;
class CKXSBuilderDoc;
}  // namespace kx

namespace kx::sb {

/// Form identifiers of the property pane by node kind, and of the resource pane.
inline constexpr int IDD_ITEM_FORM = 134;
inline constexpr int IDD_MANIFEST_FORM = 140;
inline constexpr int IDD_ORGANIZATIONS_FORM = 141;
inline constexpr int IDD_ORGANIZATION_FORM = 142;
inline constexpr int IDD_RESOURCE_FORM = 143;

/// The form view in the property pane for one node kind (form identifier). It stages the node
/// records of the selected element's series (WM_KXSB_UPDATE_PROPERTY) and clears them on
/// WM_KXSB_CLEAR.
class CParentFormView : public wxPanel, public PrivateMessageTarget {
public:
    CParentFormView(wxWindow* parent, CKXSBuilderApp& app, int formId);
    [[nodiscard]] int FormId() const { return m_nFormId; }
    /// The node records of the last complete series (the selected element first).
    [[nodiscard]] const std::vector<NodeRecord>& Nodes() const { return m_nodes; }
    std::intptr_t OnPrivateMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    CKXSBuilderApp* m_pApp;
    int m_nFormId;
    int m_nStaged = 0;
    std::vector<NodeRecord> m_nodes;
    wxStaticText* m_caption;
    wxListBox* m_list;
};

/// The form view of a node kind (one of the IDD_..._FORM identifiers); null for another one.
[[nodiscard]] CParentFormView* CreateFormView(wxWindow* parent, CKXSBuilderApp& app, int formId);

/// The resource pane: the package's resources, one per WM_KXSB_ADD_RESOURCE series.
class CResourceFormView : public wxPanel, public PrivateMessageTarget {
public:
    CResourceFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc);
    [[nodiscard]] const std::vector<ResourceRecord>& Resources() const { return m_resources; }
    std::intptr_t OnPrivateMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    CKXSBuilderApp* m_pApp;
    CKXSBuilderDoc* m_pDoc;
    int m_nStaged = 0;
    std::vector<ResourceRecord> m_resources;
    wxListBox* m_list;
};

}  // namespace kx::sb
