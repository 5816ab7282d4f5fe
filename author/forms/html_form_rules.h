// The rules of the HTML and document-insertion forms that need no window: the size of their
// path fields, the file dialog of an HTML template, and the command that edits a fragment in
// the program associated with HTML files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// The size of a file path field of a record (terminating zero included).
inline constexpr std::size_t FILE_PATH_FIELD_SIZE = 260;

/// The open dialog of an HTML template: its texts are CP932, the folder and name path texts.
struct HtmlTemplateRequest {
    std::string title;             ///< "HTML ファイルを開く"
    std::string filter;            ///< "name|patterns|...||"
    std::string defaultExtension;  ///< "htm", without its dot
    std::string initialFolder;     ///< the folder the dialog opens in
    std::string fileName;          ///< the name proposed: the current path
};

/// The request of the template dialog that opens in folder with currentPath proposed.
[[nodiscard]] HtmlTemplateRequest MakeHtmlTemplateRequest(std::string_view folder, std::string_view currentPath);

/// The question asked before a file's fragment replaces the text: "現在の設定を初期化してよろしいですか。".
[[nodiscard]] const std::string& ReplaceFragmentQuestion();

/// The two-line question asked until the author says editing in the associated program is over.
[[nodiscard]] const std::string& AssociatedEditDoneQuestion();

/// The arguments that start the associated editor on file. command is the association's
/// command text in which "%1" stands for the file: the text before the first "%1" is split into
/// arguments (blanks separate them, double quotes group and are dropped) and file follows it
/// directly, as part of the argument it touches or as one argument of its own; whatever follows
/// "%1" is dropped. Nothing when the command is empty, holds no "%1" or names no program.
[[nodiscard]] std::optional<std::vector<std::string>> EditCommandArguments(std::string_view command,
                                                                          std::string_view file);

}  // namespace kx
