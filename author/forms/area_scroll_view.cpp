/*
 * Keeps a list of rectangles in picture pixels, paints them over a scrolled bitmap and lets a
 * mouse drag change one of them at a time. A press picks the area and the kind of drag through
 * HitArea, each motion works out the rectangle afresh from the state at the press, and the release
 * clamps the result and stores it through SetAreaRect. While the drag runs the list holds the
 * unclamped rectangle, and OnAreaSet is not called until the drag ends. Mouse positions must pass
 * through PicturePoint before they are compared with areas.
 */
#include "forms/area_scroll_view.h"

#include <wx/dcbuffer.h>
#include <wx/utils.h>

#include <algorithm>

namespace kx {
namespace {

constexpr int HANDLE = 6;      ///< side of a sizing handle
constexpr int BORDER_HIT = 3;  ///< how near the border a press still takes the area

// Four zeros mean that there is no area; a rectangle such as {5,5,5,5} has no extent but does not
// count as empty.
bool IsEmpty(const AreaRect& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

// right and bottom lie just outside the area, while wxRect takes both corners as inside:
// {10,20,30,40} becomes 20 by 20 pixels ending at (29,39).
wxRect ToWxRect(const AreaRect& r) { return wxRect(wxPoint(r.left, r.top), wxPoint(r.right - 1, r.bottom - 1)); }

AreaRect Normalised(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace

CAreaScrollView::CAreaScrollView(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxScrolledWindow(parent, id, position, size, wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE) {
    // wxAutoBufferedPaintDC in OnPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetScrollRate(1, 1);
    Bind(wxEVT_PAINT, &CAreaScrollView::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CAreaScrollView::OnLeftDown, this);
    Bind(wxEVT_MOTION, &CAreaScrollView::OnMotion, this);
    Bind(wxEVT_LEFT_UP, &CAreaScrollView::OnLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CAreaScrollView::OnCaptureLost, this);
    Bind(wxEVT_SET_CURSOR, &CAreaScrollView::OnSetCursor, this);
}

void CAreaScrollView::SetPicture(const wxBitmap& picture) {
    m_picture = picture;
    m_nWidth = picture.IsOk() ? picture.GetWidth() : 0;
    m_nHeight = picture.IsOk() ? picture.GetHeight() : 0;
    SetVirtualSize(m_nWidth, m_nHeight);
    Refresh(false);
}

void CAreaScrollView::SetAreaRect(int index, const AreaRect& area) {
    if (index < 0) return;
    // Setting index 3 in an empty list also makes areas 0 to 2, which painting and hit testing
    // pass over as empty.
    if (static_cast<std::size_t>(index) >= m_areas.size()) m_areas.resize(static_cast<std::size_t>(index) + 1);
    m_areas[static_cast<std::size_t>(index)] = area;
    Refresh(false);
    OnAreaSet(index);
}

AreaRect CAreaScrollView::GetAreaRect(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_areas.size()) return {};
    return m_areas[static_cast<std::size_t>(index)];
}

void CAreaScrollView::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    // From here on the origin follows the scroll position, so picture coordinates can be drawn as
    // they are; Clear has to come before it.
    DoPrepareDC(dc);
    if (m_picture.IsOk()) dc.DrawBitmap(m_picture, 0, 0);
    dc.SetBackgroundMode(wxTRANSPARENT);
    const int highlighted = m_drag != Drag::None ? m_nDragArea : -1;
    for (std::size_t i = 0; i < m_areas.size(); ++i) {
        const AreaRect& area = m_areas[i];
        if (IsEmpty(area)) continue;
        const bool active = static_cast<int>(i) == highlighted;
        const wxRect rect = ToWxRect(area);
        dc.SetBrush(active ? *wxTRANSPARENT_BRUSH : wxBrush(*wxBLACK, wxBRUSHSTYLE_BDIAGONAL_HATCH));
        dc.SetPen(wxPen(*wxBLACK, 1, active ? wxPENSTYLE_DOT : wxPENSTYLE_SOLID));
        dc.DrawRectangle(rect);
        if (active) {
            dc.SetBrush(*wxBLACK_BRUSH);
            // For an area whose last pixel is (99,49) the handle covers 94 to 99 across and 44 to
            // 49 down.
            dc.DrawRectangle(rect.GetRight() - HANDLE + 1, rect.GetBottom() - HANDLE + 1, HANDLE, HANDLE);
        }
    }
    // The labels come last, so that no area's hatching or frame covers the label of another.
    for (std::size_t i = 0; i < m_areas.size(); ++i) {
        if (!IsEmpty(m_areas[i])) DrawAreaLabel(dc, static_cast<int>(i), m_areas[i]);
    }
}

wxPoint CAreaScrollView::PicturePoint(const wxPoint& client) const { return CalcUnscrolledPosition(client); }

// The lowest index wins where areas overlap. On a miss drag keeps the value the caller gave it.
int CAreaScrollView::HitArea(const wxPoint& point, Drag& drag) const {
    for (std::size_t i = 0; i < m_areas.size(); ++i) {
        const AreaRect& area = m_areas[i];
        if (IsEmpty(area)) continue;
        wxRect rect = ToWxRect(area);
        // Tested before the whole area, which would otherwise claim the press as a move. With the
        // last column at 99 it spans 92 to 102, reaching as far outside as the border tolerance
        // does.
        const wxRect handle(rect.GetRight() - HANDLE - 1, rect.GetBottom() - HANDLE - 1, HANDLE + 2 + BORDER_HIT,
                            HANDLE + 2 + BORDER_HIT);
        if (handle.Contains(point)) {
            drag = Drag::Resize;
            return static_cast<int>(i);
        }
        if (rect.Inflate(BORDER_HIT).Contains(point)) {
            drag = Drag::Move;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CAreaScrollView::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    if (m_nActiveArea < 0) {
        wxBell();
        return;
    }
    m_dragStart = PicturePoint(event.GetPosition());
    // The hit area becomes active for the length of the drag, so the owner's choice is saved
    // before it is overwritten.
    m_nActiveBefore = m_nActiveArea;
    Drag drag = Drag::RubberBand;
    const int hit = HitArea(m_dragStart, drag);
    m_nDragArea = hit >= 0 ? hit : m_nActiveArea;
    m_drag = hit >= 0 ? drag : Drag::RubberBand;
    m_nActiveArea = m_nDragArea;
    // An index beyond the list gives an empty rectangle, which is then what a failed drag goes
    // back to.
    m_dragStartRect = GetAreaRect(m_nDragArea);
    // With the capture, motion and release still arrive when the pointer leaves the window.
    if (IsShownOnScreen() && !HasCapture()) CaptureMouse();
    Refresh(false);
}

void CAreaScrollView::OnMotion(wxMouseEvent& event) {
    if (m_drag == Drag::None || !event.LeftIsDown()) return;
    const wxPoint now = PicturePoint(event.GetPosition());
    const AreaRect& from = m_dragStartRect;
    AreaRect area;
    switch (m_drag) {
        case Drag::RubberBand: area = Normalised(m_dragStart.x, m_dragStart.y, now.x, now.y); break;
        case Drag::Move: {
            const int dx = now.x - m_dragStart.x;
            const int dy = now.y - m_dragStart.y;
            // Measured from the press, so steps do not add up: {10,10,30,30} pressed at (20,20)
            // and now at (25,18) gives {15,8,35,28}.
            area = {from.left + dx, from.top + dy, from.right + dx, from.bottom + dy};
            break;
        }
        // The top left corner stays fixed and the pointer is the opposite one. Pulled past it the
        // rectangle turns over: {10,10,30,30} with the pointer at (5,40) gives {5,10,10,40}.
        default: area = Normalised(from.left, from.top, now.x, now.y); break;
    }
    if (static_cast<std::size_t>(m_nDragArea) >= m_areas.size()) m_areas.resize(static_cast<std::size_t>(m_nDragArea) + 1);
    // Written directly and not through SetAreaRect, so that OnAreaSet is not called at each
    // motion.
    m_areas[static_cast<std::size_t>(m_nDragArea)] = area;
    Refresh(false);
}

void CAreaScrollView::OnLeftUp(wxMouseEvent& event) {
    if (HasCapture()) ReleaseMouse();
    if (m_drag != Drag::None) EndDrag(event.GetPosition());
}

void CAreaScrollView::OnCaptureLost(wxMouseCaptureLostEvent&) {
    if (m_drag == Drag::None) return;
    m_drag = Drag::None;
    SetAreaRect(m_nDragArea, m_dragStartRect);
    // Restored after SetAreaRect, so an OnAreaSet override still finds the dragged area through
    // GetActiveArea; EndDrag keeps the same order.
    m_nActiveArea = m_nActiveBefore;
}

// Trims instead of shifting: on a picture 100 wide, left 80 and right 120 become 80 and 99. An
// area wholly outside comes out with right below left, which EndDrag checks for.
AreaRect CAreaScrollView::Clamped(AreaRect area) const {
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    if (area.right >= m_nWidth) area.right = m_nWidth - 1;
    if (area.bottom >= m_nHeight) area.bottom = m_nHeight - 1;
    return area;
}

void CAreaScrollView::EndDrag(const wxPoint& client) {
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(client);
    // The release is replayed as a last motion, and OnMotion ignores an event without the left
    // button down. m_drag must still be set at this point.
    motion.SetLeftDown(true);
    OnMotion(motion);
    AreaRect area = GetAreaRect(m_nDragArea);
    // A press without a drag leaves the area as it was.
    if (area.right - area.left <= 0 || area.bottom - area.top <= 0) area = m_dragStartRect;
    m_drag = Drag::None;
    if (!IsEmpty(area)) {
        const AreaRect clamped = Clamped(area);
        // An area dragged wholly off the picture goes back to where it was.
        area = clamped.right > clamped.left && clamped.bottom > clamped.top ? clamped : m_dragStartRect;
    }
    SetAreaRect(m_nDragArea, area);
    m_nActiveArea = m_nActiveBefore;
}

void CAreaScrollView::OnSetCursor(wxSetCursorEvent& event) {
    Drag drag = Drag::None;
    const int hit = HitArea(PicturePoint(wxPoint(event.GetX(), event.GetY())), drag);
    if (hit >= 0) {
        event.SetCursor(wxCursor(drag == Drag::Resize ? wxCURSOR_SIZENWSE : wxCURSOR_SIZING));
    } else {
        event.SetCursor(wxCursor(wxCURSOR_CROSS));
    }
}

}  // namespace kx
