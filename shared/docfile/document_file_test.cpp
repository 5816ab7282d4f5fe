// Opening and saving whole files: damaged files are refused with a message and leave a usable
// document; a failed save leaves the old file as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "docfile/docfile_test_support.h"
#include "docfile/document_file.h"
#include "document/doc_messages.h"
#include "document/kx_author_doc.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

using testing::ScratchFolder;
using testing::TestDocument;
using Status = DocumentFileResult::Status;

std::string Contents(const std::string& pathText) {
    std::ifstream in(NativePath(pathText), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// After a refused or failed load the document must serve on: consistent, and able to load and
/// save a good file.
void ExpectUsable(TestDocument& t, const std::string& good) {
    testing::ExpectConsistent(t.doc);
    EXPECT_FALSE(t.doc.m_posCurrentItem.IsNode() && t.doc.m_items.empty());
    ASSERT_TRUE(testing::LoadFromBytes(t.doc, good).Ok());
    EXPECT_EQ(testing::SaveToBytes(t.doc), good);
}

std::string EveryKindFile() {
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    return testing::SaveToBytes(t.doc);
}

TEST(DocumentFile, EveryTruncationIsRefusedWithAMessage) {
    const std::string good = EveryKindFile();
    TestDocument t;
    for (std::size_t length = 0; length < good.size(); length += length < 400 ? 1 : 97) {
        SCOPED_TRACE(length);
        const DocumentFileResult result = testing::LoadFromBytes(t.doc, good.substr(0, length));
        ASSERT_FALSE(result.Ok());
        // Within the header the file is no document; after it, a damaged one.
        if (length < 13) {
            EXPECT_EQ(result.status, Status::NotDocument);
            EXPECT_EQ(result.message, MSG_NOT_A_DOCUMENT);
        } else {
            EXPECT_EQ(result.status, Status::Damaged);
            EXPECT_EQ(result.message, MSG_FILE_DAMAGED);
            EXPECT_TRUE(t.doc.m_items.empty());
        }
        testing::ExpectConsistent(t.doc);
    }
    ExpectUsable(t, good);
}

TEST(DocumentFile, EveryBitFlipOfANewMaterialLoadsOrIsRefused) {
    TestDocument empty;
    testing::MakeEmptyMaterial(empty);
    const std::string good = testing::SaveToBytes(empty.doc);
    int refused = 0;
    for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
        SCOPED_TRACE(bit);
        std::string flipped = good;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        TestDocument t;
        const DocumentFileResult result = testing::LoadFromBytes(t.doc, flipped);
        if (result.Ok()) {
            ASSERT_EQ(t.doc.m_items.size(), 1u);
            EXPECT_EQ(t.doc.m_items.front().Kind, ITEM_ROOT);
        } else {
            ++refused;
            EXPECT_FALSE(result.message.empty());
        }
        testing::ExpectConsistent(t.doc);
    }
    // Flips of the signature, the kind, the counts and the string lengths are all noticed.
    EXPECT_GT(refused, 300);
}

TEST(DocumentFile, SavingWritesAWholeFileOrLeavesTheOldOne) {
    ScratchFolder folder;
    const std::string path = folder.Text() + Cp932Literal(u8"教材.kxa");
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    ASSERT_TRUE(WriteDocumentFile(t.doc, path).Ok());
    const std::string saved = Contents(path);
    EXPECT_EQ(saved, testing::SaveToBytes(t.doc));

    // A node of no known kind makes the save fail before the target is touched.
    t.doc.m_items.back().Kind = 99;
    const DocumentFileResult failed = WriteDocumentFile(t.doc, path);
    EXPECT_EQ(failed.status, Status::WriteFailed);
    EXPECT_EQ(failed.message, MSG_FILE_SAVE_FAILED);
    EXPECT_EQ(Contents(path), saved);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(NativePath(folder.Text())),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind

    // A folder that does not exist.
    t.doc.m_items.back().Kind = ITEM_ANSWER;
    EXPECT_EQ(WriteDocumentFile(t.doc, folder.Text() + "none/x.kxa").status, Status::WriteFailed);
}

/// A network folder's stale handle is told in the system's own words: it never stands for the
/// save's own file moved away, which the save tells by its own outcome.
TEST(DocumentFile, AStaleHandleIsToldInTheSystemsWords) {
    EXPECT_NE(FileFailureReason(ESTALE), OwnFileMovedReason());
    EXPECT_EQ(FileFailureReason(ESTALE), Cp932FromLocale(std::generic_category().message(ESTALE)));
}

TEST(DocumentFile, AMissingFileCannotBeOpened) {
    ScratchFolder folder;
    TestDocument t;
    testing::MakeEmptyMaterial(t);
    const DocumentFileResult result = ReadDocumentFile(t.doc, folder.Text() + "none.kxa");
    EXPECT_EQ(result.status, Status::CannotOpen);
    EXPECT_EQ(result.message, MSG_FILE_CANNOT_OPEN);
    EXPECT_EQ(t.doc.m_items.size(), 1u);
}

}  // namespace
}  // namespace kx
