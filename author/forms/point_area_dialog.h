// The dialog "ポイント領域の設定": the click areas of a click answer drawn on the question's
// figure. The caller gives it the figure and the areas before the run and reads the areas back
// after "閉じる(&C)"; closing it otherwise keeps the caller's areas.
#pragma once

#include <wx/dialog.h>

#include <array>
#include <string>
#include <vector>

#include "document/app_state_types.h"

class wxRadioButton;

namespace kx {

class CBitmapScrollView;

class CPointAreaDlg : public wxDialog {
public:
    static constexpr int MAX_AREAS = 9;
    static constexpr int IDC_FIRST_AREA = 1124;  ///< 1124 .. 1132
    static constexpr int IDC_VIEW = 101;

    explicit CPointAreaDlg(wxWindow* parent);

    /// The figure file as a CP932 path text.
    void SetImagePath(const std::string& path) { m_strImagePath = path; }
    void SetCurrentArea(int index) { m_nCurrentArea = index; }
    /// n areas (at most nine), all empty.
    void SetAreaCount(int n);
    /// Area index; ignored at or above the area count.
    void SetArea(int index, const AreaRect& area);
    /// Area index; empty at or above the area count.
    [[nodiscard]] AreaRect GetArea(int index) const;
    [[nodiscard]] int GetAreaCount() const { return m_nAreaCount; }

    /// Builds the view over the figure, then runs the dialog.
    int ShowModal() override;

    [[nodiscard]] CBitmapScrollView* View() const { return m_pView; }
    [[nodiscard]] wxRadioButton* AreaButton(int i) const { return m_buttons[static_cast<std::size_t>(i)]; }

private:
    void OnInitDialog();
    void OnAreaButton(int index);
    void OnClose();

    CBitmapScrollView* m_pView = nullptr;
    int m_nCurrentArea = 0;
    int m_nAreaCount = 0;
    std::string m_strImagePath;
    std::vector<AreaRect> m_areas;
    std::array<wxRadioButton*, MAX_AREAS> m_buttons{};
    wxWindow* m_placeholder = nullptr;
};

}  // namespace kx
