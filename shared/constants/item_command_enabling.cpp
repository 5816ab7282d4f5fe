/*
 * Finds the command's row by search, then reads the kind's column.
 */
#include "constants/item_command_enabling.h"

#include "constants/kx_constants.h"

namespace kx {

bool IsItemCommandEnabled(std::int32_t command, std::int32_t kind) {
    // Keeps the column index within the row's 16 cells.
    if (kind < 0 || kind >= ITEM_KIND_COUNT) return false;
    const int row = FindIndexInt(ITEM_COMMANDS, ITEM_COMMAND_COUNT, command);
    return row >= 0 && ITEM_COMMAND_ENABLED[row][kind] == 1;
}

}  // namespace kx
