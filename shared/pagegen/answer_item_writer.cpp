// The Answer item's writer: the answer form, the score fields and the comments of an answer.
#include <new>
#include <string>
#include <vector>

#include "document/kx_author_doc.h"
#include "document/score_rules.h"
#include "pagegen/html_template_writer.h"
#include "pagegen/item_writer_support.h"

namespace kx {
namespace {

constexpr const char* kPointTypeClass = "C_KXA_POINT_TYPE";
constexpr const char* kNoCommentsClass = "C_KXA_NOEXP";

/// The writer of each AnswerKind; the click form, which also takes its figure, has none here.
constexpr CKXAuthorDoc::WriteAnswerFormFn kAnswerFormWriters[ANSWER_KIND_COUNT] = {
    &CKXAuthorDoc::WriteAnswerComboBox,     // ANSWER_COMBOBOX
    &CKXAuthorDoc::WriteAnswerChoice,       // ANSWER_CHOICE
    &CKXAuthorDoc::WriteAnswerFreeInput,    // ANSWER_FREE_INPUT
    &CKXAuthorDoc::WriteAnswerHyperlink,    // ANSWER_HYPERLINK
    nullptr,                                // ANSWER_CLICK
    &CKXAuthorDoc::WriteAnswerNumericRange, // ANSWER_NUMERIC_RANGE
    &CKXAuthorDoc::WriteAnswerOrderChoice,  // ANSWER_ORDER_CHOICE
    &CKXAuthorDoc::WriteAnswerMatching,     // ANSWER_MATCHING
    &CKXAuthorDoc::WriteAnswerSubmit,       // ANSWER_SUBMIT
};

/// The figure a click answer is written on when its question has no click figure: no file,
/// shown at its own size, with the line break the application gives new items.
ImageRecord FigureWithoutFile(const CKXAuthorApp& app) {
    ImageRecord image;
    image.Size.WidthPercent = 100;
    image.Size.HeightPercent = 100;
    image.Size.KeepAspect = 1;
    image.LineBreakAfter = app.m_bLineBreak != 0 ? 1 : 0;
    return image;
}

/// The answer form of record (an AnswerKind in range) by the writer of its kind; a click answer
/// on the first click figure of the answer's container.
int WriteAnswerForm(CKXAuthorDoc& doc, CHtmlTemplateWriter* writer, ItemPosition node,
                    const AnswerRecord& record, std::string& firstId) {
    if (record.AnswerKind != ANSWER_CLICK) {
        return (doc.*kAnswerFormWriters[record.AnswerKind])(writer, record, firstId);
    }
    ImageRecord figure;
    if (!doc.FindClickAnswerImage(node, false, &figure, nullptr)) {
        figure = FigureWithoutFile(*doc.m_pApp);
    }
    return doc.WriteAnswerClick(writer, record, firstId, figure);
}

}  // namespace

int CKXAuthorDoc::WriteAnswerItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    AnswerRecord record;
    GetAnswerRecord(node->RecordIndex, record);
    if (record.AnswerKind < 0 || record.AnswerKind >= ANSWER_KIND_COUNT) return 1;

    try {
        std::string firstId;
        if (const int result = WriteAnswerForm(*this, writer, node, record, firstId); result != 0) {
            return result;
        }
        const bool pointType = record.AnswerKind == ANSWER_HYPERLINK &&
                               record.LinkOutputKind == LINK_OUTPUT_SCORE;

        RootRecord root;
        GetRootRecord(0, root);
        std::vector<std::string> points;
        if (GetQuestionScoreUnit(node) == 1 && root.AutoScore != 1 && !pointType) {
            const int count = std::clamp(record.CandidateCount, 0, ANSWER_CANDIDATE_SLOTS);
            for (int k = 0; k < count; ++k) {
                if (record.Correct[k] != 1) continue;
                points.push_back(EncodedNumber(TruncatedPoints(record.Points[k], record.Factor[k])));
            }
        } else {
            points.push_back(EncodedNumber(m_nQuestionPoints));
        }
        if (!writer->WriteScoreFields(ToPointElementId(firstId), points,
                                      pointType ? kPointTypeClass : nullptr)) {
            return 1;
        }

        std::vector<std::string> comments, ids;
        if (!CollectAnswerComments(record, comments)) return 1;
        if (!MakeCandidateIds(firstId, static_cast<int>(comments.size()), ids)) return 1;
        const char* className = nullptr;
        if (record.CommentsEnabled == 0) {
            className = kNoCommentsClass;
        } else {
            for (std::string& comment : comments) {
                if (!PlaceHtmlFileLinks(comment)) return 1;
            }
        }
        return writer->WriteAnswerComment(ids, comments, className,
                                          record.CommentsFromFirstAnswer == 1)
                   ? 0
                   : 1;
    } catch (const std::bad_alloc&) {
        return 1;
    }
}

}  // namespace kx
