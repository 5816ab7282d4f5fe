/*
 * Turns what an author types or picks into values a record can hold, and carries a record's text
 * style to and from the application's format state. On the way out, style indexes are looked up in
 * command tables; on the way back, CurrentNewRecordStyle supplies the whole style and each getter
 * keeps one part of it. A format command passes through FormatChangeOf first, and
 * ApplyFormatChange then overwrites the one field that change stands for. The rest are plain
 * calculations on their arguments.
 */
#include "forms/form_rules.h"

#include <charconv>
#include <cstdio>

#include "document/kx_message_ids.h"
#include "document/record_defaults.h"
#include "text/cp932.h"

namespace kx {

std::optional<std::string> CutTooLongText(std::string_view text, std::size_t fieldSize) {
    // Strictly less, since one byte goes to the terminating zero: with 256, a text of 255 bytes
    // fits and one of 256 is cut to 255. fieldSize must be at least 1, or fieldSize - 1 wraps
    // round.
    if (text.size() < fieldSize) return std::nullopt;
    return CutCp932(text, fieldSize - 1);
}

std::string TooLongTextMessage(std::size_t fieldSize) {
    static const std::string format = Cp932Literal(u8"文字列が長過ぎます。(%d 以下)");
    // The longest result is 38 bytes (32 of fixed text... 27 plus an 11-character int), so 96
    // leaves room.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<int>(fieldSize));
    return buffer;
}

std::int32_t ParseTypedNumber(std::string_view text) {
    std::int32_t value = 0;
    // Stops at the first character that is no digit, so "12x" gives 12. A leading minus is taken;
    // a leading space or plus gives 0.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for 32 bits is an error here and counts as 0, not as the largest value.
    return result.ec == std::errc() ? value : 0;
}

std::int32_t CommandAtIndex(const std::int32_t* commands, int count, std::int32_t index) {
    return index >= 0 && index < count ? commands[index] : -1;
}

namespace {

// N comes from the table itself, so the bound follows when a table grows.
template <std::size_t N>
std::int32_t CommandOf(const std::int32_t (&commands)[N], std::int32_t index) {
    return CommandAtIndex(commands, static_cast<int>(N), index);
}

}  // namespace

void PushFontToApp(const FontStyle& font, CKXAuthorApp& app) {
    app.m_nHeadingCmd = CommandOf(HEADING_COMMANDS, font.Heading);
    app.m_nFontSizeCmd = CommandOf(FONT_SIZE_COMMANDS, font.FontSize);
    app.m_bBold = font.Bold;
    app.m_bItalic = font.Italic;
    app.m_bUnderline = font.Underline;
    app.m_bColorSpecified = font.ColorSpecified;
    app.m_crColor = font.Color;
}

void PushAlignToApp(std::int32_t align, CKXAuthorApp& app) { app.m_nAlignCmd = CommandOf(ALIGN_COMMANDS, align); }

void PushCharEffectToApp(std::int32_t charEffect, CKXAuthorApp& app) {
    app.m_nCharEffectCmd = CommandOf(CHAR_EFFECT_COMMANDS, charEffect);
}

void PushLineBreakToApp(std::int32_t lineBreakAfter, CKXAuthorApp& app) { app.m_bLineBreak = lineBreakAfter; }

FontStyle FontFromApp(const CKXAuthorApp& app) { return CurrentNewRecordStyle(app).Font; }
std::int32_t AlignFromApp(const CKXAuthorApp& app) { return CurrentNewRecordStyle(app).Align; }
std::int32_t CharEffectFromApp(const CKXAuthorApp& app) { return CurrentNewRecordStyle(app).CharEffect; }
std::int32_t LineBreakFromApp(const CKXAuthorApp& app) { return CurrentNewRecordStyle(app).LineBreakAfter; }

namespace {

bool Contains(const FormRect& area, int x, int y) {
    // A point on the right or bottom edge is already outside.
    return x >= area.left && x < area.right && y >= area.top && y < area.bottom;
}

}  // namespace

std::optional<FormPoint> ChaseFocusScrollTarget(const FormRect& control, const FormRect& visible) {
    // The bottom edge itself is tested: a control ending at 400 in a view ending at 400 scrolls.
    // One that only sticks out to the right stays.
    if (Contains(visible, control.left, control.top) && Contains(visible, control.left, control.bottom)) {
        return std::nullopt;
    }
    FormPoint target;
    // Top 390 and bottom 420 give 390 - 15 = 375. Near the form's top the result can be negative.
    target.y = control.top - (control.bottom - control.top) / 2;
    if (control.right > visible.right) target.x = control.left - (control.right - control.left) / 2;
    return target;
}

std::optional<FormatChange> FormatChangeOf(int command) {
    switch (command) {
        case static_cast<int>(ID_FORM_FONT_CHANGED): return FormatChange::Font;
        case static_cast<int>(ID_FORM_ALIGN_CHANGED): return FormatChange::Align;
        case static_cast<int>(ID_FORM_LINEBREAK_CHANGED): return FormatChange::LineBreak;
        case static_cast<int>(ID_FORM_SCRIPT_CHANGED): return FormatChange::CharEffect;
        default: return std::nullopt;
    }
}

bool ApplyFormatChange(FormatChange change, const CKXAuthorApp& app, const RecordStyleFields& fields) {
    switch (change) {
        case FormatChange::Font:
            if (fields.font == nullptr) return false;
            *fields.font = FontFromApp(app);
            return true;
        case FormatChange::Align:
            if (fields.align == nullptr) return false;
            *fields.align = AlignFromApp(app);
            return true;
        case FormatChange::LineBreak:
            if (fields.lineBreakAfter == nullptr) return false;
            *fields.lineBreakAfter = LineBreakFromApp(app);
            return true;
        case FormatChange::CharEffect:
            if (fields.charEffect == nullptr) return false;
            *fields.charEffect = CharEffectFromApp(app);
            return true;
    }
    // Reached only with a value that is none of the enumerators.
    return false;
}

bool IsTypingStep(std::string_view before, std::string_view after) {
    // Equal texts count too, and so does anything put into an empty edit, as the empty text begins
    // every text.
    return after.starts_with(before) || before.starts_with(after);
}

}  // namespace kx
