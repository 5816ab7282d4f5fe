// Placeholder replacement and section expansion of the template writer.
#include "pagegen/html_template_writer.h"

#include <algorithm>
#include <span>
#include <vector>

#include "pagegen/page_text.h"

namespace kx {
namespace {

/// A piece of an expanded line: text of the template, or a value put in for a placeholder.
struct Piece {
    std::string text;
    bool fromTemplate;
};

/// Splits every template piece at the occurrences of name, left to right, putting value in
/// their place; values already put in are left alone.
std::vector<Piece> ReplaceInTemplatePieces(std::vector<Piece> pieces, std::string_view name,
                                           std::string_view value) {
    std::vector<Piece> out;
    out.reserve(pieces.size());
    for (Piece& piece : pieces) {
        if (!piece.fromTemplate || piece.text.find(name) == std::string::npos) {
            out.push_back(std::move(piece));
            continue;
        }
        std::size_t start = 0;
        for (std::size_t hit; (hit = piece.text.find(name, start)) != std::string::npos;
             start = hit + name.size()) {
            out.push_back({piece.text.substr(start, hit - start), true});
            out.push_back({std::string(value), false});
        }
        out.push_back({piece.text.substr(start), true});
    }
    return out;
}

/// Replaces every from at or after start in text by to.
void ReplaceAll(std::string& text, std::size_t start, std::string_view from, std::string_view to) {
    for (std::size_t pos = start; (pos = text.find(from, pos)) != std::string::npos; pos += to.size()) {
        text.replace(pos, from.size(), to);
    }
}

/// True when every name begins with "%" and holds no other "%", as the placeholders do: then
/// matches of different names can only meet at the same "%", where the first name in list
/// order wins, and one scan from left to right gives what replacing name after name gives.
bool ArePlainPlaceholders(std::span<const std::string_view> names) {
    for (const std::string_view name : names) {
        if (name.empty() || name[0] != '%' || name.find('%', 1) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

/// True when a value put in after the template text before it stands inside a double-quoted
/// attribute value: the text is inside a tag ("<" after the last ">") and an odd number of
/// double quotes follows the tag's "<".
bool InsideQuotedAttribute(std::string_view templateBefore) {
    const std::size_t open = templateBefore.rfind('<');
    if (open == std::string_view::npos) return false;
    const std::size_t close = templateBefore.rfind('>');
    if (close != std::string_view::npos && close > open) return false;
    const std::string_view tag = templateBefore.substr(open);
    return std::count(tag.begin(), tag.end(), '"') % 2 == 1;
}

/// Appends value to out, made safe (QuoteSafeAttributeValue) where it stands inside a
/// double-quoted attribute.
void AppendValue(std::string& out, std::string_view value, bool inAttribute) {
    if (inAttribute && value.find('"') != std::string_view::npos) {
        out += QuoteSafeAttributeValue(value);
    } else {
        out.append(value);
    }
}

/// Appends line with the names replaced (see ReplacePlaceholders) to out.
void AppendReplaced(std::string& out, std::string_view line, std::span<const std::string_view> names,
                    std::span<const std::string_view> values, bool bNewlinesToBr) {
    const std::size_t start = out.size();
    const std::size_t count = std::min(names.size(), values.size());
    names = names.first(count);
    if (ArePlainPlaceholders(names)) {
        std::size_t pos = 0;
        for (std::size_t mark; (mark = line.find('%', pos)) != std::string_view::npos;) {
            out.append(line.substr(pos, mark - pos));
            pos = mark + 1;
            std::size_t i = 0;
            while (i < count && line.substr(mark, names[i].size()) != names[i]) ++i;
            if (i < count) {
                AppendValue(out, values[i], InsideQuotedAttribute(line.substr(0, mark)));
                pos = mark + names[i].size();
            } else {
                out += '%';
            }
        }
        out.append(line.substr(pos));
    } else {
        std::vector<Piece> pieces{{std::string(line), true}};
        for (std::size_t i = 0; i < count; ++i) {
            if (!names[i].empty()) pieces = ReplaceInTemplatePieces(std::move(pieces), names[i], values[i]);
        }
        std::string templateBefore;
        for (const Piece& piece : pieces) {
            if (piece.fromTemplate) {
                out += piece.text;
                templateBefore += piece.text;
            } else {
                AppendValue(out, piece.text, InsideQuotedAttribute(templateBefore));
            }
        }
    }
    if (bNewlinesToBr) ReplaceAll(out, start, "\r\n", "<br>");
}

std::vector<std::string_view> Views(const TextList& texts) {
    return {texts.begin(), texts.end()};
}

}  // namespace

void CHtmlTemplateWriter::AppendExpanded(std::string& out, const TextList& lines,
                                         std::span<const std::string_view> names,
                                         std::span<const std::string_view> values,
                                         bool bNewlinesToBr, bool bCrLfAfterLine) {
    for (const std::string& line : lines) {
        AppendReplaced(out, line, names, values, bNewlinesToBr);
        if (bCrLfAfterLine) out += "\r\n";
    }
}

std::string CHtmlTemplateWriter::ReplacePlaceholders(std::string_view line, const TextList& names,
                                                     const TextList& values, bool bNewlinesToBr) {
    std::string result;
    AppendReplaced(result, line, Views(names), Views(values), bNewlinesToBr);
    return result;
}

std::string CHtmlTemplateWriter::ExpandSection(const TextList& lines, const TextList& names,
                                               const TextList& values, bool bNewlinesToBr,
                                               bool bCrLfAfterLine) {
    std::string text;
    AppendExpanded(text, lines, Views(names), Views(values), bNewlinesToBr, bCrLfAfterLine);
    return text;
}

std::string CHtmlTemplateWriter::ExpandSectionWithText(const TextList& lines,
                                                       std::string_view placeholder,
                                                       std::string_view text, bool bBr,
                                                       const HtmlTextFormat* format, int align,
                                                       int script) {
    const std::string value = FormatStyledText(text, bBr, format, align, script);
    const std::string_view name[] = {placeholder};
    const std::string_view styled[] = {value};
    std::string out;
    AppendExpanded(out, lines, name, styled, true, false);
    return out;
}

}  // namespace kx
