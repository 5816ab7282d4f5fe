// The repeats of a key held down that the program comes to only after the key was let go.
#pragma once

namespace kx {

/// From now on, for the program's life, a repeat of a key held down (the display's own repeat,
/// flagged so by the display) that the program comes to once the key (its key code, whatever
/// symbol Shift made of it) is no longer down is dropped: a program busy with each step (a page
/// written for each row an arrow key selects) reads the repeats made while it was busy
/// afterwards, and without this the selection would walk on long after the author let go. A
/// repeat of a key still down is taken, as is every press of its own. Once for the program
/// (later calls do nothing); false off an X display or without the display's input extension.
bool DropRepeatsOfKeysLetGo();

}  // namespace kx
