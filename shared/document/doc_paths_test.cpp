/*
 * Checks the path conversions and the asking copy of CKXAuthorDoc on real files in scratch
 * folders. Each test builds its own files, sets the run and overwrite modes or the database path
 * on a TestDocument, and then compares the returned text or mode with what is on disk. Questions
 * and messages go to a recording host, so a test can also prove that nothing was asked or told.
 * Answers must be queued in the host before the copy that will ask for them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "document/kx_author_doc.h"
#include "document/test_document.h"
#include "path/path_codec.h"

namespace kx {
namespace {

using testing::ScratchFolder;
using testing::TestDocument;
using CallKind = RecordingDocumentHost::CallKind;

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty text,
// so a missing copy shows up as a failed comparison.
std::string Contents(const std::string& pathText) {
    std::ifstream in(NativePath(pathText), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stored path becomes absolute only when the joined file exists; in the other cases the text
// comes back exactly as stored, separators included.
TEST(DocumentPaths, ToAbsolutePathResolvesExistingRelativeFilesOnly) {
    ScratchFolder folder;
    const std::string picture = folder.MakeFile("pics/a.gif");
    const std::string document = folder.Text() + "material.kxa";
    struct Case {
        const char* what;
        std::string documentPath;
        std::string stored;
        std::string expected;
    };
    // The drive letter is recognised by ':' as the second character, which is why texts shorter
    // than two characters are returned first. "material.kxa" has no folder part, so there is
    // nothing to join to.
    const Case cases[] = {
        {"stored form", document, "pics\\a.gif", picture},
        {"native separators", document, "pics/a.gif", picture},
        {"missing file", document, "pics\\b.gif", "pics\\b.gif"},
        {"drive letter", document, "D:\\pics\\a.gif", "D:\\pics\\a.gif"},
        {"one character", document, "a", "a"},
        {"empty", document, "", ""},
        {"already absolute", document, picture, picture},
        {"no document folder", "material.kxa", "pics\\a.gif", "pics\\a.gif"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CKXAuthorDoc::ToAbsolutePath(c.documentPath, c.stored), c.expected);
    }
}

TEST(DocumentPaths, ToDocumentRelativePathStoresPathsInTheDocumentsFolderRelative) {
    TestDocument t;
    const std::string document = "/home/u/docs/material.kxa";
    struct Case {
        const char* what;
        std::string path;
        std::string expected;
    };
    // The folder parts keep their final separator, so "/home/u/docs2/" does not start with
    // "/home/u/docs/". For the subfolder, cutting those 13 characters leaves "pics/2024/", the
    // file name is added, and the separators are then turned to '\'.
    const Case cases[] = {
        {"same folder", "/home/u/docs/a.gif", "a.gif"},
        {"subfolder", "/home/u/docs/pics/2024/a.gif", "pics\\2024\\a.gif"},
        {"other folder", "/home/u/other/a.gif", "/home/u/other/a.gif"},
        {"folder sharing a prefix", "/home/u/docs2/a.gif", "/home/u/docs2/a.gif"},
        {"folder differing in case", "/home/u/Docs/a.gif", "/home/u/Docs/a.gif"},
        {"relative already", "pics\\a.gif", "pics\\a.gif"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(t.doc.ToDocumentRelativePath(document, c.path, false), c.expected);
    }
    // Without the database flag the conversion copies nothing, so the host has nothing to ask or
    // tell.
    EXPECT_TRUE(t.host.calls.empty());
}

TEST(DocumentPaths, DatabaseOutputCopiesTheFileIntoTheDatabaseFolder) {
    ScratchFolder source;
    ScratchFolder database;
    const std::string picture = source.MakeFile("pics/a.gif", "picture");
    TestDocument t;
    // The folder is set without its final separator, so the document has to add one before the
    // name; otherwise the copy would land beside the folder under a joined name.
    t.profile.WriteString("DB", "Path", database.Text().substr(0, database.Text().size() - 1));

    EXPECT_EQ(t.doc.ToDocumentRelativePath("/x/material.kxa", picture, true), "a.gif");
    const std::string copy = database.Text() + "a.gif";
    EXPECT_EQ(t.doc.m_strDbCopyPath, copy);
    EXPECT_EQ(Contents(copy), "picture");
    // The name was free, so the copy handed back the mode it found and no answer changed it.
    EXPECT_EQ(t.doc.m_nOverwriteMode, 1);

    // A path that names no file in a folder is not copied anywhere.
    EXPECT_EQ(t.doc.ToDocumentRelativePath("/x/material.kxa", source.Text() + "pics/..", true), "");
    // The copy path is cleared before the name is judged, so the path of the copy made above does
    // not linger.
    EXPECT_EQ(t.doc.m_strDbCopyPath, "");
}

// The name is still returned for the output, but the function leaves before the copy and with an
// empty copy path.
TEST(DocumentPaths, DatabaseOutputWithoutADatabaseFolderCopiesNothing) {
    ScratchFolder source;
    const std::string picture = source.MakeFile("a.gif");
    TestDocument t;
    EXPECT_EQ(t.doc.ToDocumentRelativePath("/x/material.kxa", picture, true), "a.gif");
    EXPECT_EQ(t.doc.m_strDbCopyPath, "");
    EXPECT_TRUE(t.host.calls.empty());
}

TEST(DocumentPaths, CopyFileAskOverwriteFollowsTheOverwriteMode) {
    struct Case {
        const char* what;
        bool targetExists;
        int runMode;
        int mode;
        bool answerGiven;
        OverwriteAnswer answer;
        bool copied;
        int newMode;
        bool asked;
    };
    // A free name is taken before the mode is looked at, so even mode 0 copies there. A batch run
    // (run mode 2) goes before mode 0 and returns 2. Yes and No both return 1, so the next file is
    // asked about again, while the two "to all" answers settle the mode at 2 or 0.
    const Case cases[] = {
        {"no target yet", false, 1, 0, false, {}, true, 0, false},
        {"batch run", true, 2, 0, false, {}, true, 2, false},
        {"overwrite all", true, 1, 2, false, {}, true, 2, false},
        {"keep all", true, 1, 0, false, {}, false, 0, false},
        {"ask: yes", true, 1, 1, true, OverwriteAnswer::Yes, true, 1, true},
        {"ask: yes to all", true, 1, 1, true, OverwriteAnswer::YesToAll, true, 2, true},
        {"ask: no", true, 1, 1, true, OverwriteAnswer::No, false, 1, true},
        {"ask: no to all", true, 1, 1, true, OverwriteAnswer::NoToAll, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        // The contents must differ: a target with the same bytes is left alone before the mode is
        // consulted, and no case below would test the mode.
        const std::string source = folder.MakeFile("new.gif", "new");
        const std::string target = folder.Text() + "old.gif";
        if (c.targetExists) folder.MakeFile("old.gif", "old");
        TestDocument t;
        t.doc.m_nRunMode = c.runMode;
        t.doc.m_nOverwriteMode = c.mode;
        if (c.answerGiven) t.host.overwriteAnswers.push_back(c.answer);

        EXPECT_EQ(t.doc.CopyFileAskOverwrite(source, target), c.newMode);
        EXPECT_EQ(Contents(target), c.copied ? "new" : "old");
        const auto questions = t.host.CallsOf(CallKind::AskOverwrite);
        // Stops the test on a wrong count, since questions[0] is read next.
        ASSERT_EQ(questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(questions[0].overwrite.sourcePath, source);
            EXPECT_EQ(questions[0].overwrite.targetSize, 3u);
        }
    }
}

// Mode 1 would ask about an existing target, so the silence shows that the check for one and the
// same file comes first. It compares the path texts and then asks the file system, which covers
// other spellings such as "./a.gif".
TEST(DocumentPaths, CopyingAFileOntoItselfDoesNothing) {
    ScratchFolder folder;
    const std::string file = folder.MakeFile("a.gif", "same");
    TestDocument t;
    t.doc.m_nOverwriteMode = 1;
    EXPECT_EQ(t.doc.CopyFileAskOverwrite(file, file), 1);
    EXPECT_EQ(t.doc.CopyFileAskOverwrite(file, folder.Text() + "./a.gif"), 1);
    EXPECT_TRUE(t.host.calls.empty());
    EXPECT_EQ(Contents(file), "same");
}

TEST(DocumentPaths, AFileThatIsMissingOrCannotBeCopiedIsToldAndCountsAsFailed) {
    ScratchFolder folder;
    const std::string source = folder.MakeFile("new.gif", "new");
    const std::string missing = folder.Text() + "gone.gif";
    // A folder in the copy's place: the file cannot go there.
    std::filesystem::create_directories(NativePath(folder.Text() + "out/new.gif"));
    // The target exists, so a question would be possible; the missing source has to be noticed
    // before it.
    folder.MakeFile("out/gone.gif", "old");
    TestDocument t;
    t.doc.m_nOverwriteMode = 1;

    bool failed = false;
    EXPECT_EQ(t.doc.CopyFileAskOverwrite(missing, folder.Text() + "out/gone.gif", &failed), 1);
    EXPECT_TRUE(failed);
    EXPECT_EQ(t.host.CountOf(CallKind::AskOverwrite), 0u);  // nothing to overwrite it with
    auto messages = t.host.CallsOf(CallKind::ShowMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, Cp932Literal(u8"ファイル '") + missing + Cp932Literal(u8"' が見つかりません。"));
    EXPECT_EQ(Contents(folder.Text() + "out/gone.gif"), "old");

    t.host.calls.clear();
    t.doc.m_nOverwriteMode = 2;
    // The folder does not count as an existing file, so its name is tried as a free one and the
    // copy itself fails. The mode comes back unchanged.
    EXPECT_EQ(t.doc.CopyFileAskOverwrite(source, folder.Text() + "out/new.gif", &failed), 2);
    EXPECT_TRUE(failed);
    messages = t.host.CallsOf(CallKind::ShowMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find(Cp932Literal(u8"ファイル 'new.gif' のコピーに失敗しました。")),
              std::string::npos);

    // A kept file is no failure.
    t.doc.m_nOverwriteMode = 0;
    // The flag is still true from the call before; each call resets it first, so false here means
    // that keeping the old file was not counted as a failure.
    EXPECT_EQ(t.doc.CopyFileAskOverwrite(source, folder.Text() + "out/gone.gif", &failed), 0);
    EXPECT_FALSE(failed);
}

TEST(DocumentPaths, ACopyNeverFollowsALinkPlantedInTheTargetFolder) {
    ScratchFolder folder;
    const std::string source = folder.MakeFile("new.gif", "new");
    const std::string victim = folder.MakeFile("victim.txt", "victim");
    std::filesystem::create_directories(NativePath(folder.Text() + "shared"));
    const auto plant = [&](const std::string& name) {
        std::filesystem::create_symlink(NativePath(victim), NativePath(folder.Text() + "shared/" + name));
    };
    // Links at the names a copy might take for its temporary file, and at the target itself.
    plant("a.gif.kxcopy");
    plant("b.gif");
    TestDocument t;
    // Mode 2 replaces the link b.gif without a question; only a batch run makes an exception for
    // links.
    t.doc.m_nOverwriteMode = 2;
    for (const char* name : {"a.gif", "b.gif"}) {
        SCOPED_TRACE(name);
        const std::string target = folder.Text() + "shared/" + name;
        // Starts as true, so the false expected below must have been written by the call.
        bool failed = true;
        t.doc.CopyFileAskOverwrite(source, target, &failed);
        EXPECT_FALSE(failed);
        EXPECT_FALSE(std::filesystem::is_symlink(NativePath(target)));
        EXPECT_EQ(Contents(target), "new");
    }
    // Had the copy written through either link, this file would now hold "new".
    EXPECT_EQ(Contents(victim), "victim");
    // No temporary file is left beside the copies.
    int entries = 0;
    // The iterator lists links as entries of their own and leaves out "." and "..", so the count
    // covers everything left in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder.Text() + "shared"))) {
        static_cast<void>(entry);
        ++entries;
    }
    EXPECT_EQ(entries, 3);  // a.gif, b.gif and the planted a.gif.kxcopy
}

}  // namespace
}  // namespace kx
