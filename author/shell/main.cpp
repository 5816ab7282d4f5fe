// KXAuthor: the authoring program.
#include <wx/app.h>

#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/kx_author_wx_app.h"

int main(int argc, char** argv) {
    // The arguments as the system passed them (UTF-8), whatever locale the process has.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const kx::CommandLineInfo info = kx::ParseCommandLine(arguments);
    // An embedded or automated start makes no window, so it needs no display either.
    if (info.m_bRunEmbedded || info.m_bRunAutomated) return kx::RunWithoutWindow();

    auto* app = new kx::KXAuthorWxApp;  // wxEntry deletes it
    app->SetArguments(std::move(arguments));
    wxApp::SetInstance(app);
    return wxEntry(argc, argv);
}
