// The form views of the property pane (one per node kind) and of the resource pane: each holds
// one tabbed sheet of pages and takes the private messages that arrive at its pane. The views
// show the manifest of the work folder and never change it.
#pragma once

#include <wx/scrolwin.h>

#include <string>

#include "node_records.h"
#include "private_message_target.h"

namespace kx {
class CKXSBuilderApp;
class CKXSBuilderDoc;
}  // namespace kx

namespace kx::sb {

class CKxsbPropertySheet;
class CFieldPage;
class CManifestPage;
class COrganizationsPage;
class COrganizationPage;
class CItemPage;
class CMetadataPage;
class CScoPage;
class CAssetPage;
class CResourceListPage;
class CResourcePropertyPage;
class CScoPropertyPage;
class CAssetPropertyPage;

/// Form identifiers of the property pane by node kind, and of the resource pane.
inline constexpr int IDD_ITEM_FORM = 134;
inline constexpr int IDD_MANIFEST_FORM = 140;
inline constexpr int IDD_ORGANIZATIONS_FORM = 141;
inline constexpr int IDD_ORGANIZATION_FORM = 142;
inline constexpr int IDD_RESOURCE_FORM = 143;

/// Switches a window's painting off and on again; switching twice the same way does nothing.
class RedrawSwitch {
public:
    explicit RedrawSwitch(wxWindow& window) : m_window(&window) {}
    void Set(bool redraw);

private:
    wxWindow* m_window;
    bool m_bOff = false;
};

/// The base of the form views: the sheet, the pages that the view shows (null for the others)
/// and the handlers of the private messages 0x8302 to 0x8308. Node messages are staged in the
/// application's tables at their sequence number (each text cut to 1,023 bytes; numbers of 128
/// and above are dropped) and consumed by the message that closes the series.
class CParentFormView : public wxScrolledWindow, public PrivateMessageTarget {
public:
    CParentFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc, int formId);
    [[nodiscard]] int FormId() const { return m_nFormId; }
    [[nodiscard]] CKxsbPropertySheet* Sheet() const { return m_sheet; }

    std::intptr_t OnPrivateMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

    virtual bool ShowNode(const NodeRecord& record);
    virtual bool ShowResource(const ResourceRecord& record);
    virtual bool AddResource(int n);
    /// The checked row of the resource with that identifier in list 0 (SCOs) or 1 (assets), -1
    /// when there is none.
    virtual int CheckResource(int list, const std::string& identifier);
    virtual bool SelectResource(int list, int row);
    virtual void UncheckResources(int list);
    virtual void ClearResourceSelection(int list);
    /// No resource row of either list checked or selected, their property pages emptied.
    void ClearResourceMarks();

    // The pages of the view (null when the view does not show them).
    [[nodiscard]] CFieldPage* NodePage() const;
    [[nodiscard]] CMetadataPage* MetadataPage(int side = 0) const { return side == 0 ? m_metadata : m_assetMetadata; }
    [[nodiscard]] CScoPage* ScoPage() const { return m_scoPage; }
    [[nodiscard]] CAssetPage* AssetPage() const { return m_assetPage; }
    [[nodiscard]] CScoPropertyPage* ScoPropertyPage() const { return m_scoProperty; }
    [[nodiscard]] CAssetPropertyPage* AssetPropertyPage() const { return m_assetProperty; }

    /// Brings sheet page n forward; on the resource pane a list page makes its side (SCO or
    /// asset) the active one, as a click on its tab does.
    void ActivatePage(int n);

protected:
    /// Adds the pages in their order to the sheet and shows page 0.
    void BuildSheet(std::initializer_list<wxWindow*> pages);

    CKXSBuilderApp* m_pApp;
    CKXSBuilderDoc* m_pDoc;
    CKxsbPropertySheet* m_sheet;
    CManifestPage* m_manifestPage = nullptr;
    COrganizationsPage* m_organizationsPage = nullptr;
    COrganizationPage* m_organizationPage = nullptr;
    CItemPage* m_itemPage = nullptr;
    CMetadataPage* m_metadata = nullptr;
    CScoPage* m_scoPage = nullptr;
    CAssetPage* m_assetPage = nullptr;
    CScoPropertyPage* m_scoProperty = nullptr;
    CAssetPropertyPage* m_assetProperty = nullptr;
    CMetadataPage* m_assetMetadata = nullptr;

private:
    std::intptr_t OnKxsbUpdateProperty(std::uintptr_t wParam, std::intptr_t lParam);
    std::intptr_t OnKxsbAddResource(std::uintptr_t wParam, std::intptr_t lParam);
    std::intptr_t OnKxsbRefreshResources(std::uintptr_t wParam, std::intptr_t lParam);
    std::intptr_t OnKxsbShowResource(std::uintptr_t wParam, std::intptr_t lParam);
    std::intptr_t OnKxsbClear();
    std::intptr_t OnKxsbShowResourcePage(std::uintptr_t wParam);
    void OnMouseWheel(wxMouseEvent& event);
    /// Repaints at once after the redraw came back on.
    void RepaintNow(wxWindow& window);
    void NoteActiveSide();

    int m_nFormId;
    RedrawSwitch m_viewRedraw;
    RedrawSwitch m_sheetRedraw;
};

/// A form view of the property pane: the page of its node kind and the metadata page, both
/// given every record of the selection's series.
class CNodeFormView : public CParentFormView {
public:
    using CParentFormView::CParentFormView;
    bool ShowNode(const NodeRecord& record) override;

protected:
    /// The sheet of the node kind's page and the metadata page.
    void BuildNodeSheet(CFieldPage* page);
};

class CManifestFormView final : public CNodeFormView {
public:
    CManifestFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc);
};

class COrganizationsFormView final : public CNodeFormView {
public:
    COrganizationsFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc);
};

class COrganizationFormView final : public CNodeFormView {
public:
    COrganizationFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc);
};

class CItemFormView final : public CNodeFormView {
public:
    CItemFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc);
};

/// The form view of a node kind (one of the IDD_..._FORM identifiers of the property pane); null
/// for another identifier.
[[nodiscard]] CParentFormView* CreateFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc, int formId);

/// The resource pane: the SCO list, its property and metadata pages, the asset list, its property
/// and metadata pages. The side (SCO or asset) whose list page was activated last decides which
/// property and metadata pages a resource query fills.
class CResourceFormView final : public CParentFormView {
public:
    CResourceFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc);
    /// The document was set up anew: the SCO list comes forward.
    void OnInitialUpdate();

    bool ShowNode(const NodeRecord& record) override;
    bool ShowResource(const ResourceRecord& record) override;
    bool AddResource(int n) override;
    int CheckResource(int list, const std::string& identifier) override;
    bool SelectResource(int list, int row) override;
    void UncheckResources(int list) override;
    void ClearResourceSelection(int list) override;

private:
    [[nodiscard]] CResourceListPage* ListPage(int list) const;
};

}  // namespace kx::sb
