/*
 * Picks each character independently and uniformly, so letters can repeat.
 */
#include "path/drawn_letters.h"

#include <random>

namespace kx {

std::string DrawnLetters(std::size_t count, std::string_view letters) {
    std::random_device random;
    // Both bounds are inclusive: 26 letters give 0 to 25; letters must not be empty.
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
    std::string drawn;
    for (std::size_t i = 0; i < count; ++i) drawn += letters[pick(random)];
    return drawn;
}

}  // namespace kx
