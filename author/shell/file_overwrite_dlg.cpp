#include "shell/file_overwrite_dlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/iconloc.h>
#include <wx/sizer.h>
#include <wx/image.h>
#include <wx/mimetype.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <memory>

#include "document/kx_author_app.h"
#include "gui/best_size_fit.h"
#include "gui/gtk_calls.h"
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

/// The controls in dialog units (the least they take; the theme may need more).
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
    const auto dlu = [this](int units) { return ConvertDialogToPixels(wxSize(units, 0)).x; };
    const auto size = [this](const wxSize& s) { return ConvertDialogToPixels(s); };
    const auto label = [&](int id, const wxString& text, const wxSize& extent, long style = 0) {
        return new wxStaticText(this, id, text, wxDefaultPosition, size(extent), style | wxST_NO_AUTORESIZE);
    };

    // The existing file: its folder and name, then its size and time beside the new file's icon.
    // Names are shown as they are: an "&" in them is no access key.
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(label(IDC_FOLDER, wxControl::EscapeMnemonics(ToWx(CKXAuthorApp::GetFolderPart(question.targetPath))),
                      kWideLabel, wxST_ELLIPSIZE_MIDDLE));
    column->Add(label(IDC_EXISTS,
                      wxControl::EscapeMnemonics(
                          ToWx(FileOverwriteExistsText(CKXAuthorApp::GetFileName(question.targetPath, false)))),
                      kWideLabel, wxST_ELLIPSIZE_MIDDLE),
                0, wxTOP, dlu(2));
    if (!question.targetLink.empty()) {
        // A link in place of the file: the copy replaces the link, not what it leads to.
        m_link = new wxStaticText(this, wxID_ANY,
                                  wxControl::EscapeMnemonics(ToWx(FileOverwriteLinkText(question.targetLink))));
        m_link->Wrap(size(kWideLabel).x);
        column->Add(m_link, 0, wxTOP, dlu(4));
    }
    if (!question.alternative.empty()) {
        m_otherPage = new wxStaticText(
            this, wxID_ANY,
            wxControl::EscapeMnemonics(ToWx(FileOverwriteOtherPageText(question))));
        m_otherPage->Wrap(size(kWideLabel).x);
        column->Add(m_otherPage, 0, wxTOP, dlu(4));
    }
    const wxBitmap fileIcon = AssociatedIcon(question.sourcePath);
    // One file: its icon, and its size above its time.
    const auto file = [&](int iconId, int sizeId, const std::string& sizeText, int timeId, std::time_t time) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(new wxStaticBitmap(this, iconId, fileIcon), 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, dlu(10));
        auto* texts = new wxBoxSizer(wxVERTICAL);
        texts->Add(label(sizeId, ToWx(sizeText), kFileLabel));
        texts->Add(label(timeId, ToWx(FileOverwriteTimeText(time)), kFileLabel), 0, wxTOP, dlu(2));
        row->Add(texts, 0, wxALIGN_CENTER_VERTICAL);
        column->Add(row, 0, wxTOP, dlu(4));
    };
    column->Add(label(wxID_ANY, WxLiteral(u8"現在のファイル"), kWideLabel), 0, wxTOP, dlu(12));
    file(IDC_EXISTING_ICON, IDC_EXISTING_SIZE,
         question.targetLink.empty() ? FileOverwriteSizeText(question.targetSize) : FileOverwriteLinkSizeText(),
         IDC_EXISTING_TIME, question.targetTime);
    column->Add(label(wxID_ANY, WxLiteral(u8"に次の新しいファイルを上書きしますか?"), kWideLabel), 0, wxTOP, dlu(8));
    file(IDC_NEW_ICON, IDC_NEW_SIZE, FileOverwriteSizeText(question.sourceSize), IDC_NEW_TIME, question.sourceTime);

    // The desktop's order, as in its message boxes: the answers that keep the file first, the
    // ones that replace it last (made in that order, so that Tab goes the same way).
    const struct {
        int id;
        const char8_t* text;
    } buttons[] = {{wxID_CANCEL, u8"すべていいえ"},
                   {wxID_NO, u8"いいえ(&N)"},
                   {wxID_OK, u8"すべて上書き(&A)"},
                   {wxID_YES, u8"はい(&Y)"}};
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    for (const auto& b : buttons) {
        buttonRow->Add(new wxButton(this, b.id, WxLiteral(b.text), wxDefaultPosition, size(kButtonSize)), 0,
                       b.id == buttons[0].id ? 0 : wxLEFT, dlu(5));
    }
    column->Add(buttonRow, 0, wxTOP, dlu(10));

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticBitmap(this, wxID_ANY, ProgramDialogIcon()), 0, wxRIGHT, dlu(8));
    top->Add(column, 1);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(top, 1, wxEXPAND | wxALL, dlu(10));
    SetSizer(outer);
    FitControlsToBestSize(*this);

    // Yes and No end the question with their own ids; OK and Cancel end it as every dialog does.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_YES); }, wxID_YES);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_NO); }, wxID_NO);
    SetEscapeId(wxID_CANCEL);
    // A file another page may use is kept unless the author chooses to replace it: Return then
    // answers "いいえ".
    auto* first = static_cast<wxButton*>(FindWindow(question.alternative.empty() ? wxID_YES : wxID_NO));
    first->SetDefault();
    first->SetFocus();
    CentreOnParent();
    // A Return typed before the question showed was not typed for it.
    MarkToolkitQuestion(GetHandle());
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
wxString CFileOverwriteDlg::GetLinkText() const { return m_link != nullptr ? m_link->GetLabelText() : wxString(); }
wxString CFileOverwriteDlg::GetOtherPageText() const {
    return m_otherPage != nullptr ? m_otherPage->GetLabelText() : wxString();
}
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
