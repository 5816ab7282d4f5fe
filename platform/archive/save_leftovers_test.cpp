// The temporary files of cut saves beside a file: removed once old and free, never one that a
// save still holds (however old it looks), never a file of another name or kind, nor an author's
// file named like a save's of the program's earlier versions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/save_leftovers.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

TEST(SaveLeftovers, OnlyOldFreeTemporaryFilesOfThatFileGo) {
    const fs::path folder = fs::temp_directory_path() / ("kx_leftovers_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path target = folder / "mat.kxa";
    std::ofstream(target) << "material";
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    const auto make = [&](const std::string& name, bool aged) {
        std::ofstream(folder / name) << "bytes";
        if (aged) fs::last_write_time(folder / name, old);
        return folder / name;
    };
    const fs::path cut = make(".kxnew-Ab3dE9-mat.kxa", true);
    const fs::path fresh = make(".kxnew-Zz9yX1-mat.kxa", false);
    const fs::path held = make(".kxnew-Hh1234-mat.kxa", true);
    const fs::path otherFile = make(".kxnew-Ab3dE9-other.kxa", true);
    const fs::path longer = make(".kxnew-Ab3dE9x-mat.kxa", true);
    const fs::path sign = make(".kxnew-Ab-dE9-mat.kxa", true);
    // The author's own files, however they are named beside the material.
    const fs::path backup = make(".mat.kxa.backup", true);
    const fs::path copy = make(".mat.kxa.Ab3dE9", true);
    fs::create_directory(folder / ".kxnew-Dir123-mat.kxa");
    fs::last_write_time(folder / ".kxnew-Dir123-mat.kxa", old);
    // A slow save of another program holds its file (a lock of another open file).
    const int saving = ::open(held.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(saving, LOCK_EX | LOCK_NB), 0);

    RemoveSaveLeftovers(target);
    EXPECT_FALSE(fs::exists(cut));
    for (const fs::path& kept :
         {fresh, held, otherFile, longer, sign, backup, copy, folder / ".kxnew-Dir123-mat.kxa", target}) {
        EXPECT_TRUE(fs::exists(kept)) << kept;
    }
    ::close(saving);
    RemoveSaveLeftovers(target);
    EXPECT_FALSE(fs::exists(held));
    fs::remove_all(folder);
}

// A file whose name is as long as the file system takes is saved as any other: its temporary
// file's name keeps as much of it as fits, and is known for that file's.
TEST(SaveLeftovers, TheLongestNameIsSavedAndItsTemporaryFileKnown) {
    const fs::path folder = fs::temp_directory_path() / ("kx_leftovers_long_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::string name;
    for (int i = 0; i < 82; ++i) name += reinterpret_cast<const char*>(u8"あ");
    name += ".kxa";
    ASSERT_EQ(name.size(), 250u);
    const fs::path target = folder / name;
    {
        Archive ar = Archive::CreateForWriting(target);
        ar.WriteString("bytes");
        std::vector<std::string> temporary;
        for (const auto& entry : fs::directory_iterator(folder)) temporary.push_back(entry.path().filename().string());
        ASSERT_EQ(temporary.size(), 1u);
        EXPECT_LE(temporary[0].size(), 255u);
        EXPECT_TRUE(IsSaveTemporaryOf(temporary[0], name)) << temporary[0];
        EXPECT_FALSE(IsSaveTemporaryOf(temporary[0], reinterpret_cast<const char*>(u8"い") + name.substr(3)))
            << temporary[0];
        ar.Close();
    }
    EXPECT_TRUE(fs::is_regular_file(target));
    fs::remove_all(folder);
}

TEST(SaveLeftovers, ASaveHoldsItsTemporaryFileUntilItsRename) {
    const fs::path folder = fs::temp_directory_path() / ("kx_leftovers_held_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path target = folder / "mat.kxa";
    {
        Archive ar = Archive::CreateForWriting(target);
        ar.WriteString("bytes");
        fs::path temporary;
        for (const auto& entry : fs::directory_iterator(folder)) temporary = entry.path();
        ASSERT_FALSE(temporary.empty());
        fs::last_write_time(temporary, fs::file_time_type::clock::now() - std::chrono::hours(48));
        RemoveSaveLeftovers(target);
        EXPECT_TRUE(fs::exists(temporary)) << "a save under way lost its file";
        ar.Close();
    }
    EXPECT_TRUE(fs::exists(target));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kx
