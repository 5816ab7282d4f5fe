/*
 * Receives the builder's private messages and shows their data on the property sheets of the node
 * forms and the resource form. Data comes as a series: numbered messages stage strings in tables
 * of the application object, and a closing message turns the staged entries into records for the
 * pages. The base class runs this protocol and calls virtual hooks, which CNodeFormView and
 * CResourceFormView fill in. The application object also holds m_bAssetSide, which tells the
 * resource form which half is in use.
 */
#include "form_views.h"

#include <wx/sizer.h>

#include <algorithm>

#include "builder_texts.h"
#include "text/cp932_compare.h"
#include "kxsb_app.h"
#include "kxsb_constants.h"
#include "kxsb_doc.h"
#include "property_pages.h"
#include "resource_pages.h"

namespace kx::sb {
namespace {

// As wParam this closes a series instead of naming a table entry, so it must stay beyond every
// staging index.
constexpr std::uintptr_t SERIES_END = 0x7FFFFFFF;
/// The longest text kept of one string of a node message.
constexpr std::size_t STAGED_TEXT_SIZE = 1023;
/// The wheel scrolls the form by this many pixels.
constexpr int WHEEL_STEP = 45;

/// Appends the strings of the node data at lParam to entry wParam of table; a number beyond the
/// table is dropped.
void Stage(CKXSBuilderApp::StagingTable& table, std::uintptr_t wParam, std::intptr_t lParam) {
    if (wParam >= table.size() || lParam == 0) return;
    // Nothing is cleared here: two messages under one number add up in the same entry.
    NodeDataArray& entry = table[wParam];
    for (const std::string& text : NodeDataOf(lParam)) entry.push_back(CutCp932(text, STAGED_TEXT_SIZE));
}

/// The number of arrays a closing message names (the low word of lParam).
int SeriesCount(std::intptr_t lParam) { return static_cast<int>(lParam & 0xFFFF); }

// "SCO" and "sco" both match. The callers treat any other type, an empty one included, as an
// asset.
bool IsSco(const ResourceRecord& record) { return EqualIgnoringCaseCp932(record.strScormType, "sco"); }

}  // namespace

// wx counts Freeze calls and wants a Thaw for each. Acting only on a change keeps this switch's
// share at one: Set(false) twice freezes once, and a single Set(true) releases the window.
void RedrawSwitch::Set(bool redraw) {
    if (redraw == !m_bOff) return;
    m_bOff = !redraw;
    if (m_bOff) {
        m_window->Freeze();
    } else {
        m_window->Thaw();
    }
}

// ---- The base of the form views ------------------------------------------------------------------

CParentFormView::CParentFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc, int formId)
    : wxScrolledWindow(parent, formId, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL),
      m_pApp(&app),
      m_pDoc(&doc),
      m_sheet(new CKxsbPropertySheet(this)),
      m_nFormId(formId),
      m_viewRedraw(*this),
      m_sheetRedraw(*m_sheet) {
    // One scroll unit is one pixel, so view positions and WHEEL_STEP can be added directly.
    SetScrollRate(1, 1);
    Bind(wxEVT_MOUSEWHEEL, &CParentFormView::OnMouseWheel, this);
}

void CParentFormView::BuildSheet(std::initializer_list<wxWindow*> pages) {
    // A page that is neither a field page nor a list page gets the general caption.
    for (wxWindow* page : pages) {
        wxString caption;
        if (auto* fields = dynamic_cast<CFieldPage*>(page)) caption = fields->Caption();
        else if (auto* list = dynamic_cast<CResourceListPage*>(page)) caption = list->Caption();
        else caption = Wx(u8"プロパティ");
        m_sheet->AddPage(page, caption);
    }
    // The forms are 283 dialog units wide and 185 (the resource form 125) high: a smaller pane
    // scrolls them. A form is no wider than its pages need, so that the panes of the window the
    // program starts with hold it whole (this font's dialog units are wider than the forms').
    const wxSize form = ConvertDialogToPixels(wxSize(283, m_nFormId == IDD_RESOURCE_FORM ? 125 : 185));
    // The best size depends on the pages, so it is read after they have been added.
    m_sheet->SetMinSize(wxSize(std::min(form.GetWidth(), m_sheet->GetBestSize().GetWidth()), form.GetHeight()));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_sheet, 1, wxEXPAND);
    SetSizer(sizer);
    FitInside();
    m_sheet->ActivatePage(0);
}

void CParentFormView::ActivatePage(int n) {
    m_sheet->ActivatePage(n);
    NoteActiveSide();
}

// Only the resource form sets m_scoPage, so the node forms leave the side alone. The two list
// pages, 0 and 3, set it; the property and metadata pages keep what the last list page set.
void CParentFormView::NoteActiveSide() {
    if (m_scoPage == nullptr) return;
    const int page = m_sheet->ActivePage();
    if (page == 0) m_pApp->m_bAssetSide = 0;
    if (page == 3) m_pApp->m_bAssetSide = 1;
}

// Each node form's constructor sets one of these pointers, so the order of the tests does not
// matter.
CFieldPage* CParentFormView::NodePage() const {
    if (m_manifestPage != nullptr) return m_manifestPage;
    if (m_organizationsPage != nullptr) return m_organizationsPage;
    if (m_organizationPage != nullptr) return m_organizationPage;
    return m_itemPage;
}

// The handlers answer 0 for success and 1 for failure; a message outside this list is answered 0
// as well.
std::intptr_t CParentFormView::OnPrivateMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
    case WM_KXSB_UPDATE_PROPERTY: return OnKxsbUpdateProperty(wParam, lParam);
    case WM_KXSB_ADD_RESOURCE: return OnKxsbAddResource(wParam, lParam);
    case WM_KXSB_REFRESH_RESOURCES: return OnKxsbRefreshResources(wParam, lParam);
    case WM_KXSB_SHOW_RESOURCE: return OnKxsbShowResource(wParam, lParam);
    case WM_KXSB_CLEAR: return OnKxsbClear();
    case WM_KXSB_SHOW_RESOURCE_PAGE: return OnKxsbShowResourcePage(wParam);
    default: return 0;
    }
}

// A series of two nodes can be three messages: wParam 0 and 1 with their strings, then SERIES_END
// with 2 in the low word of lParam. Only the closing one touches the window.
std::intptr_t CParentFormView::OnKxsbUpdateProperty(std::uintptr_t wParam, std::intptr_t lParam) {
    if (wParam != SERIES_END) {
        Stage(m_pApp->m_nodeData, wParam, lParam);
        return 0;
    }
    // A larger count is cut to the table, since Stage dropped the entries beyond it. The resource
    // handlers refuse such a series instead.
    const int n = std::min(SeriesCount(lParam), CKXSBuilderApp::STAGING_SIZE);
    // Redraw stays off during the loop, so the pane is painted once with all records in place.
    m_viewRedraw.Set(false);
    for (int i = 0; i < n; ++i) {
        NodeDataArray& staged = m_pApp->m_nodeData[static_cast<std::size_t>(i)];
        if (staged.empty()) continue;  // nothing arrived under this number
        NodeRecord record;
        CKXSBuilderApp::SplitNodeData(staged, record);
        ShowNode(record);
    }
    // This has to come before RepaintNow, which does nothing on a frozen window.
    m_viewRedraw.Set(true);
    RepaintNow(*this);
    return 0;
}

std::intptr_t CParentFormView::OnKxsbAddResource(std::uintptr_t wParam, std::intptr_t lParam) {
    if (wParam != SERIES_END) {
        Stage(m_pApp->m_resourceData, wParam, lParam);
        return 0;
    }
    const int n = SeriesCount(lParam);
    // A count equal to STAGING_SIZE still fits. One more means that Stage had no room for the last
    // entry, so the resource could only be read incompletely.
    if (n > CKXSBuilderApp::STAGING_SIZE) {
        // The refused series leaves nothing behind for the next resource.
        for (NodeDataArray& staged : m_pApp->m_resourceData) staged.clear();
        m_pApp->ShowAppError(MSG_KXSB_TOO_MANY_REFERENCES);
        return 1;
    }
    // The hook's true becomes 0, because a non-zero answer means failure.
    return AddResource(n) ? 0 : 1;
}

// wParam is a command or a list number. 101 stops the sheet's redraw, shows the first page and
// clears the marks; 102 turns redraw on and paints. Any other value names the list, 0 for SCOs and
// 1 for assets, whose rows are checked by the identifiers at lParam. A full refresh therefore
// sends 101, the lists, then 102.
std::intptr_t CParentFormView::OnKxsbRefreshResources(std::uintptr_t wParam, std::intptr_t lParam) {
    if (wParam == 101) {
        m_sheetRedraw.Set(false);
        ActivatePage(0);
        ClearResourceMarks();
        return 0;
    }
    if (wParam == 102) {
        m_sheetRedraw.Set(true);
        RepaintNow(*m_sheet);
        return 0;
    }
    const int list = static_cast<int>(wParam);
    static const NodeDataArray none;
    // A zero lParam counts as an empty list: nothing is checked and the answer is 0.
    const NodeDataArray& identifiers = lParam != 0 ? NodeDataOf(lParam) : none;
    int row = -1;
    for (const std::string& identifier : identifiers) {
        row = CheckResource(list, identifier);
        // The first identifier without a row ends the work, and rows checked before it stay
        // checked. Redraw is turned on here so that a caller who stops without sending 102 does
        // not leave the sheet frozen.
        if (row == -1) {
            m_sheetRedraw.Set(true);
            return 1;
        }
    }
    // row is now that of the last identifier, so of several SCOs the last one is selected.
    if (list == 0 && !identifiers.empty()) SelectResource(0, row);
    return 0;
}

void CParentFormView::ClearResourceMarks() {
    for (int list : {0, 1}) {
        UncheckResources(list);
        // In the resource form this also empties the list's property page.
        ClearResourceSelection(list);
    }
}

std::intptr_t CParentFormView::OnKxsbShowResource(std::uintptr_t wParam, std::intptr_t lParam) {
    if (wParam != SERIES_END) {
        // The closing message uses the series twice, as one resource and as separate nodes, so the
        // strings go into both tables.
        Stage(m_pApp->m_resourceData, wParam, lParam);
        Stage(m_pApp->m_resourceNodes, wParam, lParam);
        return 0;
    }
    const int n = SeriesCount(lParam);
    m_viewRedraw.Set(false);
    if (n > CKXSBuilderApp::STAGING_SIZE) {
        // Both tables are emptied, because Stage would append the next series to whatever is left.
        for (NodeDataArray& staged : m_pApp->m_resourceData) staged.clear();
        for (NodeDataArray& staged : m_pApp->m_resourceNodes) staged.clear();
        m_pApp->ShowAppError(MSG_KXSB_TOO_MANY_REFERENCES);
        // The early return has to undo the switch above, or the view would stay frozen.
        m_viewRedraw.Set(true);
        return 1;
    }
    ResourceRecord record;
    m_pDoc->m_manifestLoader.ParseResource(n, record);
    // The list page shown last decides which property and metadata pages are cleared below.
    const bool assetSide = m_pApp->m_bAssetSide != 0;
    if (!assetSide) {
        // The assets the SCO depends on get their check marks.
        UncheckResources(1);
        // The cap at MAX_ENTRIES keeps a larger count from carrying the copy past the end of the
        // array.
        NodeDataArray dependencies(record.strDependencies.begin(),
                                   record.strDependencies.begin() + std::min(record.nDependencies, ResourceRecord::MAX_ENTRIES));
        if (PrivateMessageTarget* main = MainWindowOf(this)) {
            // wParam 1 names the asset list. dependencies is a local, so its address holds good
            // only during this call.
            main->OnPrivateMessage(WM_KXSB_REFRESH_RESOURCES, 1, reinterpret_cast<std::intptr_t>(&dependencies));
        }
    }
    // The pages are emptied first, so a resource without metadata does not show that of the one
    // before it.
    if (assetSide) {
        if (m_assetProperty != nullptr) m_assetProperty->Clear();
        if (m_assetMetadata != nullptr) m_assetMetadata->Clear();
    } else {
        if (m_scoProperty != nullptr) m_scoProperty->Clear();
        if (m_metadata != nullptr) m_metadata->Clear();
    }
    ShowResource(record);
    // In the resource form ShowNode passes these nodes to the metadata page of the current side.
    for (int i = 0; i < n; ++i) {
        NodeDataArray& staged = m_pApp->m_resourceNodes[static_cast<std::size_t>(i)];
        if (staged.empty()) continue;
        NodeRecord node;
        CKXSBuilderApp::SplitNodeData(staged, node);
        ShowNode(node);
    }
    m_viewRedraw.Set(true);
    RepaintNow(*this);
    return 0;
}

// One body serves all forms, since the pointers to pages a form does not have are null and
// skipped. The staging tables are left as they are.
std::intptr_t CParentFormView::OnKxsbClear() {
    for (CFieldPage* page : std::initializer_list<CFieldPage*>{m_manifestPage, m_organizationsPage, m_organizationPage,
                                                               m_itemPage, m_metadata, m_assetMetadata}) {
        if (page != nullptr) page->Clear();
    }
    for (CResourceListPage* page : std::initializer_list<CResourceListPage*>{m_scoPage, m_assetPage}) {
        if (page != nullptr) page->DeleteAll();
    }
    for (CResourcePropertyPage* page : std::initializer_list<CResourcePropertyPage*>{m_scoProperty, m_assetProperty}) {
        if (page != nullptr) page->Clear();
    }
    return 0;
}

std::intptr_t CParentFormView::OnKxsbShowResourcePage(std::uintptr_t wParam) {
    // Page 1 holds the SCO's properties and page 4 the asset's. Neither is a list page, so the
    // side stays as it is.
    ActivatePage(wParam != 0 ? 4 : 1);
    return 0;
}

void CParentFormView::OnMouseWheel(wxMouseEvent& event) {
    if (!HasScrollbar(wxVERTICAL)) return;
    const wxPoint start = GetViewStart();
    // Only the sign of the rotation counts. From position 100, a negative turn goes to 145 and a
    // positive one to 55.
    Scroll(start.x, start.y + (event.GetWheelRotation() < 0 ? WHEEL_STEP : -WHEEL_STEP));
}

// Refresh only marks the window for painting; Update paints it before returning. A frozen window
// is left for its Thaw.
void CParentFormView::RepaintNow(wxWindow& window) {
    if (window.IsFrozen()) return;
    window.Refresh(true);
    window.Update();
}

// These defaults accept the call and do nothing, so a node form can receive resource messages.
// CheckResource answers 1 because -1 would mean a missing identifier and make a refresh fail.
bool CParentFormView::ShowNode(const NodeRecord&) { return true; }
bool CParentFormView::ShowResource(const ResourceRecord&) { return true; }
bool CParentFormView::AddResource(int) { return true; }
int CParentFormView::CheckResource(int, const std::string&) { return 1; }
bool CParentFormView::SelectResource(int, int) { return true; }
void CParentFormView::UncheckResources(int) {}
void CParentFormView::ClearResourceSelection(int) {}

// ---- The property pane's views -------------------------------------------------------------------

void CNodeFormView::BuildNodeSheet(CFieldPage* page) {
    // The metadata page is created here as the second tab; the node's own page comes ready made
    // from the derived constructor.
    m_metadata = new CMetadataPage(m_sheet);
    BuildSheet({page, m_metadata});
}

bool CNodeFormView::ShowNode(const NodeRecord& record) {
    if (CFieldPage* page = NodePage()) page->ShowNode(record);
    if (m_metadata != nullptr) m_metadata->ShowNode(record);
    return true;
}

CManifestFormView::CManifestFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc)
    : CNodeFormView(parent, app, doc, IDD_MANIFEST_FORM) {
    // The assignment inside the call stores the pointer that NodePage looks for and hands the same
    // page to the sheet. m_sheet is the page's wx parent and so destroys it.
    BuildNodeSheet(m_manifestPage = new CManifestPage(m_sheet));
}

COrganizationsFormView::COrganizationsFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc)
    : CNodeFormView(parent, app, doc, IDD_ORGANIZATIONS_FORM) {
    BuildNodeSheet(m_organizationsPage = new COrganizationsPage(m_sheet));
}

COrganizationFormView::COrganizationFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc)
    : CNodeFormView(parent, app, doc, IDD_ORGANIZATION_FORM) {
    BuildNodeSheet(m_organizationPage = new COrganizationPage(m_sheet));
}

CItemFormView::CItemFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc)
    : CNodeFormView(parent, app, doc, IDD_ITEM_FORM) {
    BuildNodeSheet(m_itemPage = new CItemPage(m_sheet));
}

// The resource form is not made here: its id, like an unknown one, gives null. A view that is made
// belongs to its wx parent.
CParentFormView* CreateFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc, int formId) {
    switch (formId) {
    case IDD_ITEM_FORM: return new CItemFormView(parent, app, doc);
    case IDD_MANIFEST_FORM: return new CManifestFormView(parent, app, doc);
    case IDD_ORGANIZATIONS_FORM: return new COrganizationsFormView(parent, app, doc);
    case IDD_ORGANIZATION_FORM: return new COrganizationFormView(parent, app, doc);
    default: return nullptr;
    }
}

// ---- The resource pane -----------------------------------------------------------------------------

CResourceFormView::CResourceFormView(wxWindow* parent, CKXSBuilderApp& app, CKXSBuilderDoc& doc)
    : CParentFormView(parent, app, doc, IDD_RESOURCE_FORM) {
    m_scoPage = new CScoPage(m_sheet, app, doc);
    m_scoProperty = new CScoPropertyPage(m_sheet);
    m_metadata = new CMetadataPage(m_sheet);
    m_assetPage = new CAssetPage(m_sheet, app, doc);
    m_assetProperty = new CAssetPropertyPage(m_sheet);
    m_assetMetadata = new CMetadataPage(m_sheet);
    // The order is fixed by the page numbers used elsewhere: 0 to 2 are the SCO's list, properties
    // and metadata, and 3 to 5 the asset's. NoteActiveSide and OnKxsbShowResourcePage rely on it.
    BuildSheet({m_scoPage, m_scoProperty, m_metadata, m_assetPage, m_assetProperty, m_assetMetadata});
    m_sheet->SetTabImages();
    m_sheet->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        // A click on a tab does not pass through ActivatePage, so the side is brought up to date
        // here. Book events also travel up from controls inside the pages, hence the test of the
        // sender.
        if (event.GetEventObject() == m_sheet) ActivatePage(m_sheet->ActivePage());
    });
}

// Going through ActivatePage also sets the side to the SCOs.
void CResourceFormView::OnInitialUpdate() { ActivatePage(0); }

CResourceListPage* CResourceFormView::ListPage(int list) const {
    if (list == 0) return m_scoPage;
    if (list == 1) return m_assetPage;
    return nullptr;
}

// The side alone chooses the page, so it must be right before a resource's nodes are shown.
bool CResourceFormView::ShowNode(const NodeRecord& record) {
    (m_pApp->m_bAssetSide != 0 ? m_assetMetadata : m_metadata)->ShowNode(record);
    return true;
}

bool CResourceFormView::ShowResource(const ResourceRecord& record) {
    // Here the record's own type chooses the page, not the side.
    if (IsSco(record)) return m_scoProperty->ShowResource(record);
    return m_assetProperty->ShowResource(record);
}

bool CResourceFormView::AddResource(int n) {
    ResourceRecord record;
    m_pDoc->m_manifestLoader.ParseResource(n, record);
    if (IsSco(record)) return m_scoPage->AddResource(record);
    return m_assetPage->AddResource(record);
}

int CResourceFormView::CheckResource(int list, const std::string& identifier) {
    CResourceListPage* page = ListPage(list);
    // An unknown list number gives the same -1 as a missing identifier, so a refresh ends with 1.
    return page != nullptr ? page->FindAndCheck(identifier) : -1;
}

bool CResourceFormView::SelectResource(int list, int row) {
    CResourceListPage* page = ListPage(list);
    // In a list of three rows, 0 to 2 are accepted; 3 is refused, and so is the -1 of a failed
    // search.
    if (page == nullptr || row < 0 || row >= page->List()->GetItemCount()) return false;
    page->List()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    page->List()->EnsureVisible(row);
    return true;
}

void CResourceFormView::UncheckResources(int list) {
    if (CResourceListPage* page = ListPage(list)) page->UncheckAll();
}

void CResourceFormView::ClearResourceSelection(int list) {
    CResourceListPage* page = ListPage(list);
    if (page == nullptr) return;
    page->ClearSelection();
    // With no row selected there is no resource to describe, so the property page is emptied too.
    // The metadata pages are not touched.
    if (list == 0) {
        m_scoProperty->Clear();
    } else {
        m_assetProperty->Clear();
    }
}

}  // namespace kx::sb
