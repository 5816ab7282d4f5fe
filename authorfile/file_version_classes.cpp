/*
 * Maps a page file version to the function that reads its body, by an exact search through a
 * constant table. The readers for 253 and 310 call the document's own methods, while the other
 * entries look their reader up through EarlierPageReader when a body is read. Each one forwards
 * the merge flag to the reader it picks.
 */
#include "file_version_classes.h"

#include <array>

#include "versions/earlier_versions.h"

namespace kx {
namespace {

void ReadBody310(CKXAuthorDoc& doc, Archive& ar, bool bMerge) {
    doc.ReadDocument310(ar, false, bMerge, -1);
}

void ReadBody253(CKXAuthorDoc& doc, Archive& ar, bool bMerge) {
    doc.ReadDocument253(ar, false, bMerge, -1);
}

/// The body reader with which KXAuthor merges a DB page file of that version.
template <std::int32_t Version>
void ReadEarlierBody(CKXAuthorDoc& doc, Archive& ar, bool bMerge) {
    EarlierBodyReader read = EarlierPageReader(Version);
    // Thrown as an ArchiveError so that LoadBody turns it into a plain failed load.
    if (read == nullptr) throw ArchiveError(ArchiveError::Cause::BadFormat, "no reader of the version");
    read(doc, ar, false, bMerge, -1);
}

constexpr std::array kVersionClasses = {
    KxaFileVersionClass{212, &ReadEarlierBody<212>, false},  // CKXAuthorFileDoc212
    KxaFileVersionClass{252, &ReadEarlierBody<252>, false},  // CKXAuthorFileDoc252
    KxaFileVersionClass{253, &ReadBody253, true},            // CKXAuthorFileDoc253
    KxaFileVersionClass{300, &ReadEarlierBody<300>, true},   // CKXAuthorFileDoc300
    KxaFileVersionClass{302, &ReadEarlierBody<302>, true},   // CKXAuthorFileDoc302
    KxaFileVersionClass{305, &ReadEarlierBody<305>, true},   // CKXAuthorFileDoc305
    KxaFileVersionClass{310, &ReadBody310, true},            // CKXAuthorFileDoc310
};

}  // namespace

const KxaFileVersionClass* FindFileVersionClass(std::int32_t version) {
    for (const KxaFileVersionClass& entry : kVersionClasses) {
        // The table has static storage, so a document may keep a reference to its entry.
        if (entry.version == version) return &entry;
    }
    return nullptr;
}

}  // namespace kx
