#include "gui/fake_input_test_support.h"

#include "gui/gtk_calls.h"

namespace kx::testing {
namespace {

void* Display() {
    using DisplayOf = void* (*)();
    const auto display = ToolkitFunction<DisplayOf>("gdk_x11_get_default_xdisplay");
    return display != nullptr ? display() : nullptr;
}

}  // namespace

bool FakeClickAt(wxPoint at) {
    using FakeMotion = int (*)(void*, int, int, int, unsigned long);
    using FakeButton = int (*)(void*, unsigned, int, unsigned long);
    using Flush = int (*)(void*);
    const auto motion = ToolkitFunction<FakeMotion>("XTestFakeMotionEvent");
    const auto button = ToolkitFunction<FakeButton>("XTestFakeButtonEvent");
    const auto flush = ToolkitFunction<Flush>("XFlush");
    void* x = Display();
    if (x == nullptr || motion == nullptr || button == nullptr || flush == nullptr) return false;
    motion(x, -1, at.x, at.y, 0);
    button(x, 1, 1, 0);
    button(x, 1, 0, 0);
    flush(x);
    return true;
}

bool FakeKeys(const std::vector<unsigned long>& keys, bool altDown) {
    using FakeKey = int (*)(void*, unsigned, int, unsigned long);
    using KeyCode = unsigned char (*)(void*, unsigned long);
    using Flush = int (*)(void*);
    const auto fake = ToolkitFunction<FakeKey>("XTestFakeKeyEvent");
    const auto keyCode = ToolkitFunction<KeyCode>("XKeysymToKeycode");
    const auto flush = ToolkitFunction<Flush>("XFlush");
    void* x = Display();
    if (x == nullptr || fake == nullptr || keyCode == nullptr || flush == nullptr) return false;
    const unsigned alt = keyCode(x, 0xffe9);  // Alt_L
    if (altDown) fake(x, alt, 1, 0);
    for (const unsigned long key : keys) {
        const unsigned code = keyCode(x, key);
        fake(x, code, 1, 0);
        fake(x, code, 0, 0);
    }
    if (altDown) fake(x, alt, 0, 0);
    flush(x);
    return true;
}

}  // namespace kx::testing
