// The answer blocks of the template writer: the controls of the answer forms, the answer key
// and the comment rows of an answer.
#include "pagegen/html_template_writer.h"

#include <string>

#include "pagegen/page_text.h"

namespace kx {
namespace {

using S = TemplateSection;

/// The lines of a section as they stand, each followed by CR LF, appended to out.
void AppendLines(std::string& out, const TextList& lines) {
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
}

}  // namespace

// A null value gives an empty string, so the placeholder it fills leaves no attribute behind. An
// empty but non-null value still gives one: name "class" with "" becomes class="", with "ok"
// class="ok".
std::string CHtmlTemplateWriter::AttributeOrNone(std::string_view name, const char* value) {
    if (!value) return {};
    return std::string(name) + "=\"" + QuoteSafeAttributeValue(value) + "\"";
}

// Just the value goes through QuoteSafeAttributeValue; the name is copied as it stands, so callers
// pass one that can stand between double quotes.
std::string CHtmlTemplateWriter::NamedHiddenInput(std::string_view name, std::string_view value) {
    std::string out = "<input name=\"";
    out.append(name);
    out += "\" type=\"hidden\" value=\"";
    out += QuoteSafeAttributeValue(value);
    out += "\">";
    return out;
}

// Expands the MONDAI_ANSWER section once per value and sends the rows in a single WriteText call.
// The data for the whole key (count, classes, name) goes into the first row. With id "Q1" and
// three values, that row's %LENGTH becomes length="3", or on a Netscape page a hidden input named
// Q1L with the value 3.
bool CHtmlTemplateWriter::WriteAnswerKey(std::string_view id, const TextList& values,
                                         std::string_view sd, int sn, const char* className,
                                         const char* fileName, const char* perfectClass) {
    const bool netscape = m_nBrowser == 1;
    const std::string idText(id);
    const std::string count = std::to_string(values.size());
    const std::string position = std::to_string(sn);
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Declared inside the loop so that they are empty again from the second row on, which
        // blanks their placeholders there.
        std::string length, classText, perfect, name;
        if (i == 0) {
            // Netscape pages carry these as hidden inputs named by the id plus a letter, the
            // others as attributes. A null class therefore differs: here it still yields an input
            // with an empty value, in the other branch it yields nothing.
            if (netscape) {
                length = NamedHiddenInput(idText + "L", count);
                classText = NamedHiddenInput(idText + "C", className ? className : "");
                perfect = NamedHiddenInput(idText + "D", perfectClass ? perfectClass : "");
            } else {
                length = "length=\"" + count + "\"";
                classText = AttributeOrNone("class", className);
                perfect = AttributeOrNone("class2", perfectClass);
            }
            name = AttributeOrNone("name", fileName);
        }
        const std::string_view names[] = {"%ID", "%ANSWER", "%LENGTH", "%CLASS",
                                          "%PERFECT", "%NAME", "%SD", "%SN"};
        // Paired with names by position, so a placeholder added to one array needs its value at
        // the same index in the other. The views point into strings that outlive the call below.
        const std::string_view row[] = {idText, values[i], length, classText,
                                        perfect, name, sd, position};
        AppendExpanded(out, Section(S::MONDAI_ANSWER), names, row, false, false);
    }
    return WriteText(out);
}

// className picks the kind of row: null writes the comments themselves, non-null writes
// ANSWER_COMMENT2 rows from the ids alone and leaves comments unread.
bool CHtmlTemplateWriter::WriteAnswerComment(const TextList& ids, const TextList& comments,
                                             const char* className, bool bFirstDisplay) {
    const bool netscape = m_nBrowser == 1;
    if (className && netscape) return true;  // Netscape pages carry no rows without comments
    std::string out;
    std::size_t rows = 0;
    if (!className) {
        // Stops at the shorter list, so an id without a comment, or a comment without an id, gets
        // no row.
        for (std::size_t i = 0; i < ids.size() && i < comments.size(); ++i) {
            // The size in bytes, not characters: "abc" gives 3, while a character stored in two
            // bytes counts as 2.
            const std::string bytes = std::to_string(comments[i].size());
            const std::string length = netscape ? NamedHiddenInput(ids[i] + "L", bytes)
                                                : "length=\"" + bytes + "\"";
            const std::string_view names[] = {"%ID", "%STR", "%VALUE", "%LENGTH"};
            const std::string_view row[] = {ids[i], comments[i], bFirstDisplay ? "1" : "0", length};
            AppendExpanded(out, Section(S::ANSWER_COMMENT), names, row, false, false);
            ++rows;
        }
    } else {
        const std::string classText = AttributeOrNone("class", className);
        for (const std::string& id : ids) {
            const std::string_view names[] = {"%ID", "%CLASS"};
            const std::string_view row[] = {id, classText};
            AppendExpanded(out, Section(S::ANSWER_COMMENT2), names, row, false, false);
            ++rows;
        }
    }
    // Without rows nothing is written, not even the closing line break, and the call still
    // succeeds.
    if (rows == 0) return true;
    out += "\r\n";
    return WriteText(out);
}

// The shared frame of the answer controls: the start section, the finished rows, then the end
// section, written in one go. A non-null id is filled into the start section's %ID; with null that
// section is copied line by line without expansion.
bool CHtmlTemplateWriter::WriteAnswerControl(TemplateSection start, const std::string* id,
                                             const std::string& rows, TemplateSection end,
                                             bool bLineBreak) {
    // The scratch string is cleared before rows is read, so rows must never refer to m_strScratch
    // itself. That is why the callers build their rows in a local string.
    m_strScratch.clear();
    if (id) {
        const std::string_view names[] = {"%ID"};
        const std::string_view values[] = {*id};
        AppendExpanded(m_strScratch, Section(start), names, values, true, true);
    } else {
        AppendLines(m_strScratch, Section(start));
    }
    m_strScratch += rows;
    AppendLines(m_strScratch, Section(end));
    if (bLineBreak) m_strScratch += "<br>";
    return WriteText(m_strScratch);
}

// The id goes into the start section, not the rows: the data rows receive the texts alone.
bool CHtmlTemplateWriter::WriteComboAnswer(std::string_view id, const TextList& texts,
                                           bool bLineBreak) {
    const bool netscape = m_nBrowser == 1;
    std::string rows;
    for (const std::string& text : texts) {
        const std::string_view names[] = {"%STR", "%VALUE"};
        const std::string_view values[] = {text, text};
        // The spans cut both arrays to the same length. Netscape rows get %STR and %VALUE, both
        // with the same text; for other browsers %VALUE is not among the names replaced.
        AppendExpanded(rows, Section(S::ANSWER_COMBO_DATA), std::span(names, netscape ? 2 : 1),
                       std::span(values, netscape ? 2 : 1), false, true);
    }
    const std::string idText(id);
    return WriteAnswerControl(S::ANSWER_COMBO_START, &idText, rows, S::ANSWER_COMBO_END, bLineBreak);
}

// Common to single and multiple choice, which differ in their sections and in bSharedName. With
// empty lists no row is built, but the start and end sections are still written.
bool CHtmlTemplateWriter::WriteChoiceAnswer(TemplateSection start, TemplateSection data,
                                            TemplateSection end, bool bSharedName,
                                            const TextList& ids, const TextList& markerIds,
                                            const TextList& texts, std::string_view groupName,
                                            bool bLineBreak) {
    // Checked before anything is written, since the loop indexes all three lists by the position
    // in ids.
    if (ids.size() != markerIds.size() || ids.size() != texts.size()) {
        throw PageFileError(PageFileError::Cause::Generic,
                            "the ids, markers and texts of a choice answer do not match");
    }
    const bool netscape = m_nBrowser == 1;
    const std::string count = std::to_string(ids.size());
    std::string rows;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // On Netscape pages a single choice repeats the first id in every row: ids A, B, C give A,
        // A, A. A multiple choice, and either kind for other browsers, keeps A, B, C.
        const std::string& id = netscape && bSharedName ? ids[0] : ids[i];
        std::string length;
        if (i == 0) {
            // The number of choices travels with the first row; later rows get an empty %LENGTH.
            length = netscape ? NamedHiddenInput(ids[0] + "L", count) : "length=\"" + count + "\"";
        }
        // A Netscape row gets a hidden input holding the choice's text, named by the marker id
        // plus V (marker M2 gives M2V). groupName is not used in it; the other branch passes it as
        // %NAME.
        if (netscape) {
            const std::string value = NamedHiddenInput(markerIds[i] + "V", texts[i]);
            const std::string_view names[] = {"%ID2", "%ID", "%LENGTH", "%STR", "%VALUE"};
            const std::string_view row[] = {markerIds[i], id, length, texts[i], value};
            AppendExpanded(rows, Section(data), names, row, true, true);
        } else {
            const std::string_view names[] = {"%ID2", "%ID", "%NAME", "%LENGTH", "%STR"};
            const std::string_view row[] = {markerIds[i], id, groupName, length, texts[i]};
            AppendExpanded(rows, Section(data), names, row, true, true);
        }
    }
    return WriteAnswerControl(start, nullptr, rows, end, bLineBreak);
}

// Passes true for bSharedName, so Netscape rows share the first id.
bool CHtmlTemplateWriter::WriteSingleChoiceAnswer(const TextList& ids, const TextList& markerIds,
                                                  const TextList& texts,
                                                  std::string_view groupName, bool bLineBreak) {
    return WriteChoiceAnswer(S::ANSWER_1SEL_START, S::ANSWER_1SEL_DATA, S::ANSWER_1SEL_END, true,
                             ids, markerIds, texts, groupName, bLineBreak);
}

// Passes false for bSharedName: each choice keeps its own id on Netscape pages too.
bool CHtmlTemplateWriter::WriteMultiChoiceAnswer(const TextList& ids, const TextList& markerIds,
                                                 const TextList& texts, std::string_view groupName,
                                                 bool bLineBreak) {
    return WriteChoiceAnswer(S::ANSWER_MSEL_START, S::ANSWER_MSEL_DATA, S::ANSWER_MSEL_END, false,
                             ids, markerIds, texts, groupName, bLineBreak);
}

bool CHtmlTemplateWriter::WriteInputAnswer(std::string_view id, int size, bool bLineBreak,
                                           const char* className) {
    const std::string idText(id);
    // On a Netscape page the hidden input is there even for a null class, with an empty value;
    // elsewhere null leaves the attribute out.
    const std::string classText = m_nBrowser == 1
                                      ? NamedHiddenInput(idText + "C", className ? className : "")
                                      : AttributeOrNone("class", className);
    std::string row;
    const std::string sizeText = std::to_string(size);
    const std::string_view names[] = {"%ID", "%SIZE", "%CLASS"};
    const std::string_view values[] = {idText, sizeText, classText};
    AppendExpanded(row, Section(S::ANSWER_INPUT_DATA), names, values, true, true);
    return WriteAnswerControl(S::ANSWER_INPUT_START, nullptr, row, S::ANSWER_INPUT_END, bLineBreak);
}

bool CHtmlTemplateWriter::WriteLinkAnswer(std::string_view id, std::string_view url,
                                          std::string_view text, bool bLineBreak) {
    // Reported as success although nothing is written, not even the line break asked for.
    if (m_nBrowser == 1) return true;  // no hyperlink answers on Netscape pages
    std::string row;
    const std::string_view names[] = {"%ID", "%LINK", "%STR"};
    const std::string_view values[] = {id, url, text};
    AppendExpanded(row, Section(S::ANSWER_LINK_DATA), names, values, true, true);
    return WriteAnswerControl(S::ANSWER_LINK_START, nullptr, row, S::ANSWER_LINK_END, bLineBreak);
}

bool CHtmlTemplateWriter::WriteSendAnswer(std::string_view id, int rows, int cols,
                                          bool bLineBreak) {
    std::string row;
    // The numbers are kept in named strings because values holds views: a view of a temporary from
    // std::to_string would dangle before AppendExpanded reads it.
    const std::string rowsText = std::to_string(rows);
    const std::string colsText = std::to_string(cols);
    const std::string_view names[] = {"%ID", "%ROWS", "%COLS"};
    const std::string_view values[] = {id, rowsText, colsText};
    AppendExpanded(row, Section(S::ANSWER_SEND_DATA), names, values, true, true);
    return WriteAnswerControl(S::ANSWER_SEND_START, nullptr, row, S::ANSWER_SEND_END, bLineBreak);
}

}  // namespace kx
