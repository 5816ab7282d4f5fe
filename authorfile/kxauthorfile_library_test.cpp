// libKXAuthorFile.so loaded as the program loads it, its exports called in the order of the DB
// save: project type, file, load, save, release.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "author_file_library.h"
#include "docfile/docfile_test_support.h"
#include "page_file_test_support.h"
#include "pagegen/sample_material.h"
#include "text/cp932.h"
#include "versions/versions_test_support.h"

namespace kx::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(KX_AUTHORFILE_TESTDATA) / "golden";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

void ExpectGolden(const std::string& bytes, const char* name) {
    const fs::path file = kGolden / name;
    if (std::getenv("KX_UPDATE_GOLDEN")) {
        fs::create_directories(kGolden);
        std::ofstream(file, std::ios::binary) << bytes;
        return;
    }
    ASSERT_TRUE(fs::exists(file)) << file << " is missing; write it with KX_UPDATE_GOLDEN=1";
    EXPECT_EQ(bytes, ReadFile(file)) << "the output differs from " << file;
}

/// The library, loaded once for the whole run as the program keeps it loaded; the messages it
/// reports are collected.
class AuthorFileLibraryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        library_ = AuthorFileLibrary::Load(KX_AUTHORFILE_LIBRARY, error).release();
        ASSERT_NE(library_, nullptr) << error;
    }
    static void TearDownTestSuite() {
        delete library_;
        library_ = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(library_, nullptr);
        messages_.clear();
        lib().SetKxaMessageProc(&Collect, &messages_);
        lib().SetProjectType(0);
        // A parameterised case is named "Name/0": one folder, not a folder in a folder that
        // the end would leave behind.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder_ = fs::temp_directory_path() / ("kx_authorfile_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        lib().ReleaseKxaFiles();
        lib().SetKxaMessageProc(nullptr, nullptr);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    static AuthorFileLibrary& lib() { return *library_; }
    [[nodiscard]] std::string Text(std::string_view name) const {
        return PathText(folder_) + "/" + std::string(name);
    }

    /// Writes the material of doc as the page file name of version; returns its path text.
    std::string WritePage(CKXAuthorDoc& doc, std::int32_t version, std::string_view name) {
        const std::string path = Text(name);
        EXPECT_TRUE(WritePageFile(doc, version, path));
        return path;
    }

    /// One cycle of the DB save over one file: add, load, and the save; the output's bytes
    /// (empty when it failed, with a test failure).
    template <class Save>
    std::string Cycle(const std::string& path, std::uint32_t points, const char* outName, Save save) {
        EXPECT_EQ(lib().AddKxaFile(path.c_str(), points), 1);
        EXPECT_EQ(lib().LoadKxaFiles(), 1);
        EXPECT_EQ(save(outName), 1);
        lib().ReleaseKxaFiles();
        return ReadFile(folder_ / outName);
    }

    static void Collect(const char* text, int /*icon*/, void* context) {
        static_cast<std::vector<std::string>*>(context)->push_back(text);
    }

    static inline AuthorFileLibrary* library_ = nullptr;
    std::vector<std::string> messages_;
    fs::path folder_;
};

/// A material of the answer forms with its media files, in the folder of its page file.
struct AnswerMaterial : TestDocument {
    explicit AnswerMaterial(const std::string& folder) {
        EXPECT_TRUE(WriteSampleMediaFiles(folder));
        doc.m_materialStrings = CKXAuthorDoc::DefaultMaterialStrings();
        BuildAnswerMaterial(doc, folder);
    }
};

TEST_F(AuthorFileLibraryTest, ExportsExactlyItsNineFunctions) {
    const std::string command = "nm -D --defined-only " + std::string(KX_AUTHORFILE_LIBRARY);
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        names.insert(text.substr(text.rfind(' ') + 1));
    }
    ASSERT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(names, (std::set<std::string>{"AddKxaFile", "LoadKxaFiles", "ReleaseKxaFiles",
                                            "SaveHtmlFile", "SaveHtmlFileForDB",
                                            "SaveHeaderFileForDB", "SetProjectType",
                                            "GetFileVersion", "SetKxaMessageProc"}));
}

// A library that is not there, or that lacks an export, is no library: the loader says why.
TEST(AuthorFileLibraryLoader, RefusesWhatCannotServe) {
    std::string error;
    EXPECT_EQ(AuthorFileLibrary::Load("/nonexistent/libKXAuthorFile.so", error), nullptr);
    EXPECT_NE(error.find("libKXAuthorFile.so"), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(AuthorFileLibrary::Load(KX_OTHER_LIBRARY, error), nullptr);
    EXPECT_NE(error.find("AddKxaFile"), std::string::npos) << error;
    EXPECT_EQ(AuthorFileLibrary::DefaultPath().filename(), "libKXAuthorFile.so");
}

class CompletePageOfVersion : public AuthorFileLibraryTest,
                              public ::testing::WithParamInterface<std::int32_t> {};

// The complete page of a saved material of each version: the frame of the template around every
// answer form, the files by their bare names, one "<br>" after the page's end. The versions
// from 253 on keep the exact match of the free-input answer; 212 and 252 never ask for one.
TEST_P(CompletePageOfVersion, IsTheWholePageWithEveryAnswerForm) {
    const std::int32_t version = GetParam();
    AnswerMaterial m(PathText(folder_) + "/");
    const std::string path = WritePage(m.doc, version, "answers.kxa");

    EXPECT_EQ(lib().GetFileVersion(), 0u);
    ASSERT_EQ(lib().AddKxaFile(path.c_str(), 0), 1);
    ASSERT_EQ(lib().LoadKxaFiles(), 1);
    EXPECT_EQ(lib().GetFileVersion(), static_cast<std::uint32_t>(version));
    ASSERT_EQ(lib().SaveHtmlFile("answers.htm", 0, 1, 0, 0), 1) << ::testing::PrintToString(messages_);
    lib().ReleaseKxaFiles();
    EXPECT_EQ(lib().GetFileVersion(), 0u);

    const std::string page = ReadFile(folder_ / "answers.htm");
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>")) << page.substr(0, 80);
    EXPECT_TRUE(page.ends_with("</html>\r\n<br>"));
    EXPECT_NE(page.find(Cp932Literal(u8"<title>解答の形式</title>")), std::string::npos);
    EXPECT_NE(page.find("src=\"KXAuthorIE31004.asp\""), std::string::npos);
    EXPECT_NE(page.find("KXA_PERFECT_SCORE\" value=\"100\""), std::string::npos);
    for (const char* id : {"ID_KXA_S_0001", "ID_KXA_L_000201", "ID_KXA_S_0004", "ID_KXA_S_0005",
                           "ID_KXA_S_0006", "ID_KXA_S_0007", "ID_KXA_M_000801", "ID_KXA_S_000901",
                           "ID_KXA_S_001001"}) {
        EXPECT_NE(page.find(id), std::string::npos) << id;
    }
    EXPECT_NE(page.find("src=\"areas.bmp\""), std::string::npos);
    EXPECT_EQ(page.find(PathText(folder_)), std::string::npos) << "no page names a folder";
    EXPECT_EQ(page.find("C_KXA_PERFECT") != std::string::npos, version >= 253);
    EXPECT_EQ(FilesIn(folder_).count("answers.htm"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Versions, CompletePageOfVersion,
                         ::testing::Values(310, 253, 305, 302, 300, 252, 212));

// A points value other than 0 becomes every question's points: the page is the one of a file
// whose questions all store those points.
TEST_F(AuthorFileLibraryTest, ThePointsValueReplacesEveryQuestionsPoints) {
    AnswerMaterial m(PathText(folder_) + "/");
    const std::string original = WritePage(m.doc, 310, "original.kxa");
    for (QuestionRecord& question : m.doc.m_records.Of<QuestionRecord>()) question.Score = 7;
    const std::string sevens = WritePage(m.doc, 310, "sevens.kxa");
    const auto save = [](const char* name) { return lib().SaveHtmlFile(name, 0, 1, 0, 0); };

    std::srand(5);
    const std::string replaced = Cycle(original, 7, "replaced.htm", save);
    std::srand(5);
    const std::string stored = Cycle(sevens, 0, "stored.htm", save);
    std::srand(5);
    const std::string own = Cycle(original, 0, "own.htm", save);

    EXPECT_NE(replaced.find("KXA_PERFECT_SCORE\" value=\"70\""), std::string::npos);
    EXPECT_EQ(replaced, stored);
    EXPECT_NE(own.find("KXA_PERFECT_SCORE\" value=\"100\""), std::string::npos);
}

/// A question page of a DB material: its question with a text, a choice, a free input, a
/// figure named by an absolute path and a line break.
void BuildQuestionPage(TestDocument& t) {
    MakeEmptyMaterial(t);
    t.doc.m_items.front().Name = Cp932Literal(u8"地理の小テスト");
    QuestionRecord question{};
    question.Score = 10;
    question.Factor = 1.0;
    question.LineBreakAfter = 1;
    AddWithRecord(t, 1, Cp932Literal(u8"問3"), question);
    SentenceRecord sentence{};
    sentence.Text = Cp932Literal(u8"日本の首都はどこですか。");
    sentence.LineBreakAfter = 1;
    AddWithRecord(t, 2, "", sentence);
    AnswerRecord choice{};
    choice.AnswerKind = ANSWER_CHOICE;
    choice.CandidateCount = 3;
    choice.CandidateText[0][0] = Cp932Literal(u8"大阪");
    choice.CandidateText[1][0] = Cp932Literal(u8"東京");
    choice.CandidateText[2][0] = Cp932Literal(u8"京都");
    choice.Correct[1] = 1;
    choice.LineBreakAfter = 1;
    AddWithRecord(t, 2, "", choice);
    AnswerRecord input{};
    input.AnswerKind = ANSWER_FREE_INPUT;
    input.CandidateCount = 1;
    input.MaxChars = 20;
    input.CandidateText[0][0] = Cp932Literal(u8"東京");
    input.Correct[0] = 1;
    input.MatchExact = 1;
    AddWithRecord(t, 2, "", input);
    ImageRecord image{};
    image.Path = "D:\\pics\\a.jpg";
    image.LineBreakAfter = 1;
    AddWithRecord(t, 2, "", image);
    AddWithRecord(t, 2, "", LineRecord{2});
}

// The DB page fragment holds the blocks of the items alone, with every hidden answer value at
// the position its page number gives (page 3: position 2).
TEST_F(AuthorFileLibraryTest, TheDbPageFragmentOfAQuestionPage) {
    TestDocument t;
    BuildQuestionPage(t);
    const std::string path = WritePage(t.doc, 310, "page_3.kxa");
    std::srand(1);
    const std::string fragment = Cycle(path, 10, "page_3.htm", [](const char* name) {
        return lib().SaveHtmlFileForDB(name, 0, 3, 1, 0, 0);
    });
    ExpectGolden(fragment, "db_page_3_ie.htm");
    EXPECT_NE(fragment.find("src=\"a.jpg\""), std::string::npos);

    lib().SetProjectType(1);
    std::srand(1);
    ExpectGolden(Cycle(path, 10, "page_3_nn.htm",
                       [](const char* name) { return lib().SaveHtmlFileForDB(name, 0, 3, 1, 0, 0); }),
                 "db_page_3_nn.htm");

    // A page name whose double-byte character ends in the byte of '\' is still one plain name.
    const std::string doubleByte = Cp932Literal(u8"表3.htm");
    Cycle(path, 10, doubleByte.c_str(), [](const char* name) { return lib().SaveHtmlFileForDB(name, 0, 3, 1, 0, 0); });
    EXPECT_TRUE(fs::exists(folder_ / u8"表3.htm"));
}

// The header text file of the header page: twenty lines of the material's values.
TEST_F(AuthorFileLibraryTest, TheDbHeaderTextFileOfTheHeaderPage) {
    TestDocument t;
    MakeEmptyMaterial(t);
    t.doc.m_items.front().Name = Cp932Literal(u8"地理/小テスト?");
    RootRecord& root = t.doc.m_records.Of<RootRecord>().front();
    root.BorderScore1 = 80;
    root.BorderScore2 = 40;
    root.TimeLimitEnabled = 1;
    root.TimeLimitMinutes = 90;
    root.TimeLimitSeconds = 5;
    root.BackgroundColorEnabled = 1;
    root.BackgroundColor = 0x0080FF;  // red 255, green 128, blue 0
    root.PageEffectEnabled = 1;
    root.PageEffectSeconds = 3;
    root.PageEffectPattern = 12;
    root.StatusAboveBorder1 = 1;
    const std::string path = WritePage(t.doc, 310, "page_0.kxa");
    ExpectGolden(Cycle(path, 10, "page_0.htm",
                       [](const char* name) { return lib().SaveHeaderFileForDB(name, 0, 1, 4, 2); }),
                 "db_header.htm");
}

// A file that is no page file of a version the library reads, or that breaks off, is refused:
// nothing is loaded, so nothing can be written either.
TEST_F(AuthorFileLibraryTest, RefusesDamagedAndUnknownFiles) {
    TestDocument t;
    BuildQuestionPage(t);
    const std::string good = PageFileBytes(t.doc, 310, Text("good.kxa"));
    const auto withVersion = [&](std::int32_t version) {
        std::string bytes = good;
        std::memcpy(bytes.data() + 9, &version, 4);  // after the signature "KXAUTHOR"
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut short", good.substr(0, good.size() / 2)},
        {"empty", ""},
        {"not a page file", "KXSB,30001,page.htm,"},
        {"version 211", withVersion(211)},
        {"version 254", withVersion(254)},
        {"version 301", withVersion(301)},
        {"version 309", withVersion(309)},
        {"version 311", withVersion(311)},
        {"parts file", [&] {
             std::string bytes = good;
             return bytes.replace(0, 9, "\x0EKXAUTHOR_PARTS");
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Text("refused.kxa");
        std::ofstream(NativePath(path), std::ios::binary) << c.bytes;
        ASSERT_EQ(lib().AddKxaFile(path.c_str(), 0), 1);
        EXPECT_EQ(lib().LoadKxaFiles(), 0);
        EXPECT_EQ(lib().SaveHtmlFile("refused.htm", 0, 0, 0, 0), 0);
        EXPECT_EQ(lib().SaveHtmlFileForDB("refused.htm", 0, 1, 0, 0, 0), 0);
        lib().ReleaseKxaFiles();
        EXPECT_EQ(lib().GetFileVersion(), 0u);
        EXPECT_EQ(FilesIn(folder_), std::set<std::string>{"refused.kxa"});
    }
    EXPECT_TRUE(messages_.empty());

    // No file at all, and a file that is not there (the user is told).
    EXPECT_EQ(lib().LoadKxaFiles(), 0);
    ASSERT_EQ(lib().AddKxaFile(Text("missing.kxa").c_str(), 0), 1);
    EXPECT_EQ(lib().LoadKxaFiles(), 0);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("missing.kxa"), std::string::npos);
}

// The page cycles of one save are independent: nothing of a released page reaches the next.
TEST_F(AuthorFileLibraryTest, EachCycleStartsWithoutTheLastPage) {
    TestDocument first;
    BuildQuestionPage(first);
    const std::string firstPath = WritePage(first.doc, 310, "first.kxa");
    TestDocument second;
    MakeEmptyMaterial(second);
    QuestionRecord question{};
    question.Score = 3;
    AddWithRecord(second, 1, "Q2", question);
    const std::string secondPath = WritePage(second.doc, 253, "second.kxa");
    const auto save = [](const char* name) { return lib().SaveHtmlFileForDB(name, 0, 2, 0, 0, 0); };

    const std::string a = Cycle(firstPath, 0, "first.htm", save);
    const std::string b = Cycle(secondPath, 0, "second.htm", save);
    EXPECT_NE(a.find(Cp932Literal(u8"問3")), std::string::npos);
    EXPECT_EQ(b.find(Cp932Literal(u8"問3")), std::string::npos);
    EXPECT_NE(b.find("Q2"), std::string::npos);
}

// An output that cannot be written is reported, returns 0 and leaves no file; an output name
// that would leave the folder of the page file is refused.
TEST_F(AuthorFileLibraryTest, AnOutputThatCannotBeWrittenFails) {
    TestDocument t;
    BuildQuestionPage(t);
    fs::create_directories(folder_ / "gone");
    const std::string path = PathText(folder_ / "gone") + "/page.kxa";
    ASSERT_TRUE(WritePageFile(t.doc, 310, path));
    ASSERT_EQ(lib().AddKxaFile(path.c_str(), 0), 1);
    ASSERT_EQ(lib().LoadKxaFiles(), 1);
    fs::remove_all(folder_ / "gone");

    EXPECT_EQ(lib().SaveHtmlFile("page.htm", 0, 0, 0, 0), 0);
    EXPECT_EQ(lib().SaveHeaderFileForDB("page.htm", 0, 0, 1, 0), 0);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_NE(messages_[0].find("page.htm"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder_ / "gone"));

    messages_.clear();
    EXPECT_EQ(lib().SaveHtmlFileForDB("../page.htm", 0, 1, 0, 0, 0), 0);
    EXPECT_EQ(messages_.size(), 1u);
    EXPECT_FALSE(fs::exists(folder_ / "page.htm"));
}


// A process that ends while the library still holds a loaded page (no ReleaseKxaFiles) exits
// cleanly: the library's application object, released at exit, still converts its texts then.
// The same whatever the process did last.
TEST_F(AuthorFileLibraryTest, AProcessEndingWithoutReleaseExitsCleanly) {
    TestDocument t;
    BuildQuestionPage(t);
    const std::string path = WritePage(t.doc, 310, "page.kxa");
    const std::string missing = Text("missing.kxa");
    struct Case {
        const char* name;
        void (*last)(const std::string& path, const std::string& missing);
    };
    const Case cases[] = {
        {"loaded", [](const std::string& p, const std::string&) {
             lib().AddKxaFile(p.c_str(), 0);
             lib().LoadKxaFiles();
         }},
        {"saved", [](const std::string& p, const std::string&) {
             lib().AddKxaFile(p.c_str(), 0);
             lib().LoadKxaFiles();
             lib().SaveHtmlFileForDB("page.htm", 0, 1, 0, 0, 0);
         }},
        {"added only", [](const std::string& p, const std::string&) { lib().AddKxaFile(p.c_str(), 0); }},
        {"load failed", [](const std::string& p, const std::string& m) {
             lib().AddKxaFile(p.c_str(), 0);
             lib().AddKxaFile(m.c_str(), 0);
             lib().LoadKxaFiles();
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                c.last(path, missing);
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), "")
            << c.name;
    }
}

}  // namespace
}  // namespace kx::testing
