// The commands that have a handler somewhere in the program's windows: the main window keeps
// every other command of its menus and toolbars disabled, as the class library did for a
// command that no handler took.
#pragma once

#include <initializer_list>

namespace kx {

/// Records that the program handles these command ids (the menu and toolbar event of each).
void RegisterHandledCommands(std::initializer_list<int> commands);
/// True when some window of the program handles command.
[[nodiscard]] bool IsHandledCommand(int command);

}  // namespace kx
