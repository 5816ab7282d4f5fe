/*
 * Cuts a horizontal strip into equal pictures and gives each to the wxBitmapButton as the bitmap
 * of one state; the overload taking a resource id only loads the strip and passes it on.
 */
#include "shell/image_button.h"

#include <wx/image.h>

#include "shell/ui_resources.h"

namespace kx {
namespace {

/// Normal, focused, pressed, disabled.
constexpr int STATE_IMAGES = 4;

}  // namespace

CImageButton::CImageButton(wxWindow* parent, wxWindowID id)
    : wxBitmapButton(parent, id, wxBitmap(), wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW) {}

bool CImageButton::CreateImageList(int bitmapId, int imageWidth, const wxColour& mask) {
    return CreateImageList(LoadBitmapResource(bitmapId), imageWidth, mask);
}

bool CImageButton::CreateImageList(const wxBitmap& strip, int imageWidth, const wxColour& mask) {
    // Checked before any bitmap is set, so a refusal leaves the button as it was. At width 16 a
    // strip needs 64 pixels; columns beyond that are ignored.
    if (!strip.IsOk() || imageWidth <= 0 || strip.GetWidth() < imageWidth * STATE_IMAGES) return false;
    wxImage whole = strip.ConvertToImage();
    // A strip with its own alpha keeps it, and mask goes unused.
    if (!whole.HasAlpha()) whole.SetMaskColour(mask.Red(), mask.Green(), mask.Blue());
    wxBitmap images[STATE_IMAGES];
    for (int i = 0; i < STATE_IMAGES; ++i) {
        images[i] = wxBitmap(whole.GetSubImage(wxRect(i * imageWidth, 0, imageWidth, whole.GetHeight())));
    }
    SetBitmapLabel(images[0]);
    SetBitmapFocus(images[1]);
    SetBitmapPressed(images[2]);
    SetBitmapDisabled(images[3]);
    InvalidateBestSize();
    return true;
}

}  // namespace kx
