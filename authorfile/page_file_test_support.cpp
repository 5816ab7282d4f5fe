/*
 * Turns a material held in memory into page file bytes and puts them on disk. The current and the
 * compatible version go through the document's own save methods into a memory archive. The five
 * earlier numbers are mapped to a layout for EarlierFile, and any other number throws
 * std::invalid_argument before the output file is opened.
 */
#include "page_file_test_support.h"

#include <fstream>
#include <stdexcept>

#include "archive/archive.h"
#include "path/path_codec.h"
#include "versions/versions_test_support.h"

namespace kx::testing {
namespace {

EarlierLayout LayoutOf(std::int32_t version) {
    switch (version) {
        case 212: return EarlierLayout::V212;
        case 252: return EarlierLayout::V252;
        case 300: return EarlierLayout::V300;
        case 302: return EarlierLayout::V302;
        case 305: return EarlierLayout::V305;
        default: throw std::invalid_argument("no page file layout of version " + std::to_string(version));
    }
}

}  // namespace

std::string PageFileBytes(CKXAuthorDoc& doc, std::int32_t version, const std::string& filePath) {
    if (version == DOC_VERSION_CURRENT || version == DOC_VERSION_COMPAT) {
        Archive ar = Archive::ToMemory(NativePath(filePath));
        if (version == DOC_VERSION_CURRENT) {
            doc.SaveVersion310(ar);
        } else {
            doc.SaveVersion253(ar);
        }
        return ar.MemoryBytes();
    }
    return EarlierFile(doc, LayoutOf(version), version);
}

bool WritePageFile(CKXAuthorDoc& doc, std::int32_t version, const std::string& filePath) {
    const std::string bytes = PageFileBytes(doc, version, filePath);
    std::ofstream out(NativePath(filePath), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The flush brings a failure of the buffered write into the result. A file that could not be
    // opened gives false here too.
    return static_cast<bool>(out.flush());
}

}  // namespace kx::testing
