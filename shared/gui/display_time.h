// The display's times (of keys, clicks and property changes): milliseconds on a 32-bit clock that
// wraps round about every 49.7 days, 0 being no time. One rule compares them for every part of
// the program.
#pragma once

#include <cstdint>
#include <optional>

namespace kx {

/// Whether display time a comes before b: the nearer way round the clock, so that a time just
/// past the wrap comes after one just before it.
constexpr bool DisplayTimeBefore(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) < 0; }

/// Whether display time a comes after b (see DisplayTimeBefore).
constexpr bool DisplayTimeLater(std::uint32_t a, std::uint32_t b) { return DisplayTimeBefore(b, a); }

/// The later of two display times, either of which may be none seen yet (kept apart from any
/// time the clock shows, 0 and the times past 2^31 ms included); none when neither was seen.
constexpr std::optional<std::uint32_t> LaterDisplayTime(std::optional<std::uint32_t> a,
                                                        std::optional<std::uint32_t> b) {
    if (!a) return b;
    if (!b) return a;
    return DisplayTimeLater(*b, *a) ? b : a;
}

}  // namespace kx
