// The page frame of the template writer: opening and closing a page around its blocks, styled
// text on its own, and the clickable spans of the preview.
#include "pagegen/html_template_writer.h"

#include <string>

namespace kx {
namespace {

/// The script language attribute of the run-time page's script element, by browser index.
std::string_view ScriptLanguage(int browser) { return browser == 1 ? "JavaScript" : "JScript"; }

}  // namespace

// Names and values are paired by position. The expansion is built in m_strScratch, which is
// cleared first, so no value may be a view into that buffer; views of temporaries are fine, since
// the text is written before the call returns.
bool CHtmlTemplateWriter::WriteExpanded(TemplateSection section,
                                        std::initializer_list<std::string_view> names,
                                        std::initializer_list<std::string_view> values,
                                        bool bNewlinesToBr, bool bCrLfAfterLine) {
    m_strScratch.clear();
    AppendExpanded(m_strScratch, Section(section), names, values, bNewlinesToBr, bCrLfAfterLine);
    return WriteText(m_strScratch);
}

bool CHtmlTemplateWriter::BeginPage(const PageHeadInfo& head, bool bHideForm,
                                    std::string_view scriptSource) {
    // Comes before any state is changed: with a page still open this throws, and the open page
    // keeps its title and flags.
    CreateOutputFile();

    std::string script;
    if (head.Scripted != 0) {
        script = "<script language=\"" + std::string(ScriptLanguage(m_nBrowser)) + "\" src=\"" +
                 std::string(scriptSource) + "\"></script>";
    }
    WriteExpanded(TemplateSection::HTML_HEADER, {"%TITLE", "%FILE"},
                  {StripTags(head.Title), script});
    // The title is kept with its tags, unlike the stripped text in the header, and stays readable
    // after the page is closed.
    m_strTitle = head.Title;

    const std::string color = head.BackgroundColor == -1 ? "" : FormatHtmlColor(head.BackgroundColor);
    WriteExpanded(TemplateSection::BODY_START, {"%SCRIPT", "%UNLOAD", "%BKCOLOR", "%BKGROUND"},
                  {head.LoadScript, head.UnloadScript, color, head.BackgroundImage});
    // Remembered for WritePageEnd, which writes buttons only on a scripted page.
    m_bScripted = head.Scripted != 0;

    // Stricter than the script test above, since it asks for exactly 1. A time of 0 is still a
    // transition; only -1 means none. The flag is set anew for each page, so an effect does not
    // carry over.
    m_bEffect = head.Scripted == 1 && head.TransitionTime != -1;
    if (m_bEffect) {
        WriteExpanded(TemplateSection::EFFECT_START, {"%TIME", "%TRANS"},
                      {std::to_string(head.TransitionTime), std::to_string(head.TransitionKind)});
    }
    WriteExpanded(TemplateSection::KYOUZAI_FORM_START, {"%STYLE"},
                  {bHideForm ? std::string_view("style=\"display:none\"") : std::string_view()});
    return WriteNewLines(1);
}

// Writes the closing blocks, then completes the output. If WritePageEnd throws, the output is not
// closed here.
bool CHtmlTemplateWriter::EndPage(std::string_view sendCaption, std::string_view abortCaption,
                                  std::string_view endCaption, bool bButtons, bool bAbortButton,
                                  bool bEndButton, bool bResultComment, bool bP2PLogon,
                                  bool bAutoCompleteOff) {
    WritePageEnd(sendCaption, abortCaption, endCaption, bButtons, bAbortButton, bEndButton,
                 bResultComment, bP2PLogon, bAutoCompleteOff);
    CloseOutputFile();
    return true;
}

bool CHtmlTemplateWriter::WritePageEnd(std::string_view sendCaption, std::string_view abortCaption,
                                       std::string_view endCaption, bool bButtons,
                                       bool bAbortButton, bool bEndButton, bool bResultComment,
                                       bool bP2PLogon, bool bAutoCompleteOff) {
    // Checked before anything is written, so ending a page twice throws instead of adding a second
    // footer.
    if (!m_bOpen) throw PageFileError(PageFileError::Cause::AccessDenied, "no page is open");

    if (m_bScripted && bButtons) {
        // The result comment goes with the end button: asking for it alone writes nothing.
        if (bEndButton && bResultComment) {
            WriteSection(Section(TemplateSection::RESULT_COMMENT), true);
            WriteNewLines(1);
        }
        if (bEndButton) {
            WriteExpanded(TemplateSection::END_BUTTON, {"%VALUE"}, {endCaption});
            WriteNewLines(1);
        }
        // Needs no flag of its own, so a page with buttons always has this one.
        WriteExpanded(TemplateSection::SEND_BUTTON, {"%VALUE"}, {sendCaption});
        WriteNewLines(1);
        if (bAbortButton) {
            WriteExpanded(TemplateSection::ABORT_BUTTON, {"%VALUE"}, {abortCaption});
            WriteNewLines(1);
        }
    }
    // The buttons have to be written before this line to lie inside the form. The effect is closed
    // after it because BeginPage opened the effect before the form.
    WriteSection(Section(TemplateSection::KYOUZAI_FORM_END), true);
    // Only browser 0 gets the closing part, although BeginPage writes the opening part whatever
    // the browser.
    if (m_nBrowser == 0 && m_bEffect) WriteSection(Section(TemplateSection::EFFECT_END), true);
    // Does not depend on m_bScripted, so a plain page can carry the logon block too.
    if (bP2PLogon) {
        const std::string_view autoComplete = bAutoCompleteOff ? "AUTOCOMPLETE=\"off\"" : "";
        WriteExpanded(TemplateSection::P2P_LOGON, {"%AUTO1", "%AUTO2"}, {autoComplete, autoComplete});
        WriteNewLines(1);
        WriteSection(Section(TemplateSection::P2P_END_MESSAGE), true);
        WriteNewLines(1);
    }
    WriteSection(Section(TemplateSection::BODY_END), true);
    return WriteSection(Section(TemplateSection::HTML_FOOTER), true);
}

bool CHtmlTemplateWriter::WriteStyledText(std::string_view text, bool bBrAndCrLf,
                                          const HtmlTextFormat* format) {
    // A null format is allowed and headings up to 3 pass. The check comes before any output, so a
    // refused text leaves the page open and unchanged.
    if (format && format->Heading > 3) {
        throw PageFileError(PageFileError::Cause::Generic, "a styled text with no heading to write");
    }
    std::string out = FormatStyledText(text, bBrAndCrLf, format, 0, 0);
    // The formatter supplies the line break tag and this adds the line end: a bold "a" is written
    // as <b>a</b><br> followed by CR LF.
    if (bBrAndCrLf) out += "\r\n";
    return WriteText(out);
}

// A click on item 12 sets the status to KXA_TAG#12 and clears it at once, so clicking the same
// item again changes the status again. The span stays open until EndTagSpan.
bool CHtmlTemplateWriter::BeginTagSpan(int itemNumber) {
    return WriteText("<span onclick=\"window.status='KXA_TAG#" + std::to_string(itemNumber) +
                     "';window.status=''\">");
}

bool CHtmlTemplateWriter::EndTagSpan() { return WriteText("</span>"); }

}  // namespace kx
