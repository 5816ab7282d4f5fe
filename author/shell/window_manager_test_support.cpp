#include "shell/window_manager_test_support.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib's macros (None, Success, ...) stay in this file.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>

namespace kx::testing {
namespace {

/// A window manager that follows the desktop conventions announces itself on the root window.
bool HasWindowManager(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int result = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                          &type, &format, &count, &after, &data);
    if (data != nullptr) XFree(data);
    return result == Success && count == 1;
}

}  // namespace

ScopedWindowManager::ScopedWindowManager() {
    pid_ = ::fork();
    if (pid_ == 0) {
        ::execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    Display* display = XOpenDisplay(nullptr);
    // The window manager may take a while to start on a loaded machine; the limit only bounds
    // a failure.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (display != nullptr && !running_ && std::chrono::steady_clock::now() < end) {
        ::usleep(50000);
        running_ = HasWindowManager(display);
    }
    if (display != nullptr) XCloseDisplay(display);
}

void ScopedWindowManager::Hold() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
}

void ScopedWindowManager::Resume() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
}

ScopedWindowManager::~ScopedWindowManager() {
    Resume();
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

}  // namespace kx::testing
