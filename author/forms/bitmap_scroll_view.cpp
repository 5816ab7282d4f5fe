/*
 * Supplies the base view with a bitmap read from a JPEG file, or with a white one bearing an error
 * text when reading or converting fails, and draws each area's number.
 */
#include "forms/bitmap_scroll_view.h"

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "forms/rgb_picture_wx.h"
#include "shell/wx_text.h"

namespace kx {

const char8_t* const CBitmapScrollView::LOAD_FAILED_TEXT = u8"JPEGファイルの読み込みに失敗しました。";

CBitmapScrollView::CBitmapScrollView(wxWindow* parent, wxWindowID id, const std::filesystem::path& imagePath,
                                     const wxPoint& position, const wxSize& size)
    : CAreaScrollView(parent, id, position, size) {
    SetPicture(LoadPicture(imagePath));
}

wxBitmap CBitmapScrollView::LoadPicture(const std::filesystem::path& imagePath) {
    RgbPicture picture;
    if (ReadJpegPicture(imagePath, picture)) {
        const wxImage image = RgbPictureToImage(picture);
        if (image.IsOk()) return wxBitmap(image);
    }
    // Set on both failures, an unreadable file and an image that is not valid. The view still gets
    // a usable bitmap, so areas can be laid on it.
    m_bLoadFailed = true;
    wxBitmap failed(FAILED_WIDTH, FAILED_HEIGHT);
    {
        // The inner block ends the DC, and so frees the bitmap from it, before the bitmap is
        // returned.
        wxMemoryDC dc(failed);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(WxLiteral(LOAD_FAILED_TEXT), 11, 11);
    }
    return failed;
}

void CBitmapScrollView::DrawAreaLabel(wxDC& dc, int index, const AreaRect& area) {
    wxFont font = GetParent() != nullptr ? GetParent()->GetFont() : GetFont();
    font.SetPixelSize(wxSize(0, 13));
    dc.SetFont(font);
    const wxString number = wxString::Format("%d", index + 1);
    // The black copy goes first, one pixel right and down, so that the white one lies over it.
    dc.SetTextForeground(*wxBLACK);
    dc.DrawText(number, area.left + 6, area.top + 3);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(number, area.left + 5, area.top + 2);
}

}  // namespace kx
