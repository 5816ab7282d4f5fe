// The temporary files of cut saves beside a file: removed once old and free, never one that a
// save still holds (however old it looks), never a file of another name or kind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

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
    const fs::path cut = make(".mat.kxa.Ab3dE9", true);
    const fs::path fresh = make(".mat.kxa.Zz9yX1", false);
    const fs::path held = make(".mat.kxa.Hh1234", true);
    const fs::path otherFile = make(".other.kxa.Ab3dE9", true);
    const fs::path longer = make(".mat.kxa.Ab3dE9x", true);
    const fs::path sign = make(".mat.kxa.Ab-dE9", true);
    fs::create_directory(folder / ".mat.kxa.Dir123");
    fs::last_write_time(folder / ".mat.kxa.Dir123", old);
    // A slow save of another program holds its file (a lock of another open file).
    const int saving = ::open(held.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(saving, LOCK_EX | LOCK_NB), 0);

    RemoveSaveLeftovers(target);
    EXPECT_FALSE(fs::exists(cut));
    for (const fs::path& kept : {fresh, held, otherFile, longer, sign, folder / ".mat.kxa.Dir123", target}) {
        EXPECT_TRUE(fs::exists(kept)) << kept;
    }
    ::close(saving);
    RemoveSaveLeftovers(target);
    EXPECT_FALSE(fs::exists(held));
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
