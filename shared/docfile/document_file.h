// Opening and saving document and parts files as whole files: the steps around the version
// readers and writers that open the file, catch what goes wrong and say it in the user's words.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "archive/archive.h"
#include "document/kx_author_doc.h"
#include "document/others_file.h"
#include "path/save_target.h"

namespace kx {

/// What became of reading or writing a file. A refused or failed read leaves the document
/// either untouched (no readable header, wrong signature) or emptied (a version without a
/// reader, a body that broke off or is damaged), never holding part of a file; a failed save
/// leaves the target file as it was.
struct [[nodiscard]] DocumentFileResult {
    enum class Status {
        Ok,
        NotDocument,   ///< unreadable header, wrong signature, or a version without a reader
        OldVersion,    ///< a version before the oldest readable one
        CannotOpen,    ///< the file could not be opened
        Damaged,       ///< the body broke off or does not hold together
        OutOfMemory,
        WriteFailed,
    };

    Status status = Status::Ok;
    /// The id of the message in the string table; 0 for our own words and for success.
    int messageId = 0;
    /// The message for the user (CP932); empty on success.
    std::string message;
    /// The technical cause (file and failure) for a log; empty when there is none.
    std::string detail;
    /// A document read: the number of items whose level was mended to agree with the tree.
    int repairedLevels = 0;
    /// The system's error number (errno) when the system refused the file, else 0.
    int systemError = 0;
    /// A whole file read or written well: the FileContentDigest of the bytes read or written,
    /// taken as they went; empty when not known.
    std::string contentDigest{};

    [[nodiscard]] bool Ok() const { return status == Status::Ok; }
};

/// Why the system refused a file, in the author's words (CP932), for the message of a failed
/// save: from the system's error number of the result; the system's own words for a number
/// without words of ours; empty for 0.
[[nodiscard]] std::string FileFailureReason(int systemError);
/// Why a save failed whose file another program replaced while it ran (a link put in its place,
/// another file renamed over it), in the author's words (CP932): the save stopped before its
/// rename, so that nothing it did not look at is written.
[[nodiscard]] const std::string& FileReplacedDuringSaveReason();
/// Why a save failed whose folder is no longer the one the author opened the file from or chose
/// (another folder or a link renamed in its place), in the author's words (CP932): nothing is
/// written into the folder that stands there now.
[[nodiscard]] const std::string& FolderReplacedReason();
/// Why a save failed whose own file, written under a name of the save's own, another program
/// moved away or put something else in place of before its rename, in the author's words
/// (CP932): nothing took the file's name.
[[nodiscard]] const std::string& OwnFileMovedReason();
/// What a file written into in place holds when the write stopped half-way (the start of its new
/// contents, the rest of its old ones), in the author's words (CP932).
[[nodiscard]] const std::string& CutShortReason();
/// Why a save failed whose file, to be written into in place, another program kept locked for the
/// whole wait, in the author's words (CP932): the file is as it was.
[[nodiscard]] const std::string& FileInUseReason();
/// Why a save failed whose file, written into in place, no longer held the bytes written once
/// they were on the disk (another program's save renamed its file over the name, or a program
/// wrote into it without its lock), in the author's words (CP932).
[[nodiscard]] const std::string& FileSavedMeanwhileReason();
/// Why a save failed whose bytes, to be written into a file in place, were not on the disk as
/// the recovery copy within the wait's bound, in the author's words (CP932): the file is as it was.
[[nodiscard]] const std::string& NotKeptElsewhereReason();

/// Reads a document file over a loading archive as the open command does: the load flags are
/// set to those of a good file, then CKXAuthorDoc::Serialize runs and its flags and exceptions
/// become the result. Item levels that disagree with the tree are mended where the item's
/// container is clear (RepairItemLevels); a tree that cannot stand is refused as damaged and
/// the document emptied.
DocumentFileResult ReadDocumentArchive(CKXAuthorDoc& doc, Archive& ar);
/// ReadDocumentArchive over the file at pathText (CP932 path text; made absolute).
DocumentFileResult ReadDocumentFile(CKXAuthorDoc& doc, std::string_view pathText);
/// The file a save of the author's name writes, settled before the save begins: where the name
/// led when the author opened or chose the file (SaveTarget, made absolute), what stood under
/// that file's name when the save looked at it (checked again just before the rename: another
/// file or a link put there meanwhile fails the save, TargetReplaced), and, where the author let
/// a read-only file be replaced, the rights it had with the owner's right to write (the new file
/// takes the old one's and only that right more); and the folder it is written into (its
/// FileIdentity when the author opened or chose the file): a folder that is no longer that one
/// (renamed away and another one or a link put in its place) fails the save, FolderReplaced, and
/// nothing is made in it.
struct SaveDestination {
    std::filesystem::path file;
    FileIdentity found;
    std::optional<std::filesystem::perms> rights;
    FileIdentity folder;
};

/// Whether a save of the document now writes the older format (Shift held on an interactive
/// save; a batch save never), as CKXAuthorDoc::Serialize stores it.
[[nodiscard]] bool SavesInCompatFormat(CKXAuthorDoc& doc);

/// Where a save of the file named pathText (CP932 path text) writes now: the name made absolute,
/// or the file a link of that name leads to (SaveTarget), with what stands there now and the
/// folder that holds it now.
[[nodiscard]] SaveDestination DestinationOf(std::string_view pathText);
/// Where a save that replaces the name pathText itself writes (a link there is replaced, the file
/// it leads to staying as it is): the name made absolute, with what stands there now and the
/// folder that holds it now.
[[nodiscard]] SaveDestination DestinationOfName(std::string_view pathText);

/// The bytes a save of the document to the file named pathText writes (CKXAuthorDoc::Serialize in
/// the current version, paths stored relative to that name's folder), made in memory once, so
/// that the save writes these very bytes (WriteDocumentFile's made). Nothing where the save would
/// make other ones (the older format asked for with Shift, the media of the material's template
/// still to be placed beside the file), which it then makes itself. Throws what making them
/// throws (memory).
[[nodiscard]] std::shared_ptr<const std::string> MakeSavedBytes(CKXAuthorDoc& doc, std::string_view pathText);

/// Saves the document with CKXAuthorDoc::Serialize to the file at pathText through a temporary
/// file that replaces the target only when everything was written; a pathText that is a link
/// to a file is saved where it leads, the link kept (SaveTarget). The bytes are made whole in
/// memory first and kept for the program's end while the save runs (SaveUnderWay), with
/// replacedDigest: the FileContentDigest of the file the save replaces, when it is known.
/// destination, when given, is the file written and what it is checked against before the
/// rename (else DestinationOf at the call); made, when given, are the bytes written
/// (MakeSavedBytes of this document and pathText, nothing changed since), in place of making them.
DocumentFileResult WriteDocumentFile(CKXAuthorDoc& doc, std::string_view pathText,
                                     std::string_view replacedDigest = {},
                                     const SaveDestination* destination = nullptr,
                                     std::shared_ptr<const std::string> made = nullptr);
/// Room for the bytes of doc's material made in memory: as many as the last one made had, or
/// about as many as its items take, with a margin. Made at once, a large material's bytes never
/// grow step by step, which costs several times their encoding.
[[nodiscard]] std::size_t MaterialBytesRoom(const CKXAuthorDoc& doc);
/// Notes how many bytes a material made in memory had, for the next MaterialBytesRoom.
void NoteMaterialBytes(std::size_t size);

/// Reads a parts file over a loading archive into the emptied parts list, its records appended
/// to the stores. Only the parts signature is read, in versions 310 and 253 and in the earlier
/// versions that EarlierPartsReader gives a reader for.
DocumentFileResult ReadPartsArchive(CKXAuthorDoc& doc, Archive& ar);
DocumentFileResult ReadPartsFile(CKXAuthorDoc& doc, std::string_view pathText);
/// Writes list (nodes of the document, never the material's own) as a parts file, through a
/// link of that name where it leads, as WriteDocumentFile; to destination and checked against
/// it, when given.
DocumentFileResult WritePartsFile(CKXAuthorDoc& doc, const ItemNodeList& list,
                                  std::string_view pathText, const SaveDestination* destination = nullptr);
/// Writes the parts file bytes kept whole in the file kept (a parts file's recovery copy) into the
/// parts file of pathText, as WritePartsFile writes it.
DocumentFileResult RestorePartsFile(std::string_view pathText, const std::filesystem::path& kept);

/// Writes list (the material entry first, then the items of one page) as a database page file:
/// version 310, the document signature, the referred files copied into the database folder.
/// Through a temporary file, like every save.
DocumentFileResult WriteDbPageFile(CKXAuthorDoc& doc, const ItemNodeList& list,
                                   std::string_view pathText);
/// Reads a database page file of version 212, 252, 253, 300, 302, 305 or 310 into the open
/// material: its items after the material's, its questions given nQuestionId. A file that is no
/// document (NotDocument, message 61209), older than 212 (OldVersion, 61248), of another version
/// (NotDocument with an empty message: the page is passed over silently), that cannot be opened
/// or that is damaged adds nothing.
DocumentFileResult MergeDbPageArchive(CKXAuthorDoc& doc, Archive& ar, int nQuestionId);
DocumentFileResult MergeDbPageFile(CKXAuthorDoc& doc, std::string_view pathText, int nQuestionId);

}  // namespace kx
