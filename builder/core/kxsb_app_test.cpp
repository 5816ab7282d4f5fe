/*
 * Pins down the application object's helpers with literal expected values: path text splitting,
 * exact list lookup, profile values with defaults, node array splitting, the work folder and
 * message texts. The static helpers are called without an application. The other tests build one
 * on a RecordingBuilderHost, which keeps the status texts and message boxes it is given so that
 * they can be compared afterwards. The work folder tests touch the real temporary folder and rely
 * on the application's destructor to tidy up.
 */
#include "kxsb_app.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "kxsb_constants.h"
#include "profile/memory_profile.h"
#include "recording_builder_host.h"

namespace kx {
namespace {

// Both separators count, whichever platform the path came from. The folder keeps its closing
// separator and the extension its dot, so folder + title + extension gives the path again. Only
// the last dot starts an extension: "page.1.htm" has the title "page.1". A name without a dot gets
// the new extension appended.
TEST(KxsbAppPaths, PartsOfAPath) {
    struct Case {
        const char* path;
        const char* name;
        const char* title;
        const char* folder;
        const char* extension;
        const char* csv;
    } cases[] = {
        {"C:\\a\\b.htm", "b.htm", "b", "C:\\a\\", ".htm", "C:\\a\\b.csv"},
        {"/tmp/x/page.1.htm", "page.1.htm", "page.1", "/tmp/x/", ".htm", "/tmp/x/page.1.csv"},
        {"noext", "noext", "noext", "", "", "noext.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CKXSBuilderApp::GetFileName(c.path, false), c.name);
        EXPECT_EQ(CKXSBuilderApp::GetFileName(c.path, true), c.title);
        EXPECT_EQ(CKXSBuilderApp::GetFolder(c.path), c.folder);
        EXPECT_EQ(CKXSBuilderApp::GetExtension(c.path), c.extension);
        EXPECT_EQ(CKXSBuilderApp::ChangeExtension(c.path, ".csv"), c.csv);
    }
    // A trail byte 0x5C of a two-byte character is no separator: "表" is 0x95 0x5C.
    const std::string japanese = "/d/\x95\x5C.htm";
    EXPECT_EQ(CKXSBuilderApp::GetFileName(japanese, false), "\x95\x5C.htm");
    EXPECT_EQ(CKXSBuilderApp::GetFolder(japanese), "/d/");
}

TEST(KxsbAppPaths, FindStringIsExact) {
    const std::string list[] = {"file", "File", "dependency"};
    // The result is a zero-based index. "File" must give 1 and not 0, so case matters, and a mere
    // prefix such as "fil" gives -1.
    EXPECT_EQ(CKXSBuilderApp::FindString(list, "File"), 1);
    EXPECT_EQ(CKXSBuilderApp::FindString(list, "dependency"), 2);
    EXPECT_EQ(CKXSBuilderApp::FindString(list, "fil"), -1);
}

TEST(KxsbAppProfile, MissingOrLargestValueIsReplacedByTheDefault) {
    RecordingBuilderHost host;
    MemoryProfile profile;
    // The application and the test share this profile object, so the test can look at what was
    // really stored.
    CKXSBuilderApp app(host, &profile);
    EXPECT_EQ(app.GetProfileIntDefault("Window Position", "Position", 1), 1);
    // The fallback here is 0, so reading 1 proves that the default was stored and not just
    // returned.
    EXPECT_EQ(profile.GetInt("Window Position", "Position", 0), 1);  // written back
    app.WriteProfileIntValue("Window Position", "Position", 3);
    EXPECT_EQ(app.GetProfileIntDefault("Window Position", "Position", 1), 3);
    // INT_MAX counts as "no value": the stored number is passed over and the new default 2 takes
    // its place in the profile as well.
    app.WriteProfileIntValue("Window Position", "Position", INT_MAX);
    EXPECT_EQ(app.GetProfileIntDefault("Window Position", "Position", 2), 2);
    EXPECT_EQ(profile.GetInt("Window Position", "Position", 0), 2);
}

// The array is laid out as name, text, then pairs of attribute name and value. Four entries
// therefore make one attribute and two entries make none.
TEST(KxsbAppSplitNodeData, SplitsNameTextAndAttributes) {
    struct Case {
        NodeDataArray array;
        int attributes;
    } cases[] = {
        {{"file", "", "href", "s1/a.htm"}, 1},
        {{"resource", "text", "identifier", "R_1", "type", "webcontent"}, 2},
        {{"item", "t"}, 0},
        {{"odd", "", "name"}, 1},  // a name without its value
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.array[0]);
        // SplitNodeData empties its argument, so the expected strings have to be copied
        // beforehand.
        const NodeDataArray copy = c.array;
        NodeRecord record;
        EXPECT_EQ(CKXSBuilderApp::SplitNodeData(c.array, record), 1);
        EXPECT_TRUE(c.array.empty());
        EXPECT_EQ(record.strName, copy[0]);
        EXPECT_EQ(record.strText, copy[1]);
        // This must stop the test on a mismatch, because the loop below uses the count to index
        // the copy.
        ASSERT_EQ(record.nAttributes, c.attributes);
        for (int a = 0; a < record.nAttributes; ++a) {
            EXPECT_EQ(record.strAttrNames[a], copy[2 + 2 * a]);
            // Attribute a has its name at 2 + 2a and its value at 3 + 2a. For "odd" with three
            // entries, a = 0 looks for index 3, which is past the end, so an empty value is
            // expected.
            EXPECT_EQ(record.strAttrValues[a], 3 + 2 * a < static_cast<int>(copy.size()) ? copy[3 + 2 * a] : "");
        }
    }
}

TEST(KxsbAppSplitNodeData, ShortArrayLeavesTheRecordAndIsEmptied) {
    NodeRecord record;
    record.strName = "kept";
    record.nAttributes = 1;
    // An array without the text entry is too short to split. The answer is still 1, so the return
    // value does not tell a caller that the record was left alone.
    NodeDataArray onlyName = {"file"};
    EXPECT_EQ(CKXSBuilderApp::SplitNodeData(onlyName, record), 1);
    EXPECT_TRUE(onlyName.empty());
    EXPECT_EQ(record.strName, "kept");
    EXPECT_EQ(record.nAttributes, 1);
}

TEST(KxsbAppSplitNodeData, AttributesPastTheRecordsRoomAreDropped) {
    NodeDataArray array = {"many", ""};
    for (int i = 0; i < 40; ++i) {
        array.push_back("a" + std::to_string(i));
        array.push_back("v");
    }
    NodeRecord record;
    CKXSBuilderApp::SplitNodeData(array, record);
    EXPECT_EQ(record.nAttributes, NodeRecord::MAX_ATTRIBUTES);
    // Index 31 holds the 32nd of the 40 pairs, so the attributes kept are the first ones, in their
    // order.
    EXPECT_EQ(record.strAttrNames[31], "a31");
}

TEST(KxsbAppWorkFolder, IsAPrivateFolderMadeWhenMissing) {
    RecordingBuilderHost host;
    std::string folder;
    {
        CKXSBuilderApp app(host);
        ASSERT_TRUE(app.GetWorkFolder(folder));
        EXPECT_TRUE(folder.ends_with("/ZERezuvOzoruze/"));
        EXPECT_TRUE(CKXSBuilderApp::FileExists(folder));
        // The text ends with a separator, so the first parent_path() only drops that and the
        // second one reaches the enclosing folder, which must be open to its owner alone.
        const auto parent = std::filesystem::path(folder).parent_path().parent_path();
        EXPECT_EQ(std::filesystem::status(parent).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        std::filesystem::remove_all(folder);
        // Asking again after the folder has vanished makes it anew.
        ASSERT_TRUE(app.GetWorkFolder(folder));
        EXPECT_TRUE(CKXSBuilderApp::FileExists(folder));
    }
    EXPECT_FALSE(CKXSBuilderApp::FileExists(folder));  // removed with the application
}

TEST(KxsbAppWorkFolder, ManifestPathsAreOpenedOnlyInsideTheWorkFolder) {
    RecordingBuilderHost host;
    CKXSBuilderApp app(host);
    std::string folder;
    ASSERT_TRUE(app.GetWorkFolder(folder));
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(folder) / "s1");
    std::ofstream(fs::path(folder) / "s1" / "page1.htm") << "page";
    std::ofstream(fs::path(folder) / "course_lom.xml") << "<lom/>";
    // This lies right beside the work folder, so "../outside.txt" names a file that exists. Its
    // refusal below is then due to where it lies and not to its absence.
    const fs::path outside = fs::path(folder).parent_path().parent_path() / "outside.txt";
    std::ofstream(outside) << "private";
    fs::create_symlink(outside, fs::path(folder) / "s1" / "link.htm");

    EXPECT_EQ(app.ResolveWorkFile("s1/page1.htm"), folder + "s1/page1.htm");
    // Backslashes in a manifest path are taken as separators and come back as slashes.
    EXPECT_EQ(app.ResolveWorkFile("s1\\page1.htm"), folder + "s1/page1.htm");
    EXPECT_EQ(app.ResolveWorkFile("course_lom.xml"), folder + "course_lom.xml");
    // Refused are an empty path, climbing out directly or through a subfolder, absolute and drive
    // paths, a link leading outside, a missing file, and folders, since only files can be opened.
    for (const char* refused : {"", "../outside.txt", "s1/../../outside.txt", "/etc/passwd", "C:\\x.htm",
                                "s1/link.htm", "s1/missing.htm", "s1", "."}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(app.ResolveWorkFile(refused), "");
    }
}

TEST(KxsbAppMessages, StatusAndErrorBoxes) {
    RecordingBuilderHost host;
    CKXSBuilderApp app(host);
    app.ShowIdleStatus(true);
    app.ShowIdleStatus(false);
    // Switching the idle text off sends an empty string; it does not skip the call.
    EXPECT_EQ(host.statusTexts, (std::vector<std::string>{MSG_KXSB_IDLE, ""}));
    app.ShowAppError("CMainFrame::ChangeFormView");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].icon, BuilderIcon::Warning);
    // "アプリケーション エラー\n" in code page 932, then the text.
    EXPECT_EQ(host.boxes[0].text,
              "\x83\x41\x83\x76\x83\x8A\x83\x50\x81\x5B\x83\x56\x83\x87\x83\x93 \x83\x47\x83\x89\x81\x5B\n"
              "CMainFrame::ChangeFormView");
    // "テンポラリ フォルダがありません。"
    EXPECT_EQ(MSG_KXSB_NO_TEMP_FOLDER,
              "\x83\x65\x83\x93\x83\x7C\x83\x89\x83\x8A \x83\x74\x83\x48\x83\x8B\x83\x5F\x82\xAA"
              "\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x42");
}

}  // namespace
}  // namespace kx
