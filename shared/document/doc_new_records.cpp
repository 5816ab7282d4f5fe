// The new-record builders: one record for a node being added to the tree, copied from a source
// node or built with the defaults of its kind from the current format state. Image, Animation,
// Sound and Html then take the file (or HTML fragment) that the main window is inserting.
#include "document/kx_author_doc.h"

#include <exception>
#include <string>
#include <utility>

#include "document/record_defaults.h"

namespace kx {
namespace {

/// Puts the file being inserted into path and, when size is given, the file's pixel size into
/// size (not given when no size is found). Nothing while no file is being inserted.
void TakeInsertedFile(const CKXAuthorApp& app, PathField& path, MediaSize* size) {
    const std::string file = app.GetInsertFilePath();
    if (file.empty()) return;
    path = file;
    if (size == nullptr) return;
    // The size is looked up with the full string and not with the path field, which cuts a path
    // that is too long for it.
    const PixelSize found = CKXAuthorDoc::GetMediaFileSize(file);
    size->WidthPx = found.Width;
    size->HeightPx = found.Height;
    // A width of -1 means that no size was found; the pixel fields then hold what the lookup
    // returned and the flag is 0. A picture of 320 x 240 gives 320, 240 and 1. The percentages,
    // the aspect flag and the unit are not touched, so a copy keeps those of its source.
    size->SizeGiven = found.Width == -1 ? 0 : 1;
}

/// The HTML file being inserted (its path and body) and then the fragment being pasted, which
/// wins over the file.
void TakeInsertedHtml(const CKXAuthorApp& app, HtmlRecord& record) {
    const std::string file = app.GetInsertFilePath();
    if (!file.empty()) {
        record.Path = file;
        // If the file cannot be read the text ends up empty, and the record still gets the path.
        // On a copied record this also replaces the text of the source.
        std::string body;
        CKXAuthorDoc::ReadHtmlFileBody(file, body);
        record.Text = std::move(body);
    }
    std::string fragment = app.GetPasteHtml();
    if (!fragment.empty()) {
        // The path is cleared because the text no longer comes from a file. This must run after
        // the file step for the fragment to win when both are present.
        record.Path = "";
        record.Text = std::move(fragment);
    }
}

}  // namespace

// The frame shared by all the builders below: fill a record, let applyPending change it, append
// it. get and append are the accessors of the record type R, and makeDefault is a callable so that
// the format state is read only when there is no source. Returns the append's result, or 1 when a
// standard exception is thrown on the way.
template <class R, class MakeDefault, class ApplyPending>
int CKXAuthorDoc::NewRecord(const ItemNode* source, void (CKXAuthorDoc::*get)(int, R&) const,
                            int (CKXAuthorDoc::*append)(R), MakeDefault makeDefault,
                            ApplyPending applyPending) {
    try {
        R record{};
        // The source's kind is not checked here, so the caller must pass a node whose RecordIndex
        // belongs to records of type R.
        if (source != nullptr) {
            (this->*get)(source->RecordIndex, record);
        } else {
            record = makeDefault();
        }
        // Runs for copies as well as new records, so an inserted file replaces the path that came
        // from the source. Only the local record changes; the source's stays as it is.
        applyPending(record);
        return (this->*append)(std::move(record));
    } catch (const std::exception&) {
        return 1;
    }
}

// Has no pending step, so a file being inserted does not affect a unit.
int CKXAuthorDoc::NewUnitRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetUnitRecord, &CKXAuthorDoc::AppendUnitRecord,
                     [this] { return MakeNewUnitRecord(CurrentNewRecordStyle(*m_pApp)); });
}

// The score of a new question is the app's default point; the wizard passes the score of its
// outline instead.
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

// Of the format state only the line break is used; the number of candidates is the app's default
// count.
int CKXAuthorDoc::NewAnswerRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetAnswerRecord, &CKXAuthorDoc::AppendAnswerRecord,
                     [this] {
                         return MakeNewAnswerRecord(m_pApp->GetDefaultInitialCount(),
                                                    m_pApp->m_bLineBreak != 0);
                     });
}

// Passes the size along with the path, so the inserted picture is measured.
int CKXAuthorDoc::NewImageRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetImageRecord, &CKXAuthorDoc::AppendImageRecord,
                     [this] { return MakeNewImageRecord(CurrentNewRecordStyle(*m_pApp)); },
                     [this](ImageRecord& r) { TakeInsertedFile(*m_pApp, r.Path, &r.Size); });
}

// Treats the inserted file exactly as NewImageRecord does.
int CKXAuthorDoc::NewAnimationRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetAnimationRecord,
                     &CKXAuthorDoc::AppendAnimationRecord,
                     [this] { return MakeNewAnimationRecord(CurrentNewRecordStyle(*m_pApp)); },
                     [this](AnimationRecord& r) { TakeInsertedFile(*m_pApp, r.Path, &r.Size); });
}

// The defaults of a hint do not depend on the format state, so the lambda captures nothing.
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

// Passes no size, so TakeInsertedFile stops after the path and the file is not measured.
int CKXAuthorDoc::NewSoundRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetSoundRecord, &CKXAuthorDoc::AppendSoundRecord,
                     [this] { return MakeNewSoundRecord(CurrentNewRecordStyle(*m_pApp)); },
                     [this](SoundRecord& r) { TakeInsertedFile(*m_pApp, r.Path, nullptr); });
}

// Uses its own pending step, because the text has to be filled as well as the path.
int CKXAuthorDoc::NewHtmlRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetHtmlRecord, &CKXAuthorDoc::AppendHtmlRecord,
                     [this] { return MakeNewHtmlRecord(CurrentNewRecordStyle(*m_pApp)); },
                     [this](HtmlRecord& r) { TakeInsertedHtml(*m_pApp, r); });
}

int CKXAuthorDoc::NewLinkRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetLinkRecord, &CKXAuthorDoc::AppendLinkRecord,
                     [this] { return MakeNewLinkRecord(CurrentNewRecordStyle(*m_pApp)); });
}

// Ignores a file being inserted, like the link and Kxa file builders.
int CKXAuthorDoc::NewControlRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetControlRecord, &CKXAuthorDoc::AppendControlRecord,
                     [this] { return MakeNewControlRecord(CurrentNewRecordStyle(*m_pApp)); });
}

int CKXAuthorDoc::NewKxaFileRecord(const ItemNode* source) {
    return NewRecord(source, &CKXAuthorDoc::GetKxaFileRecord, &CKXAuthorDoc::AppendKxaFileRecord,
                     [this] { return MakeNewKxaFileRecord(CurrentNewRecordStyle(*m_pApp)); });
}

}  // namespace kx
