// The keys the author types on at once after answering a file chooser (its accept button, or
// Return in its path box), while the chooser looks at the answer before it goes.
#pragma once

namespace kx {

/// From now on, for the program's life, once the author has answered a file chooser of the
/// program (a file or a folder chosen with its accept button or Return), the keys typed while the
/// chooser looks the answer up (it shows the busy pointer meanwhile) are kept, in their order,
/// for where the keys go after that: once the chooser has gone, to the window of the program that
/// has the keys next (the new material's form by the Tab typed at once); where the chooser stays
/// (the folder it goes into, a file that is not there, its message or question), back to it. The
/// toolkit's chooser looks the file up after Return before it goes, and took the keys typed
/// meanwhile into its path box: the text typed for the material opened went after the file's
/// name, and the chooser stayed. Once for the program (later calls do nothing); false off an X
/// display.
bool KeepKeysTypedWhileFileChoosersLook();

}  // namespace kx
