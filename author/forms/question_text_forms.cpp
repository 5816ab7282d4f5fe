/*
 * Builds and runs two property forms from one template, with the record type, the labels and the
 * dialog number chosen by the item kind. OnInitialUpdate fills the controls from the document's
 * record. After that each change reads the whole record again, replaces its own fields and writes
 * the record back, so the document and not the form holds the state. The control handlers store
 * nothing while m_bUpdating is nonzero. Typed text schedules a preview, while the check box and
 * the numbers update it at once.
 */
#include "forms/question_text_forms.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

#include "document/kx_author_doc.h"
#include "forms/tag_edit.h"
#include "shell/number_edit.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

/// What tells the two twins apart.
struct TextBodyTexts {
    int dialogId;
    const char8_t* group;
    const char8_t* textTip;
    const char8_t* verticalTip;
};

// Any kind other than ITEM_COMMENT gets the question-text set, so a third kind of form would need
// its own branch here.
constexpr TextBodyTexts TextsOf(ItemKind kind) {
    return kind == ITEM_COMMENT
               ? TextBodyTexts{163, u8"解説(&C)", u8"この位置に解説を入力してください。",
                               u8"チェックすると解説が縦書きになります。"}
               : TextBodyTexts{165, u8"問題文(&M)", u8"この位置に問題文を入力してください。",
                               u8"チェックすると問題文が縦書きになります。"};
}

// These overloads let the template reach the document without asking for its kind: the record's
// type picks the matching getter or setter.
void GetBody(const CKXAuthorDoc& doc, int index, CommentRecord& out) { doc.GetCommentRecord(index, out); }
void GetBody(const CKXAuthorDoc& doc, int index, SentenceRecord& out) { doc.GetSentenceRecord(index, out); }
void SetBody(CKXAuthorDoc& doc, int index, const CommentRecord& record) { doc.SetCommentRecord(index, record); }
void SetBody(CKXAuthorDoc& doc, int index, const SentenceRecord& record) { doc.SetSentenceRecord(index, record); }

}  // namespace

template <ItemKind Kind>
CTextBodyForm<Kind>::CTextBodyForm(wxWindow* parent, CKXAuthorDoc& doc)
    : CChaseFocusFormView(parent, TextsOf(Kind).dialogId, doc, Kind) {
    const TextBodyTexts texts = TextsOf(Kind);
    m_text = new CTagEdit(this, IDC_TEXT, App(), wxTE_MULTILINE | wxTE_NOHIDESEL | wxVSCROLL);
    m_text->SetMinSize(wxSize(DluWidth(200), DluHeight(60)));
    m_text->SetToolTip(WxLiteral(texts.textTip));
    wxSizer* textGroup = MakeGroup(WxLiteral(texts.group));
    textGroup->Add(m_text, 1, wxEXPAND | wxALL, DluWidth(4));

    m_vertical = new wxCheckBox(this, IDC_VERTICAL, WxLiteral(u8"有効(&V)"));
    m_vertical->SetToolTip(WxLiteral(texts.verticalTip));
    m_verticalGroup = MakeGroup(WxLiteral(u8"縦書き"));
    m_verticalGroup->Add(m_vertical, 0, wxALL, DluWidth(4));
    // Four columns, matching the four Add calls of AddNumberRow: label, edit, spin and unit.
    // Another control in a row would shift the ones after it.
    auto* rows = new wxFlexGridSizer(4, wxSize(DluWidth(3), DluHeight(3)));
    m_spacing = AddNumberRow(rows, IDC_SPACING, IDC_SPACING_SPIN, WxLiteral(u8"文字間(&S)"), "pt", 99);
    m_spacing->SetToolTip(WxLiteral(u8"文字の間隔を入力してください。"));
    m_width = AddNumberRow(rows, IDC_WIDTH, IDC_WIDTH_SPIN, WxLiteral(u8"幅(&W)"), "mm", 999);
    m_width->SetToolTip(WxLiteral(u8"全体の幅を入力してください。"));
    m_height = AddNumberRow(rows, IDC_HEIGHT, IDC_HEIGHT_SPIN, WxLiteral(u8"高さ(&H)"), "mm", 999);
    m_height->SetToolTip(WxLiteral(u8"全体の高さを入力してください。"));
    m_verticalGroup->Add(rows, 0, wxALL, DluWidth(4));
    EnableVerticalControls(false);  // as the form starts: the box is off

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(textGroup, 1, wxEXPAND | wxALL, DluWidth(7));
    top->Add(m_verticalGroup, 0, wxLEFT | wxRIGHT | wxBOTTOM, DluWidth(7));
    SetSizer(top);

    // The handlers are bound last, when all the controls they use exist and nothing done while
    // building the form can reach them.
    m_text->Bind(wxEVT_TEXT, &CTextBodyForm::OnChangeText, this);
    m_vertical->Bind(wxEVT_CHECKBOX, &CTextBodyForm::OnVerticalClicked, this);
    for (CNumberEdit* edit : {m_spacing, m_width, m_height}) edit->Bind(wxEVT_TEXT, &CTextBodyForm::OnChangeNumber, this);
}

template <ItemKind Kind>
CNumberEdit* CTextBodyForm<Kind>::AddNumberRow(wxSizer* rows, int editId, int spinId, const wxString& label,
                                                const wxString& unit, int maximum) {
    auto* edit = new CNumberEdit(this, editId);
    // The length follows the maximum: 999 allows three digits and 99 allows two.
    edit->SetMaxLength(maximum >= 100 ? 3 : 2);
    edit->SetMinSize(wxSize(DluWidth(24), -1));
    wxSpinButton* spin = edit->MakeSpin(this, spinId, 0, maximum);
    rows->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(spin, 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(new wxStaticText(this, wxID_ANY, unit), 0, wxALIGN_CENTER_VERTICAL);
    // Only the edit and its spin join the list, so the label and the unit keep their look when the
    // box is off.
    m_verticalControls.push_back(edit);
    m_verticalControls.push_back(spin);
    return edit;
}

template <ItemKind Kind>
void CTextBodyForm<Kind>::GetRecord(Record& out) const {
    GetBody(Doc(), RecordIndex(), out);
}

template <ItemKind Kind>
void CTextBodyForm<Kind>::SetRecord(const Record& record) {
    SetBody(Doc(), RecordIndex(), record);
}

template <ItemKind Kind>
void CTextBodyForm<Kind>::EnableVerticalControls(bool enable) {
    for (wxWindow* control : m_verticalControls) control->Enable(enable);
}

template <ItemKind Kind>
void CTextBodyForm<Kind>::OnInitialUpdate() {
    // When the base class refuses the start, nothing is filled and EndInitialUpdate is not called
    // either.
    if (!BeginInitialUpdate()) return;
    Record record;
    GetRecord(record);
    PutEditText(*m_text, record.Text);
    SyncFont(record.Font);
    SyncAlign(record.Align);
    SyncCharEffect(record.CharEffect);
    SyncLineBreak(record.LineBreakAfter);
    m_vertical->SetValue(record.VerticalWriting != 0);
    PutEditText(*m_spacing, std::to_string(record.Vertical.Spacing));
    PutEditText(*m_width, std::to_string(record.Vertical.Width));
    PutEditText(*m_height, std::to_string(record.Vertical.Height));
    EnableVerticalControls(record.VerticalWriting == 1);
    // Only the controls are hidden. The record keeps its vertical-writing values, and Layout gives
    // the freed room to the text.
    if (App().m_nTargetBrowser != BROWSER_IE) {
        m_verticalGroup->ShowItems(false);
        if (auto* box = dynamic_cast<wxStaticBoxSizer*>(m_verticalGroup)) box->GetStaticBox()->Hide();
        Layout();
    }
    EndInitialUpdate();
}

template <ItemKind Kind>
void CTextBodyForm<Kind>::OnChangeText(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const std::string text = TakeEditText(*m_text, LONG_TEXT_FIELD_SIZE);
    // The record is read in full before one field is replaced, so the font, the alignment and the
    // vertical-writing values survive the write.
    Record record;
    GetRecord(record);
    record.Text = text;
    SetRecord(record);
    SchedulePreview();
}

template <ItemKind Kind>
void CTextBodyForm<Kind>::OnEditFormatted(wxWindow* edit) {
    // The handler is called directly with an event made for it, so a formatted text takes the same
    // path as a typed one. Other edits are ignored.
    if (edit == m_text) {
        wxCommandEvent changed(wxEVT_TEXT, IDC_TEXT);
        OnChangeText(changed);
    }
}

template <ItemKind Kind>
void CTextBodyForm<Kind>::OnVerticalClicked(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const bool checked = m_vertical->GetValue();
    // The controls follow the box at once, but their numbers stay in the record: clearing the box
    // and setting it again brings back the same spacing and size.
    EnableVerticalControls(checked);
    Record record;
    GetRecord(record);
    record.VerticalWriting = checked ? 1 : 0;
    SetRecord(record);
    UpdatePreviewNow();
}

template <ItemKind Kind>
void CTextBodyForm<Kind>::OnChangeNumber(wxCommandEvent& event) {
    event.Skip();  // the spin follows the typed value
    if (m_bUpdating != 0) return;
    // One handler serves the three edits, and the event's object tells which field to replace.
    // Skip stands before the early returns, so it also holds for changes that are not stored.
    auto* edit = dynamic_cast<wxTextCtrl*>(event.GetEventObject());
    if (edit == nullptr) return;
    const std::int32_t value = ParseTypedNumber(FromWx(edit->GetValue()));
    Record record;
    GetRecord(record);
    if (edit == m_spacing) record.Vertical.Spacing = value;
    if (edit == m_width) record.Vertical.Width = value;
    if (edit == m_height) record.Vertical.Height = value;
    SetRecord(record);
    UpdatePreviewNow();
}

template <ItemKind Kind>
bool CTextBodyForm<Kind>::StoreFormatChange(FormatChange change) {
    Record record;
    GetRecord(record);
    // The change works through pointers into the local copy. When it is refused, the copy is
    // dropped and the document stays as it was.
    if (!ApplyFormatChange(change, App(), {&record.Font, &record.Align, &record.LineBreakAfter, &record.CharEffect})) {
        return false;
    }
    SetRecord(record);
    return true;
}

// The member functions are defined in this source file, so both kinds must be instantiated here
// for the derived forms to link.
template class CTextBodyForm<ITEM_COMMENT>;
template class CTextBodyForm<ITEM_SENTENCE>;

}  // namespace kx
