// One click area of a click answer: the names of its two page elements and its rectangle.
#pragma once

#include <cstdint>

namespace kx {

/// A click area of a click answer's figure, in pixels of the figure as shown.
struct ClickAreaEntry {
    const char* Name1 = nullptr;
    const char* Name2 = nullptr;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

}  // namespace kx
