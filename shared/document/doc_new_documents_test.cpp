/*
 * Checks the two builders of whole materials, BuildEmptyMaterial and BuildMaterialFromWizard,
 * through what they leave in the document. A test sets the app's format state and m_newDocOutline
 * on a fresh TestDocument, runs a builder, then reads back the nodes and the records. That order
 * matters, because the builders read the app's state while they run. Nodes are compared as
 * NodeShape lists: Shapes takes them from the document and Shape writes the expected ones. Records
 * are checked separately, since a builder appends a node and its record in two steps and either
 * could go wrong alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "document/kx_author_doc.h"
#include "document/record_defaults.h"
#include "document/test_document.h"

namespace kx {
namespace {

using testing::TestDocument;

/// Kind, level, record index, expanded flag and name of a node.
struct NodeShape {
    std::int32_t kind;
    std::int32_t level;
    std::int32_t recordIndex;
    std::int32_t expanded;
    std::string name;
    // The defaulted comparison covers each field, the name included, so whole vectors of shapes
    // can be compared and a field added later is compared too.
    friend bool operator==(const NodeShape&, const NodeShape&) = default;
};

// GoogleTest prints a shape with this when a comparison fails. The name is compared but not
// printed, so two shapes that differ in the name alone look the same in the output.
std::ostream& operator<<(std::ostream& os, const NodeShape& n) {
    return os << "{kind " << n.kind << ", level " << n.level << ", record " << n.recordIndex
              << ", expanded " << n.expanded << "}";
}

// Keeps the order of m_items, so comparing the result also checks the order in which the builder
// appended the nodes.
std::vector<NodeShape> Shapes(const TestDocument& t) {
    std::vector<NodeShape> shapes;
    for (const ItemNode& node : t.doc.m_items) {
        shapes.push_back({node.Kind, node.Level, node.RecordIndex, node.Expanded, node.Name.str()});
    }
    return shapes;
}

// Takes the name from ITEM_KIND_NAMES, as the builder does, so kind must be a valid index into
// that table. The expanded flag defaults to 0 because the wizard's Root is the one node built
// expanded.
NodeShape Shape(std::int32_t kind, std::int32_t level, std::int32_t recordIndex,
                std::int32_t expanded = 0) {
    return {kind, level, recordIndex, expanded, ITEM_KIND_NAMES[kind]};
}

/// An outline of count questions of the given kinds, with combo-box answers of 3 candidates and
/// a question score of 10.
NewDocOutline Outline(int count, std::deque<std::int32_t> kinds) {
    // The scoring mode, the total, the output kind and the pending flag keep the defaults of
    // NewDocOutline; tests that need other values set them afterwards.
    NewDocOutline outline;
    outline.Kinds = std::move(kinds);
    outline.AnswerForm = ANSWER_COMBOBOX;
    outline.CandidateCount = 3;
    outline.QuestionScore = 10;
    outline.QuestionCount = count;
    return outline;
}

TEST(NewDocuments, AnEmptyMaterialIsTheRootAlone) {
    TestDocument t;
    t.app.m_nDefaultBrowser = BROWSER_NETSCAPE;
    t.app.m_bAnswerDetailsSave = 1;
    t.host.windowColor = 0x00D4D0C8;
    ASSERT_EQ(t.doc.BuildEmptyMaterial(), 0);

    // The Root of an empty material is collapsed (0), while the wizard's Root is expanded (1).
    ASSERT_EQ(Shapes(t), (std::vector<NodeShape>{Shape(ITEM_ROOT, 0, 0)}));
    const ItemNode& root = t.doc.m_items.front();
    EXPECT_EQ(root.TreeItem, nullptr);
    EXPECT_EQ(root.NamedByUser, 0);
    EXPECT_EQ(root.DbQuestionId, -1);
    EXPECT_EQ(root.QuestionChanged, 0);
    // The Root took record index 0, and the counter moves on once its node has been appended.
    EXPECT_EQ(t.doc.m_nNextRecordIndex[ITEM_ROOT], 1);
    EXPECT_EQ(t.app.m_nTargetBrowser, BROWSER_NETSCAPE);

    RootRecord record;
    t.doc.GetRootRecord(0, record);
    // The builder copies the default browser into the app's target browser before it makes the
    // Root record, so both show the same value.
    EXPECT_EQ(record.TargetBrowser, BROWSER_NETSCAPE);
    EXPECT_EQ(record.AutoScore, 0);
    EXPECT_EQ(record.TotalScore, 0);
    EXPECT_EQ(record.BackgroundColor, 0x00D4D0C8u);
    EXPECT_EQ(record.SaveAnswerDetails, 1);
    EXPECT_FALSE(record.MaterialId.empty());  // given by the append
    EXPECT_NE(record.CreationTime, 0);
    EXPECT_EQ(t.doc.m_records.CountOfKind(ITEM_ROOT), 1u);
}

TEST(NewDocuments, TheBackgroundFollowsTheSystemColourAtTheTimeOfBuilding) {
    // Two colours are tried, each on its own document, so a colour fixed in the builder could
    // match one of them at most.
    for (const std::uint32_t color : {0x00FFFFFFu, 0x00202020u}) {
        TestDocument t;
        t.host.windowColor = color;
        ASSERT_EQ(t.doc.BuildMaterialFromWizard(), 0);
        RootRecord record;
        t.doc.GetRootRecord(0, record);
        EXPECT_EQ(record.BackgroundColor, color);
    }
}

TEST(NewDocuments, AWizardMaterialRepeatsTheQuestionsComposition) {
    TestDocument t;
    t.app.m_newDocOutline = Outline(3, {ITEM_SENTENCE, ITEM_ANSWER});
    ASSERT_EQ(t.doc.BuildMaterialFromWizard(), 0);

    std::vector<NodeShape> expected{Shape(ITEM_ROOT, 0, 0, 1)};
    for (int q = 0; q < 3; ++q) {
        // Record indices are counted per kind, so with each kind once per question all three nodes
        // of question q have index q.
        expected.push_back(Shape(ITEM_QUESTION, 1, q));
        expected.push_back(Shape(ITEM_SENTENCE, 2, q));
        expected.push_back(Shape(ITEM_ANSWER, 2, q));
    }
    EXPECT_EQ(Shapes(t), expected);
    // One Root and 3 questions of 3 nodes each (the question, its sentence and its answer): 1 + 3
    // * 3 = 10.
    EXPECT_EQ(t.doc.m_items.size(), 10u);
    for (const int kind : {ITEM_QUESTION, ITEM_SENTENCE, ITEM_ANSWER}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(t.doc.m_records.CountOfKind(kind), 3u);
        EXPECT_EQ(t.doc.m_nNextRecordIndex[kind], 3);
    }
    // A kind that the outline does not name leaves its counter alone.
    EXPECT_EQ(t.doc.m_nNextRecordIndex[ITEM_COMMENT], 0);
}

TEST(NewDocuments, OddOutlinesAreBuiltAsTheySay) {
    struct Case {
        const char* what;
        NewDocOutline outline;
        std::vector<NodeShape> expected;
    };
    // Indices run on across questions: two hints in each of two questions get 0 and 1, then 2 and
    // 3. In the last case the kinds must be filtered out before a node is made, because the kind
    // indexes ITEM_KIND_NAMES and m_nNextRecordIndex, and -1 would fall outside both.
    const Case cases[] = {
        {"a kind named twice gives consecutive records",
         Outline(2, {ITEM_HINT, ITEM_ANSWER, ITEM_HINT}),
         {Shape(ITEM_ROOT, 0, 0, 1), Shape(ITEM_QUESTION, 1, 0), Shape(ITEM_HINT, 2, 0),
          Shape(ITEM_ANSWER, 2, 0), Shape(ITEM_HINT, 2, 1), Shape(ITEM_QUESTION, 1, 1),
          Shape(ITEM_HINT, 2, 2), Shape(ITEM_ANSWER, 2, 1), Shape(ITEM_HINT, 2, 3)}},
        {"an empty composition gives questions without items", Outline(2, {}),
         {Shape(ITEM_ROOT, 0, 0, 1), Shape(ITEM_QUESTION, 1, 0), Shape(ITEM_QUESTION, 1, 1)}},
        {"no question gives the Root alone", Outline(0, {ITEM_ANSWER}), {Shape(ITEM_ROOT, 0, 0, 1)}},
        {"kinds the wizard never offers are passed over",
         Outline(1, {ITEM_HTML, ITEM_UNIT, ITEM_ANSWER, 99, -1, ITEM_ROOT, ITEM_KXAFILE}),
         {Shape(ITEM_ROOT, 0, 0, 1), Shape(ITEM_QUESTION, 1, 0), Shape(ITEM_ANSWER, 2, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case starts the record counters at 0 again, which the expected
        // indices rely on.
        TestDocument t;
        t.app.m_newDocOutline = c.outline;
        ASSERT_EQ(t.doc.BuildMaterialFromWizard(), 0);
        EXPECT_EQ(Shapes(t), c.expected);
    }
}

TEST(NewDocuments, ScoresGoToTheRootOrToEveryQuestion) {
    struct Case {
        std::int32_t autoScore;
        std::int32_t questionScore;
        std::int32_t total;
        std::int32_t expectedQuestionScore;
    };
    // With AutoScore 1 the question score of 10 is dropped and each question gets 0; with
    // AutoScore 0 the questions get 10 or 25. The total is copied to the Root in either mode, so
    // 90 is kept in the second case as well.
    for (const Case c : {Case{1, 10, 90, 0}, Case{0, 10, 90, 10}, Case{0, 25, 0, 25}}) {
        SCOPED_TRACE(c.autoScore);
        TestDocument t;
        t.app.m_newDocOutline = Outline(2, {ITEM_ANSWER});
        t.app.m_newDocOutline.AutoScore = c.autoScore;
        t.app.m_newDocOutline.QuestionScore = c.questionScore;
        t.app.m_newDocOutline.TotalScore = c.total;
        ASSERT_EQ(t.doc.BuildMaterialFromWizard(), 0);
        RootRecord root;
        t.doc.GetRootRecord(0, root);
        EXPECT_EQ(root.AutoScore, c.autoScore);
        EXPECT_EQ(root.TotalScore, c.total);
        for (int q = 0; q < 2; ++q) {
            QuestionRecord question;
            t.doc.GetQuestionRecord(q, question);
            EXPECT_EQ(question.Score, c.expectedQuestionScore);
            // The builder passes only the style and the score, so the factor and the unit are the
            // defaults from MakeNewQuestionRecord.
            EXPECT_EQ(question.Factor, 1.0);
            EXPECT_EQ(question.ScoreUnit, 0);
        }
    }
}

TEST(NewDocuments, AnswersTakeTheOutlinesFormCountMarksAndOutput) {
    struct Case {
        std::int32_t form;
        std::int32_t count;
        std::int32_t output;
        PerCandidate<std::int32_t> correct;
    };
    // Free input and hyperlink answers have the first CandidateCount marks set: a count of 4 gives
    // four ones and leaves six zeros, and a count of 10 fills the whole array. For the other two
    // forms the empty braces mean that no candidate is marked.
    const Case cases[] = {
        {ANSWER_FREE_INPUT, 4, LINK_OUTPUT_ANSWER, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {ANSWER_HYPERLINK, 4, LINK_OUTPUT_SCORE, {1, 1, 1, 1, 0, 0, 0, 0, 0, 0}},
        {ANSWER_HYPERLINK, 10, LINK_OUTPUT_ANSWER, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {ANSWER_COMBOBOX, 4, LINK_OUTPUT_ANSWER, {}},
        {ANSWER_CHOICE, 4, LINK_OUTPUT_SCORE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "form " << c.form << ", count " << c.count);
        TestDocument t;
        t.app.m_bLineBreak = 0;
        t.app.m_newDocOutline = Outline(1, {ITEM_ANSWER});
        t.app.m_newDocOutline.AnswerForm = c.form;
        t.app.m_newDocOutline.CandidateCount = c.count;
        t.app.m_newDocOutline.OutputKind = c.output;
        ASSERT_EQ(t.doc.BuildMaterialFromWizard(), 0);

        // Starting from the default record makes the comparison cover the fields that the wizard
        // leaves alone, not just the four that depend on the outline.
        AnswerRecord expected = MakeNewAnswerRecord(c.count, false);
        expected.AnswerKind = c.form;
        expected.Correct = c.correct;
        expected.LinkOutputKind = c.output;
        AnswerRecord answer;
        t.doc.GetAnswerRecord(0, answer);
        EXPECT_EQ(answer, expected);
        EXPECT_EQ(answer.LineBreakAfter, 0);
    }
}

TEST(NewDocuments, RecordsTakeTheFormatFontButNoAlignmentOrEffect) {
    TestDocument t;
    t.app.m_nHeadingCmd = 4711;  // not a heading command
    // The records hold the position in the command table, not the command: entry 2 becomes
    // FontSize 2, and a heading command that is not found becomes -1.
    t.app.m_nFontSizeCmd = FONT_SIZE_COMMANDS[2];
    t.app.m_bItalic = 1;
    // Alignment and both effects are set to entries other than 0, so the zeros expected below show
    // that the builder clears them.
    t.app.m_nAlignCmd = ALIGN_COMMANDS[2];
    t.app.m_nCharEffectCmd = CHAR_EFFECT_COMMANDS[1];
    t.app.m_nImageEffectCmd = IMAGE_EFFECT_COMMANDS[1];
    t.app.m_bLineBreak = 0;
    t.app.m_newDocOutline =
        Outline(1, {ITEM_COMMENT, ITEM_SENTENCE, ITEM_ANSWER, ITEM_IMAGE, ITEM_ANIMATION,
                    ITEM_SOUND, ITEM_HINT, ITEM_LINE, ITEM_HORIZON});
    ASSERT_EQ(t.doc.BuildMaterialFromWizard(), 0);

    // An item inserted afterwards follows the whole format state.
    ASSERT_EQ(t.doc.NewUnitRecord(nullptr), 0);
    // NewUnitRecord uses the current style without clearing anything, so the same state gives it
    // alignment 2.
    UnitRecord unit;
    t.doc.GetUnitRecord(0, unit);
    EXPECT_EQ(unit.Align, 2);

    const FontStyle font{.Heading = -1, .FontSize = 2, .Bold = 0, .Italic = 1, .Underline = 0,
                         .ColorSpecified = 0, .Color = 0};
    RootRecord root;
    t.doc.GetRootRecord(0, root);
    QuestionRecord question;
    t.doc.GetQuestionRecord(0, question);
    CommentRecord comment;
    t.doc.GetCommentRecord(0, comment);
    SentenceRecord sentence;
    t.doc.GetSentenceRecord(0, sentence);
    // The tuples bring the shared fields of four different record types into one form, so a single
    // loop can check them.
    for (const auto& [what, f, align, lineBreak] :
         {std::tuple{"root", root.Font, root.Align, root.LineBreakAfter},
          std::tuple{"question", question.Font, question.Align, question.LineBreakAfter},
          std::tuple{"comment", comment.Font, comment.Align, comment.LineBreakAfter},
          std::tuple{"sentence", sentence.Font, sentence.Align, sentence.LineBreakAfter}}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(f, font);
        EXPECT_EQ(align, 0);
        EXPECT_EQ(lineBreak, 0);
    }
    EXPECT_EQ(comment.CharEffect, 0);
    EXPECT_EQ(sentence.Vertical, (VerticalFormat{.Spacing = 0, .Width = 0, .Height = 50}));

    // The style that the wizard should have used: the font and line break of the format state,
    // with the other three at 0. Whole records are compared with what the default makers return
    // for it.
    const NewRecordStyle plain{.LineBreakAfter = 0, .Font = font, .Align = 0, .CharEffect = 0,
                               .ImageEffect = 0};
    ImageRecord image;
    t.doc.GetImageRecord(0, image);
    EXPECT_EQ(image, MakeNewImageRecord(plain));
    AnimationRecord movie;
    t.doc.GetAnimationRecord(0, movie);
    EXPECT_EQ(movie, MakeNewAnimationRecord(plain));
    SoundRecord sound;
    t.doc.GetSoundRecord(0, sound);
    EXPECT_EQ(sound, MakeNewSoundRecord(plain));
    HintRecord hint;
    t.doc.GetHintRecord(0, hint);
    EXPECT_EQ(hint, MakeNewHintRecord());  // line break 1 and a plain font whatever the state
    LineRecord line;
    t.doc.GetLineRecord(0, line);
    EXPECT_EQ(line.Count, 1);
    HorizonRecord rule;
    t.doc.GetHorizonRecord(0, rule);
    EXPECT_EQ(rule.Count, 1);
}

TEST(NewDocuments, TheBuildersLeaveThePendingFlagAndIgnoreAnInsertedFile) {
    testing::ScratchFolder folder;
    TestDocument t;
    t.app.m_newDocOutline = Outline(1, {ITEM_IMAGE});
    // The flag is set so that a builder that cleared it would be noticed.
    t.app.m_newDocOutline.BuildPending = 1;
    // The wizard calls MakeNewImageRecord directly and not NewImageRecord, which is where an
    // inserted file is taken up, so the path stays empty and no size is given.
    t.app.SetInsertFilePath(folder.MakeFile("a.gif", "GIF89a"));
    ASSERT_EQ(t.doc.BuildMaterialFromWizard(), 0);
    EXPECT_EQ(t.app.m_newDocOutline.BuildPending, 1);
    ImageRecord image;
    t.doc.GetImageRecord(0, image);
    EXPECT_EQ(image.Path, "");
    EXPECT_EQ(image.Size.SizeGiven, 0);
}

}  // namespace
}  // namespace kx
