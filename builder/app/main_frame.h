// The package builder's main window: the organisation tree, the property pane and the resource
// pane, the window geometry kept in the profile, the View commands, the menus' keys from every
// control of the panes and the relay of the private messages between the manifest reader, the
// document and the panes.
#pragma once

#include <wx/frame.h>

#include "private_message_target.h"

class wxSplitterWindow;

namespace kx {
class CKXSBuilderApp;
class CKXSBuilderDoc;
}  // namespace kx

namespace kx::sb {

class COrganizationView;
class CParentFormView;
class CResourceFormView;

class CMainFrame : public wxFrame, public PrivateMessageTarget {
public:
    CMainFrame(CKXSBuilderApp& app, CKXSBuilderDoc& doc);

    [[nodiscard]] COrganizationView* GetOrganizationView() const { return m_organization; }
    [[nodiscard]] CParentFormView* GetPropertyView() const { return m_property; }
    [[nodiscard]] CResourceFormView* GetResourceView() const { return m_resource; }
    /// The sub-menu of the recent files.
    [[nodiscard]] wxMenu* RecentMenu() const { return m_recentMenu; }

    /// The private messages 0x8302 to 0x8308 (0x8301 goes to the tree itself).
    std::intptr_t OnPrivateMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    /// Replaces the property view with the form view of formId, keeping the pane's size.
    bool ChangeFormView(int formId);
    /// Stores the geometry in the profile (the factory values when reset) and, on reset, tells
    /// the user so. Called when the window closes.
    void SaveGeometry(bool reset);
    /// Shows the window maximised or minimised as "Window Position"/"Position" says.
    void RestoreWindowPlacement();
    /// Whether the window has the size it was made with (the kept one) on the screen, or is
    /// maximised or minimised: a window just shown is mapped at its natural size first.
    [[nodiscard]] bool HasItsKeptSize() const;
    /// Widens the organisation pane until the tree's labels show whole, to half the window's
    /// width at most; it is never narrowed.
    void FitOrganizationPane();

    /// The pane (organisation, property or resource view) that holds window; null for none.
    [[nodiscard]] wxWindow* PaneOf(wxWindow* window) const;

private:
    void OnViewFit(wxCommandEvent& event);
    void OnViewPane(wxCommandEvent& event);
    void OnNextPane(wxCommandEvent& event);
    void OnMenuKey(wxKeyEvent& event);
    void OnIdle(wxIdleEvent& event);

    CKXSBuilderApp* m_pApp;
    CKXSBuilderDoc* m_pDoc;
    wxMenu* m_recentMenu = nullptr;
    wxSplitterWindow* m_outer = nullptr;
    wxSplitterWindow* m_inner = nullptr;
    COrganizationView* m_organization = nullptr;
    CParentFormView* m_property = nullptr;
    CResourceFormView* m_resource = nullptr;
    /// The organisation pane's width when the window was made.
    int m_nStartWidth = 0;
    /// The size the window was made with, from the profile.
    wxSize m_keptSize;
};

}  // namespace kx::sb
