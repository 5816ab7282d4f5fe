// Manifest walks, clone series and resource queries as the package builder's windows see them.
#include "manifest_reader.h"

#include <gtest/gtest.h>

#include "lom_io_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

using Names = std::vector<std::string>;

// Stands for a window the test never opens. The recording sink stores and compares the pointer and
// does not dereference it, so the address can be arbitrary.
void* const kWindow = reinterpret_cast<void*>(0x1234);
constexpr unsigned kMessage = 0x8301;

// Loads the manifest anew for each test. A failed ASSERT in SetUp keeps the test body from
// running, so the bodies can rely on a loaded document.
class ManifestReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(f.app.Load(test::FixturePath("imsmanifest_scorm12.xml"), KXSLI_KIND_MANIFEST), 1);
    }
    /// Walks with every element linked to a handle of 0x1000 + its walk position.
    void WalkLinkingElements() {
        // Text and comment nodes answer 0 and stay unlinked; an element answers 0x1000 plus the
        // message's place in the record. That place equals the walk number only while the record
        // is empty at the start, so a test has to walk before it sends anything else. The second
        // item, message 15, gets 0x100F.
        f.sink.answer = [](const RecordedNodeMessage& m, std::size_t i) -> std::intptr_t {
            return m.Name().starts_with("#") ? 0 : static_cast<std::intptr_t>(0x1000 + i);
        };
        ASSERT_EQ(f.app.GetAllItem("manifest", kWindow, kMessage), 1);
    }
    /// The handle the walk gave the element whose "identifier" is id.
    std::uintptr_t HandleOf(const std::string& id) const {
        // Searches the saved copy rather than the sink, whose record the tests clear between
        // queries. The handle is rebuilt with the formula of WalkLinkingElements, so the two must
        // change together. With no match the test is marked as failed and 0 comes back.
        for (std::size_t i = 0; i < walk.size(); ++i) {
            if (test::AttributeOf(walk[i].node, "identifier") == id) return 0x1000 + i;
        }
        ADD_FAILURE() << "no element " << id;
        return 0;
    }
    test::LomIoFixture f;
    // Stays empty until a test copies the sink's record into it after the walk; HandleOf finds
    // nothing before that.
    std::vector<RecordedNodeMessage> walk;
};

TEST_F(ManifestReaderTest, WalkSendsEveryNodeWithItsDepthInDocumentOrder) {
    WalkLinkingElements();
    const auto& m = f.sink.messages;
    // White space between the elements would show up here as extra "#text" entries; the loader
    // drops such nodes before the walk.
    EXPECT_EQ(f.sink.Names(),
              (Names{"manifest", "metadata", "schema", "#text", "schemaversion", "#text", "adlcp:location", "#text",
                     "organizations", "organization", "title", "#text", "item", "title", "#text", "item", "title",
                     "#text", "adlcp:prerequisites", "#text", "adlcp:maxtimeallowed", "#text",
                     "adlcp:timelimitaction", "#text", "adlcp:masteryscore", "#text", "metadata", "schema", "#text",
                     "adlcp:location", "#text", "metadata", "adlcp:location", "#text", "resources", "resource",
                     "file", "dependency", "dependency", "resource", "file", "resource", "file", "metadata",
                     "adlcp:location", "#text"}));
    // Covers the first 16 messages only, enough to see the depth rise and fall again: the text in
    // adlcp:location is at 3, then organizations is back at 1, and the nested item (message 15) is
    // at 4.
    const std::vector<std::uintptr_t> depths{0, 1, 2, 3, 2, 3, 2, 3, 1, 2, 3, 4, 3, 4, 5, 4};
    for (std::size_t i = 0; i < depths.size(); ++i) EXPECT_EQ(m[i].wParam, depths[i]) << i;
    for (const RecordedNodeMessage& msg : m) {
        EXPECT_EQ(msg.window, kWindow);
        EXPECT_EQ(msg.message, kMessage);
        EXPECT_FALSE(msg.seriesEnd);
    }
    // Walk-node arrays: name, text, then the attributes in order.
    EXPECT_EQ(m[15].node[0], "item");
    // Attribute pairs start at element 2, so a name has an even position and its value the odd one
    // after it.
    EXPECT_EQ(m[15].node[2], "identifier");
    EXPECT_EQ(m[15].node[3], "I_S100001");
    EXPECT_EQ(test::AttributeOf(m[15].node, "identifierref"), "R_S100001");
    // The same words arrive twice, once as the text of the title element and once from its text
    // node, because an element's text is gathered from everything below it.
    EXPECT_EQ(m[10].node, (NodeDataArray{"title", Cp932Literal(u8"情報セキュリティ入門")}));
    EXPECT_EQ(m[11].node, (NodeDataArray{"#text", Cp932Literal(u8"情報セキュリティ入門")}));
    EXPECT_EQ(m[24].node, (NodeDataArray{"adlcp:masteryscore", "80"}));
    EXPECT_EQ(test::AttributeOf(m[18].node, "type"), "aicc_script");
    // Looked up by name, not by position: namespace declarations come after the ordinary
    // attributes in the array.
    EXPECT_EQ(test::AttributeOf(m[0].node, "xmlns:adlcp"), "http://www.adlnet.org/xsd/adlcp_rootv1p2");
    EXPECT_EQ(m[0].node[1].find("ADL SCORM"), 0u);  // the root's text is all the text below it
}

TEST_F(ManifestReaderTest, CloneSeriesOfLinkedNodes) {
    WalkLinkingElements();
    // Saved before the loop clears the record, as HandleOf still needs the walk's positions.
    walk = f.sink.messages;
    struct Case {
        const char* id;
        Names names;
        std::vector<std::uintptr_t> numbers;
    } cases[] = {
        // The manifest: its metadata, then the metadata's children; organizations stops the list.
        {"MANIFEST_KX01",
         {"manifest", "metadata", "schema", "schemaversion", "adlcp:location", "<end 5>"},
         {0, 1, 2, 3, 4, 0x7FFFFFFF}},
        // An item with a sub-item: the children before it, then its metadata's children.
        {"I_UNIT1", {"item", "title", "adlcp:location", "<end 3>"}, {0, 1, 2, 0x7FFFFFFF}},
        {"I_S100001",
         {"item", "title", "adlcp:prerequisites", "adlcp:maxtimeallowed", "adlcp:timelimitaction",
          "adlcp:masteryscore", "metadata", "schema", "adlcp:location", "<end 9>"},
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 0x7FFFFFFF}},
        {"ORG_1", {"organization", "title", "<end 2>"}, {0, 1, 0x7FFFFFFF}},
    };
    // The end count includes the element itself. For I_S100001 that is the item, its six children
    // and the two children of its metadata, 1 + 6 + 2 = 9. In I_UNIT1 the metadata stands after
    // the sub-item, so it is not sent itself, yet its adlcp:location still is, giving 1 + 1 + 1 =
    // 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        f.sink.messages.clear();
        // The walk's answers have to go first: a nonzero answer links a node during a walk but
        // breaks off a clone series.
        f.sink.answer = nullptr;
        EXPECT_EQ(f.app.FindCloneInfo(HandleOf(c.id), kWindow, kMessage), 1);
        EXPECT_EQ(f.sink.Names(), c.names);
        std::vector<std::uintptr_t> numbers;
        for (const auto& m : f.sink.messages) numbers.push_back(m.wParam);
        EXPECT_EQ(numbers, c.numbers);
    }
    // The element itself comes with an empty text, its children with theirs.
    f.sink.messages.clear();
    ASSERT_EQ(f.app.FindCloneInfo(HandleOf("I_S100001"), kWindow, kMessage), 1);
    EXPECT_EQ(f.sink.messages[0].node[1], "");
    EXPECT_EQ(test::AttributeOf(f.sink.messages[0].node, "identifierref"), "R_S100001");
    EXPECT_EQ(f.sink.messages[1].node, (NodeDataArray{"title", Cp932Literal(u8"パスワードの決め方")}));
    EXPECT_EQ(f.sink.messages[3].node, (NodeDataArray{"adlcp:maxtimeallowed", "0010:00:00.00"}));
    EXPECT_EQ(f.sink.messages[8].node, (NodeDataArray{"adlcp:location", "s1/page1_lom.xml"}));
}

TEST_F(ManifestReaderTest, UnlinkedHandlesAndMissingWalksSendNothing) {
    // A handle that cannot be resolved is not an error: the call answers 1 and the empty record is
    // the only sign.
    EXPECT_EQ(f.app.FindCloneInfo(0x1000, kWindow, kMessage), 1);  // no walk yet
    EXPECT_TRUE(f.sink.messages.empty());

    ASSERT_EQ(f.app.GetAllItem("manifest", kWindow, kMessage), 1);  // answers 0: links nothing
    f.sink.messages.clear();
    EXPECT_EQ(f.app.FindCloneInfo(0x1000, kWindow, kMessage), 1);
    EXPECT_TRUE(f.sink.messages.empty());
}

// The count received includes the refused message itself, so a refusal at place 4 leaves five
// messages (0 to 4). A wrong root name is found before anything is sent, hence 0.
TEST_F(ManifestReaderTest, WalkFailures) {
    struct Case {
        const char* name;
        const char* root;
        int refuseAt;  // the message answered -1, or -1 for none
        std::size_t received;
    } cases[] = {
        {"root named otherwise", "package", -1, 0},
        {"window stops the walk", "manifest", 4, 5},
        {"window stops at the root", "manifest", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.sink.messages.clear();
        f.sink.answer = [&c](const RecordedNodeMessage&, std::size_t i) -> std::intptr_t {
            // A refuseAt of -1 matches no place in the record, so that case answers 0 throughout
            // and can fail only by the root's name.
            return static_cast<int>(i) == c.refuseAt ? -1 : 0;
        };
        // Clears the error of the previous case, so that the code checked below must come from
        // this walk.
        f.app.ResetErrors();
        EXPECT_EQ(f.app.GetAllItem(c.root, kWindow, kMessage), 0);
        EXPECT_EQ(f.sink.messages.size(), c.received);
        EXPECT_EQ(f.app.m_nLastError, KXSLI_ERROR_MODULE);
    }
    // Without this the answer of the last case would stop the next walk at its root.
    f.sink.answer = nullptr;
    EXPECT_EQ(f.app.GetAllItem("MANIFEST", kWindow, kMessage), 1);  // the root's name ignores case
}

TEST_F(ManifestReaderTest, ResourceQueries) {
    // Each matching element gets a series of its own with its own count. The third resource counts
    // its file, its metadata and the child of that metadata: 1 + 2 + 1 = 4.
    EXPECT_EQ(f.app.GetResources("resource", kWindow, kMessage), 1);
    EXPECT_EQ(f.sink.Names(), (Names{"resource", "file", "dependency", "dependency", "<end 4>", "resource", "file",
                                     "<end 2>", "resource", "file", "metadata", "adlcp:location", "<end 4>"}));
    const NodeDataArray& sco = f.sink.messages[0].node;
    // An attribute with an empty value, such as xml:base here, is still sent as a pair, which
    // keeps names and values aligned.
    EXPECT_EQ(sco, (NodeDataArray{"resource", "", "identifier", "R_S100001", "type", "webcontent", "adlcp:scormtype",
                                  "sco", "href", "s1/page1.htm", "xml:base", ""}));
    EXPECT_EQ(f.sink.messages[1].node, (NodeDataArray{"file", "", "href", "s1/page1.htm"}));
    EXPECT_EQ(f.sink.messages[3].node, (NodeDataArray{"dependency", "", "identifierref", "R_A1"}));

    f.sink.messages.clear();
    EXPECT_EQ(f.app.GetResource("resource", "IDENTIFIER", "r_a1", kWindow, kMessage), 1);
    EXPECT_EQ(f.sink.Names(), (Names{"resource", "file", "metadata", "adlcp:location", "<end 4>"}));

    f.sink.messages.clear();
    // A query that matches nothing succeeds and sends no messages, not even an end message. The
    // four calls share one check of the record after them.
    EXPECT_EQ(f.app.GetResource("resource", "identifier", "R_NONE", kWindow, kMessage), 1);
    EXPECT_EQ(f.app.GetResource("resource", "", "", kWindow, kMessage), 1);
    EXPECT_EQ(f.app.GetResources("nosuch", kWindow, kMessage), 1);
    EXPECT_EQ(f.app.GetResources("RESOURCE", kWindow, kMessage), 1);  // element names are exact
    EXPECT_TRUE(f.sink.messages.empty());

    // The search begins with the root element itself, not with its children.
    EXPECT_EQ(f.app.GetResources("manifest", kWindow, kMessage), 1);  // the root element too
    EXPECT_EQ(f.sink.Names().front(), "manifest");
}

TEST_F(ManifestReaderTest, ARefusedMessageEndsTheSeries) {
    struct Case {
        const char* name;
        std::size_t refuseAt;
        std::size_t received;
    } cases[] = {
        {"first message", 0, 1},
        {"a child", 2, 3},
        {"the end message", 4, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.sink.messages.clear();
        // The comparison yields 1 at the chosen place. In a walk that would be a handle; in a
        // series any such answer stops the query.
        f.sink.answer = [&c](const RecordedNodeMessage&, std::size_t i) -> std::intptr_t { return i == c.refuseAt; };
        EXPECT_EQ(f.app.GetResources("resource", kWindow, kMessage), 0);
        EXPECT_EQ(f.sink.messages.size(), c.received);
        EXPECT_EQ(f.app.m_nLastError, KXSLI_ERROR_MODULE);
    }
}

TEST(ManifestReader, TextNodesBetweenElementsAreNodesOfTheirOwn) {
    test::LomIoFixture f;
    ASSERT_EQ(f.app.LoadMemory("<manifest>lead<item identifier='A'>x</item>tail<!--c--></manifest>",
                               KXSLI_KIND_MANIFEST),
              1);
    // Links text and comment nodes as well, so that every walk number can be looked up: manifest
    // 0, "lead" 1, item 2, "x" 3, "tail" 4, the comment 5.
    f.sink.answer = [](const RecordedNodeMessage&, std::size_t i) -> std::intptr_t { return 0x100 + i; };
    ASSERT_EQ(f.app.GetAllItem("manifest", kWindow, kMessage), 1);
    EXPECT_EQ(f.sink.Names(), (Names{"manifest", "#text", "item", "#text", "#text", "#comment"}));
    f.sink.answer = nullptr;

    // The tail text is walk number 4: its series is the text node alone.
    f.sink.messages.clear();
    EXPECT_EQ(f.app.FindCloneInfo(0x104, kWindow, kMessage), 1);
    EXPECT_EQ(f.sink.Names(), (Names{"#text", "<end 1>"}));
    // The node a series is asked for comes with an empty text even when it is a text node, so
    // "tail" itself is not sent.
    EXPECT_EQ(f.sink.messages[0].node, (NodeDataArray{"#text", ""}));

    // The root's series stops at its first item; the leading text goes with it.
    f.sink.messages.clear();
    EXPECT_EQ(f.app.FindCloneInfo(0x100, kWindow, kMessage), 1);
    EXPECT_EQ(f.sink.Names(), (Names{"manifest", "#text", "<end 2>"}));
    EXPECT_EQ(f.sink.messages[1].node, (NodeDataArray{"#text", "lead"}));
}

TEST(ManifestReader, MissingElementsAndAttributes) {
    test::LomIoFixture f;
    ASSERT_EQ(f.app.Load(test::FixturePath("manifest_missing_parts.xml"), KXSLI_KIND_MANIFEST), 1);
    EXPECT_EQ(f.app.GetAllItem("manifest", kWindow, kMessage), 1);
    EXPECT_EQ(f.sink.Names(), (Names{"manifest", "organizations", "resources", "resource", "file", "file"}));
    f.sink.messages.clear();
    EXPECT_EQ(f.app.GetResources("organization", kWindow, kMessage), 1);
    EXPECT_TRUE(f.sink.messages.empty());
    EXPECT_EQ(f.app.GetResources("resource", kWindow, kMessage), 1);
    // One resource, two files and the end message. ASSERT protects the indexing below from a
    // shorter record.
    ASSERT_EQ(f.sink.messages.size(), 4u);
    EXPECT_EQ(f.sink.messages[1].node, (NodeDataArray{"file", "", "type", "page", "href", "a.htm"}));
    // An element without attributes gives an array of just name and text.
    EXPECT_EQ(f.sink.messages[2].node, (NodeDataArray{"file", ""}));
}

TEST(ManifestReader, QueriesWithoutADocumentFail) {
    test::LomIoFixture f;
    // The refused load leaves no document, which is the state the queries below have to meet.
    EXPECT_EQ(f.app.LoadMemory("<broken", KXSLI_KIND_MANIFEST), 0);
    // The unary plus turns each lambda into a plain function pointer, giving the list a single
    // element type. They need no captures because kWindow and kMessage are at namespace scope.
    for (int (*query)(CKXSLomIOApp&) : {
             +[](CKXSLomIOApp& a) { return a.GetAllItem("manifest", kWindow, kMessage); },
             +[](CKXSLomIOApp& a) { return a.GetResources("resource", kWindow, kMessage); },
             +[](CKXSLomIOApp& a) { return a.GetResource("resource", "type", "sco", kWindow, kMessage); },
         }) {
        // Removes the error left by the failed load or by the previous query, so the module error
        // must come from this one.
        f.app.ResetErrors();
        EXPECT_EQ(query(f.app), 0);
        EXPECT_EQ(f.app.m_nLastError, KXSLI_ERROR_MODULE);
    }
    EXPECT_TRUE(f.sink.messages.empty());
}

}  // namespace
}  // namespace kx
