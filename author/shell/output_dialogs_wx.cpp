#include "shell/output_dialogs_wx.h"

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/gdicmn.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <utility>

#include "gui/file_dialog_folder.h"
#include "gui/added_extension_check.h"
#include "gui/best_size_fit.h"
#include "publish/publish_texts.h"
#include "shell/cp932_checks_wx.h"
#include "shell/ui_resources.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int IDC_MATERIAL_BOX = 1369;
constexpr int IDC_SETTINGS_BOX = 1320;
constexpr int KIND_BATCH = 4;

/// The controls in dialog units (the least they take; the theme may need more).
const wxSize kPromptSize(200, 8);
const wxSize kLeftBoxSize(100, 75);
const wxSize kRightBoxSize(150, 75);
const wxSize kButtonSize(50, 14);

/// A summary text as the box shows it: its CR LF line ends as the toolkit's line ends.
wxString BoxText(const std::string& cp932) {
    wxString text = ToWx(cp932);
    text.Replace("\r\n", "\n");
    return text;
}

/// Widens box, where its lines need it, so that each shows whole beside the box's frame, its
/// text's margins and a vertical scroll bar; never wider than half the screen, where a longer
/// line (a batch's long path) is reached by scrolling sideways.
void WidenToLongestLine(wxTextCtrl& box) {
    int longest = 0;
    for (const wxString& line : wxSplit(box.GetValue(), '\n', '\0')) {
        longest = std::max(longest, box.GetTextExtent(line).x);
    }
    const int room = box.ConvertDialogToPixels(wxSize(8, 0)).x + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &box);
    const int limit = wxGetClientDisplayRect().width / 2;
    const int width = std::min(longest + room, limit);
    if (width > box.GetMinSize().x) box.SetMinSize(wxSize(width, box.GetMinSize().y));
}

}  // namespace

COutputConfirmDlg::COutputConfirmDlg(const OutputConfirmation& confirmation)
    : wxDialog(nullptr, wxID_ANY, ToWx(OutputConfirmCaption(confirmation.kind, confirmation.outputCount))) {
    const auto dlu = [this](int units) { return ConvertDialogToPixels(wxSize(units, 0)).x; };
    auto* prompt = new wxBoxSizer(wxHORIZONTAL);
    prompt->Add(new wxStaticBitmap(this, wxID_ANY, ProgramDialogIcon()), 0, wxRIGHT, dlu(8));
    prompt->Add(new wxStaticText(this, wxID_ANY, ToWx(OUTPUT_CONFIRM_PROMPT), wxDefaultPosition,
                                 ConvertDialogToPixels(kPromptSize)),
                0, wxALIGN_CENTER_VERTICAL);

    // A batch lists its outputs on the left: the boxes exchange their widths, the right box
    // keeping its right edge (neither box takes more than its width when the dialog is wider).
    wxSize leftSize = kLeftBoxSize;
    wxSize rightSize = kRightBoxSize;
    if (confirmation.kind == KIND_BATCH) std::swap(leftSize.x, rightSize.x);
    const long boxStyle = wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL;
    m_material = new wxTextCtrl(this, IDC_MATERIAL_BOX, BoxText(confirmation.materialText), wxDefaultPosition,
                                ConvertDialogToPixels(leftSize), boxStyle);
    m_settings = new wxTextCtrl(this, IDC_SETTINGS_BOX, BoxText(confirmation.settingsText), wxDefaultPosition,
                                ConvertDialogToPixels(rightSize), boxStyle);
    m_material->SetToolTip(ToWx(OUTPUT_CONFIRM_TIP));
    m_settings->SetToolTip(ToWx(OUTPUT_CONFIRM_TIP));
    WidenToLongestLine(*m_material);
    WidenToLongestLine(*m_settings);
    auto* boxes = new wxBoxSizer(wxHORIZONTAL);
    boxes->Add(m_material, 0, wxEXPAND | wxRIGHT, dlu(5));
    boxes->Add(m_settings, 0, wxEXPAND);

    // The desktop's order, as in every message box: No, then Yes (made in that order, so that Tab
    // goes from left to right).
    auto* no = new wxButton(this, wxID_NO, ToWx(OUTPUT_CONFIRM_NO), wxDefaultPosition,
                            ConvertDialogToPixels(kButtonSize));
    auto* yes = new wxButton(this, wxID_YES, ToWx(OUTPUT_CONFIRM_YES), wxDefaultPosition,
                             ConvertDialogToPixels(kButtonSize));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(no, 0, wxRIGHT, dlu(6));
    buttons->Add(yes);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(prompt);
    column->Add(boxes, 1, wxEXPAND | wxTOP, dlu(10));
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, dlu(10));
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 1, wxEXPAND | wxALL, dlu(10));
    SetSizer(outer);
    FitControlsToBestSize(*this);

    yes->SetDefault();
    yes->SetFocus();
    SetAffirmativeId(wxID_YES);
    SetEscapeId(wxID_NO);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_YES); }, wxID_YES);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_NO); }, wxID_NO);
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
