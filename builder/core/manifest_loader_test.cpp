/*
 * Checks the split of staged arrays into a resource record and the message boxes of failing
 * manifest loads. The parse tests write straight into the application's staging table and need no
 * manifest. The load test goes through the document's LoadManifest with real fixture files, and a
 * fake host collects the boxes.
 */
#include "manifest_loader.h"

#include <gtest/gtest.h>

#include "builder_test_support.h"
#include "kxsb_constants.h"

namespace kx {
namespace {

TEST(ManifestLoaderParseResource, GathersAttributesFilesAndDependencies) {
    test::BuilderFixture f;
    // A staged array holds the node name, a second string, then name and value pairs, so the
    // attributes start at index 2.
    f.app.m_resourceData[0] = {"resource", "", "identifier", "R_S100001", "type", "webcontent",
                               "adlcp:scormtype", "sco", "href", "s1/p.htm", "xml:base", "b/",
                               "other", "ignored"};
    f.app.m_resourceData[1] = {"file", "", "href", "s1/p.htm"};
    f.app.m_resourceData[2] = {"metadata", ""};
    f.app.m_resourceData[3] = {"file", "", "x", "y"};  // counts, keeps what its entry held
    f.app.m_resourceData[4] = {"dependency", "", "identifierref", "R_D1"};
    f.app.m_resourceData[5] = {"Dependency", "", "identifierref", "R_X"};  // names are exact
    ResourceRecord record;
    record.strFiles[1] = "before";
    // A stale count must not survive: parsing restarts at 0, and the two file nodes give 2.
    record.nFiles = 9;
    EXPECT_EQ(f.doc.m_manifestLoader.ParseResource(6, record), 1);
    EXPECT_EQ(record.strIdentifier, "R_S100001");
    EXPECT_EQ(record.strType, "webcontent");
    EXPECT_EQ(record.strScormType, "sco");
    EXPECT_EQ(record.strHref, "s1/p.htm");
    EXPECT_EQ(record.strBase, "b/");
    ASSERT_EQ(record.nFiles, 2);
    EXPECT_EQ(record.strFiles[0], "s1/p.htm");
    EXPECT_EQ(record.strFiles[1], "before");
    ASSERT_EQ(record.nDependencies, 1);
    EXPECT_EQ(record.strDependencies[0], "R_D1");
    // Splitting a slot also empties it, so nothing of this series is left for the next one.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(f.app.m_resourceData[static_cast<std::size_t>(i)].empty());
}

TEST(ManifestLoaderParseResource, StopsAtTheFirstEmptyArrayAndAtTheRecordsRoom) {
    test::BuilderFixture f;
    f.app.m_resourceData[0] = {"file", "", "href", "a"};
    // Slot 1 stays empty, so the loop stops there although n is 3; slot 2 is neither split nor
    // emptied.
    f.app.m_resourceData[2] = {"file", "", "href", "not reached"};
    ResourceRecord record;
    f.doc.m_manifestLoader.ParseResource(3, record);
    EXPECT_EQ(record.nFiles, 1);
    EXPECT_FALSE(f.app.m_resourceData[2].empty());

    // With every slot filled, the 1000 below is first clamped to the table size, then the record
    // stops at MAX_ENTRIES. This needs a table of at least MAX_ENTRIES slots.
    for (auto& staged : f.app.m_resourceData) staged = {"file", "", "href", "f"};
    ResourceRecord full;
    f.doc.m_manifestLoader.ParseResource(1000, full);
    EXPECT_EQ(full.nFiles, ResourceRecord::MAX_ENTRIES);
}

TEST(ManifestLoaderLoad, FailuresAreShownInInformationBoxes) {
    test::BuilderFixture f;
    const std::string notXml = test::BuilderFixturePath("not_xml.txt");
    EXPECT_EQ(f.doc.LoadManifest(notXml, KXSB_ROOT_ELEMENT, nullptr, WM_KXSB_ADD_TREE_ITEM), 0);
    // The boxes add up on the one fixture: each failing load must add exactly one, giving 1, 2 and
    // 3.
    ASSERT_EQ(f.host.boxes.size(), 1u);
    EXPECT_EQ(f.host.boxes[0].text, notXml + "\n\n" + MSG_KXSB_NOT_XML);
    EXPECT_EQ(f.host.boxes[0].icon, BuilderIcon::Information);

    // A syntax error: the library's report, cut to its buffer.
    EXPECT_EQ(f.doc.LoadManifest(test::BuilderFixturePath("manifest_damaged.xml"), KXSB_ROOT_ELEMENT,
                                 nullptr, WM_KXSB_ADD_TREE_ITEM), 0);
    ASSERT_EQ(f.host.boxes.size(), 2u);
    EXPECT_EQ(f.host.boxes[1].text, f.library.m_strErrorReport.substr(0, 255));
    EXPECT_FALSE(f.host.boxes[1].text.empty());

    // A walk that fails (wrong root) releases the manifest again.
    EXPECT_EQ(f.doc.LoadManifest(test::BuilderFixturePath("manifest_wrong_root.xml"), KXSB_ROOT_ELEMENT,
                                 nullptr, WM_KXSB_ADD_TREE_ITEM), 0);
    EXPECT_EQ(f.library.Reader(KXSLI_KIND_MANIFEST), nullptr);
    EXPECT_EQ(f.host.boxes.size(), 3u);
    // Covers all three loads: none of them may have sent a tree item message before failing.
    EXPECT_TRUE(f.sink.messages.empty());
}

}  // namespace
}  // namespace kx
