// The output dialogs on wx windows: the save dialog of an output page and the output
// confirmation dialog with the material summary.
#pragma once

#include <wx/dialog.h>

#include <optional>

#include "publish/output_dialogs.h"

class wxTextCtrl;

namespace kx {

/// "教材 HTML ファイルの出力確認": the summary of an output in two read-only boxes, the
/// material on the left and the settings on the right (for a batch, the list of outputs in the
/// wide left box), with No and Yes (the default) in the desktop's order. ShowModal ends with
/// wxID_YES or wxID_NO.
class COutputConfirmDlg : public wxDialog {
public:
    /// Makes the dialog without a parent, as every output dialog opens.
    explicit COutputConfirmDlg(const OutputConfirmation& confirmation);

    [[nodiscard]] wxTextCtrl* GetMaterialBox() const { return m_material; }
    [[nodiscard]] wxTextCtrl* GetSettingsBox() const { return m_settings; }

private:
    wxTextCtrl* m_material = nullptr;
    wxTextCtrl* m_settings = nullptr;
};

/// The program's output dialogs: a save file dialog that asks before it replaces a file, and
/// COutputConfirmDlg. Texts cross into the windows as UTF-8 and come back as CP932.
class WxOutputDialogs : public OutputDialogs {
public:
    std::optional<OutputFileChoice> ChooseOutputFile(const OutputFileRequest& request) override;
    bool ConfirmOutput(const OutputConfirmation& confirmation) override;
};

/// The wildcard of a file dialog from a filter "name|patterns|...||" (empty pairs dropped).
[[nodiscard]] wxString FileDialogWildcard(const std::string& filter);

}  // namespace kx
