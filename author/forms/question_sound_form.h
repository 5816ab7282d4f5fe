// The property form of a sound: its file, how it plays, and what the page shows for it.
#pragma once

#include "forms/media_record_form.h"

namespace kx {

/// The sound form (dialog 198): the sound file 1161 with its browse button 1162, the local box
/// (for the sound and its picture), the play group (without end 1063, count 1018 kept at 1 to
/// 999, automatic start 1033), what the page shows (control panel, icon, nothing, or a picture:
/// radios 1163, 1164, 1166, 1165) and the picture 1028 with its browse button 1029 and size
/// group, which only the picture display enables. For Netscape only the sound file remains.
class CQuestionSoundForm : public CMediaRecordForm<SoundRecord> {
public:
    static constexpr int IDD = 198;
    static constexpr int IDC_SOUND_FILE = 1161;
    static constexpr int IDC_SOUND_BROWSE = 1162;
    static constexpr int IDC_PLAY_GROUP = 1393;
    static constexpr int IDC_PLAY_FOREVER = 1063;
    static constexpr int IDC_PLAY_COUNT_LABEL = 1328;
    static constexpr int IDC_PLAY_COUNT = 1018;
    static constexpr int IDC_PLAY_COUNT_SPIN = 1019;
    static constexpr int IDC_AUTO_PLAY = 1033;
    static constexpr int IDC_DISPLAY_GROUP = 1394;
    static constexpr int IDC_IMAGE_GROUP = 1156;
    static constexpr int IDC_IMAGE_FILE = 1028;
    static constexpr int IDC_IMAGE_BROWSE = 1029;
    /// The radio of each display kind (SoundDisplay 0 to 3).
    static constexpr int IDC_DISPLAY[4] = {1163, 1164, 1166, 1165};

    CQuestionSoundForm(wxWindow* parent, CKXAuthorDoc& doc);
    void OnInitialUpdate() override;

    [[nodiscard]] wxTextCtrl* SoundEdit() const { return m_sound; }
    [[nodiscard]] CNumberEdit* PlayCountEdit() const { return m_playCount; }
    [[nodiscard]] wxCheckBox* PlayForeverCheck() const { return m_playForever; }
    [[nodiscard]] wxCheckBox* AutoPlayCheck() const { return m_autoPlay; }
    [[nodiscard]] wxRadioButton* DisplayRadio(int kind) const { return m_display[kind]; }

    /// A sound chosen in its browse dialog: its folder remembered, its path into the sound edit,
    /// and the preview rewritten at once.
    void TakeChosenSound(const std::string& path);
    /// The display kind as a click on its radio.
    void SetDisplayKind(std::int32_t kind);

    static std::string s_strSoundFolder;
    static std::string s_strImageFolder;

private:
    void OnChangeSoundPath(wxCommandEvent& event);
    void OnBrowseSound(wxCommandEvent& event);
    void OnPlayForever(wxCommandEvent& event);
    void OnChangePlayCount(wxCommandEvent& event);
    void OnAutoPlay(wxCommandEvent& event);
    /// The picture controls: the picture's edit and browse button only for the picture display,
    /// then the size group's rule.
    void EnableSizeControls() override;
    void OnFormFileDropped() override;
    [[nodiscard]] bool SizedFileShown() const override;
    [[nodiscard]] bool SizedFileIsPicture() const override { return true; }

    wxTextCtrl* m_sound = nullptr;
    wxButton* m_soundBrowse = nullptr;
    wxCheckBox* m_playForever = nullptr;
    CNumberEdit* m_playCount = nullptr;
    wxSpinButton* m_playCountSpin = nullptr;
    wxCheckBox* m_autoPlay = nullptr;
    wxRadioButton* m_display[4] = {};
};

}  // namespace kx
