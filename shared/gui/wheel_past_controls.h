// The mouse wheel over the controls whose value the toolkit would step with it.
#pragma once

#include <memory>

namespace kx {

/// While it lives, the wheel turned over a drop-down list, an up-down control or a slider leaves
/// its value alone and goes on to the windows around it, as over a label: a form, page or list
/// scrolled with the wheel scrolls on where the pointer passes such a control on its way,
/// instead of the control taking the turn as the author's edit (and the focus with it). The
/// author changes such a control with clicks and keys. This holds for a control with the focus
/// too: the wheel over a pane gives the focus to a control of it, so the focus does not tell
/// that the author chose the control under the pointer.
/// Each program's application object holds one; it covers every window of the program.
class CWheelPastControls {
public:
    CWheelPastControls();
    ~CWheelPastControls();
    CWheelPastControls(const CWheelPastControls&) = delete;
    CWheelPastControls& operator=(const CWheelPastControls&) = delete;

private:
    struct Filter;
    std::unique_ptr<Filter> m_filter;
};

}  // namespace kx
