// The text search in the material: the match rule of every searched field, and the search run
// with a text the author gave.
#pragma once

#include <string>
#include <string_view>

namespace kx {

class CKXAuthorDoc;

/// True when text holds part as one contiguous run of bytes that starts on a character
/// boundary of the CP932 text (never on the second byte of a two-byte character). Bytes are
/// compared exactly: case, full and half width, hiragana and katakana all differ. text counts
/// up to its first zero byte. An empty part is found in every text.
[[nodiscard]] bool ContainsCp932Text(std::string_view text, std::string_view part);

/// The search command after the author has given the text: stores it as the application's find
/// text and runs CKXAuthorDoc::FindTextInItems (the find list is refilled and the main window
/// told). The material is not changed.
void FindTextInMaterial(CKXAuthorDoc& doc, std::string text);

}  // namespace kx
