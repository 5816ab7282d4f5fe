/*
 * Converts paths between records and an archive: the writer stores a converted form and may report
 * a copied file, and the reader resolves the stored form again. A per-thread flag, set for a
 * scope, decides whether template media may go beside the material.
 */
#include "docfile/body_io.h"

#include <atomic>
#include <utility>

#include "docfile/template_media.h"
#include "path/path_codec.h"

namespace kx {
namespace {

std::atomic<std::size_t> g_recordPathsMoved{0};

}  // namespace

std::size_t RecordPathsMovedBySaves() { return g_recordPathsMoved.load(); }

void CountRecordPathMoved() { ++g_recordPathsMoved; }


namespace {
thread_local bool writingMaterialFile = false;
}  // namespace

// Remembers the previous value, so nested scopes unwind correctly: after true and an inner false,
// the end of the inner scope gives true again.
MaterialFileWriting::MaterialFileWriting(bool materialFile) : before_(writingMaterialFile) {
    writingMaterialFile = materialFile;
}

MaterialFileWriting::~MaterialFileWriting() { writingMaterialFile = before_; }

bool MaterialFileWriting::Now() { return writingMaterialFile; }

BodyWriter::BodyWriter(CKXAuthorDoc& doc, Archive& ar, bool forDatabase)
    : doc_(doc), ar_(ar), documentPath_(PathText(ar.FilePath())), forDatabase_(forDatabase) {}

std::string BodyWriter::Stored(std::string_view path, bool forDatabase, std::string& copy, bool media) {
    copy.clear();
    if (path.empty()) return {};  // an empty path stays empty and copies nothing
    // The copy's path is read from this member after the conversion, so none may remain from an
    // earlier call.
    doc_.m_strDbCopyPath.clear();
    if (!forDatabase && media && MaterialFileWriting::Now()) {
        // A medium of the template the material was started from goes beside the material.
        std::string beside = TemplateMediumBesideDocument(*doc_.m_pApp, documentPath_, path);
        if (!beside.empty()) {
            copy = std::move(beside);
            return doc_.ToDocumentRelativePath(documentPath_, copy, false);
        }
    }
    std::string stored = doc_.ToDocumentRelativePath(documentPath_, path, forDatabase);
    if (forDatabase) copy = doc_.m_strDbCopyPath;
    return stored;
}

void BodyWriter::ParamValue(std::string& value, std::int32_t& isFile) {
    if (isFile == 1) {
        std::string copy;
        ar_.WriteString(Stored(value, forDatabase_, copy));
        // Writing can change the record: it then names the copy, and only a real difference is
        // counted.
        if (!copy.empty() && value != copy) {
            value = copy;
            CountRecordPathMoved();
        }
    } else {
        ar_.WriteString(value);
    }
    ar_.WriteInt32(isFile);
}

BodyReader::BodyReader(Archive& ar) : ar_(ar), documentPath_(PathText(ar.FilePath())) {}

std::string BodyReader::Resolved(std::string_view stored) const {
    // Without a document path there is no base to resolve against, so the stored text is returned
    // unchanged.
    if (documentPath_.empty()) return std::string(stored);
    return CKXAuthorDoc::ToAbsolutePath(documentPath_, stored);
}

void BodyReader::ParamValue(std::string& value, std::int32_t& isFile) {
    // The flag follows the text in the archive, so the text is read raw and resolved afterwards.
    value = ar_.ReadString();
    isFile = ar_.ReadInt32();
    if (isFile == 1) value = Resolved(value);
}

}  // namespace kx
