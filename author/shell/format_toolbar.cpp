/*
 * Links the format toolbar's combos to the main window by messages in both directions. A chosen
 * entry is turned into a command through the combo's table and sent to the top-level window as
 * WM_COMMAND; select and enable messages come back and set what the combo shows, without sending a
 * command again. The entry texts must therefore keep the order of the command tables. The colour
 * sample takes no message: it reads the application's colour whenever it is painted.
 */
#include "shell/format_toolbar.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <iterator>

#include "constants/kx_constants.h"
#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "shell/command_ids.h"
#include "shell/kx_message_event.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

constexpr int STYLE_COMBO_WIDTH = 64;
constexpr int SIZE_COMBO_WIDTH = 96;
constexpr int COLOR_SAMPLE_WIDTH = 32;

// Entry i must be the text for HEADING_COMMANDS[i]; a text added or moved here needs the same
// change in the table.
wxArrayString StyleEntries() {
    wxArrayString entries;
    for (const char8_t* text : {u8"標準", u8"見出し1", u8"見出し2", u8"見出し3"}) entries.Add(WxLiteral(text));
    return entries;
}

// In the order of FONT_SIZE_COMMANDS: entry 4 reads 14 points and stands for
// FONT_SIZE_COMMANDS[4]. The points are only text here.
wxArrayString SizeEntries() {
    wxArrayString entries;
    for (const char8_t* text : {u8"標準", u8"1 ( 8 ポイント)", u8"2 (10 ポイント)", u8"3 (12 ポイント)",
                                u8"4 (14 ポイント)", u8"5 (18 ポイント)", u8"6 (24 ポイント)", u8"7 (36 ポイント)"}) {
        entries.Add(WxLiteral(text));
    }
    return entries;
}

}  // namespace

// The table is kept as a span, not copied, so it must outlive the combo. Both messages arrive as
// KX_EVT_MESSAGE and are told apart by the event id, so each combo answers only its own pair.
CCommandComboBox::CCommandComboBox(wxWindow* parent, int id, std::span<const std::int32_t> table,
                                   std::uint32_t selectMessage, std::uint32_t enableMessage)
    : wxChoice(parent, id), m_table(table) {
    Bind(wxEVT_CHOICE, &CCommandComboBox::OnChoice, this);
    Bind(KX_EVT_MESSAGE, &CCommandComboBox::OnSelectMessage, this, static_cast<int>(selectMessage));
    Bind(KX_EVT_MESSAGE, &CCommandComboBox::OnEnableMessage, this, static_cast<int>(enableMessage));
}

// SetSelection raises no wxEVT_CHOICE, so showing a command doesn't send it to the main window
// again.
void CCommandComboBox::SelectCommand(int command) {
    const auto it = std::find(m_table.begin(), m_table.end(), command);
    SetSelection(it == m_table.end() ? wxNOT_FOUND : static_cast<int>(std::distance(m_table.begin(), it)));
}

// An entry beyond the end of the table also gives 0, which OnChoice takes as nothing to send.
int CCommandComboBox::SelectedCommand() const {
    const int index = GetSelection();
    return index >= 0 && static_cast<std::size_t>(index) < m_table.size() ? m_table[index] : 0;
}

void CCommandComboBox::OnChoice(wxCommandEvent&) {
    const int command = SelectedCommand();
    if (command == 0) return;
    if (wxWindow* frame = wxGetTopLevelParent(this)) {
        SendKXMessage(*frame->GetEventHandler(), WM_COMMAND, static_cast<std::uintptr_t>(command), 0);
    }
}

void CCommandComboBox::OnSelectMessage(KXMessageEvent& event) {
    SelectCommand(static_cast<int>(event.GetWParam()));
    event.SetResult(0);
}

void CCommandComboBox::OnEnableMessage(KXMessageEvent& event) {
    const bool enable = event.GetWParam() != 0;
    if (IsEnabled() != enable) Enable(enable);
    event.SetResult(0);
}

CStyleComboBox::CStyleComboBox(wxWindow* parent)
    : CCommandComboBox(parent, ID, HEADING_COMMANDS, WM_KX_SELECT_STYLE, WM_KX_ENABLE_STYLE) {
    Append(StyleEntries());
    SetMinSize(wxSize(STYLE_COMBO_WIDTH, -1));
}

CFontSizeComboBox::CFontSizeComboBox(wxWindow* parent)
    : CCommandComboBox(parent, wxID_ANY, FONT_SIZE_COMMANDS, WM_KX_SELECT_SIZE, WM_KX_ENABLE_SIZE) {
    Append(SizeEntries());
    SetMinSize(wxSize(SIZE_COMBO_WIDTH, -1));
}

CColorSampleStatic::CColorSampleStatic(wxWindow* parent, const CKXAuthorApp& app)
    : wxControl(parent, wxID_ANY, wxDefaultPosition, wxSize(COLOR_SAMPLE_WIDTH, 16), wxBORDER_NONE), m_app(app) {
    // With this style wx doesn't erase the background, so OnPaint has to cover the whole client
    // area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CColorSampleStatic::OnPaint, this);
}

void CColorSampleStatic::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetPen(wxPen(face));
    dc.SetBrush(wxBrush(face));
    const wxRect client = GetClientRect();
    dc.DrawRectangle(client);
    // The mask drops the byte above the three colours. The frame is the inverse: 0x0000FF (red)
    // gets 0xFFFF00 (cyan), so it stands out from the fill.
    const std::uint32_t colour = static_cast<std::uint32_t>(m_app.m_crColor) & 0xFFFFFF;
    dc.SetPen(wxPen(ColourFromRef(colour ^ 0xFFFFFF), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(ColourFromRef(colour)));
    dc.DrawRectangle(wxRect(client).Deflate(2));
}

bool AddFormatToolBarControls(wxToolBar& bar, const CKXAuthorApp& app, CFormatToolBar& controls) {
    controls.m_font = wxFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_SWISS).FaceName(ToWx(UI_FONT_FACE)));
    controls.style = new CStyleComboBox(&bar);
    controls.size = new CFontSizeComboBox(&bar);
    controls.style->SetFont(controls.m_font);
    controls.size->SetFont(controls.m_font);
    controls.sample = new CColorSampleStatic(&bar, app);
    const int colourButton = bar.GetToolPos(ID_FORMAT_COLOR);
    if (colourButton == wxNOT_FOUND) return false;
    // The sample goes in first, while colourButton still holds: with the button at 5 it lands at
    // 6, and the two inserts at 0 then push it to 8. Size goes in before style, so style ends up
    // leftmost.
    if (bar.InsertControl(static_cast<std::size_t>(colourButton) + 1, controls.sample) == nullptr ||
        bar.InsertControl(0, controls.size) == nullptr || bar.InsertControl(0, controls.style) == nullptr) {
        return false;
    }
    return bar.Realize();
}

// 0x336699 gives red 0x99, green 0x66 and blue 0x33; a fourth byte is ignored.
wxColour ColourFromRef(std::uint32_t colorRef) {
    return wxColour(static_cast<unsigned char>(colorRef & 0xFF), static_cast<unsigned char>((colorRef >> 8) & 0xFF),
                    static_cast<unsigned char>((colorRef >> 16) & 0xFF));
}

std::uint32_t RefFromColour(const wxColour& colour) {
    return static_cast<std::uint32_t>(colour.Red()) | (static_cast<std::uint32_t>(colour.Green()) << 8) |
           (static_cast<std::uint32_t>(colour.Blue()) << 16);
}

}  // namespace kx
