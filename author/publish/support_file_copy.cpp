#include "publish/support_file_copy.h"

#include <filesystem>
#include <system_error>

#include "document/private_temp_folder.h"
#include "path/path_codec.h"

namespace kx {

namespace fs = std::filesystem;

bool CopySupportFile(std::string_view source, std::string_view target) {
    const fs::path from = NativePath(source);
    const fs::path to = NativePath(target);
    std::error_code ec;
    if (from.empty() || to.empty() || !fs::is_regular_file(from, ec)) return false;
    const fs::path fresh = PrivateTempFolder::CreateUniqueFile(to.parent_path(), ".kxcopy-", "");
    if (fresh.empty()) return false;
    fs::copy_file(from, fresh, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(fresh, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
        return false;
    }
    return true;
}

}  // namespace kx
