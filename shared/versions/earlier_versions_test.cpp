// Opening documents of the earlier versions: which generation reads which version, every record
// of a material through each layout with the values the layout lacks, the answer comments of
// versions 212 to 251, parts and database pages, damaged files, and saving what was read.
#include <gtest/gtest.h>

#include <string>

#include "archive/archive.h"
#include "docfile/docfile_test_support.h"
#include "docfile/document_file.h"
#include "docfile/document_file_header.h"
#include "document/doc_messages.h"
#include "document/kx_author_doc.h"
#include "versions/earlier_versions.h"
#include "versions/versions_test_support.h"

namespace kx {
namespace {

using testing::AddWithRecord;
using testing::EarlierFile;
using testing::EarlierLayout;
using testing::FileBytes;
using testing::LoadFromBytes;
using testing::TestDocument;
using Status = DocumentFileResult::Status;

/// The answer display settings of the application, unlike the every-kind material's.
void SetAnswerDisplaySettings(CKXAuthorApp& app) {
    // These values must agree with the ones MakeExpected writes into the Root for versions below
    // 300: 0, 1, 0 and 0 in the same order.
    app.m_bAnswerDetailsSave = 0;
    app.m_bSeigoDisp = 1;
    app.m_bAllCheckBox = 0;
    app.m_bClickAnswerRect = 0;
}

/// The every-kind material with the first Answer's comment for candidate 2 left empty.
void MakeMaterial(TestDocument& t) {
    testing::MakeEveryKindMaterial(t);
    // An empty text is the edge case of the 212 layout, which stores one text per candidate: it
    // must come back as a comment with no elements, where a filled one has a single element.
    t.doc.m_records.Of<AnswerRecord>()[0].CommentHtml[2].clear();
}

/// What opening a file of layout and version made from MakeMaterial must give.
void MakeExpected(TestDocument& t, EarlierLayout layout, std::int32_t version) {
    // Starts from the full material and then changes it step by step to what opening gives: first
    // the values the layout lacks, then the scores, then the answer displays. Each step overwrites
    // what the source had, so the order matters wherever two of them touch the same record.
    MakeMaterial(t);
    testing::ApplyEarlierDefaults(t.doc, layout);
    if (version <= DOC_VERSION_COMPAT) t.doc.RecalcQuestionScores();
    // Files below 300 do not supply the answer displays, so the opened Root takes the
    // application's settings. Version 252 thus expects 0, 1, 0, 0, while version 300 keeps the
    // values of the material.
    if (version < 300) {
        RootRecord& root = t.doc.m_records.Of<RootRecord>()[0];
        root.SaveAnswerDetails = 0;
        root.ShowRightWrong = 1;
        root.AllCheckBoxes = 0;
        root.ClickAreaRectangles = 0;
    }
}

/// The bytes after the header of a file, in an archive standing there.
Archive AfterHeader(const std::string& bytes) {
    // Reading the header is what moves the archive to the place where a body reader must start.
    // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    Archive ar = Archive::FromMemory(bytes);
    DocumentFileHeader header;
    EXPECT_TRUE(ReadDocumentFileHeader(ar, header));
    return ar;
}

// The three lookups follow different rules, so the table holds a separate answer for each. Version
// 213 has a generation and a parts reader but no page reader, since pages are merged only for the
// first version of a generation. Version 301 has a generation alone, since from 252 on the parts
// reader too is bound to the first version. Version 107 has a parts reader although its own
// generation has no body reader, because it borrows that of 205.
TEST(EarlierVersions, EachVersionFindsTheGenerationOfItsRange) {
    const struct {
        std::int32_t version;
        std::int32_t generation;  // 0: none
        bool parts;               // a parts file of the version is read
        bool page;                // a database page of the version is merged
    } cases[] = {
        {106, 0, false, false},   {107, 107, true, false},  {199, 107, true, false},
        {200, 200, true, false},  {203, 200, true, false},  {204, 204, true, false},
        {205, 205, true, false},  {209, 205, true, false},  {210, 210, true, false},
        {211, 211, true, false},  {212, 212, true, true},   {213, 212, true, false},
        {251, 212, true, false},  {252, 252, true, true},
        {253, 0, false, false}, {299, 0, false, false},  {300, 300, true, true},
        {301, 300, false, false}, {302, 302, true, true},   {304, 302, false, false},
        {305, 305, true, true},   {309, 305, false, false}, {310, 0, false, false},
        {311, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        const EarlierGeneration* generation = FindEarlierGeneration(c.version);
        // No generation counts as 0, so one comparison covers both a missing row and a wrong one.
        EXPECT_EQ(generation != nullptr ? generation->firstVersion : 0, c.generation);
        EXPECT_EQ(EarlierPartsReader(c.version) != nullptr, c.parts);
        EXPECT_EQ(EarlierPageReader(c.version) != nullptr, c.page);
    }
}

// Each range is opened at both of its ends, such as 305 and 309, so a wrong limit in the table
// shows as well as a wrong record reader.
TEST(EarlierVersions, EveryLayoutOpensTheMaterialWithTheValuesItLacks) {
    const struct {
        EarlierLayout layout;
        std::int32_t version;
    } cases[] = {
        {EarlierLayout::V212, 212}, {EarlierLayout::V212, 251}, {EarlierLayout::V252, 252},
        {EarlierLayout::V300, 300}, {EarlierLayout::V300, 301}, {EarlierLayout::V302, 302},
        {EarlierLayout::V302, 304}, {EarlierLayout::V305, 305}, {EarlierLayout::V305, 309},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        TestDocument source;
        MakeMaterial(source);
        // The current item is stored with the material; it must come back as index 4 below.
        source.doc.m_posCurrentItem = source.At(4);
        const std::string bytes = EarlierFile(source.doc, c.layout, c.version);

        TestDocument opened;
        SetAnswerDisplaySettings(opened.app);
        // Begins with another browser, so that Internet Explorer at the end can only have been set
        // by the opening.
        opened.app.m_nTargetBrowser = BROWSER_NETSCAPE;
        const DocumentFileResult result = LoadFromBytes(opened.doc, bytes);
        ASSERT_TRUE(result.Ok()) << result.detail;

        TestDocument expected;
        // Built anew for each case instead of from the source, so a change made to the source
        // while it is written cannot hide in the comparison.
        MakeExpected(expected, c.layout, c.version);
        testing::ExpectSameContent(expected.doc, opened.doc);
        testing::ExpectConsistent(opened.doc);
        EXPECT_EQ(opened.doc.m_nSelectIndex, 4);
        EXPECT_EQ(opened.app.m_nDocVersion, c.version);
        EXPECT_EQ(opened.app.m_nTargetBrowser, BROWSER_IE);
    }
}

// Follows the single comment text of a candidate into the arrays of comment elements. A filled
// text becomes one text element at index 0 and stays in CommentHtml as well; an empty one leaves
// the count at 0.
TEST(EarlierVersions, Version212CommentTextsBecomeCommentsOfOneTextPart) {
    TestDocument source;
    testing::MakeEmptyMaterial(source);
    AddWithRecord(source, 1, "q", QuestionRecord{});
    AnswerRecord answer{};
    answer.CommentHtml[0] = Cp932Literal(u8"正解です");
    answer.CommentHtml[1] = "img\\ok.gif";  // looks like a path, stays a text
    // Both are set to 0 in the source because the checks at the end expect 1: a 1 there shows that
    // the reader gave the value.
    answer.MatchExact = 0;
    answer.CommentsFromFirstAnswer = 0;
    AddWithRecord(source, 2, "", answer);
    const std::string bytes = EarlierFile(source.doc, EarlierLayout::V212, 230);

    TestDocument opened;
    ASSERT_TRUE(LoadFromBytes(opened.doc, bytes, "/tmp/kx_no_such_folder/a.kxa").Ok());
    const AnswerRecord& read = opened.doc.m_records.Of<AnswerRecord>().at(0);
    // Only candidates 0 and 1 have a comment, so the other eight must report no elements.
    const std::int32_t counts[ANSWER_CANDIDATE_SLOTS] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) {
        SCOPED_TRACE("candidate " + std::to_string(i));
        EXPECT_EQ(read.CommentElementCount[i], counts[i]);
        EXPECT_EQ(read.CommentHtml[i], answer.CommentHtml[i]);
        // Holds for the empty candidates too, where both sides are empty.
        EXPECT_EQ(read.CommentTexts[i][0], answer.CommentHtml[i]);
        for (int e = 0; e < COMMENT_ELEMENT_SLOTS; ++e) {
            // Slots beyond the element count are checked as well: they must hold the text kind and
            // empty strings, not leftovers.
            EXPECT_EQ(read.CommentElementKinds[i][e], COMMENT_ELEMENT_TEXT);
            if (e > 0) {
                EXPECT_EQ(read.CommentTexts[i][e], "");
            }
            EXPECT_EQ(read.CommentImages[i][e], "");
            EXPECT_EQ(read.CommentLinkNames[i][e], "");
            EXPECT_EQ(read.CommentLinkUrls[i][e], "");
        }
    }
    EXPECT_EQ(read.MatchExact, 1);
    EXPECT_EQ(read.CommentsFromFirstAnswer, 1);
}

TEST(EarlierVersions, RootValuesOfEachGenerationAreReadOrSetAsItStoresThem) {
    // The user name prefix survives from 305 on and is cleared below; the rerun setting from 302
    // on; the repeat control from 252 on; an empty material id takes the next content id.
    const struct {
        EarlierLayout layout;
        std::int32_t version;
        std::int32_t rerun, repeat, projectType;
        bool prefix;
    } cases[] = {
        {EarlierLayout::V212, 212, 0, REPEAT_NONE, 0, false},
        {EarlierLayout::V252, 252, 0, REPEAT_WRONG_ONLY, 0, false},
        {EarlierLayout::V300, 301, 0, REPEAT_WRONG_ONLY, 2, false},
        {EarlierLayout::V302, 304, 1, REPEAT_WRONG_ONLY, 2, false},
        {EarlierLayout::V305, 306, 1, REPEAT_WRONG_ONLY, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        TestDocument source;
        source.Add(ITEM_ROOT, 0, "root");
        RootRecord root = testing::FilledRootRecord(1);
        root.MaterialId = "";
        source.doc.m_records.Of<RootRecord>()[0] = root;
        TestDocument opened;
        // The next content id in the profile is 42, which the empty material id must take in its
        // five-digit form, 00042.
        opened.profile.WriteInt("Content ID", "Sequential", 42);
        ASSERT_TRUE(LoadFromBytes(opened.doc, EarlierFile(source.doc, c.layout, c.version)).Ok());
        const RootRecord& read = opened.doc.m_records.Of<RootRecord>().at(0);
        EXPECT_EQ(read.TargetBrowser, BROWSER_IE);
        // The project type is stored from 300 on; below that it is read as 0, even though the
        // source Root has 2.
        EXPECT_EQ(read.ProjectType, c.projectType);
        EXPECT_EQ(read.AllowRerun, c.rerun);
        EXPECT_EQ(read.RepeatControl, c.repeat);
        // One flag covers three values, because a layout stores the auto completion switch, the
        // prefix switch and the prefix as a group or not at all.
        EXPECT_EQ(read.DisableAutoComplete, c.prefix ? 1 : 0);
        EXPECT_EQ(read.UseUserNamePrefix, c.prefix ? 1 : 0);
        EXPECT_EQ(read.UserNamePrefix.str(), c.prefix ? root.UserNamePrefix.str() : "");
        EXPECT_EQ(read.MaterialId.str(), "00042");
        // These three values are stored in each layout tried here, so they must equal the source
        // and not a default.
        EXPECT_EQ(read.CreationTime, root.CreationTime);
        EXPECT_EQ(read.Reserved, root.Reserved);
        EXPECT_EQ(read.NextMaterial, root.NextMaterial);
    }
}

// Merging runs the body reader directly on an open material and checks both sides: what the page
// adds, and what of the open material must stay untouched.
TEST(EarlierVersions, APageIsMergedWithoutItsMaterialAndItsQuestionsTakeTheId) {
    for (const EarlierLayout layout : {EarlierLayout::V212, EarlierLayout::V252, EarlierLayout::V300,
                                       EarlierLayout::V302, EarlierLayout::V305}) {
        const std::int32_t version = testing::FirstVersionOf(layout);
        SCOPED_TRACE("version " + std::to_string(version));
        TestDocument page;
        testing::MakeEmptyMaterial(page);
        page.doc.m_records.Of<RootRecord>()[0].MaterialId = "";  // would take a content id
        AddWithRecord(page, 1, "q", testing::FilledQuestionRecord(1));
        AddWithRecord(page, 2, "", testing::FilledSentenceRecord(2));
        // Strings unlike the default ones and another current item are put into the page, so that
        // taking over either of them would show below.
        page.doc.m_materialStrings = {"a", "b", "c", "d", "e", "f"};
        page.doc.m_posCurrentItem = page.At(2);
        // The stored Root count is not looked at: exactly one Root record is read and dropped.
        const std::string bytes =
            testing::WithInt(EarlierFile(page.doc, layout, version), testing::RootCountOffset(page.doc), 3);

        TestDocument open;
        testing::MakeEmptyMaterial(open);
        AddWithRecord(open, 1, "first", QuestionRecord{});
        // Differs from the page's current item, which is 2.
        open.doc.m_nSelectIndex = 1;
        // Taken as copies before the merge, to compare the material and the id counter afterwards.
        // The -1 stands for a counter that is not in the profile yet, so that case compares equal
        // too.
        const RootRecord rootBefore = open.doc.m_records.Of<RootRecord>()[0];
        const int nextIdBefore = open.profile.GetInt("Content ID", "Sequential", -1);
        Archive ar = AfterHeader(bytes);
        EarlierPageReader(version)(open.doc, ar, false, true, 17);

        // Two items were open, the Root and the first Question; the page adds its Question and
        // Sentence, but not its Root.
        ASSERT_EQ(open.doc.m_items.size(), 4u);
        EXPECT_EQ(open.At(2)->Kind, ITEM_QUESTION);
        // The Question was record 0 in the page. One Question record was there already, so its
        // item must now point to record 1.
        EXPECT_EQ(open.At(2)->RecordIndex, 1);
        EXPECT_EQ(open.At(2)->DbQuestionId, 17);
        EXPECT_EQ(open.At(2)->QuestionChanged, 0);
        // Only Questions take the id passed in; the Sentence below it keeps -1.
        EXPECT_EQ(open.At(3)->DbQuestionId, -1);
        EXPECT_EQ(open.doc.m_records.Of<QuestionRecord>().at(1), testing::FilledQuestionRecord(1));
        ASSERT_EQ(open.doc.m_records.CountOfKind(ITEM_ROOT), 1u);
        EXPECT_TRUE(open.doc.m_records.Of<RootRecord>()[0] == rootBefore);
        EXPECT_EQ(open.doc.m_nSelectIndex, 1);
        EXPECT_EQ(open.doc.m_materialStrings, CKXAuthorDoc::DefaultMaterialStrings());
        EXPECT_EQ(open.profile.GetInt("Content ID", "Sequential", -1), nextIdBefore);  // none taken
        testing::ExpectConsistent(open.doc);
    }
}

TEST(EarlierVersions, APartsFileIsImportedIntoThePartsListAfterTheRecordsThere) {
    for (const EarlierLayout layout : {EarlierLayout::V252, EarlierLayout::V300, EarlierLayout::V302,
                                       EarlierLayout::V305}) {
        const std::int32_t version = testing::FirstVersionOf(layout);
        SCOPED_TRACE("version " + std::to_string(version));
        TestDocument parts;
        testing::MakeEmptyMaterial(parts);
        testing::AddQuestionWithTwoAnswers(parts, 4);
        AddWithRecord(parts, 2, "", testing::FilledLinkRecord(9));
        const std::string bytes = EarlierFile(parts.doc, layout, version, true);

        TestDocument open;
        testing::MakeEmptyMaterial(open);
        // Three Questions fill records 0 to 2, so an index taken over from the parts file without
        // a shift would point to one of them.
        for (int i = 0; i < 3; ++i) AddWithRecord(open, 1, "", QuestionRecord{});
        Archive ar = Archive::FromMemory(bytes);
        // Takes the file from its very start, unlike the page reader, which needs the header read
        // beforehand.
        ASSERT_TRUE(ReadPartsArchive(open.doc, ar).Ok());

        EXPECT_EQ(open.doc.m_items.size(), 4u);
        // The Question, its two Answers and the Link. The main list keeps its own four items, the
        // Root and three Questions.
        ASSERT_EQ(open.doc.m_partsItems.size(), 4u);
        EXPECT_EQ(open.doc.m_partsItems.front().Kind, ITEM_QUESTION);
        EXPECT_EQ(open.doc.m_partsItems.front().RecordIndex, 3);
        // Both lists share one record store, so the imported Question lies behind the three of the
        // open material.
        EXPECT_EQ(open.doc.m_records.Of<QuestionRecord>().at(3), testing::FilledQuestionRecord(4));
        EXPECT_EQ(open.doc.m_records.Of<LinkRecord>().at(0).NewWindow, 1);
        // The import must not leave a second Root record behind.
        EXPECT_EQ(open.doc.m_records.CountOfKind(ITEM_ROOT), 1u);
        testing::ExpectConsistent(open.doc);

        // The later versions of a generation have no parts reader: refused, nothing read.
        if (layout == EarlierLayout::V252) continue;  // 253 is the document file's own
        TestDocument later;
        testing::MakeEmptyMaterial(later);
        // The same parts in the same layout with only the version raised, such as 301 instead of
        // 300, so the refusal depends on the version number alone.
        Archive laterFile = Archive::FromMemory(EarlierFile(parts.doc, layout, version + 1, true));
        EXPECT_EQ(ReadPartsArchive(later.doc, laterFile).status, Status::NotDocument);
        EXPECT_TRUE(later.doc.m_partsItems.empty());
        EXPECT_EQ(later.doc.m_records.CountOfKind(ITEM_QUESTION), 0u);
    }
}

// The bytes come from the same builders as the other tests, so a change to MakeMaterial or
// EarlierFile also changes what is expected of these seeds. The number in each name is the version
// passed beside it, and the two have to be kept in step.
TEST(EarlierVersions, FuzzSeedsAreTheMaterialInEachLayout) {
    const struct {
        const char* name;
        EarlierLayout layout;
        std::int32_t version;
        bool parts;
    } seeds[] = {
        {"every_kind_212.kxa", EarlierLayout::V212, 212, false},
        {"every_kind_252.kxa", EarlierLayout::V252, 252, false},
        {"every_kind_301.kxa", EarlierLayout::V300, 301, false},
        {"every_kind_303.kxa", EarlierLayout::V302, 303, false},
        {"every_kind_309.kxa", EarlierLayout::V305, 309, false},
        {"question_parts_300.kxb", EarlierLayout::V300, 300, true},
    };
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.name);
        TestDocument source;
        MakeMaterial(source);
        testing::ExpectFuzzSeed(seed.name,
                                EarlierFile(source.doc, seed.layout, seed.version, seed.parts));
    }
}

}  // namespace
}  // namespace kx
