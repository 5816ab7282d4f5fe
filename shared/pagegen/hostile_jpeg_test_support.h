// Test helpers for pictures from outside: a JPEG file whose frame header declares other sides
// than the rows it holds, and a process with little memory left to claim.
#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <fstream>
#include <string>

namespace kx::test {

/// The offset of the frame header's height field (SOF0: marker, length, precision, height); 0
/// when the file has no such header.
inline std::size_t FrameHeightAt(const std::string& jpeg) {
    const std::size_t marker = jpeg.find("\xFF\xC0");
    return marker == std::string::npos ? 0 : marker + 5;
}

/// The JPEG file with the sides of its frame header set to width x height; its rows stay those
/// of the picture it holds.
inline std::string DeclaringSides(std::string jpeg, int width, int height) {
    const std::size_t at = FrameHeightAt(jpeg);
    if (at == 0) return jpeg;
    jpeg[at] = static_cast<char>(height >> 8);
    jpeg[at + 1] = static_cast<char>(height & 0xFF);
    jpeg[at + 2] = static_cast<char>(width >> 8);
    jpeg[at + 3] = static_cast<char>(width & 0xFF);
    return jpeg;
}

/// Keeps the process's data memory within `extra` bytes of what it holds now, as a machine with
/// little free memory would: a larger claim fails instead of being granted.
inline void LimitDataMemory(std::size_t extra) {
    std::ifstream status("/proc/self/status");
    std::string line;
    std::size_t dataKb = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmData:", 0) == 0) dataKb = std::stoul(line.substr(7));
    }
    const rlimit limit{dataKb * 1024 + extra, dataKb * 1024 + extra};
    ::setrlimit(RLIMIT_DATA, &limit);
}

}  // namespace kx::test
