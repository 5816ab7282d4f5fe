/*
 * Keeps one program-wide set of command ids, created on first use; registering an id twice changes
 * nothing.
 */
#include "shell/handled_commands.h"

#include <set>

namespace kx {
namespace {

std::set<int>& Handled() {
    static std::set<int> commands;
    return commands;
}

}  // namespace

void RegisterHandledCommands(std::initializer_list<int> commands) { Handled().insert(commands); }

bool IsHandledCommand(int command) { return Handled().contains(command); }

}  // namespace kx
