// The candidates of a numeric-range answer: a lower bound, a minus sign and an upper bound
// ("100-200", "-200--100", "3.14-4.12"), their parse and the test that ranges do not meet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// Appends the lower and the upper part of a range text to parts, or nothing when the text
/// is not of that shape: the parts are split at the first minus sign after the first byte, and
/// each must be non-empty, made of "1234567890.-" only and hold a digit.
void SplitRangeText(std::string_view text, std::vector<std::string>& parts);

/// How many bytes of text equal c.
[[nodiscard]] int CountCharInText(std::string_view text, char c);

/// False when two of the closed ranges (lower[i], upper[i]) touch or overlap; true otherwise,
/// and also when the two lists differ in size.
[[nodiscard]] bool AreRangesSeparate(const std::vector<double>& lower,
                                     const std::vector<double>& upper);

/// What the parse of the candidates of a numeric-range answer found.
struct RangeParseResult {
    /// The bounds of the candidates parsed before a failure, one pair per candidate.
    std::vector<double> lower;
    std::vector<double> upper;
    /// The greatest byte length of a lower or upper part among them (0 when none parsed).
    int longestPart = 0;
    /// Set at the first candidate that does not parse; the candidates after it are not read.
    bool failed = false;
    /// Why that candidate failed: one of the RANGE_DETAIL_ texts.
    std::string detail;
};

/// Parses the candidate texts in order, stopping at the first that is not a valid range.
[[nodiscard]] RangeParseResult ParseRangeCandidates(const std::vector<std::string>& candidates);

/// The number at the start of text as the C library's text-to-number conversion reads it: the
/// longest leading decimal number, 0 when there is none.
[[nodiscard]] double ReadLeadingNumber(std::string_view text);

}  // namespace kx
