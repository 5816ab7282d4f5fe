/*
 * Assembles small dialogs from wxWidgets box sizers. A caller makes its controls, sets them in
 * rows with Labelled, and passes the finished content and the buttons to FinishLayout last, since
 * that call installs the sizer and then fits the dialog. Sizes are given in dialog units and
 * converted through the window, so they follow its font.
 */
#include "shell/dialog_layout_wx.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "gui/best_size_fit.h"
#include "shell/image_button.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int NEW_FOLDER_BITMAP = 176;
constexpr int NEW_FOLDER_IMAGE_WIDTH = 17;

}  // namespace

wxSizer* Labelled(wxWindow* parent, const wxString& label, wxWindow* control, int labelWidth) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The height of -1 keeps the text's own height; the fixed width makes the controls of
    // successive rows start at the same x.
    row->Add(new wxStaticText(parent, wxID_ANY, label, wxDefaultPosition,
                              parent->ConvertDialogToPixels(wxSize(labelWidth, -1))),
             0, wxALIGN_CENTER_VERTICAL | wxRIGHT, parent->ConvertDialogToPixels(wxSize(DIALOG_GAP, 0)).x);
    row->Add(control, 1, wxALIGN_CENTER_VERTICAL);
    return row;
}

void FinishLayout(wxDialog& dialog, wxSizer* content, wxButton* ok, wxButton* cancel, wxButton* extra) {
    const int gap = dialog.ConvertDialogToPixels(wxSize(DIALOG_GAP, 0)).x;
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    if (extra != nullptr) buttons->Add(extra, 0, wxRIGHT, gap * 4);
    // The spacer takes all the spare width, which keeps extra at the left and pushes Cancel and OK
    // to the right.
    buttons->AddStretchSpacer();
    buttons->Add(cancel, 0, wxRIGHT, gap);  // the desktop's order: Cancel, then OK
    buttons->Add(ok, 0);
    content->Add(buttons, 0, wxEXPAND | wxTOP, gap);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(content, 1, wxEXPAND | wxALL, dialog.ConvertDialogToPixels(wxSize(DIALOG_MARGIN, 0)).x);
    dialog.SetSizer(outer);
    // Fitting comes after SetSizer, when the whole sizer tree belongs to the dialog.
    FitControlsToBestSize(dialog);
}

wxButton* DialogButton(wxWindow* parent, int id, const wxString& label) {
    // The classic size, or more where the theme's buttons need it.
    auto* button = new wxButton(parent, id, label, wxDefaultPosition, parent->ConvertDialogToPixels(wxSize(50, 14)));
    AtLeastBestSize(*button);
    return button;
}

CImageButton* NewFolderButton(wxWindow* parent, int id, const wxString& name) {
    auto* button = new CImageButton(parent, id);
    if (!button->CreateImageList(NEW_FOLDER_BITMAP, NEW_FOLDER_IMAGE_WIDTH, wxColour(255, 0, 255))) {
        button->SetBitmapLabel(wxArtProvider::GetBitmap(wxART_NEW_DIR, wxART_BUTTON));
    }
    button->SetName(name);
    return button;
}

void ShowPasswordUnknown(wxTextCtrl& box) {
    // ChangeValue sends no text event, unlike SetValue, so handlers do not take the emptying for
    // typing.
    box.ChangeValue(wxEmptyString);
    box.SetHint(WxLiteral(u8"（保管されているパスワードは読み出せませんでした）"));
}

void WipeText(std::string& text) {
    std::fill(text.begin(), text.end(), '\0');
    text.clear();
}

}  // namespace kx
