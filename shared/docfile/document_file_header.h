// The two values every document, parts and database page file begins with.
#pragma once

#include <cstdint>
#include <string>

#include "archive/archive.h"

namespace kx {

/// The signature and the version at the start of a file.
struct DocumentFileHeader {
    std::string Signature;
    std::int32_t Version = 0;
};

/// Reads the header. False, with header unchanged, when the file ends before it or its
/// signature's length runs past the end: such a file is no document at all.
[[nodiscard]] bool ReadDocumentFileHeader(Archive& ar, DocumentFileHeader& header);

}  // namespace kx
