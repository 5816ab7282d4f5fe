/*
 * Gives the settings dialogs a copy of the current item's answer record and writes the edited one
 * back whole; both ways do nothing with the document unless that item is an answer. It also builds
 * their button row and closes them with a result.
 */
#include "forms/answer_dialog_support.h"

#include <wx/button.h>

#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"

namespace kx {
namespace {

// IsNode comes first, as the position may refer to no node and must not be followed then.
bool CurrentIsAnswer(const CKXAuthorDoc& doc) {
    return doc.m_posCurrentItem.IsNode() && doc.m_posCurrentItem->Kind == ITEM_ANSWER;
}

}  // namespace

AnswerRecord CurrentAnswerRecord(const CKXAuthorDoc& doc) {
    AnswerRecord record;
    if (CurrentIsAnswer(doc)) doc.GetAnswerRecord(doc.m_posCurrentItem->RecordIndex, record);
    return record;
}

void StoreCurrentAnswerRecord(CKXAuthorDoc& doc, AnswerRecord record) {
    if (CurrentIsAnswer(doc)) doc.SetAnswerRecord(doc.m_posCurrentItem->RecordIndex, std::move(record));
}

void ShowPlainMessage(CKXAuthorDoc& doc, std::string_view text) { doc.m_pApp->Host().ShowMessage(text, MessageIcon::None); }

wxSizer* MakeOkCancelButtons(wxDialog& dialog) {
    auto* buttons = new wxStdDialogButtonSizer();
    auto* ok = new wxButton(&dialog, wxID_OK, "OK");
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(&dialog, wxID_CANCEL, wxString::FromUTF8(reinterpret_cast<const char*>(u8"キャンセル"))));
    buttons->Realize();
    return buttons;
}

void EndDialogWith(wxDialog& dialog, int code) {
    if (dialog.IsModal()) {
        // EndModal is valid only during a modal run; otherwise the code is left for GetReturnCode
        // and the dialog is just hidden.
        dialog.EndModal(code);
    } else {
        dialog.SetReturnCode(code);
        dialog.Hide();
    }
}

}  // namespace kx
