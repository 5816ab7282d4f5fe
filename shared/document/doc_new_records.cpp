// The new-record builders: one record for a node being added to the tree, copied from a source
// node or built with the defaults of its kind from the current format state.
#include "document/kx_author_doc.h"

#include <exception>
#include <utility>

#include "document/record_defaults.h"

namespace kx {

template <class R, class MakeDefault>
int CKXAuthorDoc::NewRecord(const ItemNode* source, void (CKXAuthorDoc::*get)(int, R&) const,
                            int (CKXAuthorDoc::*append)(R), MakeDefault makeDefault) {
    try {
        R record{};
        if (source != nullptr) {
            (this->*get)(source->RecordIndex, record);
        } else {
            record = makeDefault();
        }
        return (this->*append)(std::move(record));
    } catch (const std::exception&) {
        return 1;
    }
}

int CKXAuthorDoc::NewUnitRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetUnitRecord, &CKXAuthorDoc::AppendUnitRecord,
                     [this] { return MakeNewUnitRecord(CurrentNewRecordStyle(*m_pApp)); });
}

int CKXAuthorDoc::NewQuestionRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetQuestionRecord, &CKXAuthorDoc::AppendQuestionRecord,
                     [this] {
                         return MakeNewQuestionRecord(CurrentNewRecordStyle(*m_pApp),
                                                      m_pApp->GetDefaultInitialPoint());
                     });
}

int CKXAuthorDoc::NewCommentRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetCommentRecord, &CKXAuthorDoc::AppendCommentRecord,
                     [this] { return MakeNewCommentRecord(CurrentNewRecordStyle(*m_pApp)); });
}

int CKXAuthorDoc::NewSentenceRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetSentenceRecord, &CKXAuthorDoc::AppendSentenceRecord,
                     [this] { return MakeNewSentenceRecord(CurrentNewRecordStyle(*m_pApp)); });
}

int CKXAuthorDoc::NewAnswerRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetAnswerRecord, &CKXAuthorDoc::AppendAnswerRecord,
                     [this] {
                         return MakeNewAnswerRecord(m_pApp->GetDefaultInitialCount(),
                                                    m_pApp->m_bLineBreak != 0);
                     });
}

int CKXAuthorDoc::NewImageRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetImageRecord, &CKXAuthorDoc::AppendImageRecord,
                     [this] { return MakeNewImageRecord(CurrentNewRecordStyle(*m_pApp)); });
}

int CKXAuthorDoc::NewAnimationRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetAnimationRecord,
                     &CKXAuthorDoc::AppendAnimationRecord,
                     [this] { return MakeNewAnimationRecord(CurrentNewRecordStyle(*m_pApp)); });
}

int CKXAuthorDoc::NewHintRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetHintRecord, &CKXAuthorDoc::AppendHintRecord,
                     [] { return MakeNewHintRecord(); });
}

int CKXAuthorDoc::NewLineRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetLineRecord, &CKXAuthorDoc::AppendLineRecord,
                     [] { return MakeNewLineRecord(); });
}

int CKXAuthorDoc::NewHorizonRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetHorizonRecord, &CKXAuthorDoc::AppendHorizonRecord,
                     [] { return MakeNewHorizonRecord(); });
}

int CKXAuthorDoc::NewSoundRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetSoundRecord, &CKXAuthorDoc::AppendSoundRecord,
                     [this] { return MakeNewSoundRecord(CurrentNewRecordStyle(*m_pApp)); });
}

int CKXAuthorDoc::NewHtmlRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetHtmlRecord, &CKXAuthorDoc::AppendHtmlRecord,
                     [this] { return MakeNewHtmlRecord(CurrentNewRecordStyle(*m_pApp)); });
}

int CKXAuthorDoc::NewLinkRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetLinkRecord, &CKXAuthorDoc::AppendLinkRecord,
                     [this] { return MakeNewLinkRecord(CurrentNewRecordStyle(*m_pApp)); });
}

int CKXAuthorDoc::NewControlRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetControlRecord, &CKXAuthorDoc::AppendControlRecord,
                     [this] { return MakeNewControlRecord(CurrentNewRecordStyle(*m_pApp)); });
}

int CKXAuthorDoc::NewKxaFileRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetKxaFileRecord, &CKXAuthorDoc::AppendKxaFileRecord,
                     [this] { return MakeNewKxaFileRecord(CurrentNewRecordStyle(*m_pApp)); });
}

}  // namespace kx
