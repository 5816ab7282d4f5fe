// A push button that shows a picture by its state instead of text.
#pragma once

#include <wx/bmpbuttn.h>
#include <wx/colour.h>

namespace kx {

/// A button with four pictures of equal size, cut from one strip: normal, focused, pressed and
/// disabled (the disabled picture wins over the others). A button whose pictures were never
/// set shows only its face.
class CImageButton : public wxBitmapButton {
public:
    CImageButton(wxWindow* parent, wxWindowID id);

    /// Cuts the strip of bitmap resource id into pictures imageWidth wide, with mask as the
    /// transparent colour; false when the resource is missing or holds fewer than four.
    bool CreateImageList(int bitmapId, int imageWidth, const wxColour& mask);
    /// The same from a strip in memory.
    bool CreateImageList(const wxBitmap& strip, int imageWidth, const wxColour& mask);
};

}  // namespace kx
