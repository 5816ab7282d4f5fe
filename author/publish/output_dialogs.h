// The two places where an output asks the author through a dialog of its own: the choice of
// the output file and the confirmation of the material summary.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kx {

/// What the save dialog of an output page opens with. Texts are CP932.
struct OutputFileRequest {
    std::string title;          ///< the dialog's caption
    std::string initialFolder;  ///< the folder it opens in
    std::string fileName;       ///< the proposed file name, with its extension
    std::string defaultExtension;
    std::string filter;  ///< "name|patterns|...||" as the file dialogs take it
    std::vector<std::string> otherFolders;  ///< further folders the dialog offers to go to
};

/// The author's choice: a folder and a file name in it (CP932 path texts).
struct OutputFileChoice {
    std::string folder;
    std::string fileName;
};

/// What the output confirmation dialog shows.
struct OutputConfirmation {
    int kind = 1;         ///< 1 Web, 2 P2P, 3 DB, 4 batch
    int outputCount = 0;  ///< the outputs of a batch (kind 4)
    std::string materialText;  ///< the left box
    std::string settingsText;  ///< the right box
};

/// The output dialogs, implemented on wx windows by the program and by a recording fake in
/// tests. The save dialog asks before it lets the author pick an existing file.
class OutputDialogs {
public:
    virtual ~OutputDialogs() = default;
    /// The save dialog of an output page; nothing when the author cancelled.
    virtual std::optional<OutputFileChoice> ChooseOutputFile(const OutputFileRequest& request) = 0;
    /// The summary before an output; true only when the author pressed Yes.
    virtual bool ConfirmOutput(const OutputConfirmation& confirmation) = 0;
};

/// The caption of the confirmation dialog: "教材 HTML ファイルの出力確認 - [kind name]", for a
/// batch with " - 合計n個" after it. An unknown kind counts as kind 1.
[[nodiscard]] std::string OutputConfirmCaption(int kind, int outputCount);

}  // namespace kx
