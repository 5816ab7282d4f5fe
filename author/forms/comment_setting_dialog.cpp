/*
 * Lets the author edit the comments of one answer's candidates, working on the current answer
 * record that the document holds. The constructor builds every row disabled; OnInitDialog then
 * enables the usable rows and fills them from the record. A row's composition or detail editor
 * runs modally and may write into that record: after OK the row's HTML is composed again, after
 * any other result a copy taken beforehand is put back. The record is fetched afresh after each
 * editor, so that what the editor stored is not lost. The first-display flag stays in the dialog
 * and is left for the caller to read.
 */
#include "forms/comment_setting_dialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>

#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "document/kx_author_doc.h"
#include "forms/answer_comment_rules.h"
#include "forms/answer_dialog_support.h"
#include "forms/comment_compose_dialog.h"
#include "forms/comment_detail_dialog.h"
#include "shell/image_button.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

constexpr int COPY_BITMAP = 293;
constexpr int COPY_IMAGE_WIDTH = 17;

// The ampersand marks the key character: row 0 gives (&1) and row 8 gives (&9). Row 9 gives (1&0),
// because a mnemonic is a single character and 1 already belongs to the first row.
wxString RowLabel(int row) { return row < 9 ? wxString::Format("(&%d)", row + 1) : wxString("(1&0)"); }

}  // namespace

// Builds and binds all controls first and calls OnInitDialog last, since that fills and enables
// controls which must exist by then.
CCommentSettingDlg::CCommentSettingDlg(CKXAuthorDoc& doc, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, WxLiteral(u8"コメントの設定")), m_pDoc(&doc) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_STATIC,
                              WxLiteral(u8"解答終了後に表示するコメントを設定してください...\n"
                                        u8"※表示させない項目は構成ですべて削除してください。")),
             0, wxALL, 8);
    auto* hintRow = new wxBoxSizer(wxHORIZONTAL);
    m_hint = new wxTextCtrl(this, IDC_HINT, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_hint->SetToolTip(WxLiteral(u8"コメントに対する解答候補文字列です。"));
    hintRow->Add(m_hint, 1, wxALIGN_CENTER_VERTICAL);
    m_copy = new CImageButton(this, IDC_COPY_FIRST);
    // Without an image list from the bitmap the button falls back to the stock copy picture, so it
    // still shows what it does.
    if (!m_copy->CreateImageList(COPY_BITMAP, COPY_IMAGE_WIDTH, wxColour(255, 0, 255))) {
        m_copy->SetBitmapLabel(wxArtProvider::GetBitmap(wxART_COPY, wxART_BUTTON));
    }
    m_copy->SetToolTip(WxLiteral(u8"解答候補1のコメントをすべての解答候補のコメントへコピーします。"));
    hintRow->Add(m_copy, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    top->Add(hintRow, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

    auto* rowsBox = new wxStaticBoxSizer(wxVERTICAL, this, wxEmptyString);
    auto* grid = new wxFlexGridSizer(4, 2, 4);
    grid->AddGrowableCol(1);
    // The row controls become children of the static box, not of the dialog, as wxWidgets advises
    // for the contents of a wxStaticBoxSizer.
    wxWindow* box = rowsBox->GetStaticBox();
    for (int r = 0; r < ANSWER_CANDIDATE_SLOTS; ++r) {
        const auto i = static_cast<std::size_t>(r);
        // Ids are the first id plus the row: row 3 has label 1271, edit 1261, composition button
        // 1350 and details button 1360.
        m_labels[i] = new wxStaticText(box, IDC_FIRST_LABEL + r, RowLabel(r));
        m_edits[i] = new wxTextCtrl(box, IDC_FIRST_COMMENT + r, wxEmptyString, wxDefaultPosition,
                                    wxSize(ConvertDialogToPixels(wxSize(130, 0)).GetWidth(), -1), wxTE_READONLY);
        m_edits[i]->SetToolTip(wxString::Format(WxLiteral(u8"コメント%d"), r + 1));
        m_compose[i] = new wxButton(box, IDC_FIRST_COMPOSITION + r, WxLiteral(u8"構成"), wxDefaultPosition,
                                    wxDefaultSize, wxBU_EXACTFIT);
        m_compose[i]->SetToolTip(WxLiteral(u8"コメントの構成を設定するダイアログ ボックスを表示します。"));
        m_details[i] = new wxButton(box, IDC_FIRST_DETAILS + r, WxLiteral(u8"設定"), wxDefaultPosition,
                                    wxDefaultSize, wxBU_EXACTFIT);
        m_details[i]->SetToolTip(WxLiteral(u8"コメントの詳細を設定するダイアログ ボックスを表示します。"));
        for (wxWindow* control : std::initializer_list<wxWindow*>{m_labels[i], m_edits[i], m_compose[i], m_details[i]}) {
            control->Disable();
        }
        grid->Add(m_labels[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_edits[i], 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        grid->Add(m_compose[i], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_details[i], 0, wxALIGN_CENTER_VERTICAL);
        // Skip lets the text control do its own focus handling as well. The row is captured by
        // value, because the loop variable is gone when the event arrives.
        m_edits[i]->Bind(wxEVT_SET_FOCUS, [this, r](wxFocusEvent& event) {
            event.Skip();
            ShowCandidateHint(r);
        });
        m_compose[i]->Bind(wxEVT_BUTTON, [this, r](wxCommandEvent&) { EditComposition(r); });
        m_details[i]->Bind(wxEVT_BUTTON, [this, r](wxCommandEvent&) { EditDetails(r); });
    }
    rowsBox->Add(grid, 1, wxEXPAND | wxALL, 4);
    top->Add(rowsBox, 1, wxEXPAND | wxALL, 8);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    m_firstDisplay = new wxCheckBox(this, IDC_FIRST_DISPLAY, WxLiteral(u8"初回表示(&F)"));
    m_firstDisplay->SetToolTip(WxLiteral(u8"チェックすると初回解答時から表示します。"));
    bottom->Add(m_firstDisplay, 0, wxALIGN_CENTER_VERTICAL);
    bottom->AddStretchSpacer();
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->SetDefault();
    bottom->Add(new wxButton(this, wxID_CANCEL, WxLiteral(u8"キャンセル")), 0, wxRIGHT, 4);
    bottom->Add(ok);  // the desktop's order: Cancel, then OK
    top->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);

    m_copy->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CopyFirstComment(); });
    // This handler does not skip the event, so wxDialog's own OK handling does not run and OnOK
    // has to end the dialog itself. Cancel is left to wxDialog.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    OnInitDialog();
}

wxWindow* CCommentSettingDlg::CopyButton() const { return m_copy; }

void CCommentSettingDlg::OnInitDialog() {
    const AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    // The kind indexes the table of form names, so a kind outside it leaves the title without a
    // suffix.
    if (record.AnswerKind >= 0 && record.AnswerKind < ANSWER_KIND_COUNT) {
        SetTitle(GetTitle() + " - [" + ToWx(ANSWER_FORM_NAMES[record.AnswerKind]) + WxLiteral(u8"形式]"));
    }
    // Enabled rows and filled rows are counted separately: UsableCommentRows decides which can be
    // edited, the candidate count below decides which show text.
    const int usable = UsableCommentRows(record);
    for (int r = 0; r < usable; ++r) {
        const auto i = static_cast<std::size_t>(r);
        for (wxWindow* control : std::initializer_list<wxWindow*>{m_labels[i], m_edits[i], m_compose[i], m_details[i]}) {
            control->Enable();
        }
    }
    // Copying the first comment only makes sense when there is a second row to receive it.
    m_copy->Enable(usable >= 2);
    // The clamp keeps the loop inside the ten slots: a count of 12 fills ten rows, a negative
    // count fills none.
    const int rows = std::clamp(record.CandidateCount, 0, ANSWER_CANDIDATE_SLOTS);
    for (int r = 0; r < rows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        m_comments[i] = record.CommentHtml[i];
        m_edits[i]->ChangeValue(ToWx(record.CommentHtml[i]));
    }
    m_nFirstDisplay = record.CommentsFromFirstAnswer != 0 ? 1 : 0;
    m_firstDisplay->SetValue(m_nFirstDisplay != 0);
    // The box is only hidden; it keeps the value set above, so OnOK still hands back the record's
    // setting.
    if (m_pDoc->m_pApp->GetTargetBrowser() != BROWSER_IE) m_firstDisplay->Hide();
}

// Runs when a row's edit gets the focus and before either editor opens, so the hint matches the
// row being worked on.
void CCommentSettingDlg::ShowCandidateHint(int row) {
    const AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    if (IsSingleCommentAnswer(record.AnswerKind)) {
        m_hint->ChangeValue(WxLiteral(u8"コメントと解答候補文字列の順番が関係しない解答形式です。"));
        m_hint->Disable();
        return;
    }
    // Undoes the disabling above. A row outside the slots empties the hint instead of reading past
    // the array.
    m_hint->Enable();
    m_hint->ChangeValue(row >= 0 && row < ANSWER_CANDIDATE_SLOTS
                            ? ToWx(record.CandidateText[static_cast<std::size_t>(row)][0].str())
                            : wxString());
}

// Returns only once the sub-dialog has closed, so the callers can act on its result and read the
// record right afterwards.
void CCommentSettingDlg::RunHidden(wxDialog& dialog, int& result) {
    // This dialog stays where it is, behind the modal sub-dialog that belongs to it (hiding a
    // modal dialog would end its run here).
    result = dialog.ShowModal();
}

// Works from the stored record, so new elements or strings must be in the document before this
// call. The same HTML goes to the record, to m_comments and to the edit, which keeps the three in
// agreement.
void CCommentSettingDlg::StoreComposedRow(int row) {
    AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    const auto i = static_cast<std::size_t>(row);
    record.CommentHtml[i] = ComposeCommentHtml(record, row);
    m_comments[i] = record.CommentHtml[i];
    m_edits[i]->ChangeValue(ToWx(record.CommentHtml[i]));
    StoreCurrentAnswerRecord(*m_pDoc, std::move(record));
}

void CCommentSettingDlg::EditComposition(int row) {
    ShowCandidateHint(row);
    // Taken before the dialog exists, so it holds the state from before any change the dialog
    // makes.
    const AnswerRecord undo = CurrentAnswerRecord(*m_pDoc);
    CCommentComposeDlg compose(*m_pDoc, row, CommentElementNames(undo, row), this);
    int result = wxID_CANCEL;
    RunHidden(compose, result);
    if (result != wxID_OK) {
        StoreCurrentAnswerRecord(*m_pDoc, undo);
        return;
    }
    // Read again instead of reusing the undo copy, which would discard whatever the dialog wrote
    // while it ran.
    AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    // The element names are stored first because StoreComposedRow fetches the record itself;
    // called earlier, it would compose from the old elements.
    StoreCommentElements(record, row, compose.m_names);
    StoreCurrentAnswerRecord(*m_pDoc, std::move(record));
    StoreComposedRow(row);
}

void CCommentSettingDlg::EditDetails(int row) {
    ShowCandidateHint(row);
    const AnswerRecord undo = CurrentAnswerRecord(*m_pDoc);
    // The detail dialog needs at least one element name, so a row without elements gets a message
    // instead. Row 2 is named as candidate 3 there.
    if (undo.CommentElementCount[static_cast<std::size_t>(row)] < 1) {
        char message[256];
        std::snprintf(message, sizeof message,
                      Cp932Literal(u8"'解答候補%d'のコメントの構成が行われていません。\n"
                                   u8"詳細を設定する前にコメントの構成を行ってください。")
                          .c_str(),
                      row + 1);
        m_pDoc->m_pApp->MessageBoxText(message);
        return;
    }
    CCommentDetailDlg details(*m_pDoc, row, CommentElementNames(undo, row), this);
    int result = wxID_CANCEL;
    RunHidden(details, result);
    if (result != wxID_OK) {
        StoreCurrentAnswerRecord(*m_pDoc, undo);
        return;
    }
    // The dialog has already stored the strings and the set of elements is unchanged, so composing
    // the row again is enough.
    StoreComposedRow(row);
}

void CCommentSettingDlg::CopyFirstComment() {
    if (m_pDoc->m_pApp->Host().Ask(Cp932Literal(u8"解答候補1のコメントをすべての解答候補のコメントへコピーしてよろしいですか?"),
                                   MessageIcon::Question, AskButtons::YesNo) != AskAnswer::Yes) {
        return;
    }
    AnswerRecord record = CurrentAnswerRecord(*m_pDoc);
    // The qualifier is needed: inside this method the plain name finds the member, which takes no
    // record.
    kx::CopyFirstComment(record);
    const int rows = std::clamp(record.CandidateCount, 0, ANSWER_CANDIDATE_SLOTS);
    for (int r = 0; r < rows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        m_comments[i] = record.CommentHtml[i];
        m_edits[i]->ChangeValue(ToWx(record.CommentHtml[i]));
    }
    // Stored last, since the move gives the record away and the loop above still reads it.
    StoreCurrentAnswerRecord(*m_pDoc, std::move(record));
}

// Only the check box is read here; m_comments was brought up to date by each edit.
void CCommentSettingDlg::OnOK() {
    m_nFirstDisplay = m_firstDisplay->GetValue() ? 1 : 0;
    EndDialogWith(*this, wxID_OK);
}

}  // namespace kx
