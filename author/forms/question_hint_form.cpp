/*
 * Edits a question's hint as one text: opening the form copies the record's text into the edit,
 * and each later change, typed or made by formatting, goes back through one handler that also
 * schedules the preview.
 */
#include "forms/question_hint_form.h"

#include <wx/sizer.h>

#include "document/kx_author_doc.h"
#include "forms/tag_edit.h"
#include "shell/wx_text.h"

namespace kx {

CQuestionHintForm::CQuestionHintForm(wxWindow* parent, CKXAuthorDoc& doc)
    : CChaseFocusFormView(parent, IDD, doc, ITEM_HINT) {
    // wxTE_NOHIDESEL keeps the selection visible while the focus is in another control.
    m_text = new CTagEdit(this, IDC_TEXT, App(), wxTE_MULTILINE | wxTE_NOHIDESEL | wxVSCROLL);
    m_text->SetMinSize(wxSize(DluWidth(200), DluHeight(60)));
    m_text->SetToolTip(WxLiteral(u8"この位置に問題のヒントを入力してください。"));
    wxSizer* group = MakeGroup(WxLiteral(u8"ヒント(&H)"));
    group->Add(m_text, 1, wxEXPAND | wxALL, DluWidth(4));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 1, wxEXPAND | wxALL, DluWidth(7));
    SetSizer(top);
    m_text->Bind(wxEVT_TEXT, &CQuestionHintForm::OnChangeText, this);
}

void CQuestionHintForm::OnInitialUpdate() {
    if (!BeginInitialUpdate()) return;
    HintRecord record;
    Doc().GetHintRecord(RecordIndex(), record);
    PutEditText(*m_text, record.Text);
    EndInitialUpdate();
}

void CQuestionHintForm::OnChangeText(wxCommandEvent&) {
    // Text arriving while the form is being updated is not stored back.
    if (m_bUpdating != 0) return;
    const std::string text = TakeEditText(*m_text, LONG_TEXT_FIELD_SIZE);
    // Read the record first so that only Text is replaced.
    HintRecord record;
    Doc().GetHintRecord(RecordIndex(), record);
    record.Text = text;
    Doc().SetHintRecord(RecordIndex(), record);
    SchedulePreview();
}

void CQuestionHintForm::OnEditFormatted(wxWindow* edit) {
    if (edit != m_text) return;
    // The handler ignores its event, so this one merely fills the parameter.
    wxCommandEvent changed(wxEVT_TEXT, IDC_TEXT);
    OnChangeText(changed);
}

}  // namespace kx
