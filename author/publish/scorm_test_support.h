// Test helpers of the SCORM additions: expected texts written line by line, and files read back.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx::testing {

/// The lines (UTF-8) in code page 932, each followed by CR LF.
inline std::string CrLfLines(std::initializer_list<const char8_t*> lines) {
    std::string out;
    for (const char8_t* line : lines) out += Cp932Literal(line) + "\r\n";
    return out;
}

/// The bytes of the file of a path text; empty when it does not exist.
inline std::string ReadFileBytes(const std::string& pathText) {
    std::ifstream in(NativePath(pathText), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The names in a folder, sorted.
inline std::vector<std::string> FolderNames(const std::string& folderText) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folderText))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kx::testing
