// The head of a page: what the page frame writes before the first block.
#pragma once

#include <cstdint>
#include <string>

namespace kx {

/// What a page's frame is opened with: its title, the body's load and unload scripts, whether
/// it is a scripted page with answer buttons, its colour, background image and transition.
struct PageHeadInfo {
    /// The page title; tags are removed before it is written.
    std::string Title{};
    /// Script of the body's load event; may be empty.
    std::string LoadScript{};
    /// Script of the body's unload event; may be empty.
    std::string UnloadScript{};
    /// 1: a scripted page that loads the script run-time page and carries answer buttons;
    /// 0: a plain page.
    std::int32_t Scripted = 0;
    /// Colour with red in the lowest byte, then green, then blue; -1 for none.
    std::int32_t BackgroundColor = -1;
    /// A path or a file name; empty for none.
    std::string BackgroundImage{};
    /// Seconds of the page transition; -1 for no transition.
    std::int32_t TransitionTime = -1;
    /// The page transition pattern.
    std::int32_t TransitionKind = 0;
};

}  // namespace kx
