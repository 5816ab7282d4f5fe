// The recent-file entries of the File menu: "&1 path" to "&4 path", newest first, before the
// last separator; a disabled "最近使ったファイル" while the list is empty.
#include <wx/menu.h>

#include <algorithm>

#include "document/kx_author_app.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int RECENT_FILE_LAST = ID_FILE_MRU_FILE1 + CKXAuthorApp::RECENT_FILE_COUNT - 1;

bool IsRecentFileEntry(int id) { return id >= ID_FILE_MRU_FILE1 && id <= RECENT_FILE_LAST; }

/// The menu that holds the recent-file entries (the File menu); null when there is none.
wxMenu* RecentFileMenu(wxMenuBar* menus) {
    if (menus == nullptr) return nullptr;
    wxMenu* holder = nullptr;
    return menus->FindItem(ID_FILE_MRU_FILE1, &holder) != nullptr ? holder : nullptr;
}

/// A path as a menu label shows it: '&' is no mnemonic there.
wxString MenuText(const std::string& path) {
    wxString text = wxString::FromUTF8(NativePath(path).string());
    text.Replace("&", "&&");
    return text;
}

}  // namespace

void CMainFrame::BindRecentFileMenu() {
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        event.Enable(static_cast<std::size_t>(event.GetId() - ID_FILE_MRU_FILE1) < m_pApp->m_recentFiles.size());
    }, ID_FILE_MRU_FILE1, RECENT_FILE_LAST);
    ShowRecentFiles();
}

void CMainFrame::ShowRecentFiles() {
    wxMenu* menu = RecentFileMenu(GetMenuBar());
    if (menu == nullptr) return;
    // The entries go where the first of them is now.
    std::size_t at = 0;
    for (std::size_t i = menu->GetMenuItemCount(); i-- > 0;) {
        const wxMenuItem* item = menu->FindItemByPosition(i);
        if (!IsRecentFileEntry(item->GetId())) continue;
        at = i;
        menu->Destroy(item->GetId());
    }
    const std::vector<std::string>& files = m_pApp->m_recentFiles;
    if (files.empty()) {
        menu->Insert(at, ID_FILE_MRU_FILE1, WxLiteral(u8"最近使ったファイル"));
        return;
    }
    const std::size_t count = std::min<std::size_t>(files.size(), CKXAuthorApp::RECENT_FILE_COUNT);
    for (std::size_t i = 0; i < count; ++i) {
        menu->Insert(at + i, ID_FILE_MRU_FILE1 + static_cast<int>(i),
                     wxString::Format("&%zu ", i + 1) + MenuText(files[i]));
    }
}

}  // namespace kx
