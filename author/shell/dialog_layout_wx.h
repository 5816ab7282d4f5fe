// The layout shared by the program's small settings dialogs: labelled rows, OK and Cancel at
// the bottom right, the new-folder picture button, and the wiping of a password kept in memory.
#pragma once

#include <wx/string.h>

#include <string>

class wxButton;
class wxDialog;
class wxSizer;
class wxTextCtrl;
class wxWindow;

namespace kx {

class CImageButton;

/// Dialog units between the controls and around them.
inline constexpr int DIALOG_GAP = 4;
inline constexpr int DIALOG_MARGIN = 7;

/// A label labelWidth dialog units wide and its control on one line.
wxSizer* Labelled(wxWindow* parent, const wxString& label, wxWindow* control, int labelWidth);
/// The dialog's content with its margin, and Cancel and OK (in the desktop's order) made by the
/// caller at the bottom right, after extra (a button of the dialog's own, such as a rename) at
/// the bottom left when there is one; the dialog is fitted (it opens where the program's dialogs
/// open).
void FinishLayout(wxDialog& dialog, wxSizer* content, wxButton* ok, wxButton* cancel, wxButton* extra = nullptr);
/// A push button of the standard size (50 x 14 dialog units).
wxButton* DialogButton(wxWindow* parent, int id, const wxString& label);
/// The picture button that creates a new folder (the program's strip, else the desktop's own
/// picture), with its name for the screen reader.
CImageButton* NewFolderButton(wxWindow* parent, int id, const wxString& name);
/// Overwrites text (a password) before it is emptied.
void WipeText(std::string& text);
/// Empties a password box and says in it that the stored password is unknown (it could not be
/// read); what the author types replaces the note.
void ShowPasswordUnknown(wxTextCtrl& box);

}  // namespace kx
