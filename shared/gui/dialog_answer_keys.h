// The keys the author types on at once after answering a dialog (Return, its OK button, a click),
// while the dialog takes the answer: a dialog of the program reads its fields and does its work,
// a file chooser looks the chosen file up.
#pragma once

namespace kx {

/// From now on, for the program's life, once the author has answered a dialog of the program
/// with one of its buttons (pressed by a key: Return for the default one, Space, an access key;
/// or clicked), the keys typed while the dialog takes that answer are kept, in their order, for
/// where the keys go after that: once the dialog has gone, to the window of the program that has
/// the keys next (the material's text under it); where it stays (a wizard's next page, a field
/// it refuses), back to it; where it shows a message or a question, they go as keys typed
/// before that box do. A dialog takes its answer from the moment of the key or click until the
/// handlers of its button have run or begun a wait (a command's wait holds the dialog's keys on
/// for after it, as every wait does), and the toolkit's button no longer shows itself pressed
/// (pressed by a key, it shows itself pressed for a moment before it acts); a file chooser, while
/// it looks the answer up (it shows the busy pointer meanwhile). The values the dialog shows at the author's answer are so
/// the ones it reads: the toolkit gave the letters typed on at once to the field, which the
/// dialog read only as its button acted, and stored (a server's name, a password, a page's name
/// on the server). Dialogs of the program are the modal ones; a message box reads nothing.
/// Once for the program (later calls do nothing); false off an X display.
bool KeepKeysTypedWhileDialogsTakeTheirAnswer();

}  // namespace kx
