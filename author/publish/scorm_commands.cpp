/*
 * Carries out the SCORM commands once their dialogs have an answer, and turns result codes into
 * messages shown through the application's host. AddScormToHtml takes one of two separate paths,
 * stripping a script's comments or inserting the interface and then copying the run-time page. The
 * frame command comes in two calls that share one request: WriteScormFrameOnOk must succeed first,
 * and FinishScormFrame then adds the run-time page that the written CMI page loads. The remaining
 * two functions are checks that change nothing.
 */
#include "publish/scorm_commands.h"

#include <strings.h>

#include "constants/kx_constants.h"
#include "document/document_host.h"
#include "document/kx_author_app.h"
#include "pagegen/program_file.h"
#include "path/path_codec.h"
#include "publish/formatted_lines.h"
#include "publish/output_names.h"
#include "publish/publish_texts.h"
#include "publish/scorm_frame_file.h"
#include "publish/scorm_interface.h"
#include "publish/scorm_texts.h"
#include "publish/script_comments.h"
#include "publish/support_file_copy.h"

namespace kx {
namespace {

constexpr std::string_view SCORM_FRAME_SECTION = "SCORM Frame File";

/// Copies the run-time page of the browser from the program folder into folder.
bool CopyRuntimePage(const CKXAuthorApp& app, std::string_view folder, int browser) {
    // The name serves for both source and target because the generated pages load the script by
    // this bare name. Browser 1 gives KXAuthorNN31004.asp and browser 0 gives KXAuthorIE31004.asp.
    const std::string& name = RUNTIME_ASP_PAGES[ScormBrowserIndex(browser)];
    return CopySupportFile(ProgramFilePath(app, name), JoinFolder(std::string(folder), name));
}

std::string PathMessage(std::string_view path, std::string_view message) {
    return std::string(path) + "\n\n" + std::string(message);
}

/// True when the extension begins with ext, ignoring case (".HTML" and ".aspx" pass).
bool ExtensionBegins(std::string_view extension, std::string_view ext) {
    // The size test must come first: a view need not end in a null, so strncasecmp could read past
    // a shorter extension. ".as" has 3 characters against the 4 of ".asp" and fails here.
    return extension.size() >= ext.size() && strncasecmp(extension.data(), ext.data(), ext.size()) == 0;
}

void StripComments(DocumentHost& host, std::string_view path) {
    // Any answer but Yes leaves the file untouched and shows no message.
    if (host.Ask(PathMessage(path, MSG_STRIP_COMMENTS_QUESTION), MessageIcon::Question,
                 AskButtons::YesNo) != AskAnswer::Yes) {
        return;
    }
    // The true asks for a backup regardless of the request's own backup flag, which is not passed
    // in here.
    const int result = WithWaitCursor(host, [&] { return StripScriptComments(path, true); });
    if (result < 0) {
        host.ShowMessage(PathMessage(path, MSG_STRIP_COMMENTS_FAILED), MessageIcon::Error);
    } else {
        host.ShowMessage(PathMessage(path, MSG_STRIP_COMMENTS_DONE), MessageIcon::Information);
    }
}

}  // namespace

void AddScormToHtml(CKXAuthorApp& app, const ScormAddRequest& request) {
    DocumentHost& host = app.Host();
    const std::string& path = request.htmlPath;
    // On this path the caption, backup flag, project type and browser of the request are ignored.
    if (request.stripComments) {
        StripComments(host, path);
        return;
    }
    // Kept outside the lambda because copied alone is ambiguous: it is false both when the
    // insertion failed and when only the copy failed.
    int result = 0;
    const bool copied = WithWaitCursor(host, [&] {
        result = InsertScormInterface(path, request.caption, request.backup, request.projectType, request.browser);
        // The && keeps the order: a page that was not changed gets no run-time page beside it.
        return result == SCORM_INSERTED && CopyRuntimePage(app, CKXAuthorApp::GetFolderPart(path), request.browser);
    });
    switch (result) {
        case SCORM_INSERTED:
            if (copied) {
                host.ShowMessage(PathMessage(path, MSG_SCORM_ADDED), MessageIcon::Information);
            } else {
                // The insertion is not undone here, so the page keeps its interface although the
                // copy failed.
                host.ShowMessage(MSG_SUPPORT_COPY_FAILED, MessageIcon::Error);
            }
            break;
        case SCORM_ALREADY_ADDED:
            host.ShowMessage(PathMessage(path, MSG_SCORM_ALREADY_ADDED), MessageIcon::Exclamation);
            break;
        case SCORM_KXAUTHOR_PAGE:
            host.ShowMessage(PathMessage(path, MSG_SCORM_KXAUTHOR_PAGE), MessageIcon::Exclamation);
            break;
        // Takes every other result, such as that of a missing page.
        default:
            host.ShowMessage(MSG_SCORM_ADD_FAILED, MessageIcon::Error);
            break;
    }
}

bool IsScormTargetFile(std::string_view text) {
    // The regular file test turns away a folder named "dir.htm", which would pass the extension
    // test.
    if (text.empty() || !PathTextIsRegularFile(text)) return false;
    const std::string extension = CKXAuthorApp::GetExtension(text);
    return ExtensionBegins(extension, ".htm") || ExtensionBegins(extension, ".html") ||
           ExtensionBegins(extension, ".asp");
}

bool ScormFrameFieldsComplete(const ScormFrameRequest& request) {
    // The list holds pointers because a list of strings would copy all six fields.
    for (const std::string* field : {&request.folder, &request.pageName, &request.title,
                                     &request.frameFileName, &request.caption, &request.alias}) {
        if (field->empty()) return false;
    }
    return true;
}

bool WriteScormFrameOnOk(CKXAuthorApp& app, const ScormFrameRequest& request) {
    // Both settings are stored before the write, so they are kept even when it fails and the
    // dialog stays open.
    app.SetScormFrameAlias(request.alias);
    app.WriteProfileStringValue(SCORM_FRAME_SECTION, "Button Caption", request.caption);
    const int result = WriteScormFrameFiles(request.folder, request.pageName, request.frameFileName,
                                            request.title, request.caption, request.alias,
                                            request.projectType, request.browser);
    if (result == 0) return true;
    // The result code becomes the argument of the text, so -1 shows as "(-1)".
    app.Host().ShowMessage(FormatLineArgument(MSG_SCORM_FRAME_FAILED, std::to_string(result)),
                           MessageIcon::None);
    return false;
}

void FinishScormFrame(CKXAuthorApp& app, const ScormFrameRequest& request) {
    DocumentHost& host = app.Host();
    // The CMI page names its script without a folder, so the run-time page has to lie in the same
    // folder as the frame file.
    const bool copied = WithWaitCursor(host, [&] { return CopyRuntimePage(app, request.folder, request.browser); });
    if (!copied) {
        host.ShowMessage(MSG_SUPPORT_COPY_FAILED, MessageIcon::Error);
        return;
    }
    host.ShowMessage(PathMessage(JoinFolder(request.folder, request.frameFileName), MSG_SCORM_FRAME_DONE),
                     MessageIcon::Information);
}

}  // namespace kx
