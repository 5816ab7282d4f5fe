// The DB header text file: its lines, and the values the header page gathers for them.
#include "db_header_text.h"

#include <cstdio>

#include "kx_author_file_app.h"
#include "kx_author_file_doc.h"
#include "pagegen/html_template_writer.h"
#include "pagegen/html_text_format.h"
#include "pagegen/item_writer_support.h"

namespace kx {
namespace {

/// How many characters of the character codes of the file-safe title line 18 keeps.
constexpr std::size_t kCodedTitleLength = 128;
constexpr std::string_view kCrLf = "\r\n";

}  // namespace

std::string ReplaceBadFileNameChars(std::string_view name) {
    return CHtmlTemplateWriter::MakeFileSafeTitle(name);
}

bool CHtmlTemplateWriter::WriteDbHeaderText(const DbHeaderText& values) {
    std::string text;
    const auto line = [&text](std::string_view value) {
        text += value;
        text += kCrLf;
    };
    line(FormatHtmlColor(values.BackgroundColor));
    line(values.BackgroundImageName);
    line(values.Title);
    line(values.FileSafeTitle);
    line(values.BorderScore1Codes);
    line(values.BorderScore2Codes);
    line(values.TimeLimitCodes);
    for (const std::string& status : values.StatusCodes) line(status);
    line(std::to_string(values.ShowResults));
    line(std::to_string(values.ScormEnabled));
    // A transition needs both script mode 1 and a set time, -1 standing for none; otherwise the
    // empty line below keeps its place.
    if (values.ScriptMode == 1 && values.TransitionTime != -1) {
        // The section's own lines, each with its line end; none without the section.
        const std::string time = std::to_string(values.TransitionTime);
        const std::string kind = std::to_string(values.TransitionKind);
        text += ExpandSection(Section(TemplateSection::EFFECT_START), {"%TIME", "%TRANS"},
                              {time, kind}, true, true);
    } else {
        line("");
    }
    line(values.Scored ? values.ScoreCaption : std::string());
    line(values.SendOrEndCaption);
    line(values.Abort ? values.AbortCaption : std::string());
    line(std::to_string(values.ScriptVersion));
    // The limit counts characters of the encoded text, not of the title; a shorter code text is
    // kept whole.
    line(EncodeCharCodes(values.FileSafeTitle, false).substr(0, kCodedTitleLength));
    line(std::to_string(values.ProjectType));
    line(values.RuntimePage);
    return WriteText(text);
}

int CKXAuthorFileDoc::WriteDbHeaderPage(const std::string& outputPath) {
    BeginOutput();
    const RootRecord& root = FirstRoot();
    const bool hasQuestions = m_fileApp.m_nHeaderQuestionCount >= 1;
    // The caption at index 2 serves a project with questions, the one at index 5 a project
    // without.
    const std::string& sendOrEnd = m_materialStrings[hasQuestions ? 2 : 5];
    const bool scored = m_fileApp.m_nHeaderScored > 0;
    // The abort caption is written only for a SCORM project that has questions; either condition
    // failing leaves its line empty.
    const bool abort = root.ScormEnabled == 1 && hasQuestions;
    return WriteOutputFile(outputPath, [&](CHtmlTemplateWriter& writer) {
        return WriteDbHeaderRoot(writer, ItemPosition::Begin(m_items), MaterialPageHead(),
                                 m_materialStrings[4], sendOrEnd, m_materialStrings[3], scored,
                                 abort);
    });
}

// Fills the values from the root item, its record and the page head, then has the writer put them
// out. The item's RecordIndex must name an existing record, as at() throws otherwise. Returns 0 on
// success and 1 when writing fails.
int CKXAuthorFileDoc::WriteDbHeaderRoot(CHtmlTemplateWriter& writer, ItemPosition rootNode,
                                        const PageHeadInfo& head, std::string_view scoreCaption,
                                        std::string_view sendOrEndCaption,
                                        std::string_view abortCaption, bool bScored, bool bAbort) {
    const RootRecord& root = m_records.Of<RootRecord>().at(static_cast<std::size_t>(rootNode->RecordIndex));
    const bool hasQuestions = m_fileApp.m_nHeaderQuestionCount >= 1;
    DbHeaderText values;
    values.BackgroundColor = head.BackgroundColor;
    values.BackgroundImageName = head.BackgroundImage;
    values.Title = rootNode->Name.str();
    values.FileSafeTitle = ReplaceBadFileNameChars(values.Title);
    // Without questions the borders are written as an encoded 0, whatever the record still holds.
    values.BorderScore1Codes = EncodedNumber(hasQuestions ? root.BorderScore1 : 0);
    values.BorderScore2Codes = EncodedNumber(hasQuestions ? root.BorderScore2 : 0);
    if (root.TimeLimitEnabled == 1) {
        char time[40];
        // Only minutes are carried into hours: 90 minutes and 5 seconds give "01:30:05", while the
        // seconds are printed as stored. The text is then encoded like the other numbers' codes;
        // without a limit the field keeps its initial value.
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", root.TimeLimitMinutes / 60,
                      root.TimeLimitMinutes % 60, root.TimeLimitSeconds);
        values.TimeLimitCodes = CHtmlTemplateWriter::EncodeCharCodes(time, true);
    }
    // The file counts statuses from 1 and the record from 0, so a stored 2 is written as 3.
    // Without questions all three are 1, the same as a stored 0.
    values.StatusCodes[0] = EncodedNumber(hasQuestions ? root.StatusAboveBorder1 + 1 : 1);
    values.StatusCodes[1] = EncodedNumber(hasQuestions ? root.StatusBetweenBorders + 1 : 1);
    values.StatusCodes[2] = EncodedNumber(hasQuestions ? root.StatusBelowBorder2 + 1 : 1);
    // Only a stored 1 counts as on; any other value is written as 0, so the line holds nothing but
    // 0 or 1.
    values.ShowResults = hasQuestions && root.ShowResults == 1 ? 1 : 0;
    values.ScormEnabled = root.ScormEnabled == 1 ? 1 : 0;
    values.ScriptMode = head.Scripted;
    values.TransitionTime = head.TransitionTime;
    values.TransitionKind = head.TransitionKind;
    values.ScoreCaption = scoreCaption;
    values.Scored = bScored;
    values.SendOrEndCaption = sendOrEndCaption;
    values.AbortCaption = abortCaption;
    values.Abort = bAbort;
    values.ProjectType = m_fileApp.m_nHeaderProjectType;
    // OutputBrowser() serves directly as the index, so each value it can return needs an entry in
    // the table.
    values.RuntimePage = RUNTIME_ASP_PAGES[m_fileApp.OutputBrowser()];
    return writer.WriteDbHeaderText(values) ? 0 : 1;
}

}  // namespace kx
