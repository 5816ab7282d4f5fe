/*
 * Builds records and whole documents with recognisable contents, carries documents through
 * archives in memory, and compares the results. The record builders take a seed that shifts some
 * of their values, so that records of one kind can be told apart after a round trip. The material
 * builders hang such records on nodes at chosen levels. After saving and loading, one check
 * compares two documents node by node and store by store, while another looks at a single document
 * and tests that its nodes, stores and record counters agree.
 */
#include "docfile/docfile_test_support.h"

#include <cstddef>
#include <deque>
#include <string>
#include <tuple>
#include <utility>

namespace kx::testing {
namespace {

std::string Japanese(const char8_t* utf8) { return Cp932Literal(utf8); }

// The four numbers start from different bases, so swapped fields show up: seed 7 gives 647 by 487
// pixels and 57 by 67 percent.
MediaSize FilledSize(int seed) {
    return {.SizeGiven = 1, .WidthPx = 640 + seed, .HeightPx = 480 + seed, .WidthPercent = 50 + seed,
            .HeightPercent = 60 + seed, .KeepAspect = 1, .SizeUnit = 1};
}

// Slot is a position in RecordStoreTuple. The record type is taken from the container at that
// position and then used to fetch the store from both documents.
template <std::size_t Slot>
void ExpectSameStore(const RecordStores& a, const RecordStores& b) {
    using R = typename std::tuple_element_t<Slot, RecordStoreTuple>::value_type;
    SCOPED_TRACE("container slot " + std::to_string(Slot));
    const std::deque<R>& x = a.Of<R>();
    const std::deque<R>& y = b.Of<R>();
    // Stops before the loop when the sizes differ, as the loop indexes both stores by the first
    // one's size. Only this slot's comparison ends; the other slots are still compared.
    ASSERT_EQ(x.size(), y.size());
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_TRUE(x[i] == y[i]) << "record " << i;
}

/// Every store but KxaFile's (the last slot).
template <std::size_t... Slot>
void ExpectSameStores(const RecordStores& a, const RecordStores& b, std::index_sequence<Slot...>) {
    (ExpectSameStore<Slot>(a, b), ...);
}

// Checks that each node's kind is valid and that its index falls inside the store of that kind. An
// empty list passes.
void ExpectNodesHaveRecords(const CKXAuthorDoc& doc, const ItemNodeList& list) {
    int p = 0;
    for (const ItemNode& node : list) {
        SCOPED_TRACE("node " + std::to_string(p++));
        // Both kind checks are ASSERTs because the kind is used below to pick a store. A bad kind
        // ends the walk, while a bad index is reported and the walk goes on.
        ASSERT_GE(node.Kind, 0);
        ASSERT_LT(node.Kind, ITEM_KIND_COUNT);
        EXPECT_GE(node.RecordIndex, 0);
        EXPECT_LT(static_cast<std::size_t>(node.RecordIndex), doc.m_records.CountOfKind(node.Kind));
    }
}

}  // namespace

// Heading runs from 1 to 5 and size from 2 to 6, so seed 7 gives heading 3 and size 4. Seeds five
// apart share both and differ only in colour.
FontStyle FilledFont(int seed) {
    return {.Heading = 1 + seed % 5, .FontSize = 2 + seed % 5, .Bold = 1, .Italic = 1,
            .Underline = 1, .ColorSpecified = 1, .Color = 0x00102030 + seed};
}

RootRecord FilledRootRecord(int seed) {
    RootRecord r{};
    r.TargetBrowser = BROWSER_NETSCAPE;
    r.LineBreakAfter = 1;
    r.Font = FilledFont(seed);
    r.Align = 2;
    r.BorderScore1 = 80 + seed;
    // Stays 40 below the first border for any seed: seed 1 gives 81 and 41.
    r.BorderScore2 = 40 + seed;
    r.UseBorderScore2 = 1;
    r.StatusAboveBorder1 = LESSON_COMPLETED;
    r.StatusBetweenBorders = LESSON_INCOMPLETE;
    r.StatusBelowBorder2 = LESSON_FAILED;
    r.TimeLimitEnabled = 1;
    r.TimeLimitMinutes = 12;
    r.TimeLimitSeconds = 34;
    r.BackgroundColorEnabled = 1;
    r.BackgroundColor = 0x00C0FFEE;
    r.BackgroundImageEnabled = 1;
    r.BackgroundImage = "/media/none/back.gif";
    r.PageEffectEnabled = 1;
    r.PageEffectSeconds = 3;
    r.PageEffectPattern = 7;
    r.ShowResults = 1;
    r.AutoScore = 1;
    r.TotalScore = 100;
    r.ScormEnabled = 1;
    r.ProjectType = 2;
    r.NextMaterialEnabled = 1;
    r.NextMaterial = "/media/none/next.kxa";
    r.AllowRerun = 1;
    r.DisableAutoComplete = 1;
    r.UseUserNamePrefix = 1;
    r.UserNamePrefix = Japanese(u8"受講者");
    r.Reserved = 77;
    r.MaterialId = "12345";
    r.CreationTime = kFixedCreationTime + seed;
    r.RepeatControl = REPEAT_WRONG_ONLY;
    r.SaveAnswerDetails = 1;
    r.ShowRightWrong = 1;
    r.AllCheckBoxes = 1;
    r.ClickAreaRectangles = 1;
    return r;
}

UnitRecord FilledUnitRecord(int seed) {
    return {.LineBreakAfter = 1, .Font = FilledFont(seed), .Align = 2};
}

QuestionRecord FilledQuestionRecord(int seed) {
    return {.LineBreakAfter = 1, .Font = FilledFont(seed), .Align = 1, .Score = 10 + seed,
            .Factor = 1.5, .ScoreUnit = 1};
}

// Comments and sentences have the same fields but are separate types, chosen by K, so they land in
// separate stores. The seed is appended to the text as digits.
template <ItemKind K>
TextBodyRecord<K> FilledTextBody(int seed, const char8_t* text) {
    return {.Text = Japanese(text) + std::to_string(seed), .LineBreakAfter = 1,
            .Font = FilledFont(seed), .Align = 2, .CharEffect = 3, .VerticalWriting = 1,
            .Vertical = {.Spacing = 4, .Width = 120, .Height = 50}};
}

CommentRecord FilledCommentRecord(int seed) {
    return FilledTextBody<ITEM_COMMENT>(seed, u8"解説の本文");
}

SentenceRecord FilledSentenceRecord(int seed) {
    return FilledTextBody<ITEM_SENTENCE>(seed, u8"問題文の本文");
}

AnswerRecord FilledAnswerRecord(int seed) {
    AnswerRecord r{};
    r.AnswerKind = ANSWER_MATCHING;
    r.CandidateCount = 4;
    r.MaxChars = 30;
    r.GroupCount = 3;
    r.Columns = 40;
    r.Rows = 5;
    r.MatchExact = 1;
    r.MatchContainsAll = 1;
    r.MatchIgnoreCase = 1;
    // The loops run to the slot constants and not to CandidateCount or GroupCount, so slots beyond
    // the counts in use are filled and compared too.
    for (int i = 0; i < ANSWER_CANDIDATE_SLOTS; ++i) {
        r.Correct[i] = i % 2;
        // Depends on both slot and seed: with seed 5, candidate 2 gets 25 points.
        r.Points[i] = 10 * i + seed;
        r.Factor[i] = 0.5 + i;
        for (int g = 0; g < ANSWER_GROUP_SLOTS; ++g) {
            r.CandidateText[i][g] = Japanese(u8"候補") + std::to_string(i) + "-" + std::to_string(g);
        }
        // Candidate 2 gets "0201". The text has four characters only while i is a single digit.
        r.MatchCombos[i] = "0" + std::to_string(i) + "01";
        r.CommentHtml[i] = "<b>" + std::to_string(i) + "</b>";
        r.CommentElementCount[i] = 4;
        for (int e = 0; e < COMMENT_ELEMENT_SLOTS; ++e) {
            // Names the slot in each text, so an element stored in the wrong place is noticed:
            // candidate 2, element 3 gives the picture /media/none/c2.3.gif.
            const std::string tag = std::to_string(i) + "." + std::to_string(e);
            r.CommentElementKinds[i][e] = e % 4;
            r.CommentTexts[i][e] = Japanese(u8"コメント") + tag;
            r.CommentImages[i][e] = "/media/none/c" + tag + ".gif";
            r.CommentLinkNames[i][e] = "link " + tag;
            r.CommentLinkUrls[i][e] = "http://example.com/" + tag;
        }
    }
    for (int a = 0; a < ORDER_ANSWER_SLOTS; ++a) {
        // Positions stay within 1 to 10 and each answer's row is shifted by one from the row
        // before: answer 0 starts at 1 and answer 1 at 2, and a sum of 10 wraps to 1.
        for (int p = 0; p < ORDER_POSITION_SLOTS; ++p) r.OrderPositions[a][p] = 1 + (a + p) % 10;
    }
    r.MatchComboCount = 3;
    r.MatchAllCombos = 1;
    r.OrderAnswerCount = 2;
    r.OrderConnective = Japanese(u8"→");
    r.OrderVertical = 1;
    r.LinkName = "name";
    r.LinkUrl = "http://example.com/answer";
    r.LinkOutputFile = "out\\answer.txt";
    r.LinkOutputKind = LINK_OUTPUT_SCORE;
    r.CommentsEnabled = 1;
    r.CommentsFromFirstAnswer = 1;
    r.LineBreakAfter = 1;
    return r;
}

ImageRecord FilledImageRecord(int seed) {
    return {.Path = "/media/none/figure.gif", .FileIsLocal = 1, .Align = 2, .ImageEffect = 3,
            .Size = FilledSize(seed), .ClickAnswer = 1, .LineBreakAfter = 1};
}

AnimationRecord FilledAnimationRecord(int seed) {
    return {.Path = "/media/none/movie.avi", .FileIsLocal = 1, .Align = 2, .ImageEffect = 1,
            .Size = FilledSize(seed), .PlayForever = 1, .PlayCount = 3, .ShowControlPanel = 1,
            .LineBreakAfter = 1};
}

SoundRecord FilledSoundRecord(int seed) {
    return {.Path = "/media/none/sound.wav", .FileIsLocal = 1, .Align = 2, .PlayForever = 1,
            .PlayCount = 2, .AutoPlay = 1, .Display = SOUND_DISPLAY_IMAGE,
            .ImagePath = "/media/none/speaker.gif", .ImageSize = FilledSize(seed), .LineBreakAfter = 1};
}

HintRecord FilledHintRecord(int seed) {
    return {.Text = Japanese(u8"ヒント") + std::to_string(seed), .LineBreakAfter = 1,
            .Font = FilledFont(seed)};
}

LineRecord FilledLineRecord(int seed) { return {.Count = 2 + seed}; }

HorizonRecord FilledHorizonRecord(int seed) { return {.Count = 3 + seed}; }

HtmlRecord FilledHtmlRecord(int seed) {
    return {.Path = "frag\\part.htm", .Text = "<p>" + std::to_string(seed) + "</p>",
            .LineBreakAfter = 1, .Align = 2, .Font = FilledFont(seed)};
}

LinkRecord FilledLinkRecord(int seed) {
    LinkRecord r{};
    r.Text = Japanese(u8"リンク");
    r.Url = "http://example.com/" + std::to_string(seed);
    r.LineBreakAfter = 1;
    r.Align = 2;
    r.Font = FilledFont(seed);
    r.NewWindow = 1;
    return r;
}

ControlRecord FilledControlRecord(int seed) {
    ControlRecord r{};
    r.Created = 1;
    r.ClassId = {.Data1 = 0x84926CA0, .Data2 = 0x2941, .Data3 = 0x101C,
                 .Data4 = {0x81, 0x6F, 0x0E, 0x60, 0x13, 0x11, 0x4B, 0x7F}};
    r.NaturalWidth = 320;
    r.NaturalHeight = 240;
    r.Size = FilledSize(seed);
    for (int k = 0; k < CONTROL_PARAM_COUNT; ++k) {
        r.ParamNames[k] = "name" + std::to_string(k);
        // Parameters 0, 3, 6 and so on hold a path and have the file flag set on the next line;
        // the others hold plain text such as "value1". Value and flag must follow the same rule,
        // as the flag decides whether a value is treated as a file.
        r.ParamValues[k] = k % 3 == 0 ? "/media/none/p" + std::to_string(k) : "value" + std::to_string(k);
        r.ParamIsFile[k] = k % 3 == 0 ? 1 : 0;
    }
    r.FileIsLocal = 1;
    r.LineBreakAfter = 1;
    r.Align = 2;
    return r;
}

// Levels give the tree its shape: root at 0, unit at 1, question at 2 and its contents at 3. The
// seeds differ from call to call, so no two records of a kind are alike.
void MakeEveryKindMaterial(TestDocument& t) {
    ItemPosition root = AddWithRecord(t, 0, Japanese(u8"全種類の教材"), FilledRootRecord(1));
    root->NamedByUser = 1;
    root->Expanded = 1;
    AddWithRecord(t, 1, Japanese(u8"単元"), FilledUnitRecord(2))->Expanded = 1;
    AddWithRecord(t, 2, Japanese(u8"問題"), FilledQuestionRecord(3))->NamedByUser = 1;
    AddWithRecord(t, 3, "", FilledSentenceRecord(4));
    AddWithRecord(t, 3, "", FilledAnswerRecord(5));
    AddWithRecord(t, 3, "", FilledCommentRecord(6));
    AddWithRecord(t, 3, "", FilledImageRecord(7));
    AddWithRecord(t, 3, "", FilledAnimationRecord(8));
    AddWithRecord(t, 3, "", FilledSoundRecord(9));
    AddWithRecord(t, 3, "", FilledHintRecord(10));
    AddWithRecord(t, 3, "", FilledLineRecord(11));
    AddWithRecord(t, 3, "", FilledHorizonRecord(12));
    AddWithRecord(t, 3, "", FilledHtmlRecord(13));
    AddWithRecord(t, 3, "", FilledLinkRecord(14));
    AddWithRecord(t, 3, "", FilledControlRecord(15));
    // Added without a filled record, unlike the other nodes; the comparison of stores leaves this
    // kind out.
    t.Add(ITEM_KXAFILE, 3, "inserted.kxa");
    // A question directly at level 1, with no unit above it. It and its answer are the second
    // records of their kinds, so indexes other than 0 are exercised as well.
    AddWithRecord(t, 1, Japanese(u8"問題2"), FilledQuestionRecord(16));
    AddWithRecord(t, 2, "", FilledAnswerRecord(17));
    t.doc.m_materialStrings = {Japanese(u8"章"), Japanese(u8"設問"), "send", "stop", "score", "next"};
}

// Uses seed, seed + 1 and seed + 2, so callers adding several questions need seeds at least three
// apart to keep the records from sharing values. The position returned is the question's, not that
// of the last answer.
ItemPosition AddQuestionWithTwoAnswers(TestDocument& t, int seed) {
    ItemPosition question = AddWithRecord(t, 1, "q", FilledQuestionRecord(seed));
    AddWithRecord(t, 2, "a1", FilledAnswerRecord(seed + 1));
    AddWithRecord(t, 2, "a2", FilledAnswerRecord(seed + 2));
    return question;
}

// Goes through Serialize, so the test host's Shift state and the run mode choose between versions
// 310 and 253, and the application's document version changes as well. No document file is
// written; filePath only tells the archive where the document is taken to be.
std::string SaveToBytes(CKXAuthorDoc& doc, const std::string& filePath) {
    Archive ar = Archive::ToMemory(filePath);
    doc.Serialize(ar);
    return ar.MemoryBytes();
}

DocumentFileResult LoadFromBytes(CKXAuthorDoc& doc, const std::string& bytes,
                                 const std::string& filePath) {
    Archive ar = Archive::FromMemory(bytes, filePath);
    // Reports failure through the returned result, which the caller has to check before relying on
    // doc.
    return ReadDocumentArchive(doc, ar);
}

void ExpectSameContent(const CKXAuthorDoc& a, const CKXAuthorDoc& b) {
    // Equal sizes are required first, because the loop tests only x for the end and moves y along
    // with it.
    ASSERT_EQ(a.m_items.size(), b.m_items.size());
    auto x = a.m_items.begin();
    auto y = b.m_items.begin();
    for (int p = 0; x != a.m_items.end(); ++x, ++y, ++p) {
        SCOPED_TRACE("node " + std::to_string(p));
        EXPECT_EQ(x->Kind, y->Kind);
        EXPECT_EQ(x->Level, y->Level);
        // Indexes are compared as well as contents, so two documents with equal records in a
        // different order within a store count as different.
        EXPECT_EQ(x->RecordIndex, y->RecordIndex);
        EXPECT_EQ(x->Expanded, y->Expanded);
        EXPECT_EQ(x->NamedByUser, y->NamedByUser);
        EXPECT_EQ(x->Name, y->Name);
        EXPECT_EQ(x->DbQuestionId, y->DbQuestionId);
    }
    // The sequence ends at ITEM_KIND_COUNT - 2, which is what keeps the last slot out.
    ExpectSameStores(a.m_records, b.m_records, std::make_index_sequence<ITEM_KIND_COUNT - 1>{});
    EXPECT_EQ(a.m_materialStrings, b.m_materialStrings);
}

void ExpectConsistent(const CKXAuthorDoc& doc) {
    ExpectNodesHaveRecords(doc, doc.m_items);
    // Imported parts keep their own node list but draw on the same record stores as the material,
    // so both lists are checked against the same counts.
    ExpectNodesHaveRecords(doc, doc.m_partsItems);
    for (int kind = 0; kind < ITEM_KXAFILE; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // The counter must equal the store's size. If it lagged or ran ahead, the next node added
        // could be given an index that belongs to another record or to none.
        EXPECT_EQ(static_cast<std::size_t>(doc.m_nNextRecordIndex[kind]), doc.m_records.CountOfKind(kind));
    }
}

}  // namespace kx::testing
