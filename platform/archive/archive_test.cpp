/*
 * Pins the byte layout of archive values and how file archives treat their target. Literal byte
 * strings are checked against archives in memory, where the written bytes can be looked at
 * directly. One generated run of values, MixedValues, is then driven by a writer, a checker or a
 * skipper, so that writing and reading follow the same order without a stored list. The file tests
 * rest on one order of calls: values go to a temporary file beside the target, and only Close
 * gives it the target's name.
 */
#include "archive/archive.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace kx {
namespace {

// Takes unsigned char so that values such as 0xFF need no cast, and builds from a range so that
// zero bytes are kept instead of ending the string.
std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(Archive, StringPrefixesAtTheirBoundaries) {
    struct Case {
        std::size_t length;
        std::string prefix;
    };
    // Up to 254 the length is one byte; 0xFF announces a 16-bit length, and 0xFFFF in that word
    // announces a 32-bit one. The 16-bit form ends at 65533 because 65534 would be written FF FE
    // FF, the bytes that mark a string of 16-bit units; it therefore takes the long form, with
    // 0x0000FFFE as FE FF 00 00.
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
    // After the mark FF FE FF, the count 2 is in 16-bit units, not bytes: 41 00 is U+0041 and 42
    // 30 is U+3042, which CP932 writes as the two bytes 82 A0.
    Archive in = Archive::FromMemory(Bytes({0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0x42, 0x30}));
    EXPECT_EQ(in.ReadString(), Bytes({0x41, 0x82, 0xA0}));
}

TEST(Archive, NumbersAreLittleEndian) {
    Archive out = Archive::ToMemory();
    out.WriteInt32(-2);
    out.WriteWord(0x1234);
    out.WriteByte(0xAB);
    out.WriteDouble(1.5);
    // 1.5 is 0x3FF8000000000000 as an IEEE double, so its six zero bytes come first and F8 3F
    // last.
    EXPECT_EQ(out.MemoryBytes(), Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0xAB, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
    Archive in = Archive::FromMemory(out.MemoryBytes());
    EXPECT_EQ(in.ReadInt32(), -2);
    EXPECT_EQ(in.ReadWord(), 0x1234);
    EXPECT_EQ(in.ReadByte(), 0xAB);
    EXPECT_EQ(in.ReadDouble(), 1.5);
}

TEST(Archive, TruncatedValuesThrowEndOfFile) {
    // The fourth input claims 0x7FFFFFFF bytes and holds one, so a length must not be believed
    // before the data is there. The last claims two units, four bytes, and holds one.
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

// Gives a test a folder with the test's name in it, so that the counts of directory entries see
// only what that test made.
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
    // One entry means that the temporary file took the target's name and was not left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
    Archive in = Archive::OpenForReading(target);
    EXPECT_EQ(in.ReadString(), "KXAUTHOR");
    EXPECT_EQ(in.ReadString(), std::string(200000, 'z'));
    EXPECT_EQ(in.ReadInt32(), 310);
    EXPECT_THROW((void)in.ReadByte(), ArchiveError);
}

/// A run of values of every kind and of many sizes, long enough to cross the archive's blocks of
/// the file at ever other places, so that each kind of value is cut by a block boundary
/// somewhere. Written or read (and checked) by io.
template <class Io>
void MixedValues(Io&& io) {
    for (int i = 0; i < 3000; ++i) {
        io.Int(i * 7919 - 1000000);
        io.Byte(static_cast<std::uint8_t>(i));
        // 37 and 300 share no factor, so every length from 0 to 299 occurs, which takes in the
        // step from the one-byte prefix (254) to the three-byte one (255).
        io.Text(std::string(static_cast<std::size_t>(i * 37 % 300), static_cast<char>('a' + i % 26)));
        io.Word(static_cast<std::uint16_t>(i * 31));
        io.Double(i / 3.0);
        if (i % 500 == 0) io.Text(std::string(70000 + i, 'L'));  // longer than a block
    }
}

struct ValueWriter {
    Archive& ar;
    void Int(std::int32_t v) { ar.WriteInt32(v); }
    void Byte(std::uint8_t v) { ar.WriteByte(v); }
    void Word(std::uint16_t v) { ar.WriteWord(v); }
    void Double(double v) { ar.WriteDouble(v); }
    void Text(const std::string& v) { ar.WriteString(v); }
};

// An ASSERT in these methods leaves only the method, so MixedValues goes on after a mismatch and
// one lost byte can report many failures.
struct ValueChecker {
    Archive& ar;
    // The first text of the run is empty (i is 0), so a ReadString that failed to clear the string
    // it is given would show at once.
    std::string scratch = "left over";
    void Int(std::int32_t v) { ASSERT_EQ(ar.ReadInt32(), v); }
    void Byte(std::uint8_t v) { ASSERT_EQ(ar.ReadByte(), v); }
    void Word(std::uint16_t v) { ASSERT_EQ(ar.ReadWord(), v); }
    void Double(double v) { ASSERT_EQ(ar.ReadDouble(), v); }
    void Text(const std::string& v) {
        ar.ReadString(scratch);  // the form that reuses a string, as the record readers do
        ASSERT_EQ(scratch, v);
    }
};

// Compares nothing, so with a cut file the exception is the only thing that can end the run early.
struct ValueSkipper {
    Archive& ar;
    void Int(std::int32_t) { (void)ar.ReadInt32(); }
    void Byte(std::uint8_t) { (void)ar.ReadByte(); }
    void Word(std::uint16_t) { (void)ar.ReadWord(); }
    void Double(double) { (void)ar.ReadDouble(); }
    void Text(const std::string&) { (void)ar.ReadString(); }
};

TEST_F(ArchiveFile, ValuesAcrossBlockBoundariesKeepTheirBytes) {
    Archive memory = Archive::ToMemory();
    MixedValues(ValueWriter{memory});
    const auto target = dir_ / "mixed.kxa";
    Archive out = Archive::CreateForWriting(target);
    MixedValues(ValueWriter{out});
    out.Close();
    // The run comes to 924,942 bytes; the bound makes sure it still spans at least eight blocks of
    // 65536 if MixedValues is changed.
    ASSERT_GT(memory.MemoryBytes().size(), 512u * 1024u);
    EXPECT_TRUE(Slurp(target) == memory.MemoryBytes());  // the same bytes, however buffered

    Archive in = Archive::OpenForReading(target);
    MixedValues(ValueChecker{in});
    EXPECT_THROW((void)in.ReadByte(), ArchiveError);
    Archive fromMemory = Archive::FromMemory(memory.MemoryBytes());
    MixedValues(ValueChecker{fromMemory});
}

TEST_F(ArchiveFile, AFileCutAnywhereEndsInEndOfFile) {
    Archive memory = Archive::ToMemory();
    MixedValues(ValueWriter{memory});
    const std::string& bytes = memory.MemoryBytes();
    // Cuts at the block boundaries of the reader and at the very start and end.
    const std::size_t cuts[] = {0, 1, 65535, 65536, 65537, 131071, 131072, 131075, bytes.size() - 1};
    for (const std::size_t cut : cuts) {
        SCOPED_TRACE(cut);
        const auto file = dir_ / "cut.kxa";
        // The stream is a temporary object, closed at the end of this statement, so the bytes are
        // in the file before it is opened for reading.
        std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(cut));
        Archive in = Archive::OpenForReading(file);
        try {
            MixedValues(ValueSkipper{in});
            FAIL() << "no exception";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), ArchiveError::Cause::EndOfFile);
        }
    }
}

TEST_F(ArchiveFile, ArchivesKeepTheirPlaceWhenMoved) {
    const auto target = dir_ / "moved.kxa";
    Archive out = Archive::CreateForWriting(target);
    out.WriteString("KXAUTHOR");
    // The string written before the move and the number written after it must end up in the same
    // file, in that order.
    Archive movedOut = std::move(out);
    movedOut.WriteInt32(310);
    movedOut.Close();

    Archive in = Archive::OpenForReading(target);
    EXPECT_EQ(in.ReadString(), "KXAUTHOR");
    Archive movedIn = std::move(in);
    EXPECT_EQ(movedIn.ReadInt32(), 310);
    // Moving such a short string copies its bytes to another address, so a read position kept as a
    // pointer into the old object would no longer be valid.
    Archive small = Archive::FromMemory(Bytes({0x02, 'o', 'k', 0x07}));  // bytes held in the string itself
    EXPECT_EQ(small.ReadString(), "ok");
    Archive movedSmall = std::move(small);
    EXPECT_EQ(movedSmall.ReadByte(), 0x07);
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
    // The single entry is the old file: destroying the archive also removed its temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

TEST_F(ArchiveFile, APipeOrAFolderNamedLikeADocumentIsRefusedWithoutWaiting) {
    // A pipe nobody writes to would block a plain open for ever.
    const auto pipe = dir_ / "pipe.kxa";
    // Has to succeed for the test to mean anything: a missing pipe would give OpenFailed as well.
    // The folder is the other case, since POSIX lets a folder be opened read-only and open alone
    // would not refuse it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(dir_ / "folder.kxa");
    for (const auto& name : {"pipe.kxa", "folder.kxa"}) {
        SCOPED_TRACE(name);
        try {
            (void)Archive::OpenForReading(dir_ / name);
            FAIL() << "no exception";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.cause(), ArchiveError::Cause::OpenFailed);
        }
    }
}

TEST_F(ArchiveFile, OpeningAMissingFileThrows) {
    try {
        (void)Archive::OpenForReading(dir_ / "missing.kxa");
        FAIL();
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.cause(), ArchiveError::Cause::OpenFailed);
    }
    // Missing parent folders are not created; the call itself throws, before any value is written.
    EXPECT_THROW((void)Archive::CreateForWriting(dir_ / "no" / "such" / "dir.kxa"), ArchiveError);
}

}  // namespace
}  // namespace kx
