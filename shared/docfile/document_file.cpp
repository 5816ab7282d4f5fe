#include "docfile/document_file.h"

#include <fcntl.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <system_error>

#include "docfile/document_file_header.h"
#include "docfile/save_under_way.h"
#include "document/doc_messages.h"
#include "document/item_levels.h"
#include "document/others_file.h"
#include "path/content_digest.h"
#include "path/file_replace.h"
#include "path/path_codec.h"
#include "path/save_target.h"
#include "text/cp932.h"
#include "versions/earlier_versions.h"

namespace kx {
namespace {

using Status = DocumentFileResult::Status;

/// How many bytes the last material made in memory had.
std::atomic<std::size_t> g_lastMaterialBytes{0};

DocumentFileResult Refused(Status status, int messageId, const std::string& message) {
    return {.status = status, .messageId = messageId, .message = message, .detail = {}};
}

/// The native path of a path text, made absolute so that stored paths can be made relative to
/// its folder.
std::filesystem::path AbsoluteNative(std::string_view pathText) {
    const std::filesystem::path native = NativePath(pathText);
    if (native.empty()) return native;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(native, ec);
    return ec ? native : absolute;
}

/// Runs work (which reads or writes through an archive) and turns what it throws into a result
/// with the message for a failure of that direction.
template <class Work>
DocumentFileResult Guarded(Status failure, const std::string& failureMessage, Work work) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return {.status = Status::OutOfMemory, .messageId = IDS_OUT_OF_MEMORY,
                .message = MSG_OUT_OF_MEMORY, .detail = "memory exhausted"};
    } catch (const ArchiveError& e) {
        if (e.cause() == ArchiveError::Cause::OpenFailed && failure == Status::Damaged) {
            return {.status = Status::CannotOpen, .messageId = 0, .message = MSG_FILE_CANNOT_OPEN,
                    .detail = e.what()};
        }
        if (e.cause() == ArchiveError::Cause::FolderReplaced) {
            return {.status = failure, .messageId = 0,
                    .message = failureMessage + "\n\n" + FolderReplacedReason(), .detail = e.what()};
        }
        if (e.cause() == ArchiveError::Cause::TemporaryReplaced) {
            return {.status = failure, .messageId = 0,
                    .message = failureMessage + "\n\n" + OwnFileMovedReason(), .detail = e.what()};
        }
        if (e.cause() == ArchiveError::Cause::CutShort) {
            const std::string reason = FileFailureReason(e.systemError());
            return {.status = failure, .messageId = 0,
                    .message = failureMessage + "\n\n" + (reason.empty() ? "" : reason + "\n") + CutShortReason(),
                    .detail = e.what()};
        }
        if (e.cause() == ArchiveError::Cause::FileBusy) {
            return {.status = failure, .messageId = 0,
                    .message = failureMessage + "\n\n" + FileInUseReason(), .detail = e.what()};
        }
        if (e.cause() == ArchiveError::Cause::WaitGivenUp) {
            // The author gave the wait up: nothing to tell.
            return {.status = failure, .messageId = 0, .message = {}, .detail = e.what()};
        }
        if (e.cause() == ArchiveError::Cause::NotKept) {
            return {.status = failure, .messageId = 0,
                    .message = failureMessage + "\n\n" + NotKeptElsewhereReason(), .detail = e.what()};
        }
        if (e.cause() == ArchiveError::Cause::OthersFile) {
            return {.status = failure, .messageId = 0,
                    .message = failureMessage + "\n\n" + OthersFileReason(e.owner()), .detail = e.what()};
        }
        if (e.cause() == ArchiveError::Cause::ChangedMeanwhile) {
            return {.status = failure, .messageId = 0,
                    .message = failureMessage + "\n\n" + FileSavedMeanwhileReason(), .detail = e.what()};
        }
        if (e.cause() == ArchiveError::Cause::TargetReplaced) {
            return {.status = failure, .messageId = 0,
                    .message = failureMessage + "\n\n" + FileReplacedDuringSaveReason(), .detail = e.what()};
        }
        DocumentFileResult result{.status = failure, .messageId = 0, .message = failureMessage, .detail = e.what()};
        result.systemError = e.systemError();
        return result;
    } catch (const std::exception& e) {
        return {.status = failure, .messageId = 0, .message = failureMessage, .detail = e.what()};
    }
}

}  // namespace

std::string FileFailureReason(int systemError) {
    switch (systemError) {
        case 0: return {};
        case EACCES:
        case EPERM: return NoRightToWriteReason();
        case EROFS: return Cp932Literal(u8"保存先は読み取り専用です。");
        case ENOSPC:
        case EDQUOT: return Cp932Literal(u8"ディスクの空き容量が足りません。");
        case ENOENT:
        case ENOTDIR: return Cp932Literal(u8"保存先のフォルダがありません。");
        case ENAMETOOLONG: return Cp932Literal(u8"ファイル名が長すぎます。");
        default: return Cp932FromLocale(std::generic_category().message(systemError));
    }
}

const std::string& FileReplacedDuringSaveReason() {
    static const std::string reason = Cp932Literal(u8"保存の間に、ほかのプログラムがこのファイルを置き換えました。");
    return reason;
}

const std::string& FolderReplacedReason() {
    static const std::string reason = Cp932Literal(
        u8"このファイルのフォルダーは、開いたとき、または保存先に選んだときのフォルダーではなくなっています"
        u8"(ほかのフォルダーかリンクに置き換えられたか、そこにあったディスクや共有フォルダーが外されました)。"
        u8"ほかの場所には保存しません。");
    return reason;
}

const std::string& OwnFileMovedReason() {
    static const std::string reason = Cp932Literal(
        u8"保存の間に、ほかのプログラムが、保存のために書いたファイルを移動したか置き換えました。このファイルは置き換えていません。");
    return reason;
}

const std::string& CutShortReason() {
    static const std::string reason = Cp932Literal(
        u8"このファイルは書き込みの途中で止まったため、初めの部分だけが新しい内容で、残りは元の内容のままです。もう一度保存してください。");
    return reason;
}

const std::string& FileInUseReason() {
    static const std::string reason = Cp932Literal(
        u8"ほかのプログラムがこのファイルを使っているため、書き込めませんでした。ファイルは元のままです。");
    return reason;
}

const std::string& NotKeptElsewhereReason() {
    static const std::string reason = Cp932Literal(
        u8"変更を復元用のコピーとしてディスクに書き込めなかったため、ファイルには書き込みませんでした。"
        u8"ファイルは元のままで、教材は変更されたままです。");
    return reason;
}

const std::string& FileSavedMeanwhileReason() {
    static const std::string reason = Cp932Literal(
        u8"書き込みの間に、ほかのプログラムがこのファイルを保存しました。ファイルには、この教材の変更が正しく入っていません。"
        u8"教材は変更されたままです。");
    return reason;
}

DocumentFileResult ReadDocumentArchive(CKXAuthorDoc& doc, Archive& ar) {
    doc.m_bLoadOk = 1;
    doc.m_bOldVersion = 0;
    return Guarded(Status::Damaged, MSG_FILE_DAMAGED, [&]() -> DocumentFileResult {
        doc.Serialize(ar);
        if (doc.m_bOldVersion != 0) return Refused(Status::OldVersion, IDS_OLD_DOCUMENT, MSG_OLD_DOCUMENT);
        if (doc.m_bLoadOk == 0) return Refused(Status::NotDocument, IDS_NOT_A_DOCUMENT, MSG_NOT_A_DOCUMENT);
        const ItemLevelRepair levels = RepairItemLevels(doc.m_items);
        if (!levels.consistent) {
            doc.ClearRecords();
            doc.ClearItemList();
            doc.m_posCurrentItem = {};
            doc.m_nNextRecordIndex.fill(0);
            doc.m_nSelectIndex = 0;
            return {.status = Status::Damaged, .messageId = 0, .message = MSG_FILE_DAMAGED,
                    .detail = "item levels do not make a tree"};
        }
        DocumentFileResult read;
        read.repairedLevels = levels.repaired;
        return read;
    });
}

DocumentFileResult ReadDocumentFile(CKXAuthorDoc& doc, std::string_view pathText) {
    return Guarded(Status::Damaged, MSG_FILE_DAMAGED, [&] {
        Archive ar = Archive::OpenForReading(AbsoluteNative(pathText));
        ContentDigester digest;
        ar.OnFileBytes([&digest](const char* data, std::size_t size) { digest.Update(data, size); });
        DocumentFileResult result = ReadDocumentArchive(doc, ar);
        if (!result.Ok()) return result;
        try {
            ar.ReadToEnd();  // the bytes after the material, for the digest of the whole file
            result.contentDigest = digest.Finish();
        } catch (const ArchiveError&) {
            result.contentDigest.clear();  // the material is read; what the file holds is not known
        }
        return result;
    });
}

std::size_t MaterialBytesRoom(const CKXAuthorDoc& doc) {
    return std::max(g_lastMaterialBytes.load(), doc.m_items.size() * 512) + 64 * 1024;
}

void NoteMaterialBytes(std::size_t size) { g_lastMaterialBytes = size; }

namespace {

/// The folder a save to where must write into, when it is known.
std::optional<FileIdentity> HeldFolder(const SaveDestination& where) {
    return where.folder.exists ? std::optional<FileIdentity>(where.folder) : std::nullopt;
}

/// Where the program keeps a save's bytes whole elsewhere before a write in place, ar (the save's
/// file for where) asks underWay to keep them just before it writes into the file; and a file it
/// will write into in place has them begin to be kept at once, while the save writes its own file.
/// Where nothing keeps them, ar writes its own file whole to the disk before the write in place.
void KeepBeforeWriteInPlace(Archive& ar, SaveUnderWay& underWay, const SaveDestination& where) {
    if (!SaveUnderWay::KeepsBeforeWriteInPlace()) return;
    ar.OnWriteInPlace([&underWay] { return underWay.WritesInPlace(); });
    if (HowReplaced(AT_FDCWD, where.file.string()) == ReplacedBy::WriteInPlace) underWay.MayWriteInPlace();
}

}  // namespace

SaveDestination DestinationOf(std::string_view pathText) {
    SaveDestination destination;
    destination.file = SaveTarget(AbsoluteNative(pathText));
    destination.found = IdentityOf(destination.file);
    destination.folder = FolderIdentityOf(destination.file);
    return destination;
}

SaveDestination DestinationOfName(std::string_view pathText) {
    SaveDestination destination;
    destination.file = AbsoluteNative(pathText);
    destination.found = IdentityOf(destination.file);
    destination.folder = FolderIdentityOf(destination.file);
    return destination;
}

std::shared_ptr<const std::string> MakeSavedBytes(CKXAuthorDoc& doc, std::string_view pathText) {
    if (SavesInCompatFormat(doc) || !doc.m_pApp->m_strMaterialTemplateFolder.empty()) return nullptr;
    // As Serialize stores the current version, its paths relative to the folder of the name the
    // author opens the file by.
    Archive made = Archive::ToMemory(AbsoluteNative(pathText), MaterialBytesRoom(doc));
    doc.SaveVersion310(made);
    auto bytes = std::make_shared<const std::string>(made.TakeMemoryBytes());
    NoteMaterialBytes(bytes->size());
    return bytes;
}

DocumentFileResult WriteDocumentFile(CKXAuthorDoc& doc, std::string_view pathText, std::string_view replacedDigest,
                                     const SaveDestination* destination, std::shared_ptr<const std::string> made) {
    SaveUnderWay underWay{std::string(pathText), std::string(replacedDigest)};
    return Guarded(Status::WriteFailed, MSG_FILE_SAVE_FAILED, [&]() -> DocumentFileResult {
        const std::filesystem::path named = AbsoluteNative(pathText);
        // A folder that takes no file refuses the save before anything is made for it. Where the
        // author's name is a link, the save writes where it leads and the link stays; it renames
        // over that file only while it is still the one settled on.
        const SaveDestination where = destination != nullptr ? *destination : DestinationOf(pathText);
        Archive ar = Archive::CreateForWriting(where.file, HeldFolder(where));
        ar.ReplaceOnly(where.found);
        ar.ReplaceOnlyContent(std::string(replacedDigest));
        if (where.rights) ar.AddOwnerWrite();
        ar.OnAllWritten([&underWay](const std::filesystem::path& temporary) { underWay.AllWritten(temporary); });
        // The material is made whole in memory before the folder is written: from then on an end
        // that cannot wait for the folder (a network folder slow or silent) keeps these bytes,
        // and the file's digest is theirs, not a reading of the file. Its paths are stored
        // relative to the folder of the name the author opens it by. Bytes made for this save
        // before it touched the folder are those very bytes: they are not made again.
        const std::uint64_t changes = doc.ChangeCount();
        std::shared_ptr<const std::string> bytes = made && !SavesInCompatFormat(doc) ? std::move(made) : nullptr;
        if (bytes) {
            doc.m_pApp->m_nDocVersion = DOC_VERSION_CURRENT;
        } else {
            Archive memory = Archive::ToMemory(named, MaterialBytesRoom(doc));
            doc.Serialize(memory);
            bytes = std::make_shared<const std::string>(memory.TakeMemoryBytes());
            NoteMaterialBytes(bytes->size());
        }
        underWay.Made(bytes, changes);
        KeepBeforeWriteInPlace(ar, underWay, where);
        ar.WriteBytes(bytes->data(), bytes->size());
        // Taken while the disk writes what it was handed, before the save waits for it.
        ContentDigester digest;
        digest.Update(bytes->data(), bytes->size());
        DocumentFileResult result;
        result.contentDigest = digest.Finish();
        ar.Close();  // only now does the new file replace the old one
        underWay.Saved();
        return result;
    });
}

DocumentFileResult ReadPartsArchive(CKXAuthorDoc& doc, Archive& ar) {
    DocumentFileHeader header;
    // Parts files of versions 310 and 253 are read here, those of an earlier version by the
    // parts reader of the earlier generations where there is one; the others are refused.
    const bool read = ReadDocumentFileHeader(ar, header);
    const EarlierBodyReader earlier = read ? EarlierPartsReader(header.Version) : nullptr;
    if (!read || !CKXAuthorDoc::IsPartsSignature(header.Signature) ||
        (header.Version != DOC_VERSION_CURRENT && header.Version != DOC_VERSION_COMPAT &&
         earlier == nullptr)) {
        return Refused(Status::NotDocument, IDS_NOT_A_DOCUMENT, MSG_NOT_A_DOCUMENT);
    }
    doc.m_partsItems.clear();
    return Guarded(Status::Damaged, MSG_FILE_DAMAGED, [&]() -> DocumentFileResult {
        if (earlier != nullptr) {
            earlier(doc, ar, true, false, -1);
        } else if (header.Version == DOC_VERSION_COMPAT) {
            doc.ReadDocument253(ar, true, false, -1);
        } else {
            doc.ReadDocument310(ar, true, false, -1);
        }
        return {};
    });
}

DocumentFileResult ReadPartsFile(CKXAuthorDoc& doc, std::string_view pathText) {
    return Guarded(Status::Damaged, MSG_FILE_DAMAGED, [&] {
        Archive ar = Archive::OpenForReading(AbsoluteNative(pathText));
        return ReadPartsArchive(doc, ar);
    });
}

DocumentFileResult WritePartsFile(CKXAuthorDoc& doc, const ItemNodeList& list,
                                  std::string_view pathText, const SaveDestination* destination) {
    // The bytes of an export written into another account's file in place are kept whole
    // elsewhere first, as a save's are, as a parts file's recovery copy of their own.
    SaveUnderWay underWay{std::string(pathText), {}, RecoveryKind::PartsFile};
    return Guarded(Status::WriteFailed, MSG_FILE_SAVE_FAILED, [&]() -> DocumentFileResult {
        const std::filesystem::path named = AbsoluteNative(pathText);
        // Written where a link of that name leads, the link kept, as the document save writes;
        // the parts' paths are stored relative to the name's folder.
        const SaveDestination where = destination != nullptr ? *destination : DestinationOf(pathText);
        Archive ar = Archive::CreateForWriting(where.file, HeldFolder(where));
        ar.ReplaceOnly(where.found);
        if (where.rights) ar.AddOwnerWrite();
        Archive made = Archive::ToMemory(named);
        doc.WriteDocument310(made, list, true, false);
        const auto bytes = std::make_shared<const std::string>(made.TakeMemoryBytes());
        underWay.Made(bytes, doc.ChangeCount());
        KeepBeforeWriteInPlace(ar, underWay, where);
        ar.WriteBytes(bytes->data(), bytes->size());
        ar.Close();
        return {};
    });
}

DocumentFileResult RestorePartsFile(std::string_view pathText, const std::filesystem::path& kept) {
    return Guarded(Status::WriteFailed, MSG_FILE_SAVE_FAILED, [&]() -> DocumentFileResult {
        // The kept bytes are whole on the disk already: the file's own write keeps nothing more.
        std::ifstream from(kept, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(from)), std::istreambuf_iterator<char>());
        if (!from.good() && !from.eof()) {
            return {.status = Status::CannotOpen, .messageId = 0, .message = MSG_FILE_CANNOT_OPEN,
                    .detail = kept.string()};
        }
        const SaveDestination where = DestinationOf(pathText);
        Archive ar = Archive::CreateForWriting(where.file, HeldFolder(where));
        ar.ReplaceOnly(where.found);
        ar.WriteBytes(bytes.data(), bytes.size());
        ar.Close();
        return {};
    });
}

DocumentFileResult WriteDbPageFile(CKXAuthorDoc& doc, const ItemNodeList& list,
                                   std::string_view pathText) {
    return Guarded(Status::WriteFailed, MSG_FILE_SAVE_FAILED, [&]() -> DocumentFileResult {
        Archive ar = Archive::CreateForWriting(AbsoluteNative(pathText));
        doc.WriteDocument310(ar, list, true, true);
        ar.Close();
        return {};
    });
}

DocumentFileResult MergeDbPageArchive(CKXAuthorDoc& doc, Archive& ar, int nQuestionId) {
    DocumentFileHeader header;
    if (!ReadDocumentFileHeader(ar, header) || !CKXAuthorDoc::IsPageFileSignature(header.Signature)) {
        return Refused(Status::NotDocument, IDS_NOT_A_DOCUMENT, MSG_NOT_A_DOCUMENT);
    }
    if (header.Version < DOC_VERSION_MIN_DB) return Refused(Status::OldVersion, IDS_OLD_DOCUMENT, MSG_OLD_DOCUMENT);
    const EarlierBodyReader earlier =
        header.Version == DOC_VERSION_CURRENT || header.Version == DOC_VERSION_COMPAT
            ? nullptr : EarlierPageReader(header.Version);
    if (earlier == nullptr && header.Version != DOC_VERSION_CURRENT && header.Version != DOC_VERSION_COMPAT) {
        return {.status = Status::NotDocument, .messageId = 0, .message = {},
                .detail = "no reader of page version " + std::to_string(header.Version)};
    }
    return Guarded(Status::Damaged, MSG_FILE_DAMAGED, [&]() -> DocumentFileResult {
        if (earlier != nullptr) {
            earlier(doc, ar, false, true, nQuestionId);
        } else if (header.Version == DOC_VERSION_COMPAT) {
            doc.ReadDocument253(ar, false, true, nQuestionId);
        } else {
            doc.ReadDocument310(ar, false, true, nQuestionId);
        }
        return {};
    });
}

DocumentFileResult MergeDbPageFile(CKXAuthorDoc& doc, std::string_view pathText, int nQuestionId) {
    return Guarded(Status::Damaged, MSG_FILE_DAMAGED, [&] {
        Archive ar = Archive::OpenForReading(AbsoluteNative(pathText));
        return MergeDbPageArchive(doc, ar, nQuestionId);
    });
}

}  // namespace kx
