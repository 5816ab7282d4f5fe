// "ファイルの上書き確認": the question whether a file copied beside an output replaces the file
// of the same name already there.
#pragma once

#include <wx/dialog.h>

#include "document/document_host.h"

class wxStaticBitmap;
class wxStaticText;

namespace kx {

/// The existing file (its folder, name, size and time; where it is a link, where it leads and
/// the link's time) above the new one (size and time), the pages that may use the existing file
/// and the new file's name when it is kept (only for a file another material's page, or
/// something else, may use), the program's icon and the new file's icon, and four
/// answers in the desktop's order: "すべていいえ" (wxID_CANCEL, also Escape and the close box),
/// "いいえ(&N)" (wxID_NO), "すべて上書き(&A)" (wxID_OK) and "はい(&Y)" (wxID_YES). "はい" has the
/// focus, and "いいえ" for a file another page may use. The texts are set when it is made.
class CFileOverwriteDlg : public wxDialog {
public:
    CFileOverwriteDlg(const OverwriteQuestion& question, wxWindow* parent);

    /// The answer that a button id of ShowModal stands for.
    [[nodiscard]] static OverwriteAnswer AnswerOf(int buttonId);

    [[nodiscard]] wxString GetFolderText() const;
    [[nodiscard]] wxString GetExistsText() const;
    /// The line telling where the existing name leads when it is a link; empty for a file.
    [[nodiscard]] wxString GetLinkText() const;
    /// The lines naming the other material's page that uses the existing file; empty when none
    /// does.
    [[nodiscard]] wxString GetOtherPageText() const;
    [[nodiscard]] wxString GetExistingSizeText() const;
    [[nodiscard]] wxString GetExistingTimeText() const;
    [[nodiscard]] wxString GetNewSizeText() const;
    [[nodiscard]] wxString GetNewTimeText() const;
    /// The new file's icon as it is shown beside each file.
    [[nodiscard]] wxStaticBitmap* GetFileIcon(bool existing) const;

private:
    wxStaticText* Label(int id) const;

    wxStaticText* m_link = nullptr;
    wxStaticText* m_otherPage = nullptr;
};

/// Asks the question in CFileOverwriteDlg and returns its answer.
[[nodiscard]] OverwriteAnswer AskFileOverwrite(const OverwriteQuestion& question, wxWindow* parent);

}  // namespace kx
