/*
 * Splices a script line and a form into an HTML page handled as plain bytes, with no HTML parsing.
 * InsertScormInterface reads the file through ReadPageText, lets ComposeScormInterface refuse the
 * page or build the new text in memory, and only then makes the backup and replaces the file. That
 * order keeps a refused page and its backup untouched. No state is held between calls: a page
 * counts as done when the marker line that ScormBodyBlock writes is found in it.
 */
#include "publish/scorm_interface.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "path/path_codec.h"
#include "publish/formatted_lines.h"
#include "publish/scorm_texts.h"
#include "publish/support_file_copy.h"

namespace kx {
namespace {

constexpr std::string_view CRLF = "\r\n";

/// Position of the first of the two spellings of a closing tag; npos when neither is there.
std::size_t FindClosingTag(std::string_view page, std::string_view lower, std::string_view upper) {
    const std::size_t at = page.find(lower);
    return at != std::string_view::npos ? at : page.find(upper);
}

}  // namespace

std::string ScormHeadLine(int browser) {
    // The mapped index is 0 or 1, so an unknown browser number cannot index past the text tables.
    const int b = ScormBrowserIndex(browser);
    return FormatLineArgument(SCORM_HEAD_LINE[b], RUNTIME_ASP_PAGES[b]) + std::string(CRLF);
}

std::string ScormBodyBlock(int browser, std::string_view caption, int projectType) {
    const int b = ScormBrowserIndex(browser);
    // The Internet Explorer button is filled in two steps: the caption goes into value and title,
    // then that attribute text goes into the button.
    const std::string sendButton =
        b == BROWSER_IE
            ? FormatLineArgument(SCORM_SEND_BUTTON_IE, FormatLineArgument(SCORM_SEND_ATTRIBUTES_IE, caption))
            : FormatLineArgument(SCORM_SEND_BUTTON_NN, caption);
    std::string block;
    // The marker goes out with the block, which is how a later run recognises the page.
    for (const std::string& line : {SCORM_INTERFACE_MARKER, SCORM_FORM_OPEN, SCORM_FORM_RULE, sendButton}) {
        block += line;
        block += CRLF;
    }
    // The close button and the first hidden field share one line.
    block += SCORM_CLOSE_BUTTON[b];
    block += SCORM_ENABLE_FIELD[b];
    block += CRLF;
    block += FormatLineArgument(SCORM_TYPE_FIELD[b], std::to_string(projectType));
    block += CRLF;
    block += SCORM_FORM_CLOSE;
    block += CRLF;
    return block;
}

ScormComposition ComposeScormInterface(std::string_view page, std::string_view caption,
                                       int projectType, int browser) {
    page = page.substr(0, page.find('\0'));
    // Both marks are tested before the closing tags, so a marked page without tags still gets its
    // own result.
    if (page.find(SCORM_INTERFACE_MARKER) != std::string_view::npos) return {SCORM_ALREADY_ADDED, {}};
    if (page.find(KXAUTHOR_GENERATOR_MARK) != std::string_view::npos) return {SCORM_KXAUTHOR_PAGE, {}};

    const std::size_t head = FindClosingTag(page, "</head>", "</HEAD>");
    const std::size_t body = FindClosingTag(page, "</body>", "</BODY>");
    // With body before head, the middle slice of end - head bytes could wrap around, as the
    // positions are unsigned.
    if (head == std::string_view::npos || body == std::string_view::npos || body < head) {
        return {SCORM_INSERT_FAILED, {}};
    }
    // Both spellings are 7 bytes long. In "<head></head><body></body>" body is 19 and end is 26,
    // the page size, so the last slice is empty.
    std::size_t end = body + 7;
    if (end < page.size() && page[end] == '\r') {
        ++end;
        if (end < page.size() && page[end] == '\n') ++end;
    }
    ScormComposition out{SCORM_INSERTED, {}};
    out.text.reserve(page.size() + 1024);
    out.text.append(page.substr(0, head));
    out.text += ScormHeadLine(browser);
    out.text.append(page.substr(head, end - head));
    out.text += ScormBodyBlock(browser, caption, projectType);
    out.text.append(page.substr(end));
    return out;
}

std::string ScormBackupPath(std::string_view path) { return CKXAuthorApp::ChangeExtension(path, ".htb"); }

std::optional<std::string> ReadPageText(std::string_view path) {
    const std::filesystem::path native = NativePath(path);
    std::error_code ec;
    if (native.empty() || !std::filesystem::is_regular_file(native, ec)) return std::nullopt;
    std::ifstream in(native, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    // Compared before the cut at the NUL, which would make the sizes differ.
    const std::size_t size = std::filesystem::file_size(native, ec);
    if (ec || size != text.size()) return std::nullopt;  // a short read
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    return text;
}

int InsertScormInterface(std::string_view path, std::string_view caption, bool bBackup,
                         int projectType, int browser) {
    const std::optional<std::string> page = ReadPageText(path);
    if (!page) return SCORM_INSERT_FAILED;
    const ScormComposition composed = ComposeScormInterface(*page, caption, projectType, browser);
    if (composed.result != SCORM_INSERTED) return composed.result;

    const std::string backup = ScormBackupPath(path);
    // Must be asked before the copy, which creates the file.
    const bool hadBackup = PathTextExists(backup);
    if (bBackup && !CopySupportFile(path, backup)) return SCORM_INSERT_FAILED;
    if (!ReplaceFileText(path, composed.text)) {
        // Only a backup made by this call is removed.
        if (bBackup && !hadBackup) {
            std::error_code ignored;
            std::filesystem::remove(NativePath(backup), ignored);
        }
        return SCORM_INSERT_FAILED;
    }
    return SCORM_INSERTED;
}

}  // namespace kx
