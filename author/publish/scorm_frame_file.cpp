/*
 * Builds the frame file and the CMI page from lists of line templates, each paired with a list of
 * arguments. FrameLines and FrameArguments choose by project type, while CmiPageLines and
 * CmiArguments choose by browser. Arguments are matched to the '@' lines by position alone, so
 * both halves of a pair have to change together. The text functions and WriteScormFrameFiles draw
 * on the same pairs, so a composed text and a written file have the same content.
 */
#include "publish/scorm_frame_file.h"

#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "publish/formatted_lines.h"
#include "publish/output_names.h"
#include "publish/scorm_texts.h"

namespace kx {
namespace {

/// The height of the bottom frame that holds the CMI page.
std::string FrameRows(int browser) { return ScormBrowserIndex(browser) == BROWSER_NETSCAPE ? "42" : "32"; }

// Lines that begin with '@' take the next argument (see ComposeFormattedLines).

/// The lines after the frames of both frame sets: the text of browsers without frames.
const std::vector<std::string> NO_FRAMES_TAIL = {
    "\t<noframes>",
    "\t<body>",
    Cp932Literal(u8"\t<p>このページにはフレームが使用されていますが、お使いのブラウザではサポートされていません。</p>"),
    "\t</body>",
    "\t</noframes>",
    "</frameset>",
    "",
    "</html>",
};

// Used while the two lists below are initialized. Objects at namespace scope in one source file
// are initialized in the order they are defined, so NO_FRAMES_TAIL has to stay above them or its
// lines would be missing.
std::vector<std::string> WithNoFramesTail(std::vector<std::string> lines) {
    lines.insert(lines.end(), NO_FRAMES_TAIL.begin(), NO_FRAMES_TAIL.end());
    return lines;
}

/// The server's frame page. Arguments: alias, alias, page name, title, page name, rows.
const std::vector<std::string> WBT_FRAME_LINES = WithNoFramesTail({
    "<%@ Language=JScript %>",
    "",
    "@<!--#include virtual=\"%s/Inc/Velori.asp\"-->",
    "@<!--#include virtual=\"%s/Inc/GetBaseURL.asp\"-->",
    "",
    "<html>",
    "",
    "<script language=\"JavaScript\">",
    "// <!--",
    "",
    "@var contentsPage=\"<%%=GetBaseURL()%%>%s\";",
    "",
    "// -->",
    "</script>",
    "",
    "<head>",
    SCORM_CHARSET_META,
    KXAUTHOR_GENERATOR_MARK,
    "@<title>%s</title>",
    "@<frame name=\"contents\" src=\"%s\">",
    "</head>",
    "",
    "@<frameset rows=\"*,%s\">",
    "\t<frame name=\"contents\" src=\"\">",
    "\t<frameset cols=\"*,1\">",
    "\t\t<frame name=\"KXCMI\" src=\"KXCMI_PP.htm\">",
    "\t\t<frame name=\"API\" scrolling=\"no\" noresize target=\"main\" "
    "src=\"<%=BASE_ALIAS%>CBT_API.asp\" marginwidth=\"0\" marginheight=\"0\">",
    "\t</frameset>",
});

/// The plain frame set. Arguments: title, rows, page name.
const std::vector<std::string> STANDARD_FRAME_LINES = WithNoFramesTail({
    "<html>",
    "",
    "<head>",
    SCORM_CHARSET_META,
    KXAUTHOR_GENERATOR_MARK,
    "@<title>%s</title>",
    "</head>",
    "",
    "@<frameset rows=\"*,%s\">",
    "@\t<frame name=\"contents\" src=\"%s\">",
    "\t<frame name=\"KXCMI\" scrolling=\"no\" src=\"KXCMI_PP.htm\">",
});

/// The CMI page of a browser. Arguments: run-time page, send button, project type.
std::vector<std::string> CmiPageLines(int browser) {
    const int b = ScormBrowserIndex(browser);
    // Internet Explorer gets a positioned div around its controls, any other index a form. The '@'
    // lines keep the same order in both: script line, send button, type field.
    const bool ie = b == BROWSER_IE;
    return {
        "<html>",
        "",
        "<head>",
        SCORM_CHARSET_META,
        Cp932Literal(u8"<title>KX SCORM ファイル</title>"),
        "@" + SCORM_HEAD_LINE[b],
        "</head>",
        "",
        "<body bgcolor=\"#000000\">",
        ie ? "<div style=\"position:absolute; top:0; left:0;\">" : SCORM_FORM_OPEN,
        "@" + (ie ? SCORM_SEND_BUTTON_IE : SCORM_SEND_BUTTON_NN),
        SCORM_CLOSE_BUTTON[b],
        SCORM_ENABLE_FIELD[b],
        "@" + SCORM_TYPE_FIELD[b],
        ie ? "</div>" : SCORM_FORM_CLOSE,
        "</body>",
        "",
        "</html>",
    };
}

// The order has to follow the '@' lines of the list that FrameLines returns for the same project
// type. In those lines "%%" stands for one percent sign, while lines without '@' are copied as
// they are, which is why BASE_ALIAS is written with single ones.
std::vector<std::string> FrameArguments(std::string_view pageName, std::string_view title,
                                        std::string_view alias, int projectType, int browser) {
    const std::string page(pageName);
    // Three '@' lines take three arguments. The alias is left out because the plain frame set has
    // no place for it.
    if (projectType == SCORM_PROJECT_TYPE_STANDARD) return {std::string(title), FrameRows(browser), page};
    // Alias and page name appear twice because each '@' line uses up one argument. With alias
    // "/kxwbt" the first line becomes virtual="/kxwbt/Inc/Velori.asp".
    return {std::string(alias), std::string(alias), page, std::string(title), page, FrameRows(browser)};
}

std::vector<std::string> CmiArguments(std::string_view caption, int projectType, int browser) {
    const int b = ScormBrowserIndex(browser);
    // The Internet Explorer button shows the caption in both value and title, but its line takes
    // only one argument. The attributes are therefore filled first and passed on as one text:
    // "Next" gives value="Next" name="B1" title="Next". The Netscape button needs the caption
    // once.
    const std::string sendButton = b == BROWSER_IE
                                       ? FormatLineArgument(SCORM_SEND_ATTRIBUTES_IE, caption)
                                       : std::string(caption);
    return {RUNTIME_ASP_PAGES[b], sendButton, std::to_string(projectType)};
}

// Any type other than the standard one gets the server's page, the same split as in
// FrameArguments. The reference stays valid because both lists live as long as the program.
const std::vector<std::string>& FrameLines(int projectType) {
    return projectType == SCORM_PROJECT_TYPE_STANDARD ? STANDARD_FRAME_LINES : WBT_FRAME_LINES;
}

}  // namespace

std::string ScormFrameFileName(std::string_view pageName, int projectType) {
    // This name does not depend on the page, so it is returned even while the page name is empty.
    if (projectType != SCORM_PROJECT_TYPE_STANDARD) return SCORM_FRAME_ASP;
    // Without this test an empty page name would give the bare suffix.
    if (pageName.empty()) return {};
    // Only the last extension is dropped, so "a.b.html" gives "a.b_Frame.htm".
    return CKXAuthorApp::GetFileName(pageName, true) + SCORM_FRAME_NAME_SUFFIX;
}

std::string ScormFrameFileText(std::string_view pageName, std::string_view title,
                               std::string_view alias, int projectType, int browser) {
    return ComposeFormattedLines(FrameLines(projectType),
                                 FrameArguments(pageName, title, alias, projectType, browser));
}

std::string ScormCmiPageText(std::string_view caption, int projectType, int browser) {
    return ComposeFormattedLines(CmiPageLines(browser), CmiArguments(caption, projectType, browser));
}

int WriteScormFrameFiles(std::string_view folder, std::string_view pageName,
                         std::string_view frameFileName, std::string_view title,
                         std::string_view caption, std::string_view alias, int projectType,
                         int browser) {
    // Tested before anything is written, so a refused name leaves the disk as it was. This keeps
    // names such as "../x.htm" from reaching a place outside the folder.
    if (folder.empty() || !IsPlainOutputName(frameFileName)) return -1;
    const std::string folderText(folder);
    const int frame = WriteFormattedLines(JoinFolder(folderText, frameFileName), FrameLines(projectType),
                                          FrameArguments(pageName, title, alias, projectType, browser));
    // When the frame file fails, the CMI page is not tried and an existing one stays as it is.
    if (frame != 0) return frame;
    return WriteFormattedLines(JoinFolder(folderText, SCORM_CMI_PAGE), CmiPageLines(browser),
                               CmiArguments(caption, projectType, browser));
}

}  // namespace kx
