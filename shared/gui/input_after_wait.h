// What the author did during a command's wait but the program reads only once the wait is over:
// a close request the window manager sends late (it was slow, or stopped), keys and clicks given
// while the command went on without reading them. Left alone it would act on what follows the
// command (a close would end the program); it is dropped by the display's time instead.
#pragma once

namespace kx {

/// Makes the display's time now (one round trip, through the toolkit's top-level window, one of
/// the program's shown on an X display) the end of a command's wait: from then on the author's
/// key and button presses made before it, with the let-go of each press dropped (whenever it
/// comes), and the window manager's requests to close a window given before it, are dropped as
/// the program reads them. The let-go of a press the program read is always read, so that no
/// key or button stays down for the program that is up. A close request that
/// carries no time (a tool's, not the window manager's for a key or click) is taken as ever.
/// The mark goes once a later key or click has been read (the display sends them in their
/// order), for close requests once a later one has come, and for both ten minutes on at the
/// latest, long before the display's clock could wrap round to it. False, and nothing marked,
/// off an X display, for a window not on it, or before WatchInputAfterWaits.
bool DropInputGivenUntilNow(void* window);

/// From now on, for the program's life, the input DropInputGivenUntilNow names is dropped as it
/// is read; once for the program (later calls do nothing). False when the toolkit cannot.
bool WatchInputAfterWaits();

}  // namespace kx
