// The version 310 container: the exact bytes of a new material, the header check and version
// dispatch, renumbering, round trips, parts files, merged database pages and damaged lists.
#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "docfile/container_layout.h"
#include "docfile/docfile_test_support.h"
#include "docfile/document_file.h"
#include "docfile/document_file_header.h"
#include "docfile/record_sections.h"
#include "document/doc_messages.h"
#include "document/kx_author_doc.h"

namespace kx {
namespace {

using testing::AddWithRecord;
using testing::FileBytes;
using testing::LoadFromBytes;
using testing::SaveToBytes;
using testing::TestDocument;
using Status = DocumentFileResult::Status;

/// One item entry as the container stores it.
FileBytes& Entry(FileBytes& b, int kind, int level, int running, int expanded, int named,
                 std::string_view name) {
    // Five 32-bit integers, 20 bytes, and then the length-prefixed name. This is the field order
    // that WriteItemList310 writes and ReadItemList310 expects. The builder is returned, so
    // further fields can be chained on.
    return b.I(kind).I(level).I(running).I(expanded).I(named).S(name);
}

/// Where each item entry of a version 310 file begins, and (last) where the list ends.
std::vector<std::size_t> EntryOffsets(const std::string& bytes) {
    // The probe reads the real bytes while offset is counted alongside, since only the lengths of
    // the strings vary. With the signature KXAUTHOR the first entry begins at 1 + 8 + 4 + 4 = 17:
    // length byte, text, version and item count. One length byte per string is assumed, so this
    // serves only files with short names.
    Archive probe = Archive::FromMemory(bytes);
    std::size_t offset = 1 + probe.ReadString().size() + 4 + 4;
    (void)probe.ReadInt32();
    const std::int32_t n = probe.ReadInt32();
    std::vector<std::size_t> offsets;
    for (int i = 0; i < n; ++i) {
        offsets.push_back(offset);
        for (int k = 0; k < 5; ++k) (void)probe.ReadInt32();
        // The five integers take 20 bytes and the name one length byte plus its text. An entry
        // with an empty name is therefore 21 bytes long.
        offset += 20 + 1 + probe.ReadString().size();
    }
    // In a document file this last offset is also where the current index stands, because that
    // field follows the list directly.
    offsets.push_back(offset);
    return offsets;
}

// Exactly four bytes are exchanged for four others, so the length stays the same and offsets taken
// from the unpatched file still hold. The string is taken by value, which leaves the caller's copy
// intact for the next case.
std::string Patched(std::string bytes, std::size_t offset, std::int32_t value) {
    return bytes.replace(offset, 4, FileBytes().I(value).str());
}

/// The file of a new empty material, written out field by field.
FileBytes EmptyMaterialFile() {
    FileBytes b;
    b.S("KXAUTHOR").I(310).I(1);
    // The only entry is the material itself: level 0, running index 0, not expanded, not named by
    // the user, and carrying the default name of its kind.
    Entry(b, ITEM_ROOT, 0, 0, 0, 0, ITEM_KIND_NAMES[ITEM_ROOT]);
    b.I(0).I(1);  // current index, Root count
    // The Root body: browser, line break, title style (size last), alignment, borders, status,
    // time limit, background colour and image, page effect, results, scoring, SCORM, project,
    // next material, reserved, id, time, rerun, auto complete, name prefix, repeat, displays.
    b.I(BROWSER_IE).I(1).I(0).I(0).I(0).I(0).I(0).I(0).I(0).I(0);
    b.I(0).I(0).I(0).I(0).I(0).I(0).I(0).I(0).I(0);
    b.I(0).I(0x00FFFFFF).I(0).S("");
    b.I(0).I(0).I(0).I(1).I(0).I(0).I(1).I(0);
    b.I(0).S("");
    b.I(0).S("00001").I(testing::kFixedCreationTime);
    b.I(0).I(0).I(0).S("").I(0).I(0).I(0).I(0).I(0);
    // Each section is a bare count of zero, so all of them together take 14 * 4 = 56 bytes and
    // have no bodies between them.
    b.Is(14, 0);  // fourteen empty sections
    for (const std::string& text : CKXAuthorDoc::DefaultMaterialStrings()) b.S(text);
    return b;
}

// The expected file is built from literals rather than by the writer, so a change made to writer
// and reader alike, which a round trip would not notice, still fails here.
TEST(DocumentContainer, EmptyMaterialIsThe353BytesOfTheFormat) {
    TestDocument t;
    testing::MakeEmptyMaterial(t);
    const std::string bytes = SaveToBytes(t.doc);
    EXPECT_EQ(bytes.size(), 353u);
    EXPECT_EQ(HexDump(bytes), HexDump(EmptyMaterialFile().str()));
    // One length byte, eight characters and the version make 13 bytes. 310 is 0x136, stored with
    // the low byte first as 36 01 00 00. Other tests rely on this 13 when they cut off the header.
    EXPECT_EQ(HexDump(bytes.substr(0, 13)), "08 4B 58 41 55 54 48 4F 52 36 01 00 00");
    EXPECT_EQ(t.app.m_nDocVersion, DOC_VERSION_CURRENT);

    // The document's own builder of new materials gives the same file, once its creation time
    // is fixed (the window colour of the test host is white, the first content id 1).
    TestDocument built;
    ASSERT_EQ(built.doc.BuildEmptyMaterial(), 0);
    // The builder's creation time differs from run to run, so it is overwritten before the byte
    // comparison. The strings are set to the defaults as well, which leaves the item list and the
    // rest of the Root record as what is compared.
    built.doc.m_records.Of<RootRecord>()[0].CreationTime = testing::kFixedCreationTime;
    built.doc.m_materialStrings = CKXAuthorDoc::DefaultMaterialStrings();
    EXPECT_EQ(HexDump(SaveToBytes(built.doc)), HexDump(EmptyMaterialFile().str()));
}

TEST(DocumentContainer, LoadingSetsTheFileVersionTargetBrowserAndStrings) {
    TestDocument written;
    testing::MakeEveryKindMaterial(written);
    TestDocument read;
    // A value other than the expected one is put in first, so that the check below can only hold
    // if loading really sets the version.
    read.app.m_nDocVersion = 253;
    ASSERT_TRUE(LoadFromBytes(read.doc, SaveToBytes(written.doc)).Ok());
    EXPECT_EQ(read.app.m_nDocVersion, DOC_VERSION_CURRENT);
    EXPECT_EQ(read.app.m_nTargetBrowser, BROWSER_NETSCAPE);
    EXPECT_EQ(read.doc.m_materialStrings, written.doc.m_materialStrings);
    testing::ExpectConsistent(read.doc);
    // KxaFile records are never stored: the node reads back with the zero record.
    EXPECT_EQ(read.doc.m_records.Of<KxaFileRecord>().at(0), KxaFileRecord{});
}

TEST(DocumentContainer, HeaderAndVersionDecideWhatIsRead) {
    const std::string good = EmptyMaterialFile().str();
    // The first 13 bytes of a good file, signature and version, are replaced and the body is kept.
    // Any difference in the outcome then comes from the version alone.
    auto withVersion = [&](std::int32_t version) {
        return FileBytes().S("KXAUTHOR").I(version).Raw(good.substr(13)).str();
    };
    struct Case {
        const char* what;
        std::string bytes;
        Status status;
        bool untouched;  // the document keeps what it held
    };
    // The cases fall into two groups. A signature or version that cannot be accepted as a header
    // leaves the document untouched; "no version" keeps 11 of the 13 header bytes, so only two
    // bytes of the number are there. Once a header has been read, the old content is given up,
    // even when the version is then refused, as with 311.
    const Case cases[] = {
        {"empty file", "", Status::NotDocument, true},
        {"signature cut short", "\x08KXAU", Status::NotDocument, true},
        {"no version", FileBytes().S("KXAUTHOR").I(310).str().substr(0, 11), Status::NotDocument, true},
        {"other signature", FileBytes().S("KXAUTHOX").I(310).Raw(good.substr(13)).str(),
         Status::NotDocument, true},
        {"lower-case signature", FileBytes().S("kxauthor").I(310).str(), Status::NotDocument, true},
        {"parts signature", FileBytes().S("KXAUTHOR_PARTS").I(310).str(), Status::NotDocument, true},
        {"version 311", withVersion(311), Status::NotDocument, false},
        {"version 211 over a body of 310", withVersion(211), Status::Damaged, false},
        {"version 106", withVersion(106), Status::OldVersion, false},
        {"negative version", withVersion(-1), Status::OldVersion, false},
        {"version 310", withVersion(310), Status::Ok, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDocument t;
        testing::MakeEveryKindMaterial(t);
        // The current item is set so that there is a position into the old list. It must either
        // survive with that list or be cleared along with it, never point into a list that was
        // emptied.
        t.doc.m_posCurrentItem = t.At(2);
        const DocumentFileResult result = LoadFromBytes(t.doc, c.bytes);
        EXPECT_EQ(result.status, c.status);
        // The same status and message serve both a foreign signature and a version that is too
        // new, although only the first leaves the document as it was.
        if (c.status == Status::NotDocument) {
            EXPECT_EQ(result.messageId, IDS_NOT_A_DOCUMENT);
            EXPECT_EQ(result.message, MSG_NOT_A_DOCUMENT);
        }
        if (c.status == Status::OldVersion) {
            EXPECT_EQ(result.messageId, IDS_OLD_DOCUMENT);
            EXPECT_EQ(result.message, MSG_OLD_DOCUMENT);
        }
        if (c.untouched) {
            EXPECT_EQ(t.doc.m_items.size(), 18u);
            EXPECT_TRUE(t.doc.m_posCurrentItem == t.At(2));
        } else if (c.status != Status::Ok) {
            // Refused after the header: emptied, with no position left into the old list.
            EXPECT_TRUE(t.doc.m_items.empty());
            EXPECT_EQ(t.doc.m_records.CountOfKind(ITEM_ANSWER), 0u);
            EXPECT_TRUE(t.doc.m_posCurrentItem.IsNull());
        }
        // Whether the load succeeded, was refused early or was refused late, the lists, records
        // and counters must agree with each other.
        testing::ExpectConsistent(t.doc);
    }
}

// The messages are compared as bytes, so the check doesn't depend on how the source text is
// encoded or on a locale.
TEST(DocumentContainer, MessagesHoldTheirCp932Bytes) {
    EXPECT_EQ(HexDump(MSG_NOT_A_DOCUMENT),
              "4B 65 78 6F 6D 69 6E 64 20 41 75 74 68 6F 72 20 82 CC 83 68 83 4C 83 85 83 81 83 93 "
              "83 67 82 C5 82 C8 82 A2 82 A9 81 41 8F E3 88 CA 83 6F 81 5B 83 57 83 87 83 93 82 C5 "
              "8D EC 90 AC 82 B3 82 EA 82 BD 83 68 83 4C 83 85 83 81 83 93 83 67 82 C5 82 B7 81 42");
    EXPECT_EQ(HexDump(MSG_OLD_DOCUMENT),
              "8C C3 82 A2 20 4B 65 78 6F 6D 69 6E 64 20 41 75 74 68 6F 72 20 82 CC 83 68 83 4C 83 "
              "85 83 81 83 93 83 67 82 C5 82 B7 81 42 0A 56 65 72 73 69 6F 6E 20 31 2E 31 30 20 82 "
              "C5 83 74 83 40 83 43 83 8B 82 F0 8D 58 90 56 82 B5 82 C4 82 AD 82 BE 82 B3 82 A2 81 42");
}

TEST(DocumentContainer, SavingRenumbersRecordsDenselyInListOrderAndDropsUnusedOnes) {
    TestDocument t;
    testing::MakeEmptyMaterial(t);
    // Seven Question records no node uses, then the first Question of the list at position 7.
    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(t.doc.AppendQuestionRecord(testing::FilledQuestionRecord(i)), 0);
        // The counter is raised by hand to stay level with the store. Without this the next node
        // would get index 0 and share a record with the unused ones.
        ++t.doc.m_nNextRecordIndex[ITEM_QUESTION];
    }
    AddWithRecord(t, 1, "q7", testing::FilledQuestionRecord(70));
    AddWithRecord(t, 1, "q8", testing::FilledQuestionRecord(80));
    // Confirms the starting point: the nodes refer to records 7 and 8, and nothing refers to 0 to
    // 6.
    ASSERT_EQ(t.At(1)->RecordIndex, 7);

    TestDocument read;
    ASSERT_TRUE(LoadFromBytes(read.doc, SaveToBytes(t.doc)).Ok());
    ASSERT_EQ(read.doc.m_items.size(), 3u);
    // The writer numbers each entry by a running count per kind and writes only the records its
    // nodes refer to. Positions 7 and 8 thus come back as 0 and 1, and the seven unused records
    // are absent from the file.
    EXPECT_EQ(read.At(1)->RecordIndex, 0);
    EXPECT_EQ(read.At(2)->RecordIndex, 1);
    ASSERT_EQ(read.doc.m_records.CountOfKind(ITEM_QUESTION), 2u);
    EXPECT_EQ(read.doc.m_records.Of<QuestionRecord>()[0], testing::FilledQuestionRecord(70));
    EXPECT_EQ(read.doc.m_records.Of<QuestionRecord>()[1], testing::FilledQuestionRecord(80));
    EXPECT_EQ(read.doc.m_nNextRecordIndex[ITEM_QUESTION], 2);
}

TEST(DocumentContainer, EverySectionHasTheSameBodiesFromAListAsFromGatheredPositions) {
    // The container gathers the record positions of all kinds in one walk and hands them to
    // writersAt; the list writers (which other code calls) must give the same section.
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    // Both layouts are covered, because each has its own table of list writers and position
    // writers.
    const std::pair<const char*, const ContainerLayout*> layouts[] = {{"310", &Layout310()},
                                                                      {"253", &Layout253()}};
    for (const auto& [version, layout] : layouts) {
        for (int slot = kFirstSectionSlot; slot < kSectionEndSlot; ++slot) {
            SCOPED_TRACE(std::string(version) + " slot " + std::to_string(slot));
            const int kind = KIND_BY_CONTAINER_SLOT[slot];
            Archive fromList = Archive::ToMemory();
            (t.doc.*layout->writers[slot])(fromList, t.doc.m_items, false);
            Archive fromPositions = Archive::ToMemory();
            // The container writer falls back to the list writer when this entry is null. A
            // missing entry would go unnoticed in a saved file, so it is checked here.
            ASSERT_NE(layout->writersAt[slot], nullptr);
            layout->writersAt[slot](t.doc, fromPositions, RecordPositionsOfKind(t.doc.m_items, kind), false);
            // Two empty sections would compare equal and prove nothing. This also requires the
            // material to hold at least one item of every section's kind.
            EXPECT_FALSE(fromList.MemoryBytes().empty());
            EXPECT_EQ(fromPositions.MemoryBytes(), fromList.MemoryBytes());
        }
    }
}

TEST(DocumentContainer, RoundTripOfEveryKindGivesEqualNodesAndRecords) {
    TestDocument written;
    testing::MakeEveryKindMaterial(written);
    const std::string first = SaveToBytes(written.doc);
    TestDocument read;
    ASSERT_TRUE(LoadFromBytes(read.doc, first).Ok());
    testing::ExpectSameContent(written.doc, read.doc);
    // These fields are not in the file. A full load passes -1 as the question id, so even Question
    // nodes get -1, and the change flag starts at 0.
    for (const ItemNode& node : read.doc.m_items) {
        EXPECT_EQ(node.DbQuestionId, -1);
        EXPECT_EQ(node.QuestionChanged, 0);
        EXPECT_EQ(node.TreeItem, nullptr);
    }
    // Loaded, nothing changes on the next save.
    EXPECT_EQ(HexDump(SaveToBytes(read.doc)), HexDump(first));
}

TEST(DocumentContainer, CurrentItemIsStoredByPositionAndReadAsTheSelectIndex) {
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    // The position is written as the item's place in the list, here 5. After loading it is found
    // in m_nSelectIndex.
    t.doc.m_posCurrentItem = t.At(5);
    TestDocument read;
    ASSERT_TRUE(LoadFromBytes(read.doc, SaveToBytes(t.doc)).Ok());
    EXPECT_EQ(read.doc.m_nSelectIndex, 5);

    // An index outside the list selects the first item.
    const std::string bytes = SaveToBytes(t.doc);
    const std::size_t currentIndexAt = EntryOffsets(bytes).back();
    // With 18 items the valid indexes are 0 to 17, so 18 is the first one outside. A bad index
    // doesn't make the load fail, since the material itself is complete; it falls back to 0.
    for (std::int32_t stored : {18, 1000, -1}) {
        SCOPED_TRACE(stored);
        TestDocument again;
        ASSERT_TRUE(LoadFromBytes(again.doc, Patched(bytes, currentIndexAt, stored)).Ok());
        EXPECT_EQ(again.doc.m_nSelectIndex, 0);
    }
}

// The order of sections comes from the slot table and not from the order of the items, so the Hint
// is put first in the list to tell the two apart.
TEST(DocumentContainer, SectionsFollowTheContainerSlotsWithSoundBeforeHint) {
    TestDocument t;
    testing::MakeEmptyMaterial(t);
    const SoundRecord sound = testing::FilledSoundRecord(1);
    const HintRecord hint = testing::FilledHintRecord(2);
    AddWithRecord(t, 1, "h", hint);  // the Hint first in the list
    AddWithRecord(t, 1, "s", sound);
    const std::string bytes = SaveToBytes(t.doc);

    // The record writers give the bodies alone. The count before each body is written by the
    // container, which is why the expected bytes add it separately.
    auto section = [&](auto write) {
        Archive ar = Archive::ToMemory();
        (t.doc.*write)(ar, t.doc.m_items, false);
        return ar.MemoryBytes();
    };
    const std::string soundBody = section(&CKXAuthorDoc::WriteSoundRecords310);
    const std::string hintBody = section(&CKXAuthorDoc::WriteHintRecords310);
    FileBytes sections;
    // Seven empty sections stand before Sound and five after Hint: 7 + 2 + 5 = 14. Finding this
    // whole run of bytes fixes both places at once.
    sections.Is(7, 0).I(1).Raw(soundBody).I(1).Raw(hintBody).Is(5, 0);
    EXPECT_NE(bytes.find(sections.str()), std::string::npos);
}

TEST(DocumentContainer, PartsFileHoldsTheSubtreeAloneAndFillsOnlyThePartsList) {
    TestDocument source;
    testing::MakeEmptyMaterial(source);
    ItemPosition question = testing::AddQuestionWithTwoAnswers(source, 10);
    ItemNodeList parts;
    // The count covers the Question and its two Answers.
    ASSERT_EQ(source.doc.CopySubtree(question, parts, false), 3);
    Archive out = Archive::ToMemory();
    source.doc.WriteDocument310(out, parts, true, false);
    const std::string bytes = out.MemoryBytes();

    // Signature, version, N = 3, the three entries, then at once the Unit section: no current
    // index, no Root count, no Root body, and no strings at the end.
    Archive probe = Archive::FromMemory(bytes);
    // With bParts set and bForDB clear the writer chooses the parts signature and leaves out
    // everything that belongs to the whole material.
    EXPECT_EQ(probe.ReadString(), "KXAUTHOR_PARTS");
    EXPECT_EQ(probe.ReadInt32(), 310);
    EXPECT_EQ(probe.ReadInt32(), 3);
    FileBytes entries;
    Entry(entries, ITEM_QUESTION, 1, 0, 0, 0, "q");
    Entry(entries, ITEM_ANSWER, 2, 0, 0, 0, "a1");
    // The running index counts per kind, so the second Answer has 1 while the Question before them
    // has 0.
    Entry(entries, ITEM_ANSWER, 2, 1, 0, 0, "a2");
    // The list begins at 1 + 14 + 4 + 4 = 23, six bytes later than in a document file because the
    // signature is six characters longer.
    EXPECT_EQ(HexDump(bytes.substr(23, entries.size())), HexDump(entries.str()));
    Archive sections = Archive::ToMemory();
    source.doc.WriteQuestionRecords310(sections, parts, false);
    FileBytes rest;
    // In slot order: no Unit, one Question with its body, no Comment, no Sentence, then two
    // Answers. That is five sections, so nine empty ones remain after the Answer bodies.
    rest.I(0).I(1).Raw(sections.MemoryBytes()).I(0).I(0).I(2);
    Archive answers = Archive::ToMemory();
    source.doc.WriteAnswerRecords310(answers, parts, false);
    rest.Raw(answers.MemoryBytes()).Is(9, 0);
    EXPECT_EQ(HexDump(bytes.substr(23 + entries.size())), HexDump(rest.str()));

    // Read into a material that already has a Question: the nodes go to the parts list with
    // indexes after the material's own records.
    TestDocument target;
    testing::MakeEmptyMaterial(target);
    testing::AddQuestionWithTwoAnswers(target, 50);
    target.doc.m_nSelectIndex = 2;
    const ItemNodeList itemsBefore = target.doc.m_items;
    Archive in = Archive::FromMemory(bytes);
    ASSERT_TRUE(ReadPartsArchive(target.doc, in).Ok());
    EXPECT_EQ(target.doc.m_items, itemsBefore);
    EXPECT_EQ(target.doc.m_nSelectIndex, 2);
    ASSERT_EQ(target.doc.m_partsItems.size(), 3u);
    auto node = target.doc.m_partsItems.begin();
    // The material already uses Question record 0 and Answer records 0 and 1. The nodes read
    // therefore continue with Question 1 and Answers 2 and 3, and the records are appended in the
    // same order.
    EXPECT_EQ(node->RecordIndex, 1);
    EXPECT_EQ(node->DbQuestionId, -1);
    EXPECT_EQ((++node)->RecordIndex, 2);
    EXPECT_EQ((++node)->RecordIndex, 3);
    EXPECT_EQ(target.doc.m_records.Of<AnswerRecord>()[3], testing::FilledAnswerRecord(12));
    EXPECT_EQ(target.doc.m_records.CountOfKind(ITEM_ROOT), 1u);
    testing::ExpectConsistent(target.doc);

    // A document file is no parts file.
    Archive document = Archive::FromMemory(SaveToBytes(source.doc));
    // The two kinds of file are told apart by their signature, so a document is turned away before
    // its list is read.
    EXPECT_EQ(ReadPartsArchive(target.doc, document).status, Status::NotDocument);
}

TEST(DocumentContainer, MergedPageGivesQuestionsTheDatabaseIdAndAddsNoMaterial) {
    TestDocument source;
    testing::MakeEmptyMaterial(source);
    // A Root record unlike that of the open material makes it visible if the page's settings were
    // taken over by mistake.
    source.doc.m_records.Of<RootRecord>()[0] = testing::FilledRootRecord(9);
    ItemPosition question = testing::AddQuestionWithTwoAnswers(source, 20);
    ItemNodeList page;
    // The material's entry is copied in front of the three nodes, since a page file must begin
    // with it just as a document does.
    ASSERT_EQ(source.doc.CopySubtreeWithRoot(question, page), 4);
    Archive out = Archive::ToMemory();
    // Setting bForDB overrides the parts form: the page gets the document signature, a current
    // index, a Root record and the material strings.
    source.doc.WriteDocument310(out, page, true, true);

    TestDocument open;
    testing::MakeEveryKindMaterial(open);
    open.doc.m_nSelectIndex = 4;
    const RootRecord rootBefore = open.doc.m_records.Of<RootRecord>()[0];
    const auto stringsBefore = open.doc.m_materialStrings;
    const std::size_t answersBefore = open.doc.m_records.CountOfKind(ITEM_ANSWER);
    Archive in = Archive::FromMemory(out.MemoryBytes());
    DocumentFileHeader header;
    // The header must be read first, because ReadDocument310 begins at the item count.
    ASSERT_TRUE(ReadDocumentFileHeader(in, header));
    ASSERT_TRUE(CKXAuthorDoc::IsPageFileSignature(header.Signature));
    ASSERT_EQ(header.Version, 310);
    open.doc.ReadDocument310(in, false, true, 42);

    // The page has four entries, but its material entry is skipped before it takes a record index,
    // so only three nodes are added behind the existing 18.
    ASSERT_EQ(open.doc.m_items.size(), 18u + 3u);
    auto node = std::next(open.doc.m_items.begin(), 18);
    EXPECT_EQ(node->Kind, ITEM_QUESTION);
    // The id passed in goes to Question nodes only; the Answers under them get -1.
    EXPECT_EQ(node->DbQuestionId, 42);
    // Records 0 and 1 belong to the two Questions already open, so the merged one takes 2.
    EXPECT_EQ(node->RecordIndex, 2);
    EXPECT_EQ((++node)->DbQuestionId, -1);
    EXPECT_EQ(node->RecordIndex, static_cast<int>(answersBefore));
    EXPECT_EQ(open.doc.CountItemsOfKind(ITEM_ROOT), 1);
    EXPECT_EQ(open.doc.m_records.CountOfKind(ITEM_ROOT), 1u);
    // The page's Root record, strings and current index have to be read to get past them in the
    // file, but their values must not reach the open material.
    EXPECT_EQ(open.doc.m_records.Of<RootRecord>()[0], rootBefore);
    EXPECT_EQ(open.doc.m_materialStrings, stringsBefore);
    EXPECT_EQ(open.doc.m_nSelectIndex, 4);
    EXPECT_EQ(open.doc.m_records.Of<AnswerRecord>().back().Points, testing::FilledAnswerRecord(22).Points);
    testing::ExpectConsistent(open.doc);
}

/// A file of the every-kind material whose item list or sections were changed by edit.
template <class Edit>
std::string EditedList(Edit edit) {
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    edit(t);
    Archive ar = Archive::ToMemory();
    t.doc.SaveVersion310(ar);
    return ar.MemoryBytes();
}

TEST(DocumentContainer, DamagedListsAreRefusedAndLeaveNothingBehind) {
    TestDocument material;
    testing::MakeEveryKindMaterial(material);
    const std::string good = SaveToBytes(material.doc);
    const std::vector<std::size_t> entries = EntryOffsets(good);
    // The last offset is the end of the list, so the last entry is the one before it.
    const std::size_t lastEntry = entries[entries.size() - 2];  // the second Question's Answer
    FileBytes noMaterialSettings;
    noMaterialSettings.S("KXAUTHOR").I(310).I(1);
    // A well-formed file in every other respect: one material entry, current index 0, Root count
    // 0, fourteen empty sections and six empty strings. Only the missing Root record can be the
    // reason for refusal.
    Entry(noMaterialSettings, ITEM_ROOT, 0, 0, 0, 0, "r").I(0).I(0).Is(14, 0).Ss(6, "");
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The kind is the first field of an entry and the level follows four bytes later. Turning the
    // last Answer into a Hint leaves one Answer record too many, which is allowed, but one Hint
    // record too few, which is not. The Unit count of the empty file stands at 353 - 74 - 56 =
    // 223.
    const Case cases[] = {
        {"kind 16", Patched(good, entries[1], 16)},
        {"kind -1", Patched(good, entries[1], -1)},
        {"a second Root", Patched(good, entries[1], ITEM_ROOT)},
        {"no Root first", Patched(good, entries[0], ITEM_UNIT)},
        {"Root below the top", Patched(good, entries[0] + 4, 1)},
        {"no entries", FileBytes().S("KXAUTHOR").I(310).I(0).Raw(good.substr(entries.back())).str()},
        {"Root count 0", noMaterialSettings.str()},
        {"fewer Hint records than Hints", Patched(good, lastEntry, ITEM_HINT)},
        // In a new material the Unit count stands before 13 more counts and 74 bytes of strings.
        {"negative section count", Patched(EmptyMaterialFile().str(), 353 - 74 - 14 * 4, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDocument t;
        const DocumentFileResult result = LoadFromBytes(t.doc, c.bytes);
        EXPECT_EQ(result.status, Status::Damaged);
        EXPECT_EQ(result.message, MSG_FILE_DAMAGED);
        // This text comes from Refuse, so the file was turned down by one of the format checks and
        // not merely because the bytes ran out.
        EXPECT_NE(result.detail.find("bad format"), std::string::npos) << result.detail;
        EXPECT_TRUE(t.doc.m_items.empty());
        EXPECT_EQ(t.doc.m_records.CountOfKind(ITEM_ROOT), 0u);
        testing::ExpectConsistent(t.doc);
    }
}

TEST(DocumentContainer, DamagedPartsAndPagesLeaveTheOpenMaterialAsItWas) {
    TestDocument source;
    testing::MakeEmptyMaterial(source);
    ItemPosition question = testing::AddQuestionWithTwoAnswers(source, 30);
    ItemNodeList subtree;
    ASSERT_EQ(source.doc.CopySubtree(question, subtree, false), 3);
    ItemNodeList withRoot;
    ASSERT_EQ(source.doc.CopySubtreeWithRoot(question, withRoot), 4);
    // Both forms are written with bParts set; forDb alone decides between a parts file and a
    // database page.
    auto write = [&](const ItemNodeList& list, bool forDb) {
        Archive ar = Archive::ToMemory();
        source.doc.WriteDocument310(ar, list, true, forDb);
        return ar.MemoryBytes();
    };
    const std::string parts = write(subtree, false);
    const std::string page = write(withRoot, true);
    std::string partsWithRoot = write(withRoot, true);
    // The nine bytes of the document signature, length included, give way to the longer parts
    // signature. The reader then takes the list as that of a parts file and meets a Root entry,
    // which it refuses.
    partsWithRoot.replace(0, 9, FileBytes().S("KXAUTHOR_PARTS").str());

    struct Case {
        const char* what;
        std::string bytes;
        bool merge;
    };
    // The nine empty sections at the end of the parts file take 36 bytes, so cutting 100 reaches
    // 64 bytes into the Answer body. The page loses part of its last string, when all nodes and
    // records have already been added. At 17 stands the kind of the page's first entry.
    const Case cases[] = {
        {"parts file cut in its last Answer", parts.substr(0, parts.size() - 100), false},
        {"parts file holding the material", partsWithRoot, false},
        {"page cut in its strings", page.substr(0, page.size() - 3), true},
        {"page whose first entry is a Question", Patched(page, 17, ITEM_QUESTION), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDocument open;
        testing::MakeEveryKindMaterial(open);
        const ItemNodeList itemsBefore = open.doc.m_items;
        const std::size_t answersBefore = open.doc.m_records.CountOfKind(ITEM_ANSWER);
        const auto countersBefore = open.doc.m_nNextRecordIndex;
        Archive ar = Archive::FromMemory(c.bytes);
        if (c.merge) {
            DocumentFileHeader header;
            ASSERT_TRUE(ReadDocumentFileHeader(ar, header));
            // Called directly, the reader reports damage by throwing. ReadPartsArchive turns the
            // same failure into a status.
            EXPECT_THROW(open.doc.ReadDocument310(ar, false, true, 7), ArchiveError);
        } else {
            EXPECT_EQ(ReadPartsArchive(open.doc, ar).status, Status::Damaged);
        }
        EXPECT_EQ(open.doc.m_items, itemsBefore);
        EXPECT_TRUE(open.doc.m_partsItems.empty());
        EXPECT_EQ(open.doc.m_records.CountOfKind(ITEM_ANSWER), answersBefore);
        // The counters must go back together with the records. Left too high, they would give the
        // next new item an index beyond the end of its store.
        EXPECT_EQ(open.doc.m_nNextRecordIndex, countersBefore);
    }
}

TEST(DocumentContainer, ExtraRecordsBelongToNoNodeAndNewItemsStayInStep) {
    // A file whose Line section holds one record more than the Line items.
    TestDocument t;
    testing::MakeEmptyMaterial(t);
    AddWithRecord(t, 1, "", LineRecord{.Count = 3});
    std::string bytes = SaveToBytes(t.doc);
    // A Line section with one record is its count followed by the single number of the record,
    // here 1 and 3.
    const std::string lineSection = FileBytes().I(1).I(3).str();
    const std::size_t at = bytes.find(lineSection);
    ASSERT_NE(at, std::string::npos);
    // The count becomes 2 and a second record with the value 4 is inserted, while the item list
    // still has one Line.
    bytes.replace(at, lineSection.size(), FileBytes().I(2).I(3).I(4).str());

    TestDocument read;
    ASSERT_TRUE(LoadFromBytes(read.doc, bytes).Ok());
    EXPECT_EQ(read.doc.m_records.CountOfKind(ITEM_LINE), 2u);
    // Reading the one node moves the counter only to 1. It is then raised to the size of the
    // store, or the next Line would be tied to the surplus record.
    EXPECT_EQ(read.doc.m_nNextRecordIndex[ITEM_LINE], 2);  // the next Line gets a record of its own
    testing::ExpectConsistent(read.doc);
}

TEST(DocumentContainer, TextsLongerThanTheirFieldsAreCutOnACharacterBoundary) {
    TestDocument t;
    testing::MakeEmptyMaterial(t);
    LinkRecord link{};
    link.Text = "t";
    link.Url = "u";
    AddWithRecord(t, 1, "", link);
    std::string bytes = SaveToBytes(t.doc);
    // A name of 254 ASCII bytes and one two-byte character, and a URL of 300 bytes.
    const std::string kana = Cp932Literal(u8"あ");
    // The name is 256 bytes long, with the two-byte character in the last two places.
    const std::string longName = std::string(254, 'n') + kana;
    const std::string longUrl(300, 'u');
    // The search includes the length prefix, so it matches a whole stored string and not a letter
    // inside another one. The replacement brings its own prefix, suited to the new length.
    auto replaceString = [&](std::string_view from, std::string_view to) {
        const std::string old = FileBytes().S(from).str();
        const std::size_t at = bytes.find(old);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, old.size(), FileBytes().S(to).str());
    };
    replaceString(ITEM_KIND_NAMES[ITEM_ROOT], longName);
    replaceString("u", longUrl);

    TestDocument read;
    ASSERT_TRUE(LoadFromBytes(read.doc, bytes).Ok());
    // Keeping 255 bytes would leave half of the last character, so the cut falls before it, at
    // 254. The URL is plain ASCII and is cut at 259.
    EXPECT_EQ(read.doc.m_items.front().Name.str(), std::string(254, 'n'));
    EXPECT_EQ(read.doc.m_records.Of<LinkRecord>()[0].Url.str(), std::string(259, 'u'));
}

}  // namespace
}  // namespace kx
