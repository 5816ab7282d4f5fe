/*
 * Builds the property page of a figure and lets that figure serve as the clickable picture of its
 * question's answer. The base class is given the record's getter, setter, path and size members
 * and looks after the file row and size group, while this class adds the click-answer box. Opening
 * the page fills the controls from the stored record between BeginInitialUpdate and
 * EndInitialUpdate. A click on the box then updates the figure's record, the answer record in the
 * same container, the tree image and the preview, in that order.
 */
#include "forms/question_image_form.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "document/record_defaults.h"
#include "shell/number_edit.h"
#include "shell/wx_text.h"

namespace kx {

std::string CQuestionImageForm::s_strBrowseFolder;

namespace {

/// The tree images of a figure: the kind's own, and that of a click-answer figure.
constexpr std::uintptr_t FIGURE_IMAGE = ITEM_IMAGE;
constexpr std::uintptr_t CLICK_ANSWER_FIGURE_IMAGE = 16;

}  // namespace

CQuestionImageForm::CQuestionImageForm(wxWindow* parent, CKXAuthorDoc& doc)
    : CMediaRecordForm({&CKXAuthorDoc::GetImageRecord, &CKXAuthorDoc::SetImageRecord, &ImageRecord::Path,
                        &ImageRecord::Size},
                       parent, IDD, doc, ITEM_IMAGE, IDC_FILE, IDC_BROWSE, WxLiteral(u8"参照(&R)..."),
                       u8"この位置に画像ファイル名を入力してください。", PictureBrowseSpec(), s_strBrowseFolder) {
    const int gap = DluWidth(4);
    m_clickAnswer = new wxCheckBox(this, IDC_CLICK_ANSWER, WxLiteral(u8"クリック解答にする(&C)"));

    wxStaticBoxSizer* sizeGroup = MakeIdGroup(wxID_ANY, WxLiteral(u8"サイズ"));
    sizeGroup->Add(SizeGroupControls());
    wxStaticBoxSizer* answerGroup = MakeIdGroup(IDC_CLICK_ANSWER_GROUP, WxLiteral(u8"図の解答形式"));
    // The box is kept as well as its sizer, because OnInitialUpdate must hide the frame together
    // with the check box inside it.
    m_clickAnswerGroup = answerGroup->GetStaticBox();
    answerGroup->Add(m_clickAnswer, 0, wxALL, gap);

    wxSizer* group = MakeGroup(WxLiteral(u8"画像"));
    group->Add(new wxStaticText(this, wxID_ANY, WxLiteral(u8"画像ファイル(&F):")), 0, wxLEFT | wxRIGHT | wxTOP, gap);
    group->Add(FileRow(), 0, wxEXPAND | wxALL, gap);
    group->Add(m_local, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    group->Add(sizeGroup, 0, wxEXPAND | wxALL, gap);
    group->Add(answerGroup, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxALL, DluWidth(7));
    SetSizer(top);

    m_browse->SetToolTip(WxLiteral(u8"画像ファイルを参照するダイアログ ボックスを表示します。"));
    m_local->SetToolTip(WxLiteral(u8"チェックすると画像ファイルをHTML出力先へコピーしません。"));
    SizeGivenCheck()->SetToolTip(WxLiteral(u8"チェックすると画像を指定サイズで表示します。"));
    WidthPxEdit()->SetToolTip(WxLiteral(u8"この位置に画像の幅をピクセル単位で入力してください。"));
    HeightPxEdit()->SetToolTip(WxLiteral(u8"この位置に画像の高さピクセル単位でを入力してください。"));
    m_clickAnswer->SetToolTip(WxLiteral(u8"チェックすると図をクリックする解答形式にします。"));
    KeepAspectCheck()->SetToolTip(WxLiteral(u8"チェックすると画像の縦横の比率を保持します。"));
    PixelsRadio()->SetToolTip(WxLiteral(u8"画像のサイズをピクセル単位で指定します。"));
    PercentRadio()->SetToolTip(WxLiteral(u8"画像のサイズをパーセントで指定します。"));
    WidthPercentEdit()->SetToolTip(WxLiteral(u8"この位置に画像の幅をパーセントで入力してください。"));
    HeightPercentEdit()->SetToolTip(WxLiteral(u8"この位置に画像の高さをパーセントで入力してください。"));

    m_clickAnswer->Bind(wxEVT_CHECKBOX, &CQuestionImageForm::OnClickAnswer, this);
}

void CQuestionImageForm::OnInitialUpdate() {
    if (!BeginInitialUpdate()) return;
    const ImageRecord record = GetRecord();
    FillFileAndSize(record.Path.str(), record.FileIsLocal, record.Size);
    EnableSizeControls();
    SyncLineBreak(record.LineBreakAfter);
    m_clickAnswer->SetValue(record.ClickAnswer != 0);
    // The box stays usable only in a container of kind 2 for which the search reports no
    // click-answer figure. A greyed box still shows the stored tick.
    if (Doc().GetContainerKind(m_posItem) != 2 || Doc().FindClickAnswerImage(m_posItem, true, nullptr, nullptr)) {
        m_clickAnswer->Enable(false);
    }
    PushImageEffect(record.ImageEffect);
    SyncAlign(record.Align);
    // Only the controls disappear; the stored ClickAnswer value is left as it is.
    if (App().m_nTargetBrowser != BROWSER_IE) {
        m_clickAnswerGroup->Hide();
        m_clickAnswer->Hide();
    }
    EndInitialUpdate();
}

// Both records are read whole, changed in one field and stored back, so their other fields
// survive. Unticking does not bring back an earlier answer kind: the answer becomes a combo box
// whatever it was before the tick.
void CQuestionImageForm::OnClickAnswer(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    ImageRecord record = GetRecord();
    const bool ticked = m_clickAnswer->GetValue();
    record.ClickAnswer = ticked ? 1 : 0;
    StoreRecord(record);
    ItemPosition answerPos;
    // The position is dereferenced only after IsNode confirms it. Without an answer item, just the
    // figure's own record changes.
    if (Doc().FindItemOfKindInContainer(ITEM_ANSWER, m_posItem, answerPos) && answerPos.IsNode()) {
        AnswerRecord answer;
        Doc().GetAnswerRecord(answerPos->RecordIndex, answer);
        answer.AnswerKind = ticked ? ANSWER_CLICK : ANSWER_COMBOBOX;
        Doc().SetAnswerRecord(answerPos->RecordIndex, answer);
    }
    SendMessageToFrame(WM_KX_SET_ITEM_IMAGE, ticked ? CLICK_ANSWER_FIGURE_IMAGE : FIGURE_IMAGE, 0);
    UpdatePreviewNow();
}

}  // namespace kx
