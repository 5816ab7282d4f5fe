/*
 * Asks the author for a file to open or save and gives its path as CP932 text, or nothing when the
 * choice is cancelled or refused. Both methods share one routine and differ only in the style
 * flags, which also decide whether the replace check runs.
 */
#include "shell/parts_file_dialogs_wx.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "gui/file_dialog_folder.h"
#include "gui/added_extension_check.h"
#include "shell/cp932_checks_wx.h"
#include "shell/output_dialogs_wx.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

std::optional<std::string> ChooseFile(const OutputFileRequest& request, long style) {
    wxWindow* parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    wxFileDialog dialog(parent, ToWx(request.title),
                        FileDialogFolder(ToWx(request.initialFolder)), ToWx(request.fileName),
                        FileDialogWildcard(request.filter),
                        style);
    for (const std::string& folder : request.otherFolders) dialog.AddShortcut(ToWx(folder));
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    wxFileName chosen(dialog.GetPath());
    // A name typed without an extension gets the default one.
    if (!chosen.HasExt() && !request.defaultExtension.empty()) chosen.SetExt(ToWx(request.defaultExtension));
    // The dialog's overwrite prompt knew only the name as typed: "unitA" may have become
    // "unitA.kxb" since, so both names are passed on. Opening a file replaces nothing and skips
    // this.
    if ((style & wxFD_SAVE) != 0 && !MayReplaceWithAddedExtension(dialog.GetPath(), chosen.GetFullPath(), parent)) {
        return std::nullopt;
    }
    // A name code page 932 cannot hold is refused, never written or read under another name.
    return PathTextFromWx(chosen.GetFullPath(), parent);
}

}  // namespace

std::optional<std::string> WxPartsFileDialogs::ChooseOpenFile(const OutputFileRequest& request) {
    // The dialog checks existence on the name as typed, before a default extension is added.
    return ChooseFile(request, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

std::optional<std::string> WxPartsFileDialogs::ChooseSaveFile(const OutputFileRequest& request) {
    return ChooseFile(request, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
}

}  // namespace kx
