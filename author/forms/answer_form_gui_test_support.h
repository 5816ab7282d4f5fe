// Helpers of the GUI tests that drive the answer form: typing into its edits and choosing an
// answer kind in its list, as the author does.
#pragma once

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <string>

#include "forms/answer_form_rules.h"
#include "forms/question_anser_form.h"

namespace kx::testing {

/// Text typed into edit (UTF-8): the edit's change handling runs.
inline void Type(wxTextCtrl& edit, const std::string& utf8) { edit.SetValue(wxString::FromUTF8(utf8)); }

/// The answer kind chosen in the form's list (by its position for the material's browser).
inline void ChooseAnswerKind(CQuestionAnserForm& form, int kind) {
    wxListBox& list = *form.KindList();
    int position = -1;
    for (int p = 0; p < ANSWER_KIND_COUNT; ++p) {
        if (AnswerKindAtPosition(BROWSER_IE, p) == kind &&
            static_cast<unsigned>(p) < list.GetCount() && list.GetCount() == ANSWER_KIND_COUNT) {
            position = p;
        }
    }
    if (position < 0) {
        for (int p = 0; p < ANSWER_KIND_COUNT; ++p) {
            if (AnswerKindAtPosition(BROWSER_NETSCAPE, p) == kind) position = p;
        }
    }
    list.SetSelection(position);
    wxCommandEvent event(wxEVT_LISTBOX, list.GetId());
    event.SetEventObject(&list);
    event.SetInt(position);
    list.GetEventHandler()->ProcessEvent(event);
}

}  // namespace kx::testing
