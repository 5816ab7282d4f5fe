#include "publish/support_file_copy.h"

#include <filesystem>
#include <system_error>

#include "document/file_copy.h"
#include "document/staged_output.h"
#include "path/path_codec.h"

namespace kx {

bool CopySupportFile(std::string_view source, std::string_view target, CStagedOutput* staged) {
    if (staged != nullptr && staged->Holds(target)) {
        // Replaced when the folder holds the file now (the same bytes stay as they are).
        std::error_code ec;
        const bool held = std::filesystem::exists(std::filesystem::symlink_status(NativePath(target), ec));
        return staged->Copy(NativePath(source), target, held) == 0;
    }
    return CopyFileThroughNewFile(NativePath(source), NativePath(target), true) == 0;
}

}  // namespace kx
