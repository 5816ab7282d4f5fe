// The keys the author types ahead while the program waits (a command, a click the window manager
// has not passed on yet), kept for after the wait by one set of rules for every wait of the
// program.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "gui/display_time.h"

namespace kx {

/// What a wait knows of a key's press or let-go as the program reads it.
struct TypedKey {
    /// The key's code on the display (the same for its press and let-go, whatever Shift made
    /// of its symbol meanwhile).
    unsigned key = 0;
    bool press = false;
    /// A press of a key that was down already: its auto-repeat.
    bool repeat = false;
    /// The display's time of it.
    std::uint32_t time = 0;
};

/// The keys typed ahead during one wait, kept for after it (Event: the hold's own copy of a key
/// event, which goes with the key). The rules:
/// - They are kept in the order the author typed them, and given in it.
/// - A key held down steps on once at most after the wait: its repeats are merged with the
///   press (or the one repeat) of it that waits, and those that wait when it is let go are
///   dropped, so it stops where it is let go.
/// - A key's let-go goes with its press: it is kept when the press was, and goes its usual way
///   when the press did (no key stays down for the program).
/// - Only the keys the hold is asked to keep are kept (the hold names the window they were
///   typed for and gives them nowhere else).
/// - A bound: a wait into which more keys were typed than kBound presses keeps none of them and
///   drops the rest typed into it until the hold is given or dropped, rather than give a part of
///   what the author typed.
template <typename Event>
class CTypedAheadKeys {
public:
    /// How many presses a wait keeps at the most: far more than anyone types ahead.
    static constexpr std::size_t kBound = 500;

    /// What Offer did with a key.
    enum class Taken {
        /// Not the hold's: it goes its usual way now.
        Passed,
        /// Kept for after the wait.
        Kept,
        /// Dropped: it never acts.
        Dropped,
    };

    struct Kept {
        Event event;
        TypedKey key;
    };

    /// Offers a key read during the wait; wanted: whether the hold keeps a press of it (the let-go
    /// of a press kept and the repeats of a key held down are kept or dropped by the rules alone).
    /// make gives the event to keep, and is called only when the key is kept.
    template <typename MakeEvent>
    Taken Offer(const TypedKey& key, bool wanted, MakeEvent&& make) {
        const auto droppedDown = std::find(m_droppedDown.begin(), m_droppedDown.end(), key.key);
        if (droppedDown != m_droppedDown.end()) {
            // The press was dropped at the bound: its repeats and its let-go go with it.
            if (key.press && key.repeat) return Taken::Dropped;
            m_droppedDown.erase(droppedDown);
            if (!key.press) return Taken::Dropped;
        }
        if (!key.press) {
            if (!HasKept(key.key)) return Taken::Passed;
            // Let go: the key stops where it is; what waits of its repeats never acts.
            std::erase_if(m_kept, [&](const Kept& kept) { return kept.key.key == key.key && kept.key.repeat; });
            if (!HasKept(key.key)) return Taken::Passed;
            m_kept.push_back({make(), key});
            return Taken::Kept;
        }
        if (key.repeat && PressWaits(key.key)) return Taken::Dropped;
        if (!wanted) return Taken::Passed;
        if (m_overflowed || Presses() >= kBound) {
            m_overflowed = true;
            // The let-go of each press dropped goes with it.
            for (const Kept& kept : m_kept) {
                if (!kept.key.repeat) std::erase(m_droppedDown, kept.key.key);
                if (kept.key.press && !kept.key.repeat) m_droppedDown.push_back(kept.key.key);
            }
            m_kept.clear();
            // A repeat's press was read before the wait: its let-go is the program's.
            if (!key.repeat) m_droppedDown.push_back(key.key);
            return Taken::Dropped;
        }
        m_kept.push_back({make(), key});
        return Taken::Kept;
    }

    [[nodiscard]] bool Empty() const { return m_kept.empty(); }

    /// The keys kept, oldest first, to be given: the hold starts anew.
    std::vector<Kept> TakeAll() {
        std::vector<Kept> all;
        all.swap(m_kept);
        m_overflowed = false;
        return all;
    }

    /// The keys kept that were typed before time (the display's), oldest first, to be given;
    /// those typed at it or after stay.
    std::vector<Kept> TakeTypedBefore(std::uint32_t time) {
        const auto later = std::find_if(m_kept.begin(), m_kept.end(),
                                        [time](const Kept& kept) { return !DisplayTimeBefore(kept.key.time, time); });
        std::vector<Kept> before(std::make_move_iterator(m_kept.begin()), std::make_move_iterator(later));
        m_kept.erase(m_kept.begin(), later);
        return before;
    }

    /// The keys kept are dropped, and the hold starts anew (a let-go of a press dropped here goes
    /// its usual way).
    void Drop() {
        m_kept.clear();
        m_droppedDown.clear();
        m_overflowed = false;
    }

private:
    [[nodiscard]] bool HasKept(unsigned key) const {
        return std::any_of(m_kept.begin(), m_kept.end(), [key](const Kept& kept) { return kept.key.key == key; });
    }

    /// Whether the last of key kept is a press (or a repeat) of it: it is down and steps on once.
    [[nodiscard]] bool PressWaits(unsigned key) const {
        for (auto kept = m_kept.rbegin(); kept != m_kept.rend(); ++kept) {
            if (kept->key.key == key) return kept->key.press;
        }
        return false;
    }

    [[nodiscard]] std::size_t Presses() const {
        return static_cast<std::size_t>(
            std::count_if(m_kept.begin(), m_kept.end(), [](const Kept& kept) { return kept.key.press; }));
    }

    std::vector<Kept> m_kept;
    /// The keys whose press was dropped at the bound and that are still down.
    std::vector<unsigned> m_droppedDown;
    /// The bound was passed: nothing is kept until the hold starts anew.
    bool m_overflowed = false;
};

}  // namespace kx
