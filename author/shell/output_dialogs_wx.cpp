#include "shell/output_dialogs_wx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "gui/file_dialog_folder.h"
#include "gui/added_extension_check.h"
#include "publish/publish_texts.h"
#include "shell/cp932_checks_wx.h"
#include "shell/ui_resources.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int IDC_MATERIAL_BOX = 1369;
constexpr int IDC_SETTINGS_BOX = 1320;
constexpr int KIND_BATCH = 4;

/// The dialog and its controls in dialog units.
const wxSize kDialogSize(274, 150);
const wxPoint kIconPlace(10, 10);
const wxPoint kPromptPlace(40, 15);
const wxSize kPromptSize(200, 8);
const wxPoint kLeftBoxPlace(10, 40);
const wxSize kLeftBoxSize(100, 75);
const wxPoint kRightBoxPlace(115, 40);
const wxSize kRightBoxSize(150, 75);
const wxPoint kYesPlace(83, 125);
const wxPoint kNoPlace(139, 125);
const wxSize kButtonSize(50, 14);

/// A summary text as the box shows it: its CR LF line ends as the toolkit's line ends.
wxString BoxText(const std::string& cp932) {
    wxString text = ToWx(cp932);
    text.Replace("\r\n", "\n");
    return text;
}

}  // namespace

COutputConfirmDlg::COutputConfirmDlg(const OutputConfirmation& confirmation)
    : wxDialog(nullptr, wxID_ANY, ToWx(OutputConfirmCaption(confirmation.kind, confirmation.outputCount))) {
    SetClientSize(ConvertDialogToPixels(kDialogSize));
    new wxStaticBitmap(this, wxID_ANY, ProgramDialogIcon(), ConvertDialogToPixels(kIconPlace));
    new wxStaticText(this, wxID_ANY, ToWx(OUTPUT_CONFIRM_PROMPT), ConvertDialogToPixels(kPromptPlace),
                     ConvertDialogToPixels(kPromptSize));

    // A batch lists its outputs on the left: the boxes exchange their widths, the right box
    // keeping its right edge.
    wxPoint rightPlace = kRightBoxPlace;
    wxSize leftSize = kLeftBoxSize;
    wxSize rightSize = kRightBoxSize;
    if (confirmation.kind == KIND_BATCH) {
        std::swap(leftSize.x, rightSize.x);
        rightPlace.x = kRightBoxPlace.x + kRightBoxSize.x - rightSize.x;
    }
    const long boxStyle = wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL;
    m_material = new wxTextCtrl(this, IDC_MATERIAL_BOX, BoxText(confirmation.materialText),
                                ConvertDialogToPixels(kLeftBoxPlace), ConvertDialogToPixels(leftSize),
                                boxStyle);
    m_settings = new wxTextCtrl(this, IDC_SETTINGS_BOX, BoxText(confirmation.settingsText),
                                ConvertDialogToPixels(rightPlace), ConvertDialogToPixels(rightSize), boxStyle);
    m_material->SetToolTip(ToWx(OUTPUT_CONFIRM_TIP));
    m_settings->SetToolTip(ToWx(OUTPUT_CONFIRM_TIP));

    auto* yes = new wxButton(this, wxID_YES, ToWx(OUTPUT_CONFIRM_YES), ConvertDialogToPixels(kYesPlace),
                             ConvertDialogToPixels(kButtonSize));
    new wxButton(this, wxID_NO, ToWx(OUTPUT_CONFIRM_NO), ConvertDialogToPixels(kNoPlace),
                 ConvertDialogToPixels(kButtonSize));
    yes->SetDefault();
    yes->SetFocus();
    SetAffirmativeId(wxID_YES);
    SetEscapeId(wxID_NO);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_YES); }, wxID_YES);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_NO); }, wxID_NO);
    CentreOnScreen();
}

bool WxOutputDialogs::ConfirmOutput(const OutputConfirmation& confirmation) {
    COutputConfirmDlg dialog(confirmation);
    return dialog.ShowModal() == wxID_YES;  // closing the dialog any other way is No
}

std::optional<OutputFileChoice> WxOutputDialogs::ChooseOutputFile(const OutputFileRequest& request) {
    wxFileDialog dialog(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr, ToWx(request.title),
                        FileDialogFolder(ToWx(request.initialFolder)), ToWx(request.fileName),
                        FileDialogWildcard(request.filter),
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK) return std::nullopt;
    wxFileName chosen(dialog.GetPath());
    // A name typed without an extension gets the default one.
    if (!chosen.HasExt() && !request.defaultExtension.empty()) chosen.SetExt(ToWx(request.defaultExtension));
    if (!MayReplaceWithAddedExtension(dialog.GetPath(), chosen.GetFullPath(), dialog.GetParent())) return std::nullopt;
    // A name the program cannot hold exactly is refused: the page would go under another name.
    if (!PathTextFromWx(chosen.GetFullPath(), dialog.GetParent())) return std::nullopt;
    return OutputFileChoice{FromWx(chosen.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR)),
                            FromWx(chosen.GetFullName())};
}

wxString FileDialogWildcard(const std::string& filter) {
    wxString wildcard = ToWx(filter);
    while (wildcard.EndsWith("|")) wildcard.RemoveLast();
    return wildcard;
}

}  // namespace kx
