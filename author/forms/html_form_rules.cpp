/*
 * Builds the texts and the request of the form's dialogs and turns an association's command text
 * into an argument list, all without touching a window.
 */
#include "forms/html_form_rules.h"

#include "text/cp932.h"

namespace kx {

HtmlTemplateRequest MakeHtmlTemplateRequest(std::string_view folder, std::string_view currentPath) {
    return HtmlTemplateRequest{
        .title = Cp932Literal(u8"HTML ファイルを開く"),
        .filter = Cp932Literal(u8"Web ページ (*.htm,*.html)|*.htm;*.html|すべてのファイル (*.*)|*.*||"),
        .defaultExtension = "htm",
        .initialFolder = std::string(folder),
        .fileName = std::string(currentPath),
    };
}

// Converted once, on the first call; the reference stays valid until the program ends.
const std::string& ReplaceFragmentQuestion() {
    static const std::string text = Cp932Literal(u8"現在の設定を初期化してよろしいですか。");
    return text;
}

const std::string& AssociatedEditDoneQuestion() {
    static const std::string text = Cp932Literal(
        u8"関連付けされたプログラムでの編集は終了しましたか?\n"
        u8"関連付けされたプログラムの終了を確認したら <はい> を選択してください。");
    return text;
}

// For the command editor --new "%1" --wait, the loop sees only the text up to the opening quote:
// it stores "editor" and "--new", and the quote opens a third argument that receives the file.
std::optional<std::vector<std::string>> EditCommandArguments(std::string_view command, std::string_view file) {
    const std::size_t marker = command.find("%1");
    if (command.empty() || marker == std::string_view::npos) return std::nullopt;
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;  // the text before "%1" ends inside this argument
    bool quoted = false;
    for (const char c : command.substr(0, marker)) {
        if (c == '"') {
            quoted = !quoted;
            // A quote alone opens an argument, so "" before a blank gives an empty one.
            inArgument = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument) arguments.push_back(std::move(current));
            // A moved-from string has no specified content, so it is cleared before reuse.
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The file joins the argument it follows directly (an opening quote, "--file="), or
    // stands alone after a blank.
    current += file;
    arguments.push_back(std::move(current));
    if (arguments.size() < 2) return std::nullopt;  // the file alone names no program
    return arguments;
}

}  // namespace kx
