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
#include "document/kx_author_doc.h"
#include "document/recording_document_host.h"
#include "profile/memory_profile.h"

namespace {

/// A document on an application with settings in memory and a neutral host.
struct Fixture {
    kx::MemoryProfile profile;
    kx::RecordingDocumentHost host;
    kx::CKXAuthorApp app{profile, host};
    kx::CKXAuthorDoc doc{app};

    /// Makes the document an open material of one Root, as parts and pages are read into.
    void MakeMaterial() {
        kx::ItemNode root;
        root.Kind = kx::ITEM_ROOT;
        root.RecordIndex = doc.m_nNextRecordIndex[kx::ITEM_ROOT]++;
        if (doc.AppendRootRecord(kx::RootRecord{}) != 0 || doc.AppendItemNode(root, false) != 0) {
            __builtin_trap();
        }
    }
};

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

/// Every node refers to a record, and every counter but KxaFile's stands at its store's end.
void RequireConsistent(const kx::CKXAuthorDoc& doc) {
    for (const kx::ItemNodeList* list : {&doc.m_items, &doc.m_partsItems}) {
        for (const kx::ItemNode& node : *list) {
            Require(node.Kind >= 0 && node.Kind < kx::ITEM_KIND_COUNT);
            Require(node.RecordIndex >= 0 &&
                    static_cast<std::size_t>(node.RecordIndex) < doc.m_records.CountOfKind(node.Kind));
        }
    }
    for (int kind = 0; kind < kx::ITEM_KXAFILE; ++kind) {
        Require(static_cast<std::size_t>(doc.m_nNextRecordIndex[kind]) == doc.m_records.CountOfKind(kind));
    }
}

std::string Save(kx::CKXAuthorDoc& doc) {
    kx::Archive ar = kx::Archive::ToMemory();
    doc.Serialize(ar);
    return ar.MemoryBytes();
}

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
