// The two Tools commands of the SCORM additions, after their dialogs: adding the interface to a
// plain HTML page (or taking the comments out of a script file) and making the frame file of a
// page, with the messages that report each outcome and the run-time page copied beside the
// files. The dialogs' own rules that need no window are here as well.
#pragma once

#include <string>
#include <string_view>

namespace kx {

class CKXAuthorApp;

/// What the interface dialog hands the command after OK. Texts are CP932.
struct ScormAddRequest {
    std::string htmlPath{};
    std::string caption{};  ///< the send button's caption
    bool backup = true;
    int projectType = 0;
    int browser = 0;
    /// Shift and Ctrl were held down when OK was pressed: the file is a script whose comments
    /// are taken out (after a question), with a backup whatever the check box says.
    bool stripComments = false;
};

/// Runs the interface command for the request, shows the message of its outcome through the
/// application's host and, after a successful insertion, copies the run-time page of the
/// browser from the program folder beside the page. The wait cursor is off again on every path.
void AddScormToHtml(CKXAuthorApp& app, const ScormAddRequest& request);

/// The interface dialog's OK rule: text names an existing file whose extension begins, without
/// regard to case, with ".htm", ".html" or ".asp" (so ".HTM", ".html" and ".aspx" pass).
[[nodiscard]] bool IsScormTargetFile(std::string_view text);

/// What the frame dialog holds at OK. Texts are CP932.
struct ScormFrameRequest {
    std::string folder{};  ///< the page's folder with its trailing separator
    std::string pageName{};
    std::string frameFileName{};
    std::string title{};
    std::string caption{};
    std::string alias{};
    int projectType = 0;
    int browser = 0;
};

/// The frame dialog's OK rule: all six fields hold text, whatever their enabled state.
[[nodiscard]] bool ScormFrameFieldsComplete(const ScormFrameRequest& request);

/// The frame dialog's OK: stores the alias and the button caption in the profile, then writes
/// the frame file and the CMI page. False, after the message "フレーム HTML の出力に失敗しました。
/// (-1)", when they could not be written (the dialog then stays open).
[[nodiscard]] bool WriteScormFrameOnOk(CKXAuthorApp& app, const ScormFrameRequest& request);

/// The frame command after the dialog closed with OK: copies the run-time page of the browser
/// beside the frame file and reports the outcome.
void FinishScormFrame(CKXAuthorApp& app, const ScormFrameRequest& request);

}  // namespace kx
