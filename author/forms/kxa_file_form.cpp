/*
 * Shows and edits the record of one inserted document file. Filling copies the record into the
 * path box and the toolbar's line break. Each edit then reads the record again, changes one field,
 * and writes it back. While m_bUpdating is set the text handler does nothing, so filling the box
 * is not taken for typing.
 */
#include "forms/kxa_file_form.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "document/kx_author_doc.h"
#include "forms/html_form_rules.h"
#include "shell/wx_text.h"

namespace kx {

CKxaFileForm::CKxaFileForm(wxWindow* parent, CKXAuthorDoc& doc) : CChaseFocusFormView(parent, IDD, doc, ITEM_KXAFILE) {
    // The controls are children of this window, which deletes them; the member pointers do not own
    // them.
    m_path = new wxTextCtrl(this, IDC_FILE_PATH);
    m_path->SetToolTip(WxLiteral(u8"この位置に KXA ファイル名を入力してください。"));
    m_browse = new wxButton(this, IDC_BROWSE, WxLiteral(u8"参照(&R)..."));
    m_browse->SetToolTip(WxLiteral(u8"KXA ファイルを参照するダイアログ ボックスを表示します。"));
    m_edit = new wxButton(this, IDC_EDIT, WxLiteral(u8"編集(&E)..."));
    m_edit->SetToolTip(WxLiteral(u8"この KXA ファイルを編集するために別の Author を起動します。"));

    const int gap = DluWidth(4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_browse, 0, wxRIGHT, gap);
    buttons->Add(m_edit, 0);
    wxSizer* group = MakeGroup(WxLiteral(u8"KXA ファイル(&F)"));
    group->Add(m_path, 0, wxEXPAND | wxALL, gap);
    group->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    group->SetMinSize(wxSize(DluWidth(220), -1));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxALL, DluWidth(7));
    SetSizer(top);

    m_path->Bind(wxEVT_TEXT, &CKxaFileForm::OnChangeFilePath, this);
    // The two buttons are there, with their tooltips, and do nothing when pressed.
    m_browse->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {});
    m_edit->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {});
}

void CKxaFileForm::OnInitialUpdate() {
    // Filled whatever the document's skip-once flag says, unlike the other forms.
    m_bUpdating = 1;
    m_posItem = Doc().m_posCurrentItem;
    // Leaving here keeps m_bUpdating at 1, so a form that could not be filled stores nothing when
    // its box changes.
    if (!m_posItem.IsNode() || m_posItem->Kind != ITEM_KXAFILE) return;
    KxaFileRecord record;
    Doc().GetKxaFileRecord(RecordIndex(), record);
    PutEditText(*m_path, record.Path.str());
    SyncLineBreak(record.LineBreakAfter);
    EndInitialUpdate();
}

void CKxaFileForm::OnChangeFilePath(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    // Text that is too long comes back cut to the field: 260 characters typed leave 259.
    const std::string path = TakeEditText(*m_path, FILE_PATH_FIELD_SIZE);
    KxaFileRecord record;
    // The whole record is read first, so that writing it back keeps the line break.
    Doc().GetKxaFileRecord(RecordIndex(), record);
    record.Path = path;
    Doc().SetKxaFileRecord(RecordIndex(), record);
    SchedulePreview();
}

bool CKxaFileForm::StoreFormatChange(FormatChange change) {
    // False means that nothing was stored: of the toolbar's changes, this form takes the line
    // break alone.
    if (change != FormatChange::LineBreak) return false;
    KxaFileRecord record;
    Doc().GetKxaFileRecord(RecordIndex(), record);
    record.LineBreakAfter = LineBreakFromApp(App());
    Doc().SetKxaFileRecord(RecordIndex(), record);
    return true;
}

}  // namespace kx
