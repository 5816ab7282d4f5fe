/*
 * Fills the sections of a template with text and sends the result to a page sink. The sections are
 * loaded once, on construction; after that a page runs from CreateOutputFile through the write
 * methods to CloseOutputFile, which commits it. The writers here build their whole text first and
 * hand it to WriteText, the one place that passes bytes to the sink. A failed write or commit
 * discards the page and passes the exception on, so a true result means the sink took the bytes.
 */
#include "pagegen/html_template_writer.h"

#include "pagegen/page_text.h"
#include "pagegen/program_folder.h"
#include "path/path_codec.h"

namespace kx {

CHtmlTemplateWriter::CHtmlTemplateWriter() = default;

CHtmlTemplateWriter::CHtmlTemplateWriter(std::string outputPath, std::string_view templateFileName)
    : CHtmlTemplateWriter(std::move(outputPath), templateFileName, ProgramFolder()) {}

CHtmlTemplateWriter::CHtmlTemplateWriter(std::string outputPath, std::string_view templateFileName,
                                         const std::filesystem::path& templateFolder)
    : m_strOutputPath(std::move(outputPath)),
      m_sink(std::make_unique<FilePageSink>(m_strOutputPath)) {
    const std::filesystem::path name = NativePath(templateFileName);
    // An empty template name leaves all sections empty.
    if (!name.empty()) LoadSections(templateFolder / name);
}

// A page still open is abandoned: its output is discarded, an existing page file stays.
CHtmlTemplateWriter::~CHtmlTemplateWriter() = default;

void CHtmlTemplateWriter::LoadSections(const std::filesystem::path& templatePath) {
    CTemplateTextFile file;
    // A template that cannot be opened raises no error here; the sections just stay empty.
    if (!file.OpenNativeForRead(templatePath)) return;
    for (std::size_t i = 0; i < TEMPLATE_SECTION_COUNT; ++i) {
        (void)file.ReadSection(TEMPLATE_SECTION_NAMES[i], m_sections[i]);
    }
}

void CHtmlTemplateWriter::CreateOutputFile() {
    // The checks run before the sink is touched, so a second call leaves the page in progress as
    // it was.
    if (m_bOpen) throw PageFileError(PageFileError::Cause::AccessDenied, "a page is already open");
    if (m_strOutputPath.empty()) {
        throw PageFileError(PageFileError::Cause::AccessDenied, "the page writer has no output path");
    }
    if (!m_sink) throw PageFileError(PageFileError::Cause::Generic, "the page writer has no output");
    m_sink->Create();
    // Set only once Create has returned; if it throws, the writer still counts as closed.
    m_bOpen = true;
}

void CHtmlTemplateWriter::CloseOutputFile() {
    if (!m_bOpen) throw PageFileError(PageFileError::Cause::AccessDenied, "no page is open");
    // Cleared before the commit, so the writer is closed even when the commit fails, and closing
    // again throws.
    m_bOpen = false;
    try {
        m_sink->Commit();
    } catch (const PageFileError&) {
        m_sink->Discard();
        throw;
    }
}

void CHtmlTemplateWriter::AbandonPage() noexcept {
    if (m_sink) m_sink->Discard();
    // The flag is reset even without a sink, so this can be called in any state, and
    // CreateOutputFile may follow.
    m_bOpen = false;
}

bool CHtmlTemplateWriter::WriteText(std::string_view bytes) {
    // Empty text succeeds before the sink is looked at, so an empty section is no error even for a
    // writer without output.
    if (bytes.empty()) return true;
    if (!m_sink) throw PageFileError(PageFileError::Cause::Generic, "the page writer has no output");
    try {
        m_sink->Write(bytes);
    } catch (const PageFileError&) {
        // Drops the partial page before rethrowing, so a later CloseOutputFile throws instead of
        // committing a page with a gap.
        AbandonPage();
        throw;
    }
    return true;
}

bool CHtmlTemplateWriter::WriteRepeated(int n, std::string_view piece) {
    std::string text;
    // A count of zero or less leaves the text empty and writes nothing; 3 line ends go out as one
    // write of six bytes.
    for (int i = 0; i < n; ++i) text += piece;
    return WriteText(text);
}

bool CHtmlTemplateWriter::WriteSection(const TextList& lines, bool bCrLf) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        if (bCrLf) text += "\r\n";
    }
    return WriteText(text);
}

bool CHtmlTemplateWriter::WriteSectionWithText(const TextList& lines, std::string_view placeholder,
                                               std::string_view text, bool bBr,
                                               const HtmlTextFormat* format, int align, int script) {
    return WriteStyledSection(lines, placeholder, text, bBr, format, align, script, true);
}

bool CHtmlTemplateWriter::WriteSectionWithRawText(const TextList& lines,
                                                  std::string_view placeholder,
                                                  std::string_view text, bool bBr,
                                                  const HtmlTextFormat* format, int align,
                                                  int script) {
    return WriteStyledSection(lines, placeholder, text, bBr, format, align, script, false);
}

bool CHtmlTemplateWriter::WriteStyledSection(const TextList& lines, std::string_view placeholder,
                                             std::string_view text, bool bBr,
                                             const HtmlTextFormat* format, int align, int script,
                                             bool bNewlinesToBr) {
    // Two buffers are needed: the styled text is built in m_strValue and must stay unchanged while
    // the section is expanded around it into m_strScratch. Both are members, so they are emptied
    // before each use.
    m_strValue.clear();
    AppendStyledText(m_strValue, text, bBr, format, align, script);
    const std::string_view name[] = {placeholder};
    const std::string_view styled[] = {m_strValue};
    m_strScratch.clear();
    AppendExpanded(m_strScratch, lines, name, styled, bNewlinesToBr, true);
    // Ends the block with one line end, whatever the section's own lines hold.
    m_strScratch += "\r\n";
    return WriteText(m_strScratch);
}

bool CHtmlTemplateWriter::WriteNewLines(int n) { return WriteRepeated(n, "\r\n"); }

bool CHtmlTemplateWriter::WriteLineBreaks(int n) { return WriteRepeated(n, "<br>"); }

bool CHtmlTemplateWriter::WriteLineItem(int n) { return WriteLineBreaks(n); }

bool CHtmlTemplateWriter::WriteHorizontalRules(int n) { return WriteRepeated(n, "<hr>"); }

bool CHtmlTemplateWriter::WriteTextLines(int n, std::string_view text) {
    return WriteRepeated(n, std::string(text) + "\r\n");
}

bool CHtmlTemplateWriter::EndBlockquotes(int n) { return WriteRepeated(n, "</blockquote>\r\n"); }

bool CHtmlTemplateWriter::WriteHtmlComment(std::string_view text, bool bCrLf) {
    std::string out = "<!-- ";
    out.append(text);
    out += " -->";
    if (bCrLf) out += "\r\n";
    return WriteText(out);
}

bool CHtmlTemplateWriter::WriteHiddenInput(std::string_view id, std::string_view value, bool bCrLf) {
    std::string out = "<input id=\"";
    out.append(id);
    out += "\" type=\"hidden\" value=\"";
    // Quoted so that a double quote in the value does not end the attribute early.
    out += QuoteSafeAttributeValue(value);
    out += "\">";
    if (bCrLf) out += "\r\n";
    return WriteText(out);
}

bool CHtmlTemplateWriter::WriteQuestionStart() {
    // No line ends are added: the section's lines are joined directly.
    return WriteSection(Section(TemplateSection::MONDAI_START), false);
}

bool CHtmlTemplateWriter::WriteQuestionEnd() {
    return WriteSection(Section(TemplateSection::MONDAI_END), false);
}

}  // namespace kx
