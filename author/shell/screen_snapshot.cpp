#include "shell/screen_snapshot.h"

#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <new>

#include "gui/busy_wait.h"
#include "shell/screenshot_portal.h"

namespace kx {
namespace {

/// The X errors that came while a reading was made (the reading's own ones only: the handler
/// is set for its length, on the user-interface thread).
int g_readErrors = 0;

int CountReadError(Display*, XErrorEvent*) {
    ++g_readErrors;
    return 0;
}

struct ImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using Image = std::unique_ptr<XImage, ImageDestroyer>;

/// One colour of a true-colour pixel, as 8 bits.
class Channel {
public:
    explicit Channel(unsigned long mask)
        : m_mask(mask), m_shift(std::countr_zero(mask)), m_bits(std::popcount(mask)) {}
    [[nodiscard]] bool IsOk() const { return m_mask != 0; }
    [[nodiscard]] unsigned char Of(unsigned long pixel) const {
        const unsigned long value = (pixel & m_mask) >> m_shift;
        if (m_bits >= 8) return static_cast<unsigned char>(value >> (m_bits - 8));
        return static_cast<unsigned char>(value * 255 / ((1ul << m_bits) - 1));
    }

private:
    unsigned long m_mask;
    int m_shift;
    int m_bits;
};

/// The root window's picture as the server gives it; null when it refuses.
Image GetRootImage(Display* display, Window root, int width, int height) {
    XSync(display, False);
    g_readErrors = 0;
    const XErrorHandler previous = XSetErrorHandler(CountReadError);
    Image image(XGetImage(display, root, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                          ZPixmap));
    XSync(display, False);
    XSetErrorHandler(previous);
    if (g_readErrors != 0) image.reset();
    return image;
}

/// Whether the X server is a Wayland desktop's server for X programs.
bool IsXwayland(Display* display) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    return XQueryExtension(display, "XWAYLAND", &opcode, &event, &error) != 0;
}

/// The whole screen from the X server's root window; false (out unchanged) when it cannot be
/// read (see ReadScreen).
bool ReadRootWindow(Display* display, RgbPicture& out) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, root, &attributes) == 0 || attributes.visual == nullptr) return false;
    const int width = attributes.width;
    const int height = attributes.height;
    if (width <= 0 || height <= 0 || width > PICTURE_SIDE_MAX || height > PICTURE_SIDE_MAX ||
        std::int64_t{width} * height > PICTURE_PIXELS_MAX) {
        return false;
    }
    const Visual& visual = *attributes.visual;
    const Channel red(visual.red_mask);
    const Channel green(visual.green_mask);
    const Channel blue(visual.blue_mask);
    if (!red.IsOk() || !green.IsOk() || !blue.IsOk()) return false;  // a colour map's indices
    const Image image = GetRootImage(display, root, width, height);
    if (!image) return false;

    RgbPicture picture;
    picture.Width = width;
    picture.Height = height;
    try {
        picture.Pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    } catch (const std::bad_alloc&) {
        return false;
    }
    unsigned char* target = picture.Pixels.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, target += 3) {
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            target[0] = red.Of(pixel);
            target[1] = green.Of(pixel);
            target[2] = blue.Of(pixel);
        }
    }
    if (std::all_of(picture.Pixels.begin(), picture.Pixels.end(), [](unsigned char c) { return c == 0; })) return false;
    out = std::move(picture);
    return true;
}

}  // namespace

ScreenReading ReadScreen(RgbPicture& out) {
    const wxDisplayInfo info = wxGetDisplayInfo();
    auto* display = info.type == wxDisplayX11 ? static_cast<Display*>(info.dpy) : nullptr;
    const ScreenEnvironment environment{display != nullptr, display != nullptr && IsXwayland(display)};
    if (ChooseScreenSource(environment) == ScreenSource::XServer) {
        return ReadRootWindow(display, out) ? ScreenReading::Read : ScreenReading::Failed;
    }
    return TakePortalScreenshot(out, [](const std::function<bool()>& ready) { CommandWait(WaitLets::Painting).Until(ready); });
}

}  // namespace kx
