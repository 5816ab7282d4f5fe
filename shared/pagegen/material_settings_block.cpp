// The material settings block of the template writer: the settings of the whole material in a
// run of small sections right after the page head.
#include "pagegen/html_template_writer.h"

#include <string>

#include "text/cp932.h"

namespace kx {
namespace {

/// The coded title is cut to this many characters of its code string.
constexpr std::size_t CODED_TITLE_LENGTH = 128;

// Each of these nine characters is replaced by one "x", so the title keeps its length.
constexpr std::string_view FILE_UNSAFE_CHARS = "\\/:*?<>|\"";

// Any non-zero value becomes "1", so 5 is written as "1". Settings that must keep their number go
// through std::to_string instead, which also lets -1 through.
std::string Flag(std::int32_t value) { return value != 0 ? "1" : "0"; }

}  // namespace

// Walks the title by CP932 characters and not by bytes, replacing the characters a file name may
// not hold.
std::string CHtmlTemplateWriter::MakeFileSafeTitle(std::string_view title) {
    std::string out(title);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // A trail byte can have the value of a backslash, as in 0x95 0x5C; without the skip it
        // would be replaced and the character destroyed. A lead byte at the very end just ends the
        // loop.
        if (IsCp932LeadByte(c)) {
            ++i;  // the trail byte belongs to the character
        } else if (FILE_UNSAFE_CHARS.find(out[i]) != std::string_view::npos) {
            out[i] = 'x';
        }
    }
    return out;
}

bool CHtmlTemplateWriter::WriteMaterialSettings(const MaterialSettingsInfo& info) {
    using S = TemplateSection;
    // Sections under this flag are left out of pages for the other browser.
    const bool ie = m_nBrowser == 0;

    WriteExpanded(S::KYOUZAI_NAME, {"%NAME"},
                  {FormatStyledText(m_strTitle, info.TitleLineBreak != 0,
                                    FormatOrNone(info.TitleFormat), info.TitleAlign, 0)});
    const std::string fileSafeTitle = MakeFileSafeTitle(m_strTitle);
    // The cut counts digits of the code string, not title characters: 80 times "a" gives "97" 80
    // times, 160 digits, of which 128 stay. A shorter string is kept whole.
    const std::string codedTitle =
        EncodeCharCodes(fileSafeTitle, false).substr(0, CODED_TITLE_LENGTH);
    if (ie) {
        WriteExpanded(S::KYOUZAI_NAME2, {"%NAME"}, {fileSafeTitle});
        WriteExpanded(S::KYOUZAI_NAME3, {"%NAME"}, {codedTitle});
    }
    // An unset comment writes no section at all, while one that is set but empty still does. The
    // time limit works the same way.
    if (info.CommentText) {
        WriteExpanded(S::KYOUZAI_COMMENT, {"%STR"},
                      {FormatStyledText(*info.CommentText, info.CommentLineBreak != 0,
                                        FormatOrNone(info.CommentFormat), 0, 0)});
    }
    WriteExpanded(S::BORDER_POINT, {"%VALUE1", "%VALUE2"},
                  {info.BorderScore1Text, info.BorderScore2Text});
    if (info.TimeLimitText) WriteExpanded(S::TIME_LIMIT, {"%TIME"}, {*info.TimeLimitText});
    WriteExpanded(S::STATUS_SETTING, {"%VALUE1", "%VALUE2", "%VALUE3"},
                  {info.StatusText1, info.StatusText2, info.StatusText3});
    WriteExpanded(S::STATUS_DISP, {"%VALUE"}, {Flag(info.ShowResults)});
    WriteExpanded(S::STATUS_SCORM, {"%VALUE"}, {Flag(info.ScormStatus)});
    WriteExpanded(S::PERFECT_SCORE, {"%VALUE"}, {info.PerfectScoreText});
    WriteExpanded(S::ANSER_SEND, {"%VALUE"}, {Flag(info.SaveAnswerDetails)});
    if (ie) {
        WriteExpanded(S::CONTROL_OPTION, {"%VALUE"}, {std::to_string(info.RepeatControl)});
        // Red is the low byte of the colour value: 0xFF8000 comes out as "#0080FF".
        WriteExpanded(S::BODY_COLOR, {"%VALUE"}, {FormatHtmlColor(info.BackgroundColor)});
        WriteExpanded(S::BODY_IMAGE, {"%VALUE"}, {info.BackgroundImageName});
    }
    if (!info.NextMaterial.empty()) WriteExpanded(S::P2P_CHAIN_HTML, {"%VALUE"}, {info.NextMaterial});
    if (!info.DbComputer.empty()) WriteExpanded(S::P2P_DB_COMPUTER, {"%VALUE"}, {info.DbComputer});
    // The password depends on the user and not on its own content: with a user, even an empty
    // password gets its section; without one, a password is ignored.
    if (!info.DbUser.empty()) {
        WriteExpanded(S::P2P_DB_USER, {"%VALUE"}, {info.DbUser});
        WriteExpanded(S::P2P_DB_PASSWORD, {"%VALUE"}, {info.DbPassword});
    }
    if (!info.MaterialId.empty()) {
        WriteExpanded(S::P2P_CONTENTS_NUMBER, {"%VALUE"}, {info.MaterialId});
    }
    // Written in every case, with 1 for a prefix and 0 for none; the prefix itself follows only
    // when there is one.
    WriteExpanded(S::P2P_ENABLE, {"%VALUE"}, {Flag(info.UserNamePrefix.empty() ? 0 : 1)});
    if (!info.UserNamePrefix.empty()) WriteExpanded(S::P2P_PREFIX, {"%VALUE"}, {info.UserNamePrefix});
    if (!info.DbEngineText.empty()) WriteExpanded(S::P2P_DB_ENGINE, {"%VALUE"}, {info.DbEngineText});
    if (ie) {
        if (!info.CreationTimeText.empty()) {
            WriteExpanded(S::CONTENTS_TIME, {"%VALUE"}, {info.CreationTimeText});
        }
        // Copied as it stands, without replacing placeholders: a %VALUE in this section would
        // reach the page unchanged.
        WriteSection(Section(S::STORE_USER_DATA), true);
    }
    WriteExpanded(S::SCRIPT_VERSION, {"%VALUE"}, {std::to_string(info.ScriptVersion)});
    WriteExpanded(S::STANDARD_TYPE, {"%VALUE"}, {std::to_string(info.ProjectType)});
    WriteExpanded(S::P2P_REPEAT, {"%VALUE"}, {std::to_string(info.AllowRerun)});
    return WriteNewLines(1);
}

}  // namespace kx
