// What the author did during a command's wait: a close request the window manager sends late (it
// was slow, or stopped) and clicks given while the command went on without reading them would
// act on what the command changed (a close would end the program): they are dropped by the
// display's time. Keys are text typed ahead: they are kept whole for the window that has the
// keys once the wait is over (a dialog the command opens, a menu), as every desktop keeps them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace kx {

/// Makes the display's time now (one round trip, through the toolkit's top-level window, one of
/// the program's shown on an X display) the end of a command's wait: from then on the author's
/// button presses made before it, with the let-go of each press dropped (whenever it comes), the
/// repeats of a key held down made before it, and the window manager's requests to close a
/// window given before it, are dropped as the program reads them. The let-go of a press the
/// program read is always read, so that no key or button stays down for the program that is up.
/// A press or a close request that carries no time (an on-screen keyboard's, an input method's
/// that forwards keys, a tool's, not the display's for the author's hand) is taken as ever. The
/// mark goes once a later key or click has been read (the display sends them in their order),
/// for close requests once a later one has come, and for both ten minutes on at the latest, long
/// before the display's clock could wrap round to it. False, and nothing marked, off an X
/// display, for a window not on it, or before WatchInputAfterWaits.
bool DropInputGivenUntilNow(void* window);

/// For a key pressed or let go during a command's wait in the display's window (escape: the key
/// is the cancel key): the display's window to give it to once the wait is over, or 0 to let it
/// go on now.
using KeptKeyWindow = unsigned long (*)(unsigned long window, bool escape);

/// From now on the keys for which where names a window are kept as the program reads them, in
/// their order, until GiveBackKeptKeys; a key's repeats given meanwhile are dropped.
void KeepKeysDuringWaits(KeptKeyWindow where);

/// The keys kept are read next, before anything the program has not read yet, each in the
/// window it was kept for: the command's wait is over. waitedIn names the windows the wait was
/// in (its progress window, on its way out), each with the window that takes the keys given to
/// it during the wait but read only after it (until the mark of DropInputGivenUntilNow goes).
void GiveBackKeptKeys(const std::vector<std::pair<unsigned long, unsigned long>>& waitedIn = {});

/// The keys the display gave to closing, a window of the program that had them and is going off
/// the screen, and that the program reads while closing is off the screen, go to owner, which
/// has the keys now: a key typed at once after the answer to a dialog reached the display before
/// the dialog went and was lost with it. Nothing off an X display or before WatchInputAfterWaits.
void GiveKeysOfClosingWindowTo(unsigned long closing, unsigned long owner);

/// From now on the keys the display gives window (the display's window of a top-level window of
/// the program) at the display's time from or later are kept as the program reads them, by the
/// rules of every wait, in their order, until GiveKeysKeptFor: the window looks at the author's
/// answer before it goes or stays (a file chooser looks the chosen file up), and the keys typed
/// meanwhile are for what comes after that. Once window is off the screen, the keys the display
/// gives any window of the program are kept with them: until the window below has the keys (the
/// window manager gives them to it as it sees the window go; meanwhile the display gives them to
/// the window under the pointer), they would find no control of it that has them. One window's
/// keys at a time: a later call first gives those of the window before.
/// False, and nothing kept, off an X display or before WatchInputAfterWaits.
bool KeepKeysGivenTo(unsigned long window, std::uint32_t from);

/// The hold of KeepKeysGivenTo for window ends (nothing for a window not held): the keys kept are
/// read next, before anything the program has not read yet, by window while it is on the screen,
/// else by the window the keys went to as it went.
void GiveKeysKeptFor(unsigned long window);

/// From now on, while window (a toolkit window of the program on an X display: a message, a
/// question) is on the screen, the keys the author gave before now are dropped as the program
/// reads them, each press with its repeats and its let-go: typed ahead for the window that had
/// the keys then (and kept meanwhile for after a command's wait), they never answer a box the
/// author had not seen. False, and nothing marked, off an X display or before
/// WatchInputAfterWaits.
bool DropKeysGivenBefore(void* window);

/// Window went off the screen: the mark of DropKeysGivenBefore for it goes.
void ForgetKeysGivenBefore(void* window);

/// From now on, for the program's life, the input DropInputGivenUntilNow names is dropped as it
/// is read; once for the program (later calls do nothing). False off an X display.
bool WatchInputAfterWaits();

}  // namespace kx
