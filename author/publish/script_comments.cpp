/*
 * Removes comments from script text and rewrites script files with the result. The file function
 * reads the whole script, copies it to the backup if asked, and only then replaces it, so a failed
 * read or copy ends before the original is touched. The text function cuts the script at each CR
 * LF and strips every such line on its own, carrying no state from one line to the next.
 */
#include "publish/script_comments.h"

#include <strings.h>

#include <optional>

#include "document/kx_author_app.h"
#include "publish/formatted_lines.h"
#include "publish/scorm_interface.h"
#include "publish/support_file_copy.h"

namespace kx {
namespace {

constexpr std::string_view CRLF = "\r\n";
constexpr std::string_view FUNCTION_WORD = "function";

/// One line without its line end and comments.
std::string StripLine(std::string line) {
    const std::size_t q1 = line.find('"');
    const std::size_t q2 = q1 == std::string::npos ? std::string::npos : line.find('"', q1 + 1);
    const std::size_t slashes = line.find("//");
    const bool quoted = q1 != std::string::npos && q2 != std::string::npos && q1 < slashes && slashes < q2;
    if (slashes != std::string::npos && !quoted) line.resize(slashes);
    line.erase(line.find_last_not_of(" \t\r\n") + 1);  // npos + 1 == 0 empties a blank line

    const std::size_t open = line.find("/*");
    if (open != std::string::npos) {
        const std::size_t close = line.find("*/", open + 2);
        if (close != std::string::npos) {
            line = line.substr(0, open) + std::string((close - open) / 4, '\t') + line.substr(close + 2);
        }
    }
    return line;
}

bool BeginsWithFunction(std::string_view text) {
    // The length test comes first because strncasecmp could otherwise read past the end of a
    // shorter view.
    return text.size() >= FUNCTION_WORD.size() &&
           strncasecmp(text.data(), FUNCTION_WORD.data(), FUNCTION_WORD.size()) == 0;
}

}  // namespace

std::string StripScriptCommentsText(std::string_view script) {
    std::string out;
    std::string_view rest = script;
    for (std::size_t end = rest.find(CRLF); end != std::string_view::npos; end = rest.find(CRLF)) {
        const std::string line = StripLine(std::string(rest.substr(0, end + CRLF.size())));
        rest.remove_prefix(end + CRLF.size());
        if (!line.empty()) {
            out += line;
            out += CRLF;
        }
        // Tests the next line before it is stripped; the script's first line never gets here.
        if (BeginsWithFunction(rest)) out += CRLF;
    }
    out += rest;
    return out;
}

std::string ScriptBackupPath(std::string_view path) {
    return CKXAuthorApp::ChangeExtension(path, ".backup.asp");
}

int StripScriptComments(std::string_view path, bool bBackup) {
    const std::optional<std::string> script = ReadPageText(path);
    if (!script) return -1;
    if (bBackup && !CopySupportFile(path, ScriptBackupPath(path))) return -1;
    return ReplaceFileText(path, StripScriptCommentsText(*script)) ? 0 : -1;
}

}  // namespace kx
