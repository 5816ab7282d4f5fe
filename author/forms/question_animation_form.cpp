/*
 * Edits the play settings of a question's animation record and lays them out with the file and
 * size controls that the base form supplies. The base gets pointers to the document's getter and
 * setter and to the record's path and size members, so it can work on this record type.
 * OnInitialUpdate fills the controls from the record. After that, each handler here reads the
 * record, changes one field, stores it back and asks for a preview update.
 */
#include "forms/question_animation_form.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

#include "document/kx_author_doc.h"
#include "document/record_defaults.h"
#include "shell/number_edit.h"
#include "shell/wx_text.h"

namespace kx {

// One string shared by all forms of this class, passed to the base by the constructor.
std::string CQuestionAnimationForm::s_strBrowseFolder;

CQuestionAnimationForm::CQuestionAnimationForm(wxWindow* parent, CKXAuthorDoc& doc)
    : CMediaRecordForm({&CKXAuthorDoc::GetAnimationRecord, &CKXAuthorDoc::SetAnimationRecord, &AnimationRecord::Path,
                        &AnimationRecord::Size},
                       parent, IDD, doc, ITEM_ANIMATION, IDC_FILE, IDC_BROWSE, WxLiteral(u8"参照(&R)..."),
                       u8"この位置に動画ファイル名を入力してください。", MovieBrowseSpec(), s_strBrowseFolder) {
    const int gap = DluWidth(4);
    m_playForever = new wxCheckBox(this, IDC_PLAY_FOREVER, WxLiteral(u8"無限に再生する(&D)"));
    m_playCount = new CNumberEdit(this, IDC_PLAY_COUNT);
    m_playCount->SetMaxLength(PLAY_COUNT_DIGITS);
    m_playCount->SetMinSize(wxSize(DluWidth(24), -1));
    // The spin button is made through the edit, so the edit must exist first; its range starts at
    // 0.
    m_playCountSpin = m_playCount->MakeSpin(this, IDC_PLAY_COUNT_SPIN, 0, PLAY_COUNT_MAX);
    m_controlPanel = new wxCheckBox(this, IDC_CONTROL_PANEL, WxLiteral(u8"コントロール パネル(&P)"));

    wxStaticBoxSizer* sizeGroup = MakeIdGroup(wxID_ANY, WxLiteral(u8"サイズ"));
    sizeGroup->Add(SizeGroupControls());
    // This group has its own id, unlike the size group, because OnInitialUpdate looks it up by id
    // to hide it.
    wxStaticBoxSizer* playGroup = MakeIdGroup(IDC_PLAY_GROUP, WxLiteral(u8"再生"));
    auto* countRow = new wxBoxSizer(wxHORIZONTAL);
    countRow->Add(new wxStaticText(this, IDC_PLAY_COUNT_LABEL, WxLiteral(u8"再生回数(&E):")), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    countRow->Add(m_playCount, 0, wxALIGN_CENTER_VERTICAL);
    countRow->Add(m_playCountSpin, 0, wxALIGN_CENTER_VERTICAL);
    playGroup->Add(m_playForever, 0, wxALL, gap);
    playGroup->Add(countRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    playGroup->Add(m_controlPanel, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);

    wxSizer* group = MakeGroup(WxLiteral(u8"動画"));
    group->Add(new wxStaticText(this, wxID_ANY, WxLiteral(u8"動画ファイル(F):")), 0, wxLEFT | wxRIGHT | wxTOP, gap);
    group->Add(FileRow(), 0, wxEXPAND | wxALL, gap);
    group->Add(m_local, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    group->Add(sizeGroup, 0, wxEXPAND | wxALL, gap);
    group->Add(playGroup, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxALL, DluWidth(7));
    SetSizer(top);

    m_browse->SetToolTip(WxLiteral(u8"動画ファイルを参照するダイアログ ボックスを表示します。"));
    m_local->SetToolTip(WxLiteral(u8"チェックすると動画ファイルをHTML出力先へコピーしません。"));
    SizeGivenCheck()->SetToolTip(WxLiteral(u8"チェックすると動画を指定サイズで表示します。"));
    WidthPxEdit()->SetToolTip(WxLiteral(u8"この位置に動画の幅をピクセル単位で入力してください。"));
    HeightPxEdit()->SetToolTip(WxLiteral(u8"この位置に動画の高さをピクセル単位で入力してください。"));
    m_playForever->SetToolTip(WxLiteral(u8"チェックすると動画を無限に再生します。"));
    m_playCount->SetToolTip(WxLiteral(u8"この位置に動画の再生回数を入力してください。"));
    KeepAspectCheck()->SetToolTip(WxLiteral(u8"チェックすると動画の縦横の比率を保持します。"));
    PixelsRadio()->SetToolTip(WxLiteral(u8"動画のサイズをピクセル単位で指定します。"));
    PercentRadio()->SetToolTip(WxLiteral(u8"動画のサイズをパーセントで指定します。"));
    WidthPercentEdit()->SetToolTip(WxLiteral(u8"この位置に動画の幅をパーセントで入力してください。"));
    HeightPercentEdit()->SetToolTip(WxLiteral(u8"この位置に動画の高さをパーセントで入力してください。"));
    m_controlPanel->SetToolTip(WxLiteral(u8"チェックするとコントロール パネルで再生します。"));

    // Only the three play settings are bound in this class, once all the controls exist.
    m_playForever->Bind(wxEVT_CHECKBOX, &CQuestionAnimationForm::OnPlayForever, this);
    m_playCount->Bind(wxEVT_TEXT, &CQuestionAnimationForm::OnChangePlayCount, this);
    m_controlPanel->Bind(wxEVT_CHECKBOX, &CQuestionAnimationForm::OnShowControlPanel, this);
}

void CQuestionAnimationForm::OnInitialUpdate() {
    // When the base declines the update, the controls stay as they are and EndInitialUpdate is not
    // called.
    if (!BeginInitialUpdate()) return;
    const AnimationRecord record = GetRecord();
    FillFileAndSize(record.Path.str(), record.FileIsLocal, record.Size);
    EnableSizeControls();
    SyncLineBreak(record.LineBreakAfter);
    m_playForever->SetValue(record.PlayForever != 0);
    // Changing the text can raise wxEVT_TEXT; OnChangePlayCount ignores it while m_bUpdating is
    // nonzero, so filling the box does not write back to the record.
    PutEditText(*m_playCount, std::to_string(record.PlayCount));
    // The count applies only when endless play is off. With PlayForever 1 and PlayCount 3, the box
    // still shows 3 but is disabled.
    m_playCount->Enable(record.PlayForever == 0);
    m_playCountSpin->Enable(record.PlayForever == 0);
    m_controlPanel->SetValue(record.ShowControlPanel != 0);
    PushImageEffect(record.ImageEffect);
    SyncAlign(record.Align);
    // For other target browsers the play settings are hidden, but the record keeps their stored
    // values.
    if (App().m_nTargetBrowser != BROWSER_IE) {
        // The controls are children of the form and not of the group box, so hiding the box alone
        // would leave them visible; each one is hidden by its id.
        for (const int id : {IDC_PLAY_GROUP, IDC_PLAY_FOREVER, IDC_PLAY_COUNT_LABEL, IDC_PLAY_COUNT,
                             IDC_PLAY_COUNT_SPIN, IDC_CONTROL_PANEL}) {
            if (wxWindow* control = FindWindow(id)) control->Hide();
        }
    }
    EndInitialUpdate();
}

void CQuestionAnimationForm::OnPlayForever(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    // Starting from the full current record keeps the fields this handler does not touch, since
    // StoreRecord takes a whole record.
    AnimationRecord record = GetRecord();
    record.PlayForever = m_playForever->GetValue() ? 1 : 0;
    StoreRecord(record);
    // Repeats the enabling rule of OnInitialUpdate, so the count follows the check box at once.
    // PlayCount itself is not changed, and clearing the box makes the earlier number editable
    // again.
    m_playCount->Enable(record.PlayForever == 0);
    m_playCountSpin->Enable(record.PlayForever == 0);
    UpdatePreviewNow();
}

// Runs on every text change, so it schedules the preview instead of updating it at once as the
// check box handlers do.
void CQuestionAnimationForm::OnChangePlayCount(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    AnimationRecord record = GetRecord();
    record.PlayCount = ParseTypedNumber(FromWx(m_playCount->GetValue()));
    StoreRecord(record);
    SchedulePreview();
}

// Follows the same steps as OnPlayForever, but no other control depends on this flag, so nothing
// is enabled or disabled.
void CQuestionAnimationForm::OnShowControlPanel(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    AnimationRecord record = GetRecord();
    record.ShowControlPanel = m_controlPanel->GetValue() ? 1 : 0;
    StoreRecord(record);
    UpdatePreviewNow();
}

}  // namespace kx
