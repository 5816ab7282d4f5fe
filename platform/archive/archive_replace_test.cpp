// What a file archive's Close does at its rename when other programs act in its folder meanwhile:
// the folder held since the file was made is where the file takes its name, the rights go to the
// file the save wrote and never through a name, and a save's own name that no longer holds its
// file stops the save.
#include "archive/archive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace kx {
namespace {

namespace fs = std::filesystem;

class ArchiveRename : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kx_archive_rename_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static std::string Slurp(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Put(const fs::path& p, const std::string& bytes, mode_t mode) {
        std::ofstream(p, std::ios::binary) << bytes;
        ASSERT_EQ(::chmod(p.c_str(), mode), 0);
    }
    static mode_t ModeOf(const fs::path& p) {
        struct stat info {};
        EXPECT_EQ(::lstat(p.c_str(), &info), 0) << p;
        return info.st_mode & 07777;
    }
    fs::path dir_;
};

/// The folder the material is saved into is renamed while the save writes, and another one made
/// under its name: the new file takes its name in the folder it was written in, beside the old
/// file, and nothing is put into the folder that stands under the name now.
TEST_F(ArchiveRename, TheFileTakesItsNameInTheFolderHeldSinceItWasMade) {
    const fs::path team = dir_ / "team";
    fs::create_directory(team);
    Put(team / "a.kxa", "old", 0644);
    Archive out = Archive::CreateForWriting(team / "a.kxa");
    out.OnAllWritten([&](const fs::path&) {
        fs::rename(team, dir_ / "moved");
        fs::create_directory(team);
    });
    out.WriteString("new");
    out.Close();
    EXPECT_EQ(Slurp(dir_ / "moved" / "a.kxa").substr(1), "new");
    EXPECT_TRUE(fs::is_empty(team));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "moved"), {}), 1);
}

/// Another program (a colleague, in a folder the team may write) moves the save's own file away
/// while it is written and puts a link to the author's private file (0644) under its name: the
/// rights of the material (0664) go to no file but the one written, the link is renamed over
/// nothing, the save says so, and the material, the private file and the link stay as they were.
TEST_F(ArchiveRename, ASaveWhoseOwnNameNoLongerHoldsItsFileStopsAndGivesNoRightsThroughIt) {
    const fs::path material = dir_ / "a.kxa";
    const fs::path privateFile = dir_ / "private.kxa";
    Put(material, "old", 0664);
    Put(privateFile, "private", 0644);
    fs::path temporary;
    Archive out = Archive::CreateForWriting(material);
    out.OnAllWritten([&](const fs::path& written) {
        temporary = written;
        fs::rename(written, dir_ / "taken");
        fs::create_symlink(privateFile, written);
    });
    out.WriteString("new");
    try {
        out.Close();
        ADD_FAILURE() << "the save went on";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.cause(), ArchiveError::Cause::TemporaryReplaced) << e.what();
    }
    EXPECT_EQ(ModeOf(privateFile), 0644u);
    EXPECT_EQ(Slurp(privateFile), "private");
    EXPECT_EQ(Slurp(material), "old");
    EXPECT_FALSE(fs::is_symlink(material));
    EXPECT_TRUE(fs::is_symlink(temporary));
}

}  // namespace
}  // namespace kx
