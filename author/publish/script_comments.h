// Taking the comments out of a script file such as the run-time pages.
#pragma once

#include <string>
#include <string_view>

namespace kx {

/// The script text without its comments, line by line over the lines that end with CR LF: a
/// line is cut at its first "//" unless that lies inside the line's first double-quoted text,
/// loses its trailing blanks, tabs and line ends, and has one "/* ... */" replaced by one tab
/// for every four characters from the start of the comment to the start of its end marker;
/// lines left empty are dropped, the others end with CR LF, and a line that begins with
/// "function" (any case) gets an empty line before it. The text after the last CR LF is kept
/// as it is. A comment over several lines stays.
[[nodiscard]] std::string StripScriptCommentsText(std::string_view script);

/// The backup of a script before its comments are taken out: its path with the extension
/// ".backup.asp".
[[nodiscard]] std::string ScriptBackupPath(std::string_view path);

/// Takes the comments out of the script file of the path text (CP932), with bBackup after a
/// copy to its backup. The file is replaced whole through a temporary file. 0 on success, -1
/// when the file could not be read, backed up or written (the file then stays as it was).
[[nodiscard]] int StripScriptComments(std::string_view path, bool bBackup);

}  // namespace kx
