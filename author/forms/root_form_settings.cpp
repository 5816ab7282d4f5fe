// The material form's settings by group: scoring and completion, page appearance, P2P.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "gui/file_dialog_folder.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "document/picture_refusal.h"
#include "forms/folder_path_edit.h"
#include "forms/form_rules.h"
#include "forms/root_form_rules.h"
#include "forms/root_name_form.h"
#include "shell/cp932_checks_wx.h"
#include "shell/format_toolbar.h"
#include "shell/number_edit.h"
#include "shell/shell_utilities_wx.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

// Kept as UTF-8 and converted by Cp932Literal each time the tooltip is set.
constexpr const char8_t* IMAGE_PROMPT = u8"この位置に画像ファイルを入力してください。";

}  // namespace

// ---- Filling ------------------------------------------------------------------------------------

void CRootNameForm::FillScoring(const RootRecord& record) {
    // Set before EnableBorderControls runs below, because that method reads this box and not the
    // record to decide on the middle controls.
    Check(IDC_USE_BORDER_SCORE2)->SetValue(record.UseBorderScore2 != 0);
    PutNumber(IDC_PERFECT_SCORE, record.TotalScore);
    PutNumber(IDC_BORDER_SCORE2, record.BorderScore2);
    PutNumber(IDC_BORDER_SCORE1, record.BorderScore1);
    // An index outside a list leaves it without a selection.
    auto select = [this](int id, std::int32_t index) {
        List(id)->SetSelection(index >= 0 && index < static_cast<int>(List(id)->GetCount()) ? index : wxNOT_FOUND);
    };
    select(IDC_STATUS_BELOW_BORDER2, record.StatusBelowBorder2);
    select(IDC_STATUS_BORDER2, record.StatusBetweenBorders);
    select(IDC_STATUS_BORDER1, record.StatusAboveBorder1);
    EnableBorderControls(record.ScormEnabled == 1);
    // The sum below relies on the three repeat radio buttons having consecutive ids from
    // IDC_REPEAT_NONE. A stored value outside 0 to 2 leaves the buttons as they are.
    if (record.RepeatControl >= 0 && record.RepeatControl < 3) {
        Radio(IDC_REPEAT_NONE + record.RepeatControl)->SetValue(true);
    }

    Check(IDC_TIME_LIMIT)->SetValue(record.TimeLimitEnabled != 0);
    PutNumber(IDC_TIME_LIMIT_MINUTES, record.TimeLimitMinutes);
    PutNumber(IDC_TIME_LIMIT_SECONDS, record.TimeLimitSeconds);
    EnableControls({IDC_TIME_LIMIT_MINUTES, IDC_TIME_LIMIT_MINUTES_SPIN, IDC_TIME_LIMIT_SECONDS,
                    IDC_TIME_LIMIT_SECONDS_SPIN},
                   record.TimeLimitEnabled != 0);

    Check(IDC_SHOW_RESULTS)->SetValue(record.ShowResults != 0);
    Check(IDC_AUTO_SCORE)->SetValue(record.AutoScore != 0);
    EnableControls({IDC_PERFECT_SCORE, IDC_PERFECT_SCORE_SPIN}, record.AutoScore != 0);
    Check(IDC_SCORM)->SetValue(record.ScormEnabled != 0);
    // The table maps project types 0, 1 and 2 to their buttons, so these ids need not be
    // consecutive. Any other stored type sets no button.
    const int projectRadios[3] = {IDC_PROJECT_WBT_AUTO, IDC_PROJECT_WBT_MANUAL, IDC_PROJECT_STANDARD};
    if (record.ProjectType >= 0 && record.ProjectType < 3) Radio(projectRadios[record.ProjectType])->SetValue(true);
    EnableControls({IDC_PROJECT_WBT_AUTO, IDC_PROJECT_WBT_MANUAL, IDC_PROJECT_STANDARD}, record.ScormEnabled != 0);
}

void CRootNameForm::FillAppearance(const RootRecord& record) {
    Check(IDC_BACKGROUND_COLOR)->SetValue(record.BackgroundColorEnabled != 0);
    EnableControls({IDC_CHOOSE_COLOR, IDC_COLOR_SWATCH}, record.BackgroundColorEnabled != 0);
    // RepaintSwatch takes its colour from GetRecord and not from the parameter, so the record
    // being filled in must already be the current one for the two to agree.
    RepaintSwatch();
    Check(IDC_BACKGROUND_IMAGE)->SetValue(record.BackgroundImageEnabled != 0);
    PutEditText(*Edit(IDC_BACKGROUND_IMAGE_PATH), record.BackgroundImage.str());
    EnableControls({IDC_BACKGROUND_IMAGE_PATH, IDC_BROWSE_IMAGE}, record.BackgroundImageEnabled != 0);
    Check(IDC_PAGE_EFFECT)->SetValue(record.PageEffectEnabled != 0);
    PutNumber(IDC_PAGE_EFFECT_SECONDS, record.PageEffectSeconds);
    // A pattern outside the known range clears the selection instead of being passed to the list
    // as an index.
    List(IDC_PAGE_EFFECT_PATTERN)
        ->SetSelection(record.PageEffectPattern >= 0 && record.PageEffectPattern < PAGE_EFFECT_PATTERN_COUNT
                           ? record.PageEffectPattern
                           : wxNOT_FOUND);
    EnableControls({IDC_PAGE_EFFECT_SECONDS, IDC_PAGE_EFFECT_SECONDS_SPIN, IDC_PAGE_EFFECT_PATTERN},
                   record.PageEffectEnabled != 0);
}

void CRootNameForm::FillP2P(const RootRecord& record) {
    Check(IDC_NEXT_MATERIAL)->SetValue(record.NextMaterialEnabled != 0);
    PutEditText(*m_nextMaterial, record.NextMaterial.str());
    EnableControls({IDC_NEXT_MATERIAL_PATH, IDC_BROWSE_NEXT_MATERIAL}, record.NextMaterialEnabled != 0);
    // Only the edit gets the padded text; the record passed in is const and keeps its id as
    // stored, so merely showing a material does not rewrite "42" as "00042".
    PutEditText(*Edit(IDC_MATERIAL_ID), MaterialIdShown(record.MaterialId.str()));
    Check(IDC_EDIT_MATERIAL_ID)->SetValue(false);  // every new form starts with the id locked
    EnableControls({IDC_MATERIAL_ID}, false);
    Check(IDC_ALLOW_RERUN)->SetValue(record.AllowRerun != 0);
    Check(IDC_NO_AUTO_COMPLETE)->SetValue(record.DisableAutoComplete != 0);
    Check(IDC_USER_NAME_PREFIX_ON)->SetValue(record.UseUserNamePrefix != 0);
    PutEditText(*Edit(IDC_USER_NAME_PREFIX), record.UserNamePrefix.str());
    EnableControls({IDC_USER_NAME_PREFIX}, record.UseUserNamePrefix != 0);
}

// ---- Scoring and completion ---------------------------------------------------------------------

void CRootNameForm::EnableBorderControls(bool enable) {
    // The second condition comes from the box on the form, so callers must have brought the box up
    // to date. With SCORM on and the box clear, border score 1 and the outer lists are enabled
    // while border score 2, its spin and the middle list are disabled.
    const BorderEnabling enabling = BorderEnablingOf(enable, IsChecked(IDC_USE_BORDER_SCORE2));
    EnableControls({IDC_BORDER_SCORE1, IDC_BORDER_SCORE1_SPIN, IDC_STATUS_BORDER1, IDC_USE_BORDER_SCORE2,
                    IDC_STATUS_BELOW_BORDER2},
                   enabling.outer);
    EnableControls({IDC_BORDER_SCORE2, IDC_BORDER_SCORE2_SPIN, IDC_STATUS_BORDER2}, enabling.middle);
}

// Stores the typed border score 1 and, while the box of border score 2 is clear, gives both scores
// the same value. Typing 70 then stores 70 twice; with the box ticked only BorderScore1 changes.
// OnUseBorderScore2 also calls this, which works because the number is read from the edit and not
// from the event.
void CRootNameForm::OnChangeBorderScore1(wxCommandEvent&) {
    // While m_bUpdating is nonzero the handler leaves before storing, so text put into the edit
    // under that guard is not taken for the user's input. The other handlers that test it do so
    // for the same reason.
    if (m_bUpdating != 0) return;
    const wxString typed = Edit(IDC_BORDER_SCORE1)->GetValue();
    RootRecord record = GetRecord();
    record.BorderScore1 = ParseTypedNumber(FromWx(typed));
    if (!IsChecked(IDC_USE_BORDER_SCORE2)) {
        // Without the middle band border score 2 follows border score 1.
        record.BorderScore2 = record.BorderScore1;
        // Stored before the second edit is written, because SetValue raises a text event and a
        // handler reached by it must find both new scores in the record.
        SetRecord(record);
        Edit(IDC_BORDER_SCORE2)->SetValue(typed);
    }
    // With the box ticked this is the only store. With it clear, the local copy still holds both
    // new scores, so storing it again does not undo the step above.
    SetRecord(record);
    Doc().SetModifiedFlag(true);
}

void CRootNameForm::OnChangeBorderScore2(wxCommandEvent&) {
    const std::int32_t score = EditNumber(IDC_BORDER_SCORE2);
    StoreAndMarkModified([score](RootRecord& r) { r.BorderScore2 = score; });
}

void CRootNameForm::OnUseBorderScore2(wxCommandEvent& event) {
    if (m_bUpdating != 0) return;
    const bool on = IsChecked(IDC_USE_BORDER_SCORE2);
    RootRecord record = GetRecord();
    record.UseBorderScore2 = on ? 1 : 0;
    // Must come before the call to OnChangeBorderScore1, which fetches the record afresh and
    // writes it back whole; a flag not yet stored would be missing from that copy.
    SetRecord(record);
    // The box alone decides here, without asking for the SCORM state, because the box is itself
    // one of the outer controls that EnableBorderControls disables while SCORM is off.
    EnableControls({IDC_STATUS_BORDER2, IDC_BORDER_SCORE2, IDC_BORDER_SCORE2_SPIN}, on);
    OnChangeBorderScore1(event);  // clearing the box copies border score 1 at once
}

void CRootNameForm::OnTimeLimit(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const bool on = IsChecked(IDC_TIME_LIMIT);
    // Only the flag changes. The minutes and seconds stay in the record and in their disabled
    // edits, so ticking the box again brings the earlier limit back.
    StoreAndMarkModified([on](RootRecord& r) { r.TimeLimitEnabled = on ? 1 : 0; });
    EnableControls({IDC_TIME_LIMIT_MINUTES, IDC_TIME_LIMIT_MINUTES_SPIN, IDC_TIME_LIMIT_SECONDS,
                    IDC_TIME_LIMIT_SECONDS_SPIN},
                   on);
}

void CRootNameForm::OnUpdateTimeLimitMinutes(wxCommandEvent&) {
    // This handler applies no upper limit of its own, unlike the one for the seconds.
    const std::int32_t minutes = EditNumber(IDC_TIME_LIMIT_MINUTES);
    StoreAndMarkModified([minutes](RootRecord& r) { r.TimeLimitMinutes = minutes; });
}

void CRootNameForm::OnUpdateTimeLimitSeconds(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    // A true result ends the handler before its own store, so a typed 75 against the limit of 59
    // is not written to the record from here.
    if (PutBackAboveLimit(IDC_TIME_LIMIT_SECONDS, TIME_LIMIT_SECONDS_MAX)) return;
    const std::int32_t seconds = EditNumber(IDC_TIME_LIMIT_SECONDS);
    StoreAndMarkModified([seconds](RootRecord& r) { r.TimeLimitSeconds = seconds; });
}

void CRootNameForm::OnAutoScore(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const bool on = IsChecked(IDC_AUTO_SCORE);
    RootRecord record = GetRecord();
    record.AutoScore = on ? 1 : 0;
    // The flag is stored before the message is put together, so the document is asked for its
    // total and its open answers with the new setting in place.
    SetRecord(record);
    EnableControls({IDC_PERFECT_SCORE, IDC_PERFECT_SCORE_SPIN}, on);
    // The message carries the score total in its first value and the low 16 bits of the open
    // answer count in its second. A count of 65537 would therefore arrive as 1.
    SendMessageToFrame(WM_KX_SCORE_TOTAL_CHANGED, static_cast<std::uintptr_t>(Doc().GetScoreTotal()),
                       Doc().CountOpenScoreAnswers() & 0xFFFF);
    Doc().SetModifiedFlag(true);
}

void CRootNameForm::OnUpdatePerfectScore(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const std::int32_t score = EditNumber(IDC_PERFECT_SCORE);
    RootRecord record = GetRecord();
    record.TotalScore = score;
    SetRecord(record);
    // The typed score itself is sent as the total here, whereas OnAutoScore asks the document for
    // it.
    SendMessageToFrame(WM_KX_SCORE_TOTAL_CHANGED, static_cast<std::uintptr_t>(score),
                       Doc().CountOpenScoreAnswers() & 0xFFFF);
    Doc().SetModifiedFlag(true);
}

void CRootNameForm::OnScorm(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const bool on = IsChecked(IDC_SCORM);
    // The border values and the project type stay; only their controls follow the switch.
    EnableBorderControls(on);
    EnableControls({IDC_PROJECT_WBT_AUTO, IDC_PROJECT_WBT_MANUAL, IDC_PROJECT_STANDARD}, on);
    // The flag can be stored last because the steps above get the new switch state as an argument
    // and do not look it up in the record.
    StoreAndMarkModified([on](RootRecord& r) { r.ScormEnabled = on ? 1 : 0; });
}

// ---- Appearance ---------------------------------------------------------------------------------

void CRootNameForm::RepaintSwatch() {
    // The swatch shows the stored colour whether the colour is switched on or not.
    m_swatch->SetBackgroundColour(ColourFromRef(GetRecord().BackgroundColor));
    m_swatch->Refresh();
    // Refresh only marks the swatch as needing a repaint; Update carries it out at once instead of
    // leaving it to a later pass of the event loop.
    m_swatch->Update();
}

void CRootNameForm::OnBackgroundColor(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const bool on = IsChecked(IDC_BACKGROUND_COLOR);
    RootRecord record = GetRecord();
    record.BackgroundColorEnabled = on ? 1 : 0;
    // Stored ahead of the preview update so that the new flag is already in the record when the
    // preview is brought up to date.
    SetRecord(record);
    UpdatePreviewNow();
    EnableControls({IDC_CHOOSE_COLOR, IDC_COLOR_SWATCH}, on);
    RepaintSwatch();
}

// Opens the colour dialog with the stored colour and the application's custom colours, and after
// OK writes both back. The custom colours belong to the application, so they carry over to the
// next opening of the dialog, while the chosen colour goes into the record. BackgroundColorEnabled
// is left alone.
void CRootNameForm::OnChooseBackgroundColor(wxCommandEvent&) {
    wxColourData data;
    data.SetChooseFull(false);
    data.SetColour(ColourFromRef(GetRecord().BackgroundColor));
    for (int i = 0; i < CKXAuthorApp::CUSTOM_COLOR_COUNT; ++i) {
        data.SetCustomColour(i, ColourFromRef(App().m_customColors[static_cast<std::size_t>(i)]));
    }
    wxColourDialog dialog(nullptr, &data);
    if (dialog.ShowModal() != wxID_OK) return;  // nothing changes, not even the custom colours
    // This refers to data held inside the dialog, so it may be used only while the dialog object
    // exists.
    const wxColourData& chosen = dialog.GetColourData();
    for (int i = 0; i < CKXAuthorApp::CUSTOM_COLOR_COUNT; ++i) {
        const wxColour custom = chosen.GetCustomColour(i);
        // A slot for which the dialog returns no valid colour keeps the colour the application
        // already had.
        if (custom.IsOk()) App().m_customColors[static_cast<std::size_t>(i)] = RefFromColour(custom);
    }
    RootRecord record = GetRecord();
    record.BackgroundColor = RefFromColour(chosen.GetColour());
    SetRecord(record);
    UpdatePreviewNow();
    RepaintSwatch();
}

void CRootNameForm::OnSwatchDoubleClick(wxMouseEvent& event) {
    // The double click is a second way to the colour button and obeys its state: when the
    // background colour is off, the button is disabled and the double click opens nothing.
    if (wxWindow* button = FindWindow(IDC_CHOOSE_COLOR); button != nullptr && button->IsEnabled()) {
        wxCommandEvent choose(wxEVT_BUTTON, IDC_CHOOSE_COLOR);
        OnChooseBackgroundColor(choose);
    }
    // Skipped whether or not the dialog was opened, so that the usual handling of the mouse event
    // still takes place.
    event.Skip();
}

void CRootNameForm::OnBackgroundImage(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const bool on = IsChecked(IDC_BACKGROUND_IMAGE);
    RootRecord record = GetRecord();
    // Switching the image off keeps its path in the record, so switching it on again restores the
    // same picture.
    record.BackgroundImageEnabled = on ? 1 : 0;
    SetRecord(record);
    EnableControls({IDC_BACKGROUND_IMAGE_PATH, IDC_BROWSE_IMAGE}, on);
    UpdatePreviewNow();
}

// Stores the path in the edit unless the picture is refused. A run of typing steps remembers the
// path stored before its first letter, and a change that is not a typing step ends the run.
// Suppose "a" is stored and "b" and "c" are typed, each counting as a typing step: when "abc" is
// checked the record already holds "ab", so a refusal must go back to the remembered "a".
void CRootNameForm::OnChangeBackgroundImage(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    wxTextCtrl& edit = *Edit(IDC_BACKGROUND_IMAGE_PATH);
    const std::string path = TakeEditText(edit, RECORD_PATH_SIZE);
    // Letters typed one by one are taken as they come; the picture before the first of them is
    // what a refusal puts back.
    const std::string stored = GetRecord().BackgroundImage.str();
    // Both conditions are needed: the edit has the focus, and the step from the stored path to the
    // new one looks like typing. A path set by TakeChosenImage while the focus is elsewhere does
    // not count as typed.
    const bool typed = wxWindow::FindFocus() == &edit && IsTypingStep(stored, path);
    if (!typed) {
        m_bTypingBackground = false;
    } else if (!m_bTypingBackground) {
        // The flag makes the save below happen once in a run. Saving at every letter would replace
        // the earlier picture with the half-typed path that the record holds by then.
        m_bTypingBackground = true;
        m_strBackgroundBeforeTyping = stored;
    }
    // Checked before anything is stored, so the new path gets into the record only when the
    // picture is accepted.
    if (!PictureFitsOrTell(App().Host(), path)) {
        // Refused whichever way it came (chosen, dropped, typed): the record keeps its picture,
        // and the edit shows it again once this change has run its course. Typed, the record
        // took the letters before the last one: it gets back the picture it had before the typing.
        if (typed) {
            // The run ends here, but the remembered path must be kept, since the deferred step
            // below captures only this and reads the member when it runs.
            m_bTypingBackground = false;
            CallAfter([this] {
                RootRecord record = GetRecord();
                // If the very first letter is refused, the record still holds the earlier picture.
                // Storing and previewing are then skipped, and only the edit and its tooltip are
                // put back.
                if (record.BackgroundImage.str() != m_strBackgroundBeforeTyping) {
                    record.BackgroundImage = m_strBackgroundBeforeTyping;
                    SetRecord(record);
                    SchedulePreview();
                }
                PutEditText(*Edit(IDC_BACKGROUND_IMAGE_PATH), m_strBackgroundBeforeTyping);
                UpdateFileToolTip(Edit(IDC_BACKGROUND_IMAGE_PATH), m_strBackgroundBeforeTyping, Cp932Literal(IMAGE_PROMPT));
            });
        } else {
            CallAfter([this] { PutEditText(*Edit(IDC_BACKGROUND_IMAGE_PATH), GetRecord().BackgroundImage.str()); });
        }
        return;
    }
    RootRecord record = GetRecord();
    record.BackgroundImage = path;
    SetRecord(record);
    UpdateFileToolTip(&edit, path, Cp932Literal(IMAGE_PROMPT));
    SchedulePreview();
}

void CRootNameForm::OnBrowseBackgroundImage(wxCommandEvent&) {
    // The pictures folder is only the starting point. Once TakeChosenImage has noted the folder of
    // a chosen file, the next dialog opens there.
    if (s_strImageFolder.empty()) App().GetMyPicturesFolder(s_strImageFolder);
    wxFileDialog dialog(nullptr, WxLiteral(u8"背景画像ファイルを開く"), FileDialogFolder(ToWx(s_strImageFolder)),
                        FileDialogName(Edit(IDC_BACKGROUND_IMAGE_PATH)->GetValue()),
                        WxLiteral(u8"すべての画像ファイル (*.jpg,*.gif,*.bmp,*.png)|*.jpg;*.gif;*.bmp;*.png|"
                                  u8"JPEG ファイル (*.jp*)|*.jp*|GIF ファイル (*.gif)|*.gif|"
                                  u8"BMP ファイル (*.bmp,*dib)|*.bmp;*dib|PNG ファイル (*.png)|*.png|"
                                  u8"すべてのファイル (*.*)|*"),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return;
    // A path that code page 932 cannot hold would name another file: refused with a message.
    if (const std::optional<std::string> path = PathTextFromWx(dialog.GetPath(), this)) TakeChosenImage(*path);
}

// Remembers the folder and writes the path into the edit only. The text event raised by SetValue
// brings it to OnChangeBackgroundImage, which checks the picture and stores it. The folder is
// noted first, so it stays remembered even when the picture is then refused.
void CRootNameForm::TakeChosenImage(const std::string& path) {
    s_strImageFolder = CKXAuthorApp::GetFolderPart(path);
    Edit(IDC_BACKGROUND_IMAGE_PATH)->SetValue(ToWx(path));
}

void CRootNameForm::OnPageEffect(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const bool on = IsChecked(IDC_PAGE_EFFECT);
    // The seconds and the pattern are not touched, so they return unchanged when the effect is
    // switched on again.
    StoreAndMarkModified([on](RootRecord& r) { r.PageEffectEnabled = on ? 1 : 0; });
    EnableControls({IDC_PAGE_EFFECT_SECONDS, IDC_PAGE_EFFECT_SECONDS_SPIN, IDC_PAGE_EFFECT_PATTERN}, on);
}

// ---- P2P ----------------------------------------------------------------------------------------

void CRootNameForm::OnNextMaterial(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const bool on = IsChecked(IDC_NEXT_MATERIAL);
    StoreAndMarkModified([on](RootRecord& r) { r.NextMaterialEnabled = on ? 1 : 0; });
    EnableControls({IDC_NEXT_MATERIAL_PATH, IDC_BROWSE_NEXT_MATERIAL}, on);
}

void CRootNameForm::OnChangeNextMaterial(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const std::string path = TakeEditText(*m_nextMaterial, RECORD_PATH_SIZE);
    // Stored without a check that could refuse it, unlike the background image, so a next material
    // that does not exist yet can be entered.
    StoreAndMarkModified([&path](RootRecord& r) { r.NextMaterial = path; });
    UpdateFileToolTip(m_nextMaterial, path, NextMaterialPrompt());
}

void CRootNameForm::OnBrowseNextMaterial(wxCommandEvent&) {
    const std::string current = FromWx(m_nextMaterial->GetValue());
    // The folder is taken from the edit each time, replacing the one remembered from an earlier
    // choice. When the edit gives no folder, the default P2P folder is tried, and failing that the
    // name stays empty.
    s_strNextMaterialFolder = CKXAuthorApp::GetFolderPart(current);
    if (s_strNextMaterialFolder.empty()) {
        const std::string p2pFolder = App().GetP2PDefaultFolder();
        if (!p2pFolder.empty() && CKXAuthorApp::FileExists(p2pFolder)) s_strNextMaterialFolder = p2pFolder;
    }
    // The file need not exist yet.
    wxFileDialog dialog(nullptr, WxLiteral(u8"次に表示する HTML 教材の選択"),
                        FileDialogFolder(ToWx(s_strNextMaterialFolder)),
                        ToWx(CKXAuthorApp::GetFileName(current, false)),
                        WxLiteral(u8"Web ページ (*.htm,*.html)|*.htm;*.html|すべてのファイル (*.*)|*"), wxFD_OPEN);
    if (dialog.ShowModal() != wxID_OK) return;
    if (const std::optional<std::string> path = PathTextFromWx(dialog.GetPath(), this)) TakeChosenNextMaterial(*path);
}

void CRootNameForm::TakeChosenNextMaterial(const std::string& path) {
    s_strNextMaterialFolder = CKXAuthorApp::GetFolderPart(path);
    // The record is not written here; the text event raised by SetValue leads to
    // OnChangeNextMaterial, which stores the path and updates the tooltip.
    m_nextMaterial->SetValue(ToWx(path));
}

void CRootNameForm::OnEditMaterialId(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    EnableControls({IDC_MATERIAL_ID}, IsChecked(IDC_EDIT_MATERIAL_ID));  // nothing is stored
}

void CRootNameForm::OnChangeMaterialId(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    // Ends the handler before its own store when the number is too large, as with 40000 against
    // the limit of 32767.
    if (PutBackAboveLimit(IDC_MATERIAL_ID, MATERIAL_ID_MAX)) return;
    const std::string typed = FromWx(Edit(IDC_MATERIAL_ID)->GetValue());
    // A typed "42" is thus kept as "42", and the zeros appear when FillP2P next fills the edit.
    StoreAndMarkModified([&typed](RootRecord& r) { r.MaterialId = typed; });  // as typed, no zeros added
}

void CRootNameForm::OnUserNamePrefix(wxCommandEvent&) {
    if (m_bUpdating != 0) return;
    const bool on = IsChecked(IDC_USER_NAME_PREFIX_ON);
    // The prefix text itself stays in the record while the switch is off.
    StoreAndMarkModified([on](RootRecord& r) { r.UseUserNamePrefix = on ? 1 : 0; });
    EnableControls({IDC_USER_NAME_PREFIX}, on);
}

void CRootNameForm::OnInsertP2PFolder(wxCommandEvent& event) {
    // One handler serves more than one command: ID_EDIT_INSERT_P2P_DB_FOLDER takes the share
    // folder, and any other id takes the default folder.
    const std::string folder = event.GetId() == ID_EDIT_INSERT_P2P_DB_FOLDER ? App().GetP2PShareFolder()
                                                                              : App().GetP2PDefaultFolder();
    // Without a folder the edit and the record stay as they were, and the beep is the only answer
    // to the command.
    if (folder.empty()) {
        App().Host().Beep();
        return;
    }
    m_nextMaterial->InsertFolder(ToWx(folder));  // its handler stores the path
}

}  // namespace kx
