// Fuzz target: any bytes read as a document file of an earlier version, as a parts file and as
// a merged database page either load or are refused, and never leave a node without its record.
// A document that loads saves in version 310 to bytes that load again and save to the same
// bytes.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "archive/archive.h"
#include "docfile/document_file.h"
#include "docfile/document_file_header.h"
#include "docfile/document_fuzz_support.h"
#include "versions/earlier_versions.h"

namespace {

using kx::fuzzing::Fixture;
using kx::fuzzing::Require;
using kx::fuzzing::RequireConsistent;
using kx::fuzzing::Save;

void ReadAsDocument(const std::string& bytes) {
    Fixture f;
    kx::Archive ar = kx::Archive::FromMemory(bytes);
    const bool ok = kx::ReadDocumentArchive(f.doc, ar).Ok();
    RequireConsistent(f.doc);
    if (!ok) return;
    Require(!f.doc.m_items.empty() && f.doc.m_nSelectIndex >= 0 &&
            static_cast<std::size_t>(f.doc.m_nSelectIndex) < f.doc.m_items.size());
    const std::string saved = Save(f.doc);

    Fixture again;
    kx::Archive reread = kx::Archive::FromMemory(saved);
    Require(kx::ReadDocumentArchive(again.doc, reread).Ok());
    RequireConsistent(again.doc);
    Require(Save(again.doc) == saved);
}

/// Reads the body after the header with reader (parts or page), what it throws caught.
void ReadBodyInto(Fixture& f, kx::Archive& ar, kx::EarlierBodyReader reader, bool bParts) {
    try {
        reader(f.doc, ar, bParts, !bParts, 7);
    } catch (const kx::ArchiveError&) {
    } catch (const std::bad_alloc&) {
    }
    RequireConsistent(f.doc);
    Require(f.doc.m_records.CountOfKind(kx::ITEM_ROOT) == 1);
}

void ReadAsPartsAndPage(const std::string& bytes) {
    for (const bool bParts : {true, false}) {
        Fixture f;
        f.MakeMaterial();
        kx::Archive ar = kx::Archive::FromMemory(bytes);
        kx::DocumentFileHeader header;
        if (!kx::ReadDocumentFileHeader(ar, header)) return;
        const kx::EarlierBodyReader reader =
            bParts ? kx::EarlierPartsReader(header.Version) : kx::EarlierPageReader(header.Version);
        if (reader == nullptr) continue;
        ReadBodyInto(f, ar, reader, bParts);
        if (!bParts) Require(f.doc.m_items.front().Kind == kx::ITEM_ROOT);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ReadAsDocument(bytes);
    ReadAsPartsAndPage(bytes);
    return 0;
}
