// A push button that shows a picture from a strip of four by its state, and the pictures of the
// builder's buttons.
#pragma once

#include <wx/bmpbuttn.h>

namespace kx::sb {

/// The strips of the import dialog's browse, up and down buttons and of the preview buttons
/// (four pictures of 17 x 16 each: normal, focused, pressed, disabled).
inline constexpr int IDB_DOWN = 151;
inline constexpr int IDB_UP = 152;
inline constexpr int IDB_PREVIEW = 153;
inline constexpr int IDB_BROWSE = 154;

/// The picture strip of one of the bitmaps above, drawn by the program.
[[nodiscard]] wxBitmap BuilderButtonStrip(int bitmapId);

/// The button: image 0 normal, 1 focused, 2 pressed, 3 disabled.
class CBitmapPushButton : public wxBitmapButton {
public:
    CBitmapPushButton(wxWindow* parent, wxWindowID id);
    /// Cuts strip into pictures imageWidth wide with mask as the transparent colour; false when
    /// the strip holds fewer than four.
    bool SetBitmap(const wxBitmap& strip, int imageWidth, const wxColour& mask);
};

}  // namespace kx::sb
