// Help > "目次とキーワード" (F1) and the context help (Shift+F1): the program's help pages, HTML
// in the folder "help" beside the program, opened in the desktop's browser; Help > "バージョン
// 情報": the About box.
#include <filesystem>
#include <string>

#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/handled_commands.h"
#include "shell/main_frame.h"
#include "shell/version_info_dialog.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The folder of the help pages: the folder part of the help file, beside the program.
std::filesystem::path HelpFolder(const CKXAuthorApp& app) {
    std::string folder = CKXAuthorApp::GetFolderPart(HELP_FILE);
    for (char& c : folder) {
        if (c == '\\') c = '/';
    }
    return NativePath(app.GetProgramFolder() + folder);
}

}  // namespace

void CMainFrame::BindHelpCommands() {
    RegisterHandledCommands({ID_HELP, ID_CONTEXT_HELP, ID_APP_ABOUT});
    Bind(wxEVT_MENU, &CMainFrame::OnHelp, this, ID_HELP);
    Bind(wxEVT_MENU, &CMainFrame::OnHelp, this, ID_CONTEXT_HELP);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnAppAbout(this, *m_pApp); }, ID_APP_ABOUT);
}

void CMainFrame::OnHelp(wxCommandEvent& event) {
    const int kind = m_pApp->m_nHelpKind;
    const std::string topic = event.GetId() == ID_HELP || kind < 0 || kind >= ITEM_KIND_COUNT
                                  ? HELP_START_PAGE
                                  : ITEM_HELP_PAGES[kind];
    const std::filesystem::path page = HelpFolder(*m_pApp) / topic;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(page, ec) || !m_pApp->Host().OpenInBrowser(PathText(page), false)) {
        m_pApp->Host().ShowMessage(Cp932Literal(u8"ヘルプ ファイルが見つかりません。"), MessageIcon::Exclamation);
    }
}

}  // namespace kx
