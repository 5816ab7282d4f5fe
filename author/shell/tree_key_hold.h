// The keys the author gives the tree while a preview load keeps it disabled.
#pragma once

#include <vector>

class wxTopLevelWindow;

namespace kx {

/// Holds the keys the main window gets while its tree is disabled for a preview load that began
/// with the keys in the tree, and gives them to the tree, in order, once the load has ended. A
/// disabled control loses the keys, so the toolkit's window took an arrow key pressed meanwhile
/// to move the keys into the form (its link address box, a browse button), where they stayed:
/// a quick run of arrow keys through a material whose forms and pages take long stopped there.
/// Only keys that no control of the window takes are held: keys with Ctrl or Alt and the
/// function keys are the window's commands and go on as usual, and once the author has clicked
/// a control the keys go there; keys held until then are given to the tree only when the end
/// of the load gives it the keys.
class CTreeKeyHold {
public:
    explicit CTreeKeyHold(wxTopLevelWindow& frame);
    ~CTreeKeyHold();
    CTreeKeyHold(const CTreeKeyHold&) = delete;
    CTreeKeyHold& operator=(const CTreeKeyHold&) = delete;

    /// From now on, until Release, the tree's keys the window gets are held.
    void Hold();
    /// Ends the holding: the keys held go to the window again, in order, when toTree (the tree
    /// has the keys again); otherwise they are dropped.
    void Release(bool toTree);

private:
    /// The toolkit's look at every key event before any window has it (grabWidget: the window
    /// it goes to); nonzero when it is held.
    static int OnKey(void* grabWidget, void* event, void* data);
    void StopWatching();
    void DropHeld();

    void* m_window = nullptr;
    /// The toolkit's id of OnKey while keys are held; 0 otherwise.
    unsigned m_snooper = 0;
    bool m_holding = false;
    /// Copies of the toolkit's key events held, oldest first.
    std::vector<void*> m_held;
};

}  // namespace kx
