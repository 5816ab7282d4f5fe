/*
 * Shows and edits the record of one hyperlink. OnInitialUpdate copies the record into the boxes
 * and the toolbar, and each handler then reads the record again, changes its own part and writes
 * the whole back. Typing schedules a preview for later, while the check box updates it at once.
 * The handlers do nothing while m_bUpdating is set.
 */
#include "forms/link_form.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/kx_author_doc.h"
#include "forms/url_start_edit.h"
#include "shell/wx_text.h"

namespace kx {

CLinkForm::CLinkForm(wxWindow* parent, CKXAuthorDoc& doc) : CChaseFocusFormView(parent, IDD, doc, ITEM_LINK) {
    m_linkText = new wxTextCtrl(this, IDC_LINK_TEXT);
    m_linkText->SetToolTip(WxLiteral(u8"この位置にリンク名を入力してください。"));
    m_url = new wxTextCtrl(this, IDC_URL);
    m_url->SetToolTip(WxLiteral(u8"この位置にリンク先URLを入力してください。"));
    m_newWindow = new wxCheckBox(this, IDC_NEW_WINDOW, WxLiteral(u8"新しいウィンドウを開く(&N)"));
    m_newWindow->SetToolTip(WxLiteral(u8"チェックすると新しいウィンドウを開いてページを表示します。"));

    wxSizer* group = MakeGroup(WxLiteral(u8"ハイパーリンク"));
    const int gap = DluWidth(4);
    group->Add(new wxStaticText(this, wxID_ANY, WxLiteral(u8"リンク名(&K):")), 0, wxLEFT | wxRIGHT | wxTOP, gap);
    group->Add(m_linkText, 0, wxEXPAND | wxALL, gap);
    group->Add(new wxStaticText(this, wxID_ANY, WxLiteral(u8"リンク先 URL(&L):")), 0, wxLEFT | wxRIGHT, gap);
    group->Add(m_url, 0, wxEXPAND | wxALL, gap);
    group->Add(new wxStaticText(this, wxID_ANY, "(http://www.example.co.jp/index.htm)\n(mailto:someone@example.co.jp)"), 0,
               wxLEFT | wxRIGHT, gap);
    group->Add(m_newWindow, 0, wxALL, gap);
    group->SetMinSize(wxSize(DluWidth(220), -1));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxALL, DluWidth(7));
    SetSizer(top);

    m_linkText->Bind(wxEVT_TEXT, &CLinkForm::OnChangeLinkText, this);
    m_url->Bind(wxEVT_TEXT, &CLinkForm::OnChangeUrl, this);
    // A new link holds the start of a URL: a click selects it whole, for the author to replace.
    MakeUrlStartEdit(*m_url, nullptr);
    m_newWindow->Bind(wxEVT_CHECKBOX, &CLinkForm::OnNewWindowClicked, this);
}

void CLinkForm::OnInitialUpdate() {
    // When this gives false the form is left unfilled and the record is not read.
    if (!BeginInitialUpdate()) return;
    LinkRecord record;
    Doc().GetLinkRecord(RecordIndex(), record);
    // The handlers ignore changes made to the controls during the fill, until EndInitialUpdate.
    // Otherwise setting the link text could be stored as an edit before the URL is shown.
    PutEditText(*m_linkText, record.Text.str());
    PutEditText(*m_url, record.Url.str());
    SyncFont(record.Font);
    SyncAlign(record.Align);
    SyncLineBreak(record.LineBreakAfter);
    m_newWindow->SetValue(record.NewWindow != 0);
    EndInitialUpdate();
}

void CLinkForm::OnChangeLinkText(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const std::string text = TakeEditText(*m_linkText, LINK_FIELD_SIZE);
    LinkRecord record;
    // Read afresh instead of kept from the fill, since the URL, the check box and the toolbar
    // write to the same record in between.
    Doc().GetLinkRecord(RecordIndex(), record);
    record.Text = text;
    Doc().SetLinkRecord(RecordIndex(), record);
    SchedulePreview();
}

void CLinkForm::OnChangeUrl(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    // Shares the size limit of the link text. The URL is stored as typed, with no check of its
    // form here.
    const std::string url = TakeEditText(*m_url, LINK_FIELD_SIZE);
    LinkRecord record;
    Doc().GetLinkRecord(RecordIndex(), record);
    record.Url = url;
    Doc().SetLinkRecord(RecordIndex(), record);
    SchedulePreview();
}

void CLinkForm::OnNewWindowClicked(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    LinkRecord record;
    Doc().GetLinkRecord(RecordIndex(), record);
    // The record holds a number, so the check box is stored as 1 or 0; the fill takes any value
    // but 0 as checked.
    record.NewWindow = m_newWindow->GetValue() ? 1 : 0;
    Doc().SetLinkRecord(RecordIndex(), record);
    // A click is a finished change, so there is no pause to wait for as there is with typing.
    UpdatePreviewNow();
}

bool CLinkForm::StoreFormatChange(FormatChange change) {
    LinkRecord record;
    Doc().GetLinkRecord(RecordIndex(), record);
    // The pointers lead into the local copy. If the change does not apply, the copy is dropped and
    // the document stays untouched; if it does, the copy is written back whole.
    if (!ApplyFormatChange(change, App(), {&record.Font, &record.Align, &record.LineBreakAfter})) return false;
    Doc().SetLinkRecord(RecordIndex(), record);
    return true;
}

}  // namespace kx
