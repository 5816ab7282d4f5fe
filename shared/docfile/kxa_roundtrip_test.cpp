// The kxa-roundtrip tool, run as a program: good files come back byte for byte, refused and
// damaged ones end with status 1 and the program's message.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docfile/db_page_test_support.h"
#include "docfile/docfile_test_support.h"
#include "docfile/document_file.h"
#include "document/doc_messages.h"
#include "path/path_codec.h"
#include "text/cp932.h"

// POSIX has the program declare this itself. RunTool hands it on, so the tool runs with the test's
// own environment.
extern char** environ;

namespace kx {
namespace {

using testing::ScratchFolder;
using testing::TestDocument;

// A status of -1 means the tool could not be started or did not exit by itself, so it never
// matches the 0, 1 or 2 that the tests expect.
struct ToolRun {
    int status = -1;
    std::string err;
};

// Read in binary mode, as the comparisons are byte for byte. A file that cannot be opened gives an
// empty string.
std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs the tool with args (no shell) and collects its exit status and stderr.
ToolRun RunTool(const ScratchFolder& folder, std::vector<std::string> args) {
    // Each run in a folder uses this same file; O_TRUNC empties it first, so that messages of an
    // earlier run are not found again.
    const std::filesystem::path errFile = NativePath(folder.Text() + "stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The open takes place in the child, as its descriptor 2; the test's own stderr stays where it
    // was.
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // By convention the first argument is the program's own name; the tool's main starts reading
    // at the one after it.
    args.insert(args.begin(), KX_ROUNDTRIP_TOOL);
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn. posix_spawn finds the end of the list by the null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ToolRun run;
    if (posix_spawn(&pid, KX_ROUNDTRIP_TOOL, &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        // The wait comes before stderr is read, so that the file holds what the tool wrote up to
        // its end; it also reaps the child.
        waitpid(pid, &wstatus, 0);
        // The exit status has a meaning only after a normal exit; a tool ended by a signal keeps
        // -1.
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.err = Contents(errFile);
    return run;
}

std::filesystem::path Seed(const char* name) {
    return std::filesystem::path(KX_DOCFILE_SEEDS) / name;
}

TEST(KxaRoundTrip, GoodFilesComeBackByteForByte) {
    ScratchFolder folder;
    const std::string out = folder.Text() + "out.kxa";
    for (const char* seed : {"empty_material.kxa", "every_kind.kxa"}) {
        SCOPED_TRACE(seed);
        const ToolRun run = RunTool(folder, {Seed(seed).string(), out});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(Contents(NativePath(out)), Contents(Seed(seed)));
    }
    // The parts file overwrites the material left in out by the loop.
    const ToolRun parts = RunTool(folder, {"--parts", Seed("question_parts.kxb").string(), out});
    EXPECT_EQ(parts.status, 0) << parts.err;
    EXPECT_EQ(Contents(NativePath(out)), Contents(Seed("question_parts.kxb")));
}

TEST(KxaRoundTrip, TheOlderFormatIsWrittenOnRequestAndOpened) {
    ScratchFolder folder;
    const std::string older = folder.Text() + "older.kxa";
    // The option makes RoundTrip set shiftDown on its host, the same switch that WriteSeedFiles
    // uses for this seed.
    const ToolRun written = RunTool(folder, {"--253", Seed("every_kind.kxa").string(), older});
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(Contents(NativePath(older)), Contents(Seed("every_kind_253.kxa")));

    // Opened, it is saved in the current version again.
    const std::string current = folder.Text() + "current.kxa";
    const ToolRun reopened = RunTool(folder, {older, current});
    EXPECT_EQ(reopened.status, 0) << reopened.err;
    const std::string bytes = Contents(NativePath(current));
    ASSERT_GE(bytes.size(), 13u);
    // A length byte of 8, the letters KXAUTHOR, then the version as a little-endian 32-bit number:
    // 310 is 0x136, so 36 01 00 00.
    EXPECT_EQ(HexDump(bytes.substr(0, 13)), "08 4B 58 41 55 54 48 4F 52 36 01 00 00");
}

TEST(KxaRoundTrip, RefusedAndDamagedFilesEndWithStatus1AndTheMessage) {
    ScratchFolder folder;
    const std::string good = Contents(Seed("every_kind.kxa"));
    // Half of the file still has its signature and version whole, so the read gets past them and
    // ends for want of bytes: damaged, not foreign.
    const std::string truncated = folder.MakeFile("truncated.kxa", good.substr(0, good.size() / 2));
    // Only the last letter of the signature differs from KXAUTHOR.
    const std::string foreign = folder.MakeFile("foreign.kxa", "\x08KXAUTHOX\x36\x01\x00\x00");
    const std::string out = folder.Text() + "out.kxa";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {"truncated", {truncated, out}, MSG_FILE_DAMAGED},
        {"wrong signature", {foreign, out}, MSG_NOT_A_DOCUMENT},
        {"document read as parts", {"--parts", Seed("every_kind.kxa").string(), out}, MSG_NOT_A_DOCUMENT},
        {"missing", {folder.Text() + "none.kxa", out}, MSG_FILE_CANNOT_OPEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun run = RunTool(folder, c.args);
        EXPECT_EQ(run.status, 1);
        // The tool prints its messages in UTF-8, so the expected one is converted before the
        // search.
        EXPECT_NE(run.err.find(ToUtf8(c.message)), std::string::npos) << run.err;
        // RoundTrip returns on a failed read before it writes, so out never comes into being and
        // the cases can share its name.
        EXPECT_FALSE(std::filesystem::exists(NativePath(out)));
    }
    // With one argument where two are needed, main prints the usage and opens no file.
    EXPECT_EQ(RunTool(folder, {"only-one"}).status, 2);
}

// Rewrites the seed files of the reader's fuzz target and of the test above. Run by hand with
// --gtest_also_run_disabled_tests after the format or the test materials change.
TEST(KxaRoundTrip, DISABLED_WriteSeedFiles) {
    // These writes go into the seed folder itself, over the files the other tests compare with, so
    // check the format before running it.
    TestDocument empty;
    testing::MakeEmptyMaterial(empty);
    ASSERT_TRUE(WriteDocumentFile(empty.doc, PathText(Seed("empty_material.kxa"))).Ok());
    TestDocument every;
    testing::MakeEveryKindMaterial(every);
    ASSERT_TRUE(WriteDocumentFile(every.doc, PathText(Seed("every_kind.kxa"))).Ok());
    every.host.shiftDown = true;  // the older format
    ASSERT_TRUE(WriteDocumentFile(every.doc, PathText(Seed("every_kind_253.kxa"))).Ok());
    TestDocument parts;
    testing::MakeEmptyMaterial(parts);
    ItemPosition question = testing::AddQuestionWithTwoAnswers(parts, 1);
    ItemNodeList list;
    // Three nodes: the question and its two answers.
    ASSERT_EQ(parts.doc.CopySubtree(question, list, false), 3);
    ASSERT_TRUE(WritePartsFile(parts.doc, list, PathText(Seed("question_parts.kxb"))).Ok());
}

TEST(KxaRoundTrip, DbOpenMergesThePagesAndSavesTheMaterial) {
    testing::TestDocument source;
    testing::MakeTwoQuestionMaterial(source);
    ScratchFolder folder;
    // The first path is the header page; those after it are the question pages.
    const std::vector<std::string> pages = testing::WriteDbPages(source.doc, folder.Text());
    const std::string out = folder.Text() + "out.kxa";
    const ToolRun run = RunTool(folder, {"--db-open", pages[0], pages[1] + ":1", pages[2] + ":2", out});
    ASSERT_EQ(run.status, 0) << run.err;
    TestDocument opened;
    ASSERT_TRUE(ReadDocumentFile(opened.doc, out).Ok());
    testing::ExpectSameContent(source.doc, opened.doc);  // a document file keeps no index numbers

    // Pages that are not read (an older version under a newer header, a file that is no
    // document) are each named on stderr and left out; the rest is written and the run succeeds.
    const std::string good = Contents(NativePath(pages[1]));
    // Only the length of this header is used, 13 bytes: a length byte, eight letters and a
    // four-byte number. Cutting that much off the good page and putting a header with 211 in front
    // changes the version and leaves the body as it was.
    const std::string header212 = testing::FileBytes().S("KXAUTHOR").I(212).str();
    const std::string old = folder.MakeFile("old.kxa", testing::FileBytes().S("KXAUTHOR").I(211).str() +
                                                            good.substr(header212.size()));
    const std::string bad = folder.MakeFile("bad.kxa", "garbage");
    const std::string partial = folder.Text() + "partial.kxa";
    // The good page comes last, which shows that the run goes on after a page has been left out.
    const ToolRun skipped = RunTool(folder, {"--db-open", pages[0], old + ":1", bad + ":3", pages[2] + ":2", partial});
    EXPECT_EQ(skipped.status, 0) << skipped.err;
    // Searching for the file name together with the message ties each message to its own page.
    EXPECT_NE(skipped.err.find("old.kxa: " + ToUtf8(MSG_OLD_DOCUMENT)), std::string::npos) << skipped.err;
    EXPECT_NE(skipped.err.find("bad.kxa: " + ToUtf8(MSG_NOT_A_DOCUMENT)), std::string::npos) << skipped.err;
    TestDocument kept;
    ASSERT_TRUE(ReadDocumentFile(kept.doc, partial).Ok());
    std::vector<std::string> questions;
    for (const ItemNode& node : kept.doc.m_items) {
        if (node.Kind == ITEM_QUESTION) questions.push_back(node.Name.str());
    }
    EXPECT_EQ(questions, std::vector<std::string>{"q20"});

    // A header that is not read still fails the run.
    const ToolRun refused = RunTool(folder, {"--db-open", bad, pages[1] + ":3", out});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("bad.kxa"), std::string::npos) << refused.err;
    // In turn: no page and no output, a page without its index, and an index that is not a number.
    // Each is turned down while the arguments are parsed, before a file is opened.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--db-open", pages[0]}, {"--db-open", pages[0], pages[1], out},
          {"--db-open", pages[0], pages[1] + ":x", out}}) {
        EXPECT_EQ(RunTool(folder, args).status, 2);
    }
}

}  // namespace
}  // namespace kx
