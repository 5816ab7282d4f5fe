/*
 * Finds the executable through Linux's /proc/self/exe link, so the working directory plays no
 * part.
 */
#include "pagegen/program_folder.h"

#include <system_error>

namespace kx {

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace kx
