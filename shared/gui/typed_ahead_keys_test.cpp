#include "gui/typed_ahead_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx {
namespace {

using Keys = CTypedAheadKeys<std::string>;

/// What the author did, in order: a letter's press ("a"), its repeat ("a*") or its let-go ("a^"),
/// each a millisecond after the one before; wanted: the keys the hold keeps a press of.
struct Typed {
    std::vector<std::string> strokes;
    std::string wanted = "abcdefghijklmnopqrstuvwxyz";
};

/// Offers the strokes, at display times from start on, and gives what was kept, in its order.
std::vector<std::string> Give(Keys& keys, const Typed& typed, std::uint32_t start = 1000) {
    std::uint32_t time = start;
    for (const std::string& stroke : typed.strokes) {
        TypedKey key;
        key.key = static_cast<unsigned char>(stroke[0]);
        key.press = stroke.size() == 1 || stroke[1] == '*';
        key.repeat = stroke.size() > 1 && stroke[1] == '*';
        key.time = time++;
        static_cast<void>(keys.Offer(key, typed.wanted.find(stroke[0]) != std::string::npos, [&] { return stroke; }));
    }
    std::vector<std::string> given;
    for (auto& kept : keys.TakeAll()) given.push_back(kept.event);
    return given;
}

TEST(TypedAheadKeys, KeepTheOrderMergeAKeysRepeatsAndGiveNoneOnceItIsLetGo) {
    struct Case {
        const char* what;
        Typed typed;
        std::vector<std::string> given;
    };
    const std::vector<Case> cases = {
        {"typed in order, each with its let-go", {{"a", "b", "a^", "c", "b^", "c^"}}, {"a", "b", "a^", "c", "b^", "c^"}},
        {"a key held down steps once", {{"a", "a*", "a*", "a*"}}, {"a"}},
        {"held down since before the wait: one step while it is down", {{"a*", "a*", "a*", "b"}}, {"a*", "b"}},
        {"let go within the wait: it stops there", {{"a*", "a*", "a^", "b"}}, {"b"}},
        {"a press, its repeats and its let-go", {{"a", "a*", "a*", "a^"}}, {"a", "a^"}},
        {"another key between the press and its repeats", {{"a", "b", "b^", "a*", "a^"}}, {"a", "b", "b^", "a^"}},
        {"a let-go whose press went before the wait is not the hold's", {{"a^", "b", "b^"}}, {"b", "b^"}},
        {"keys the hold was not asked for go their way", {{"a", "x", "a^", "x^"}, "a"}, {"a", "a^"}},
    };
    for (const Case& test : cases) {
        Keys keys;
        EXPECT_EQ(Give(keys, test.typed), test.given) << test.what;
    }
}

TEST(TypedAheadKeys, AWaitTypedIntoBeyondTheBoundGivesNoneOfItAndDropsTheLetGoOfEachPressDropped) {
    Keys keys;
    Typed typed;
    for (std::size_t i = 0; i < Keys::kBound; ++i) {
        typed.strokes.emplace_back("a");
        typed.strokes.emplace_back("a^");
    }
    // The last press passes the bound while b is down.
    typed.strokes.insert(typed.strokes.end() - 2, "b");
    const std::uint32_t start = 1000;
    std::uint32_t time = start;
    std::vector<Keys::Taken> taken;
    for (const std::string& stroke : typed.strokes) {
        TypedKey key{static_cast<unsigned char>(stroke[0]), stroke.size() == 1, false, time++};
        taken.push_back(keys.Offer(key, true, [&] { return stroke; }));
    }
    EXPECT_TRUE(keys.TakeAll().empty());
    // Past the bound nothing is kept, and the let-go of every press dropped is dropped too.
    EXPECT_EQ(taken.back(), Keys::Taken::Dropped);
    const TypedKey bLetGo{'b', false, false, time++};
    EXPECT_EQ(keys.Offer(bLetGo, true, [] { return std::string("b^"); }), Keys::Taken::Dropped);
    // Once given (the wait is over), the next wait keeps again.
    EXPECT_EQ(Give(keys, Typed{{"c", "c^"}}, time), (std::vector<std::string>{"c", "c^"}));
}

TEST(TypedAheadKeys, KeysTypedBeforeATimeGoFirstAndTheRestWaitsAcrossTheClocksWrap) {
    Keys keys;
    // The display's clock wraps round between the first keys and the last.
    const std::uint32_t start = 0xFFFFFFFEU;
    std::uint32_t time = start;
    for (const char* stroke : {"a", "a^", "b", "b^"}) {
        const std::string text = stroke;
        TypedKey key{static_cast<unsigned char>(text[0]), text.size() == 1, false, time++};
        static_cast<void>(keys.Offer(key, true, [&] { return text; }));
    }
    std::vector<std::string> first;
    for (auto& kept : keys.TakeTypedBefore(start + 2)) first.push_back(kept.event);
    EXPECT_EQ(first, (std::vector<std::string>{"a", "a^"}));
    std::vector<std::string> rest;
    for (auto& kept : keys.TakeAll()) rest.push_back(kept.event);
    EXPECT_EQ(rest, (std::vector<std::string>{"b", "b^"}));
}

}  // namespace
}  // namespace kx
