#include "forms/parameter_change_dlg.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/command_wait.h"
#include "gui/file_dialog_folder.h"
#include "document/kx_author_app.h"
#include "document/picture_refusal.h"
#include "shell/cp932_checks_wx.h"
#include "shell/shell_utilities_wx.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {

std::string CParameterChangeDlg::s_strSourceFolder;

namespace {

constexpr const char8_t* VALUE_HINT = u8"このパラメータの値を変更してください。";

}  // namespace

CParameterChangeDlg::CParameterChangeDlg(wxWindow* parent, CKXAuthorApp& app, int selected, int selectedFiles,
                                         const std::string& name, const std::string& value, ItemNameOf item)
    : wxDialog(parent, IDD, WxLiteral(u8"パラメータの変更")),
      m_app(app),
      m_nSelected(selected),
      m_nSelectedFiles(selectedFiles) {
    m_name = new wxStaticText(this, IDC_NAME, ToWx(name), wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    m_value = new wxTextCtrl(this, IDC_VALUE, ToWx(value));
    m_value->SetMinSize(wxSize(ConvertDialogToPixels(wxSize(180, 0)).GetWidth(), -1));
    m_browse = new wxButton(this, IDC_BROWSE, WxLiteral(u8"参照(&R)..."));
    m_browse->SetToolTip(WxLiteral(u8"ソースファイルを参照するダイアログ ボックスを表示します。"));

    const int gap = ConvertDialogToPixels(wxSize(4, 0)).GetWidth();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_name, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    row->Add(m_value, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    row->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(row, 0, wxEXPAND | wxALL, 2 * gap);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2 * gap);
    SetSizer(top);

    // Several parameters: the label still names the first one, greyed.
    if (m_nSelected > 1) m_name->Enable(false);
    if (AllFiles()) {
        UpdateFileToolTip(m_value, value, Cp932Literal(VALUE_HINT));
    } else {
        m_browse->Hide();
        m_value->SetToolTip(WxLiteral(VALUE_HINT));
        // A path is refused whole as it is taken; another value keeps what code page 932 holds
        // as it comes in, told under the parameter's name.
        wxString field = ToWx(name);
        if (field.EndsWith(" =")) field.RemoveLast(2);
        KeepHeldText(*m_value, std::move(item), field);
    }
    Fit();
    CentreOnParent();
    m_value->SetFocus();

    m_browse->Bind(wxEVT_BUTTON, &CParameterChangeDlg::OnBrowse, this);
    m_value->Bind(wxEVT_TEXT, &CParameterChangeDlg::OnChangeValue, this);
    AcceptDroppedFilesUnlessHeld(*this);
    Bind(wxEVT_DROP_FILES, [this](wxDropFilesEvent& event) {
        // The last file counts: a path that code page 932 cannot hold is refused with a
        // message, and the value stays as it was.
        if (!AllFiles() || event.GetNumberOfFiles() < 1) return;
        if (const std::optional<std::string> path = PathTextFromWx(event.GetFiles()[event.GetNumberOfFiles() - 1], this)) {
            TakeDroppedFiles({*path});
        }
    });
}

std::string CParameterChangeDlg::Value() const { return FromWx(m_value->GetValue()); }

std::optional<std::string> CParameterChangeDlg::TakeValue() {
    wxWindow* parent = GetParent() != nullptr ? GetParent() : this;
    if (AllFiles()) {
        // A source file that is a picture must fit the bounds of our picture reader.
        std::optional<std::string> path = PathTextFromWx(m_value->GetValue(), parent);
        if (path && !PictureFitsOrTell(m_app.Host(), *path)) return std::nullopt;
        return path;
    }
    return Value();
}

void CParameterChangeDlg::OnChangeValue(wxCommandEvent&) {
    if (AllFiles()) UpdateFileToolTip(m_value, Value(), Cp932Literal(VALUE_HINT));
}

void CParameterChangeDlg::TakeDroppedFiles(const std::vector<std::string>& paths) {
    if (!AllFiles() || paths.empty()) return;
    m_value->SetValue(ToWx(paths.back()));
    m_value->SetFocus();
}

void CParameterChangeDlg::TakeChosenFile(const std::string& path) {
    s_strSourceFolder = CKXAuthorApp::GetFolderPart(path);
    m_value->SetValue(ToWx(path));
}

void CParameterChangeDlg::OnBrowse(wxCommandEvent&) {
    if (s_strSourceFolder.empty()) m_app.GetMyDocumentsFolder(s_strSourceFolder);
    wxFileDialog dialog(this, WxLiteral(u8"ソースファイルを開く"), FileDialogFolder(ToWx(s_strSourceFolder)), FileDialogName(m_value->GetValue()),
                        WxLiteral(u8"すべてのファイル (*.*)|*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    if (const std::optional<std::string> path = PathTextFromWx(dialog.GetPath(), this)) TakeChosenFile(*path);
}

}  // namespace kx
