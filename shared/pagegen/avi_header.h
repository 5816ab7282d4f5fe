// The frame size in the main header of an AVI file, read by walking its RIFF chunks.
#pragma once

#include <cstdint>
#include <filesystem>

namespace kx {

/// Finds the main AVI header ("avih") inside the header list ("LIST" "hdrl") of a RIFF "AVI "
/// file and gives its frame width and height. false for a file that is not an AVI file or
/// whose chunks are damaged (sizes running past their container or the file, a short header).
[[nodiscard]] bool ReadAviFrameSize(const std::filesystem::path& path, std::int32_t& width,
                                    std::int32_t& height);

}  // namespace kx
