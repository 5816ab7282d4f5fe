// The answer blocks of the template writer made of several controls: the click areas on a
// figure, the selection lists of an order and those of a matching answer. They are the same on
// both target browsers.
#include "pagegen/html_template_writer.h"

#include <algorithm>
#include <string>

namespace kx {
namespace {

using S = TemplateSection;

/// Groups a matching answer has at most.
constexpr int kMaxMatchGroups = 3;

}  // namespace

// Builds the figure and its areas in one string and hands it to WriteText once, so a refused call
// writes nothing. The areas must end with an entry whose Name1 is null, because the count has no
// other bound.
bool CHtmlTemplateWriter::WriteClickAreaAnswer(std::string_view imageId, std::string_view src,
                                               const ClickAreaEntry* areas, int width, int height,
                                               bool bLineBreak, int paragraphAlign,
                                               int verticalAlign, bool bShowFrames) {
    // A null pointer stops the loop at once and is refused below like an empty list.
    std::size_t count = 0;
    while (areas != nullptr && areas[count].Name1 != nullptr) ++count;
    if (count == 0) {
        throw PageFileError(PageFileError::Cause::Generic, "a click answer has no click area");
    }
    const std::string countText = std::to_string(count);
    std::string out;
    AppendExpanded(out, Section(S::ANSWER_RECT_START), {}, {}, false, true);
    // An empty opening means that no div was begun, so the closing tag further down depends on it.
    const std::string_view opening = AlignOpening(paragraphAlign);
    out += opening;
    {
        // The size and alignment texts are kept in named strings because the values array holds
        // views; views of temporaries would dangle before AppendExpanded reads them.
        const std::string widthText = SizeAttribute("width", width);
        const std::string heightText = SizeAttribute("height", height);
        const std::string_view names[] = {"%ID", "%SRC", "%LEN", "%WIDTH", "%HEIGHT", "%ALIGN"};
        const PreviewPicture shown = ShownPicture(src);
        const std::string align = AlignAndStyle(verticalAlign, shown.Style);
        const std::string_view values[] = {imageId, shown.Src, countText, widthText, heightText, align};
        AppendExpanded(out, Section(S::ANSWER_RECT_IMG), names, values, true, true);
    }
    if (!opening.empty()) out += "</div>";

    // Framed areas get filter 0 and four borders of 1, unframed ones filter 50 and borders of 0.
    const std::string_view filter = bShowFrames ? "0" : "50";
    const std::string_view border = bShowFrames ? "1" : "0";
    const std::string length = "length=\"" + countText + "\"";
    for (std::size_t i = 0; i < count; ++i) {
        const ClickAreaEntry& area = areas[i];
        const std::string areaId = area.Name1;
        // The frame's id is the area's id plus R, so M01 gives M01R.
        const std::string frameId = areaId + "R";
        const std::string rect = std::to_string(area.Left) + "," + std::to_string(area.Top) + "," +
                                 std::to_string(area.Right) + "," + std::to_string(area.Bottom);
        const std::string_view names[] = {"%ID2", "%FILTER", "%ID3", "%BW1", "%BW2",
                                          "%BW3", "%BW4",    "%ID",  "%RECT", "%LEN"};
        // Values pair with names by position, so both arrays must change together. A null Name2
        // becomes an empty text, since a string view cannot be made from a null pointer. The count
        // goes on the first area.
        const std::string_view values[] = {area.Name2 != nullptr ? area.Name2 : "",
                                           filter,
                                           frameId,
                                           border,
                                           border,
                                           border,
                                           border,
                                           areaId,
                                           rect,
                                           i == 0 ? std::string_view(length) : std::string_view()};
        AppendExpanded(out, Section(S::ANSWER_RECT_DATA), names, values, true, true);
    }
    AppendExpanded(out, Section(S::ANSWER_RECT_END), {}, {}, false, true);
    if (bLineBreak) out += "<br>";
    return WriteText(out);
}

// Writes one selection list per candidate, each offering every candidate, so n candidates give n
// lists of n options. Surplus ids are ignored. Without candidates nothing but the optional line
// break is written.
bool CHtmlTemplateWriter::WriteOrderAnswer(const TextList& ids, const TextList& texts,
                                           bool bLineBreak, bool bVertical, const char* className,
                                           std::string_view connective) {
    const std::size_t n = texts.size();
    // Checked before the loop, which reads ids[i] for each candidate.
    if (ids.size() < n) {
        throw PageFileError(PageFileError::Cause::Generic,
                            "an order answer has fewer selection lists than candidates");
    }
    const std::string classText = AttributeOrNone("class", className);
    const std::string length = "kxa_turn_length=\"" + std::to_string(n) + "\"";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view names[] = {"%ID", "%LENGTH", "%CLASS"};
        const std::string_view values[] = {ids[i], i == 0 ? std::string_view(length) : "",
                                           classText};
        AppendExpanded(out, Section(S::ANSWER_TURN_START), names, values, true, true);
        for (const std::string& text : texts) {
            const std::string_view textNames[] = {"%STR"};
            const std::string_view textValues[] = {text};
            AppendExpanded(out, Section(S::ANSWER_TURN_DATA), textNames, textValues, true, true);
        }
        AppendExpanded(out, Section(S::ANSWER_TURN_END), {}, {}, false, true);
        // Leaving here keeps the connective between lists: three lists get two connectives and
        // none follows the last.
        if (i + 1 == n) break;
        if (bVertical) out += "<br>\r\n";
        out.append(connective);
        out += "\r\n";
        if (bVertical) out += "<br>\r\n";
    }
    if (bLineBreak) out += "<br>\r\n";
    return WriteText(out);
}

// Writes one row of lists, or one row per combination when bAllRows is set, with one list per
// group in each row. Both counts are settled first, since they decide how many ids are needed and
// what the first list reports.
bool CHtmlTemplateWriter::WriteMatchAnswer(int groups, int rows, const TextList& ids,
                                           std::span<const TextList> lists, bool bLineBreak,
                                           const char* className, bool bAllRows) {
    // Limited by the lists passed as well as by the maximum, so lists[g] stays in range: 5 groups
    // with 2 lists become 2.
    const int groupCount =
        std::clamp(groups, 0, std::min(kMaxMatchGroups, static_cast<int>(lists.size())));
    // At least one row is written, even when all rows are asked for and rows is 0.
    const int rowCount = bAllRows ? std::max(rows, 1) : 1;
    // Two groups in three rows need 2 * 3 = 6 ids.
    if (ids.size() < static_cast<std::size_t>(groupCount * rowCount)) {
        throw PageFileError(PageFileError::Cause::Generic,
                            "a matching answer has fewer ids than selection lists");
    }
    const std::string classText = AttributeOrNone("class", className);
    const std::string counts = "kxa_match_col=\"" + std::to_string(groupCount) +
                               "\" kxa_match_row=\"" + std::to_string(rowCount) + "\"";
    std::string out;
    // Runs on across rows, so row r and group g use ids[r * groupCount + g]. With two groups, the
    // second row starts at ids[2].
    std::size_t next = 0;
    for (int r = 0; r < rowCount; ++r) {
        // A single row stays unnumbered.
        if (rowCount > 1) out += std::to_string(r + 1) + " \r\n";
        for (int g = 0; g < groupCount; ++g) {
            const std::string_view names[] = {"%ID", "%LENGTH", "%CLASS"};
            const std::string_view values[] = {ids[next], next == 0 ? std::string_view(counts) : "",
                                               classText};
            ++next;
            AppendExpanded(out, Section(S::ANSWER_MATCH_START), names, values, true, true);
            for (const std::string& text : lists[static_cast<std::size_t>(g)]) {
                const std::string_view textNames[] = {"%STR"};
                const std::string_view textValues[] = {text};
                AppendExpanded(out, Section(S::ANSWER_MATCH_DATA), textNames, textValues, true,
                               true);
            }
            AppendExpanded(out, Section(S::ANSWER_MATCH_END), {}, {}, false, true);
            if (g + 1 < groupCount) out += "-\r\n";
        }
        // Each row ends with its own break, so bLineBreak below adds a further one after the last
        // row.
        out += "<br>\r\n";
    }
    if (bLineBreak) out += "<br>";
    return WriteText(out);
}

}  // namespace kx
