// The version 253 layout: the exact bytes of a new material, the Root and Link bodies against
// version 310, the Shift path of saving, the fields a read gives their values, the score
// recomputation and which versions, parts and pages the reader takes.
#include <gtest/gtest.h>

#include <string>

#include "archive/archive.h"
#include "docfile/docfile_test_support.h"
#include "docfile/document_file.h"
#include "docfile/document_file_header.h"
#include "document/doc_messages.h"
#include "document/kx_author_doc.h"

namespace kx {
namespace {

using testing::AddWithRecord;
using testing::FileBytes;
using testing::LoadFromBytes;
using testing::SaveToBytes;
using testing::TestDocument;
using Call = RecordingDocumentHost::CallKind;
using Status = DocumentFileResult::Status;

/// The file of a new empty material in version 253, written out field by field.
FileBytes EmptyMaterialFile253() {
    FileBytes b;
    b.S("KXAUTHOR").I(253).I(1);
    b.I(ITEM_ROOT).I(0).I(0).I(0).I(0).S(ITEM_KIND_NAMES[ITEM_ROOT]);
    b.I(0).I(1);  // current index, Root count
    // The Root body without the browser: line break, title style, alignment, borders, status,
    // time limit, background colour and image, page effect, results, scoring, SCORM (no project
    // type), next material, reserved, id, time (no rerun to name prefix), repeat (no displays).
    b.I(1).Is(7, 0).I(0);
    b.Is(9, 0);
    b.I(0).I(0x00FFFFFF).I(0).S("");
    b.I(0).I(0).I(0).I(1).I(0).I(0).I(1);
    b.I(0).S("");
    b.I(0).S("00001").I(testing::kFixedCreationTime);
    b.I(0);
    b.Is(14, 0);
    for (const std::string& text : CKXAuthorDoc::DefaultMaterialStrings()) b.S(text);
    return b;
}

/// What one section writer stores for the document's tree.
template <class Write>
std::string Section(CKXAuthorDoc& doc, Write write) {
    Archive ar = Archive::ToMemory();
    (doc.*write)(ar, doc.m_items, false);
    return ar.MemoryBytes();
}

std::string RootSection(CKXAuthorDoc& doc, bool older) {
    Archive ar = Archive::ToMemory();
    if (older) {
        doc.WriteRootRecords253(ar, doc.m_items, 1, false);
    } else {
        doc.WriteRootRecords310(ar, doc.m_items, 1, false);
    }
    return ar.MemoryBytes();
}

std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
    const std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

std::string WithVersion(std::string bytes, std::int32_t version) {
    return bytes.replace(9, 4, FileBytes().I(version).str());
}

/// Makes the two Questions of the every-kind material scored per answer, the first with a
/// choice answer and the second with a combo box, both with two right candidates of 5 x 1.5 and
/// 2 x 1.0 among wrong ones; their stored scores (999) are out of line.
void MakeScoredAnswers(TestDocument& t) {
    auto& questions = t.doc.m_records.Of<QuestionRecord>();
    auto& answers = t.doc.m_records.Of<AnswerRecord>();
    for (std::size_t q = 0; q < 2; ++q) {
        questions[q].ScoreUnit = 1;
        questions[q].Score = 999;
        AnswerRecord& a = answers[q];
        a.AnswerKind = q == 0 ? ANSWER_CHOICE : ANSWER_COMBOBOX;
        a.Correct.fill(0);
        a.Correct[1] = 1;
        a.Points[1] = 5;
        a.Factor[1] = 1.5;
        a.Correct[3] = 1;
        a.Points[3] = 2;
        a.Factor[3] = 1.0;
        a.Correct[4] = 2;  // not a right answer
        a.Points[4] = 50;
    }
}

TEST(Version253, EmptyMaterialIsThe316BytesOfTheOlderFormat) {
    TestDocument t;
    testing::MakeEmptyMaterial(t);
    t.host.shiftDown = true;
    const std::string bytes = SaveToBytes(t.doc);
    EXPECT_EQ(bytes.size(), 316u);
    EXPECT_EQ(HexDump(bytes), HexDump(EmptyMaterialFile253().str()));
    EXPECT_EQ(HexDump(bytes.substr(9, 4)), "FD 00 00 00");
    EXPECT_EQ(t.app.m_nDocVersion, DOC_VERSION_COMPAT);
    const auto messages = t.host.CallsOf(Call::ShowMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, MSG_SAVING_COMPAT_FORMAT);
    EXPECT_EQ(messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(HexDump(MSG_SAVING_COMPAT_FORMAT.substr(37)),
              "97 70 82 CC 83 74 83 48 81 5B 83 7D 83 62 83 67 82 C5 95 DB 91 B6 82 B5 82 DC 82 B7 "
              "81 42");

    // A batch save never takes the older format, Shift or not, and says nothing.
    TestDocument batch;
    testing::MakeEmptyMaterial(batch);
    batch.host.shiftDown = true;
    batch.doc.m_nRunMode = 2;
    EXPECT_EQ(SaveToBytes(batch.doc).size(), 353u);
    EXPECT_EQ(batch.app.m_nDocVersion, DOC_VERSION_CURRENT);
    EXPECT_EQ(batch.host.CountOf(Call::ShowMessage), 0u);
}

TEST(Version253, OnlyTheRootAndLinkBodiesDifferFromVersion310) {
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    AddWithRecord(t, 1, "second link", testing::FilledLinkRecord(30));
    const std::string current = SaveToBytes(t.doc);
    t.host.shiftDown = true;
    const std::string older = SaveToBytes(t.doc);

    const std::string link310 = Section(t.doc, &CKXAuthorDoc::WriteLinkRecords310);
    const std::string link253 = Section(t.doc, &CKXAuthorDoc::WriteLinkRecords253);
    EXPECT_EQ(link310.size() - link253.size(), 2u * 4u);  // each Link body 4 bytes shorter
    const std::string root310 = RootSection(t.doc, false);
    const std::string root253 = RootSection(t.doc, true);
    // Nine int32 and the name prefix "受講者" (a length byte and six bytes).
    EXPECT_EQ(root310.size() - root253.size(), 9u * 4u + 7u);
    EXPECT_EQ(current.size() - older.size(), 9u * 4u + 7u + 2u * 4u);

    std::string expected = WithVersion(current, 253);
    expected = Replaced(expected, root310, root253);
    expected = Replaced(expected, link310, link253);
    EXPECT_EQ(HexDump(older), HexDump(expected));
}

TEST(Version253, ARoundTripGivesTheMissingFieldsTheirValuesAndRecomputesScores) {
    TestDocument written;
    testing::MakeEveryKindMaterial(written);
    MakeScoredAnswers(written);
    written.doc.m_records.Of<LinkRecord>()[0].NewWindow = 0;
    written.host.shiftDown = true;
    const std::string bytes = SaveToBytes(written.doc);

    TestDocument read;
    read.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    read.app.m_bAnswerDetailsSave = 0;
    read.app.m_bSeigoDisp = 1;
    read.app.m_bAllCheckBox = 0;
    read.app.m_bClickAnswerRect = 1;
    ASSERT_TRUE(LoadFromBytes(read.doc, bytes).Ok());
    EXPECT_EQ(read.app.m_nDocVersion, DOC_VERSION_COMPAT);
    EXPECT_EQ(read.app.m_nTargetBrowser, BROWSER_IE);

    // What the written material becomes; everything else comes back unchanged.
    RootRecord& root = written.doc.m_records.Of<RootRecord>()[0];
    root.TargetBrowser = BROWSER_IE;
    root.ProjectType = 0;
    root.AllowRerun = 0;
    root.DisableAutoComplete = 0;
    root.UseUserNamePrefix = 0;
    root.UserNamePrefix.clear();
    root.SaveAnswerDetails = 0;
    root.ShowRightWrong = 1;
    root.AllCheckBoxes = 0;
    root.ClickAreaRectangles = 1;
    written.doc.m_records.Of<LinkRecord>()[0].NewWindow = 1;
    written.doc.m_records.Of<QuestionRecord>()[0].Score = 7 + 2;  // choice: the sum
    written.doc.m_records.Of<QuestionRecord>()[1].Score = 7;      // combo box: the best
    testing::ExpectSameContent(written.doc, read.doc);
    testing::ExpectConsistent(read.doc);

    // Saved again without Shift, it is a version 310 document with those values.
    const std::string again = SaveToBytes(read.doc);
    EXPECT_EQ(HexDump(again.substr(9, 4)), "36 01 00 00");
    EXPECT_EQ(read.app.m_nDocVersion, DOC_VERSION_CURRENT);
    TestDocument reread;
    ASSERT_TRUE(LoadFromBytes(reread.doc, again).Ok());
    testing::ExpectSameContent(written.doc, reread.doc);
}

TEST(Version253, VersionsUpTo299ReadAs253ButOnly253RecomputesScores) {
    TestDocument written;
    testing::MakeEveryKindMaterial(written);
    MakeScoredAnswers(written);
    written.host.shiftDown = true;
    const std::string bytes = SaveToBytes(written.doc);
    struct Case {
        std::int32_t version;
        int firstScore;
    };
    for (const Case& c : {Case{253, 9}, Case{254, 999}, Case{299, 999}}) {
        SCOPED_TRACE(c.version);
        TestDocument read;
        read.app.m_bSeigoDisp = 1;
        ASSERT_TRUE(LoadFromBytes(read.doc, WithVersion(bytes, c.version)).Ok());
        EXPECT_EQ(read.app.m_nDocVersion, c.version);
        EXPECT_EQ(read.doc.m_records.Of<QuestionRecord>()[0].Score, c.firstScore);
        EXPECT_EQ(read.doc.m_records.Of<RootRecord>()[0].ShowRightWrong, 1);
        EXPECT_EQ(read.doc.m_records.Of<RootRecord>()[0].SaveAnswerDetails, 0);
    }
}

TEST(Version253, PartsAndPagesOfVersion253ReadWithoutCompletionOrRecomputation) {
    TestDocument source;
    testing::MakeEmptyMaterial(source);
    ItemPosition question = testing::AddQuestionWithTwoAnswers(source, 10);
    AddWithRecord(source, 2, "link", testing::FilledLinkRecord(20));
    source.doc.m_records.Of<LinkRecord>()[0].NewWindow = 0;
    source.doc.m_records.Of<QuestionRecord>()[0].Score = 999;

    // A parts file.
    ItemNodeList parts;
    ASSERT_EQ(source.doc.CopySubtree(question, parts, false), 4);
    Archive partsOut = Archive::ToMemory();
    source.doc.WriteDocument253(partsOut, parts, true, false);
    {
        TestDocument t;
        testing::MakeEmptyMaterial(t);
        Archive in = Archive::FromMemory(partsOut.MemoryBytes());
        ASSERT_TRUE(ReadPartsArchive(t.doc, in).Ok());
        EXPECT_EQ(t.doc.m_partsItems.size(), 4u);
        EXPECT_EQ(t.doc.m_items.size(), 1u);
        EXPECT_EQ(t.doc.m_records.Of<LinkRecord>().at(0).NewWindow, 1);
        EXPECT_EQ(t.doc.m_records.Of<QuestionRecord>().at(0).Score, 999);
        testing::ExpectConsistent(t.doc);
    }
    {
        TestDocument t;
        testing::MakeEmptyMaterial(t);
        Archive in = Archive::FromMemory(WithVersion(partsOut.MemoryBytes(), 254));
        EXPECT_EQ(ReadPartsArchive(t.doc, in).status, Status::NotDocument);
        EXPECT_TRUE(t.doc.m_partsItems.empty());
    }

    // A database question page, merged into an open material.
    ItemNodeList page;
    ASSERT_EQ(source.doc.CopySubtreeWithRoot(question, page), 5);
    Archive pageOut = Archive::ToMemory();
    source.doc.WriteDocument253(pageOut, page, true, true);
    TestDocument t;
    testing::MakeEmptyMaterial(t);
    Archive in = Archive::FromMemory(pageOut.MemoryBytes());
    DocumentFileHeader header;
    ASSERT_TRUE(ReadDocumentFileHeader(in, header));
    EXPECT_EQ(header.Signature, DOCUMENT_SIGNATURE);
    EXPECT_EQ(header.Version, 253);
    t.doc.ReadDocument253(in, false, true, 7);
    ASSERT_EQ(t.doc.m_items.size(), 5u);
    EXPECT_EQ(t.At(1)->DbQuestionId, 7);
    EXPECT_EQ(t.doc.m_records.CountOfKind(ITEM_ROOT), 1u);
    EXPECT_EQ(t.doc.m_records.Of<LinkRecord>().at(0).NewWindow, 1);
    EXPECT_EQ(t.doc.m_records.Of<QuestionRecord>().at(0).Score, 999);
    testing::ExpectConsistent(t.doc);
}

TEST(Version253, ABodyCutShortIsDamagedAndLeavesNothingBehind) {
    TestDocument written;
    testing::MakeEveryKindMaterial(written);
    written.host.shiftDown = true;
    const std::string bytes = SaveToBytes(written.doc);
    for (std::size_t size : {std::size_t{13}, std::size_t{60}, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(size);
        TestDocument read;
        EXPECT_EQ(LoadFromBytes(read.doc, bytes.substr(0, size)).status, Status::Damaged);
        EXPECT_TRUE(read.doc.m_items.empty());
        testing::ExpectConsistent(read.doc);
    }
}

}  // namespace
}  // namespace kx
