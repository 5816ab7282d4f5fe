// The rules of the property forms that need no window: the byte limits of their text fields,
// the count fields, and the exchange of a record's text style with the application's format
// state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/kx_author_app.h"
#include "document/text_records.h"

namespace kx {

/// The field sizes the text edits of the forms keep to (terminating zero included).
inline constexpr std::size_t TITLE_FIELD_SIZE = 256;
inline constexpr std::size_t LINK_FIELD_SIZE = 260;
inline constexpr std::size_t LONG_TEXT_FIELD_SIZE = 65536;

/// The text an edit must take back when text does not fit a field of fieldSize bytes (fieldSize
/// bytes or more): its first fieldSize - 1 bytes, less a two-byte character cut in half. Empty
/// (no value) when the text fits.
[[nodiscard]] std::optional<std::string> CutTooLongText(std::string_view text, std::size_t fieldSize);

/// The information text of a text that was too long: "文字列が長過ぎます。(%d 以下)" with the field
/// size (CP932).
[[nodiscard]] std::string TooLongTextMessage(std::size_t fieldSize);

/// Whether an edit's text going from before to after is a step of typing at its end: after
/// continues before, or before continues after (a letter typed or taken back). A text put in
/// whole (pasted, chosen, dropped) is not, unless it happens to continue the old one.
[[nodiscard]] bool IsTypingStep(std::string_view before, std::string_view after);

/// The value of a typed count or size: the leading digits as a number, 0 for an empty text.
[[nodiscard]] std::int32_t ParseTypedNumber(std::string_view text);

/// The command of a record's style index in its table; -1 for an index outside it.
[[nodiscard]] std::int32_t CommandAtIndex(const std::int32_t* commands, int count, std::int32_t index);

/// Into the application's format state: the character format (heading, size, bold, italic,
/// underline, colour given, colour).
void PushFontToApp(const FontStyle& font, CKXAuthorApp& app);
/// The alignment index into the application's alignment command.
void PushAlignToApp(std::int32_t align, CKXAuthorApp& app);
/// The character effect index into the application's effect command.
void PushCharEffectToApp(std::int32_t charEffect, CKXAuthorApp& app);
/// The line-break flag.
void PushLineBreakToApp(std::int32_t lineBreakAfter, CKXAuthorApp& app);

/// Back from the application's format state into a record's fields.
[[nodiscard]] FontStyle FontFromApp(const CKXAuthorApp& app);
[[nodiscard]] std::int32_t AlignFromApp(const CKXAuthorApp& app);
[[nodiscard]] std::int32_t CharEffectFromApp(const CKXAuthorApp& app);
[[nodiscard]] std::int32_t LineBreakFromApp(const CKXAuthorApp& app);

/// A rectangle of a form in its scrolled (virtual) coordinates; right and bottom exclusive.
struct FormRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
struct FormPoint {
    int x = 0;
    int y = 0;
};

/// Where a form scrolls to when Tab brought the focus to control: nothing when the control's
/// top-left and bottom-left corners are both in the visible area; else y half the control's
/// height above its top, and x 0, or half its width left of its left edge when its right edge
/// lies right of the visible area (divisions toward zero).
[[nodiscard]] std::optional<FormPoint> ChaseFocusScrollTarget(const FormRect& control, const FormRect& visible);

/// The format changes the main window tells a form of.
enum class FormatChange { Font, Align, LineBreak, CharEffect };

/// The change a format command of the main window stands for (ID_FORM_FONT_CHANGED,
/// ID_FORM_ALIGN_CHANGED, ID_FORM_LINEBREAK_CHANGED, ID_FORM_SCRIPT_CHANGED); none for others.
[[nodiscard]] std::optional<FormatChange> FormatChangeOf(int command);

/// The style fields of one record that a format change may set (charEffect null: the record has
/// no character effect).
struct RecordStyleFields {
    FontStyle* font;
    std::int32_t* align;
    std::int32_t* lineBreakAfter;
    std::int32_t* charEffect = nullptr;
};

/// Sets the fields of change from the application's format state; false when the record has no
/// such field (nothing set).
bool ApplyFormatChange(FormatChange change, const CKXAuthorApp& app, const RecordStyleFields& fields);

}  // namespace kx
