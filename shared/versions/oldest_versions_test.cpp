// Opening documents of the oldest versions (107 to 211): every record of a material through each
// layout with the values the layout lacks, the Root values each generation stores, the answers,
// controls and old item codes of the versions before 205, parts files below 252, damaged and
// cut-off files, and opening and saving through the program's open.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "archive/archive.h"
#include "docfile/docfile_test_support.h"
#include "docfile/document_file.h"
#include "document/doc_messages.h"
#include "document/fake_page_output.h"
#include "document/kx_author_doc.h"
#include "document/record_defaults.h"
#include "path/path_codec.h"
#include "versions/oldest_versions_test_support.h"
#include "versions/versions_test_support.h"

namespace kx {
namespace {

using testing::AddWithRecord;
using testing::FileBytes;
using testing::LoadFromBytes;
using testing::OldestFile;
using testing::OldestLayout;
using testing::ScratchFolder;
using testing::TestDocument;

// One entry per layout, for the tests that need a single version of each; they take the first
// version through FirstVersionOf.
constexpr OldestLayout kLayouts[] = {OldestLayout::V107, OldestLayout::V200, OldestLayout::V204,
                                     OldestLayout::V205, OldestLayout::V211};

std::string VersionTrace(std::int32_t version) { return "version " + std::to_string(version); }

/// The every-kind material with the first Answer's comment for candidate 2 left empty.
void MakeMaterial(TestDocument& t) {
    testing::MakeEveryKindMaterial(t);
    // An empty text has to give an element count of 0, where a filled one gives 1, so the material
    // holds both cases.
    t.doc.m_records.Of<AnswerRecord>()[0].CommentHtml[2].clear();
}

/// The bytes of a file on disk.
std::string Contents(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk; text mode could translate line ends on
    // Windows and shift the offsets compared later.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The cases take the first and last version read in each layout, for instance 107 and 199, so that
// a wrong boundary in the choice of reader shows up. The expected document is a second copy of the
// material, changed by ApplyOldestDefaults to what the layout can carry, and then compared as a
// whole with the opened one.
TEST(OldestVersions, EveryLayoutOpensTheMaterialWithTheValuesItLacks) {
    const struct {
        OldestLayout layout;
        std::int32_t version;
    } cases[] = {
        {OldestLayout::V107, 107}, {OldestLayout::V107, 199}, {OldestLayout::V200, 200},
        {OldestLayout::V200, 203}, {OldestLayout::V204, 204}, {OldestLayout::V205, 205},
        {OldestLayout::V205, 209}, {OldestLayout::V205, 210}, {OldestLayout::V211, 211},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(VersionTrace(c.version));
        TestDocument source;
        MakeMaterial(source);
        // Makes the item at index 4 current, so that the stored current index differs from 0, the
        // value an index out of range would fall back to.
        source.doc.m_posCurrentItem = source.At(4);
        const std::string bytes = OldestFile(source.doc, c.layout, c.version);

        TestDocument opened;
        // These settings of the program are what the Root record must show after loading, as none
        // of them is stored in these layouts. The browser is the exception: it starts as Netscape
        // here and must end as Internet Explorer, in the program as well as in the record.
        opened.app.m_bAnswerDetailsSave = 0;
        opened.app.m_bSeigoDisp = 1;
        opened.app.m_bAllCheckBox = 0;
        opened.app.m_bClickAnswerRect = 1;
        opened.app.m_nTargetBrowser = BROWSER_NETSCAPE;
        // The next content id, which a material without a stored id receives as five digits: 42
        // becomes "00042".
        opened.profile.WriteInt("Content ID", "Sequential", 42);
        // Taken before the load as the lower bound of the creation time; the clock read after the
        // load gives the upper bound, so the check holds even if a second passes in between.
        const auto before = static_cast<std::int32_t>(std::time(nullptr));
        const DocumentFileResult result = LoadFromBytes(opened.doc, bytes);
        ASSERT_TRUE(result.Ok()) << result.detail;

        // The material id and creation time: stored from 211 on (but the creation time),
        // otherwise the next content id and the time of loading.
        const RootRecord& root = opened.doc.m_records.Of<RootRecord>().at(0);
        const bool storesId = c.layout == OldestLayout::V211;
        EXPECT_EQ(root.MaterialId.str(),
                  storesId ? source.doc.m_records.Of<RootRecord>()[0].MaterialId.str() : "00042");
        EXPECT_GE(root.CreationTime, before);
        EXPECT_LE(root.CreationTime, static_cast<std::int32_t>(std::time(nullptr)));

        TestDocument expected;
        MakeMaterial(expected);
        testing::ApplyOldestDefaults(expected.doc, c.layout);
        // Runs after the defaults are applied, because those change factors and points, and the
        // scores have to be worked out from the changed values.
        expected.doc.RecalcQuestionScores();
        RootRecord& expectedRoot = expected.doc.m_records.Of<RootRecord>()[0];
        // Both values were checked above and depend on the moment of loading or the id counter, so
        // they are copied over to keep them out of the comparison of contents.
        expectedRoot.MaterialId = root.MaterialId;
        expectedRoot.CreationTime = root.CreationTime;
        expectedRoot.SaveAnswerDetails = 0;
        expectedRoot.ShowRightWrong = 1;
        expectedRoot.AllCheckBoxes = 0;
        expectedRoot.ClickAreaRectangles = 1;
        testing::ExpectSameContent(expected.doc, opened.doc);
        testing::ExpectConsistent(opened.doc);
        EXPECT_EQ(opened.doc.m_nSelectIndex, 4);
        // The program remembers the version found in the file, not the first version of the
        // layout: a file of version 209 gives 209.
        EXPECT_EQ(opened.app.m_nDocVersion, c.version);
        EXPECT_EQ(opened.app.m_nTargetBrowser, BROWSER_IE);
        for (const ItemNode& node : opened.doc.m_items) {
            EXPECT_EQ(node.DbQuestionId, -1);
            EXPECT_EQ(node.QuestionChanged, 0);
        }
    }
}

// A material with nothing but a Root, so that a difference can come from the Root record alone.
// The stored record is filled throughout, which tells a value that was read from one that was set:
// a field the layout lacks must show its default and not the stored value.
TEST(OldestVersions, RootValuesOfEachGenerationAreReadOrSetAsItStoresThem) {
    ScratchFolder folder;
    folder.MakeFile("next.kxa");
    const struct {
        OldestLayout layout;
        std::int32_t version;
        bool nextMaterial;  // the next material and the material id are read
    } cases[] = {
        {OldestLayout::V107, 150, false}, {OldestLayout::V200, 201, false},
        {OldestLayout::V204, 204, false}, {OldestLayout::V205, 207, false},
        {OldestLayout::V205, 210, false}, {OldestLayout::V211, 211, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(VersionTrace(c.version));
        TestDocument source;
        source.Add(ITEM_ROOT, 0, "root");
        RootRecord stored = testing::FilledRootRecord(1);
        // Stored as a bare name; from 211 on it must come back as a full path in the folder of the
        // opened file, which is why the load below is given a path in that folder.
        stored.NextMaterial = "next.kxa";
        stored.MaterialId = "00777";
        source.doc.m_records.Of<RootRecord>()[0] = stored;
        const std::string bytes = OldestFile(source.doc, c.layout, c.version);

        // Each load of a file without a material id takes a new one.
        TestDocument opened;
        opened.profile.WriteInt("Content ID", "Sequential", 42);
        // The same document is loaded twice. With the counter at 42 the first load takes "00042"
        // and the second "00043", which also shows that the second load replaces the first Root
        // and does not append another. With 211 the stored "00777" comes back both times.
        for (const char* expectedId : {"00042", "00043"}) {
            ASSERT_TRUE(LoadFromBytes(opened.doc, bytes, folder.Text() + "old.kxa").Ok());
            const RootRecord& read = opened.doc.m_records.Of<RootRecord>().at(0);
            EXPECT_EQ(read.TargetBrowser, BROWSER_IE);
            EXPECT_EQ(read.ProjectType, 0);
            EXPECT_EQ(read.RepeatControl, REPEAT_NONE);
            EXPECT_EQ(read.UserNamePrefix.str(), "");
            // These two are stored in every layout, one soon after the style and the other at the
            // end of the common fields, so they also show that the reader kept in step between
            // them.
            EXPECT_EQ(read.BorderScore1, stored.BorderScore1);
            EXPECT_EQ(read.ScormEnabled, stored.ScormEnabled);
            EXPECT_EQ(read.Font.FontSize, c.layout == OldestLayout::V107 ? 0 : stored.Font.FontSize);
            EXPECT_EQ(read.Align, c.layout == OldestLayout::V107 ? 0 : stored.Align);
            EXPECT_EQ(read.Font.Color, stored.Font.Color);
            // The next material, the reserved value and the material id form the tail that 211
            // added to the record; before it they are empty or 0, and the id is a new one.
            EXPECT_EQ(read.NextMaterialEnabled, c.nextMaterial ? stored.NextMaterialEnabled : 0);
            EXPECT_EQ(read.NextMaterial.str(), c.nextMaterial ? folder.Text() + "next.kxa" : "");
            EXPECT_EQ(read.Reserved, c.nextMaterial ? stored.Reserved : 0);
            EXPECT_EQ(read.MaterialId.str(), c.nextMaterial ? "00777" : expectedId);
            // No layout here carries the creation time, so the value of the source record must not
            // reappear.
            EXPECT_NE(read.CreationTime, stored.CreationTime);
        }
    }
}

// The layout of 107 is left out because it has no Control section, so there would be no stored
// parameter to resolve.
TEST(OldestVersions, ControlFilesAreResolvedFrom205OnAndKeptAsStoredBefore) {
    ScratchFolder folder;
    const std::string file = folder.MakeFile("clip.swf");
    TestDocument source;
    testing::MakeEmptyMaterial(source);
    ControlRecord control = testing::FilledControlRecord(1);
    // Parameter 0 is a file name and is flagged as one by ParamIsFile, so it is a candidate for
    // being resolved against the folder of the opened file.
    control.ParamValues[0] = "clip.swf";
    control.ParamIsFile[0] = 1;
    AddWithRecord(source, 1, "", control);
    for (const OldestLayout layout :
         {OldestLayout::V200, OldestLayout::V204, OldestLayout::V205, OldestLayout::V211}) {
        const std::int32_t version = testing::FirstVersionOf(layout);
        SCOPED_TRACE(VersionTrace(version));
        TestDocument opened;
        const std::string bytes = OldestFile(source.doc, layout, version);
        ASSERT_TRUE(LoadFromBytes(opened.doc, bytes, folder.Text() + "old.kxa").Ok());
        const ControlRecord& read = opened.doc.m_records.Of<ControlRecord>().at(0);
        EXPECT_EQ(read.ParamIsFile[0], 1);
        // At 205 and 211 the name becomes the full path of the clip in the scratch folder; at 200
        // and 204 it stays "clip.swf". Both sides pass through NativePath so that they are
        // compared in the same form.
        EXPECT_EQ(NativePath(read.ParamValues[0]),
                  version >= 205 ? NativePath(file) : NativePath("clip.swf"));
        // A name far along the parameter array, at index 127, shows that the reading did not slip
        // within the long arrays.
        EXPECT_EQ(read.ParamNames[127], control.ParamNames[127]);
        EXPECT_EQ(read.Align, control.Align);
    }
}

// Each layout before 205 stores less of an Answer than the record holds. Fields are compared with
// the source where the layout stores them, and with a default otherwise. Defaults come from a
// fresh AnswerRecord or are written out where opening sets another value.
TEST(OldestVersions, AnswersBefore205KeepTheFirstOrderAndOneCommentTextPerCandidate) {
    TestDocument source;
    testing::MakeEmptyMaterial(source);
    AddWithRecord(source, 1, "q", testing::FilledQuestionRecord(1));
    AnswerRecord answer = testing::FilledAnswerRecord(2);
    // All comment texts but that of candidate 2 are emptied, so that just one candidate may end up
    // with a comment element. Its text is Japanese in code page 932, so multi-byte characters are
    // carried through as well.
    answer.CommentHtml.fill("");
    answer.CommentHtml[2] = Cp932Literal(u8"よくできました");
    AddWithRecord(source, 2, "", answer);
    for (const OldestLayout layout : {OldestLayout::V107, OldestLayout::V200, OldestLayout::V204}) {
        const std::int32_t version = testing::FirstVersionOf(layout);
        SCOPED_TRACE(VersionTrace(version));
        TestDocument opened;
        ASSERT_TRUE(LoadFromBytes(opened.doc, OldestFile(source.doc, layout, version)).Ok());
        const AnswerRecord& read = opened.doc.m_records.Of<AnswerRecord>().at(0);
        const bool oldest = layout == OldestLayout::V107;
        EXPECT_EQ(read.MatchExact, 1);
        EXPECT_EQ(read.MatchAllCombos, 1);
        EXPECT_EQ(read.OrderAnswerCount, 1);
        // Versions 200 to 204 store the first order and nothing of the later ones; the layout of
        // 107 stores no order at all, so even the first is that of a fresh record.
        EXPECT_EQ(read.OrderPositions[0], oldest ? AnswerRecord{}.OrderPositions[0]
                                                 : answer.OrderPositions[0]);
        for (int a = 1; a < ORDER_ANSWER_SLOTS; ++a) {
            EXPECT_EQ(read.OrderPositions[a], AnswerRecord{}.OrderPositions[a]) << "order " << a;
        }
        EXPECT_EQ(read.CommentsFromFirstAnswer, 1);
        EXPECT_EQ(read.GroupCount, oldest ? 2 : answer.GroupCount);
        EXPECT_EQ(read.Columns, oldest ? 30 : answer.Columns);
        EXPECT_EQ(read.Rows, oldest ? 5 : answer.Rows);
        // Index 9 is looked at because it lies well inside the per-candidate arrays. In the layout
        // of 107 these are not stored, and the factor becomes 1.0 and the points 0.
        EXPECT_EQ(read.Factor[9], oldest ? 1.0 : answer.Factor[9]);
        EXPECT_EQ(read.Points[9], oldest ? 0 : answer.Points[9]);
        // Group 0 of the candidate texts is stored in each layout, while the texts of group 1
        // begin with 200.
        EXPECT_EQ(read.CandidateText[4][0], answer.CandidateText[4][0]);
        EXPECT_EQ(read.CandidateText[4][1].str(), oldest ? "" : answer.CandidateText[4][1].str());
        EXPECT_EQ(read.Correct, answer.Correct);
        EXPECT_EQ(read.LinkUrl, answer.LinkUrl);
        EXPECT_EQ(read.LinkOutputKind, answer.LinkOutputKind);
        EXPECT_EQ(read.CommentsEnabled, oldest ? 0 : answer.CommentsEnabled);
        for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) {
            SCOPED_TRACE("candidate " + std::to_string(i));
            // The one stored text turns into comment element 0 of its candidate. Candidate 2
            // therefore has one element with that text, and the others have none and an empty
            // first text.
            EXPECT_EQ(read.CommentElementCount[i], i == 2 ? 1 : 0);
            EXPECT_EQ(read.CommentHtml[i], answer.CommentHtml[i]);
            EXPECT_EQ(read.CommentTexts[i][0], answer.CommentHtml[i]);
            for (int e = 0; e < COMMENT_ELEMENT_SLOTS; ++e) {
                EXPECT_EQ(read.CommentElementKinds[i][e], COMMENT_ELEMENT_TEXT);
                EXPECT_EQ(read.CommentImages[i][e], "");
            }
        }
        // The last field of the stored record: it comes out right only if everything before it was
        // read with the right length.
        EXPECT_EQ(read.LineBreakAfter, answer.LineBreakAfter);
    }
}

TEST(OldestVersions, OldItemCodesGiveTheirKindsAndMissingSectionsNewRecords) {
    // Codes 14 and 11 are a Sound and a Hint, read from the Sound section (after the Animation)
    // and the Hint section (after the Sound); 15 to 17 an Html, a Link and a Control, which
    // have no section and get the records of new items; 3 names no kind and is left out.
    TestDocument source;
    testing::MakeEmptyMaterial(source);
    SoundRecord sound = testing::FilledSoundRecord(1);
    AddWithRecord(source, 1, "sound", sound);
    HintRecord hint = testing::FilledHintRecord(2);
    AddWithRecord(source, 1, "hint", hint);
    AddWithRecord(source, 1, "html", testing::FilledHtmlRecord(3));
    AddWithRecord(source, 1, "link", testing::FilledLinkRecord(4));
    AddWithRecord(source, 1, "control", testing::FilledControlRecord(5));
    AddWithRecord(source, 1, "unit", testing::FilledUnitRecord(6));
    // Six distinct strings, of which this layout stores "a" to "c"; "d" to "f" are never written,
    // and the defaults must stand in their places.
    source.doc.m_materialStrings = {"a", "b", "c", "d", "e", "f"};
    std::string bytes = OldestFile(source.doc, OldestLayout::V107, 150);
    // The unit's entry becomes one of old code 3, which names no kind: it is left out and its
    // record, still in the Unit section, belongs to no node.
    const std::string unitEntry = FileBytes().I(testing::OldItemCode(ITEM_UNIT)).I(1).I(0).I(0).I(0).S("unit").str();
    // The entry is found by its bytes: code, level 1, record index 0, not expanded, not named by
    // the user, and the name. The assertion stops the test if the entry is written differently,
    // before a wrong place is overwritten.
    const std::size_t at = bytes.find(unitEntry);
    ASSERT_NE(at, std::string::npos);
    bytes = testing::WithInt(bytes, at, 3);

    TestDocument opened;
    ASSERT_TRUE(LoadFromBytes(opened.doc, bytes).Ok());
    const int kinds[] = {ITEM_ROOT, ITEM_SOUND, ITEM_HINT, ITEM_HTML, ITEM_LINK, ITEM_CONTROL};
    // Seven items were written, the Root and six others, and the Unit is dropped, which leaves
    // six. The size has to be right before the loop below steps an iterator once per kind.
    ASSERT_EQ(opened.doc.m_items.size(), std::size(kinds));
    auto node = opened.doc.m_items.begin();
    for (const int kind : kinds) EXPECT_EQ((node++)->Kind, kind);
    const SoundRecord& readSound = opened.doc.m_records.Of<SoundRecord>().at(0);
    EXPECT_EQ(readSound.Path, sound.Path);
    EXPECT_EQ(readSound.Display, sound.Display);
    // The pixel width is stored; the percentages and the kept aspect are not in this layout and
    // take fixed values.
    EXPECT_EQ(readSound.ImageSize.WidthPx, sound.ImageSize.WidthPx);
    EXPECT_EQ(readSound.ImageSize.WidthPercent, 100);
    EXPECT_EQ(readSound.ImageSize.KeepAspect, 1);
    EXPECT_EQ(readSound.Align, 0);
    const HintRecord& readHint = opened.doc.m_records.Of<HintRecord>().at(0);
    EXPECT_EQ(readHint.Text, hint.Text);
    EXPECT_EQ(readHint.Font.Color, hint.Font.Color);
    EXPECT_EQ(readHint.Font.FontSize, 0);
    // The filled Html, Link and Control records of the source left no trace in the file, so these
    // equal records newly made with the default style.
    EXPECT_EQ(opened.doc.m_records.Of<HtmlRecord>().at(0), MakeNewHtmlRecord(NewRecordStyle{}));
    EXPECT_EQ(opened.doc.m_records.Of<LinkRecord>().at(0).NewWindow, 1);
    EXPECT_EQ(opened.doc.m_records.Of<ControlRecord>().at(0), MakeNewControlRecord(NewRecordStyle{}));
    const auto defaults = CKXAuthorDoc::DefaultMaterialStrings();
    const std::array<std::string, 6> strings = {"a", "b", "c", defaults[3], defaults[4], defaults[5]};
    EXPECT_EQ(opened.doc.m_materialStrings, strings);
    // The Unit record is in its store without a node, and the document must still count as
    // consistent.
    testing::ExpectConsistent(opened.doc);
}

/// The empty material of layout with a Unit, and where its Unit count stands (from the end: the
/// strings, the empty sections after the Unit's and the Unit body).
struct SmallMaterial {
    std::string bytes;
    std::size_t rootCountAt = 0;
    std::size_t unitCountAt = 0;

    // Finds the Unit count by measuring back from the end of the file, which works because the
    // Unit section is the first of the sections and the others are empty. For the layout of 107
    // that is the strings, 10 counts of 4 bytes, a body of 28 bytes and the count itself: 72 bytes
    // before the strings.
    explicit SmallMaterial(OldestLayout layout) {
        TestDocument t;
        testing::MakeEmptyMaterial(t);
        AddWithRecord(t, 1, "unit", testing::FilledUnitRecord(1));
        bytes = OldestFile(t.doc, layout, testing::FirstVersionOf(layout));
        rootCountAt = testing::RootCountOffset(t.doc);
        const bool oldest = layout == OldestLayout::V107;
        // These numbers must agree with those in OldestFile, or the computed offset points into
        // the wrong field.
        const std::size_t stored = oldest ? 3 : layout == OldestLayout::V200 ? 4 : 6;
        std::size_t strings = 0;
        // Measured through FileBytes, so that whatever is written along with the text of each
        // string is included.
        for (std::size_t i = 0; i < stored; ++i) strings += FileBytes().S(t.doc.m_materialStrings[i]).size();
        const std::size_t laterSections = oldest ? 10 : 13;
        // The Unit body is nothing but 4-byte integers: the line break and six style values, and
        // from 200 on the font size and the alignment too.
        const std::size_t unitBody = (oldest ? 7 : 9) * 4;
        unitCountAt = bytes.size() - strings - laterSections * 4 - unitBody - 4;
    }
};

TEST(OldestVersions, DamagedBodiesAreRefusedAndLeaveNothingOfThem) {
    for (const OldestLayout layout : kLayouts) {
        SCOPED_TRACE(VersionTrace(testing::FirstVersionOf(layout)));
        const SmallMaterial small(layout);
        TestDocument check;
        // The undamaged file has to open first; otherwise the refusals below could come from a
        // faulty file and prove nothing about the damage. The colour shows that the Unit body was
        // read from the right place.
        ASSERT_TRUE(LoadFromBytes(check.doc, small.bytes).Ok());
        ASSERT_EQ(check.doc.m_records.Of<UnitRecord>().at(0).Font.Color,
                  testing::FilledUnitRecord(1).Font.Color);

        testing::ExpectDamagedVariantsRefused(small.bytes, small.rootCountAt, small.unitCountAt);
    }
}

// A parts file does not follow the layout of its version: even one marked 107 is read as 205. The
// parts go into a document that already has content, which must stay as it was.
TEST(OldestVersions, PartsFilesBelow252AreReadInTheLayoutOf205) {
    for (const std::int32_t version : {107, 204, 205, 211, 230, 251}) {
        SCOPED_TRACE(VersionTrace(version));
        TestDocument parts;
        testing::MakeEmptyMaterial(parts);
        testing::AddQuestionWithTwoAnswers(parts, 4);
        AddWithRecord(parts, 2, "", testing::FilledCommentRecord(7));
        const std::string bytes = OldestFile(parts.doc, OldestLayout::V205, version, true);

        TestDocument open;
        testing::MakeEmptyMaterial(open);
        // Three questions stand in the open document beforehand, so the one from the parts file
        // has to be appended as record 3 and not take index 0.
        for (int i = 0; i < 3; ++i) AddWithRecord(open, 1, "", QuestionRecord{});
        open.doc.m_nSelectIndex = 2;
        // A copy, since a reference would compare the record with itself.
        const RootRecord rootBefore = open.doc.m_records.Of<RootRecord>()[0];
        Archive ar = Archive::FromMemory(bytes);
        ASSERT_TRUE(ReadPartsArchive(open.doc, ar).Ok());

        // The Root and the three questions; the nodes read must not be among them. The parts list
        // has four as well: a question, two answers and a comment, without the Root of the source.
        EXPECT_EQ(open.doc.m_items.size(), 4u);
        ASSERT_EQ(open.doc.m_partsItems.size(), 4u);
        EXPECT_EQ(open.doc.m_partsItems.front().Kind, ITEM_QUESTION);
        EXPECT_EQ(open.doc.m_partsItems.front().RecordIndex, 3);
        EXPECT_EQ(open.doc.m_nNextRecordIndex[ITEM_QUESTION], 4);
        EXPECT_EQ(open.doc.m_records.Of<QuestionRecord>().at(3), testing::FilledQuestionRecord(4));
        // The layout of 205 stores no vertical format, so the height is the default 50.
        EXPECT_EQ(open.doc.m_records.Of<CommentRecord>().at(0).Vertical.Height, 50);
        for (const ItemNode& node : open.doc.m_partsItems) EXPECT_EQ(node.DbQuestionId, -1);
        EXPECT_TRUE(open.doc.m_records.Of<RootRecord>()[0] == rootBefore);
        // Parts files carry no current index, so the selection set above must survive.
        EXPECT_EQ(open.doc.m_nSelectIndex, 2);
        testing::ExpectConsistent(open.doc);
    }
}

// Takes an old file through the document's own open and save, with a real file on disk, and checks
// that what opening filled in is also what saving writes. The scratch folder and the fake page
// output stand in for the user's folder and the real output.
TEST(OldestVersions, AnOpenedOldMaterialSavesInTheCurrentVersionAndReadsBackTheSame) {
    for (const OldestLayout layout : kLayouts) {
        const std::int32_t version = testing::FirstVersionOf(layout);
        SCOPED_TRACE(VersionTrace(version));
        ScratchFolder folder;
        TestDocument t;
        testing::FakePageOutput pages;
        t.app.SetMyDocumentsFolder(folder.Text());
        t.doc.SetPageOutput(&pages);
        ASSERT_TRUE(t.doc.OnNewDocument());
        TestDocument source;
        testing::MakeEveryKindMaterial(source);
        const std::string path = folder.Text() + "old.kxa";
        // The stream is a temporary and closes at the end of the statement, so the file is
        // completely written before it is opened.
        std::ofstream(NativePath(path), std::ios::binary) << OldestFile(source.doc, layout, version);

        ASSERT_TRUE(t.doc.OpenDocumentFile(path));
        // Setting values that the old layout lacks must not mark the document as changed.
        EXPECT_FALSE(t.doc.IsModified());
        EXPECT_EQ(t.app.m_nDocVersion, version);
        const std::string saved = folder.Text() + "saved.kxa";
        ASSERT_TRUE(t.doc.OnSaveDocument(saved));
        // The version is the 4-byte integer right behind the 9 bytes of the signature; it must be
        // the current one, whatever version was opened.
        EXPECT_EQ(Contents(NativePath(saved)).substr(9, 4), FileBytes().I(DOC_VERSION_CURRENT).str());
        TestDocument reopened;
        ASSERT_TRUE(ReadDocumentFile(reopened.doc, saved).Ok());
        // Compared with the opened document and not with the source, because the old layout has
        // already lost some of the source's values.
        testing::ExpectSameContent(t.doc, reopened.doc);
    }
}

// The seed contents follow from MakeMaterial and OldestFile, so a change to either also changes
// the bytes expected here. The parts seed has version 230 but the layout of 205, as parts files
// below 252 do.
TEST(OldestVersions, FuzzSeedsAreTheMaterialInEachLayout) {
    const struct {
        const char* name;
        OldestLayout layout;
        std::int32_t version;
        bool parts;
    } seeds[] = {
        {"every_kind_150.kxa", OldestLayout::V107, 150, false},
        {"every_kind_202.kxa", OldestLayout::V200, 202, false},
        {"every_kind_204.kxa", OldestLayout::V204, 204, false},
        {"every_kind_207.kxa", OldestLayout::V205, 207, false},
        {"every_kind_210.kxa", OldestLayout::V205, 210, false},
        {"every_kind_211.kxa", OldestLayout::V211, 211, false},
        {"question_parts_230.kxb", OldestLayout::V205, 230, true},
    };
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.name);
        TestDocument source;
        MakeMaterial(source);
        testing::ExpectFuzzSeed(seed.name,
                                OldestFile(source.doc, seed.layout, seed.version, seed.parts));
    }
}

}  // namespace
}  // namespace kx
