// The start of a Web address that a URL box offers ("http://www.", the start a new link item
// holds): what a full address typed or pasted into the middle of it becomes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kx {

/// Whether text begins with a full address: a scheme followed by "//" ("https://", "ftp://") or
/// "mailto:". A name or path alone ("example.org", "a.htm") is no full address.
[[nodiscard]] bool BeginsWithFullUrl(std::string_view text);

/// The full address inside text when text is start split in two around it (typed or pasted
/// with the caret anywhere in start, its ends included), as "http://whttps://example.orgww.";
/// nullopt when text is anything else.
[[nodiscard]] std::optional<std::string> FullUrlInsideStart(std::string_view text, std::string_view start);

}  // namespace kx
