// Whether a command that depends on the selected tree item is enabled for the item's kind.
#pragma once

#include <cstdint>

namespace kx {

/// True when command is listed in ITEM_COMMANDS and its row of ITEM_COMMAND_ENABLED holds 1
/// at kind. A command not in the list, or a kind outside the item kinds (no selection), is
/// disabled.
[[nodiscard]] bool IsItemCommandEnabled(std::int32_t command, std::int32_t kind);

}  // namespace kx
