// One click area of a click answer: the names of its two page elements and its rectangle.
#pragma once

#include <cstdint>

namespace kx {

/// A click area of a click answer's figure, in pixels of the figure as shown. A list of areas
/// ends at the first entry without an area id.
struct ClickAreaEntry {
    const char* Name1 = nullptr;  ///< the area's id, "ID_KXA_M_" + answer number + area number
    const char* Name2 = nullptr;  ///< the element id of its candidate, "ID_KXA_S_" + the same
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
};

}  // namespace kx
