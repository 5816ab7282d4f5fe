/*
 * Checks the support-file report at start-up and the life of temporary pages, scans and pictures
 * from creation to ExitInstance. The tests use real files in scratch folders and compare recorded
 * host calls. Where temporary files matter, TMPDIR is redirected before the application object is
 * built and restored after it is destroyed, so a test can see what the application leaves behind.
 */
#include "document/kx_author_app.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "document/recording_document_host.h"
#include "document/scratch_folder.h"
#include "document/test_document.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using CallKind = RecordingDocumentHost::CallKind;

// In the order in which CheckSupportFiles reports them; the expected message further down relies
// on it.
const char* const kSupportFiles[] = {
    "KXAuthorIE.htm", "KXAuthorNN.htm",  "KXAuthorIE31004.asp", "KXAuthorNN31004.asp",
    "KXASound.gif",   "KXAMaru.gif",     "KXABatu.gif",         "supecer1815.gif",
    "rogonhed1.gif",  "ige231.gif",      "supecer1818.gif",     "ige62.gif",
    "ige741.gif",     "Log11.gif",       "g871.jpg",            "close2.gif",
};

/// Points the system's temporary folder (TMPDIR) at a scratch folder while it lives.
class TemporaryFolderHere {
public:
    TemporaryFolderHere() {
        // The old value is copied because setenv may invalidate the pointer from getenv. The
        // separate flag keeps a TMPDIR that was set but empty apart from one that was not set.
        if (const char* old = std::getenv("TMPDIR")) saved_ = old, hadOld_ = true;
        setenv("TMPDIR", folder_.Text().c_str(), 1);
    }
    ~TemporaryFolderHere() {
        if (hadOld_) {
            setenv("TMPDIR", saved_.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
    // True only if the application has removed its own private folder too, not just the files in
    // it.
    [[nodiscard]] bool IsEmpty() const {
        return fs::is_empty(NativePath(folder_.Text()));
    }

private:
    // Removed only after the destructor body has put TMPDIR back, so the variable does not name a
    // deleted folder in between.
    ScratchFolder folder_;
    std::string saved_;
    bool hadOld_ = false;
};

/// The application state over settings in memory and a recording host.
using App = testing::TestDocument;

TEST(AppStartup, AllSupportFilesPresentShowsNothing) {
    ScratchFolder program;
    for (const char* name : kSupportFiles) program.MakeFile(name);
    App a;
    a.app.SetProgramFolder(program.Text());
    EXPECT_TRUE(a.app.CheckSupportFiles());
    EXPECT_TRUE(a.host.calls.empty());
}

TEST(AppStartup, AMissingSupportFileIsListedAsNG) {
    ScratchFolder program;
    for (const char* name : kSupportFiles) {
        // The missing file is the eighth of sixteen. The files after it must still be listed as
        // OK, which shows that the check does not stop at the first miss.
        if (std::string(name) != "supecer1815.gif") program.MakeFile(name);
    }
    App a;
    a.app.SetProgramFolder(program.Text());
    EXPECT_FALSE(a.app.CheckSupportFiles());
    ASSERT_EQ(a.host.calls.size(), 1u);
    EXPECT_EQ(a.host.calls[0].kind, CallKind::ShowMessage);
    EXPECT_EQ(a.host.calls[0].icon, MessageIcon::Information);
    // The two .asp lines have two blanks before the mark and the others one. Comparing the whole
    // text also checks the order and the last line break.
    const std::string expected = program.Text() + "\n" +
                                 Cp932Literal(u8"このフォルダに以下のファイルが必要です。") + "\n\n"
                                 "KXAuthorIE.htm ...OK...\n"
                                 "KXAuthorNN.htm ...OK...\n"
                                 "KXAuthorIE31004.asp  ...OK...\n"
                                 "KXAuthorNN31004.asp  ...OK...\n"
                                 "KXASound.gif ...OK...\n"
                                 "KXAMaru.gif ...OK...\n"
                                 "KXABatu.gif ...OK...\n"
                                 "supecer1815.gif ...NG...\n"
                                 "rogonhed1.gif ...OK...\n"
                                 "ige231.gif ...OK...\n"
                                 "supecer1818.gif ...OK...\n"
                                 "ige62.gif ...OK...\n"
                                 "ige741.gif ...OK...\n"
                                 "Log11.gif ...OK...\n"
                                 "g871.jpg ...OK...\n"
                                 "close2.gif ...OK...\n";
    EXPECT_EQ(a.host.calls[0].text, expected);
}

TEST(AppStartup, TemporaryPagesLiveInAPrivateFolderAndGoAtExit) {
    ScratchFolder elsewhere;
    TemporaryFolderHere temp;
    App a;
    std::string page;
    ASSERT_TRUE(a.app.CreateTempHtmlFile(page));
    // One page takes two entries: the placeholder that reserves the name, then the page itself.
    ASSERT_EQ(a.app.m_tempFiles.size(), 2u);
    const std::string placeholder = a.app.m_tempFiles[0];
    EXPECT_EQ(a.app.m_tempFiles[1], page);
    EXPECT_EQ(CKXAuthorApp::ChangeExtension(placeholder, ".htm"), page);
    EXPECT_TRUE(CKXAuthorApp::GetFileName(placeholder, false).starts_with("KXA"));
    EXPECT_TRUE(fs::is_regular_file(NativePath(placeholder)));
    struct stat info {};
    ASSERT_EQ(::stat(NativePath(CKXAuthorApp::GetFolderPart(page)).c_str(), &info), 0);
    // The mask drops the file type bits. What remains, 0700, gives access to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A second page whose name the browser preview replaces with one of its own.
    std::ofstream(NativePath(page)) << "<html>";
    std::string second;
    ASSERT_TRUE(a.app.CreateTempHtmlFile(second));
    EXPECT_NE(second, page);
    // Once its entry is replaced below, this file is on no list. It goes only because the whole
    // private folder is removed at exit.
    std::ofstream(NativePath(second)) << "<html>";
    // Lies outside the private folder, so only its entry in m_tempFiles can get it deleted.
    const std::string replacement = elsewhere.MakeFile("kxa_pre/preview.htm");
    a.app.ReplaceLastTempFile(replacement);
    // Two pages make four entries, and the replacement takes the last, index 3, without adding a
    // fifth.
    ASSERT_EQ(a.app.m_tempFiles.size(), 4u);
    EXPECT_EQ(a.app.m_tempFiles[3], replacement);

    std::string scan;
    ASSERT_TRUE(a.app.CreateTempScanFile(scan));
    EXPECT_EQ(a.app.GetScanFile(), scan);
    EXPECT_EQ(CKXAuthorApp::GetExtension(scan), ".bmp");

    // Everything must go in this one call: the listed files by name, and the scan, which is on
    // neither list, with the private folder.
    a.app.ExitInstance();
    EXPECT_FALSE(fs::exists(NativePath(replacement)));
    EXPECT_TRUE(a.app.m_tempFiles.empty());
    EXPECT_TRUE(temp.IsEmpty());  // the private folder went with everything in it
}

TEST(AppStartup, PicturesAreMadeInTheImageFolderAndGoAtExit) {
    TemporaryFolderHere temp;
    ScratchFolder pictures;
    App a;
    a.app.SetMyPicturesFolder(pictures.Text());
    std::string first;
    std::string second;
    ASSERT_TRUE(a.app.MakeImageFilePath(first));
    ASSERT_TRUE(a.app.MakeImageFilePath(second));
    EXPECT_NE(first, second);
    // The application adds its own subfolder to the given pictures folder and creates it for the
    // first picture.
    EXPECT_EQ(CKXAuthorApp::GetFolderPart(first), pictures.Text() + "KXAuthor/");
    EXPECT_EQ(CKXAuthorApp::GetExtension(first), ".jpg");
    EXPECT_TRUE(fs::is_regular_file(NativePath(first)));
    a.app.ExitInstance();
    EXPECT_FALSE(fs::exists(NativePath(first)));
    EXPECT_FALSE(fs::exists(NativePath(second)));
    // Exit deletes the pictures but keeps their folder, which belongs to the user's own pictures
    // and may hold others.
    EXPECT_TRUE(fs::is_directory(NativePath(pictures.Text() + "KXAuthor/")));
}

TEST(AppStartup, NoTemporaryFolderMeansNoTemporaryFile) {
    TemporaryFolderHere temp;
    // No folder can be created under /proc, so this fails whatever rights the test runs with. The
    // destructor of temp still restores the original TMPDIR after this second change.
    setenv("TMPDIR", "/proc/self/no-such-folder", 1);
    App a;
    std::string page = "unchanged";
    EXPECT_FALSE(a.app.CreateTempHtmlFile(page));
    // A failed call must not leave a path behind for exit to delete.
    EXPECT_TRUE(a.app.m_tempFiles.empty());
}

}  // namespace
}  // namespace kx
