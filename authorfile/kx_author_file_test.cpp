// The core of the database output library, driven through its application object: which page
// files it accepts and why it refuses the others, the points value, files merged into one
// document, the hidden answer positions of DB pages and the lines of the header text file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "db_header_text.h"
#include "docfile/docfile_test_support.h"
#include "document/scratch_folder.h"
#include "kx_author_file_app.h"
#include "kx_author_file_doc.h"
#include "page_file_test_support.h"
#include "pagegen/html_template_writer.h"
#include "text/cp932.h"

namespace kx::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& pathText) {
    std::ifstream in(NativePath(pathText), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The lines of a text with CR LF line ends (the last one ends the text).
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2) {
        lines.push_back(text.substr(at, end - at));
    }
    EXPECT_EQ(at, text.size()) << "the text ends with a line end";
    return lines;
}

/// The library's application object on the delivered templates, with page files in a scratch
/// folder.
struct LibraryCore {
    LibraryCore() { app.SetProgramFolder(KX_PROGRAM_DIR); }

    std::string Write(CKXAuthorDoc& doc, std::int32_t version, const std::string& name) {
        const std::string path = folder.Text() + name;
        EXPECT_TRUE(WritePageFile(doc, version, path));
        return path;
    }
    std::string WriteBytes(const std::string& name, const std::string& bytes) {
        return folder.MakeFile(name, bytes);
    }
    bool Load(const std::string& path, std::uint32_t points = 0) {
        app.ReleaseFiles();
        app.m_strLastError.clear();
        app.AddKxaFile(path, points);
        return app.LoadFiles();
    }
    CKXAuthorDoc& Doc() { return *app.m_pDocument; }

    ScratchFolder folder;
    CKXAuthorFileApp app;
};

/// A material whose questions have the given points, each followed by an explanation "after
/// N" (N its number from 1).
void BuildQuestions(TestDocument& t, std::initializer_list<int> points, int autoScore = 0) {
    MakeEmptyMaterial(t);
    t.doc.m_records.Of<RootRecord>().front().AutoScore = autoScore;
    t.doc.m_records.Of<RootRecord>().front().TotalScore = 30;
    int n = 0;
    for (const int score : points) {
        QuestionRecord question{};
        question.Score = score;
        question.Factor = 1.0;
        AddWithRecord(t, 1, "Q" + std::to_string(++n), question);
        AnswerRecord answer{};
        answer.AnswerKind = ANSWER_CHOICE;
        answer.CandidateCount = 3;
        answer.Correct[static_cast<std::size_t>(n % 3)] = 1;
        AddWithRecord(t, 2, "", answer);
        CommentRecord comment{};
        comment.Text = "after " + std::to_string(n);
        AddWithRecord(t, 2, "", comment);
    }
}

std::vector<int> Scores(CKXAuthorDoc& doc) {
    std::vector<int> scores;
    for (const QuestionRecord& q : doc.m_records.Of<QuestionRecord>()) scores.push_back(q.Score);
    return scores;
}

std::vector<std::string> CommentTexts(CKXAuthorDoc& doc) {
    std::vector<std::string> texts;
    for (const CommentRecord& c : doc.m_records.Of<CommentRecord>()) texts.push_back(c.Text);
    return texts;
}

// ---- Which files are read ----------------------------------------------------------------------

// Exactly the versions of the table are read; a version below 212, another signature or a file
// cut short fail without a reason kept, a version of 212 or above outside the table with one.
TEST(KxaFileLoading, AcceptsExactlyTheVersionsOfItsTable) {
    LibraryCore c;
    TestDocument t;
    BuildQuestions(t, {10});
    for (const std::int32_t version : {212, 252, 253, 300, 302, 305, 310}) {
        SCOPED_TRACE(version);
        EXPECT_TRUE(c.Load(c.Write(t.doc, version, "page.kxa")));
        EXPECT_EQ(c.app.GetFileVersion(), static_cast<std::uint32_t>(version));
        EXPECT_EQ(Scores(c.Doc()), std::vector<int>{10});
    }
    const std::string good = PageFileBytes(t.doc, 310, c.folder.Text() + "page.kxa");
    const auto withVersion = [&](std::int32_t version) {
        std::string bytes = good;
        std::memcpy(bytes.data() + 9, &version, 4);
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
        std::string_view error;
    } refused[] = {
        {"211", withVersion(211), ""},          {"107", withVersion(107), ""},
        {"254", withVersion(254), KXA_ERROR_DOCUMENT_VERSION},
        {"301", withVersion(301), KXA_ERROR_DOCUMENT_VERSION},
        {"304", withVersion(304), KXA_ERROR_DOCUMENT_VERSION},
        {"309", withVersion(309), KXA_ERROR_DOCUMENT_VERSION},
        {"311", withVersion(311), KXA_ERROR_DOCUMENT_VERSION},
        {"parts", std::string("\x0EKXAUTHOR_PARTS") + good.substr(9), ""},
        {"header cut", good.substr(0, 11), ""},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(c.Load(c.WriteBytes("refused.kxa", r.bytes)));
        EXPECT_EQ(c.app.m_strLastError, r.error);
    }
}

// ---- The points value --------------------------------------------------------------------------

TEST(KxaFilePoints, AValueReplacesEveryQuestionsPointsAndZeroKeepsThem) {
    LibraryCore c;
    TestDocument t;
    BuildQuestions(t, {10, 0, 4});
    const std::string path = c.Write(t.doc, 310, "page.kxa");
    ASSERT_TRUE(c.Load(path, 7));
    EXPECT_EQ(Scores(c.Doc()), (std::vector<int>{7, 7, 7}));
    EXPECT_EQ(static_cast<CKXAuthorFileDoc&>(c.Doc()).m_bUseStoredPoints, 0);

    TestDocument allScored;
    BuildQuestions(allScored, {10, 3});
    ASSERT_TRUE(c.Load(c.Write(allScored.doc, 310, "scored.kxa"), 0));
    EXPECT_EQ(Scores(c.Doc()), (std::vector<int>{10, 3}));
    EXPECT_EQ(static_cast<CKXAuthorFileDoc&>(c.Doc()).m_bUseStoredPoints, 1);
}

// A question without points fails the load, unless the material allocates its scores: then the
// sections after the questions are read at their right place, and the first output shares the
// material's total out.
TEST(KxaFilePoints, AQuestionWithoutPointsNeedsAutomaticAllocation) {
    LibraryCore c;
    TestDocument manual;
    BuildQuestions(manual, {10, 0, 5});
    EXPECT_FALSE(c.Load(c.Write(manual.doc, 310, "manual.kxa")));
    EXPECT_EQ(c.app.m_strLastError, KXA_ERROR_POINT_ZERO);

    TestDocument automatic;
    BuildQuestions(automatic, {0, 10, 0}, 1);
    ASSERT_TRUE(c.Load(c.Write(automatic.doc, 253, "auto.kxa")));
    EXPECT_EQ(c.app.m_strLastError, "");
    EXPECT_EQ(CommentTexts(c.Doc()), (std::vector<std::string>{"after 1", "after 2", "after 3"}));
    EXPECT_EQ(Scores(c.Doc()), (std::vector<int>{0, 10, 0}));
    ASSERT_TRUE(c.app.SaveHtmlFile("auto.htm", 0, 0, 0, 0));
    EXPECT_EQ(Scores(c.Doc()), (std::vector<int>{10, 10, 10}));

    // With a points value there is nothing to allocate: every question keeps it.
    ASSERT_TRUE(c.Load(c.folder.Text() + "auto.kxa", 5));
    ASSERT_TRUE(c.app.SaveHtmlFile("auto.htm", 0, 0, 0, 0));
    EXPECT_EQ(Scores(c.Doc()), (std::vector<int>{5, 5, 5}));
}

// A file that breaks off among its questions fails even when the material allocates its
// scores: the read never goes on from the wrong place.
TEST(KxaFilePoints, AFileBrokenAmongItsQuestionsFails) {
    LibraryCore c;
    TestDocument t;
    BuildQuestions(t, {0, 0, 0}, 1);
    const std::string bytes = PageFileBytes(t.doc, 310, c.folder.Text() + "page.kxa");
    // The Comment section follows the questions: its count and the length byte of its first
    // text stand before "after 1". Cut inside the last question body.
    const std::size_t commentsAt = bytes.find("after 1") - 5;
    EXPECT_FALSE(c.Load(c.WriteBytes("cut.kxa", bytes.substr(0, commentsAt - 30))));
    EXPECT_EQ(c.app.m_strLastError, "");
}

// ---- Several files -----------------------------------------------------------------------------

// A later file adds its items after the first file's, without its material entry; the
// material, its settings and strings are the first file's. Each file is read in the layout of
// its own version.
TEST(KxaFileMerge, LaterFilesAddTheirItemsToTheFirstFilesMaterial) {
    LibraryCore c;
    TestDocument first;
    BuildQuestions(first, {10});
    first.doc.m_materialStrings[2] = "first send";
    TestDocument second;
    BuildQuestions(second, {0, 0});
    second.doc.m_items.front().Name = "second material";
    second.doc.m_materialStrings[2] = "second send";
    for (QuestionRecord& q : second.doc.m_records.Of<QuestionRecord>()) q.Score = 2;

    c.app.AddKxaFile(c.Write(first.doc, 310, "first.kxa"), 0);
    c.app.AddKxaFile(c.Write(second.doc, 253, "second.kxa"), 6);
    ASSERT_TRUE(c.app.LoadFiles());
    CKXAuthorDoc& doc = c.Doc();
    std::vector<std::string> names;
    for (const ItemNode& node : doc.m_items) names.push_back(node.Name.str());
    EXPECT_EQ(names, (std::vector<std::string>{ITEM_KIND_NAMES[ITEM_ROOT], "Q1", "", "", "Q1", "",
                                                "", "Q2", "", ""}));
    EXPECT_EQ(doc.m_records.Of<RootRecord>().size(), 1u);
    EXPECT_EQ(doc.m_materialStrings[2], "first send");
    EXPECT_EQ(Scores(doc), (std::vector<int>{10, 6, 6}));
    EXPECT_EQ(CommentTexts(doc), (std::vector<std::string>{"after 1", "after 1", "after 2"}));
    EXPECT_EQ(doc.m_items.back().RecordIndex, 2);
    ExpectConsistent(doc);
}

// ---- Outputs -------------------------------------------------------------------------------------

/// The value positions of the hidden answer keys of a page, in page order.
std::vector<int> HiddenPositions(const std::string& page) {
    std::vector<int> positions;
    const std::regex key("id=\"ID_KXA_A_[0-9]+\" value=\"([0-9]+)\"[^>]*data-sn=\"(-?[0-9]+)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), key); it != std::sregex_iterator();
         ++it) {
        positions.push_back(std::stoi((*it)[2]));
    }
    return positions;
}

// A DB page hides every answer value at the position before its page number; the complete page
// of the same material counts the positions on from 1.
TEST(KxaFileOutput, ADbPageHidesItsValuesAtThePositionOfItsPageNumber) {
    LibraryCore c;
    TestDocument t;
    BuildQuestions(t, {10, 10, 10});
    ASSERT_TRUE(c.Load(c.Write(t.doc, 310, "page_3.kxa")));
    ASSERT_TRUE(c.app.SaveHtmlFileForDB("page_3.htm", 0, 3, 0, 0, 0));
    const std::string fragment = ReadFile(c.folder.Text() + "page_3.htm");
    EXPECT_EQ(HiddenPositions(fragment), (std::vector<int>{2, 2, 2}));
    const std::regex value("id=\"ID_KXA_A_[0-9]+\" value=\"([0-9]+)\"");
    int n = 0;
    for (auto it = std::sregex_iterator(fragment.begin(), fragment.end(), value);
         it != std::sregex_iterator(); ++it) {
        ++n;  // question n's correct candidate is number n % 3 + 1
        EXPECT_EQ(CHtmlTemplateWriter::RevealNumberInRandomDigits((*it)[1].str(), 2), n % 3 + 1);
    }
    EXPECT_EQ(n, 3);
    EXPECT_EQ(fragment.find("<html"), std::string::npos);
    EXPECT_EQ(fragment.find("KXA_FORM"), std::string::npos);

    ASSERT_TRUE(c.app.SaveHtmlFile("page.htm", 0, 0, 0, 0));
    EXPECT_EQ(HiddenPositions(ReadFile(c.folder.Text() + "page.htm")), (std::vector<int>{1, 2, 3}));
}

// The display options stand in for the page file's own settings: the right/wrong mark and the
// score button follow the option (the button also on a page without questions), and so do check
// boxes for every choice. Option bytes other than 0 count as 1; the scored byte stays as given.
TEST(KxaFileOutput, TheOptionsReplaceThePageFilesDisplaySettings) {
    LibraryCore c;
    TestDocument t;
    BuildQuestions(t, {10});
    t.doc.m_records.Of<RootRecord>().front().ShowRightWrong = 0;
    ASSERT_TRUE(c.Load(c.Write(t.doc, 310, "page.kxa")));

    ASSERT_TRUE(c.app.SaveHtmlFileForDB("marked.htm", 0, 1, 2, 2, 0));
    EXPECT_EQ(c.app.m_bShowRightWrong, 1);
    EXPECT_EQ(c.app.m_bChoicesAsCheckBoxes, 1);
    const std::string marked = ReadFile(c.folder.Text() + "marked.htm");
    EXPECT_NE(marked.find("kxa-mark"), std::string::npos);
    EXPECT_NE(marked.find("type=\"checkbox\""), std::string::npos);
    ASSERT_TRUE(c.app.SaveHtmlFileForDB("plain.htm", 0, 1, 0, 0, 0));
    const std::string plain = ReadFile(c.folder.Text() + "plain.htm");
    EXPECT_EQ(plain.find("kxa-mark"), std::string::npos);
    EXPECT_NE(plain.find("type=\"radio\""), std::string::npos);
    EXPECT_EQ(c.Doc().m_records.Of<RootRecord>().front().ShowRightWrong, 0) << "records unchanged";

    ASSERT_TRUE(c.app.SaveHeaderFileForDB("header.htm", 0, 200, 1, 0));
    EXPECT_EQ(c.app.m_nHeaderScored, 200);

    TestDocument empty;
    MakeEmptyMaterial(empty);
    ASSERT_TRUE(c.Load(c.Write(empty.doc, 310, "empty.kxa")));
    ASSERT_TRUE(c.app.SaveHtmlFile("empty.htm", 0, 1, 0, 0));
    EXPECT_NE(ReadFile(c.folder.Text() + "empty.htm").find("id=\"KXA_END\""), std::string::npos);
    ASSERT_TRUE(c.app.SaveHtmlFile("empty.htm", 0, 0, 0, 0));
    EXPECT_EQ(ReadFile(c.folder.Text() + "empty.htm").find("id=\"KXA_END\""), std::string::npos);
}

// ---- The header text file ------------------------------------------------------------------------

TEST(KxaFileHeader, AMaterialWithoutQuestions) {
    LibraryCore c;
    TestDocument t;
    MakeEmptyMaterial(t);
    RootRecord& root = t.doc.m_records.Of<RootRecord>().front();
    root.BorderScore1 = 80;
    root.ScormEnabled = 1;
    root.BackgroundColorEnabled = 0;
    ASSERT_TRUE(c.Load(c.Write(t.doc, 310, "page_0.kxa")));
    c.app.SetProjectType(1);
    ASSERT_TRUE(c.app.SaveHeaderFileForDB("page_0.htm", 0, 0, 0, 1));
    const std::vector<std::string> lines = Lines(ReadFile(c.folder.Text() + "page_0.htm"));
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "#FFFFFF");  // the window colour
    EXPECT_EQ(lines[4], "48");
    EXPECT_EQ(lines[5], "48");
    EXPECT_EQ(lines[6], "");
    EXPECT_EQ(lines[7], "49");
    EXPECT_EQ(lines[8], "49");
    EXPECT_EQ(lines[9], "49");
    EXPECT_EQ(lines[10], "0");
    EXPECT_EQ(lines[11], "1");
    EXPECT_EQ(lines[12], "");
    EXPECT_EQ(lines[13], "");
    EXPECT_EQ(lines[14], Cp932Literal(u8"終了して次へ"));
    EXPECT_EQ(lines[15], "");
    EXPECT_EQ(lines[16], "31003");
    EXPECT_EQ(lines[18], "1");
    EXPECT_EQ(lines[19], "KXAuthorNN31004.asp");
}

// The file-safe title takes the place of nine characters, never of the second byte of a
// two-byte character; its character codes are cut to 128 characters.
TEST(KxaFileHeader, TheFileSafeTitleAndItsCharacterCodes) {
    const struct {
        std::string title, safe;
    } titles[] = {
        {"A/B:C?", "AxBxCx"},
        {"\\/:*?<>|\"", "xxxxxxxxx"},
        {Cp932Literal(u8"ソ表/能"), Cp932Literal(u8"ソ表x能")},  // 0x83 0x5C, 0x95 0x5C, 0x94 0x5C
        {Cp932Literal(u8"予定"), Cp932Literal(u8"予定")},
    };
    for (const auto& t : titles) EXPECT_EQ(ReplaceBadFileNameChars(t.title), t.safe);

    LibraryCore c;
    TestDocument t;
    MakeEmptyMaterial(t);
    t.doc.m_items.front().Name = "A/B:C?" + std::string(70, 'a');
    ASSERT_TRUE(c.Load(c.Write(t.doc, 310, "page_0.kxa")));
    ASSERT_TRUE(c.app.SaveHeaderFileForDB("page_0.htm", 0, 1, 1, 0));
    const std::vector<std::string> lines = Lines(ReadFile(c.folder.Text() + "page_0.htm"));
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[3], "AxBxCx" + std::string(70, 'a'));
    std::string codes = "651206612067120";
    for (int i = 0; i < 70; ++i) codes += "97";
    EXPECT_EQ(lines[17], codes.substr(0, 128));
    EXPECT_EQ(lines[17].size(), 128u);
}

// Without an EFFECT_START section the transition line is left out: the file has 19 lines.
TEST(KxaFileHeader, ATemplateWithoutTheTransitionSection) {
    LibraryCore c;
    const std::string templates = c.folder.Text() + "templates/";
    fs::create_directories(NativePath(templates));
    const std::string full = ReadFile(std::string(KX_PROGRAM_DIR) + "/KXAuthorIE.htm");
    const std::size_t start = full.find("<EFFECT_START>");
    const std::size_t end = full.find("</EFFECT_START>");
    ASSERT_NE(end, std::string::npos);
    std::ofstream(NativePath(templates + "KXAuthorIE.htm"), std::ios::binary)
        << full.substr(0, start) + full.substr(end + 15);
    c.app.SetProgramFolder(templates);

    TestDocument t;
    MakeEmptyMaterial(t);
    RootRecord& root = t.doc.m_records.Of<RootRecord>().front();
    root.PageEffectEnabled = 1;
    root.PageEffectSeconds = 2;
    ASSERT_TRUE(c.Load(c.Write(t.doc, 310, "page_0.kxa")));
    ASSERT_TRUE(c.app.SaveHeaderFileForDB("page_0.htm", 0, 0, 1, 0));
    EXPECT_EQ(Lines(ReadFile(c.folder.Text() + "page_0.htm")).size(), 19u);
}

}  // namespace
}  // namespace kx::testing
