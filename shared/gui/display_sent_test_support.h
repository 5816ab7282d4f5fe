// The program catching up with its display: what the display sent it before now, handled.
#pragma once

#include <wx/evtloop.h>

#include "gui/fake_input_test_support.h"

namespace kx::testing {

/// Handles every event the display has sent the program before now (the keys typed at it before
/// the call have been read).
inline void HandleWhatTheDisplaySent() {
    SyncWithDisplay();
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (loop != nullptr && loop->Pending()) {
        if (!loop->Dispatch()) break;
    }
}

}  // namespace kx::testing
