// The writers of the answer forms that pick a candidate (combo box, choice) or take a text
// (free input, numeric range, hyperlink, answer sending): each makes the answer's element ids,
// writes its controls, then its answer key.
#include <new>
#include <string>
#include <vector>

#include "document/kx_author_doc.h"
#include "pagegen/html_template_writer.h"
#include "pagegen/item_writer_support.h"

namespace kx {
namespace {

using Texts = std::vector<std::string>;

// Class of the input box of a numeric range; a free input passes none, which is how the two boxes
// differ.
constexpr const char* kInputRangeClass = "C_KXA_INPUT_RANGE";
constexpr const char* kPerfectClass = "C_KXA_PERFECT";
// Written to the key as it stands, without character codes, where a hyperlink answer does not use
// its candidates.
constexpr std::string_view kLinkScoreValue = "Dummy!!";
/// "ID_KXA_S_" and the four-digit answer number.
constexpr std::size_t kSingleIdLength = 13;

/// The class of the key of a text answer: how its texts are matched.
const char* TextMatchClass(const AnswerRecord& record) {
    // Containing all texts is decided first and ignoring case then picks between its two classes.
    // With neither set, nullptr leaves the key without a class.
    if (record.MatchContainsAll == 1) {
        return record.MatchIgnoreCase == 1 ? "C_KXA_MATCH_AND_NOCASE" : "C_KXA_MATCH";
    }
    return record.MatchIgnoreCase == 1 ? "C_KXA_NOCASE" : nullptr;
}

// Both the document's setting and the answer's own must ask for it; otherwise nullptr leaves the
// second class out.
const char* PerfectClass(const CKXAuthorDoc& doc, const AnswerRecord& record) {
    return doc.m_bExactMatchKeys != 0 && record.MatchExact == 1 ? kPerfectClass : nullptr;
}

/// Makes the one element id of an answer and gives it as firstId, cut to "ID_KXA_S_" and the
/// answer number.
bool MakeSingleElementId(CKXAuthorDoc& doc, std::string& firstId) {
    // The made id also carries a candidate number: "ID_KXA_S_000701" is cut to "ID_KXA_S_0007". If
    // no id can be made, firstId stays as it was.
    Texts ids;
    if (!doc.MakeAnswerElementIds(1, ids)) return false;
    firstId = ids.front().substr(0, kSingleIdLength);
    return true;
}

}  // namespace

// The candidates are collected twice: first all texts for the list, which takes no value position,
// then the correct ones for the key, which takes one position per value.
int CKXAuthorDoc::WriteAnswerComboBox(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                                      std::string& firstId) {
    Texts texts, values;
    if (!MakeSingleElementId(*this, firstId)) return 1;
    if (!CollectAnswerValues(record, texts, false, 0)) return 1;
    writer->WriteComboAnswer(firstId, texts, record.LineBreakAfter == 1);
    if (!CollectAnswerValues(record, values, true, 0)) return 1;
    return WriteKey(*this, writer, firstId, values) ? 0 : 1;
}

// Collects the key values before any control is written, because the number of correct candidates
// decides between radio buttons and check boxes.
int CKXAuthorDoc::WriteAnswerChoice(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                                    std::string& firstId) {
    Texts texts, values, ids, markerIds;
    if (!CollectAnswerValues(record, texts, false, 0)) return 1;
    if (!CollectAnswerValues(record, values, true, 0)) return 1;
    if (!MakeAnswerElementIds(static_cast<int>(texts.size()), ids)) return 1;
    // Here firstId keeps its candidate number, unlike that of the one-element forms. The ids
    // derived from it use the answer number only. Without candidates it is empty.
    firstId = ids.empty() ? std::string() : ids.front();
    if (!ConvertElementIds(ids, markerIds, false)) return 1;
    RootRecord root;
    GetRootRecord(0, root);
    const std::string groupName = ToElementName(firstId);
    const bool lineBreak = record.LineBreakAfter == 1;
    // Radio buttons allow one choice, so they are used only for exactly one correct candidate, and
    // not when the material wants check boxes throughout. No correct candidate also gives check
    // boxes.
    if (values.size() == 1 && root.AllCheckBoxes != 1) {
        writer->WriteSingleChoiceAnswer(ids, markerIds, texts, groupName, lineBreak);
    } else {
        writer->WriteMultiChoiceAnswer(ids, markerIds, texts, groupName, lineBreak);
    }
    return WriteKey(*this, writer, firstId, values) ? 0 : 1;
}

// The only form here besides the hyperlink whose key carries matching classes, since its text is
// compared by rules the record sets.
int CKXAuthorDoc::WriteAnswerFreeInput(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                                       std::string& firstId) {
    Texts values;
    if (!MakeSingleElementId(*this, firstId)) return 1;
    writer->WriteInputAnswer(firstId, record.MaxChars, record.LineBreakAfter == 1, nullptr);
    if (!CollectAnswerValues(record, values, true, 0)) return 1;
    // The nullptr stands where the hyperlink form passes its output file, the name on the key row.
    return WriteKey(*this, writer, firstId, values, TextMatchClass(record), nullptr,
                    PerfectClass(*this, record))
               ? 0
               : 1;
}

// Same box as a free input but with the range class. The key holds the range as character codes,
// "3-5" as "51,45,53", without matching classes.
int CKXAuthorDoc::WriteAnswerNumericRange(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                                          std::string& firstId) {
    Texts values;
    if (!MakeSingleElementId(*this, firstId)) return 1;
    writer->WriteInputAnswer(firstId, record.MaxChars, record.LineBreakAfter == 1,
                             kInputRangeClass);
    if (!CollectAnswerValues(record, values, true, 0)) return 1;
    return WriteKey(*this, writer, firstId, values) ? 0 : 1;
}

int CKXAuthorDoc::WriteAnswerHyperlink(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                                       std::string& firstId) {
    Texts values;
    if (!MakeSingleElementId(*this, firstId)) return 1;
    writer->WriteLinkAnswer(firstId, record.LinkUrl.str(), record.LinkName.str(),
                            record.LineBreakAfter == 1);
    // Only an output that carries the answer is keyed by the correct texts; any other kind gets
    // one fixed value.
    if (record.LinkOutputKind == LINK_OUTPUT_ANSWER) {
        if (!CollectAnswerValues(record, values, true, 0)) return 1;
    } else {
        // CollectAnswerValues is not called on this path, so the position is counted here. Without
        // it the hidden numbers of later answers would take positions one too low.
        ++m_nAnswerValueCount;
        try {
            values.emplace_back(kLinkScoreValue);
        } catch (const std::bad_alloc&) {
            return 1;
        }
    }
    return WriteKey(*this, writer, firstId, values, TextMatchClass(record),
                    record.LinkOutputFile.c_str(), PerfectClass(*this, record))
               ? 0
               : 1;
}

// The key gets one fixed value whatever candidates are marked correct, so an answer without
// candidates has its key row too.
int CKXAuthorDoc::WriteAnswerSubmit(CHtmlTemplateWriter* writer, const AnswerRecord& record,
                                    std::string& firstId) {
    Texts values;
    if (!MakeSingleElementId(*this, firstId)) return 1;
    writer->WriteSendAnswer(firstId, record.Rows, record.Columns, record.LineBreakAfter == 1);
    if (!CollectAnswerValues(record, values, true, 0)) return 1;
    return WriteKey(*this, writer, firstId, values) ? 0 : 1;
}

}  // namespace kx
