/*
 * Reads a signature, then a version, turning an ArchiveError into false.
 */
#include "docfile/document_file_header.h"

#include <utility>

namespace kx {

bool ReadDocumentFileHeader(Archive& ar, DocumentFileHeader& header) {
    try {
        std::string signature = ar.ReadString();
        const std::int32_t version = ar.ReadInt32();
        // Assigned only after both reads, so a throwing one leaves header untouched.
        header = {std::move(signature), version};
        return true;
    } catch (const ArchiveError&) {
        return false;
    }
}

}  // namespace kx
