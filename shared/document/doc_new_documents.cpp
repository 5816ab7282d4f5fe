// New materials: the empty material, and the material the new-document wizard outlined.
#include "document/kx_author_doc.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "constants/find_index.h"
#include "document/record_defaults.h"

namespace kx {
namespace {

/// The style of the records of a new material: the format state's font and line break, and the
/// standard entry (0) for alignment, character effect and image effect.
NewRecordStyle NewMaterialStyle(const CKXAuthorApp& app) {
    NewRecordStyle style = CurrentNewRecordStyle(app);
    style.Align = 0;
    style.CharEffect = 0;
    style.ImageEffect = 0;
    return style;
}

/// Every answer of a wizard material: the outline's form, candidate count and output kind, with
/// the candidates of free input and hyperlink answers marked correct.
AnswerRecord MakeWizardAnswerRecord(const NewDocOutline& outline, const NewRecordStyle& style) {
    AnswerRecord record = MakeNewAnswerRecord(outline.CandidateCount, style.LineBreakAfter != 0);
    record.AnswerKind = outline.AnswerForm;
    record.LinkOutputKind = outline.OutputKind;
    if (outline.AnswerForm == ANSWER_FREE_INPUT || outline.AnswerForm == ANSWER_HYPERLINK) {
        std::fill_n(record.Correct.begin(), record.CandidateCount, 1);
    }
    return record;
}

/// The kinds of the items a question of the wizard can hold, in the wizard's order.
constexpr std::int32_t WIZARD_ITEM_KINDS[] = {ITEM_COMMENT,   ITEM_SENTENCE, ITEM_ANSWER,
                                              ITEM_IMAGE,     ITEM_ANIMATION, ITEM_SOUND,
                                              ITEM_HINT,      ITEM_LINE,     ITEM_HORIZON};

bool IsWizardItemKind(std::int32_t kind) {
    return FindIndexInt(WIZARD_ITEM_KINDS, static_cast<int>(std::size(WIZARD_ITEM_KINDS)), kind) >= 0;
}

/// Appends the record of one item of a wizard question (a kind of WIZARD_ITEM_KINDS). Returns
/// the append's result.
int AppendWizardItemRecord(CKXAuthorDoc& doc, int kind, const NewDocOutline& outline,
                           const NewRecordStyle& style) {
    switch (kind) {
        case ITEM_COMMENT: return doc.AppendCommentRecord(MakeNewCommentRecord(style));
        case ITEM_SENTENCE: return doc.AppendSentenceRecord(MakeNewSentenceRecord(style));
        case ITEM_ANSWER: return doc.AppendAnswerRecord(MakeWizardAnswerRecord(outline, style));
        case ITEM_IMAGE: return doc.AppendImageRecord(MakeNewImageRecord(style));
        case ITEM_ANIMATION: return doc.AppendAnimationRecord(MakeNewAnimationRecord(style));
        case ITEM_HINT: return doc.AppendHintRecord(MakeNewHintRecord());
        case ITEM_LINE: return doc.AppendLineRecord(MakeNewLineRecord());
        case ITEM_HORIZON: return doc.AppendHorizonRecord(MakeNewHorizonRecord());
        case ITEM_SOUND: return doc.AppendSoundRecord(MakeNewSoundRecord(style));
        default: return 1;
    }
}

/// Appends a node of a new material, named after its kind, with the next record index of its
/// kind. Returns the append's result.
int AppendMaterialNode(CKXAuthorDoc& doc, int kind, int level, bool expanded) {
    ItemNode node;
    node.Kind = kind;
    node.Level = level;
    node.RecordIndex = doc.m_nNextRecordIndex[kind];
    node.TreeItem = nullptr;
    node.Expanded = expanded ? 1 : 0;
    node.NamedByUser = 0;
    node.Name = ITEM_KIND_NAMES[kind];
    node.DbQuestionId = -1;
    node.QuestionChanged = 0;
    if (doc.AppendItemNode(node, false) != 0) return 1;
    ++doc.m_nNextRecordIndex[kind];
    return 0;
}

}  // namespace

int CKXAuthorDoc::BuildEmptyMaterial() {
    if (AppendMaterialNode(*this, ITEM_ROOT, 0, false) != 0) return 1;
    m_pApp->m_nTargetBrowser = m_pApp->m_nDefaultBrowser;
    RootRecord root = MakeNewRootRecord(*m_pApp, NewMaterialStyle(*m_pApp),
                                        m_pApp->Host().GetSystemWindowColor());
    root.AutoScore = 0;
    root.TotalScore = 0;
    return AppendRootRecord(std::move(root));
}

int CKXAuthorDoc::BuildMaterialFromWizard() {
    const NewDocOutline& outline = m_pApp->m_newDocOutline;
    const NewRecordStyle style = NewMaterialStyle(*m_pApp);

    if (AppendMaterialNode(*this, ITEM_ROOT, 0, true) != 0) return 1;
    m_pApp->m_nTargetBrowser = m_pApp->m_nDefaultBrowser;
    RootRecord root =
        MakeNewRootRecord(*m_pApp, style, m_pApp->Host().GetSystemWindowColor());
    root.AutoScore = outline.AutoScore;
    root.TotalScore = outline.TotalScore;
    if (AppendRootRecord(std::move(root)) != 0) return 1;

    const std::int32_t questionScore = outline.AutoScore == 1 ? 0 : outline.QuestionScore;
    for (int q = 0; q < outline.QuestionCount; ++q) {
        if (AppendMaterialNode(*this, ITEM_QUESTION, 1, false) != 0) return 1;
        if (AppendQuestionRecord(MakeNewQuestionRecord(style, questionScore)) != 0) return 1;
        for (const std::int32_t kind : outline.Kinds) {
            if (!IsWizardItemKind(kind)) continue;
            if (AppendMaterialNode(*this, kind, 2, false) != 0) return 1;
            if (AppendWizardItemRecord(*this, kind, outline, style) != 0) return 1;
        }
    }
    return 0;
}

}  // namespace kx
