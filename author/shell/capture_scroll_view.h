// The picture of a screen capture or a scanned page, with the one rectangle the author draws
// over it to choose the part to cut out. Every change of the rectangle is told to its owner.
#pragma once

#include <functional>

#include "forms/area_scroll_view.h"

namespace kx {

class CCaptureScrollView : public CAreaScrollView {
public:
    CCaptureScrollView(wxWindow* parent, wxWindowID id, const wxBitmap& picture, const wxPoint& position,
                       const wxSize& size);

    /// Called with area 0 each time it is set; an empty rectangle means no area.
    void SetAreaListener(std::function<void(const AreaRect&)> listener) { m_listener = std::move(listener); }
    /// The whole picture becomes the area, to its full width and height.
    void SelectAll();
    /// The area goes.
    void ClearSelection();

protected:
    /// "矩形領域" in italics, white with a black shadow.
    void DrawAreaLabel(wxDC& dc, int index, const AreaRect& area) override;
    void OnAreaSet(int index) override;

private:
    std::function<void(const AreaRect&)> m_listener;
};

}  // namespace kx
