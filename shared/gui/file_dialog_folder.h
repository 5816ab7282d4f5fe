// The folder a file dialog of either program opens in, and the folder each kind of file dialog
// chose from last, kept in the program's settings.
#pragma once

#include <wx/string.h>

#include <string>

namespace kx {

class Profile;

/// The folder a file dialog opens in: wanted when it names an existing folder, else the folder
/// of wanted when that names a file or a file's place in an existing folder, else the user's
/// documents folder (the desktop's XDG folder). Never the program's folder or the working folder
/// that the toolkit would take for an empty one.
[[nodiscard]] wxString FileDialogFolder(const wxString& wanted = wxString());

/// The name a file dialog shows at first for the text of a path box: its last part. The dialog
/// opens in the folder it is given, and the toolkit stops on a name that holds a folder.
[[nodiscard]] wxString FileDialogName(const wxString& current);

/// The folder of the file last chosen in one kind of file dialog, kept in the program's settings
/// ("Folders"/kind, a path text), so that the next dialog of that kind opens there, in this run
/// or a later one.
class LastFileFolder {
public:
    /// profile may be null: the folder is then kept only as long as this object lives.
    LastFileFolder(Profile* profile, std::string kind);

    /// The folder the dialog opens in: the one kept while it still exists, else
    /// FileDialogFolder(fallback).
    [[nodiscard]] wxString Folder(const wxString& fallback = wxString()) const;
    /// Keeps the folder of chosen, a file the dialog gave. A folder whose name the settings
    /// cannot hold (code page 932) is kept for this run only.
    void Keep(const wxString& chosen);

private:
    Profile* m_profile;
    std::string m_kind;
    wxString m_folder;
};

}  // namespace kx
