// HTML taken from the clipboard ("HTML Format", text/html): its UTF-8 bytes turned into the
// program's text, and the fragment the copying program marked.
#pragma once

#include <string>
#include <string_view>

namespace kx {

/// UTF-8 bytes as the program's text (code page 932) for the HTML of an item: '"', '&', '<',
/// '>', U+0099 and the Latin-1 characters U+00A0-U+00FF become their entity names ("&eacute;"),
/// the characters that code page 1252 puts at 0x80-0x9F their references "&#128;" to
/// "&#159;", a character beyond U+FFFF its decimal reference ("&#128512;"); every other
/// character is converted to code page 932 ('?' when it has no form there). A sequence that is
/// cut short or is no UTF-8 becomes one '?'.
[[nodiscard]] std::string Utf8ToLocalText(std::string_view utf8);

/// The part between "<!--StartFragment-->" and "<!--EndFragment-->" when both markers are
/// there, else the whole text.
[[nodiscard]] std::string HtmlFragmentOf(std::string_view html);

}  // namespace kx
