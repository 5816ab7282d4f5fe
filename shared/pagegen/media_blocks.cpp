// The media blocks of the template writer: figures, movies, the movie player, sounds and their
// icons.
#include "pagegen/html_template_writer.h"

#include <string>

#include "text/cp932.h"

namespace kx {
namespace {

// Indexed directly by the effect number, so entry 0 only fills the place of no effect and keeps 1
// to 3 lined up with their texts.
constexpr std::string_view kEffectAttributes[] = {"", "align=\"top\"", "align=\"center\"",
                                                  "align=\"bottom\""};
/// The size of the sound player with its control panel.
constexpr int kSoundPanelWidth = 286;
constexpr int kSoundPanelHeight = 45;
/// The play count of an endless loop, as the callers give it.
constexpr int kEndless = -1;

/// The tooltip of a sound icon that plays its sound.
const std::string& PlaySoundTitle() {
    // Built once, on the first call, and kept for the whole run, so the returned reference stays
    // valid.
    static const std::string title =
        "title=\"" + Cp932Literal(u8"音声を再生します。") + "\"";
    return title;
}

}  // namespace

// Numbers outside 1 to 3 give an empty text, which keeps an odd value in a record from reading
// past the table.
std::string_view EffectAttribute(int effect) {
    return effect >= 1 && effect <= 3 ? kEffectAttributes[effect] : std::string_view();
}

// Only -1 means that no size is given and drops the attribute. 0 is a real size: ("width", 0)
// gives width="0", which WriteSound relies on to shrink an icon it does not show.
std::string SizeAttribute(std::string_view name, int value) {
    if (value == -1) return {};
    return std::string(name) + "=\"" + std::to_string(value) + "\"";
}

// Outside preview the source passes through unchanged with an empty style, so callers can add
// shown.Style without asking which mode they are in.
PreviewPicture CHtmlTemplateWriter::ShownPicture(std::string_view src) const {
    return m_bPreviewPictures ? PreviewPictureOf(src) : PreviewPicture{std::string(src), {}};
}

// Both attributes share the one %ALIGN placeholder of the figure section. The blank between them
// is added only when an effect came first: effect 1 with style "x" gives align="top" style="x",
// effect 0 gives style="x" alone.
std::string CHtmlTemplateWriter::AlignAndStyle(int effect, std::string_view style) {
    std::string attributes(EffectAttribute(effect));
    if (!style.empty()) attributes += (attributes.empty() ? "" : " ") + ("style=\"" + std::string(style) + "\"");
    return attributes;
}

// Puts the whole block together in m_strScratch and writes it with a single WriteText. The line
// break goes after the closing div, so it stands outside the alignment. Since the buffer is
// overwritten before the values are expanded, no value may be a view into m_strScratch.
bool CHtmlTemplateWriter::WriteMediaBlock(int align, TemplateSection section,
                                          std::initializer_list<std::string_view> names,
                                          std::initializer_list<std::string_view> values,
                                          bool bLineBreak) {
    const std::string_view opening = AlignOpening(align);
    m_strScratch.assign(opening);
    AppendExpanded(m_strScratch, Section(section), names, values, true, true);
    // The div is closed only if AlignOpening gave one; an empty opening means no alignment.
    if (!opening.empty()) m_strScratch += "</div>";
    if (bLineBreak) m_strScratch += "<br>";
    m_strScratch += "\r\n";
    return WriteText(m_strScratch);
}

bool CHtmlTemplateWriter::WriteImage(std::string_view src, int width, int height, bool bLineBreak,
                                     int align, int effect) {
    const PreviewPicture shown = ShownPicture(src);
    // The texts made inside the braces are temporaries that last until this full expression ends,
    // long enough for the views that WriteMediaBlock takes of them.
    return WriteMediaBlock(align, TemplateSection::MONDAI_IMAGE,
                           {"%SRC", "%WIDTH", "%HEIGHT", "%ALIGN"},
                           {shown.Src, SizeAttribute("width", width), SizeAttribute("height", height),
                            AlignAndStyle(effect, shown.Style)},
                           bLineBreak);
}

bool CHtmlTemplateWriter::WriteMovie(std::string_view src, int loop, int width, int height,
                                     bool bLineBreak, int align, int effect) {
    const std::string widthText = SizeAttribute("width", width);
    const std::string heightText = SizeAttribute("height", height);
    // Browser 1 gets neither play count nor effect. A placeholder that is not named here stays in
    // the output as it stands in the template.
    if (m_nBrowser == 1) {
        return WriteMediaBlock(align, TemplateSection::MONDAI_MOVIE, {"%SRC", "%WIDTH", "%HEIGHT"},
                               {src, widthText, heightText}, bLineBreak);
    }
    const std::string loopText = loop == kEndless ? "infinite" : std::to_string(loop);
    return WriteMediaBlock(align, TemplateSection::MONDAI_MOVIE,
                           {"%SRC", "%LOOP", "%WIDTH", "%HEIGHT", "%ALIGN"},
                           {src, loopText, widthText, heightText, EffectAttribute(effect)},
                           bLineBreak);
}

// Unlike WriteMovie, the size goes out as bare numbers, so a missing one appears as -1 instead of
// being left out. %AUTOSIZE follows the width alone, and an endless loop is written as 0, not
// "infinite".
bool CHtmlTemplateWriter::WriteMoviePlayer(std::string_view src, int loop, int width, int height,
                                           bool bLineBreak, int align, int /*effect*/) {
    if (m_nBrowser == 1) return true;  // no movie player on Netscape pages
    return WriteMediaBlock(align, TemplateSection::MONDAI_MOVIE2,
                           {"%WIDTH", "%HEIGHT", "%AUTOSIZE", "%AUTOSTART", "%SRC", "%LOOP"},
                           {std::to_string(width), std::to_string(height), width == -1 ? "-1" : "0",
                            "0", src, std::to_string(loop == kEndless ? 0 : loop)},
                           bLineBreak);
}

// Writes the icon first and the player after it. The icon is written on pages other than
// Netscape's even when panel or hidden mode keeps it out of sight; then it gets size 0 and no
// sound. The alignment encloses the icon only, and hidden mode leaves it out.
bool CHtmlTemplateWriter::WriteSound(int number, std::string_view iconSrc,
                                     std::string_view soundSrc, int loop, int width, int height,
                                     bool bAutoStart, bool bControlPanel, bool bHidden,
                                     bool bLineBreak, int align) {
    // A string_view need not end in a null character, so the pointer handed to WriteSoundIcon
    // comes from this copy, which has to outlive that call.
    const std::string soundText(soundSrc);
    const std::string_view opening = AlignOpening(align);
    const bool shown = !bControlPanel && !bHidden;
    if (!bHidden) WriteText(opening);
    WriteSoundIcon(number, iconSrc, shown ? width : 0, shown ? height : 0,
                   shown ? soundText.c_str() : nullptr);
    if (!bHidden && !opening.empty()) WriteText("</div>");

    // AppendExpanded adds to the buffer, so text left from an earlier block would be written again
    // without this.
    m_strScratch.clear();
    const TextList& player = Section(TemplateSection::MONDAI_SOUND);
    if (m_nBrowser == 1) {
        const std::string_view names[] = {"%SRC"};
        const std::string_view values[] = {soundSrc};
        AppendExpanded(m_strScratch, player, names, values, true, true);
    } else {
        // These texts need names of their own: the views in the values array are used in a later
        // statement, when temporaries would already be gone.
        const std::string playerWidth = std::to_string(bControlPanel ? kSoundPanelWidth : 0);
        const std::string playerHeight = std::to_string(bControlPanel ? kSoundPanelHeight : 0);
        const std::string loopText = std::to_string(loop == kEndless ? 0 : loop);
        const std::string_view names[] = {"%WIDTH", "%HEIGHT", "%AUTOSTART", "%SRC", "%LOOP", "%STYLE"};
        const std::string_view values[] = {playerWidth, playerHeight, bAutoStart ? "-1" : "0",
                                           soundSrc,    loopText,
                                           bControlPanel ? "" : "style=\"visibility:hidden\""};
        AppendExpanded(m_strScratch, player, names, values, true, true);
    }
    if (bLineBreak) m_strScratch += "<br>";
    m_strScratch += "\r\n";
    return WriteText(m_strScratch);
}

// Whether soundSrc is null decides between a visible icon with tooltip and hand cursor and a
// hidden one without tooltip; its characters are not read here. The number goes into the value
// attribute.
bool CHtmlTemplateWriter::WriteSoundIcon(int number, std::string_view iconSrc, int width,
                                         int height, const char* soundSrc) {
    if (m_nBrowser == 1) return true;  // Netscape pages show no sound icon
    const std::string value = "value=\"" + std::to_string(number) + "\"";
    const PreviewPicture shown = ShownPicture(iconSrc);
    // The preview style is joined on after a semicolon because the tag has one style attribute: a
    // preview style of "x:y" on a playing icon gives style="cursor:hand; x:y".
    const std::string style = std::string("style=\"") + (soundSrc ? "cursor:hand" : "visibility:hidden") +
                              (shown.Style.empty() ? "" : "; " + shown.Style) + "\"";
    return WriteExpanded(TemplateSection::SOUND_IMAGE,
                         {"%SRC", "%WIDTH", "%HEIGHT", "%VALUE", "%TITLE", "%STYLE"},
                         {shown.Src, SizeAttribute("width", width), SizeAttribute("height", height),
                          value, soundSrc ? PlaySoundTitle() : "", style},
                         true, false);
}

}  // namespace kx
