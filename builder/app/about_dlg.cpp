/*
 * Lays out the box as one row: the icon, a column of three texts that takes the spare width, and
 * the OK button. The constructor does all the work; the standard id wxID_OK lets wxDialog close
 * the box without a handler here.
 */
#include "about_dlg.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "builder_texts.h"
#include "kxsb_constants.h"

namespace kx::sb {

CKXSBuilderAboutDlg::CKXSBuilderAboutDlg(wxWindow* parent)
    : wxDialog(parent, 100, Wx(u8"バージョン情報")) {
    auto* texts = new wxBoxSizer(wxVERTICAL);
    auto* name = new wxStaticText(this, 1000, BuilderTitle());
    wxFont font = name->GetFont();
    // A width of 0 leaves wx to choose the width that goes with 13 pixels of height.
    font.SetPixelSize(wxSize(0, 13));
    font.SetWeight(wxFONTWEIGHT_SEMIBOLD);
    name->SetFont(font);
    texts->Add(name, 0, wxBOTTOM, 4);
    texts->Add(new wxStaticText(this, 1001, Wx(u8"SCORM 1.2 コンテンツ パッケージの作成")), 0, wxBOTTOM, 4);
    // The length is passed along, so the text needs no terminating null.
    texts->Add(new wxStaticText(this, 1002, wxString(KXSB_VERSION_TEXT.data(), KXSB_VERSION_TEXT.size()),
                                wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL | wxBORDER_SUNKEN),
               0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_MESSAGE_BOX)), 0,
             wxALL, 8);
    row->Add(texts, 1, wxALL | wxEXPAND, 8);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    row->Add(ok, 0, wxALL, 8);
    SetSizerAndFit(row);
}

}  // namespace kx::sb
