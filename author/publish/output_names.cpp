/*
 * Checks a file name byte by byte with regard to CP932 and joins it to a folder.
 */
#include "publish/output_names.h"

#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {

bool IsPlainOutputName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // The second byte of a pair can be 0x5C, the code of '\\', so both are stepped over
        // together.
        if (IsCp932LeadByte(c) && i + 1 < name.size()) {
            ++i;
        } else if (c == '/' || c == '\\' || c == '\0') {
            return false;
        }
    }
    return true;
}

std::string JoinFolder(std::string folder, std::string_view name) {
    if (!EndsWithSeparator(folder)) folder += '/';
    return folder + std::string(name);
}

}  // namespace kx
