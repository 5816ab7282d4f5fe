/*
 * Cuts a rectangle out of a screen reading and copies a wxImage's data into the same packed order,
 * three bytes per pixel, so the two vectors can be compared directly. An empty vector means there
 * was nothing to read.
 */
#include "shell/screen_pixels_test_support.h"

#include <wx/image.h>

#include "forms/rgb_picture_wx.h"
#include "shell/screen_snapshot.h"

namespace kx::testing {

std::vector<unsigned char> PixelsIn(const RgbPicture& screen, const wxRect& rect) {
    if (rect.IsEmpty() || !wxRect(0, 0, screen.Width, screen.Height).Contains(rect)) return {};
    std::vector<unsigned char> pixels;
    for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y) {
        // Rows have no padding: with Width 100, left 10 and y 2, the row starts at byte (200 + 10)
        // * 3 = 630.
        const auto* row = screen.Pixels.data() + (static_cast<std::size_t>(y) * screen.Width + rect.GetLeft()) * 3;
        pixels.insert(pixels.end(), row, row + static_cast<std::size_t>(rect.width) * 3);
    }
    return pixels;
}

std::vector<unsigned char> ScreenPixels(const wxRect& rect) {
    RgbPicture screen;
    if (ReadScreen(screen) != ScreenReading::Read) return {};
    return PixelsIn(screen, rect);
}

std::vector<unsigned char> PicturePixels(const wxImage& image) {
    if (!image.IsOk()) return {};
    const unsigned char* data = image.GetData();
    return {data, data + static_cast<std::size_t>(image.GetWidth()) * image.GetHeight() * 3};
}

void SaveScreen(const RgbPicture& screen, const std::string& file) {
    wxImage image = RgbPictureToImage(screen);
    if (image.IsOk()) image.SaveFile(wxString::FromUTF8(file), wxBITMAP_TYPE_PNG);
}

}  // namespace kx::testing
