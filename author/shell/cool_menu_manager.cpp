#include "shell/cool_menu_manager.h"

#include <wx/frame.h>
#include <wx/menu.h>

#include "gui/gtk_calls.h"
#include "shell/menu_key_texts.h"
#include "shell/ui_resources.h"

namespace kx {
namespace {

/// The resource names of the toolbars by their ids.
const char* ToolBarName(int resourceId) {
    switch (resourceId) {
        case CCoolMenuManager::TOOLBAR_MAIN: return "TOOLBAR_MAIN";
        case CCoolMenuManager::TOOLBAR_INSERT: return "TOOLBAR_INSERT";
        case CCoolMenuManager::TOOLBAR_FORMAT: return "TOOLBAR_FORMAT";
        default: return nullptr;
    }
}

}  // namespace

CCoolMenuManager::~CCoolMenuManager() {
    if (m_pFrame != nullptr) {
        m_pFrame->Unbind(wxEVT_SYS_COLOUR_CHANGED, &CCoolMenuManager::OnSystemChange, this);
    }
}

void CCoolMenuManager::Install(wxFrame* frame) {
    m_pFrame = frame;
    m_pFrame->Bind(wxEVT_SYS_COLOUR_CHANGED, &CCoolMenuManager::OnSystemChange, this);
}

bool CCoolMenuManager::LoadToolbar(int resourceId) {
    const char* name = ToolBarName(resourceId);
    if (name == nullptr) return false;
    const std::optional<ToolBarPictures> pictures = LoadToolBarPictures(name);
    if (!pictures || !pictures->imageSize.IsFullySpecified()) return false;
    if (m_toolbarIds.empty()) {
        m_szImage = pictures->imageSize;
        m_szButton = m_szImage + wxSize(4, 4);
    } else if (pictures->imageSize != m_szImage) {
        return false;
    }
    for (const auto& [command, picture] : pictures->buttons) {
        if (!picture.IsOk() || m_commandImages.contains(command)) continue;  // the first picture stays
        m_commandImages.emplace(command, static_cast<int>(m_images.size()));
        m_images.push_back(picture);
    }
    m_toolbarIds.push_back(resourceId);
    ConvertMenuBar(false);
    return true;
}

void CCoolMenuManager::Refresh() {
    const std::vector<int> toolbars = m_toolbarIds;
    Destroy();
    for (const int id : toolbars) static_cast<void>(LoadToolbar(id));
    ConvertMenuBar(true);
}

void CCoolMenuManager::Destroy() {
    m_images.clear();
    m_commandImages.clear();
    m_toolbarIds.clear();
    m_szImage = m_szButton = wxSize(0, 0);
}

int CCoolMenuManager::ImageOf(int command) const {
    const auto it = m_commandImages.find(command);
    return it == m_commandImages.end() ? -1 : it->second;
}

void CCoolMenuManager::ConvertMenuBar(bool replace) {
    if (m_pFrame == nullptr || m_bShowButtons == 0) return;
    if (wxMenuBar* bar = m_pFrame->GetMenuBar()) {
        for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) ConvertMenu(*bar->GetMenu(i), replace);
    }
}

void CCoolMenuManager::ConvertMenu(wxMenu& menu, bool replace) {
    for (std::size_t position = 0; position < menu.GetMenuItemCount(); ++position) {
        wxMenuItem* item = menu.FindItemByPosition(position);
        if (wxMenu* sub = item->GetSubMenu()) {
            ConvertMenu(*sub, replace);
            continue;
        }
        // The toolkit draws a check or radio item with its mark, never with a picture.
        if (item->GetKind() != wxITEM_NORMAL) continue;
        const int image = ImageOf(item->GetId());
        if (image >= 0 && (!item->GetBitmap().IsOk() || replace)) {
            // The toolkit makes an item with a picture only when it is inserted: the item goes
            // out and comes back in its place with the picture, keeping its text, state and
            // command.
            menu.Remove(item);
            item->SetBitmap(m_images[static_cast<std::size_t>(image)]);
            menu.Insert(position, item);
            // The desktop hides menu pictures by default; these are the menus' own, so they show.
            static_cast<void>(ShowMenuItemPicture(item->GetMenuItem()));
        }
        // The key beside the text, on the item as it is now (an inserted item is a new one).
        static_cast<void>(ShowOwnKeyOfCommand(*item));
    }
}

void CCoolMenuManager::OnSystemChange(wxSysColourChangedEvent& event) {
    Refresh();
    event.Skip();
}

}  // namespace kx
