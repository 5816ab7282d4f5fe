/*
 * Sorts a typed character into pass or refuse without keeping any state.
 */
#include "shell/char_filter.h"

namespace kx {

CharFilterResult FilterTypedChar(char32_t ch, bool ctrlDown, std::string_view allowed) {
    if (ctrlDown) return CharFilterResult::Pass;  // Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z
    if (ch == U'\b') return CharFilterResult::Pass;
    // The range test must come before the cast: U+0131 cut to one byte is 0x31 and would pass as
    // '1'.
    if (ch < 0x80 && allowed.find(static_cast<char>(ch)) != std::string_view::npos) {
        return CharFilterResult::Pass;
    }
    return CharFilterResult::Refuse;
}

}  // namespace kx
