// Texts and paths from the windows that code page 932, the program's text encoding, cannot
// hold: a path is refused (it would name another file), a typed text keeps '?' in place of
// those characters and the author is told which.
#pragma once

#include <wx/string.h>
#include <wx/textentry.h>
#include <wx/window.h>

class wxTextCtrl;

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// The characters as the author reads them: each in 「」 with its code point, joined by "、",
/// e.g. 「é」(U+00E9).
[[nodiscard]] wxString DescribeChars(std::u32string_view chars);

/// The message that refuses path: it names the characters that cannot be held.
[[nodiscard]] wxString PathNotHeldMessage(const wxString& path, std::u32string_view chars);

/// The message that refuses a name or value typed into field (a user, a server, a database; the
/// label as NameOfLabel gives it): it names the characters that cannot be held.
[[nodiscard]] wxString NameNotHeldMessage(const wxString& field, std::u32string_view chars);

/// A text that names something (a path, a folder, a user, a server) as CP932, taken whole or not
/// at all: where code page 932 cannot hold a character of it exactly (é; 〜, which it holds only
/// as ～) it would name another thing, so the author is told in a message box over parent, whose
/// text refusal makes from those characters, and the result is empty.
[[nodiscard]] std::optional<std::string> ExactTextFromWx(const wxString& text, wxWindow* parent,
                                                         const std::function<wxString(std::u32string_view)>& refusal);

/// The text of box, a name or value (a user, a server, a password), in CP932 by ExactTextFromWx:
/// empty after a message that names the box's field (FieldNameOf) and the characters, with the
/// keys in box, when code page 932 cannot hold a character of it exactly, 〜 or é (the characters
/// of a secret are not named).
[[nodiscard]] std::optional<std::string> TypedValueOf(wxTextCtrl* box, wxWindow* parent, bool secret);

/// A path chosen in a file dialog (or given to the program, or a folder's name typed) as a CP932
/// path text, by ExactTextFromWx with PathNotHeldMessage: nothing is opened or written under
/// another name.
[[nodiscard]] std::optional<std::string> PathTextFromWx(const wxString& path, wxWindow* parent);

/// A typed text in CP932, with the characters that CP932 cannot hold as they became '?', and
/// those it holds only as another character (〜 as ～), as they became that one (each empty when
/// none did).
struct TypedText {
    std::string text;
    std::u32string replaced;
    std::u32string changed;
};
[[nodiscard]] TypedText TypedTextFromWx(const wxString& text);

/// The message that tells which typed characters became '?'.
[[nodiscard]] wxString CharsReplacedMessage(std::u32string_view chars);
/// Characters that became '?' in one field of one item (either name may be empty), and those
/// that became another character there (CharsHeldAsAnother).
struct ReplacedChars {
    wxString field;
    wxString item;
    std::u32string chars;
    std::u32string changed;
};
/// The message that tells which characters became '?' where: a line for each field, "item の
/// field: 「é」(U+00E9)" (the field alone where the item bears its name); with one place and no
/// name, as CharsReplacedMessage. Then a line for each field whose characters became another:
/// "item の field: 「〜」(U+301C) は 「～」(U+FF5E) として保存されます".
[[nodiscard]] wxString CharsReplacedMessage(const std::vector<ReplacedChars>& places);
/// Tells the author which typed characters became '?' in a text the program keeps, at once, in
/// the notice bar of the window that holds where (see NoticeBarFor): the bar takes no keys, so
/// the letters typed on go on into the text. What the bar tells still gathers with it.
void TellCharsReplaced(std::u32string_view chars, wxWindow* where, std::u32string_view changed = {});
/// The text of edit in CP932. The edit is left as it is: a box whose text is kept holds only
/// what CP932 holds (see KeepHeldText); any other character becomes '?' (or the character CP932
/// holds for it) here and is told, in the window that holds where.
[[nodiscard]] std::string TakeTypedText(wxTextEntry& edit, wxWindow* where);

}  // namespace kx
