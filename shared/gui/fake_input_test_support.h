// The author's hand at the virtual display, sent straight to the display: nothing of the program
// runs while they are sent, so a test may send them from inside any wait of the program.
#pragma once

#include <wx/gdicmn.h>
#include <wx/timer.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>
#include <utility>

class wxWindow;

#include <vector>

namespace kx::testing {

/// Moves the pointer to at (screen) and clicks a button there (1 the left, 3 the right), the
/// events sent to the display together: the program sees none of them before the display has
/// routed them all. Returns once the display has routed the whole click (a window manager that
/// looks at each click first may hold it a while; the program need not read anything), so that
/// a click given next, elsewhere, does not carry this one along; false when the display cannot
/// be driven.
bool FakeClickAt(wxPoint at, unsigned button = 1);

/// Waits until what was sent to the program's display before now has reached the program (a
/// click sent then is waiting among its events, to be read before anything the program does
/// later in its loop).
void SyncWithDisplay();

/// Moves the pointer to at (screen) without a click; false when the display cannot be driven.
bool FakePointerTo(wxPoint at);

/// Presses and lets go of each key (X key symbols: 0xff54 Down, 0xff52 Up, 0xff0d Return) in
/// turn, where the keyboard's focus is; altDown holds Alt over them all.
bool FakeKeys(const std::vector<unsigned long>& keys, bool altDown = false);

/// Presses key and holds it down: the display repeats it as it repeats a key held down (presses
/// one after another, without releases in between) until FakeKeyLetGo; false when the display
/// cannot be driven.
bool FakeKeyHeld(unsigned long key);
/// Lets go of key held down; false when the display cannot be driven.
bool FakeKeyLetGo(unsigned long key);

/// For its life, the display repeats a key held down after delay ms, every interval ms (a
/// desktop's keyboard repeats after 250-660 ms, every 25-40 ms); the repeating the display had
/// comes back afterwards. A display that cannot be told so repeats as before.
class FastKeyRepeat {
public:
    FastKeyRepeat(unsigned delay, unsigned interval);
    ~FastKeyRepeat();
    FastKeyRepeat(const FastKeyRepeat&) = delete;
    FastKeyRepeat& operator=(const FastKeyRepeat&) = delete;

private:
    unsigned delay_ = 0, interval_ = 0;
    bool set_ = false;
};

/// Asks the display to close the top-level window, as the window manager does for Alt+F4 or
/// the title bar's close button (its WM_DELETE_WINDOW message), carrying time: the display's
/// time of the key or click the window manager sends it for, or 0 (CurrentTime) for none, as a
/// tool sends it; false when the display cannot be driven.
bool FakeCloseRequest(const wxWindow& topLevel, unsigned long time = 0);

/// Sends the press and let-go of key to the top-level window as an on-screen keyboard or an
/// input method that forwards keys does: sent events that carry no time (CurrentTime); false
/// when the display cannot be driven.
bool FakeKeyWithoutTime(const wxWindow& topLevel, unsigned long key);

/// The author typing text (keys of plain characters; '\n' is Return), one key every interval ms
/// of Start, where the keyboard's focus is, on a timer of its own (which no command's wait puts
/// off).
class FakeTypist : public wxTimer {
public:
    explicit FakeTypist(std::string text) : text_(std::move(text)) {}
    /// How many keys of the text were typed.
    [[nodiscard]] std::size_t Typed() const { return next_; }
    [[nodiscard]] bool Done() const { return next_ == text_.size(); }
    void Notify() override;

private:
    std::string text_;
    std::size_t next_ = 0;
};

/// When a FluentTypist starts: at once, or once the display gives the keys to a top-level window
/// (its focus child counts), named by its display id (window) or by its title; waitMs after.
struct TypeWhen {
    unsigned long window = 0;
    std::string title;
    unsigned waitMs = 0;
};

/// A fluent author typing ahead: keys pressed one every interval ms from now (or from when), by
/// the display itself through a connection of its own, whatever the program is doing meanwhile
/// (a program busy with a load reads the keys typed meanwhile all at once afterwards, as it reads
/// an author's). The keys are X key symbols, a capital or another symbol on the Shift
/// level of its key typed with Shift, which goes down before the key before it is let go (the
/// rollover of a fluent hand) and up after the key it shifts; a key marked WITH_CONTROL or
/// WITH_ALT is typed with Ctrl or Alt the same way (held on over the keys after it that are
/// marked so too: Ctrl+V three times is Ctrl held over three presses of V). A dead key (see ScopedDeadKeys) is
/// typed as any other key. The object's end waits until every key is typed.
class FluentTypist {
public:
    FluentTypist(std::vector<unsigned long> keys, unsigned interval, TypeWhen when = {});
    ~FluentTypist();
    FluentTypist(const FluentTypist&) = delete;
    FluentTypist& operator=(const FluentTypist&) = delete;
    /// Whether every key was typed (false where the display cannot be driven, the keyboard has
    /// no key for one of them, or the window of when never got the keys within 60 s).
    [[nodiscard]] bool Done() const { return done_; }

private:
    std::atomic<bool> done_{false};
    std::thread typist_;
};

/// The display's id of topLevel's window; 0 while it has none.
[[nodiscard]] unsigned long DisplayWindowIdOf(const wxWindow& topLevel);

/// The X key symbols of text: its characters (ASCII), '\n' as Return.
[[nodiscard]] std::vector<unsigned long> KeySymbolsOf(const std::string& text);

/// For its life, the display's keyboard has a dead acute (XK_dead_acute) and a dead diaeresis
/// (XK_dead_diaeresis) on two of its free key codes, which the toolkit's own input method
/// composes with the key after them; the keyboard is as it was afterwards.
class ScopedDeadKeys {
public:
    ScopedDeadKeys();
    ~ScopedDeadKeys();
    ScopedDeadKeys(const ScopedDeadKeys&) = delete;
    ScopedDeadKeys& operator=(const ScopedDeadKeys&) = delete;
    [[nodiscard]] bool Mapped() const { return codes_.size() == 2; }

private:
    std::vector<unsigned> codes_;
};

/// Marks of a key of a FluentTypist typed with Ctrl or Alt held (WITH_CONTROL | 'c': Ctrl+C).
inline constexpr unsigned long WITH_CONTROL = 1ul << 32;
inline constexpr unsigned long WITH_ALT = 1ul << 33;

inline constexpr unsigned long KEY_DEAD_ACUTE = 0xfe51;
inline constexpr unsigned long KEY_DEAD_DIAERESIS = 0xfe57;
inline constexpr unsigned long KEY_DOWN = 0xff54;
inline constexpr unsigned long KEY_UP = 0xff52;
inline constexpr unsigned long KEY_RETURN = 0xff0d;
inline constexpr unsigned long KEY_SPACE = 0x20;
inline constexpr unsigned long KEY_SHIFT = 0xffe1;
inline constexpr unsigned long KEY_ESCAPE = 0xff1b;
inline constexpr unsigned long KEY_TAB = 0xff09;
inline constexpr unsigned long KEY_END = 0xff57;

}  // namespace kx::testing
