/*
 * Copies 24-bit pixels between RgbPicture and wxImage, so neither side shares memory with the
 * other.
 */
#include "forms/rgb_picture_wx.h"

#include <cstdlib>
#include <cstring>

namespace kx {

wxImage RgbPictureToImage(const RgbPicture& picture) {
    // The size must match exactly: a picture of 2 by 2 needs 12 bytes. The cast widens the product
    // before it can overflow an int.
    if (picture.Width <= 0 || picture.Height <= 0 ||
        picture.Pixels.size() != static_cast<std::size_t>(picture.Width) * picture.Height * 3) {
        return {};
    }
    // wxImage takes the pixels over and frees them with free().
    auto* pixels = static_cast<unsigned char*>(std::malloc(picture.Pixels.size()));
    if (pixels == nullptr) return {};
    std::memcpy(pixels, picture.Pixels.data(), picture.Pixels.size());
    return wxImage(picture.Width, picture.Height, pixels);
}

RgbPicture ImageToRgbPicture(const wxImage& image) {
    RgbPicture picture;
    // An invalid image gives the default picture.
    if (!image.IsOk()) return picture;
    picture.Width = image.GetWidth();
    picture.Height = image.GetHeight();
    const unsigned char* data = image.GetData();
    picture.Pixels.assign(data, data + static_cast<std::size_t>(picture.Width) * picture.Height * 3);
    return picture;
}

}  // namespace kx
