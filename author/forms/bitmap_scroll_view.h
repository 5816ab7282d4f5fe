// A JPEG picture with numbered areas that the user draws, moves and resizes with the mouse. The
// click-area dialog places a click answer's areas on the question's figure with it.
#pragma once

#include <filesystem>

#include "forms/area_scroll_view.h"

namespace kx {

class CBitmapScrollView : public CAreaScrollView {
public:
    /// The picture size shown when the file cannot be read, and the text written on it.
    static constexpr int FAILED_WIDTH = 640;
    static constexpr int FAILED_HEIGHT = 200;
    static const char8_t* const LOAD_FAILED_TEXT;

    /// The JPEG file at imagePath is read at once.
    CBitmapScrollView(wxWindow* parent, wxWindowID id, const std::filesystem::path& imagePath,
                      const wxPoint& position, const wxSize& size);

    /// Whether the file could not be read (the view then shows LOAD_FAILED_TEXT).
    [[nodiscard]] bool LoadFailed() const { return m_bLoadFailed; }

protected:
    /// The area's number, white with a black shadow.
    void DrawAreaLabel(wxDC& dc, int index, const AreaRect& area) override;

private:
    [[nodiscard]] wxBitmap LoadPicture(const std::filesystem::path& imagePath);

    bool m_bLoadFailed = false;
};

}  // namespace kx
