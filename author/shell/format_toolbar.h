// The controls of the format toolbar: the paragraph-style and font-size combos and the colour
// sample of the current text colour.
#pragma once

#include <wx/choice.h>
#include <wx/font.h>

#include <cstdint>
#include <span>

class wxToolBar;

namespace kx {

class CKXAuthorApp;
class KXMessageEvent;

/// A drop-down list whose entry i stands for command table[i]. Choosing an entry sends its
/// command to the main window; the select message shows a command (one outside the table
/// clears the selection) and the enable message enables or disables the list.
class CCommandComboBox : public wxChoice {
public:
    CCommandComboBox(wxWindow* parent, int id, std::span<const std::int32_t> table,
                     std::uint32_t selectMessage, std::uint32_t enableMessage);

    /// Shows command as the selection; a command outside the table clears it.
    void SelectCommand(int command);
    /// The command of the selected entry; 0 when none is selected.
    [[nodiscard]] int SelectedCommand() const;

private:
    void OnChoice(wxCommandEvent& event);
    void OnSelectMessage(KXMessageEvent& event);
    void OnEnableMessage(KXMessageEvent& event);

    std::span<const std::int32_t> m_table;
};

/// The style combo: the four headings (WM_KX_SELECT_STYLE, WM_KX_ENABLE_STYLE).
class CStyleComboBox : public CCommandComboBox {
public:
    static constexpr int ID = 101;
    explicit CStyleComboBox(wxWindow* parent);
};

/// The size combo: the eight font sizes (WM_KX_SELECT_SIZE, WM_KX_ENABLE_SIZE). Its control id
/// of old, 32877, lies beyond the window ids wx allows, so the combo takes a free one.
class CFontSizeComboBox : public CCommandComboBox {
public:
    explicit CFontSizeComboBox(wxWindow* parent);
};

/// Paints the application's current text colour, framed in its inverse, whether or not the
/// colour is switched on (a free window id: its id of old, 0xFFFF, is not a wx window id).
class CColorSampleStatic : public wxControl {
public:
    CColorSampleStatic(wxWindow* parent, const CKXAuthorApp& app);

private:
    void OnPaint(wxPaintEvent& event);
    const CKXAuthorApp& m_app;
};

/// The controls put on the format toolbar.
struct CFormatToolBar {
    CStyleComboBox* style = nullptr;
    CFontSizeComboBox* size = nullptr;
    CColorSampleStatic* sample = nullptr;
    wxFont m_font;
};

/// Puts the two combos in front of the format toolbar's buttons and the colour sample after
/// the colour button; false when a control could not be placed.
[[nodiscard]] bool AddFormatToolBarControls(wxToolBar& bar, const CKXAuthorApp& app, CFormatToolBar& controls);

/// A COLORREF (red in the low byte) as a wx colour, and back.
[[nodiscard]] wxColour ColourFromRef(std::uint32_t colorRef);
[[nodiscard]] std::uint32_t RefFromColour(const wxColour& colour);

}  // namespace kx
