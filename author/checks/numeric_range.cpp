/*
 * Turns the candidate texts of a numeric-range answer into pairs of numbers and tells whether such
 * pairs keep clear of each other. The parse splits each text at its separating minus sign, tests
 * the two parts in a fixed order, converts them and stops at the first text that fails. The split
 * is deliberately loose: it lets "3..14" through, and the later counts refuse it with a more exact
 * detail. The separation test is not part of the parse, so a caller runs it on the resulting
 * lists.
 */
#include "checks/numeric_range.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "checks/check_texts.h"

namespace kx {
namespace {

// Holds no blank and no plus sign, so " 1-2" is not split.
constexpr std::string_view kRangeChars = "1234567890.-";

/// Non-empty, made of digits, points and minus signs only, with at least one digit.
bool IsRangePart(std::string_view part) {
    if (part.empty() || part.find_first_not_of(kRangeChars) != std::string_view::npos) return false;
    // Refuses parts such as "." or "-", which pass the character test but hold no number.
    return part.find_first_of("1234567890") != std::string_view::npos;
}

}  // namespace

void SplitRangeText(std::string_view text, std::vector<std::string>& parts) {
    // A minus sign at the very start belongs to a negative lower bound. No trail byte of a
    // two-byte character is a minus sign, so the bytes can be searched directly.
    std::size_t minus = text.find('-');
    // For "-200--100" the search resumes at byte 1 and finds the minus at 4, giving "-200" and
    // "-100".
    if (minus == 0) minus = text.find('-', 1);
    if (minus == std::string_view::npos) return;
    const std::string_view lower = text.substr(0, minus);
    const std::string_view upper = text.substr(minus + 1);
    // Both parts are tested before either is appended, so parts grows by two or not at all.
    if (!IsRangePart(lower) || !IsRangePart(upper)) return;
    parts.emplace_back(lower);
    parts.emplace_back(upper);
}

int CountCharInText(std::string_view text, char c) {
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

bool AreRangesSeparate(const std::vector<double>& lower, const std::vector<double>& upper) {
    if (lower.size() != upper.size()) return true;
    const std::size_t n = lower.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Visits each pair from both sides, which the one-sided test below needs: for 150-250 and
        // 100-200 only i = 1, j = 0 finds 100 < 150 < 200.
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            if (lower[i] == lower[j] || lower[i] == upper[j] || upper[i] == lower[j] ||
                upper[i] == upper[j]) {
                return false;
            }
            if (lower[i] < lower[j] && lower[j] < upper[i]) return false;
        }
    }
    return true;
}

double ReadLeadingNumber(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    static_cast<void>(end);
    if (error == std::errc::result_out_of_range) {
        // Too large for a double: the conversion gives the largest value of the number's sign.
        return !text.empty() && text.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return error == std::errc() ? value : 0.0;
}

RangeParseResult ParseRangeCandidates(const std::vector<std::string>& candidates) {
    RangeParseResult result;
    for (const std::string& text : candidates) {
        const std::string* detail = nullptr;
        std::vector<std::string> parts;
        SplitRangeText(text, parts);
        double low = 0.0;
        double high = 0.0;
        // Must come first, since the other branches read both parts. The lower part needs no minus
        // count: the split leaves it at most a leading one.
        if (parts.size() != 2) {
            detail = &RANGE_DETAIL_SHAPE;
        } else if (CountCharInText(parts[0], '.') > 1) {
            detail = &RANGE_DETAIL_LOWER_POINTS;
        } else if (CountCharInText(parts[1], '-') > 1) {
            detail = &RANGE_DETAIL_UPPER_MINUS;
        } else if (CountCharInText(parts[1], '.') > 1) {
            detail = &RANGE_DETAIL_UPPER_POINTS;
        } else {
            low = ReadLeadingNumber(parts[0]);
            high = ReadLeadingNumber(parts[1]);
            if (low > high) {
                detail = &RANGE_DETAIL_ORDER;
            } else if (low == high) {
                detail = &RANGE_DETAIL_EQUAL;
            }
        }
        if (detail != nullptr) {
            result.failed = true;
            result.detail = *detail;
            break;
        }
        // Reached only by valid candidates, so a failed one adds neither bounds nor length. The
        // sign counts: "-200" has length 4.
        result.longestPart = std::max({result.longestPart, static_cast<int>(parts[0].size()),
                                       static_cast<int>(parts[1].size())});
        result.lower.push_back(low);
        result.upper.push_back(high);
    }
    return result;
}

}  // namespace kx
