// The property form of the material itself (the Root item): its title, target browser and the
// settings of the whole material.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "document/root_record.h"
#include "forms/chase_focus_form_view.h"

class wxButton;
class wxCheckBox;
class wxIdleEvent;
class wxComboBox;
class wxPanel;
class wxRadioButton;
class wxSpinButton;
class wxStaticBoxSizer;
class wxTextCtrl;

namespace kx {

class CFolderPathEdit;
class CNumberEdit;
class CTagEdit;

/// The material's form (dialog 158): the title, the target browser, the border scores with the
/// statuses of their bands and the control below border score 1, the time limit, the background
/// colour and image, the page effect, the results, the automatic scores, the SCORM functions with
/// the project type, and the P2P settings. Every change is written into the Root record at
/// once; a change of browser is first checked against the material and refused (the list goes
/// back, the Error Report lists the items) when items would not work. Texts that do not fit are
/// cut with the author told; numbers above their limit are put back to the limit after a beep.
class CRootNameForm : public CChaseFocusFormView {
public:
    static constexpr int IDD = 158;
    static constexpr int IDC_TITLE = 1003;
    static constexpr int IDC_TARGET_BROWSER = 1046;
    static constexpr int IDC_BORDER_SCORE1 = 1007;
    static constexpr int IDC_BORDER_SCORE1_SPIN = 1008;
    static constexpr int IDC_BORDER_SCORE2 = 1009;
    static constexpr int IDC_BORDER_SCORE2_SPIN = 1011;
    static constexpr int IDC_STATUS_BORDER1 = 1010;
    static constexpr int IDC_STATUS_BORDER2 = 1012;
    static constexpr int IDC_STATUS_BELOW_BORDER2 = 1013;
    static constexpr int IDC_USE_BORDER_SCORE2 = 1014;
    static constexpr int IDC_REPEAT_GROUP = 1343;
    static constexpr int IDC_REPEAT_NONE = 1340;
    static constexpr int IDC_REPEAT_FROM_START = 1341;
    static constexpr int IDC_REPEAT_WRONG_ONLY = 1342;
    static constexpr int IDC_TIME_LIMIT = 1015;
    static constexpr int IDC_TIME_LIMIT_MINUTES = 1016;
    static constexpr int IDC_TIME_LIMIT_MINUTES_SPIN = 1017;
    static constexpr int IDC_TIME_LIMIT_SECONDS = 1021;
    static constexpr int IDC_TIME_LIMIT_SECONDS_SPIN = 1023;
    static constexpr int IDC_BACKGROUND_COLOR = 1025;
    static constexpr int IDC_COLOR_SWATCH = 1035;
    static constexpr int IDC_CHOOSE_COLOR = 1026;
    static constexpr int IDC_BACKGROUND_IMAGE = 1027;
    static constexpr int IDC_BACKGROUND_IMAGE_PATH = 1028;
    static constexpr int IDC_BROWSE_IMAGE = 1029;
    static constexpr int IDC_PAGE_EFFECT = 1030;
    static constexpr int IDC_PAGE_EFFECT_SECONDS = 1018;
    static constexpr int IDC_PAGE_EFFECT_SECONDS_SPIN = 1019;
    static constexpr int IDC_PAGE_EFFECT_SECONDS_LABEL = 1378;
    static constexpr int IDC_PAGE_EFFECT_PATTERN = 1031;
    static constexpr int IDC_SHOW_RESULTS = 1032;
    static constexpr int IDC_AUTO_SCORE = 1033;
    static constexpr int IDC_PERFECT_SCORE = 1034;
    static constexpr int IDC_PERFECT_SCORE_SPIN = 1020;
    static constexpr int IDC_SCORM = 1036;
    static constexpr int IDC_PROJECT_WBT_AUTO = 1375;
    static constexpr int IDC_PROJECT_WBT_MANUAL = 1376;
    static constexpr int IDC_PROJECT_STANDARD = 1374;
    static constexpr int IDC_P2P_GROUP = 1377;
    static constexpr int IDC_NEXT_MATERIAL = 1037;
    static constexpr int IDC_NEXT_MATERIAL_PATH = 1038;
    static constexpr int IDC_BROWSE_NEXT_MATERIAL = 1039;
    static constexpr int IDC_EDIT_MATERIAL_ID = 1040;
    static constexpr int IDC_MATERIAL_ID = 1041;
    static constexpr int IDC_USER_NAME_PREFIX_ON = 1044;
    static constexpr int IDC_USER_NAME_PREFIX = 1043;
    static constexpr int IDC_RUN_FRAME = 1379;
    static constexpr int IDC_ALLOW_RERUN = 1042;
    static constexpr int IDC_NO_AUTO_COMPLETE = 1045;

    CRootNameForm(wxWindow* parent, CKXAuthorDoc& doc);
    void OnInitialUpdate() override;

    /// The folders the image and next-material dialogs open in, kept for the program's run.
    static inline std::string s_strImageFolder;
    static inline std::string s_strNextMaterialFolder;

    /// The colour chosen in the colour dialog (the swatch's double click and button 1026 open
    /// it): stored, the preview rewritten at once and the swatch repainted. Cancel changes
    /// nothing, not even the custom colours.
    void OnChooseBackgroundColor(wxCommandEvent& event);
    /// A file chosen in the background-image or next-material dialog: its folder is where the
    /// dialog opens next time, its path goes into the edit (whose handler stores it).
    void TakeChosenImage(const std::string& path);
    void TakeChosenNextMaterial(const std::string& path);

    [[nodiscard]] wxWindow* Control(int id) const { return FindWindow(id); }
    [[nodiscard]] wxTextCtrl* Edit(int id) const;
    [[nodiscard]] wxCheckBox* Check(int id) const;
    [[nodiscard]] wxComboBox* List(int id) const;
    [[nodiscard]] wxRadioButton* Radio(int id) const;
    [[nodiscard]] wxPanel* Swatch() const { return m_swatch; }

private:
    // ---- Layout (one function per group box) ----
    wxSizer* MakeTitleAndBrowserGroups();
    wxSizer* MakeBorderGroup();
    wxSizer* MakeTimeLimitGroup();
    wxSizer* MakeAppearanceGroup();
    wxSizer* MakeSettingsGroup();
    wxSizer* MakeP2PGroup();
    /// A digits-only edit of at most digits characters with its spin (0 to spinMax), the spin
    /// writing into the edit and following what is typed.
    CNumberEdit* MakeNumberEdit(int id, int spinId, unsigned digits, int spinMax, wxSizer* row);
    wxCheckBox* MakeCheck(int id, const char8_t* label, const char8_t* tip);
    wxComboBox* MakeList(int id, const char8_t* tip);
    void BindHandlers();

    // ---- The initial fill, by group ----
    void FillScoring(const RootRecord& record);
    void FillAppearance(const RootRecord& record);
    void FillP2P(const RootRecord& record);
    void HideForOtherBrowsers();

    [[nodiscard]] RootRecord GetRecord() const;
    void SetRecord(const RootRecord& record);
    /// Get, change one field, set, the document marked modified (the preview is not rewritten);
    /// nothing while the form writes its own controls.
    void StoreAndMarkModified(const std::function<void(RootRecord&)>& change);
    /// Writes text into an edit without running its handler.
    void PutNumber(int id, std::int32_t value);
    [[nodiscard]] std::int32_t EditNumber(int id) const;
    [[nodiscard]] bool IsChecked(int id) const;
    void EnableControls(std::initializer_list<int> ids, bool enable);
    /// A number above max: a beep, the edit shows max and keeps the focus (its handler then
    /// stores max); true when that happened.
    bool PutBackAboveLimit(int id, std::int32_t max);

    // ---- Title, browser, format, drop ----
    void OnChangeTitle(wxCommandEvent& event);
    void OnSelChangeTargetBrowser(wxCommandEvent& event);
    void OnTargetBrowserChanged(int browser);
    bool StoreFormatChange(FormatChange change) override;
    void OnFormFileDropped(wxCommandEvent& event);

    // ---- Scoring and completion ----
    void EnableBorderControls(bool enable);
    void OnChangeBorderScore1(wxCommandEvent& event);
    void OnChangeBorderScore2(wxCommandEvent& event);
    void OnUseBorderScore2(wxCommandEvent& event);
    void OnTimeLimit(wxCommandEvent& event);
    void OnUpdateTimeLimitMinutes(wxCommandEvent& event);
    void OnUpdateTimeLimitSeconds(wxCommandEvent& event);
    void OnAutoScore(wxCommandEvent& event);
    void OnUpdatePerfectScore(wxCommandEvent& event);
    void OnScorm(wxCommandEvent& event);

    // ---- Appearance ----
    void OnBackgroundColor(wxCommandEvent& event);
    void OnSwatchDoubleClick(wxMouseEvent& event);
    void RepaintSwatch();
    void OnBackgroundImage(wxCommandEvent& event);
    void OnChangeBackgroundImage(wxCommandEvent& event);
    void OnBrowseBackgroundImage(wxCommandEvent& event);
    void OnPageEffect(wxCommandEvent& event);

    // ---- P2P ----
    void OnNextMaterial(wxCommandEvent& event);
    void OnChangeNextMaterial(wxCommandEvent& event);
    void OnBrowseNextMaterial(wxCommandEvent& event);
    void OnEditMaterialId(wxCommandEvent& event);
    void OnChangeMaterialId(wxCommandEvent& event);
    void OnUserNamePrefix(wxCommandEvent& event);
    void OnInsertP2PFolder(wxCommandEvent& event);

    CTagEdit* m_title = nullptr;
    /// The author types into the background picture's box, which has kept the keyboard focus
    /// since the first letter; the record's picture before that letter.
    bool m_bTypingBackground = false;
    std::string m_strBackgroundBeforeTyping;
    wxPanel* m_swatch = nullptr;
    CFolderPathEdit* m_nextMaterial = nullptr;
    wxStaticBoxSizer* m_repeatGroup = nullptr;
    wxStaticBoxSizer* m_p2pGroup = nullptr;
    wxPanel* m_runFrame = nullptr;
};

}  // namespace kx
