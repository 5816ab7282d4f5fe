// Fuzz target: any bytes read as a document file, a parts file or a merged database page either
// load or are refused, and never leave a node without its record. A document that loads saves
// to bytes that load again and save to the same bytes, in version 310 and in version 253 (once
// its scores have been recomputed by a first read of version 253).
#include <cstddef>
#include <cstdint>
#include <exception>
#include <iterator>
#include <string>

#include "archive/archive.h"
#include "docfile/document_file.h"
#include "docfile/document_file_header.h"
#include "docfile/document_fuzz_support.h"

namespace {

using kx::fuzzing::Fixture;
using kx::fuzzing::Require;
using kx::fuzzing::RequireConsistent;
using kx::fuzzing::Save;

std::string Save253(kx::CKXAuthorDoc& doc) {
    kx::Archive ar = kx::Archive::ToMemory();
    doc.SaveVersion253(ar);
    return ar.MemoryBytes();
}

void SelectStoredItem(kx::CKXAuthorDoc& doc) {
    doc.m_posCurrentItem =
        kx::ItemPosition(doc.m_items, std::next(doc.m_items.begin(), doc.m_nSelectIndex));
}

/// Reads bytes that a writer of this program made: they must load, and hold together.
void ReloadWritten(Fixture& f, const std::string& bytes) {
    kx::Archive ar = kx::Archive::FromMemory(bytes);
    Require(kx::ReadDocumentArchive(f.doc, ar).Ok());
    RequireConsistent(f.doc);
    SelectStoredItem(f.doc);
}

void ReadAsDocument(const std::string& bytes) {
    Fixture f;
    kx::Archive ar = kx::Archive::FromMemory(bytes);
    if (!kx::ReadDocumentArchive(f.doc, ar).Ok()) {
        RequireConsistent(f.doc);
        return;
    }
    RequireConsistent(f.doc);
    Require(!f.doc.m_items.empty() && f.doc.m_nSelectIndex >= 0 &&
            static_cast<std::size_t>(f.doc.m_nSelectIndex) < f.doc.m_items.size());
    SelectStoredItem(f.doc);
    const std::string first = Save(f.doc);

    Fixture again;
    ReloadWritten(again, first);
    Require(Save(again.doc) == first);

    Fixture older;
    ReloadWritten(older, Save253(f.doc));
    const std::string second253 = Save253(older.doc);
    Fixture olderAgain;
    ReloadWritten(olderAgain, second253);
    Require(Save253(olderAgain.doc) == second253);
}

void ReadAsParts(const std::string& bytes) {
    Fixture f;
    f.MakeMaterial();
    kx::Archive ar = kx::Archive::FromMemory(bytes);
    const bool ok = kx::ReadPartsArchive(f.doc, ar).Ok();
    RequireConsistent(f.doc);
    Require(f.doc.m_items.size() == 1);
    if (ok) {
        kx::Archive out = kx::Archive::ToMemory();
        f.doc.WriteDocument310(out, f.doc.m_partsItems, true, false);
    }
}

void ReadAsMergedPage(const std::string& bytes) {
    Fixture f;
    f.MakeMaterial();
    kx::Archive ar = kx::Archive::FromMemory(bytes);
    kx::DocumentFileHeader header;
    if (!kx::ReadDocumentFileHeader(ar, header)) return;
    try {
        if (header.Version == kx::DOC_VERSION_COMPAT) {
            f.doc.ReadDocument253(ar, false, true, 7);
        } else {
            f.doc.ReadDocument310(ar, false, true, 7);
        }
    } catch (const kx::ArchiveError&) {
    } catch (const std::bad_alloc&) {
    }
    RequireConsistent(f.doc);
    Require(f.doc.m_records.CountOfKind(kx::ITEM_ROOT) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadAsDocument(bytes);
    ReadAsParts(bytes);
    ReadAsMergedPage(bytes);
    return 0;
}
