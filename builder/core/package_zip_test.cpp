#include "package_zip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "builder_test_support.h"
#include "kxsb_constants.h"
#include "path/path_codec.h"

namespace kx {
namespace {

using testing::ScratchFolder;

TEST(PackageZipNames, OnlyNamesInsideTheFolderAreSafe) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"imsmanifest.xml", true},     {"s1/page1.htm", true},      {"s1/", true},
        {"a/..b/c", true},             {"..", false},               {"../x", false},
        {"s1/../../x", false},         {"s1\\..\\..\\x", false},    {"/etc/passwd", false},
        {"\\x", false},                {"C:\\x", false},            {"c:x", false},
        {"", false},                   {"s1/..", false},
        {"\x95\x5C..\\ok", true},  // "表" ends in 0x5C but is no separator: "表..\ok"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSafeEntryName(c.name), c.safe);
    }
}

TEST(PackageZipUnzip, EntriesLeavingTheFolderRefuseThePackage) {
    for (const char* bad : {"../x", "/tmp/kx_absolute_entry", "s1/../../y", "..\\z"}) {
        SCOPED_TRACE(bad);
        ScratchFolder scratch;
        const std::string zip = scratch.Text() + "bad.zip";
        test::WriteZip(zip, {{"imsmanifest.xml", "<manifest/>"}, {bad, "escaped"}});
        const std::string target = scratch.Text() + "work/inner/";
        std::string reason;
        EXPECT_EQ(UnzipPackage(zip, target, &reason), UnzipResult::Failed);
        EXPECT_EQ(reason, UnsafeEntryText(bad));
        // Nothing was written, inside or outside the folder.
        EXPECT_FALSE(PathTextExists(target + "imsmanifest.xml"));
        EXPECT_FALSE(PathTextExists(scratch.Text() + "work/x"));
        EXPECT_FALSE(PathTextExists(scratch.Text() + "y"));
        EXPECT_FALSE(PathTextExists("/tmp/kx_absolute_entry"));
    }
}

TEST(PackageZipUnzip, DamagedOrMissingFilesFailWithAReason) {
    ScratchFolder scratch;
    const std::string good = scratch.Text() + "good.zip";
    test::WriteZip(good, {{"imsmanifest.xml", std::string(5000, 'm')}, {"s1/a.htm", "a"}});
    const std::string bytes = test::ReadFileText(good);
    struct Case {
        const char* name;
        std::string contents;
    } cases[] = {
        {"text.zip", "this is no zip file at all"},
        {"cut.zip", bytes.substr(0, bytes.size() / 2)},
        {"empty.zip", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = scratch.MakeFile(c.name, c.contents);
        std::string reason;
        EXPECT_EQ(UnzipPackage(path, scratch.Text() + "work/", &reason), UnzipResult::Failed);
        EXPECT_FALSE(reason.empty());
    }
    std::string reason;
    EXPECT_EQ(UnzipPackage(scratch.Text() + "none.zip", scratch.Text() + "work/", &reason),
              UnzipResult::Failed);
}

/// Sets the uncompressed size of every entry of the ZIP file at path, in its local and central
/// headers alike, so that the package declares more than its data holds.
void DeclareEntrySizes(const std::string& path, std::uint32_t size) {
    std::string bytes = test::ReadFileText(path);
    auto patch = [&bytes, size](std::string_view signature, std::size_t offset) {
        for (std::size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
            for (int k = 0; k < 4; ++k) bytes[at + offset + k] = static_cast<char>((size >> (8 * k)) & 0xFF);
        }
    };
    patch(std::string_view("PK\x03\x04", 4), 22);
    patch(std::string_view("PK\x01\x02", 4), 24);
    std::ofstream(NativePath(path), std::ios::binary | std::ios::trunc) << bytes;
}

TEST(PackageZipUnzip, PackageLargerThanTheFreeSpaceIsRefusedBeforeWriting) {
    ScratchFolder scratch;
    const std::string zip = scratch.Text() + "huge.zip";
    std::vector<std::pair<std::string, std::string>> entries = {{"imsmanifest.xml", "<manifest/>"}};
    // 200 entries declared at almost 4 GiB each: 800 GiB, more than any test machine's disk.
    for (int i = 0; i < 199; ++i) entries.emplace_back("s1/f" + std::to_string(i) + ".bin", std::string(100, 'x'));
    test::WriteZip(zip, entries);
    DeclareEntrySizes(zip, 0xFFFFFF00u);
    std::string reason;
    EXPECT_EQ(UnzipPackage(zip, scratch.Text() + "work/", &reason), UnzipResult::NoSpace);
    EXPECT_FALSE(PathTextExists(scratch.Text() + "work/imsmanifest.xml"));
    EXPECT_FALSE(PathTextExists(scratch.Text() + "work/s1"));

    test::BuilderFixture f;
    EXPECT_EQ(f.doc.OnOpenDocument(zip), 0);
    EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{zip + "\n\n" + MSG_KXSB_PACKAGE_READ_FAILED + "\n\n" + MSG_KXSB_NO_DISK_SPACE});
    EXPECT_TRUE(f.doc.m_strManifestPath.empty());
}

/// The names in a folder and below it.
std::vector<std::string> FilesBelow(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(NativePath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(PathText(it->path()));
    }
    return names;
}

// The sizes a package declares are not trusted while it is unpacked: an entry that unpacks to
// far more than it declares (a small file that would fill the disk) stops the opening with the
// message, and nothing of the package stays in the work folder.
TEST(PackageZipUnzip, AnEntryUnpackingToMoreThanItDeclaresIsRefusedAndRemoved) {
    ScratchFolder scratch;
    const std::string zip = scratch.Text() + "bomb.zip";
    // The manifest holds the 100 bytes every entry is declared to hold; the zeros far more.
    const std::string manifest = "<manifest/>" + std::string(89, ' ');
    test::WriteZip(zip, {{"imsmanifest.xml", manifest}, {"s1/zeros.bin", std::string(std::size_t{20} << 20, '\0')}});
    DeclareEntrySizes(zip, 100);
    ASSERT_LT(test::ReadFileText(zip).size(), 100000u);

    test::BuilderFixture f;
    EXPECT_EQ(f.doc.OnOpenDocument(zip), 0);
    // The message names the package and the entry, and says why.
    EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{zip + "\n\n" + MSG_KXSB_PACKAGE_READ_FAILED + "\n\n" +
                                                     Cp932Literal(u8"記録されている大きさ (100 バイト) より大きく展開されるファイルが含まれています: ") +
                                                     "s1/zeros.bin"});
    EXPECT_EQ(FilesBelow(f.WorkFolder()), std::vector<std::string>{});
    EXPECT_TRUE(f.doc.m_strManifestPath.empty());
}

// A package of more entries than the bound is refused before anything is written, and so is one
// whose entries together exceed the fixed ceiling; the bytes written are counted against it.
TEST(PackageZipUnzip, PackagesPastTheBoundsAreRefusedWithNothingLeft) {
    ScratchFolder scratch;
    const std::string many = scratch.Text() + "many.zip";
    std::vector<std::pair<std::string, std::string>> entries = {{"imsmanifest.xml", "<manifest/>"}};
    for (std::uint64_t i = 0; i < PACKAGE_ENTRIES_MAX; ++i) entries.emplace_back("s1/f" + std::to_string(i), "");
    test::WriteZip(many, entries);
    test::BuilderFixture f;
    EXPECT_EQ(f.doc.OnOpenDocument(many), 0);
    EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{many + "\n\n" + MSG_KXSB_PACKAGE_READ_FAILED + "\n\n" +
                                                     Cp932Literal(u8"含まれているファイルが多すぎます。(10001 個、上限 10000 個)")});
    EXPECT_EQ(FilesBelow(f.WorkFolder()), std::vector<std::string>{});

    // Three files of 600 bytes under a ceiling of 1,000 are refused; under 1,800 they fit.
    const std::string three = scratch.Text() + "three.zip";
    test::WriteZip(three, {{"imsmanifest.xml", std::string(600, 'm')}, {"s1/a", std::string(600, 'a')},
                           {"s1/b", std::string(600, 'b')}});
    const UnzipLimits small{1000, PACKAGE_ENTRIES_MAX};
    std::string reason;
    EXPECT_EQ(UnzipPackage(three, scratch.Text() + "w1/", &reason, small), UnzipResult::Failed);
    EXPECT_EQ(reason, Cp932Literal(u8"展開した大きさが上限を超えます。(上限 1000 バイト)"));
    EXPECT_EQ(FilesBelow(scratch.Text() + "w1/"), std::vector<std::string>{});
    EXPECT_EQ(UnzipPackage(three, scratch.Text() + "w3/", nullptr, UnzipLimits{1800, 3}), UnzipResult::Done);
}

TEST(PackageZipUnzip, ManifestMustLieAtTheTop) {
    ScratchFolder scratch;
    const std::string nested = scratch.Text() + "nested.zip";
    test::WriteZip(nested, {{"pkg/imsmanifest.xml", "<manifest/>"}});
    EXPECT_EQ(UnzipPackage(nested, scratch.Text() + "w1/"), UnzipResult::NoManifest);
    EXPECT_TRUE(PathTextExists(scratch.Text() + "w1/pkg/imsmanifest.xml"));  // unpacked all the same
    const std::string none = scratch.Text() + "none.zip";
    test::WriteZip(none, {{"s1/", ""}, {"s1/a.htm", "a"}});
    EXPECT_EQ(UnzipPackage(none, scratch.Text() + "w2/"), UnzipResult::NoManifest);
    EXPECT_TRUE(PathTextExists(scratch.Text() + "w2/s1/a.htm"));
}

TEST(PackageZipRoundTrip, EveryFileWithItsRelativePathAndJapaneseNames) {
    ScratchFolder scratch;
    // "教材.htm" in code page 932.
    const std::string japanese = "\x8B\xB3\x8D\xDE.htm";
    // "表" in code page 932: its second byte is that of '\', yet the entry is a file.
    const std::string table = "\x95\x5C";
    scratch.MakeFile("work/imsmanifest.xml", "<manifest/>");
    scratch.MakeFile("work/s1/page1.htm", "page one");
    scratch.MakeFile("work/s2/" + japanese, "page two");
    scratch.MakeFile("work/s2/deep/x.gif", std::string(70000, '\x01'));
    std::string noise;  // bytes that do not deflate smaller are stored
    for (unsigned k = 1; noise.size() < 5000; k = k * 1103515245u + 12345u) noise += static_cast<char>(k >> 16);
    scratch.MakeFile("work/s2/noise.jpg", noise);
    scratch.MakeFile("work/s2/empty.txt", "");
    scratch.MakeFile("work/s2/" + table, "table");
    std::string output;
    const std::string zip = scratch.Text() + "package.zip";
    ASSERT_EQ(ZipPackage(zip, scratch.Text() + "work/", output), 0) << output;
    const auto entries = test::ZipEntries(zip);
    EXPECT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries.at("s2/" + japanese), "page two");
    EXPECT_EQ(entries.at("s2/noise.jpg"), noise);
    EXPECT_EQ(entries.at("s2/empty.txt"), "");
    EXPECT_EQ(entries.at("s2/deep/x.gif").size(), 70000u);

    EXPECT_EQ(UnzipPackage(zip, scratch.Text() + "back/"), UnzipResult::Done);
    EXPECT_EQ(test::ReadFileText(scratch.Text() + "back/s2/" + japanese), "page two");
    EXPECT_EQ(test::ReadFileText(scratch.Text() + "back/s1/page1.htm"), "page one");
    EXPECT_EQ(test::ReadFileText(scratch.Text() + "back/s2/" + table), "table");
}

TEST(PackageZipRoundTrip, PackingAndUnpackingTellHowFarTheyAreUpToTheWhole) {
    ScratchFolder scratch;
    scratch.MakeFile("work/imsmanifest.xml", "<manifest/>");
    scratch.MakeFile("work/s1/a.bin", std::string(300000, 'a'));
    scratch.MakeFile("work/s1/b.bin", std::string(300000, 'b'));
    const auto record = [](std::vector<double>& heard) { return [&heard](double share) { heard.push_back(share); }; };
    std::vector<double> packing, unpacking;
    std::string output;
    const std::string zip = scratch.Text() + "package.zip";
    ASSERT_EQ(ZipPackage(zip, scratch.Text() + "work/", output, record(packing)), 0) << output;
    ASSERT_EQ(UnzipPackage(zip, scratch.Text() + "back/", nullptr, {}, record(unpacking)), UnzipResult::Done);
    for (const std::vector<double>* heard : {&packing, &unpacking}) {
        ASSERT_GE(heard->size(), 2u);
        EXPECT_TRUE(std::is_sorted(heard->begin(), heard->end()));
        EXPECT_GE(heard->front(), 0.0);
        EXPECT_LT(heard->front(), 0.5);
        EXPECT_DOUBLE_EQ(heard->back(), 1.0);
    }
}

TEST(PackageZipUnzip, UnicodeEntryNamesComeToTheSameFiles) {
    ScratchFolder scratch;
    const std::string zip = scratch.Text() + "utf8.zip";
    // Written by an archiver that stores UTF-8 names (and marks them so).
    test::WriteZip(zip, {{"imsmanifest.xml", "<manifest/>"}, {reinterpret_cast<const char*>(u8"s1/教材.htm"), "u"}});
    ASSERT_EQ(UnzipPackage(zip, scratch.Text() + "w/"), UnzipResult::Done);
    EXPECT_EQ(test::ReadFileText(scratch.Text() + "w/s1/\x8B\xB3\x8D\xDE.htm"), "u");
}

TEST(PackageZipSave, ReplacesAnOldPackageOnlyWhenTheNewOneIsComplete) {
    ScratchFolder scratch;
    const std::string zip = scratch.MakeFile("package.zip", "old package");
    std::string output;
    // An empty work folder makes no package: the old file stays.
    std::filesystem::create_directories(NativePath(scratch.Text() + "empty"));
    EXPECT_GT(ZipPackage(zip, scratch.Text() + "empty/", output), 0);
    EXPECT_FALSE(output.empty());
    EXPECT_EQ(test::ReadFileText(zip), "old package");
    // A folder that cannot be written into: nothing changes there either.
    scratch.MakeFile("work/imsmanifest.xml", "<manifest/>");
    EXPECT_GT(ZipPackage(scratch.Text() + "missing/package.zip", scratch.Text() + "work/", output), 0);
    EXPECT_FALSE(PathTextExists(scratch.Text() + "missing"));

    ASSERT_EQ(ZipPackage(zip, scratch.Text() + "work/", output), 0);
    EXPECT_EQ(test::ZipEntries(zip).size(), 1u);
    // No temporary file is left beside the package.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(NativePath(scratch.Text()))) ++files;
    EXPECT_EQ(files, 3);  // package.zip, empty/, work/
}

}  // namespace
}  // namespace kx
