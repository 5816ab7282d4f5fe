// The first line of a message box's text: the closing message of a save, whatever the lines
// under it tell (where the page went).
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace kx::testing {

/// The text up to its first line break (all of it when it has none).
[[nodiscard]] inline std::string Headline(std::string_view text) {
    return std::string(text.substr(0, text.find('\n')));
}

/// A shown message's first line with its icon.
template <typename Icon>
[[nodiscard]] std::pair<std::string, Icon> Headline(const std::pair<std::string, Icon>& message) {
    return {Headline(message.first), message.second};
}

}  // namespace kx::testing
