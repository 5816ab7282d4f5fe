// The about box of the package builder.
#pragma once

#include <wx/dialog.h>

namespace kx::sb {

/// Dialog 100 "バージョン情報": the program's icon and name (semi-bold), a line on what it does
/// and the version in a sunken box; OK closes it.
class CKXSBuilderAboutDlg : public wxDialog {
public:
    explicit CKXSBuilderAboutDlg(wxWindow* parent);
};

}  // namespace kx::sb
