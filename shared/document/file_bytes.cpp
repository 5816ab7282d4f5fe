/*
 * Compares two files in step, 64 KiB at a time, once both have proved to be regular files of equal
 * size.
 */
#include "document/file_bytes.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace kx {

namespace fs = std::filesystem;

bool SameFileBytes(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    if (!fs::is_regular_file(a, ec) || !fs::is_regular_file(b, ec)) return false;
    if (fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
    std::ifstream left(a, std::ios::binary);
    std::ifstream right(b, std::ios::binary);
    if (!left || !right) return false;
    char x[65536];
    char y[65536];
    while (left && right) {
        left.read(x, sizeof x);
        right.read(y, sizeof y);
        if (left.gcount() != right.gcount()) return false;
        if (!std::equal(x, x + left.gcount(), y)) return false;
    }
    // A read error ends the loop without setting eof, so a file that fails midway counts as
    // different.
    return left.eof() && right.eof();
}

}  // namespace kx
