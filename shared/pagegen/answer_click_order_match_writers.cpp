// The writers of the answer forms made of several controls: click areas on the question's
// figure, an order given by one selection list per position, and combinations given by one
// selection list per group. Each makes the answer's element ids, writes its controls, then its
// answer key.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "document/kx_author_doc.h"
#include "pagegen/click_area_entry.h"
#include "pagegen/html_template_writer.h"
#include "pagegen/item_writer_support.h"

namespace kx {
namespace {

using Texts = std::vector<std::string>;

constexpr const char* kOrderListClass = "C_KXA_INPUT_TURN";
constexpr const char* kMatchListClass = "C_KXA_INPUT_MATCH";
constexpr const char* kAllCombinationsClass = "C_KXA_MATCH";

/// The first id of an answer, or nothing for an answer without elements.
std::string FirstOf(const Texts& ids) { return ids.empty() ? std::string() : ids.front(); }

}  // namespace

int CKXAuthorDoc::WriteAnswerClick(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                                   std::string& firstId, const ImageRecord& image) {
    Texts texts, values, ids, areaIds;
    if (!CollectAnswerValues(record, texts, false, 0)) return 1;
    if (!CollectAnswerValues(record, values, true, 0)) return 1;
    const int count = static_cast<int>(texts.size());
    if (!MakeAnswerElementIds(count, ids)) return 1;
    firstId = FirstOf(ids);
    if (!ConvertElementIds(ids, areaIds, true)) return 1;

    std::vector<AreaRect> rects;
    CKXAuthorApp::ParseRectList(count, texts, rects);
    // Room for an area per candidate slot and the entry without id that ends the list.
    std::array<ClickAreaEntry, ANSWER_CANDIDATE_SLOTS + 1> areas{};
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        areas[k] = {areaIds[k].c_str(), ids[k].c_str(), rects[k].left, rects[k].top,
                    rects[k].right, rects[k].bottom};
    }

    // A figure placed beside a saved page is named there as its Image item names it.
    std::string src = image.Path.str();
    if (image.FileIsLocal == 0 && !PlaceOutputFile(image.Path.str(), src)) return 1;
    const bool sized = image.Size.SizeGiven == 1;
    if (sized) {
        // The natural size comes from the figure's own file, wherever the page names it.
        ScaleClickAreas(image.Path.str(), image.Size.WidthPx, image.Size.HeightPx, count,
                        areas.data());
    }
    RootRecord root;
    GetRootRecord(0, root);
    writer->WriteClickAreaAnswer(ToElementIdI(firstId), src, areas.data(),
                                 sized ? image.Size.WidthPx : -1, sized ? image.Size.HeightPx : -1,
                                 image.LineBreakAfter == 1, image.Align, image.ImageEffect,
                                 root.ClickAreaRectangles == 1);
    return WriteKey(*this, writer, firstId, values) ? 0 : 1;
}

int CKXAuthorDoc::WriteAnswerOrderChoice(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                                         std::string& firstId) {
    Texts ids, texts, values;
    const int count = std::clamp(record.CandidateCount, 0, ANSWER_CANDIDATE_SLOTS);
    if (!MakeAnswerElementIds(count, ids)) return 1;
    firstId = FirstOf(ids);
    if (!CollectAnswerValues(record, texts, false, 0)) return 1;
    writer->WriteOrderAnswer(ids, texts, record.LineBreakAfter == 1, record.OrderVertical != 0,
                             kOrderListClass, record.OrderConnective.str());
    if (!CollectOrderValues(record, values)) return 1;
    return WriteKey(*this, writer, firstId, values) ? 0 : 1;
}

int CKXAuthorDoc::WriteAnswerMatching(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                                      std::string& firstId) {
    // An answer without a stored combination is written as if it had its first one.
    AnswerRecord keyed = record;
    keyed.MatchComboCount = std::clamp(record.MatchComboCount, 1, MATCH_COMBO_SLOTS);
    const int rows = keyed.MatchComboCount;
    const int groups = std::clamp(record.GroupCount, 0, ANSWER_GROUP_SLOTS);
    Texts ids, values;
    if (!MakeAnswerElementIds(groups * rows, ids)) return 1;
    firstId = FirstOf(ids);
    std::array<Texts, ANSWER_GROUP_SLOTS> lists;
    for (int g = 0; g < groups; ++g) {
        if (!CollectAnswerValues(record, lists[static_cast<std::size_t>(g)], false, g)) return 1;
    }
    const char* className = record.MatchAllCombos == 1 ? kAllCombinationsClass : nullptr;
    writer->WriteMatchAnswer(groups, rows, ids, lists, false, kMatchListClass,
                             className != nullptr);
    if (!CollectMatchingValues(keyed, values)) return 1;
    return WriteKey(*this, writer, firstId, values, className) ? 0 : 1;
}

}  // namespace kx
