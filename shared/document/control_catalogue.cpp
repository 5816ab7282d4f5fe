/*
 * Turns the text of a control catalogue into controls with their parameters, and merges and
 * searches lists of them. The parser walks the text line by line, splits each line that is neither
 * empty nor a comment into trimmed fields, and hands it to the reader for its kind, which answers
 * with a fault code. A param line is attached to the control added last, so the order of lines
 * carries meaning. Faults become numbered problems and reading goes on. Fields are views into the
 * caller's text until a reader converts them to CP932 strings.
 */
#include "document/control_catalogue.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "text/cp932.h"

namespace kx {
namespace {

/// The largest natural size a catalogue may give, as the size edits take it ("9999").
constexpr std::int32_t kSizeLimit = 9999;

// Cuts blanks and tabs only, and returns a view into text, so the caller's text must outlive it.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Gives one field more than there are bars, so the result is never empty and fields[0] can be read
// without a check. Empty fields keep their place: "param|a||file" gives four, the third empty.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto bar = line.find('|');
        fields.push_back(Trimmed(line.substr(0, bar)));
        if (bar == std::string_view::npos) return fields;
        line.remove_prefix(bar + 1);
    }
}

// The digits are checked first because from_chars stops at the first character it cannot use and
// still succeeds: "12G4" would be read as 0x12.
bool HexValue(std::string_view digits, std::uint64_t& out) {
    if (digits.empty()) return false;
    for (const char c : digits) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return std::from_chars(digits.data(), digits.data() + digits.size(), out, 16).ec == std::errc{};
}

// Takes one to four decimal digits and no sign, so "0640" is 640 while "-5" and "10000" are
// refused. The length limit also keeps the number from overflowing.
bool SizeValue(std::string_view text, std::int32_t& out) {
    if (text.empty() || text.size() > 4) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc{} && out <= kSizeLimit;
}

/// A catalogue text in CP932; false when a character has no CP932 form.
bool Cp932Field(std::string_view utf8, std::string& out) {
    // A lossy conversion leaves out untouched, so a text with replaced characters never reaches
    // the catalogue.
    ConvertedText converted = Cp932FromUtf8(utf8);
    if (converted.lossy) return false;
    out = std::move(converted.text);
    return true;
}

/// The reasons a line is skipped.
enum class Fault {
    None, UnknownLine, FieldCount, ClassId, NoName, Size, Characters, Quote, ParamWithoutControl,
    NoParamName, SameParamName, FileFlag, TooManyParams, SameClassId
};

std::string ReasonOf(Fault fault) {
    switch (fault) {
        case Fault::UnknownLine: return Cp932Literal(u8"行の種類が分かりません。");
        case Fault::FieldCount: return Cp932Literal(u8"項目の数が正しくありません。");
        case Fault::ClassId: return Cp932Literal(u8"クラス ID が正しくありません。");
        case Fault::NoName: return Cp932Literal(u8"コントロール名がありません。");
        case Fault::Size: return Cp932Literal(u8"サイズが正しくありません。(0 から 9999)");
        case Fault::Characters: return Cp932Literal(u8"Shift_JIS で表せない文字があります。");
        case Fault::Quote: return Cp932Literal(u8"パラメータに \" は使えません。");
        case Fault::ParamWithoutControl: return Cp932Literal(u8"パラメータの前にコントロールの行がありません。");
        case Fault::NoParamName: return Cp932Literal(u8"パラメータ名がありません。");
        case Fault::SameParamName: return Cp932Literal(u8"パラメータ名が重複しています。");
        case Fault::FileFlag: return Cp932Literal(u8"ファイルの指定は file か空欄です。");
        case Fault::TooManyParams: return Cp932Literal(u8"パラメータの数が多過ぎます。");
        case Fault::SameClassId: return Cp932Literal(u8"クラス ID が重複しています。");
        case Fault::None: break;
    }
    return {};
}

// The first failing check decides the reason reported. On a fault control may be partly filled, so
// the caller must drop it.
Fault ReadControlLine(const std::vector<std::string_view>& fields, CatalogueControl& control) {
    if (fields.size() != 5) return Fault::FieldCount;
    if (!ParseClassId(fields[1], control.Clsid)) return Fault::ClassId;
    if (fields[2].empty()) return Fault::NoName;
    if (!SizeValue(fields[3], control.Width) || !SizeValue(fields[4], control.Height)) return Fault::Size;
    if (!Cp932Field(fields[2], control.Name)) return Fault::Characters;
    return Fault::None;
}

Fault ReadParamLine(const std::vector<std::string_view>& fields, const CatalogueControl& control,
                    CatalogueParameter& param) {
    if (fields.size() != 3 && fields.size() != 4) return Fault::FieldCount;
    if (fields[1].empty()) return Fault::NoParamName;
    // The page carries names and values inside quoted attributes.
    if (fields[1].find('"') != std::string_view::npos || fields[2].find('"') != std::string_view::npos) {
        return Fault::Quote;
    }
    // An empty fourth field means the same as a missing one; the word itself must be "file" in
    // lower case.
    if (fields.size() == 4 && !fields[3].empty() && fields[3] != "file") return Fault::FileFlag;
    param.IsFile = fields.size() == 4 && fields[3] == "file";
    if (!Cp932Field(fields[1], param.Name) || !Cp932Field(fields[2], param.Value)) return Fault::Characters;
    // Names are compared after conversion, byte for byte, so "Src" and "src" are two parameters.
    const auto same = [&](const CatalogueParameter& p) { return p.Name == param.Name; };
    if (std::any_of(control.Parameters.begin(), control.Parameters.end(), same)) return Fault::SameParamName;
    // The caller appends param only after this returns, so a control already holding
    // CONTROL_PARAM_COUNT parameters is full.
    if (control.Parameters.size() >= static_cast<std::size_t>(CONTROL_PARAM_COUNT)) return Fault::TooManyParams;
    return Fault::None;
}

}  // namespace

// The length of 38 is checked before the fixed positions are read: two braces around 36
// characters, with the dashes at 8, 13, 18 and 23 of the body. out is written only once every
// group has been read, so it keeps its value on failure.
bool ParseClassId(std::string_view text, ControlClassId& out) {
    // {8-4-4-4-12}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    const std::string_view body = text.substr(1, 36);
    if (body[8] != '-' || body[13] != '-' || body[18] != '-' || body[23] != '-') return false;
    std::uint64_t data1 = 0, data2 = 0, data3 = 0, clockSeq = 0, node = 0;
    if (!HexValue(body.substr(0, 8), data1) || !HexValue(body.substr(9, 4), data2) ||
        !HexValue(body.substr(14, 4), data3) || !HexValue(body.substr(19, 4), clockSeq) ||
        !HexValue(body.substr(24, 12), node)) {
        return false;
    }
    // The groups were cut to 8 and 4 digits, so these narrowing casts lose nothing.
    out.Data1 = static_cast<std::uint32_t>(data1);
    out.Data2 = static_cast<std::uint16_t>(data2);
    out.Data3 = static_cast<std::uint16_t>(data3);
    // The last two groups are stored high byte first, whatever the machine's byte order: "C012"
    // gives 0xC0, 0x12. For the 12 digits of node the shift runs from 40 down to 0.
    out.Data4[0] = static_cast<std::uint8_t>(clockSeq >> 8);
    out.Data4[1] = static_cast<std::uint8_t>(clockSeq);
    for (int i = 0; i < 6; ++i) out.Data4[2 + i] = static_cast<std::uint8_t>(node >> (8 * (5 - i)));
    return true;
}

ControlCatalogue ParseControlCatalogue(std::string_view text) {
    // A UTF-8 byte order mark would otherwise stick to the first field and make the first line an
    // unknown one.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    ControlCatalogue catalogue;
    // False after a skipped control line: its param lines go with it.
    bool inControl = false;
    // Tells the two cases without a current control apart: param lines under a skipped control are
    // dropped silently, while those before the first control line are each reported.
    bool skippingControl = false;
    int number = 0;
    while (!text.empty()) {
        // Counted before empty and comment lines are passed over, so the number matches the line
        // in the file.
        ++number;
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trimmed(line);
        if (line.empty() || line.front() == '#') continue;

        const std::vector<std::string_view> fields = Fields(line);
        Fault fault = Fault::None;
        if (fields[0] == "control") {
            CatalogueControl control;
            fault = ReadControlLine(fields, control);
            // Within one text the first control of a class id stays and a later one is reported,
            // whereas MergeCatalogue lets the later one win.
            if (fault == Fault::None && FindCatalogueControl(catalogue.Controls, control.Clsid) != nullptr) {
                fault = Fault::SameClassId;
            }
            inControl = fault == Fault::None;
            skippingControl = !inControl;
            if (inControl) catalogue.Controls.push_back(std::move(control));
        } else if (fields[0] == "param") {
            if (skippingControl) continue;
            CatalogueParameter param;
            // inControl is true only after a control was appended, so back() is there to be read.
            // An unknown line in between does not change it, and later param lines still join the
            // same control.
            fault = inControl ? ReadParamLine(fields, catalogue.Controls.back(), param) : Fault::ParamWithoutControl;
            if (fault == Fault::None) catalogue.Controls.back().Parameters.push_back(std::move(param));
        } else {
            fault = Fault::UnknownLine;
        }
        if (fault != Fault::None) catalogue.Problems.push_back({number, ReasonOf(fault)});
    }
    return catalogue;
}

// A replaced entry is exchanged whole: its old parameters go and are not combined with the new
// ones. If added holds a class id twice, the later one wins, since base is searched again for each
// control.
void MergeCatalogue(std::vector<CatalogueControl>& base, std::vector<CatalogueControl> added) {
    for (CatalogueControl& control : added) {
        const auto same = [&](const CatalogueControl& c) { return c.Clsid == control.Clsid; };
        if (auto it = std::find_if(base.begin(), base.end(), same); it != base.end()) {
            *it = std::move(control);
        } else {
            base.push_back(std::move(control));
        }
    }
}

// The pointer leads into the vector given, so it must not be used after that vector grows or is
// destroyed.
const CatalogueControl* FindCatalogueControl(const std::vector<CatalogueControl>& catalogue,
                                             const ControlClassId& clsid) {
    const auto same = [&](const CatalogueControl& c) { return c.Clsid == clsid; };
    const auto it = std::find_if(catalogue.begin(), catalogue.end(), same);
    return it == catalogue.end() ? nullptr : &*it;
}

}  // namespace kx
