// A private scratch folder for one test, removed with everything in it when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "path/path_codec.h"

namespace kx {

class TestFolder {
public:
    TestFolder() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("kx_pagegen_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TestFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
    /// The CP932 path text of a file in the folder; name is CP932 too.
    [[nodiscard]] std::string PathText(std::string_view name) const {
        return kx::PathText(path_) + "/" + std::string(name);
    }
    /// Writes bytes to the file name (CP932) in the folder and gives its path text.
    std::string Write(std::string_view name, std::string_view bytes) const {
        const std::string text = PathText(name);
        std::ofstream out(NativePath(text), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return text;
    }
    /// The bytes of the file name (CP932) in the folder; empty when it does not exist.
    [[nodiscard]] std::string Read(std::string_view name) const {
        std::ifstream in(NativePath(PathText(name)), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};

}  // namespace kx
