#include "main_frame.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <iterator>

#include "builder_texts.h"
#include "constants/framework_command_ids.h"
#include "gui/gtk_calls.h"
#include "gui/lock_indicators.h"
#include "gui/menu_keys.h"
#include "form_views.h"
#include "kxsb_app.h"
#include "kxsb_constants.h"
#include "kxsb_doc.h"
#include "organization_view.h"

namespace kx::sb {
namespace {

constexpr std::string_view POSITION = "Window Position";
constexpr std::string_view PANE_SIZE = "Pain Size";
constexpr int FACTORY_LEFT = 22, FACTORY_TOP = 22, FACTORY_RIGHT = 800, FACTORY_BOTTOM = 664;
constexpr int FACTORY_WIDTH = 240, FACTORY_HEIGHT = 316;
constexpr int LEAST_PANE_SIZE = 120;  // the organisation tree, the property page and the resources
/// The status bar: the message pane, then the Caps Lock and Num Lock indicators.
constexpr int PANE_CAPS = 1, PANE_NUM = 2;

wxMenuBar* MakeMenuBar(wxMenu*& recent) {
    auto* file = new wxMenu;
    file->Append(ID_FILE_NEW, Wx(u8"新規作成(&N)\tCtrl+N"));
    file->Append(ID_FILE_OPEN, Wx(u8"開く(&O)...\tCtrl+O"));
    file->Append(ID_FILE_CLOSE, Wx(u8"閉じる(&C)"));
    file->AppendSeparator();
    file->Append(ID_FILE_SAVE, Wx(u8"上書き保存(&S)\tCtrl+S"));
    file->Append(ID_FILE_SAVE_AS, Wx(u8"名前を付けて保存(&A)..."));
    file->AppendSeparator();
    file->Append(ID_FILE_IMPORT, Wx(u8"Kexomind Author 教材 HTML ファイルの取り込み(&I)..."),
                 Wx(u8"Kexomind Author で出力した教材 HTML ファイルを取り込みます。(複数選択可)"));
    file->AppendSeparator();
    recent = new wxMenu;
    file->AppendSubMenu(recent, Wx(u8"最近使ったファイル"));
    file->AppendSeparator();
    file->Append(ID_APP_EXIT, Wx(u8"終了(&X)"));
    auto* view = new wxMenu;
    view->Append(ID_VIEW_FIT, Wx(u8"最適化(&W)"), Wx(u8"ウィンドウのサイズと位置を調整します。"));
    view->AppendSeparator();
    view->Append(ID_VIEW_ORGANIZATION, Wx(u8"オーガニゼーション(&O)"), Wx(u8"オーガニゼーション ペインをアクティブにします。"));
    view->Append(ID_VIEW_PROPERTY, Wx(u8"プロパティ(&P)"), Wx(u8"プロパティ ペインをアクティブにします。"));
    view->Append(ID_VIEW_RESOURCE, Wx(u8"リソース(&R)"), Wx(u8"リソース ペインをアクティブにします。"));
    auto* help = new wxMenu;
    help->Append(ID_APP_ABOUT, Wx(u8"バージョン情報(&A)..."));
    auto* bar = new wxMenuBar;
    bar->Append(file, Wx(u8"ファイル(&F)"));
    bar->Append(view, Wx(u8"表示(&V)"));
    bar->Append(help, Wx(u8"ヘルプ(&H)"));
    return bar;
}

void AddTools(wxToolBar* bar) {
    // The bar shows only the pictures; the label names the tool in the toolkit's overflow menu
    // when the window is too narrow for the bar.
    auto tool = [bar](int id, const wxArtID& art, const char8_t* tip) {
        bar->AddTool(id, Wx(tip), wxArtProvider::GetBitmap(art, wxART_TOOLBAR, wxSize(16, 16)), Wx(tip));
    };
    tool(ID_FILE_NEW, wxART_NEW, u8"新規作成");
    tool(ID_FILE_OPEN, wxART_FILE_OPEN, u8"開く");
    tool(ID_FILE_SAVE, wxART_FILE_SAVE, u8"上書き保存");
    bar->AddSeparator();
    tool(ID_FILE_IMPORT, wxART_ADD_BOOKMARK, u8"Kexomind Author 教材 HTML ファイルの取り込み");
    bar->AddSeparator();
    tool(ID_VIEW_ORGANIZATION, wxART_LIST_VIEW, u8"オーガニゼーション");
    tool(ID_VIEW_PROPERTY, wxART_REPORT_VIEW, u8"プロパティ");
    tool(ID_VIEW_RESOURCE, wxART_NORMAL_FILE, u8"リソース");
    bar->Realize();
}

}  // namespace

CMainFrame::CMainFrame(CKXSBuilderApp& app, CKXSBuilderDoc& doc)
    : wxFrame(nullptr, wxID_ANY, BuilderTitle()), m_pApp(&app), m_pDoc(&doc) {
    const int left = app.GetProfileIntDefault(POSITION, "Left", FACTORY_LEFT);
    const int top = app.GetProfileIntDefault(POSITION, "Top", FACTORY_TOP);
    const int right = app.GetProfileIntDefault(POSITION, "Right", FACTORY_RIGHT);
    const int bottom = app.GetProfileIntDefault(POSITION, "Bottom", FACTORY_BOTTOM);
    m_keptSize = wxSize(std::max(right - left, 200), std::max(bottom - top, 150));
    SetSize(left, top, m_keptSize.x, m_keptSize.y);

    SetMenuBar(MakeMenuBar(m_recentMenu));
    AddTools(CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL));
    CreateStatusBar(3);
    const int widths[] = {-1, 60, 60};
    GetStatusBar()->SetStatusWidths(3, widths);

    m_outer = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE);
    m_inner = new wxSplitterWindow(m_outer, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxSP_3D | wxSP_LIVE_UPDATE | wxBORDER_SIMPLE);
    m_organization = new COrganizationView(m_outer, app, doc, *this);
    m_property = CreateFormView(m_inner, app, doc, IDD_MANIFEST_FORM);
    m_resource = new CResourceFormView(m_inner, app, doc);
    // No pane shrinks below a usable size: a sash is never dragged past it, and a smaller window
    // takes the rest from the other pane.
    m_outer->SetMinimumPaneSize(LEAST_PANE_SIZE);
    m_inner->SetMinimumPaneSize(LEAST_PANE_SIZE);
    m_nStartWidth = app.GetProfileIntDefault(PANE_SIZE, "Width", FACTORY_WIDTH);
    m_outer->SplitVertically(m_organization, m_inner, m_nStartWidth);
    m_inner->SplitHorizontally(m_property, m_resource, app.GetProfileIntDefault(PANE_SIZE, "Height", FACTORY_HEIGHT));

    Bind(wxEVT_MENU, &CMainFrame::OnViewFit, this, ID_VIEW_FIT);
    Bind(wxEVT_MENU, &CMainFrame::OnViewPane, this, ID_VIEW_ORGANIZATION, ID_VIEW_RESOURCE);

    // F6 and Shift+F6: the next and the previous pane.
    wxAcceleratorEntry keys[] = {{wxACCEL_NORMAL, WXK_F6, ID_NEXT_PANE}, {wxACCEL_SHIFT, WXK_F6, ID_PREV_PANE}};
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
    Bind(wxEVT_MENU, &CMainFrame::OnNextPane, this, ID_NEXT_PANE, ID_PREV_PANE);
    Bind(wxEVT_CHAR_HOOK, &CMainFrame::OnMenuKey, this);
    Bind(wxEVT_IDLE, &CMainFrame::OnIdle, this);
}

wxWindow* CMainFrame::PaneOf(wxWindow* window) const {
    for (; window != nullptr; window = window->GetParent()) {
        if (window == m_organization || window == m_property || window == m_resource) return window;
    }
    return nullptr;
}

void CMainFrame::OnNextPane(wxCommandEvent& event) {
    // Organisation, property, resource and round again; Shift+F6 the other way.
    wxWindow* const panes[] = {m_organization, m_property, m_resource};
    const wxWindow* current = PaneOf(wxWindow::FindFocus());
    int at = -1;
    for (int i = 0; i < 3; ++i) {
        if (panes[i] == current) at = i;
    }
    const int step = event.GetId() == ID_NEXT_PANE ? 1 : 2;
    const int next = at < 0 ? 0 : (at + step) % 3;
    if (panes[next] != nullptr) panes[next]->SetFocus();
}

void CMainFrame::OnMenuKey(wxKeyEvent& event) {
    event.Skip();
    // The menus' keys work from every control of the panes: a list of the resource pane would
    // otherwise take Ctrl+N for its own cursor before the menu sees it.
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (control != nullptr && PaneOf(control) != nullptr) RunMenuCommandOfKey(*this, event);
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
    if (wxStatusBar* status = GetStatusBar()) ShowLockIndicators(*status, PANE_CAPS, PANE_NUM);
    event.Skip();
}

std::intptr_t CMainFrame::OnPrivateMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
    case WM_KXSB_UPDATE_PROPERTY:
        if (wParam == 0) {
            const std::string element = lParam != 0 && !NodeDataOf(lParam).empty() ? NodeDataOf(lParam)[0] : "";
            int kind = -1;
            for (std::size_t k = 0; k < KXSB_NODE_ELEMENTS.size() && kind < 0; ++k) {
                if (KXSB_NODE_ELEMENTS[k] == element) kind = static_cast<int>(k);
            }
            if (kind < 0) {
                m_pApp->ShowAppError("CMainFrame::OnKxsbUpdateProperty");
                return 1;
            }
            constexpr int forms[] = {IDD_MANIFEST_FORM, IDD_ORGANIZATIONS_FORM, IDD_ORGANIZATION_FORM, IDD_ITEM_FORM,
                                     IDD_ITEM_FORM};
            if (!ChangeFormView(forms[kind])) return 1;
            // Only an item references a SCO: the manifest and the organizations leave no
            // resource checked or selected from the item shown before.
            if (forms[kind] != IDD_ITEM_FORM) m_resource->ClearResourceMarks();
        }
        return m_property != nullptr ? m_property->OnPrivateMessage(message, wParam, lParam) : 1;
    case WM_KXSB_ADD_RESOURCE:
    case WM_KXSB_REFRESH_RESOURCES:
    case WM_KXSB_SHOW_RESOURCE:
        return m_resource->OnPrivateMessage(message, wParam, lParam);
    case WM_KXSB_SHOW_RESOURCE_PAGE:
        m_resource->OnPrivateMessage(message, wParam, lParam);
        return 0;
    case WM_KXSB_ENABLE_REPAINT:
        if (wParam == 0) {
            if (!m_resource->IsFrozen()) m_resource->Freeze();
        } else {
            if (m_resource->IsFrozen()) m_resource->Thaw();
            m_resource->Refresh(true);
            m_resource->Update();
        }
        return 0;
    case WM_KXSB_CLEAR:
        if (m_property != nullptr) m_property->OnPrivateMessage(message, wParam, lParam);
        m_resource->OnPrivateMessage(message, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}

bool CMainFrame::ChangeFormView(int formId) {
    CParentFormView* view = CreateFormView(m_inner, *m_pApp, *m_pDoc, formId);
    if (view == nullptr) {
        m_pApp->ShowAppError("CMainFrame::ChangeFormView");
        return false;
    }
    // Before the window shows, the splitter keeps the height it was given until it has its size.
    const bool laidOut = m_inner->IsShownOnScreen();
    const int height = m_inner->GetSashPosition();
    m_inner->Freeze();
    CParentFormView* old = m_property;
    const bool sameKind = old != nullptr && old->FormId() == formId;
    m_inner->ReplaceWindow(old, view);
    m_property = view;
    if (old != nullptr) old->Destroy();
    if (laidOut) m_inner->SetSashPosition(height);
    m_inner->Thaw();
    // A page of the same kind made again takes its place on the display now, not at the next
    // frame after the command: a click given as soon as it shows (where the page looked as it
    // does now) reaches the field under the pointer. A page of another kind waits for that
    // frame: a click given on the picture of the page that went reaches none of its fields.
    if (laidOut && sameKind) static_cast<void>(LayOutToolkitWindowNow(view->GetHandle()));
    return true;
}

void CMainFrame::SaveGeometry(bool reset) {
    m_pApp->WriteProfileIntValue(PANE_SIZE, "Width", reset ? FACTORY_WIDTH : m_organization->GetSize().GetWidth());
    m_pApp->WriteProfileIntValue(PANE_SIZE, "Height",
                                 reset ? FACTORY_HEIGHT : (m_property != nullptr ? m_property->GetSize().GetHeight() : FACTORY_HEIGHT));
    if (!IsMaximized() && !IsIconized()) {
        const wxRect r = GetRect();
        m_pApp->WriteProfileIntValue(POSITION, "Left", reset ? FACTORY_LEFT : r.GetLeft());
        m_pApp->WriteProfileIntValue(POSITION, "Top", reset ? FACTORY_TOP : r.GetTop());
        m_pApp->WriteProfileIntValue(POSITION, "Right", reset ? FACTORY_RIGHT : r.GetLeft() + r.GetWidth());
        m_pApp->WriteProfileIntValue(POSITION, "Bottom", reset ? FACTORY_BOTTOM : r.GetTop() + r.GetHeight());
    }
    m_pApp->WriteProfileIntValue(POSITION, "Position", IsMaximized() ? 3 : IsIconized() ? 2 : 1);
    if (reset) {
        m_pApp->WriteProfileIntValue(POSITION, "Position", 1);
        wxMessageDialog(this, Wx(u8"ウィンドウの位置とサイズを出荷時の設定に戻しました。"), BuilderTitle(),
                        wxOK | wxICON_INFORMATION)
            .ShowModal();
    }
}

void CMainFrame::RestoreWindowPlacement() {
    const int position = m_pApp->GetProfileIntDefault(POSITION, "Position", 1);
    if (position == 3) Maximize(true);
    if (position == 2) Iconize(true);
}

bool CMainFrame::HasItsKeptSize() const {
    return IsMaximized() || IsIconized() || GetSize() == m_keptSize;
}

void CMainFrame::FitOrganizationPane() {
    // The tree's best width holds every label of its open branches.
    m_organization->InvalidateBestSize();
    const int border = m_organization->GetSize().GetWidth() - m_organization->GetClientSize().GetWidth();
    const int needed = m_organization->GetBestSize().GetWidth() + std::max(border, 0);
    const int width = std::min(needed, GetClientSize().GetWidth() / 2);
    // Before the window shows, the splitter keeps the width it was given until it has its size.
    const int current = m_outer->IsShownOnScreen() ? m_outer->GetSashPosition() : m_nStartWidth;
    if (width > current) m_outer->SetSashPosition(width);
}

void CMainFrame::OnViewFit(wxCommandEvent&) {
    if (IsMaximized()) Maximize(false);
    if (IsIconized()) Iconize(false);
    m_pApp->WriteProfileIntValue(POSITION, "Position", 1);
    SetSize(FACTORY_RIGHT - FACTORY_LEFT, FACTORY_BOTTOM - FACTORY_TOP);
    m_pApp->WriteProfileIntValue(PANE_SIZE, "Width", FACTORY_WIDTH);
    m_outer->SetSashPosition(FACTORY_WIDTH);
    FitOrganizationPane();
    m_pApp->WriteProfileIntValue(PANE_SIZE, "Height", FACTORY_HEIGHT);
    m_inner->SetSashPosition(FACTORY_HEIGHT);
}

void CMainFrame::OnViewPane(wxCommandEvent& event) {
    wxWindow* pane = event.GetId() == ID_VIEW_ORGANIZATION ? static_cast<wxWindow*>(m_organization)
                     : event.GetId() == ID_VIEW_PROPERTY   ? static_cast<wxWindow*>(m_property)
                                                           : static_cast<wxWindow*>(m_resource);
    if (pane != nullptr) pane->SetFocus();
}

}  // namespace kx::sb
