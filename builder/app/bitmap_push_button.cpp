/*
 * Draws strips of four pictures and cuts such strips into the state pictures of a button. The
 * magenta that BuilderButtonStrip leaves around a picture turns transparent only when the caller
 * passes that colour to SetBitmap as the mask.
 */
#include "bitmap_push_button.h"

#include <wx/dcmemory.h>
#include <wx/image.h>

namespace kx::sb {
namespace {

constexpr int IMAGE_WIDTH = 17;
constexpr int IMAGE_HEIGHT = 16;

/// One picture: an arrow up or down, or three dots, in colour on magenta.
void DrawPicture(wxDC& dc, int x, int bitmapId, const wxColour& colour) {
    dc.SetBrush(wxBrush(colour));
    dc.SetPen(wxPen(colour));
    const int cx = x + IMAGE_WIDTH / 2;
    if (bitmapId == IDB_UP || bitmapId == IDB_DOWN) {
        const int dir = bitmapId == IDB_UP ? -1 : 1;
        // Up has its tip at y = 2 and its shaft from 8 to 12; down has its tip at 14 and its shaft
        // from 3 to 7.
        const wxPoint head[] = {{cx, 8 + 6 * dir}, {cx - 6, 8}, {cx + 6, 8}};
        dc.DrawPolygon(3, head);
        dc.DrawRectangle(cx - 2, dir < 0 ? 8 : 3, 5, 5);
    } else if (bitmapId == IDB_BROWSE) {
        for (int k = -1; k <= 1; ++k) dc.DrawRectangle(cx + 4 * k - 1, 10, 3, 3);
    } else {
        dc.DrawCircle(cx - 1, 7, 4);
        dc.DrawLine(cx + 2, 10, cx + 6, 14);
    }
}

}  // namespace

wxBitmap BuilderButtonStrip(int bitmapId) {
    wxBitmap strip(IMAGE_WIDTH * 4, IMAGE_HEIGHT);
    wxMemoryDC dc(strip);
    dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
    dc.Clear();
    const wxColour colours[] = {wxColour(0, 0, 0), wxColour(0, 0, 160), wxColour(0, 0, 96), wxColour(128, 128, 128)};
    for (int k = 0; k < 4; ++k) DrawPicture(dc, k * IMAGE_WIDTH, bitmapId, colours[k]);
    // The bitmap has to leave the DC before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return strip;
}

// A blank picture stands in until SetBitmap is called.
CBitmapPushButton::CBitmapPushButton(wxWindow* parent, wxWindowID id)
    : wxBitmapButton(parent, id, wxBitmap(IMAGE_WIDTH, IMAGE_HEIGHT)) {}

bool CBitmapPushButton::SetBitmap(const wxBitmap& strip, int imageWidth, const wxColour& mask) {
    // Pictures 17 wide need a strip of at least 68. The test comes first, so a refused strip
    // leaves the button as it was.
    if (!strip.IsOk() || imageWidth <= 0 || strip.GetWidth() < 4 * imageWidth) return false;
    wxImage image = strip.ConvertToImage();
    image.SetMaskColour(mask.Red(), mask.Green(), mask.Blue());
    auto picture = [&](int k) {
        return wxBitmap(image.GetSubImage(wxRect(k * imageWidth, 0, imageWidth, image.GetHeight())));
    };
    SetBitmapLabel(picture(0));
    SetBitmapFocus(picture(1));
    SetBitmapPressed(picture(2));
    SetBitmapDisabled(picture(3).ConvertToDisabled());
    return true;
}

}  // namespace kx::sb
