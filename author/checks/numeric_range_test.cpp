/*
 * Checks the splitting, parsing and comparing of numeric ranges, mostly with tables of inputs and
 * exact results. The split table includes texts that split but are refused by the parse, and the
 * parse table takes up the same texts with the detail each must give. Numbers are compared
 * exactly, without a tolerance.
 */
#include "checks/numeric_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "checks/check_texts.h"

namespace kx {
namespace {

using Parts = std::vector<std::string>;

TEST(SplitRangeText, ShapesThatSplitAndShapesThatDoNot) {
    struct Case {
        const char* text;
        Parts parts;
    };
    const Case cases[] = {
        {"100-200", {"100", "200"}},
        {"-200--100", {"-200", "-100"}},
        {"3.14-4.12", {"3.14", "4.12"}},
        {"-5-5", {"-5", "5"}},
        {"-200--100-", {"-200", "-100-"}},  // splits; the parse refuses the upper part later
        {"3..14-4.12", {"3..14", "4.12"}},
        {"100", {}},
        {"-100", {}},
        {"100-", {}},
        {"a-1", {}},
        {"1-b", {}},
        {"--1", {}},
        {" 1-2", {}},
        {"1-2 ", {}},
        {".-5", {}},  // a part without a digit
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The entry already present shows that the split appends to the list and neither clears it
        // nor touches it when the text has the wrong shape.
        Parts parts{"kept"};
        SplitRangeText(c.text, parts);
        Parts expected{"kept"};
        expected.insert(expected.end(), c.parts.begin(), c.parts.end());
        EXPECT_EQ(parts, expected);
    }
}

TEST(AreRangesSeparate, ClosedRangesMustNotMeet) {
    struct Case {
        const char* name;
        std::vector<double> lower, upper;
        bool separate;
    };
    // The reversed rows make sure the result does not depend on the order of the ranges. "apart"
    // leaves a gap from 200 to 201, while a shared 200 already counts as meeting.
    const Case cases[] = {
        {"none", {}, {}, true},
        {"one", {1}, {2}, true},
        {"apart", {100, 201}, {200, 300}, true},
        {"apart, in reverse order", {201, 100}, {300, 200}, true},
        {"shared end", {100, 200}, {200, 300}, false},
        {"same lower bound", {100, 100}, {200, 150}, false},
        {"same upper bound", {100, 150}, {200, 200}, false},
        {"one inside the other", {100, 120}, {200, 130}, false},
        {"overlapping", {100, 150}, {200, 250}, false},
        {"overlapping, in reverse order", {150, 100}, {250, 200}, false},
        {"lists of different sizes", {100, 150}, {200}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AreRangesSeparate(c.lower, c.upper), c.separate);
    }
}

TEST(ParseRangeCandidates, DetailOfTheFirstBadCandidate) {
    struct Case {
        std::vector<std::string> candidates;
        const std::string* detail;  // null: every candidate parses
        std::vector<double> lower, upper;
        int longest;
    };
    // Each failing text passes all tests before the one it is meant for: "-200--100-" splits, has
    // no surplus point in its lower part, and fails on the two minus signs of "-100-". The last
    // row keeps the bounds and the length 2 of "10-20", read before the failure.
    const Case cases[] = {
        {{"-200--100"}, nullptr, {-200}, {-100}, 4},
        {{"100-200", "3.5-10"}, nullptr, {100, 3.5}, {200, 10}, 3},
        {{"abc"}, &RANGE_DETAIL_SHAPE, {}, {}, 0},
        {{"3..14-4.12"}, &RANGE_DETAIL_LOWER_POINTS, {}, {}, 0},
        {{"-200--100-"}, &RANGE_DETAIL_UPPER_MINUS, {}, {}, 0},
        {{"3.14-4..12"}, &RANGE_DETAIL_UPPER_POINTS, {}, {}, 0},
        {{"200-100"}, &RANGE_DETAIL_ORDER, {}, {}, 0},
        {{"100-100"}, &RANGE_DETAIL_EQUAL, {}, {}, 0},
        {{"1.0-1"}, &RANGE_DETAIL_EQUAL, {}, {}, 0},  // equal as numbers
        {{"10-20", "abc", "1-2"}, &RANGE_DETAIL_SHAPE, {10}, {20}, 2},  // the third is not read
    };
    for (const Case& c : cases) {
        // Uses the first candidate as the row's name, so a row must have at least one.
        SCOPED_TRACE(c.candidates.front());
        const RangeParseResult result = ParseRangeCandidates(c.candidates);
        EXPECT_EQ(result.failed, c.detail != nullptr);
        // On success the detail must be empty, not merely ignored.
        EXPECT_EQ(result.detail, c.detail ? *c.detail : std::string());
        EXPECT_EQ(result.lower, c.lower);
        EXPECT_EQ(result.upper, c.upper);
        EXPECT_EQ(result.longestPart, c.longest);
    }
}

TEST(ReadLeadingNumber, LongestLeadingNumber) {
    EXPECT_EQ(ReadLeadingNumber("3.14"), 3.14);
    EXPECT_EQ(ReadLeadingNumber("-100-"), -100.0);
    EXPECT_EQ(ReadLeadingNumber("5.1.2"), 5.1);
    EXPECT_EQ(ReadLeadingNumber(".5"), 0.5);
    EXPECT_EQ(ReadLeadingNumber("-"), 0.0);
    EXPECT_EQ(ReadLeadingNumber(""), 0.0);
    // A 1 with 400 zeros lies beyond the largest double, about 1.8e308, so this reaches the
    // out-of-range branch.
    EXPECT_EQ(ReadLeadingNumber("1" + std::string(400, '0')), HUGE_VAL);
}

}  // namespace
}  // namespace kx
