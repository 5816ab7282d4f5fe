// What the command line of the authoring program asks for.
#pragma once

#include <string>
#include <vector>

namespace kx {

/// The command line as the program reads it at start-up: what to do first, the file to open
/// and the switches of an automated start. Unknown switches are passed over.
struct CommandLineInfo {
    enum class ShellCommand { FileNew, FileOpen };

    ShellCommand m_nShellCommand = ShellCommand::FileNew;
    /// The document to open (absolute CP932 path text); empty with FileNew.
    std::string m_strFileName;
    /// A document named on the command line whose path code page 932 cannot hold exactly
    /// (absolute, UTF-8): it is not opened (FileNew), and the program says why.
    std::string m_strUnheldFileName;
    /// Started to be embedded or automated ("/Embedding", "/Automation", in either letter
    /// case, after '/' or '-'): no window is made.
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    /// The splash screen may show: not for an embedded or automated start, nor with "/nologo"
    /// (in either letter case, after '/' or '-').
    bool m_bShowSplash = true;
};

/// Parses the arguments after the program name (UTF-8, as the system passes them). The first
/// argument that is no switch names the document to open (made absolute); later ones are
/// passed over. An argument beginning with '/' is a switch only when it names one, since it
/// is a path otherwise; other arguments beginning with '-' are passed over.
[[nodiscard]] CommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments);

}  // namespace kx
