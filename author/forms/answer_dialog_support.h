// What the answer's settings dialogs share: the answer record of the document's current item,
// plain messages, and closing with a result whether the dialog runs modally or is driven
// without its own loop.
#pragma once

#include <wx/dialog.h>
#include <wx/sizer.h>

#include <string_view>

#include "document/answer_record.h"

namespace kx {

class CKXAuthorDoc;

/// The answer record of the document's current item (an empty record when it is no answer).
[[nodiscard]] AnswerRecord CurrentAnswerRecord(const CKXAuthorDoc& doc);
/// Stores record as the current item's answer record (nothing when it is no answer).
void StoreCurrentAnswerRecord(CKXAuthorDoc& doc, AnswerRecord record);

/// A plain message (OK button, no icon) of the document's program; text in CP932.
void ShowPlainMessage(CKXAuthorDoc& doc, std::string_view text);

/// The row of the dialog's "OK" (default button) and "キャンセル" buttons.
wxSizer* MakeOkCancelButtons(wxDialog& dialog);

/// Ends the dialog with code: its modal run returns code.
void EndDialogWith(wxDialog& dialog, int code);

}  // namespace kx
