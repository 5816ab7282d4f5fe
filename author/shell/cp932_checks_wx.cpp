/*
 * Turns text from the windows into CP932 by two routes, and words the messages about characters
 * that do not survive. Names and paths go through ExactTextFromWx, which gives the whole text or,
 * after a modal box, nothing. Running text goes through TypedTextFromWx, which always gives a
 * text, along with lists of the characters that became '?' or another character. Both routes start
 * from UTF-8, the form the conversion functions take, and no state is kept between calls.
 */
#include "shell/cp932_checks_wx.h"

#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "database/db_texts.h"
#include "shell/held_text_filter.h"
#include "shell/notice_bar.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

std::string Utf8Of(const wxString& text) {
    // The buffer may point into the wxString's own data, so the bytes are copied out; passing the
    // length keeps a text with a zero character whole.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

}  // namespace

wxString DescribeChars(std::u32string_view chars) {
    wxString out;
    for (const char32_t c : chars) {
        if (!out.empty()) out += WxLiteral(u8"、");
        // %04X pads to four digits and lets longer code points run on: U+00E9, but U+1F600.
        out += WxLiteral(u8"「") + wxUniChar(static_cast<wxUint32>(c)) + WxLiteral(u8"」") +
               wxString::Format("(U+%04X)", static_cast<unsigned>(c));
    }
    return out;
}

wxString PathNotHeldMessage(const wxString& path, std::u32string_view chars) {
    return path + "\n\n" +
           WxLiteral(u8"このファイル名またはフォルダ名には、Kexomind Author で扱えない文字が含まれています: ") +
           DescribeChars(chars) + "\n\n" +
           WxLiteral(u8"別の文字に置き換えると別のファイルになるため、この名前では開くことも保存することもできません。"
                     u8"シフト JIS の文字だけからなる名前を指定してください。");
}

wxString NameNotHeldMessage(const wxString& field, std::u32string_view chars) {
    return WxLiteral(u8"「") + field + WxLiteral(u8"」には、Kexomind Author で扱えない文字が含まれています: ") +
           DescribeChars(chars) + "\n\n" +
           WxLiteral(u8"別の文字に置き換えると別の名前になるため、この値は使えません。"
                     u8"シフト JIS の文字だけで入力してください。");
}

std::optional<std::string> ExactTextFromWx(const wxString& text, wxWindow* parent,
                                           const std::function<wxString(std::u32string_view)>& refusal) {
    const std::string utf8 = Utf8Of(text);
    // With true the list also takes in characters that CP932 holds only as another, such as 〜.
    // TypedTextFromWx passes false and gets those from CharsHeldAsAnother.
    const std::u32string missing = CharsWithoutCp932Form(utf8, true);
    if (missing.empty()) return ToCp932(utf8);
    wxMessageDialog box(parent, refusal(missing), AppTitle(), wxOK | wxICON_EXCLAMATION);
    box.ShowModal();
    return std::nullopt;
}

std::optional<std::string> TypedValueOf(wxTextCtrl* box, wxWindow* parent, bool secret) {
    // FieldNameOf is called only on a refusal, while the message is being made.
    std::optional<std::string> value = ExactTextFromWx(box->GetValue(), parent, [box, secret](std::u32string_view chars) {
        // The characters of a password are not named.
        return secret ? ToWx(PASSWORD_CHARS_NOT_HELD) : NameNotHeldMessage(FieldNameOf(*box), chars);
    });
    // This tests the optional and not the string: an empty box gives an empty text and is no
    // refusal. The focus moves once the message box has closed.
    if (!value) box->SetFocus();
    return value;
}

std::optional<std::string> PathTextFromWx(const wxString& path, wxWindow* parent) {
    return ExactTextFromWx(path, parent, [&path](std::u32string_view chars) { return PathNotHeldMessage(path, chars); });
}

TypedText TypedTextFromWx(const wxString& text) {
    const std::string utf8 = Utf8Of(text);
    // All three results come from the same UTF-8, so the lists match the text: "aé〜" gives "a?～",
    // with é as replaced and 〜 as changed.
    return {ToCp932(utf8), CharsWithoutCp932Form(utf8, false), CharsHeldAsAnother(utf8)};
}

wxString CharsReplacedMessage(std::u32string_view chars) {
    return WxLiteral(u8"次の文字は Kexomind Author で扱えないため、「?」に置き換えました: ") + DescribeChars(chars);
}

namespace {

/// "item の field: " for place, the field alone where the item bears its name; empty with no name.
wxString PlaceName(const ReplacedChars& place) {
    wxString name = place.item;
    if (!place.field.empty() && place.field != name) {
        name += (name.empty() ? wxString() : WxLiteral(u8" の ")) + place.field;
    }
    return name.empty() ? name : name + ": ";
}

/// 「〜」(U+301C) は 「～」(U+FF5E)、… として保存されます: each character as the one CP932 keeps.
wxString DescribeChanges(std::u32string_view chars) {
    wxString out;
    for (const char32_t c : chars) {
        if (!out.empty()) out += WxLiteral(u8"、");
        // The kept character is found by a round trip through CP932: 〜 comes back as ～. Copying
        // the wide string element by element into UTF-32 relies on the 32-bit wchar_t of the GTK
        // platforms.
        const std::wstring kept = wxString::FromUTF8(ToUtf8(ToCp932(Utf8Of(wxString(wxUniChar(static_cast<wxUint32>(c))))))).ToStdWstring();
        out += DescribeChars(std::u32string(1, c)) + WxLiteral(u8" は ") + DescribeChars(std::u32string(kept.begin(), kept.end()));
    }
    return out + WxLiteral(u8" として保存されます");
}

}  // namespace

wxString CharsReplacedMessage(const std::vector<ReplacedChars>& places) {
    // The heading about '?' is written only if some place has such characters; places with only
    // changed ones go straight to the second loop.
    const bool anyReplaced = std::any_of(places.begin(), places.end(), [](const ReplacedChars& p) { return !p.chars.empty(); });
    wxString message;
    if (anyReplaced) {
        if (places.size() == 1 && places.front().field.empty() && places.front().item.empty()) {
            message = CharsReplacedMessage(places.front().chars);
        } else {
            message = WxLiteral(u8"次の文字は Kexomind Author で扱えないため、「?」に置き換えました:");
            for (const ReplacedChars& place : places) {
                if (!place.chars.empty()) message += "\n" + PlaceName(place) + DescribeChars(place.chars);
            }
        }
    }
    for (const ReplacedChars& place : places) {
        if (place.changed.empty()) continue;
        // The line break comes only after earlier text, so a message of changes alone does not
        // begin with an empty line.
        if (!message.empty()) message += "\n";
        message += PlaceName(place) + DescribeChanges(place.changed);
    }
    return message;
}

void TellCharsReplaced(std::u32string_view chars, wxWindow* where, std::u32string_view changed) {
    if (chars.empty() && changed.empty()) return;
    // With no bar for where, nothing is shown and the caller goes on.
    if (NoticeBar* bar = NoticeBarFor(where)) bar->TellCharsReplaced(chars, {}, {}, changed);
}

std::string TakeTypedText(wxTextEntry& edit, wxWindow* where) {
    // A box kept by KeepHeldText holds only what CP932 holds; the edit is never rewritten here,
    // from within the toolkit's change.
    const TypedText typed = TypedTextFromWx(edit.GetValue());
    TellCharsReplaced(typed.replaced, where, typed.changed);
    return typed.text;
}

}  // namespace kx
