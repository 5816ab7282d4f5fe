// A JPEG picture shown at its natural size in a scrolled window, with numbered areas that the
// user draws, moves and resizes with the mouse. The click-area dialog places a click answer's
// areas on the question's figure with it.
#pragma once

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

#include <filesystem>
#include <vector>

#include "document/app_state_types.h"

namespace kx {

class CBitmapScrollView : public wxScrolledWindow {
public:
    /// The picture size shown when the file cannot be read, and the text written on it.
    static constexpr int FAILED_WIDTH = 640;
    static constexpr int FAILED_HEIGHT = 200;
    static const char8_t* const LOAD_FAILED_TEXT;

    /// The JPEG file at imagePath is read at once.
    CBitmapScrollView(wxWindow* parent, wxWindowID id, const std::filesystem::path& imagePath,
                      const wxPoint& position, const wxSize& size);

    /// Sets area index (the list grows with empty areas as needed) and redraws it.
    void SetAreaRect(int index, const AreaRect& area);
    /// The area a new rubber band replaces (-1: none, a press only beeps).
    void SetActiveArea(int index) { m_nActiveArea = index; }
    [[nodiscard]] int GetActiveArea() const { return m_nActiveArea; }
    /// Area index, in picture pixels; empty for an index without an area.
    [[nodiscard]] AreaRect GetAreaRect(int index) const;
    [[nodiscard]] wxSize GetImageSize() const { return {m_nWidth, m_nHeight}; }
    /// Whether the file could not be read (the view then shows LOAD_FAILED_TEXT).
    [[nodiscard]] bool LoadFailed() const { return m_bLoadFailed; }

private:
    enum class Drag { None, RubberBand, Move, Resize };

    void LoadPicture(const std::filesystem::path& imagePath);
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
    bool m_bLoadFailed = false;
    std::vector<AreaRect> m_areas;
    int m_nActiveArea = -1;

    Drag m_drag = Drag::None;
    int m_nDragArea = -1;       ///< the area the drag changes
    int m_nActiveBefore = -1;   ///< the active area to go back to after the drag
    AreaRect m_dragStartRect;   ///< the area before the drag
    wxPoint m_dragStart;        ///< picture point of the press
};

}  // namespace kx
