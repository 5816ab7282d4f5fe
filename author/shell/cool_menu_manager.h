// The pictures of the main window's menus: beside each command, the picture of the same
// command on the toolbars.
#pragma once

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/gdicmn.h>

#include <map>
#include <vector>

class wxFrame;
class wxMenu;

namespace kx {

/// Gives the items of the frame's menus the toolbar picture of their command, without changing
/// the menu resources: the pictures of toolbars 128, 130 and 229 (loaded in this order, the
/// first picture of a command kept), reloaded when the system colours change. A
/// command on no toolbar keeps a plain item, aligned with the others by the toolkit; so do the
/// check and radio items, which the toolkit draws with their marks and no picture.
class CCoolMenuManager {
public:
    /// The toolbar resource ids of the main window.
    static constexpr int TOOLBAR_MAIN = 128;
    static constexpr int TOOLBAR_INSERT = 130;
    static constexpr int TOOLBAR_FORMAT = 229;

    CCoolMenuManager() = default;
    ~CCoolMenuManager();
    CCoolMenuManager(const CCoolMenuManager&) = delete;
    CCoolMenuManager& operator=(const CCoolMenuManager&) = delete;

    /// Remembers the frame and follows its system-colour and settings changes.
    void Install(wxFrame* frame);
    /// Adds the pictures and commands of toolbar resourceId and shows them on the frame's
    /// menus. False (nothing added) for an unknown toolbar or one whose pictures have another
    /// size than the first toolbar's.
    bool LoadToolbar(int resourceId);
    /// Loads every toolbar again and puts the new pictures on the menus.
    void Refresh();
    /// Forgets every picture and toolbar.
    void Destroy();
    /// Gives the items of menu and its sub-menus the pictures of their commands.
    void ConvertMenu(wxMenu& menu, bool replace);

    /// The picture index of command; -1 when it has none.
    [[nodiscard]] int ImageOf(int command) const;
    [[nodiscard]] const wxSize& ImageSize() const { return m_szImage; }

private:
    void ConvertMenuBar(bool replace);
    void OnSystemChange(wxSysColourChangedEvent& event);

    int m_bShowButtons = 1;
    wxFrame* m_pFrame = nullptr;
    std::vector<wxBitmap> m_images;
    std::vector<int> m_toolbarIds;
    std::map<int, int> m_commandImages;
    wxSize m_szImage{0, 0};
    wxSize m_szButton{0, 0};
};

}  // namespace kx
