#include "pagegen/sample_material.h"

#include <string_view>

#include "text/cp932.h"

namespace kx {
namespace {

/// Appends a node of kind at level with its record as a reader does: the kind's default record
/// (an empty one for the Root) at the next record index of the kind.
ItemPosition Append(CKXAuthorDoc& doc, int kind, int level, std::u8string_view name = u8"") {
    ItemNode node;
    node.Kind = kind;
    node.Level = level;
    node.Name = Cp932Literal(std::u8string(name).c_str());
    node.RecordIndex = doc.m_nNextRecordIndex[kind]++;
    if (kind == ITEM_ROOT) {
        (void)doc.AppendRootRecord(RootRecord{});
    } else {
        (void)(doc.*doc.m_pfnNewRecord[kind])(nullptr);
    }
    (void)doc.AppendItemNode(node, false);
    return ItemPosition::Last(doc.m_items);
}

template <class R>
void SetText(CKXAuthorDoc& doc, ItemPosition node, void (CKXAuthorDoc::*get)(int, R&) const,
             void (CKXAuthorDoc::*set)(int, R), std::u8string_view text, bool vertical = false) {
    R record;
    (doc.*get)(node->RecordIndex, record);
    record.Text = Cp932Literal(std::u8string(text).c_str());
    if constexpr (requires { record.VerticalWriting; }) {
        record.VerticalWriting = vertical ? 1 : 0;
        record.Vertical = {2, 40, 50};
    }
    (doc.*set)(node->RecordIndex, record);
}

}  // namespace

SampleMaterial BuildSampleMaterial(CKXAuthorDoc& doc) {
    SampleMaterial m;
    m.root = Append(doc, ITEM_ROOT, 0, u8"小テスト");
    RootRecord root;
    root.LineBreakAfter = 1;
    root.Font.Heading = 1;
    root.Align = 2;
    root.BorderScore1 = 60;
    root.BorderScore2 = 40;
    root.StatusAboveBorder1 = LESSON_PASSED;
    root.StatusBetweenBorders = LESSON_COMPLETED;
    root.StatusBelowBorder2 = LESSON_FAILED;
    root.TimeLimitEnabled = 1;
    root.TimeLimitMinutes = 90;
    root.TimeLimitSeconds = 5;
    root.ShowResults = 1;
    root.ShowRightWrong = 1;
    root.MaterialId = "00001";
    root.CreationTime = 1234567890;
    doc.SetRootRecord(m.root->RecordIndex, root);

    ItemPosition unit = Append(doc, ITEM_UNIT, 1, u8"第1章 地理");
    UnitRecord unitRecord;
    unitRecord.LineBreakAfter = 1;
    unitRecord.Font.Bold = 1;
    doc.SetUnitRecord(unit->RecordIndex, unitRecord);

    m.question1 = Append(doc, ITEM_QUESTION, 2, u8"問1");
    QuestionRecord question;
    doc.GetQuestionRecord(m.question1->RecordIndex, question);
    question.Score = 10;
    question.Factor = 1.0;
    question.LineBreakAfter = 1;
    question.Font.ColorSpecified = 1;
    question.Font.Color = 0x0000CC;
    doc.SetQuestionRecord(m.question1->RecordIndex, question);

    ItemPosition comment = Append(doc, ITEM_COMMENT, 3);
    SetText(doc, comment, &CKXAuthorDoc::GetCommentRecord, &CKXAuthorDoc::SetCommentRecord,
            u8"次の問いに答えなさい。");
    CommentRecord commentRecord;
    doc.GetCommentRecord(comment->RecordIndex, commentRecord);
    commentRecord.LineBreakAfter = 1;
    commentRecord.Font.Italic = 1;
    doc.SetCommentRecord(comment->RecordIndex, commentRecord);
    m.sentence1 = Append(doc, ITEM_SENTENCE, 3);
    SetText(doc, m.sentence1, &CKXAuthorDoc::GetSentenceRecord, &CKXAuthorDoc::SetSentenceRecord,
            u8"日本の首都は\r\nどこですか。");
    ItemPosition hint = Append(doc, ITEM_HINT, 3);
    SetText(doc, hint, &CKXAuthorDoc::GetHintRecord, &CKXAuthorDoc::SetHintRecord,
            u8"東日本にあります。");
    ItemPosition lines = Append(doc, ITEM_LINE, 3);
    doc.SetLineRecord(lines->RecordIndex, LineRecord{2});

    ItemPosition question2 = Append(doc, ITEM_QUESTION, 2, u8"問2");
    doc.GetQuestionRecord(question2->RecordIndex, question);
    question.Score = 5;
    question.Factor = 1.5;
    doc.SetQuestionRecord(question2->RecordIndex, question);
    ItemPosition vertical = Append(doc, ITEM_SENTENCE, 3);
    SetText(doc, vertical, &CKXAuthorDoc::GetSentenceRecord, &CKXAuthorDoc::SetSentenceRecord,
            u8"縦書きの問題文", true);
    ItemPosition rule = Append(doc, ITEM_HORIZON, 3);
    doc.SetHorizonRecord(rule->RecordIndex, HorizonRecord{1});
    ItemPosition last = Append(doc, ITEM_SENTENCE, 1);
    SetText(doc, last, &CKXAuthorDoc::GetSentenceRecord, &CKXAuthorDoc::SetSentenceRecord,
            u8"おわり");
    return m;
}

}  // namespace kx
