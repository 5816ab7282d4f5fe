// The property form of a movie: its file, size and how it plays.
#pragma once

#include "forms/media_record_form.h"

namespace kx {

/// The movie form (dialog 170): the movie file 1058 with its browse button 1059, the local box,
/// the size group (only AVI movies have a readable size), and the play group: without end
/// (1063, which greys the count), the play count 1018 (0 to 999) and the control panel 1160. The
/// play group is hidden for Netscape.
class CQuestionAnimationForm : public CMediaRecordForm<AnimationRecord> {
public:
    static constexpr int IDD = 170;
    static constexpr int IDC_FILE = 1058;
    static constexpr int IDC_BROWSE = 1059;
    static constexpr int IDC_PLAY_GROUP = 1393;
    static constexpr int IDC_PLAY_FOREVER = 1063;
    static constexpr int IDC_PLAY_COUNT_LABEL = 1328;
    static constexpr int IDC_PLAY_COUNT = 1018;
    static constexpr int IDC_PLAY_COUNT_SPIN = 1019;
    static constexpr int IDC_CONTROL_PANEL = 1160;

    CQuestionAnimationForm(wxWindow* parent, CKXAuthorDoc& doc);
    void OnInitialUpdate() override;

    [[nodiscard]] wxCheckBox* PlayForeverCheck() const { return m_playForever; }
    [[nodiscard]] CNumberEdit* PlayCountEdit() const { return m_playCount; }
    [[nodiscard]] wxSpinButton* PlayCountSpin() const { return m_playCountSpin; }
    [[nodiscard]] wxCheckBox* ControlPanelCheck() const { return m_controlPanel; }

    /// Where the movie dialog opens; the folder of the last movie chosen in any movie form.
    static std::string s_strBrowseFolder;

private:
    void OnPlayForever(wxCommandEvent& event);
    void OnChangePlayCount(wxCommandEvent& event);
    void OnShowControlPanel(wxCommandEvent& event);

    wxCheckBox* m_playForever = nullptr;
    CNumberEdit* m_playCount = nullptr;
    wxSpinButton* m_playCountSpin = nullptr;
    wxCheckBox* m_controlPanel = nullptr;
};

}  // namespace kx
