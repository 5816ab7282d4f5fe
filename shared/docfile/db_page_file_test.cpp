// Database page files: a material cut into its header page and question pages and read back
// into one material, and the pages that are passed over without adding anything.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "docfile/db_page_test_support.h"
#include "docfile/docfile_test_support.h"
#include "docfile/document_file.h"
#include "document/doc_messages.h"
#include "document/scratch_folder.h"

namespace kx {
namespace {

using testing::ScratchFolder;
using testing::TestDocument;

// The header page is opened as a document and the two question pages are merged into it in turn,
// so the result must equal the uncut source once that carries the same index numbers.
TEST(DbPageFile, PagesReadBackIntoOneMaterialWithTheirIndexNumbers) {
    TestDocument source;
    testing::MakeTwoQuestionMaterial(source);
    ScratchFolder folder;
    const std::vector<std::string> pages = testing::WriteDbPages(source.doc, folder.Text());
    ASSERT_EQ(pages.size(), 3u);

    TestDocument opened;
    ASSERT_TRUE(ReadDocumentFile(opened.doc, pages[0]).Ok());
    EXPECT_EQ(opened.doc.m_items.size(), 1u);  // the header page holds the material alone
    EXPECT_TRUE(opened.doc.LoadDbPageFile(pages[1], 4));
    EXPECT_TRUE(opened.doc.LoadDbPageFile(pages[2], 9));

    // The source's questions get the numbers passed to the loads above, in list order: q is 0 at
    // the first question, which gives 4, and 1 at the second, which gives 9.
    int q = 0;
    for (ItemNode& node : source.doc.m_items) {
        if (node.Kind == ITEM_QUESTION) node.DbQuestionId = q++ == 0 ? 4 : 9;
    }
    testing::ExpectSameContent(source.doc, opened.doc);
    testing::ExpectConsistent(opened.doc);
}

// Each bad page is merged into a fresh document that holds the header page alone, so a single item
// afterwards shows that nothing was added, and the recorded host calls belong to that case only.
TEST(DbPageFile, APageThatIsNotReadAddsNothing) {
    TestDocument source;
    testing::MakeTwoQuestionMaterial(source);
    ScratchFolder folder;
    const std::vector<std::string> pages = testing::WriteDbPages(source.doc, folder.Text());
    std::ifstream in(NativePath(pages[1]), std::ios::binary);
    const std::string good{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The signature takes 9 bytes, a length byte and eight letters, and the version 4, so the good
    // page goes on from byte 13 and differs in its version alone.
    const auto withVersion = [&](std::int32_t version) {
        std::string bytes = testing::FileBytes().S("KXAUTHOR").I(version).str();
        return bytes + good.substr(bytes.size());
    };
    // A foreign signature and a version that is too old bring a message; the other cases must fail
    // silently.
    const struct {
        const char* what;
        std::string bytes;
        std::string message;  // shown with the error icon; empty: nothing shown
    } cases[] = {
        {"no document", "garbage", MSG_NOT_A_DOCUMENT},
        {"a parts file", testing::FileBytes().S("KXAUTHOR_PARTS").I(310).str() + good.substr(13), MSG_NOT_A_DOCUMENT},
        {"older than the page files", withVersion(211), MSG_OLD_DOCUMENT},
        {"a version without a page reader", withVersion(301), ""},
        {"a later version", withVersion(311), ""},
        {"broken off", good.substr(0, good.size() / 2), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.MakeFile("bad.kxa", c.bytes);
        TestDocument opened;
        ASSERT_TRUE(ReadDocumentFile(opened.doc, pages[0]).Ok());
        EXPECT_FALSE(opened.doc.LoadDbPageFile(path, 1));
        EXPECT_EQ(opened.doc.m_items.size(), 1u);
        testing::ExpectConsistent(opened.doc);
        // The texts are compared as a whole list, so a message shown twice fails just like a
        // missing one.
        std::vector<std::string> shown;
        for (const auto& call : opened.host.calls) {
            if (call.kind == RecordingDocumentHost::CallKind::ShowMessage) {
                shown.push_back(call.text);
                EXPECT_EQ(call.icon, MessageIcon::Error);
            }
        }
        EXPECT_EQ(shown, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    }
    // For a path without a file no host call of any kind may be recorded, not just no message.
    TestDocument opened;
    ASSERT_TRUE(ReadDocumentFile(opened.doc, pages[0]).Ok());
    EXPECT_FALSE(opened.doc.LoadDbPageFile(folder.Text() + "missing.kxa", 1));
    EXPECT_TRUE(opened.host.calls.empty());
}

}  // namespace
}  // namespace kx
