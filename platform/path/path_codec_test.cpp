/*
 * Checks how path text held in CP932 is split, joined, tested and turned into native paths.
 * Japanese names are typed as UTF-8 and converted first, so the functions under test receive the
 * stored encoding; failing cases are mostly traced back in UTF-8 to stay readable. The last test
 * also builds a small folder tree on disk, because existence can only be asked of real files.
 */
#include "path/path_codec.h"

#include "text/cp932.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kx {
namespace {

// The cast is needed because a u8 literal is made of char8_t in C++20, which does not convert to
// const char* by itself.
std::string J(const char8_t* utf8) { return ToCp932(reinterpret_cast<const char*>(utf8)); }

TEST(PathCodec, FolderAndFileNameAcceptBothSeparators) {
    struct Case {
        std::string path;
        std::string folder;
        std::string name;
        std::string title;
    };
    // 表 is the bytes 95 5C in CP932, and 5C alone is a backslash, so a search byte by byte would
    // cut the name in half. The folder keeps its final separator, a drive colon ends a folder too,
    // and only the last dot starts the extension: "a.b.kxa" has the title "a.b".
    const Case cases[] = {
        {"C:\\dir\\file.gif", "C:\\dir\\", "file.gif", "file"},
        {"/home/u/a.b.kxa", "/home/u/", "a.b.kxa", "a.b"},
        {"sub\\x/y.htm", "sub\\x/", "y.htm", "y"},
        {"noext", "", "noext", "noext"},
        {"C:name.txt", "C:", "name.txt", "name"},
        {"", "", "", ""},
        {J(u8"表\\表.gif"), J(u8"表\\"), J(u8"表.gif"), J(u8"表")},
        {J(u8"dir\\表"), J(u8"dir\\"), J(u8"表"), J(u8"表")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.path));
        EXPECT_EQ(GetFolderPart(c.path), c.folder);
        EXPECT_EQ(GetFileName(c.path, false), c.name);
        EXPECT_EQ(GetFileName(c.path, true), c.title);
    }
}

TEST(PathCodec, AFinalSeparatorIsAWholeCharacter) {
    struct Case {
        std::string path;
        bool ends;
        std::string withSeparator;
    };
    // A separator is added only where none stands, and an empty path stays empty, since "/" would
    // name the root.
    const Case cases[] = {
        {"", false, ""},
        {"/srv/db", false, "/srv/db/"},
        {"/srv/db/", true, "/srv/db/"},
        {"C:\\db\\", true, "C:\\db\\"},
        {J(u8"/srv/教材表"), false, J(u8"/srv/教材表/")},  // the last byte of 表 is that of '\'
        {J(u8"/srv/ソ"), false, J(u8"/srv/ソ/")},
        {J(u8"/srv/表\\"), true, J(u8"/srv/表\\")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.path));
        EXPECT_EQ(EndsWithSeparator(c.path), c.ends);
        EXPECT_EQ(WithFinalSeparator(c.path), c.withSeparator);
    }
}

TEST(PathCodec, PlainFileNamesHaveOnePartOnly) {
    // Dots alone do not disqualify a name: only exactly "." and ".." stand for folders, so "a..b"
    // and "..." pass.
    for (const std::string& name : {std::string("kxa_rand_1_1_12_0.kxa"), J(u8"表.kxa"), std::string("a..b"), std::string("...")}) {
        EXPECT_TRUE(IsPlainFileNameText(name)) << ToUtf8(name);
    }
    for (const std::string& name : {std::string(), std::string("."), std::string(".."), std::string("../x"),
                                    std::string("..\\x.kxa"), std::string("sub/x.kxa"), std::string("sub\\x.kxa"),
                                    std::string("/etc/passwd"), std::string("C:x.kxa"), std::string("\\\\srv\\x")}) {
        EXPECT_FALSE(IsPlainFileNameText(name)) << name;
    }
}

TEST(PathCodec, NativeAndStoredForms) {
    EXPECT_EQ(NativePath(J(u8"sub\\画像.gif")), std::filesystem::path(u8"sub/画像.gif"));
    EXPECT_EQ(NativePath(J(u8"表\\a")), std::filesystem::path(u8"表/a"));  // trail byte 5C stays
    // Drive and server paths have no native counterpart here and give an empty path.
    EXPECT_TRUE(NativePath("C:\\x\\y").empty());
    EXPECT_TRUE(NativePath("\\\\server\\share").empty());
    EXPECT_EQ(PathText(std::filesystem::path(u8"/tmp/画像.gif")), J(u8"/tmp/画像.gif"));
    EXPECT_EQ(ToStoredSeparators("a/b/c.gif"), "a\\b\\c.gif");
    EXPECT_TRUE(IsAbsolutePathText("/tmp"));
    EXPECT_TRUE(IsAbsolutePathText("c:\\tmp"));
    EXPECT_FALSE(IsAbsolutePathText("sub\\x"));
}

TEST(PathCodec, ExistenceUsesTheNativeFile) {
    const auto dir = std::filesystem::temp_directory_path() / "kx_path_codec_test";
    std::filesystem::create_directories(dir / u8"画像");
    std::ofstream(dir / u8"画像" / "a.gif") << "x";
    // Native folder text is joined to stored separators and CP932 bytes, so the lookup works only
    // if the whole text is converted.
    const std::string text = PathText(dir) + J(u8"\\画像\\a.gif");
    EXPECT_TRUE(PathTextExists(text));
    EXPECT_TRUE(PathTextIsRegularFile(text));
    EXPECT_TRUE(PathTextExists(PathText(dir)));
    EXPECT_FALSE(PathTextIsRegularFile(PathText(dir)));
    EXPECT_FALSE(PathTextExists(""));
    EXPECT_FALSE(PathTextExists("C:\\Windows"));
    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this removal.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kx
