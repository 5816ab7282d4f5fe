// Tooltips that go with their window and before a modal dialog.
#pragma once

#include <memory>

namespace kx {

/// While it lives, a tooltip shown by the toolkit goes when its window loses the pointer, is
/// hidden or destroyed, when a window is deactivated, and when a modal dialog opens; while the
/// dialog is open the other windows show none (the toolkit would bring one back where the
/// pointer rests): no tooltip stays over a dialog or a closed window to hide what lies below
/// and take its clicks. A tooltip shown stands beside the pointer, not below it over the next
/// row or button, and a click where it stands reaches what lies under it.
/// Each program's application object holds one.
class CToolTipGuard {
public:
    CToolTipGuard();
    ~CToolTipGuard();
    CToolTipGuard(const CToolTipGuard&) = delete;
    CToolTipGuard& operator=(const CToolTipGuard&) = delete;

private:
    struct Hooks;
    std::unique_ptr<Hooks> m_hooks;
};

}  // namespace kx
