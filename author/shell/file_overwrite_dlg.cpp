#include "shell/file_overwrite_dlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/iconloc.h>
#include <wx/image.h>
#include <wx/mimetype.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <memory>

#include "document/kx_author_app.h"
#include "path/path_codec.h"
#include "shell/file_overwrite_texts.h"
#include "shell/ui_resources.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int IDC_EXISTING_SIZE = 1291;
constexpr int IDC_NEW_SIZE = 1292;
constexpr int IDC_EXISTING_TIME = 1293;
constexpr int IDC_NEW_TIME = 1294;
constexpr int IDC_FOLDER = 1295;
constexpr int IDC_EXISTS = 1296;
constexpr int IDC_EXISTING_ICON = 1300;
constexpr int IDC_NEW_ICON = 1301;

/// The dialog and its controls in dialog units.
const wxSize kDialogSize(279, 149);
const wxSize kIconSize(32, 32);
const wxSize kWideLabel(232, 8);
const wxSize kFileLabel(190, 8);
const wxSize kButtonSize(50, 14);

/// The icon the desktop gives files of path's type; a plain file's icon when it has none.
wxBitmap AssociatedIcon(const std::string& path) {
    const wxString extension = wxFileName(wxString::FromUTF8(NativePath(path).string())).GetExt();
    if (!extension.empty()) {
        const std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromExtension(extension));
        wxIconLocation location;
        if (type && type->GetIcon(&location) && location.IsOk() && wxFileName::FileExists(location.GetFileName())) {
            wxImage image;
            if (image.LoadFile(location.GetFileName()) && image.IsOk()) {
                return wxBitmap(image.Scale(kIconSize.x, kIconSize.y, wxIMAGE_QUALITY_HIGH));
            }
        }
    }
    return wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_MESSAGE_BOX, kIconSize);
}

}  // namespace

CFileOverwriteDlg::CFileOverwriteDlg(const OverwriteQuestion& question, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, ToWx(FileOverwriteCaption())) {
    SetClientSize(ConvertDialogToPixels(kDialogSize));
    const auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    const auto size = [this](const wxSize& s) { return ConvertDialogToPixels(s); };
    const auto label = [&](int id, const wxString& text, const wxPoint& place, const wxSize& extent,
                           long style = 0) {
        new wxStaticText(this, id, text, place, size(extent), style | wxST_NO_AUTORESIZE);
    };

    new wxStaticBitmap(this, wxID_ANY, ProgramDialogIcon(), at(10, 10));

    // The existing file: its folder and name, then its size and time beside the new file's icon.
    // Names are shown as they are: an "&" in them is no access key.
    label(IDC_FOLDER, wxControl::EscapeMnemonics(ToWx(CKXAuthorApp::GetFolderPart(question.targetPath))),
          at(40, 10), kWideLabel, wxST_ELLIPSIZE_MIDDLE);
    label(IDC_EXISTS,
          wxControl::EscapeMnemonics(
              ToWx(FileOverwriteExistsText(CKXAuthorApp::GetFileName(question.targetPath, false)))),
          at(40, 20), kWideLabel, wxST_ELLIPSIZE_MIDDLE);
    label(wxID_ANY, WxLiteral(u8"現在のファイル"), at(40, 40), kWideLabel);
    const wxBitmap fileIcon = AssociatedIcon(question.sourcePath);
    new wxStaticBitmap(this, IDC_EXISTING_ICON, fileIcon, at(50, 54));
    label(IDC_EXISTING_SIZE, ToWx(FileOverwriteSizeText(question.targetSize)), at(80, 55), kFileLabel);
    label(IDC_EXISTING_TIME, ToWx(FileOverwriteTimeText(question.targetTime)), at(80, 65), kFileLabel);

    label(wxID_ANY, WxLiteral(u8"に次の新しいファイルを上書きしますか?"), at(40, 80), kWideLabel);
    new wxStaticBitmap(this, IDC_NEW_ICON, fileIcon, at(50, 94));
    label(IDC_NEW_SIZE, ToWx(FileOverwriteSizeText(question.sourceSize)), at(80, 95), kFileLabel);
    label(IDC_NEW_TIME, ToWx(FileOverwriteTimeText(question.sourceTime)), at(80, 105), kFileLabel);

    const struct {
        int id;
        const char8_t* text;
        int x;
    } buttons[] = {{wxID_YES, u8"はい(&Y)", 40},
                   {wxID_OK, u8"すべて上書き(&A)", 95},
                   {wxID_NO, u8"いいえ(&N)", 150},
                   {wxID_CANCEL, u8"すべていいえ", 205}};
    for (const auto& b : buttons) {
        new wxButton(this, b.id, WxLiteral(b.text), at(b.x, 125), size(kButtonSize));
    }
    // Yes and No end the question with their own ids; OK and Cancel end it as every dialog does.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_YES); }, wxID_YES);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_NO); }, wxID_NO);
    SetEscapeId(wxID_CANCEL);
    auto* yes = FindWindow(wxID_YES);
    static_cast<wxButton*>(yes)->SetDefault();
    yes->SetFocus();
    CentreOnParent();
}

OverwriteAnswer CFileOverwriteDlg::AnswerOf(int buttonId) {
    switch (buttonId) {
        case wxID_YES: return OverwriteAnswer::Yes;
        case wxID_OK: return OverwriteAnswer::YesToAll;
        case wxID_NO: return OverwriteAnswer::No;
        default: return OverwriteAnswer::NoToAll;  // "すべていいえ", Escape and the close box
    }
}

wxStaticText* CFileOverwriteDlg::Label(int id) const { return static_cast<wxStaticText*>(FindWindow(id)); }

wxString CFileOverwriteDlg::GetFolderText() const { return Label(IDC_FOLDER)->GetLabelText(); }
wxString CFileOverwriteDlg::GetExistsText() const { return Label(IDC_EXISTS)->GetLabelText(); }
wxString CFileOverwriteDlg::GetExistingSizeText() const { return Label(IDC_EXISTING_SIZE)->GetLabelText(); }
wxString CFileOverwriteDlg::GetExistingTimeText() const { return Label(IDC_EXISTING_TIME)->GetLabelText(); }
wxString CFileOverwriteDlg::GetNewSizeText() const { return Label(IDC_NEW_SIZE)->GetLabelText(); }
wxString CFileOverwriteDlg::GetNewTimeText() const { return Label(IDC_NEW_TIME)->GetLabelText(); }

wxStaticBitmap* CFileOverwriteDlg::GetFileIcon(bool existing) const {
    return static_cast<wxStaticBitmap*>(FindWindow(existing ? IDC_EXISTING_ICON : IDC_NEW_ICON));
}

OverwriteAnswer AskFileOverwrite(const OverwriteQuestion& question, wxWindow* parent) {
    CFileOverwriteDlg dialog(question, parent);
    return CFileOverwriteDlg::AnswerOf(dialog.ShowModal());
}

}  // namespace kx
