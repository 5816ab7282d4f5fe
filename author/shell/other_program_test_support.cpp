/*
 * Runs a second program in a child process and plays the author's mouse and keys through XTest, so
 * that tests can follow where the display sends them. The child reports back through files alone:
 * its text in one, its window's number in a sibling ending in ".window", both read afresh at each
 * query. Waits keep the tested program's events running, for at most a minute, while the typing
 * goes on in a thread with its own display connection, steered by atomic counters.
 */
#include "shell/other_program_test_support.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib's macros (None, Success, ...) stay in this file.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "gui/event_pump.h"
#include "shell/window_manager_test_support.h"

namespace kx::testing {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The keys the author types, in turn: words of letters with a blank after each.
constexpr char kTyped[] = "lorem ipsum dolor sit amet consectetur adipiscing elit ";

}  // namespace

OtherProgramTextBox::OtherProgramTextBox() : display_(XOpenDisplay(nullptr)) {
    // mkdtemp fills in the X's inside this string. If it fails, file_ stays empty, so no child
    // starts, Window() gives 0 and Text() gives an empty string.
    std::string folder = (fs::temp_directory_path() / "other_program.XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return;
    file_ = fs::path(folder) / "typed";
    pid_ = ::fork();
    if (pid_ == 0) {
        ::execl(KX_OTHER_PROGRAM, KX_OTHER_PROGRAM, file_.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
}

OtherProgramTextBox::~OtherProgramTextBox() {
    // The test for a positive pid matters, since kill with -1 would signal every process it may.
    // Waiting for the child ends its writing before the folder is removed.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    if (!file_.empty()) {
        std::error_code ignored;
        fs::remove_all(file_.parent_path(), ignored);
    }
    if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

bool OtherProgramTextBox::Shown() {
    const auto end = Clock::now() + std::chrono::minutes(1);
    RunEventsUntil([&] { return Window() != 0 || Clock::now() >= end; });
    return Window() != 0;
}

bool OtherProgramTextBox::BringToFront() {
    if (!Shown()) return false;
    ActivateFromTaskBar(Window());
    const auto end = Clock::now() + std::chrono::minutes(1);
    RunEventsUntil([&] { return Active() || Clock::now() >= end; });
    return Active();
}

bool OtherProgramTextBox::Active() const {
    return Window() != 0 && ActiveWindow() == Window();
}

void OtherProgramTextBox::Click() {
    auto* display = static_cast<Display*>(display_);
    XWindowAttributes attributes{};
    if (display == nullptr || XGetWindowAttributes(display, Window(), &attributes) == 0) return;
    int x = 0, y = 0;
    ::Window child = 0;
    // XTest moves the pointer in screen coordinates, so the window's middle is translated to the
    // root window: at 240 by 120 that is 120, 60 from its corner.
    XTranslateCoordinates(display, Window(), DefaultRootWindow(display), attributes.width / 2, attributes.height / 2,
                          &x, &y, &child);
    XTestFakeMotionEvent(display, -1, x, y, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XSync(display, False);
}

std::string OtherProgramTextBox::Text() const { return file_.empty() ? std::string() : ReadWhole(file_); }

unsigned long OtherProgramTextBox::Window() const {
    if (file_.empty()) return 0;
    const std::string window = ReadWhole(fs::path(file_.string() + ".window"));
    // A file not written yet reads as empty, on which stoul would throw.
    return window.empty() ? 0 : std::stoul(window);
}

// typist_ is declared last, so the atomics are set before the thread reads them.
AuthorTyping::AuthorTyping(unsigned interval)
    : stopAt_(std::numeric_limits<std::size_t>::max()),
      typist_([this, interval] {
          Display* x = XOpenDisplay(nullptr);
          if (x != nullptr) {
              // The author's pace: each key pressed and let go, then the next a moment later.
              for (std::size_t next = 0; next < stopAt_; ++next) {
                  // The size less its final null is 55, so key 55 starts again at "l".
                  const char typed = kTyped[next % (sizeof kTyped - 1)];
                  const KeySym key = typed == ' ' ? XK_space : static_cast<KeySym>(typed);
                  const KeyCode code = XKeysymToKeycode(x, key);
                  XTestFakeKeyEvent(x, code, True, 0);
                  XTestFakeKeyEvent(x, code, False, 0);
                  XSync(x, False);
                  // Counted only after XSync, so typed_ never runs ahead of the keys the display
                  // has handled.
                  typed_ = next + 1;
                  std::this_thread::sleep_for(std::chrono::milliseconds(interval));
              }
              XCloseDisplay(x);
          }
          // Also set when no display could be opened; Typed() is then 0.
          stopped_ = true;
      }) {}

AuthorTyping::~AuthorTyping() {
    // Without this the loop would run on and join would not return.
    StopAfter(0);
    typist_.join();
}

void AuthorTyping::StopAfter(std::size_t more) {
    // The limit is only ever lowered: with 10 keys typed, 5 more sets 15, and a following call for
    // 20 more leaves it at 15.
    const std::size_t at = typed_ + more;
    if (at < stopAt_) stopAt_ = at;
}

bool AuthorTyping::WaitUntilStopped() {
    const auto end = Clock::now() + std::chrono::minutes(1);
    RunEventsUntil([&] { return stopped_ || Clock::now() >= end; });
    return stopped_;
}

std::string AuthorTyping::TextOf(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += kTyped[i % (sizeof kTyped - 1)];
    return text;
}

}  // namespace kx::testing
