// The beeps a program rings, counted at its display, as a person at the desktop hears them.
#pragma once

namespace kx::testing {

/// Counts the beeps the display rings (the keyboard extension's bell notices) from the object's
/// start, through a display connection of its own.
class DisplayBells {
public:
    DisplayBells();
    ~DisplayBells();
    DisplayBells(const DisplayBells&) = delete;
    DisplayBells& operator=(const DisplayBells&) = delete;
    /// Whether the display tells the object of its beeps.
    [[nodiscard]] bool Watching() const { return display_ != nullptr; }
    /// The beeps rung so far: each one the display had rung by the time of the call (a program
    /// rings once it has sent what it asked for); -1 when not watching.
    [[nodiscard]] int Count();

private:
    /// An Xlib Display.
    void* display_ = nullptr;
    int eventBase_ = 0;
    int count_ = 0;
};

}  // namespace kx::testing
