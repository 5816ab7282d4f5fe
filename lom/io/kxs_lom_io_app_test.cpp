// The library state: reader slots per kind, the error state and its reports, and the answers
// of calls without a loaded reader.
#include "kxs_lom_io_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "lom_io_test_support.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

TEST(KXSLomIOApp, LoadErrorsGiveTheirCodeAndReport) {
    const std::string syntax = Cp932Literal(u8"XML の記述に文法的な誤りがあります。");
    struct Case {
        const char* fixture;
        int kind;
        int error;
        const char* lineText;  // the line shown in the report
    } cases[] = {
        {"not_xml.txt", KXSLI_KIND_MANIFEST, KXSLI_ERROR_NOT_XML, " (2"},
        {"manifest_damaged.xml", KXSLI_KIND_MANIFEST, KXSLI_ERROR_XML_SYNTAX, " (6"},
        {"manifest_damaged.xml", KXSLI_KIND_LOM, KXSLI_ERROR_XML_SYNTAX, " (6"},
        {"no_such_file.xml", KXSLI_KIND_LOM, KXSLI_ERROR_XML_SYNTAX, " (1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // A new fixture for each case, so that no error code or report is carried over from the
        // case before.
        test::LomIoFixture f;
        EXPECT_EQ(f.app.Load(test::FixturePath(c.fixture), c.kind), 0);
        EXPECT_EQ(f.app.m_nLastError, c.error);
        EXPECT_EQ(f.app.m_nLastErrorEx, 0);
        // "%s (%d行目)\n\n%s": the message, the parser's line plus 1, the parser's reason.
        const std::string head = syntax + c.lineText + Cp932Literal(u8"行目)\n\n");
        // Only the head is compared, because the rest is the parser's own wording. The next check
        // just makes sure that some reason follows.
        EXPECT_EQ(f.app.m_strErrorReport.substr(0, head.size()), head);
        EXPECT_GT(f.app.m_strErrorReport.size(), head.size());
        // The reader stays in its slot without a document.
        ASSERT_NE(f.app.Reader(c.kind), nullptr);
        EXPECT_FALSE(f.app.Reader(c.kind)->HasDocument());
    }
}

TEST(KXSLomIOApp, OnlyALoadResetsTheErrorState) {
    test::LomIoFixture f;
    // The failure is in the LOM slot and the next load in the manifest slot: the error state is
    // shared, so a good load of one kind clears the error left by the other.
    ASSERT_EQ(f.app.Load(test::FixturePath("not_xml.txt"), KXSLI_KIND_LOM), 0);
    ASSERT_EQ(f.app.Load(test::FixturePath("imsmanifest_scorm12.xml"), KXSLI_KIND_MANIFEST), 1);
    EXPECT_EQ(f.app.m_nLastError, 0);
    EXPECT_EQ(f.app.m_strErrorReport, "");

    EXPECT_EQ(f.app.Find("general/title"), -1);  // the LOM slot holds a reader without a document
    EXPECT_EQ(f.app.m_nLastError, KXSLI_ERROR_MODULE);
    // This call and the Remove below both succeed, yet the module error of the failed search has
    // to remain.
    EXPECT_EQ(f.app.GetResources("resource", nullptr, 0), 1);
    EXPECT_EQ(f.app.Remove(KXSLI_KIND_MANIFEST), 1);
    EXPECT_EQ(f.app.m_nLastError, KXSLI_ERROR_MODULE);
    EXPECT_EQ(f.app.m_strErrorReport, LomIoModuleReport());
}

TEST(KXSLomIOApp, CallsWithoutAReaderAnswerNeutrally) {
    test::LomIoFixture f;
    // A text that no call would produce by chance, to show that Receive leaves both outputs alone
    // when there is no reader.
    std::string text = "kept";
    std::optional<std::string> value;
    EXPECT_EQ(f.app.Find("general/title"), 0);
    EXPECT_EQ(f.app.Receive(0, &text, &text), 1);
    EXPECT_EQ(f.app.Attribute(0, "x", &value), 1);
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(value.has_value());
    EXPECT_EQ(f.app.GetAllItem("manifest", nullptr, 0), 1);
    EXPECT_EQ(f.app.FindCloneInfo(1, nullptr, 0), 1);
    EXPECT_EQ(f.app.GetResources("resource", nullptr, 0), 1);
    EXPECT_EQ(f.app.GetResource("resource", "type", "sco", nullptr, 0), 1);
    EXPECT_TRUE(f.sink.messages.empty());
    EXPECT_EQ(f.app.Remove(KXSLI_KIND_LOM), 0);
    EXPECT_EQ(f.app.Remove(KXSLI_KIND_MANIFEST), 0);
    // None of the calls above counts as an error, not even the two that returned 0 from Remove.
    EXPECT_EQ(f.app.m_nLastError, 0);
}

TEST(KXSLomIOApp, UnknownKindsAreRefused) {
    test::LomIoFixture f;
    // -1 and 2 are the direct neighbours of the valid kinds 0 and 1.
    for (int kind : {-1, 2, 100}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(f.app.Load(test::FixturePath("lom_course.xml"), kind), 0);
        EXPECT_EQ(f.app.m_nLastError, KXSLI_ERROR_MODULE);
        EXPECT_EQ(f.app.Remove(kind), 0);
    }
}

TEST(KXSLomIOApp, TheTwoKindsLiveSideBySide) {
    test::LomIoFixture f;
    ASSERT_EQ(f.app.Load(test::FixturePath("lom_course.xml"), KXSLI_KIND_LOM), 1);
    ASSERT_EQ(f.app.Load(test::FixturePath("imsmanifest_scorm12.xml"), KXSLI_KIND_MANIFEST), 1);
    // Two hits from the LOM slot, though the manifest was loaded after it: loading one kind leaves
    // the other's reader in place.
    EXPECT_EQ(f.app.Find("general/language"), 2);
    EXPECT_EQ(f.app.GetResources("file", nullptr, 0), 1);
    EXPECT_EQ(f.app.Remove(KXSLI_KIND_LOM), 1);
    EXPECT_EQ(f.app.Remove(KXSLI_KIND_LOM), 0);
    // 0 and not -1: after Remove the slot is empty, whereas a reader without a document would give
    // -1.
    EXPECT_EQ(f.app.Find("general/language"), 0);
    // The manifest reader answers no path search.
    ASSERT_EQ(f.app.Load(test::FixturePath("lom_course.xml"), KXSLI_KIND_MANIFEST), 1);
    // Asked through Reader, since the application's own Find looks only in the LOM slot.
    EXPECT_EQ(f.app.Reader(KXSLI_KIND_MANIFEST)->Find("general/title"), 0);
    // A new load of a kind replaces its reader.
    ASSERT_EQ(f.app.Load(test::FixturePath("imsmanifest_scorm12.xml"), KXSLI_KIND_MANIFEST), 1);
    // Emptied so that the count below covers this one call. The 46 depends on the nodes of the
    // fixture and changes with it.
    f.sink.messages.clear();
    EXPECT_EQ(f.app.GetAllItem("manifest", nullptr, 0), 1);
    EXPECT_EQ(f.sink.messages.size(), 46u);
}

TEST(KXSLomIOApp, ASecondLoadReleasesTheFirstReadersHits) {
    test::LomIoFixture f;
    ASSERT_EQ(f.app.Load(test::FixturePath("lom_course.xml"), KXSLI_KIND_LOM), 1);
    ASSERT_EQ(f.app.Find("general/language"), 2);  // held until emptied
    ASSERT_EQ(f.app.Load(test::FixturePath("lom_course.xml"), KXSLI_KIND_LOM), 1);
    // Hits add up within one reader, so a second search in the same reader would give 2 + 2 = 4.
    EXPECT_EQ(f.app.Find("general/language"), 2);  // not 4: the first reader's hits went with it
    // A load that fails still leaves no hits of the reader before it.
    ASSERT_EQ(f.app.Load(test::FixturePath("not_xml.txt"), KXSLI_KIND_LOM), 0);
    // At most 0 allows both answers that mean no hits: 0 and the failure value -1.
    EXPECT_LE(f.app.Find("general/language"), 0);
}

TEST(KXSLomIOApp, ExternalEntityFileLoadsWithoutReadingTheEntity) {
    test::LomIoFixture f;
    ASSERT_EQ(f.app.Load(test::FixturePath("manifest_external_entity.xml"), KXSLI_KIND_MANIFEST), 1);
    ASSERT_EQ(f.app.GetAllItem("manifest", nullptr, 0), 1);
    for (const RecordedNodeMessage& m : f.sink.messages) {
        // Each string of each message is searched, so the entity's content would be noticed as
        // text or as an attribute value.
        for (const std::string& item : m.node) EXPECT_EQ(item.find("SECRET"), std::string::npos) << item;
    }
}

TEST(KXSLomIOApp, PathsInCodePage932AndStoredForm) {
    namespace fs = std::filesystem;
    // The process number in the name keeps test runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("kx_lom_io_" + std::to_string(::getpid()));
    fs::create_directories(folder / reinterpret_cast<const char*>(u8"教材"));
    // The casts hand the UTF-8 bytes of the names to the path as plain char text, which Linux uses
    // unchanged as the file name.
    const fs::path file = folder / reinterpret_cast<const char*>(u8"教材") / reinterpret_cast<const char*>(u8"メタデータ.xml");
    // Overwriting lets the copy succeed when a folder of the same name was left behind by a run
    // that broke off.
    fs::copy_file(test::FixturePath("lom_course.xml"), file, fs::copy_options::overwrite_existing);

    test::LomIoFixture f;
    const std::string cp932Path = PathText(file);
    EXPECT_EQ(f.app.Load(cp932Path, KXSLI_KIND_LOM), 1);
    EXPECT_EQ(f.app.Find("general/language"), 2);
    // The stored form with backslashes names the same file.
    const std::string stored = PathText(folder) + "\\" + Cp932Literal(u8"教材\\メタデータ.xml");
    EXPECT_EQ(f.app.Load(stored, KXSLI_KIND_LOM), 1);
    // A drive-letter path names no file here.
    EXPECT_EQ(f.app.Load("C:\\KXSB\\lom.xml", KXSLI_KIND_LOM), 0);
    // A file that cannot be found is reported with the syntax code, as in the first test, and has
    // no code of its own.
    EXPECT_EQ(f.app.m_nLastError, KXSLI_ERROR_XML_SYNTAX);
    // The checks above are all EXPECT, so a failing one does not end the test before the folder is
    // removed.
    fs::remove_all(folder);
}

}  // namespace
}  // namespace kx
