// Test helper: a folder of its own for files a test makes.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "path/path_codec.h"

namespace kx::testing {

/// A folder of its own under the system's temporary folder, removed with the object.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("kx_document_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    /// The folder as a path text, ending with '/'.
    [[nodiscard]] std::string Text() const { return PathText(path_) + "/"; }

    /// Creates the file at the relative path (folders included) and returns its path text.
    std::string MakeFile(std::string_view relative, std::string_view contents = "x") const {
        const std::filesystem::path file = NativePath(Text() + std::string(relative));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << contents;
        return PathText(file);
    }

private:
    std::filesystem::path path_;
};

}  // namespace kx::testing
