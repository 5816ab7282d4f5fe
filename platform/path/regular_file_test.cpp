#include "path/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace kx {
namespace {

namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("kx_regular_file_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path folder_;
};

// A pipe (with no writer: opening it for reading would wait for ever), a device, a folder and a
// missing file are refused at once; a link to a regular file is read.
TEST_F(RegularFileTest, OnlyRegularFilesAreOpened) {
    const fs::path pipe = folder_ / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path text = folder_ / "text.txt";
    std::ofstream(text, std::ios::binary) << "abc";
    fs::create_symlink(text, folder_ / "link.txt");
    for (const fs::path& refused : {pipe, fs::path("/dev/zero"), folder_, folder_ / "missing.txt", fs::path()}) {
        EXPECT_EQ(OpenRegularFile(refused), -1) << refused;
        EXPECT_EQ(OpenRegularFileStream(refused), nullptr) << refused;
        EXPECT_FALSE(ReadRegularFile(refused, 10).has_value()) << refused;
    }
    EXPECT_EQ(ReadRegularFile(folder_ / "link.txt", 10), "abc");
    std::FILE* stream = OpenRegularFileStream(text);
    ASSERT_NE(stream, nullptr);
    char buffer[8] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, stream), 3u);
    std::fclose(stream);
}

// A read stops at its bound, whatever the size of the file.
TEST_F(RegularFileTest, ReadStopsAtItsBound) {
    const fs::path file = folder_ / "long.txt";
    std::ofstream(file, std::ios::binary) << std::string(200000, 'x');
    EXPECT_EQ(ReadRegularFile(file, 70000)->size(), 70000u);
    EXPECT_EQ(ReadRegularFile(file, 0)->size(), 0u);
    EXPECT_EQ(ReadRegularFile(file, 1u << 20)->size(), 200000u);
}

}  // namespace
}  // namespace kx
