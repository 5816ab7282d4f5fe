/*
 * Fills the form from the item's name and its UnitRecord, and writes changes back along two
 * separate paths. Typing, or a tag command in the edit, raises wxEVT_TEXT and stores the name; a
 * format change goes through StoreFormatChange into the record.
 */
#include "forms/unit_name_form.h"

#include <wx/sizer.h>

#include "document/kx_author_doc.h"
#include "forms/tag_edit.h"
#include "shell/wx_text.h"

namespace kx {

CUnitNameForm::CUnitNameForm(wxWindow* parent, CKXAuthorDoc& doc) : CChaseFocusFormView(parent, IDD, doc, ITEM_UNIT) {
    m_title = new CTagEdit(this, IDC_TITLE, App(), wxTE_NOHIDESEL);
    m_title->SetToolTip(WxLiteral(u8"この位置にインデントのタイトルを入力してください。"));
    wxSizer* group = MakeGroup(WxLiteral(u8"インデント名(&N)"));
    group->Add(m_title, 0, wxEXPAND | wxALL, DluWidth(4));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxEXPAND | wxALL, DluWidth(7));
    SetSizer(top);
    m_title->Bind(wxEVT_TEXT, &CUnitNameForm::OnChangeTitle, this);
}

void CUnitNameForm::OnInitialUpdate() {
    if (!BeginInitialUpdate()) return;
    PutEditText(*m_title, std::string(m_posItem->Name.str()));
    UnitRecord record;
    Doc().GetUnitRecord(RecordIndex(), record);
    SyncFont(record.Font);
    SyncAlign(record.Align);
    SyncLineBreak(record.LineBreakAfter);
    EndInitialUpdate();
}

void CUnitNameForm::OnChangeTitle(wxCommandEvent&) {
    // Text put in while the form is being filled must not be stored as an edit by the author.
    if (m_bUpdating != 0) return;
    StoreItemTitle(TakeEditText(*m_title, TITLE_FIELD_SIZE));
}

bool CUnitNameForm::StoreFormatChange(FormatChange change) {
    UnitRecord record;
    // The record is written back whole, so it is read first to keep the fields that the change
    // leaves alone.
    Doc().GetUnitRecord(RecordIndex(), record);
    if (!ApplyFormatChange(change, App(), {&record.Font, &record.Align, &record.LineBreakAfter})) return false;
    Doc().SetUnitRecord(RecordIndex(), record);
    return true;
}

}  // namespace kx
