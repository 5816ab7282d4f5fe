#include "publish/support_file_copy.h"

#include "document/file_copy.h"
#include "path/path_codec.h"

namespace kx {

bool CopySupportFile(std::string_view source, std::string_view target) {
    return CopyFileThroughNewFile(NativePath(source), NativePath(target), true) == 0;
}

}  // namespace kx
