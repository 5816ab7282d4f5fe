// Keys pressed in a window while none of its controls has the focus.
#pragma once

class wxTopLevelWindow;

namespace kx {

/// From now on a key pressed in window while none of its controls has the focus (the toolkit
/// takes the focus from a control as it is disabled or goes: a form made anew) reaches
/// window's own key handling (its key hook and its accelerator table) as a key pressed in one of
/// its controls does, once the toolkit's menu keys and access keys have passed it by; the
/// toolkit alone would give it to nothing.
void PassKeysWithoutFocusToWindow(wxTopLevelWindow& window);

}  // namespace kx
