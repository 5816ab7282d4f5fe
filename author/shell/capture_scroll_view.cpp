/*
 * Keeps one selection rectangle, area 0, over a picture. Selecting all and clearing both go
 * through SetAreaRect, and OnAreaSet hands the stored rectangle to the listener, if one is set.
 */
#include "shell/capture_scroll_view.h"

#include <wx/dc.h>

#include "shell/wx_text.h"

namespace kx {

CCaptureScrollView::CCaptureScrollView(wxWindow* parent, wxWindowID id, const wxBitmap& picture,
                                       const wxPoint& position, const wxSize& size)
    : CAreaScrollView(parent, id, position, size) {
    SetPicture(picture);
}

void CCaptureScrollView::SelectAll() {
    // The listener first hears an empty rectangle, then the full one: {0, 0, 640, 480} for a 640
    // by 480 picture.
    ClearSelection();
    const wxSize size = GetImageSize();
    SetAreaRect(0, {0, 0, size.x, size.y});
}

void CCaptureScrollView::ClearSelection() {
    Refresh(false);
    Update();
    SetAreaRect(0, {});
}

void CCaptureScrollView::DrawAreaLabel(wxDC& dc, int, const AreaRect& area) {
    wxFont font = GetParent() != nullptr ? GetParent()->GetFont() : GetFont();
    font.SetStyle(wxFONTSTYLE_ITALIC);
    dc.SetFont(font);
    const wxString label = WxLiteral(u8"矩形領域");
    dc.SetTextForeground(*wxBLACK);
    // The black copy goes down first, one pixel right of and below the white one, so the label can
    // be read on light and dark pictures.
    dc.DrawText(label, area.left + 3, area.top + 5);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(label, area.left + 2, area.top + 4);
}

void CCaptureScrollView::OnAreaSet(int index) {
    if (index == 0 && m_listener) m_listener(GetAreaRect(0));
}

}  // namespace kx
