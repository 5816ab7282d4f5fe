// Small pieces that the item writers share: the page format of a stored text style, a number
// as the page carries it, and the answer key that follows an answer's controls.
#pragma once

#include <string>
#include <vector>

#include "document/kx_author_doc.h"
#include "pagegen/html_template_writer.h"
#include "pagegen/html_text_format.h"

namespace kx {

/// The format of a stored text style, as the document makes it.
[[nodiscard]] inline HtmlTextFormat FormatOf(const CKXAuthorDoc& doc, const FontStyle& font) {
    HtmlTextFormat format;
    doc.MakeHtmlTextFormat(font.Heading, font.FontSize, font.Bold, font.Italic, font.Underline,
                           font.ColorSpecified, static_cast<std::uint32_t>(font.Color), &format);
    return format;
}

/// The character codes of a number's decimal digits ("60" gives "54,48"): how scores and
/// border scores stand on a page.
[[nodiscard]] inline std::string EncodedNumber(int value) {
    return CHtmlTemplateWriter::EncodeCharCodes(std::to_string(value), true);
}

/// The answer key after an answer's controls: the A and Q ids come from firstId, the position
/// of the first hidden value from the document.
inline bool WriteKey(const CKXAuthorDoc& doc, CHtmlTemplateWriter* writer,
                     const std::string& firstId, const std::vector<std::string>& values,
                     const char* className = nullptr, const char* fileName = nullptr,
                     const char* perfectClass = nullptr) {
    return writer->WriteAnswerKey(CKXAuthorDoc::ToElementIdA(firstId), values,
                                  CKXAuthorDoc::ToElementIdQ(firstId), doc.m_nFirstHiddenValue,
                                  className, fileName, perfectClass);
}

}  // namespace kx
