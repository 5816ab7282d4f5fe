/*
 * Checks how a document stores its records and hands them back. The typed tests run one body for
 * every record type, reaching the document's methods through Ops and a filled record through
 * Sample. The plain tests cover what differs by kind: slots, the changed mark on questions, ids
 * and times of Root records, and the records that KxaFile nodes bring with them. The last group
 * works with real files in a scratch folder, because a getter resolves a relative path only when
 * both the document's file and the target exist.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "document/kx_author_doc.h"
#include "document/record_defaults.h"
#include "document/test_document.h"

namespace kx {
namespace {

using testing::ScratchFolder;
using testing::TestDocument;

// ---- Per-kind operations and a sample record of each kind, for the typed tests ----------------

template <class R>
struct Ops;
// Each specialisation holds member pointers to the getter, setter and append method of one record
// type, called as (doc.*Ops<R>::get)(index, out). The primary template has no definition, so a
// type without a KX_OPS line does not compile in the typed tests.
#define KX_OPS(NAME)                                                      \
    template <>                                                           \
    struct Ops<NAME##Record> {                                            \
        static constexpr auto get = &CKXAuthorDoc::Get##NAME##Record;     \
        static constexpr auto set = &CKXAuthorDoc::Set##NAME##Record;     \
        static constexpr auto append = &CKXAuthorDoc::Append##NAME##Record; \
    }
KX_OPS(Root);
KX_OPS(Unit);
KX_OPS(Question);
KX_OPS(Comment);
KX_OPS(Sentence);
KX_OPS(Answer);
KX_OPS(Image);
KX_OPS(Animation);
KX_OPS(Sound);
KX_OPS(Hint);
KX_OPS(Line);
KX_OPS(Horizon);
KX_OPS(Html);
KX_OPS(Link);
KX_OPS(Control);
KX_OPS(KxaFile);
#undef KX_OPS

// The values differ from those of an empty style, so a record built from it differs from the zero
// record and a lost field shows in a comparison.
NewRecordStyle SampleStyle() {
    NewRecordStyle style;
    style.LineBreakAfter = 1;
    style.Align = 2;
    style.Font.Bold = 1;
    return style;
}

// A sample must not equal R{}: the typed tests tell a stored record from the zero record by
// comparing the two.
template <class R>
R Sample();
template <>
RootRecord Sample() {
    RootRecord r{};
    r.BorderScore1 = 60;
    // Id and time are given because AppendRootRecord fills them in when they are empty or zero,
    // and the record read back would then no longer equal the sample.
    r.MaterialId = "7";
    r.CreationTime = 5;
    return r;
}
template <> UnitRecord Sample() { return MakeNewUnitRecord(SampleStyle()); }
template <> QuestionRecord Sample() { return MakeNewQuestionRecord(SampleStyle(), 10); }
template <> CommentRecord Sample() { auto r = MakeNewCommentRecord(SampleStyle()); r.Text = "c"; return r; }
template <> SentenceRecord Sample() { auto r = MakeNewSentenceRecord(SampleStyle()); r.Text = "s"; return r; }
template <> AnswerRecord Sample() { return MakeNewAnswerRecord(4, true); }
template <> ImageRecord Sample() { return MakeNewImageRecord(SampleStyle()); }
template <> AnimationRecord Sample() { return MakeNewAnimationRecord(SampleStyle()); }
template <> SoundRecord Sample() { return MakeNewSoundRecord(SampleStyle()); }
template <> HintRecord Sample() { auto r = MakeNewHintRecord(); r.Text = "h"; return r; }
template <> LineRecord Sample() { return LineRecord{.Count = 3}; }
template <> HorizonRecord Sample() { return HorizonRecord{.Count = 2}; }
template <> HtmlRecord Sample() { auto r = MakeNewHtmlRecord(SampleStyle()); r.Text = "<b>x</b>"; return r; }
template <> LinkRecord Sample() { return MakeNewLinkRecord(SampleStyle()); }
template <> ControlRecord Sample() { auto r = MakeNewControlRecord(SampleStyle()); r.ParamNames[0] = "n"; return r; }
template <> KxaFileRecord Sample() { auto r = MakeNewKxaFileRecord(SampleStyle()); r.Path = "/a.kxa"; return r; }

/// The container slots of the item kinds, by ItemKind.
constexpr int kExpectedSlot[ITEM_KIND_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 8, 12, 13, 14, 15};

// Turns a run-time slot number into the compile-time one that AtSlot needs: the fold compares each
// slot in turn and stops at the match. A number that matches no slot gives 0.
template <std::size_t... Slot>
std::size_t SlotSize(RecordStores& stores, int slot, std::index_sequence<Slot...>) {
    std::size_t size = 0;
    ((static_cast<int>(Slot) == slot ? (size = stores.AtSlot<Slot>().size(), true) : false) || ...);
    return size;
}

/// A Root, a Question "Q" and a selected Sentence in it, without any record.
struct SelectedSentence : TestDocument {
    // The order and the levels make the tree: the Sentence at level 2 belongs to the Question at
    // level 1 before it. Selecting the last node therefore makes "Q" the question that a setter
    // marks.
    SelectedSentence() {
        doc.AppendItemNode(ItemNode{.Kind = ITEM_ROOT, .Level = 0}, false);
        doc.AppendItemNode(ItemNode{.Kind = ITEM_QUESTION, .Level = 1, .Name = "Q"}, false);
        doc.AppendItemNode(ItemNode{.Kind = ITEM_SENTENCE, .Level = 2}, false);
        doc.m_posCurrentItem = ItemPosition::Last(doc.m_items);
    }
    // The Question is the second node, right behind the Root.
    int QuestionChanged() { return std::next(doc.m_items.begin())->QuestionChanged; }
};

template <class R>
class RecordStoreTest : public ::testing::Test {};
using RecordTypes =
    ::testing::Types<RootRecord, UnitRecord, QuestionRecord, CommentRecord, SentenceRecord,
                     AnswerRecord, ImageRecord, AnimationRecord, SoundRecord, HintRecord,
                     LineRecord, HorizonRecord, HtmlRecord, LinkRecord, ControlRecord,
                     KxaFileRecord>;
TYPED_TEST_SUITE(RecordStoreTest, RecordTypes);

// With no record at index 0 the getter must still write its output, and the setter must drop the
// record without growing the store. The mark on the question does not depend on whether anything
// was stored.
TYPED_TEST(RecordStoreTest, AnEmptyStoreGivesTheZeroRecordAndStoresNothingButStillMarks) {
    using R = TypeParam;
    const int kind = RecordKind<R>::kKind;
    SelectedSentence t;
    CKXAuthorDoc& doc = t.doc;

    // Starts out filled, so a getter that left it untouched would fail the comparison with R{}.
    R out = Sample<R>();
    (doc.*Ops<R>::get)(0, out);
    EXPECT_EQ(out, R{});

    (doc.*Ops<R>::set)(0, Sample<R>());
    EXPECT_EQ(doc.m_records.CountOfKind(kind), 0u);
    // The three exceptions are written out here and not read from RecordKind, so a wrong
    // kMarksQuestion entry is noticed.
    const bool marks = kind != ITEM_ROOT && kind != ITEM_UNIT && kind != ITEM_KXAFILE;
    EXPECT_EQ(t.QuestionChanged(), marks ? 1 : 0);
}

TYPED_TEST(RecordStoreTest, RecordsLiveInTheirSlotAndComeBackWhole) {
    using R = TypeParam;
    const int kind = RecordKind<R>::kKind;
    TestDocument t;
    CKXAuthorDoc& doc = t.doc;
    const R sample = Sample<R>();

    // The zero record goes first so that index 1 can be told from index 0. Both appends return 0,
    // so the result is not the index of the new record.
    EXPECT_EQ((doc.*Ops<R>::append)(R{}), 0);
    EXPECT_EQ((doc.*Ops<R>::append)(sample), 0);
    // Looks in the slot listed in kExpectedSlot and not through CountOfKind, so a mistake in
    // CONTAINER_SLOT_BY_KIND is not repeated in the expectation. Kind 11, for example, must be
    // found in slot 8.
    EXPECT_EQ(SlotSize(doc.m_records, kExpectedSlot[kind], std::make_index_sequence<ITEM_KIND_COUNT>{}),
              2u);
    // Whoever hands out record indices has to advance this counter itself.
    EXPECT_EQ(doc.m_nNextRecordIndex[kind], 0);  // appends leave the counters alone

    R out{};
    (doc.*Ops<R>::get)(1, out);
    EXPECT_EQ(out, sample);
    (doc.*Ops<R>::set)(0, sample);
    // Emptied again, because it still holds the sample from index 1 and would pass without the
    // getter doing anything.
    out = R{};
    (doc.*Ops<R>::get)(0, out);
    EXPECT_EQ(out, sample);

    // Outside the store: the zero record, and nothing stored.
    (doc.*Ops<R>::get)(2, out);
    EXPECT_EQ(out, R{});
    (doc.*Ops<R>::get)(-1, out);
    EXPECT_EQ(out, R{});
    (doc.*Ops<R>::set)(5, sample);
    // Index 5 lies beyond the two records; the setter neither stores there nor fills the gap up to
    // it.
    EXPECT_EQ(doc.m_records.CountOfKind(kind), 2u);
}

// One sound and two hints give the two stores different sizes. If a kind were used directly as a
// slot, ITEM_HINT (8) would count the sound and give 1, and ITEM_LINE (9) would count the hints
// and give 2.
TEST(RecordStores, SlotsDifferFromKindsForSoundHintLineAndHorizon) {
    TestDocument t;
    t.doc.AppendSoundRecord(SoundRecord{});
    t.doc.AppendHintRecord(HintRecord{});
    t.doc.AppendHintRecord(HintRecord{});
    EXPECT_EQ(t.doc.m_records.AtSlot<8>().size(), 1u);
    EXPECT_EQ(t.doc.m_records.AtSlot<9>().size(), 2u);
    EXPECT_EQ(t.doc.m_records.CountOfKind(ITEM_SOUND), 1u);
    EXPECT_EQ(t.doc.m_records.CountOfKind(ITEM_HINT), 2u);
    EXPECT_EQ(t.doc.m_records.CountOfKind(ITEM_LINE), 0u);
    t.doc.ClearRecords();
    EXPECT_EQ(t.doc.m_records.CountOfKind(ITEM_HINT), 0u);
}

// A setter gets only an index and a record, so it finds the question to mark from
// m_posCurrentItem. Code that changes a record must have the right item selected first, or another
// question gets the mark.
TEST(RecordStores, ASetterMarksTheSelectedItemsQuestionNotTheOwnerOfTheRecord) {
    TestDocument t;
    t.Add(ITEM_ROOT, 0);
    const ItemPosition q1 = t.Add(ITEM_QUESTION, 1, "Q1");
    const ItemPosition a1 = t.Add(ITEM_ANSWER, 2);
    const ItemPosition q2 = t.Add(ITEM_QUESTION, 1, "Q2");
    t.Add(ITEM_ANSWER, 2);

    AnswerRecord record = Sample<AnswerRecord>();
    record.AnswerKind = ANSWER_CLICK;
    t.doc.SetAnswerRecord(1, record);  // nothing selected
    // The sum checks both questions at once: without a selection the record is stored, as the next
    // lines show, but no question is marked.
    EXPECT_EQ(q1->QuestionChanged + q2->QuestionChanged, 0);
    AnswerRecord out;
    t.doc.GetAnswerRecord(1, out);
    EXPECT_EQ(out.AnswerKind, ANSWER_CLICK);

    // The selected item is the answer and not the question itself; the mark goes to the question
    // that it stands under.
    t.doc.m_posCurrentItem = a1;
    t.doc.SetAnswerRecord(1, record);  // Q2's answer, while Q1's answer is selected
    EXPECT_EQ(q1->QuestionChanged, 1);
    EXPECT_EQ(q2->QuestionChanged, 0);
}

// An empty material id is filled from the profile's counter, padded to five digits, and the
// counter moves on by one: 42 gives "00042" and leaves 43. After 32767 it starts again at 1, not
// at 0. A given id is kept and uses up no number.
TEST(RecordStores, AppendingARootRecordGivesItAMaterialIdAndACreationTime) {
    struct Case {
        const char* what;
        bool counterStored;
        int counter;
        const char* materialId;
        const char* expectedId;
        int expectedCounter;
    };
    const Case cases[] = {
        {"first id ever", false, 0, "", "00001", 2},
        {"next id", true, 42, "", "00042", 43},
        {"last id wraps the counter", true, 32767, "", "32767", 1},
        {"an id already given", true, 42, "7", "7", 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDocument t;
        // The first case leaves the entry out altogether, which is not the same as storing 0; its
        // counter value is not used.
        if (c.counterStored) t.profile.WriteInt("Content ID", "Sequential", c.counter);
        RootRecord record{};
        record.MaterialId = c.materialId;
        EXPECT_EQ(t.doc.AppendRootRecord(record), 0);
        RootRecord out;
        t.doc.GetRootRecord(0, out);
        EXPECT_EQ(out.MaterialId, c.expectedId);
        EXPECT_EQ(t.profile.GetInt("Content ID", "Sequential", -1), c.expectedCounter);
    }
}

TEST(RecordStores, AppendingARootRecordKeepsAGivenCreationTimeAndSetsTheManagementNumber) {
    TestDocument t;
    // The clock may tick during the append, so the time is checked against readings taken before
    // and after it and not against one exact value.
    const std::int32_t before = CKXAuthorApp::GetCurrentTimeValue();
    t.doc.AppendRootRecord(RootRecord{});
    const std::int32_t after = CKXAuthorApp::GetCurrentTimeValue();
    RootRecord out;
    t.doc.GetRootRecord(0, out);
    EXPECT_GE(out.CreationTime, before);
    EXPECT_LE(out.CreationTime, after);
    EXPECT_EQ(t.app.m_tDocCreated, out.CreationTime);

    RootRecord dated{};
    dated.CreationTime = 12345;
    // The application's value follows the latest Root record appended, also when that record
    // brought its own time.
    t.doc.AppendRootRecord(dated);
    t.doc.GetRootRecord(1, out);
    EXPECT_EQ(out.CreationTime, 12345);
    EXPECT_EQ(t.app.m_tDocCreated, 12345);
}

// The second argument chooses the list: false for m_items, true for m_partsItems. The RecordIndex
// in the node is kept as the caller set it.
TEST(RecordStores, AppendItemNodeChoosesTheListAndLeavesTheCounters) {
    TestDocument t;
    EXPECT_EQ(t.doc.AppendItemNode(ItemNode{.Kind = ITEM_UNIT, .RecordIndex = 4}, false), 0);
    EXPECT_EQ(t.doc.AppendItemNode(ItemNode{.Kind = ITEM_LINE}, true), 0);
    EXPECT_EQ(t.doc.AppendItemNode(ItemNode{.Kind = ITEM_HINT}, true), 0);
    EXPECT_EQ(t.doc.m_items.size(), 1u);
    EXPECT_EQ(t.doc.m_items.front().RecordIndex, 4);
    EXPECT_EQ(t.doc.m_partsItems.size(), 2u);
    for (int kind = 0; kind < ITEM_KIND_COUNT; ++kind) EXPECT_EQ(t.doc.m_nNextRecordIndex[kind], 0);
}

TEST(RecordStores, KxaFileNodesReadFromAFileGetRecordsThatCanBeSet) {
    TestDocument t;
    CKXAuthorDoc& doc = t.doc;
    for (int i = 0; i < 2; ++i) {  // as a reader does: index from the counter, no record
        ItemNode node{.Kind = ITEM_KXAFILE, .Level = 1};
        // AppendItemNode leaves the counter alone, so it is advanced here. The nodes get indices 0
        // and 1, in step with the records that the appends add.
        node.RecordIndex = doc.m_nNextRecordIndex[ITEM_KXAFILE]++;
        doc.AppendItemNode(node, false);
    }
    // Appending a KxaFile node also adds a zero record. Without it the setter below would find
    // nothing at index 1 and drop the path.
    EXPECT_EQ(doc.m_records.CountOfKind(ITEM_KXAFILE), 2u);
    KxaFileRecord out = Sample<KxaFileRecord>();
    doc.GetKxaFileRecord(0, out);
    EXPECT_EQ(out, KxaFileRecord{});

    doc.SetKxaFileRecord(1, Sample<KxaFileRecord>());
    doc.GetKxaFileRecord(1, out);
    EXPECT_EQ(out, Sample<KxaFileRecord>());

    // A KxaFile inserted afterwards finds its own record at its index.
    ItemNode inserted{.Kind = ITEM_KXAFILE, .Level = 1};
    // The counter stands at 2 by now, which is also the position at which InsertItemNode adds the
    // third record. If the two fell out of step, the node would point to another node's record or
    // to none.
    inserted.RecordIndex = doc.m_nNextRecordIndex[ITEM_KXAFILE]++;
    ItemPosition pos;
    doc.InsertItemNode(ItemPosition::End(doc.m_items), inserted, pos);
    ASSERT_TRUE(pos.IsNode());
    EXPECT_EQ(doc.m_records.CountOfKind(ITEM_KXAFILE), 3u);
    doc.GetKxaFileRecord(2, out);
    EXPECT_EQ(out.LineBreakAfter, 1);  // the new record's default, not the zero record
}

// Numbers every text so that a swapped or shared string is seen, then changes both the copy read
// back and the source to show that neither is tied to the stored record.
TEST(RecordStores, AnAnswerRecordIsCopiedDeeply) {
    AnswerRecord source = MakeNewAnswerRecord(10, true);
    int n = 0;
    for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) {
        source.CommentHtml[i] = "html" + std::to_string(n++);
        for (int e = 0; e < COMMENT_ELEMENT_SLOTS; ++e) {
            source.CommentTexts[i][e] = "text" + std::to_string(n++);
            source.CommentImages[i][e] = "image" + std::to_string(n++);
            source.CommentLinkNames[i][e] = "name" + std::to_string(n++);
            source.CommentLinkUrls[i][e] = "url" + std::to_string(n++);
        }
        source.CandidateText[i][2] = "candidate" + std::to_string(i);
    }
    // Each candidate takes 1 number for its HTML and 4 for each of its 16 elements, which makes
    // 65, and 10 candidates make 650.
    ASSERT_EQ(n, 650);

    TestDocument t;
    t.doc.AppendAnswerRecord(source);
    AnswerRecord copy;
    t.doc.GetAnswerRecord(0, copy);
    EXPECT_EQ(copy, source);

    copy.CommentTexts[9][15] = "changed";
    copy.CommentHtml[0].clear();
    source.CommentLinkUrls[3][4] = "changed too";
    AnswerRecord stored;
    t.doc.GetAnswerRecord(0, stored);
    // Candidate 9 starts at 585 with its HTML, its element texts start at 586 and go up by 4, so
    // element 15 has 586 + 60 = 646.
    EXPECT_EQ(stored.CommentTexts[9][15], "text" + std::to_string(646));
    EXPECT_EQ(stored.CommentHtml[0], "html0");
    EXPECT_NE(stored.CommentLinkUrls[3][4], "changed too");
}

// ---- Paths resolved by the getters -----------------------------------------------------------

class ResolvingGetterTest : public ::testing::Test {
protected:
    void SetUp() override {
        picture = folder.MakeFile("pics/a.gif");
        // This file exists so that the case with the short name "ab" tests the length rule and not
        // a missing file.
        folder.MakeFile("ab");
        documentPath = folder.Text() + "material.kxa";
    }
    // Does both things that resolving needs: the document's file is created on disk and the
    // document is told its path. SetUp only prepares the path, so a test can look at the state
    // before saving.
    void SaveDocument() {
        folder.MakeFile("material.kxa");
        t.doc.SetPathName(documentPath);
    }

    ScratchFolder folder;
    TestDocument t;
    std::string picture;
    std::string documentPath;
};

// Follows one stored path through three states: a document without a path, one whose path names no
// file yet, and one whose file exists. Only the last resolves it, and the backslash in the stored
// text then still leads to the file made as "pics/a.gif".
TEST_F(ResolvingGetterTest, RelativePathsResolveOnlyOnceTheDocumentFileExists) {
    ImageRecord image{};
    image.Path = "pics\\a.gif";
    t.doc.AppendImageRecord(image);
    ImageRecord out;

    t.doc.GetImageRecord(0, out);
    EXPECT_EQ(out.Path, "pics\\a.gif");  // never saved
    t.doc.SetPathName(documentPath);
    t.doc.GetImageRecord(0, out);
    EXPECT_EQ(out.Path, "pics\\a.gif");  // its file does not exist (yet)

    SaveDocument();
    t.doc.GetImageRecord(0, out);
    EXPECT_EQ(out.Path, picture);
    // Resolving changes only the copy handed out, so the stored record stays relative to the
    // document.
    EXPECT_EQ(t.doc.m_records.Of<ImageRecord>()[0].Path, "pics\\a.gif");  // the store keeps it
}

TEST_F(ResolvingGetterTest, WhichStoredPathsAreResolved) {
    SaveDocument();
    struct Case {
        const char* what;
        std::string stored;
        std::string expected;
    };
    const Case cases[] = {
        {"relative with a file", "pics/a.gif", picture},
        {"three bytes or fewer", "ab", "ab"},
        {"drive letter", "C:\\pics\\a.gif", "C:\\pics\\a.gif"},
        {"no such file", "pics\\b.gif", "pics\\b.gif"},
        {"absolute", picture, picture},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case keeps its record at index 0. The file made by SaveDocument
        // is still there, so setting the path is enough.
        TestDocument other;
        other.doc.SetPathName(documentPath);
        RootRecord root{};
        root.BackgroundImage = c.stored;
        root.MaterialId = "1";
        other.doc.AppendRootRecord(root);
        RootRecord out;
        other.doc.GetRootRecord(0, out);
        EXPECT_EQ(out.BackgroundImage, c.expected);
    }
}

// Each parameter value of a control is tried as a path, whatever it means to the control. "plain
// text" becomes a full path because a file of that name exists, while "true" and "some words"
// stay, as no such files do.
TEST_F(ResolvingGetterTest, SoundAndControlResolveEveryPathField) {
    SaveDocument();
    const std::string plain = folder.MakeFile("plain text");
    SoundRecord sound{};
    sound.Path = "pics\\a.gif";
    sound.ImagePath = "pics/a.gif";
    t.doc.AppendSoundRecord(sound);
    SoundRecord soundOut;
    t.doc.GetSoundRecord(0, soundOut);
    EXPECT_EQ(soundOut.Path, picture);
    EXPECT_EQ(soundOut.ImagePath, picture);

    ControlRecord control{};
    control.ParamValues[0] = "true";
    control.ParamValues[1] = "plain text";  // a file of exactly that name lies there
    control.ParamValues[127] = "pics\\a.gif";
    control.ParamValues[3] = "some words";
    t.doc.AppendControlRecord(control);
    ControlRecord controlOut;
    t.doc.GetControlRecord(0, controlOut);
    EXPECT_EQ(controlOut.ParamValues[0], "true");
    EXPECT_EQ(controlOut.ParamValues[1], plain);
    EXPECT_EQ(controlOut.ParamValues[127], picture);
    EXPECT_EQ(controlOut.ParamValues[3], "some words");
}

// The stored path has 240 + 6 = 246 bytes and fits by itself, but with the folder in front it
// exceeds 259. The getter then returns the stored text whole and does not cut the resolved path
// short.
TEST_F(ResolvingGetterTest, AResolvedPathThatDoesNotFitItsFieldStaysAsStored) {
    const std::string longName(240, 'n');
    folder.MakeFile(longName + "/x.gif");
    SaveDocument();
    AnimationRecord movie{};
    movie.Path = longName + "/x.gif";
    ASSERT_EQ(movie.Path.size(), 246u);
    t.doc.AppendAnimationRecord(movie);
    AnimationRecord out;
    t.doc.GetAnimationRecord(0, out);
    // The last check means something only if the folder's text has at least 14 bytes, since 13 +
    // 246 is exactly 259; a shorter folder stops the test here.
    ASSERT_GT(folder.Text().size() + movie.Path.size(), 259u);
    EXPECT_EQ(out.Path, movie.Path);
}

}  // namespace
}  // namespace kx
