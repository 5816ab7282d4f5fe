/*
 * Edits a sound item: its file, how often it plays, and what the page displays for it, including
 * an optional picture. The base class manages the picture's path and size, and this class adds the
 * sound's own controls. Each handler reads the whole record, changes one field, stores it and
 * refreshes the preview; during the initial filling the handlers return early. The display kind
 * links the two halves, because the picture controls are usable only while the stored kind is the
 * image one. Code that changes the kind must therefore store the record before calling
 * EnableSizeControls.
 */
#include "forms/question_sound_form.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

#include "document/kx_author_doc.h"
#include "shell/number_edit.h"
#include "shell/wx_text.h"

namespace kx {

// Sound and picture dialogs keep separate folders, so choosing a sound does not move the place
// where pictures are looked for. Being static, both outlast a single form.
std::string CQuestionSoundForm::s_strSoundFolder;
std::string CQuestionSoundForm::s_strImageFolder;

namespace {

constexpr const char8_t* SOUND_HINT = u8"この位置に音声ファイル名を入力してください。";

}  // namespace

// The base class is bound to the image members of SoundRecord, so the inherited m_file and
// m_browse belong to the picture. The sound's path has its own edit and button, created below.
CQuestionSoundForm::CQuestionSoundForm(wxWindow* parent, CKXAuthorDoc& doc)
    : CMediaRecordForm({&CKXAuthorDoc::GetSoundRecord, &CKXAuthorDoc::SetSoundRecord, &SoundRecord::ImagePath,
                        &SoundRecord::ImageSize},
                       parent, IDD, doc, ITEM_SOUND, IDC_IMAGE_FILE, IDC_IMAGE_BROWSE, WxLiteral(u8"参照(&H)..."),
                       u8"この位置に画像ファイル名を入力してください。", SoundPictureBrowseSpec(), s_strImageFolder) {
    const int gap = DluWidth(4);
    m_sound = new wxTextCtrl(this, IDC_SOUND_FILE);
    m_sound->SetMinSize(wxSize(DluWidth(200), -1));
    m_soundBrowse = new wxButton(this, IDC_SOUND_BROWSE, WxLiteral(u8"参照(&R)..."));
    m_playForever = new wxCheckBox(this, IDC_PLAY_FOREVER, WxLiteral(u8"無限に再生する(&D)"));
    m_playCount = new CNumberEdit(this, IDC_PLAY_COUNT);
    m_playCount->SetMaxLength(PLAY_COUNT_DIGITS);
    m_playCount->SetMinSize(wxSize(DluWidth(24), -1));
    // The spin starts at 1, the same value that OnChangePlayCount puts back for a text it refuses.
    m_playCountSpin = m_playCount->MakeSpin(this, IDC_PLAY_COUNT_SPIN, 1, PLAY_COUNT_MAX);
    m_autoPlay = new wxCheckBox(this, IDC_AUTO_PLAY, WxLiteral(u8"自動的に再生する(&A)"));
    const char8_t* displayTexts[4] = {u8"コントロール パネルを表示する(&1)", u8"アイコンを表示する(&2)",
                                      u8"表示しない(&3)", u8"指定した画像を表示する(&4)"};
    const char8_t* displayTips[4] = {u8"画面にコントロール パネルを表示します。", u8"画面にアイコンを表示します。",
                                     u8"画面に何も表示しません。", u8"画面に選択した画像を表示します。"};
    // The index serves as the stored display kind, so the ids, texts and tips must keep the same
    // order. Only the first button carries wxRB_GROUP, which makes the four exclude each other.
    for (int kind = 0; kind < 4; ++kind) {
        m_display[kind] = new wxRadioButton(this, IDC_DISPLAY[kind], WxLiteral(displayTexts[kind]), wxDefaultPosition,
                                            wxDefaultSize, kind == 0 ? wxRB_GROUP : 0);
        m_display[kind]->SetToolTip(WxLiteral(displayTips[kind]));
        // kind is captured by value, because the loop variable is gone by the time a button is
        // clicked.
        m_display[kind]->Bind(wxEVT_RADIOBUTTON, [this, kind](wxCommandEvent&) { SetDisplayKind(kind); });
    }

    auto* soundRow = new wxBoxSizer(wxHORIZONTAL);
    soundRow->Add(m_sound, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    soundRow->Add(m_soundBrowse, 0, wxALIGN_CENTER_VERTICAL);
    wxStaticBoxSizer* playGroup = MakeIdGroup(IDC_PLAY_GROUP, WxLiteral(u8"再生"));
    auto* countRow = new wxBoxSizer(wxHORIZONTAL);
    countRow->Add(new wxStaticText(this, IDC_PLAY_COUNT_LABEL, WxLiteral(u8"再生回数(&E):")), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    countRow->Add(m_playCount, 0, wxALIGN_CENTER_VERTICAL);
    countRow->Add(m_playCountSpin, 0, wxALIGN_CENTER_VERTICAL);
    playGroup->Add(m_playForever, 0, wxALL, gap);
    playGroup->Add(countRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    playGroup->Add(m_autoPlay, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    wxStaticBoxSizer* displayGroup = MakeIdGroup(IDC_DISPLAY_GROUP, WxLiteral(u8"表示形式"));
    for (wxRadioButton* radio : m_display) displayGroup->Add(radio, 0, wxLEFT | wxRIGHT | wxTOP, gap);
    wxStaticBoxSizer* imageGroup = MakeIdGroup(IDC_IMAGE_GROUP, WxLiteral(u8"画像ファイル(&G)"));
    imageGroup->Add(FileRow(), 0, wxEXPAND | wxALL, gap);
    imageGroup->Add(SizeGroupControls());

    wxSizer* group = MakeGroup(WxLiteral(u8"音声"));
    group->Add(new wxStaticText(this, wxID_ANY, WxLiteral(u8"音声ファイル(F):")), 0, wxLEFT | wxRIGHT | wxTOP, gap);
    group->Add(soundRow, 0, wxEXPAND | wxALL, gap);
    // The inherited local-file box sits with the sound here, and its tooltip below speaks of the
    // sound file, not of the picture.
    group->Add(m_local, 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    group->Add(playGroup, 0, wxEXPAND | wxALL, gap);
    group->Add(displayGroup, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    group->Add(imageGroup, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxALL, DluWidth(7));
    SetSizer(top);

    m_soundBrowse->SetToolTip(WxLiteral(u8"音声ファイルを参照するダイアログ ボックスを表示します。"));
    m_local->SetToolTip(WxLiteral(u8"チェックすると音声ファイルをHTML出力先へコピーしません。"));
    m_playForever->SetToolTip(WxLiteral(u8"チェックすると音声を無限に再生します。"));
    m_playCount->SetToolTip(WxLiteral(u8"この位置に音声の再生回数を入力してください。"));
    m_autoPlay->SetToolTip(WxLiteral(u8"チェックすると音声を自動的に再生します。"));
    m_browse->SetToolTip(WxLiteral(u8"画像ファイルを参照するダイアログ ボックスを表示します。"));
    SizeGivenCheck()->SetToolTip(WxLiteral(u8"チェックすると画像を指定サイズで表示します。"));
    WidthPxEdit()->SetToolTip(WxLiteral(u8"この位置に画像の幅をピクセル単位で入力してください。"));
    HeightPxEdit()->SetToolTip(WxLiteral(u8"この位置に画像の高さをピクセル単位で入力してください。"));
    KeepAspectCheck()->SetToolTip(WxLiteral(u8"チェックすると画像の縦横の比率を保持します。"));
    PixelsRadio()->SetToolTip(WxLiteral(u8"画像のサイズをピクセル単位で指定します。"));
    PercentRadio()->SetToolTip(WxLiteral(u8"画像のサイズをパーセントで指定します。"));
    WidthPercentEdit()->SetToolTip(WxLiteral(u8"この位置に画像の幅をパーセントで入力してください。"));
    HeightPercentEdit()->SetToolTip(WxLiteral(u8"この位置に画像の高さをパーセントで入力してください。"));

    m_sound->Bind(wxEVT_TEXT, &CQuestionSoundForm::OnChangeSoundPath, this);
    m_soundBrowse->Bind(wxEVT_BUTTON, &CQuestionSoundForm::OnBrowseSound, this);
    m_playForever->Bind(wxEVT_CHECKBOX, &CQuestionSoundForm::OnPlayForever, this);
    m_playCount->Bind(wxEVT_TEXT, &CQuestionSoundForm::OnChangePlayCount, this);
    m_autoPlay->Bind(wxEVT_CHECKBOX, &CQuestionSoundForm::OnAutoPlay, this);
}

void CQuestionSoundForm::OnInitialUpdate() {
    if (!BeginInitialUpdate()) return;
    const SoundRecord record = GetRecord();
    // A stored kind outside 0 to 3 selects no radio.
    if (record.Display >= 0 && record.Display < 4) m_display[record.Display]->SetValue(true);
    PutEditText(*m_sound, record.Path.str());
    UpdateFileToolTip(*m_sound, record.Path.str(), SOUND_HINT);
    m_playForever->SetValue(record.PlayForever != 0);
    PutEditText(*m_playCount, std::to_string(record.PlayCount));
    m_autoPlay->SetValue(record.AutoPlay != 0);
    // The count and its spin are locked while endless playing is set, but the stored count is
    // still shown. OnPlayForever repeats this rule after each click.
    m_playCount->Enable(record.PlayForever == 0);
    m_playCountSpin->Enable(record.PlayForever == 0);
    FillFileAndSize(record.ImagePath.str(), record.FileIsLocal, record.ImageSize);
    EnableSizeControls();
    SyncLineBreak(record.LineBreakAfter);
    SyncAlign(record.Align);
    if (App().m_nTargetBrowser != BROWSER_IE) {
        for (const int id : {1393, 1063, 1328, 1018, 1019, 1033, 1394, 1163, 1164, 1166, 1165, 1156, 1028, 1029, 1020,
                             1023, 1395, 1177, 1178, 1388, 1045, 1046, 1048, 1049, 1396, 1021, 1022, 1024, 1025}) {
            // FindWindow returns null for an id that is not on the form, so such ids in the list
            // are skipped.
            if (wxWindow* control = FindWindow(id)) control->Hide();
        }
    }
    EndInitialUpdate();
}

// Extends the base rule: the picture's path edit and browse button follow the display kind as
// well. The qualified call then leaves the size controls to the base and avoids calling this
// method again.
void CQuestionSoundForm::EnableSizeControls() {
    const bool picture = SizedFileShown();
    m_file->Enable(picture);
    m_browse->Enable(picture);
    CMediaFormView::EnableSizeControls();
}

void CQuestionSoundForm::SetDisplayKind(std::int32_t kind) {
    if (m_bUpdating != 0) return;
    SoundRecord record = GetRecord();
    record.Display = kind;
    // Stored first, because EnableSizeControls reads the kind back from the document. In the other
    // order the picture controls would follow the previous choice.
    StoreRecord(record);
    EnableSizeControls();
    UpdatePreviewNow();
}

// Runs for typed text and also for paths set by TakeChosenSound or a drop on the sound edit, so
// the path is stored in this one place.
void CQuestionSoundForm::OnChangeSoundPath(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const std::string path = TakeEditText(*m_sound, RECORD_PATH_SIZE);
    SoundRecord record = GetRecord();
    record.Path = path;
    StoreRecord(record);
    UpdateFileToolTip(*m_sound, path, SOUND_HINT);
    SchedulePreview();
}

void CQuestionSoundForm::OnBrowseSound(wxCommandEvent&) {
    std::string chosen;
    // When no file is chosen, neither the folder nor the edit changes.
    if (BrowseForFile(SoundBrowseSpec(), s_strSoundFolder, m_sound->GetValue(), chosen)) TakeChosenSound(chosen);
}

// There is no store here: SetValue raises the text event, and OnChangeSoundPath has stored the
// path by the time the preview is updated.
void CQuestionSoundForm::TakeChosenSound(const std::string& path) {
    s_strSoundFolder = CKXAuthorApp::GetFolderPart(path);
    m_sound->SetValue(ToWx(path));
    UpdatePreviewNow();
}

// Only the flag is changed. PlayCount keeps its value, so the earlier count is there again when
// endless playing is switched off.
void CQuestionSoundForm::OnPlayForever(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    SoundRecord record = GetRecord();
    record.PlayForever = m_playForever->GetValue() ? 1 : 0;
    StoreRecord(record);
    m_playCount->Enable(record.PlayForever == 0);
    m_playCountSpin->Enable(record.PlayForever == 0);
    UpdatePreviewNow();
}

void CQuestionSoundForm::OnChangePlayCount(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    if (SoundPlayCountNeedsReset(FromWx(m_playCount->GetValue()))) {
        // Put to 1 at once; that change stores the 1.
        m_playCount->SetValue("1");
        // With the 1 selected, the next digit replaces it: typing 5 gives 5, not 15.
        m_playCount->SelectAll();
        m_playCount->ShowPosition(0);
        // The nested change event has already done the storing, so the refused text must not go on
        // to the code below.
        return;
    }
    SoundRecord record = GetRecord();
    record.PlayCount = ParseTypedNumber(FromWx(m_playCount->GetValue()));
    StoreRecord(record);
    SchedulePreview();
}

void CQuestionSoundForm::OnAutoPlay(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    SoundRecord record = GetRecord();
    record.AutoPlay = m_autoPlay->GetValue() ? 1 : 0;
    StoreRecord(record);
    UpdatePreviewNow();
}

// The dropped file goes into one of the two path edits, and the text event of that edit takes it
// from there. The kind of file decides first; the mouse position counts only when that leaves the
// choice open.
void CQuestionSoundForm::OnFormFileDropped() {
    const std::string path = App().GetInsertFilePath();
    bool toSound = false;
    switch (SoundDropTargetOf(path)) {
        case SoundDropTarget::Sound: toSound = true; break;
        case SoundDropTarget::Picture: toSound = false; break;
        case SoundDropTarget::NearerEdit:
            // Screen coordinates are used for all three values, so the pointer and the tops of
            // both edits can be compared directly.
            toSound = DropGoesToSoundEdit(wxGetMousePosition().y, m_sound->GetScreenPosition().y,
                                          m_file->GetScreenPosition().y);
            break;
    }
    (toSound ? m_sound : m_file)->SetValue(ToWx(path));
}

// Answers from the stored record and not from the radio buttons, so a new kind counts only once
// StoreRecord has run.
bool CQuestionSoundForm::SizedFileShown() const { return GetRecord().Display == SOUND_DISPLAY_IMAGE; }

}  // namespace kx
