// Tools > "Kexomind SCORM Builder の起動": the package builder started beside the program.
#include <wx/filename.h>
#include <wx/utils.h>

#include <filesystem>

#include "document/kx_author_app.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/handled_commands.h"
#include "shell/main_frame.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The package builder's program file in the program folder.
constexpr const char* BUILDER_PROGRAM = "KXSBuilder";

bool StartPackageBuilder(const std::string& programFolder) {
    const std::filesystem::path program = NativePath(programFolder) / BUILDER_PROGRAM;
    const wxString file = wxString::FromUTF8(program.string());
    // An exec that fails in the started process is not seen here: test the file first.
    if (!wxFileName::IsFileExecutable(file)) return false;
    // No arguments and no shell; the builder gets this program's working folder and environment.
    // Nothing of the process is kept: the main loop collects its exit status when it ends.
    const wchar_t* const arguments[] = {file.wc_str(), nullptr};
    return wxExecute(arguments, wxEXEC_ASYNC) > 0;
}

}  // namespace

void CMainFrame::BindBuilderCommand() {
    RegisterHandledCommands({ID_TOOLS_START_BUILDER});
    Bind(wxEVT_MENU, &CMainFrame::OnStartBuilder, this, ID_TOOLS_START_BUILDER);
}

void CMainFrame::OnStartBuilder(wxCommandEvent&) {
    if (!StartPackageBuilder(m_pApp->GetProgramFolder())) {
        m_pApp->Host().ShowMessage(Cp932Literal(u8"'Kexomind SCORM Builder' の起動に失敗しました。"), MessageIcon::None);
    }
}

}  // namespace kx
