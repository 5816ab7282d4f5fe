// The encodings that keep answer data of a page from being readable text: character codes and
// numbers hidden among random digits.
#include "pagegen/html_template_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pagegen/page_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The longest field of a character-code text.
constexpr std::size_t kMaxCodeField = 9;

/// Two random digits: the last two of the sum of three pseudo-random values of 0 to 32767.
std::string RandomGroup() {
    const int sum = (std::rand() & 0x7FFF) + (std::rand() & 0x7FFF) + (std::rand() & 0x7FFF);
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%02d", sum);
    return std::string(digits + length - 2, 2);
}

std::string Decimal(const char* format, int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, format, value);
    return digits;
}

/// The count characters from character 2 x position read as a number (a position outside the
/// text reads what is there, nothing at all giving 0), less position and offset.
int RevealAt(std::string_view text, int position, std::size_t count, int offset) {
    const std::int64_t start = std::int64_t{2} * position;
    std::string_view group;
    if (start < static_cast<std::int64_t>(text.size())) {
        group = text.substr(static_cast<std::size_t>(std::max<std::int64_t>(start, 0)), count);
    }
    return ReadDecimal(group) - position - offset;
}

}  // namespace

std::string CHtmlTemplateWriter::EncodeCharCodes(std::string_view text, bool bCommas) {
    const std::u16string units = Utf16FromCp932(text);
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (bCommas && i > 0) out += ',';
        out += std::to_string(static_cast<unsigned>(units[i]));
    }
    return out;
}

std::string CHtmlTemplateWriter::DecodeCharCodes(std::string_view codes, bool* refused) {
    if (refused) *refused = false;
    std::u16string units;
    for (std::size_t start = 0;;) {
        const std::size_t comma = codes.find(',', start);
        const std::string_view field =
            codes.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (field.size() > kMaxCodeField) {
            if (refused) *refused = true;
            return {};
        }
        const auto unit = static_cast<char16_t>(static_cast<unsigned>(ReadDecimal(field)) & 0xFFFF);
        // Each unit stands alone: a surrogate has no CP932 form even beside its partner.
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            units += u'?';
        } else if (unit != 0) {
            units += unit;
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return Cp932FromUtf16(units).text;
}

std::string CHtmlTemplateWriter::HideNumberInRandomDigits(int value, int position) {
    int groups = position + 30;
    if (groups < 50) groups = position + 80;
    std::string out;
    for (int i = 0; i < groups; ++i) {
        out += i == position ? Decimal("%03d", value + position + ANSWER_VALUE_OFFSET3) : RandomGroup();
    }
    return out;
}

int CHtmlTemplateWriter::RevealNumberInRandomDigits(std::string_view text, int position) {
    return RevealAt(text, position, 3, ANSWER_VALUE_OFFSET3);
}

std::string CHtmlTemplateWriter::HideNumber(int value, int position) {
    std::string out;
    for (int i = 0; i < 80; ++i) {
        if (i == position) {
            const std::string digits = Decimal("%02d", value + position + ANSWER_VALUE_OFFSET);
            out += digits.substr(digits.size() - 2);
        } else {
            out += RandomGroup();
        }
    }
    return out;
}

int CHtmlTemplateWriter::RevealNumber(std::string_view text, int position) {
    return RevealAt(text, position, 2, ANSWER_VALUE_OFFSET);
}

}  // namespace kx
