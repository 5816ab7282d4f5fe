// The keys reach the input method one after another, each once the window has done what the key
// before it led to.
#pragma once

namespace kx {

/// From now on, for the program's life, a key press waits before the input method sees it while
/// the method still holds a key press given before it to answer later: one it read ahead of every
/// window (ibus reads each key first and hands back the ones it does not take, as new events, a
/// moment later), or one a box gave it that it took without an answer yet (ibus with its key look
/// off, or in a box whose connection to it is still being made). The window acts on a key handed
/// back only then, and the method sends each key it reads to the text box that has the keys as it
/// reads it: without the wait, the letters typed after Down and Tab reached the method while the
/// tree still had the keys, before the Tab handed back moved them into the new item's form, and
/// the tree's own input context took them. A press the method takes for itself is answered once
/// a key given after it reaches the window (the method answers in order: the press's own let-go,
/// which it hands back), or at the latest after a bound, for a method that stays silent. The
/// let-go of a key whose press does not wait goes on (it carries no text), so a press followed
/// back by its let-go never waits for itself, and the repeats of a key held down follow its press
/// at once. A method that answers each key as the box gives it (uim), or none, holds nothing:
/// nothing waits there. Once for the program (later calls do nothing); it puts the toolkit's
/// input method in place to come after it.
void KeepKeysInOrderThroughTheInputMethod();

}  // namespace kx
