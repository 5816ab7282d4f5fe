// Texts and paths from the windows that code page 932, the program's text encoding, cannot
// hold: a path is refused (it would name another file), a typed text keeps '?' in place of
// those characters and the author is told which.
#pragma once

#include <wx/string.h>
#include <wx/textentry.h>
#include <wx/window.h>

#include <optional>
#include <string>
#include <string_view>

namespace kx {

/// The characters as the author reads them: each in 「」 with its code point, joined by "、",
/// e.g. 「é」(U+00E9).
[[nodiscard]] wxString DescribeChars(std::u32string_view chars);

/// The message that refuses path: it names the characters that cannot be held.
[[nodiscard]] wxString PathNotHeldMessage(const wxString& path, std::u32string_view chars);

/// A path chosen in a file dialog (or given to the program) as a CP932 path text. When a
/// character of it cannot be held exactly, the author is told so, naming the characters, and
/// the result is empty: nothing is opened or written under another name.
[[nodiscard]] std::optional<std::string> PathTextFromWx(const wxString& path, wxWindow* parent);

/// A typed text in CP932, with the characters that CP932 cannot hold as they became '?'
/// (empty when none did).
struct TypedText {
    std::string text;
    std::u32string replaced;
};
[[nodiscard]] TypedText TypedTextFromWx(const wxString& text);

/// The message that tells which typed characters became '?'.
[[nodiscard]] wxString CharsReplacedMessage(std::u32string_view chars);
/// Tells the author which typed characters became '?' in a text the program keeps: once the
/// author has stopped typing in the program, so that the keys typed on go where they were typed
/// and the box takes none the author typed before seeing it. What is told meanwhile gathers into
/// one box over the window of the last tell (the program's main window when that has gone).
void TellCharsReplaced(std::u32string_view chars, wxWindow* parent);
/// Tells the same at once, in a message box over parent: for a dialog that refuses the text and
/// waits for the author to mend it.
void TellCharsReplacedAtOnce(std::u32string_view chars, wxWindow* parent);
/// The text of edit in CP932. When characters of it became '?', the edit shows the text as kept
/// (without its change handlers running again, the insertion point kept) and the author is
/// told which, over parent.
[[nodiscard]] std::string TakeTypedText(wxTextEntry& edit, wxWindow* parent);

}  // namespace kx
