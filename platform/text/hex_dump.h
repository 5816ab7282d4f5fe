// Bytes as upper-case hex pairs separated by blanks ("8B B3 8D DE"), for tests and diagnostics.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kx {

[[nodiscard]] inline std::string HexDump(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (unsigned char c : bytes) {
        char buf[4];
        std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", c);
        out += buf;
    }
    return out;
}

}  // namespace kx
