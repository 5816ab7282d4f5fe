// Placeholder replacement and section expansion of the template writer.
#include "pagegen/html_template_writer.h"

#include <algorithm>
#include <vector>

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

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size()) {
        text.replace(pos, from.size(), to);
    }
}

}  // namespace

std::string CHtmlTemplateWriter::ReplacePlaceholders(std::string_view line, const TextList& names,
                                                     const TextList& values, bool bNewlinesToBr) {
    std::vector<Piece> pieces{{std::string(line), true}};
    const std::size_t count = std::min(names.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!names[i].empty()) pieces = ReplaceInTemplatePieces(std::move(pieces), names[i], values[i]);
    }
    std::string result;
    for (const Piece& piece : pieces) result += piece.text;
    if (bNewlinesToBr) ReplaceAll(result, "\r\n", "<br>");
    return result;
}

std::string CHtmlTemplateWriter::ExpandSection(const TextList& lines, const TextList& names,
                                               const TextList& values, bool bNewlinesToBr,
                                               bool bCrLfAfterLine) {
    std::string text;
    for (const std::string& line : lines) {
        text += ReplacePlaceholders(line, names, values, bNewlinesToBr);
        if (bCrLfAfterLine) text += "\r\n";
    }
    return text;
}

std::string CHtmlTemplateWriter::ExpandSectionWithText(const TextList& lines,
                                                       std::string_view placeholder,
                                                       std::string_view text, bool bBr,
                                                       const HtmlTextFormat* format, int align,
                                                       int script) {
    return ExpandSection(lines, {std::string(placeholder)},
                         {FormatStyledText(text, bBr, format, align, script)}, true, false);
}

}  // namespace kx
