/*
 * Shows one number with its spin buttons and moves it between the edit and the item's record. A
 * single template serves both kinds: the record type picks the GetCount and SetCount overload, and
 * TextsOf picks the labels. OnInitialUpdate carries the record into the edit, and OnChangeCount
 * carries each text change back and schedules the preview.
 */
#include "forms/count_forms.h"

#include <wx/sizer.h>
#include <wx/spinbutt.h>

#include <algorithm>

#include "document/kx_author_doc.h"
#include "shell/number_edit.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int COUNT_MIN = 1;
constexpr int COUNT_MAX = 99;

struct CountTexts {
    int dialogId;
    const char8_t* group;
    const char8_t* tip;
};

constexpr CountTexts TextsOf(ItemKind kind) {
    return kind == ITEM_LINE ? CountTexts{172, u8"改行の挿入数(&A)", u8"この位置に改行の挿入数を入力してください。"}
                             : CountTexts{186, u8"水平線の挿入数(&A)", u8"この位置に水平線の挿入数を入力してください。"};
}

void GetCount(const CKXAuthorDoc& doc, int index, LineRecord& out) { doc.GetLineRecord(index, out); }
void GetCount(const CKXAuthorDoc& doc, int index, HorizonRecord& out) { doc.GetHorizonRecord(index, out); }
void SetCount(CKXAuthorDoc& doc, int index, const LineRecord& record) { doc.SetLineRecord(index, record); }
void SetCount(CKXAuthorDoc& doc, int index, const HorizonRecord& record) { doc.SetHorizonRecord(index, record); }

}  // namespace

template <ItemKind Kind>
CCountForm<Kind>::CCountForm(wxWindow* parent, CKXAuthorDoc& doc)
    : CChaseFocusFormView(parent, TextsOf(Kind).dialogId, doc, Kind) {
    m_count = new CNumberEdit(this, IDC_COUNT);
    // Two characters fit COUNT_MAX, 99. COUNT_MIN goes only to the spin; OnChangeCount does not
    // clamp what is typed.
    m_count->SetMaxLength(2);
    m_count->SetMinSize(wxSize(DluWidth(24), -1));
    m_count->SetToolTip(WxLiteral(TextsOf(Kind).tip));
    m_spin = m_count->MakeSpin(this, IDC_COUNT_SPIN, COUNT_MIN, COUNT_MAX);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_count, 0, wxALIGN_CENTER_VERTICAL);
    row->Add(m_spin, 0, wxALIGN_CENTER_VERTICAL);
    wxSizer* group = MakeGroup(WxLiteral(TextsOf(Kind).group));
    group->Add(row, 0, wxALL, DluWidth(4));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxALL, DluWidth(7));
    SetSizer(top);
    m_count->Bind(wxEVT_TEXT, &CCountForm::OnChangeCount, this);
}

template <ItemKind Kind>
void CCountForm<Kind>::OnInitialUpdate() {
    if (!BeginInitialUpdate()) return;
    CountRecord<Kind> record;
    GetCount(Doc(), RecordIndex(), record);
    PutEditText(*m_count, std::to_string(record.Count));
    EndInitialUpdate();
}

template <ItemKind Kind>
void CCountForm<Kind>::OnChangeCount(wxCommandEvent&) {
    const std::int32_t count = ParseTypedNumber(FromWx(m_count->GetValue()));
    // Text put in while the form is being filled is no edit by the author, so nothing is stored
    // while this is nonzero.
    if (m_bUpdating != 0) return;
    CountRecord<Kind> record;
    // Fetches the whole record first so that storing it changes Count alone: typing 3 over 1
    // leaves its other fields as they were.
    GetCount(Doc(), RecordIndex(), record);
    record.Count = count;
    SetCount(Doc(), RecordIndex(), record);
    SchedulePreview();
}

// The template's member definitions are in this source file, so the derived forms link only
// against the kinds instantiated here; a further kind needs its own line.
template class CCountForm<ITEM_LINE>;
template class CCountForm<ITEM_HORIZON>;

}  // namespace kx
