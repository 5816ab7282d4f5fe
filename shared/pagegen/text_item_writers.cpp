// The item writers of units, questions, explanations, question texts, hints, line breaks,
// rules and inserted documents, and the text formats they give their blocks.
#include <cstdio>
#include <string>

#include "document/kx_author_doc.h"
#include "document/score_rules.h"
#include "pagegen/html_template_writer.h"
#include "pagegen/item_writer_support.h"
#include "pagegen/program_file.h"

namespace kx {
namespace {

/// The Web-safe channel values, tried in this order.
constexpr int WEB_SAFE_STEPS[] = {0, 51, 102, 153, 204, 255};

// Picks the step nearest to value. The steps lie 51 apart, an odd distance, so no whole number is
// equally near to two of them: 25 goes to 0 (25 away, against 26) and 26 goes to 51. Values
// outside 0 to 255 would end at the nearest end step.
int ToWebSafeChannel(int value) {
    int best = WEB_SAFE_STEPS[0];
    for (const int step : WEB_SAFE_STEPS) {
        if (std::abs(value - step) < std::abs(value - best)) best = step;
    }
    return best;
}

}  // namespace

// Turns the switches of a stored font into one format. A switch counts as on only when it is
// exactly 1; any other value, also another non-zero one, reads as off.
void CKXAuthorDoc::MakeHtmlTextFormat(int headingIndex, int fontSize, int bold, int italic,
                                      int underline, int colorOn, std::uint32_t color,
                                      HtmlTextFormat* out) const {
    out->Heading = headingIndex;
    // -1 stands for "no colour of its own" and remains unless colorOn is 1, so the passed colour
    // has no effect while the switch is off.
    out->Color = -1;
    if (colorOn == 1) {
        // The conversion is done on the way out, so the application's setting changes the page but
        // not the colour held in the record.
        out->Color = static_cast<std::int32_t>(m_pApp->m_bWebSafeColors != 0 ? ToWebSafeColor(color)
                                                                              : color);
    }
    out->Flags = (bold == 1 ? HTML_TEXT_BOLD : 0) | (italic == 1 ? HTML_TEXT_ITALIC : 0) |
                 (underline == 1 ? HTML_TEXT_UNDERLINE : 0);
    out->FontSize = fontSize;
}

// Rounds the three low bytes one by one and puts each back at its own place; the top byte comes
// out as 0. 0x804020 becomes 0x993333: 0x20 (32) is nearest to 51, 0x40 (64) also to 51, and 0x80
// (128) to 153. As the bytes are treated alike, their colour order does not matter.
std::uint32_t CKXAuthorDoc::ToWebSafeColor(std::uint32_t color) {
    const auto channel = [color](int shift) {
        return static_cast<std::uint32_t>(ToWebSafeChannel(static_cast<int>((color >> shift) & 0xFFu)))
               << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

// Copies the numbers unchecked. Whether a text is vertical at all is not recorded here: the caller
// decides that by passing on the layout or a null pointer.
void CKXAuthorDoc::MakeVerticalTextLayout(int spacing, int width, int height,
                                          VerticalTextLayout* out) {
    out->Spacing = spacing;
    out->Width = width;
    out->Height = height;
}

// Each call uses up one number of the shared counter, raised before it is formatted. Four digits
// are a minimum, not a limit: 7 gives "0007" and 12345 gives "12345", after the prefix.
void CKXAuthorDoc::MakeHintElementId(std::string& id) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", ++s_nHintNumber);
    id = HTML_ID_PREFIX_H + number;
}

namespace {

using TextBlockFn = bool (CHtmlTemplateWriter::*)(std::string_view, bool, const HtmlTextFormat*,
                                                  int, int, const VerticalTextLayout*);

/// An explanation or a question text: the same fields, different sections.
template <class R>
int WriteTextBody(const CKXAuthorDoc& doc, CHtmlTemplateWriter* writer, const R& record,
                  TextBlockFn block) {
    // The format and the layout are locals handed over by address, so the pointers hold only until
    // this function returns.
    const HtmlTextFormat format = FormatOf(doc, record.Font);
    VerticalTextLayout layout;
    CKXAuthorDoc::MakeVerticalTextLayout(record.Vertical.Spacing, record.Vertical.Width,
                                         record.Vertical.Height, &layout);
    // The layout is filled in either case but passed on only when VerticalWriting is exactly 1.
    const VerticalTextLayout* vertical = record.VerticalWriting == 1 ? &layout : nullptr;
    // The section is chosen by the member pointer. The writer's true for success turns into 0, the
    // success value of the item writers, and false into 1.
    return (writer->*block)(record.Text, record.LineBreakAfter == 1, &format, record.Align,
                            record.CharEffect, vertical)
               ? 0
               : 1;
}

}  // namespace

// The heading's text is the name of the tree node; the record gives only its look.
int CKXAuthorDoc::WriteUnitItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    UnitRecord record;
    GetUnitRecord(node->RecordIndex, record);
    UnitBlockInfo info;
    info.Name = node->Name.str();
    info.NameFormat = FormatOf(*this, record.Font);
    info.LineBreak = record.LineBreakAfter == 1 ? 1 : 0;
    info.Align = record.Align;
    return writer->WriteUnit(info) ? 0 : 1;
}

// The order of the blocks depends on the browser: the result mark stands before the name, or after
// it for Netscape, and the title comes last. The first block that fails ends the item with 1, and
// the blocks written before it remain.
int CKXAuthorDoc::WriteQuestionItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    QuestionRecord record;
    GetQuestionRecord(node->RecordIndex, record);
    // Stored in the document before anything is written, so it is set even when a block fails.
    m_nQuestionPoints = QuestionPoints(record);
    const HtmlTextFormat format = FormatOf(*this, record.Font);
    // Read in place: the Root record's paths do not matter here, and every question asks.
    const std::deque<RootRecord>& roots = m_records.Of<RootRecord>();
    // Only the first Root record counts; a document without one gets no marks.
    const bool marked = !roots.empty() && roots.front().ShowRightWrong == 1;
    const bool netscape = m_pApp->m_nTargetBrowser == BROWSER_NETSCAPE;
    const bool lineBreak = record.LineBreakAfter == 1;
    const std::string& name = node->Name.str();

    if (!netscape && marked && !writer->WriteResultMark(-1, true, "")) return 1;
    if (!writer->WriteQuestionName(name, lineBreak, &format, record.Align, marked)) return 1;
    if (netscape && marked) {
        // The preview pane needs the image's path in the program folder; other output names the
        // image alone.
        const bool previewPane = m_bOutPreview != 0 && m_bOutBrowser == 0;
        const std::string src = previewPane ? ProgramFilePath(*m_pApp, SPACER_IMAGE) : SPACER_IMAGE;
        if (!writer->WriteResultMark(m_nAnswerValueCount, lineBreak, src)) return 1;
    }
    return writer->WriteQuestionTitle(name) ? 0 : 1;
}

int CKXAuthorDoc::WriteCommentItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    CommentRecord record;
    GetCommentRecord(node->RecordIndex, record);
    return WriteTextBody(*this, writer, record, &CHtmlTemplateWriter::WriteCommentText);
}

int CKXAuthorDoc::WriteSentenceItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    SentenceRecord record;
    GetSentenceRecord(node->RecordIndex, record);
    return WriteTextBody(*this, writer, record, &CHtmlTemplateWriter::WriteSentenceText);
}

int CKXAuthorDoc::WriteHintItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    HintRecord record;
    GetHintRecord(node->RecordIndex, record);
    std::string id;
    // The number is taken before the hint is written, so a failed write still uses it up.
    MakeHintElementId(id);
    // The preview pane of a Netscape material has no run-time to open the hint with.
    const bool click = !(m_pApp->m_nTargetBrowser == BROWSER_NETSCAPE && m_bOutPreview != 0 &&
                         m_bOutBrowser == 0);
    const HtmlTextFormat format = FormatOf(*this, record.Font);
    return writer->WriteHint(id, record.Text, &format, click) ? 0 : 1;
}

int CKXAuthorDoc::WriteLineItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    LineRecord record;
    GetLineRecord(node->RecordIndex, record);
    return writer->WriteLineBreaks(record.Count) ? 0 : 1;
}

int CKXAuthorDoc::WriteHorizonItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    HorizonRecord record;
    GetHorizonRecord(node->RecordIndex, record);
    return writer->WriteHorizontalRules(record.Count) ? 0 : 1;
}

int CKXAuthorDoc::WriteKxaFileItem(CHtmlTemplateWriter* /*writer*/, ItemPosition /*node*/) {
    return 0;
}

}  // namespace kx
