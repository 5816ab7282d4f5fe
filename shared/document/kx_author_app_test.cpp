/*
 * Checks the basic services of CKXAuthorApp: content numbering, settings with defaults, file name
 * and path helpers, the documents folder and messages to the host. Tests that need state build an
 * App over an in-memory profile and a recording host, while the name and path helpers are called
 * as static functions. The documents test works on real folders and changes HOME and
 * XDG_CONFIG_HOME for the whole process, so it has to put them back before it ends.
 */
#include "document/kx_author_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "document/recording_document_host.h"
#include "document/scratch_folder.h"
#include "profile/memory_profile.h"
#include "text/cp932.h"

namespace kx {
namespace {

using testing::ScratchFolder;
using CallKind = RecordingDocumentHost::CallKind;

// Uses the constructor without a secret store, as no test here handles a password. The profile and
// the host come first because app is built from them.
struct App {
    MemoryProfile profile;
    RecordingDocumentHost host;
    CKXAuthorApp app{profile, host};
};

TEST(KXAuthorApp, ContentIdsCountUpAndWrapAfter32767) {
    struct Case {
        // False leaves the profile empty, and the counter of that row is then not written.
        bool stored;
        int counter;
        int id;
        const char* text;
        int next;
    };
    const Case cases[] = {
        {false, 0, 1, "00001", 2},
        {true, 42, 42, "00042", 43},
        {true, 32766, 32766, "32766", 32767},
        {true, 32767, 32767, "32767", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        // A fresh application for each row, so that no counter carries over from the row before.
        App a;
        if (c.stored) a.profile.WriteInt("Content ID", "Sequential", c.counter);
        EXPECT_EQ(a.app.FormatNextContentId(), c.text);
        EXPECT_EQ(a.profile.GetInt("Content ID", "Sequential", -1), c.next);
    }
    // Two calls on one object show that the stored successor is what the next call reads.
    App a;
    EXPECT_EQ(a.app.GetNextContentId(), 1);
    EXPECT_EQ(a.app.GetNextContentId(), 2);
}

TEST(KXAuthorApp, DefaultItemSettingsAreWrittenBackWhenMissing) {
    App a;
    EXPECT_EQ(a.app.GetDefaultInitialPoint(), 0);
    EXPECT_EQ(a.app.GetDefaultInitialCount(), 3);
    EXPECT_TRUE(a.profile.HasValue("Default Item", "Initial Point"));
    EXPECT_TRUE(a.profile.HasValue("Default Item", "Initial Count"));
    a.profile.WriteInt("Default Item", "Initial Count", 25);
    EXPECT_EQ(a.app.GetDefaultInitialCount(), 25);  // as stored, unchecked

    // A non-empty start value shows that the call really assigns its result, even when the stored
    // path is empty.
    std::string folder = "unchanged";
    a.app.GetDBPath(folder);
    EXPECT_EQ(folder, "");
    a.profile.WriteString("DB", "Path", "/srv/kxa");
    a.app.GetDBPath(folder);
    EXPECT_EQ(folder, "/srv/kxa");
}

TEST(KXAuthorApp, InvalidFileNameCharacters) {
    // The second byte of this character equals the code of a backslash. A check that went byte by
    // byte would refuse the name, so lead and trail bytes must be read as one character.
    const std::string kanjiWithBackslashByte = Cp932Literal(u8"表");  // 0x95 0x5C
    struct Case {
        std::string name;
        bool invalid;
    };
    // An empty name counts as valid here, so refusing it is up to the caller. The last row shows
    // that only the trail byte is skipped: the slash right after the character is still found.
    const Case cases[] = {
        {"material", false},        {"a\\b", true},   {"a/b", true},  {"a:b", true},
        {"a*b", true},              {"a?b", true},    {"a<b", true},  {"a>b", true},
        {"a|b", true},              {"a\"b", true},   {"", false},
        {kanjiWithBackslashByte + "1", false},
        {Cp932Literal(u8"表/"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CKXAuthorApp::HasInvalidFileNameChars(c.name), c.invalid);
    }
}

// Both separators are understood on any platform, and the folder part keeps its last one. With
// true, GetFileName also drops the extension.
TEST(KXAuthorApp, PathUtilities) {
    EXPECT_EQ(CKXAuthorApp::GetFolderPart("C:\\docs\\a.kxa"), "C:\\docs\\");
    EXPECT_EQ(CKXAuthorApp::GetFolderPart("/home/u/a.kxa"), "/home/u/");
    EXPECT_EQ(CKXAuthorApp::GetFileName("/home/u/a.kxa", true), "a");
    EXPECT_EQ(CKXAuthorApp::GetFileName("C:\\docs\\a.kxa", false), "a.kxa");

    ScratchFolder folder;
    const std::string file = folder.MakeFile("a.kxa");
    EXPECT_TRUE(CKXAuthorApp::FileExists(file));
    // A folder counts as existing too, so true does not mean that the path can be read as a file.
    EXPECT_TRUE(CKXAuthorApp::FileExists(folder.Text()));
    EXPECT_FALSE(CKXAuthorApp::FileExists(folder.Text() + "b.kxa"));
    EXPECT_FALSE(CKXAuthorApp::FileExists(""));
}

TEST(KXAuthorApp, MyDocumentsFolderFollowsTheUserDirectories) {
    ScratchFolder home;
    // The entry uses $HOME, which has to be replaced by the home folder set below.
    home.MakeFile("config/user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    home.MakeFile("Dokumente/keep");
    // Copied before setenv can change the environment. The test for null is needed because a
    // std::string cannot be built from a null pointer.
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = oldConfig ? oldConfig : "";
    setenv("HOME", home.Text().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home.Text() + "config").c_str(), 1);

    App a;
    std::string folder;
    a.app.GetMyDocumentsFolder(folder);
    EXPECT_EQ(folder, home.Text() + "Dokumente");

    setenv("XDG_CONFIG_HOME", (home.Text() + "nothing").c_str(), 1);
    a.app.GetMyDocumentsFolder(folder);  // no Documents folder either: the home folder
    // The result has no separator at its end while home.Text() has one, hence the added slash.
    EXPECT_EQ(folder + "/", home.Text());

    // This folder is never created: the given path is taken without looking for it, and only its
    // last separator is dropped.
    a.app.SetMyDocumentsFolder(home.Text() + "Desktop-given/");  // the desktop's answer wins
    a.app.GetMyDocumentsFolder(folder);
    EXPECT_EQ(folder, home.Text() + "Desktop-given");

    // The checks above are EXPECT, which do not leave the test on failure, so these lines still
    // run and later tests get the old environment.
    setenv("HOME", oldHome.c_str(), 1);
    if (oldConfig) {
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

TEST(KXAuthorApp, MessagesGoThroughTheHost) {
    App a;
    a.app.MessageBoxText("done");
    a.app.ResetStatusText(true);
    // ASSERT ends the test here if a call is lacking, before the lines below index into the list.
    ASSERT_EQ(a.host.calls.size(), 2u);
    EXPECT_EQ(a.host.calls[0].kind, CallKind::ShowMessage);
    EXPECT_EQ(a.host.calls[0].text, "done");
    EXPECT_EQ(a.host.calls[0].icon, MessageIcon::Information);
    EXPECT_EQ(a.host.calls[1].kind, CallKind::ResetStatusText);
    EXPECT_TRUE(a.host.calls[1].idle);
}

}  // namespace
}  // namespace kx
