// A picture shown at its natural size in a scrolled window, with rectangular areas laid over it
// that the user draws, moves and resizes with the mouse. The click-area view and the capture
// view are built on it; each draws its own area label and may hear of every area set.
#pragma once

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

#include <vector>

#include "document/app_state_types.h"

class wxDC;

namespace kx {

class CAreaScrollView : public wxScrolledWindow {
public:
    /// Sets area index (the list grows with empty areas as needed) and redraws it.
    void SetAreaRect(int index, const AreaRect& area);
    /// The area a new rubber band replaces (-1: none, a press only beeps).
    void SetActiveArea(int index) { m_nActiveArea = index; }
    [[nodiscard]] int GetActiveArea() const { return m_nActiveArea; }
    /// Area index, in picture pixels; empty for an index without an area.
    [[nodiscard]] AreaRect GetAreaRect(int index) const;
    [[nodiscard]] wxSize GetImageSize() const { return {m_nWidth, m_nHeight}; }

protected:
    CAreaScrollView(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

    /// The picture the areas lie on; its size is the scrolled size.
    void SetPicture(const wxBitmap& picture);
    [[nodiscard]] const wxBitmap& GetPicture() const { return m_picture; }
    /// Draws the label of area index (not empty) on dc, in picture coordinates.
    virtual void DrawAreaLabel(wxDC& dc, int index, const AreaRect& area) = 0;
    /// Area index was set through SetAreaRect (by the owner or at the end of a drag).
    virtual void OnAreaSet(int index) { static_cast<void>(index); }

private:
    enum class Drag { None, RubberBand, Move, Resize };

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    /// The first area (in index order) at the picture point, with what a press there does.
    [[nodiscard]] int HitArea(const wxPoint& point, Drag& drag) const;
    [[nodiscard]] wxPoint PicturePoint(const wxPoint& client) const;
    [[nodiscard]] AreaRect Clamped(AreaRect area) const;
    void EndDrag(const wxPoint& client);

    wxBitmap m_picture;
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<AreaRect> m_areas;
    int m_nActiveArea = -1;

    Drag m_drag = Drag::None;
    int m_nDragArea = -1;       ///< the area the drag changes
    int m_nActiveBefore = -1;   ///< the active area to go back to after the drag
    AreaRect m_dragStartRect;   ///< the area before the drag
    wxPoint m_dragStart;        ///< picture point of the press
};

}  // namespace kx
