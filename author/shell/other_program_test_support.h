// Another program beside the program on the test's display, which the author goes to and types
// in: a window with a text box, a process of its own, and the author's typing wherever the keys
// are.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string>
#include <thread>

namespace kx::testing {

/// Another program's window with one text box, started for the life of the object (the
/// program other_program_text_box, a process of its own).
class OtherProgramTextBox {
public:
    OtherProgramTextBox();
    ~OtherProgramTextBox();
    OtherProgramTextBox(const OtherProgramTextBox&) = delete;
    OtherProgramTextBox& operator=(const OtherProgramTextBox&) = delete;

    /// Waits, handling the program's events, until the window is on the screen; false when it
    /// is not within a minute.
    bool Shown();
    /// Goes to the window as the author does from the task bar, once it is on the screen, and
    /// waits (handling the program's events) until the window manager has made it the active
    /// window; false when it has not within a minute.
    bool BringToFront();
    /// Whether the window manager has it as the active window now.
    [[nodiscard]] bool Active() const;
    /// The author clicks into the text box (the display has the click once this returns; a
    /// window manager that looks at each click first passes it on when it gets to it).
    void Click();
    /// What was typed into the text box so far.
    [[nodiscard]] std::string Text() const;
    /// The display's window; 0 before it is on the screen.
    [[nodiscard]] unsigned long Window() const;

private:
    std::filesystem::path file_;
    pid_t pid_ = -1;
    /// A display connection of the object's own (an Xlib Display).
    void* display_ = nullptr;
};

/// The author typing letters and blanks at a fluent typist's pace (a key every interval ms, a
/// blank after every few letters), wherever the display gives the keys, through a display
/// connection of its own in a thread of its own, from the object's start until StopAfter.
class AuthorTyping {
public:
    explicit AuthorTyping(unsigned interval = 30);
    ~AuthorTyping();
    AuthorTyping(const AuthorTyping&) = delete;
    AuthorTyping& operator=(const AuthorTyping&) = delete;

    /// The typing stops once more keys are typed after this call.
    void StopAfter(std::size_t more);
    /// Waits (handling the program's events) until the typing has stopped; false when it has
    /// not within a minute.
    bool WaitUntilStopped();
    /// How many keys were typed so far.
    [[nodiscard]] std::size_t Typed() const { return typed_; }
    /// Whether the typing has stopped.
    [[nodiscard]] bool Stopped() const { return stopped_; }
    /// The text of the first count keys typed.
    [[nodiscard]] static std::string TextOf(std::size_t count);

private:
    std::atomic<std::size_t> typed_{0};
    std::atomic<std::size_t> stopAt_;
    std::atomic<bool> stopped_{false};
    std::thread typist_;
};

}  // namespace kx::testing
