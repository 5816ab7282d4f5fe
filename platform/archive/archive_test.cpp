#include "archive/archive.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kx {
namespace {

std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Archive, StringPrefixesAtTheirBoundaries) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    const Case cases[] = {
        {0, Bytes({0x00})},
        {254, Bytes({0xFE})},
        {255, Bytes({0xFF, 0xFF, 0x00})},
        {65533, Bytes({0xFF, 0xFD, 0xFF})},
        {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, 'x');
        if (!text.empty()) text.back() = '\x81';  // any byte value survives
        Archive out = Archive::ToMemory();
        out.WriteString(text);
        EXPECT_EQ(out.MemoryBytes().substr(0, c.prefix.size()), c.prefix);
        EXPECT_EQ(out.MemoryBytes().size(), c.prefix.size() + c.length);
        Archive in = Archive::FromMemory(out.MemoryBytes());
        EXPECT_EQ(in.ReadString(), text);
    }
}

TEST(Archive, SixteenBitStringFormIsConvertedToCp932) {
    Archive in = Archive::FromMemory(Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42, 0x30}));
    EXPECT_EQ(in.ReadString(), Bytes({0x41, 0x82, 0xA0}));
}

TEST(Archive, NumbersAreLittleEndian) {
    Archive out = Archive::ToMemory();
    out.WriteInt32(-2);
    out.WriteWord(0x1234);
    out.WriteByte(0xAB);
    out.WriteDouble(1.5);
    EXPECT_EQ(out.MemoryBytes(), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0xAB, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
    Archive in = Archive::FromMemory(out.MemoryBytes());
    EXPECT_EQ(in.ReadInt32(), -2);
    EXPECT_EQ(in.ReadWord(), 0x1234);
    EXPECT_EQ(in.ReadByte(), 0xAB);
    EXPECT_EQ(in.ReadDouble(), 1.5);
}

TEST(Archive, TruncatedValuesThrowEndOfFile) {
    const std::string inputs[] = {
        Bytes({0x01, 0x02, 0x03}),                    // int32 cut short
        Bytes({0x05, 'a', 'b'}),                      // string shorter than its prefix
        Bytes({0xFF, 0xFF}),                          // prefix cut inside the word
        Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}),  // huge length, little data
        Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x41}),        // 16-bit form cut short
    };
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        SCOPED_TRACE(i);
        Archive in = Archive::FromMemory(inputs[i]);
        try {
            if (i == 0) (void)in.ReadInt32();
            else (void)in.ReadString();
            FAIL() << "no exception";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), ArchiveError::Cause::EndOfFile);
        }
    }
}

class ArchiveFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("kx_archive_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir_;
};

TEST_F(ArchiveFile, WritesThroughATemporaryFileAndReadsBack) {
    const auto target = dir_ / u8"教材.kxa";
    {
        Archive out = Archive::CreateForWriting(target);
        EXPECT_EQ(out.FilePath(), target);
        out.WriteString("KXAUTHOR");
        out.WriteString(std::string(200000, 'z'));  // more than one buffer
        out.WriteInt32(310);
        EXPECT_FALSE(std::filesystem::exists(target));
        out.Close();
    }
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
    Archive in = Archive::OpenForReading(target);
    EXPECT_EQ(in.ReadString(), "KXAUTHOR");
    EXPECT_EQ(in.ReadString(), std::string(200000, 'z'));
    EXPECT_EQ(in.ReadInt32(), 310);
    EXPECT_THROW((void)in.ReadByte(), ArchiveError);
}

TEST_F(ArchiveFile, AbandonedWriteLeavesTheOldFileUntouched) {
    const auto target = dir_ / "old.kxa";
    std::ofstream(target, std::ios::binary) << "old contents";
    {
        Archive out = Archive::CreateForWriting(target);
        out.WriteString("new");
        // destroyed without Close(): the save failed half-way
    }
    EXPECT_EQ(Slurp(target), "old contents");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(ArchiveFile, OpeningAMissingFileThrows) {
    try {
        (void)Archive::OpenForReading(dir_ / "missing.kxa");
        FAIL();
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.cause(), ArchiveError::Cause::OpenFailed);
    }
    EXPECT_THROW((void)Archive::CreateForWriting(dir_ / "no" / "such" / "dir.kxa"), ArchiveError);
}

}  // namespace
}  // namespace kx
