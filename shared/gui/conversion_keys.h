// The keys of a conversion that stands in a text box: the input method's alone.
#pragma once

namespace kx {

/// From now on, for the program's life, a key typed while the focused text box of its window
/// shows a conversion of the input method (a preedit: romaji typed, or their candidate) goes to
/// the box's input method before any window or menu sees it, as it goes to an input method that
/// reads the keys ahead of the toolkit; a key the method takes acts on the conversion alone, one
/// it hands back goes on as any other. The methods that read the keys in the box's own key
/// handling would otherwise come after the window: Escape given to drop a conversion closed the
/// dialog or ended the tree's rename, and the window's keys (Return, Tab, the arrows, Alt and
/// Ctrl) acted on the window. Once for the program (later calls do nothing).
void GiveConversionKeysToTheInputMethod();

}  // namespace kx
