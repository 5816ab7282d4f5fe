// Test helpers that any of the programs' GUI tests share: menu commands run and queried as the
// menu does, a main() that runs each case in a process of its own, and a main() for tests that
// need only the toolkit.
#pragma once

class wxWindow;

namespace kx::testing {

/// Runs command id on window (a main window) as its menu does.
void RunMenuCommand(wxWindow& window, int id);
/// Whether the update handlers of window (a main window) enable command id.
[[nodiscard]] bool IsMenuCommandEnabled(wxWindow& window, int id);

/// Each case starts the program once, and a program starts once per process: without a
/// filter, every case runs in a child process of its own. The main() of a GUI test.
int RunEachCaseInItsOwnProcess(int argc, char** argv);

/// Runs the cases inside a plain application of the toolkit, for tests of windows and controls
/// that need no program. The main() of such a GUI test.
int RunCasesInPlainApp(int argc, char** argv);

}  // namespace kx::testing
