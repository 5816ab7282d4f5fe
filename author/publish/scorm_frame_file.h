// The SCORM frame file that wraps an existing page, and the CMI page, the bottom frame with the
// send and close buttons and the hidden SCORM fields.
#pragma once

#include <string>
#include <string_view>

namespace kx {

/// The frame file's name for the page name: "CBTFrame.asp" for the project types of the
/// program's own WBT server (0, 1), else the page's name without its extension followed by
/// "_Frame.htm" (empty while there is no page).
[[nodiscard]] std::string ScormFrameFileName(std::string_view pageName, int projectType);

/// The frame file's text: the server's frame page for project types 0 and 1, the plain frame
/// set for type 2. browser 1 (Netscape) gives a bottom frame of 42 pixels, any other 32.
[[nodiscard]] std::string ScormFrameFileText(std::string_view pageName, std::string_view title,
                                             std::string_view alias, int projectType, int browser);
/// The CMI page's text for the browser (1 Netscape, any other Internet Explorer).
[[nodiscard]] std::string ScormCmiPageText(std::string_view caption, int projectType, int browser);

/// Writes the frame file (folder + frameFileName) and then the CMI page (folder +
/// "KXCMI_PP.htm"), each replacing an existing file through a temporary file. The texts are
/// inserted as typed. 0 on success; -1 when a file could not be written (a frame file already
/// written stays) or when frameFileName is not a plain file name of the folder.
[[nodiscard]] int WriteScormFrameFiles(std::string_view folder, std::string_view pageName,
                                       std::string_view frameFileName, std::string_view title,
                                       std::string_view caption, std::string_view alias,
                                       int projectType, int browser);

}  // namespace kx
