/*
 * Checks how the application derives, creates and refuses paths, and how it copies files, splits
 * text and shows alerts. Tests that touch the disk work in scratch folders; they point the
 * application there through its folder setters or through environment variables, call it, and
 * compare the returned text and the folder's real contents. Messages, questions and timers go to a
 * recording host, so a test reads them back from there and can queue an answer beforehand. The
 * environment belongs to the whole process, which is why each change to it is undone at the end of
 * a scope.
 */
#include "document/kx_author_app.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "document/recording_document_host.h"
#include "document/scratch_folder.h"
#include "document/test_document.h"
#include "document/text_selection.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using CallKind = RecordingDocumentHost::CallKind;

// Restores in its destructor, so a failed ASSERT that leaves a test early still puts the old value
// back. Two objects for different names can live side by side; for the same name the inner one has
// to end first, which scopes ensure.
class EnvFor {
public:
    EnvFor(const char* name, const std::string& value) : name_(name) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv need not stay valid once the variable changes.
        if (const char* old = std::getenv(name)) saved_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvFor() {
        // A variable that was unset is removed again and not set to an empty text, since a program
        // can tell the two apart.
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, possibly over a value set in between.
    EnvFor(const EnvFor&) = delete;
    EnvFor& operator=(const EnvFor&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals passed in
    // this document do.
    const char* name_;
    // Empty when the variable did not exist before.
    std::optional<std::string> saved_;
};

/// The application state over settings in memory and a recording host.
using App = testing::TestDocument;

// The suffix goes between the title and ".kxa", so Untitled("3") is the name the application gives
// when the plain one and number 2 are taken.
std::string Untitled(const std::string& suffix = "") {
    return Cp932Literal(u8"無題") + suffix + ".kxa";
}

// Reads in binary mode so that contents compare byte for byte. A file that cannot be opened gives
// an empty string, the same as an empty file.
std::string ReadFile(const std::string& pathText) {
    std::ifstream in(NativePath(pathText), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(AppPaths, PartsOfAPath) {
    struct Case {
        const char* path;
        const char* title;
        const char* name;
        const char* folder;
        const char* extension;
        const char* drive;
        const char* asJpg;
    };
    // The rows cover the edges: two dots in a name (the last one starts the extension), a folder
    // with a dot but a file without one ("/home/u.d/readme" has no extension), and a final dot,
    // which counts as the extension "." and leaves the title "name".
    const Case cases[] = {
        {"C:\\a\\b.c.htm", "b.c", "b.c.htm", "C:\\a\\", ".htm", "C:", "C:\\a\\b.c.jpg"},
        {"/home/u/page.htm", "page", "page.htm", "/home/u/", ".htm", "", "/home/u/page.jpg"},
        {"/home/u.d/readme", "readme", "readme", "/home/u.d/", "", "", "/home/u.d/readme.jpg"},
        {"name.", "name", "name.", "", ".", "", "name.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CKXAuthorApp::GetFileName(c.path, true), c.title);
        EXPECT_EQ(CKXAuthorApp::GetFileName(c.path, false), c.name);
        EXPECT_EQ(CKXAuthorApp::GetFolderPart(c.path), c.folder);
        EXPECT_EQ(CKXAuthorApp::GetExtension(c.path), c.extension);
        EXPECT_EQ(CKXAuthorApp::GetDrivePart(c.path), c.drive);
        // The new extension replaces the old one from its dot on, and is appended where there is
        // none: "b.c.htm" becomes "b.c.jpg", "readme" becomes "readme.jpg".
        EXPECT_EQ(CKXAuthorApp::ChangeExtension(c.path, ".jpg"), c.asJpg);
    }
}

TEST(AppPaths, RectanglesSkipEmptyFieldsAndNeedFour) {
    // Five lines for the six rectangles asked for. The second has three numbers and gives a
    // default rectangle, the third becomes complete once its empty field is dropped, the fourth
    // loses its fifth number, and "x" reads as 0.
    const std::vector<std::string> lines = {"10,20,30,40", "10,20,30", "10,,20,30,40", "1,2,3,4,5", "x,2,3,4"};
    // Starts with a stale entry to show that the result replaces what the vector held: six entries
    // come back, not seven.
    std::vector<AreaRect> out(1, AreaRect{9, 9, 9, 9});
    CKXAuthorApp::ParseRectList(6, lines, out);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0], (AreaRect{10, 20, 30, 40}));
    EXPECT_EQ(out[1], AreaRect{});
    EXPECT_EQ(out[2], (AreaRect{10, 20, 30, 40}));
    EXPECT_EQ(out[3], (AreaRect{1, 2, 3, 4}));
    EXPECT_EQ(out[4], (AreaRect{0, 2, 3, 4}));
    EXPECT_EQ(out[5], AreaRect{});  // no line for it
}

TEST(AppPaths, UntitledAndTemplateNamesTakeTheFirstFreeNumber) {
    ScratchFolder documents;
    ScratchFolder program;
    ScratchFolder data;
    // Keeps the template folder asked for below inside the scratch folder and out of the real
    // user's data.
    EnvFor dataHome("XDG_DATA_HOME", NativePath(data.Text()).string());
    App a;
    a.app.SetMyDocumentsFolder(documents.Text());
    a.app.SetProgramFolder(program.Text());

    std::string path;
    a.app.MakeUntitledDocumentPath(path);
    // The first name carries no number. Counting starts at 2, so with the plain name and 2 taken
    // the next result is 3.
    EXPECT_EQ(path, documents.Text() + Untitled());
    documents.MakeFile(Untitled());
    documents.MakeFile(Untitled("2"));
    a.app.MakeUntitledDocumentPath(path);
    EXPECT_EQ(path, documents.Text() + Untitled("3"));

    std::string folder;
    a.app.GetKxaTemplateFolder(folder);
    a.app.MakeTemplateDocumentName(path, "");
    EXPECT_EQ(path, folder + Untitled());
    // The test itself puts no file in the template folder; handing over the first name as the
    // second argument is what moves the result on to number 2.
    a.app.MakeTemplateDocumentName(path, folder + Untitled());
    EXPECT_EQ(path, folder + Untitled("2"));
}

TEST(AppPaths, TemplatesAreTheAuthorsInTheDataFolderAndNothingIsMadeInTheProgramFolder) {
    ScratchFolder data;
    ScratchFolder program;
    App a;
    a.app.SetProgramFolder(program.Text());
    std::string folder;
    {
        // The inner block ends this setting before the next case sets its own values. The folder
        // asked for is also created, as the directory check shows.
        EnvFor dataHome("XDG_DATA_HOME", NativePath(data.Text()).string());
        a.app.GetKxaTemplateFolder(folder);
        EXPECT_EQ(folder, data.Text() + "KXAuthor/Templates/");
        EXPECT_TRUE(fs::is_directory(NativePath(folder)));
    }
    {
        // Without the setting (or with a relative one): ~/.local/share.
        EnvFor home("HOME", NativePath(data.Text()).string());
        // HOME is set too, because a relative value here is passed over and the path is then built
        // from the home folder.
        EnvFor dataHome("XDG_DATA_HOME", "relative");
        a.app.GetKxaTemplateFolder(folder);
        EXPECT_EQ(folder, data.Text() + ".local/share/KXAuthor/Templates/");
    }

    // The program's own templates and HTML templates are only read: nothing is made there.
    a.app.GetProgramKxaTemplateFolder(folder);
    // The program's template folder is reported as empty text while it does not exist, whereas the
    // HTML template folder below is named even when missing. Once the directory is made, the same
    // call returns its path.
    EXPECT_EQ(folder, "");
    a.app.GetHtmlTemplateFolder(folder);
    EXPECT_EQ(folder, program.Text() + "Templates/html/");
    EXPECT_FALSE(fs::exists(NativePath(program.Text() + "Templates")));
    fs::create_directories(NativePath(program.Text() + "Templates/kxa"));
    a.app.GetProgramKxaTemplateFolder(folder);
    EXPECT_EQ(folder, program.Text() + "Templates/kxa/");
}

TEST(AppPaths, UntitledNameAfterAHundredTakenNamesIsTheHundredAndFirst) {
    ScratchFolder documents;
    App a;
    a.app.SetMyDocumentsFolder(documents.Text());
    documents.MakeFile(Untitled());
    // Takes 2 to 101 besides the plain name. The expected answer, 101, is therefore itself taken:
    // the search ends there, and a returned path may name an existing file.
    for (int n = 2; n <= 101; ++n) documents.MakeFile(Untitled(std::to_string(n)));
    std::string path;
    a.app.MakeUntitledDocumentPath(path);
    EXPECT_EQ(path, documents.Text() + Untitled("101"));
}

TEST(AppPaths, UniqueFileNamesCountFromTwo) {
    ScratchFolder folder;
    // The path is both input and result. It comes back unchanged while no such file exists.
    std::string path = folder.Text() + "a.jpg";
    CKXAuthorApp::MakeUniqueFileName(path);
    EXPECT_EQ(path, folder.Text() + "a.jpg");
    folder.MakeFile("a.jpg");
    CKXAuthorApp::MakeUniqueFileName(path);
    EXPECT_EQ(path, folder.Text() + "a2.jpg");
    folder.MakeFile("a2.jpg");
    // The path now holds "a2.jpg", so it is set back to "a.jpg" to count from the original name
    // again; with 2 taken the result is 3.
    path = folder.Text() + "a.jpg";
    CKXAuthorApp::MakeUniqueFileName(path);
    EXPECT_EQ(path, folder.Text() + "a3.jpg");
}

TEST(AppPaths, FoldersUnderTheDocumentsFolderAreMade) {
    ScratchFolder documents;
    App a;
    a.app.SetMyDocumentsFolder(documents.Text());
    struct Case {
        int mode;  // -1: the parts folder
        std::string expected;
    };
    // Mode 0 has no number in its folder name, while 1 and 2 give "Batchs2" and "Batchs3". Mode 7
    // stands for a value without a folder of its own and ends in the common parent.
    const Case cases[] = {
        {-1, "KXAuthor/Parts/"},   {0, "KXAuthor/Batchs/"}, {1, "KXAuthor/Batchs2/"},
        {2, "KXAuthor/Batchs3/"},  {7, "KXAuthor/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string folder;
        if (c.mode == -1) {
            a.app.GetPartsFolder(folder);
        } else {
            a.app.GetBatchFolder(folder, c.mode);
        }
        EXPECT_EQ(folder, documents.Text() + c.expected);
        EXPECT_TRUE(fs::is_directory(NativePath(folder)));
    }
}

/// An environment variable set for the life of the object, then put back.

TEST(AppPaths, PicturesGoToTheDesktopsPicturesFolderAndNothingIsMadeUnasked) {
    ScratchFolder home;
    const std::string root = home.Text();
    fs::create_directories(NativePath(root + "config"));
    fs::create_directories(NativePath(root + "Bilder"));
    // The temporary stream closes at the end of this statement, so the settings file is complete
    // on disk before the application reads it. HOME must be set as well, for the "$HOME" inside
    // it.
    std::ofstream(NativePath(root + "config/user-dirs.dirs")) << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EnvFor homeEnv("HOME", NativePath(root).string());
    EnvFor config("XDG_CONFIG_HOME", NativePath(root + "config").string());
    App a;
    std::string pictures, images;
    a.app.GetMyPicturesFolder(pictures);
    a.app.GetImageFolder(images);
    // The pictures folder comes without a final slash, the image folder below it with one.
    EXPECT_EQ(pictures, root + "Bilder");
    EXPECT_EQ(images, root + "Bilder/KXAuthor/");
    EXPECT_FALSE(fs::exists(NativePath(images)));
    EXPECT_FALSE(fs::exists(NativePath(root + "My Pictures")));

    // Without the desktop's setting: ~/Pictures when it is there, else the home folder itself.
    fs::remove(NativePath(root + "config/user-dirs.dirs"));
    // The same application object gives a new answer after the file is gone, so the setting is
    // looked up at each call and not remembered.
    a.app.GetMyPicturesFolder(pictures);
    // Cuts the slash that ends the scratch folder's path, since the home folder is returned
    // without it.
    EXPECT_EQ(pictures, root.substr(0, root.size() - 1));
    fs::create_directories(NativePath(root + "Pictures"));
    a.app.GetMyPicturesFolder(pictures);
    EXPECT_EQ(pictures, root + "Pictures");
}

TEST(AppPaths, FileTests) {
    ScratchFolder folder;
    const std::string file = folder.MakeFile("f.txt");
    EXPECT_TRUE(CKXAuthorApp::IsFileWritable(file));
    // Replaces the whole set of permissions, leaving no write bit for anyone.
    fs::permissions(NativePath(file), fs::perms::owner_read);
    EXPECT_FALSE(CKXAuthorApp::IsFileWritable(file));
    EXPECT_FALSE(CKXAuthorApp::IsFileWritable(folder.Text() + "none"));

    EXPECT_FALSE(CKXAuthorApp::IsFolderShortcut(folder.Text()));
    // A folder counts as a shortcut when it holds "target.lnk"; the plain scratch folder above
    // does not.
    folder.MakeFile("link/target.lnk");
    EXPECT_TRUE(CKXAuthorApp::IsFolderShortcut(folder.Text() + "link"));

    // The fallback is returned for an empty path and for a file that is not there; for an existing
    // file the result is its name without the folder.
    EXPECT_EQ(CKXAuthorApp::GetExistingFileName("", "none"), "none");
    EXPECT_EQ(CKXAuthorApp::GetExistingFileName(folder.Text() + "gone.gif", "none"), "none");
    EXPECT_EQ(CKXAuthorApp::GetExistingFileName(file, "none"), "f.txt");
}

TEST(AppPaths, SharedPaths) {
    ScratchFolder folder;
    App a;
    // Network paths are recognised in both slash forms from their text alone. The second argument
    // adds the check against the configured P2P computer, which is exercised further down.
    EXPECT_TRUE(a.app.IsSharedPath("\\\\server\\KXA$\\", false));
    EXPECT_TRUE(a.app.IsSharedPath("//server/share/x", false));
    EXPECT_FALSE(a.app.IsSharedPath(folder.Text(), false));
    EXPECT_FALSE(a.app.IsSharedPath(folder.Text() + "not/yet/made", true));  // no P2P computer

    // The zeroed buffer and the length of one less keep the name terminated even if it is cut
    // short.
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    std::string otherCase(host);
    // Swaps the case of every letter, so the match below succeeds only if computer names are
    // compared without regard to case.
    for (char& c : otherCase) c = static_cast<char>(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
    a.profile.WriteString("P2P", "Computer", otherCase);
    EXPECT_TRUE(a.app.IsSharedPath(folder.Text(), true));
    EXPECT_FALSE(a.app.IsSharedPath(folder.Text(), false));
}

TEST(AppPaths, CopyReplacesATargetOnlyWithACompleteCopy) {
    ScratchFolder folder;
    App a;
    const std::string source = folder.MakeFile("src.gif", "new");
    const std::string target = folder.MakeFile("dst.gif", "old");
    EXPECT_TRUE(a.app.CopyFileConfirm(source, target, false));
    EXPECT_EQ(ReadFile(target), "new");

    // A missing source must leave the target's contents alone and produce exactly one message.
    EXPECT_FALSE(a.app.CopyFileConfirm(folder.Text() + "missing.gif", target, false));
    EXPECT_EQ(ReadFile(target), "new");
    ASSERT_EQ(a.host.CountOf(CallKind::ShowMessage), 1u);
    EXPECT_EQ(a.host.calls.back().text,
              Cp932Literal(u8"ファイル 'missing.gif' のコピーに失敗しました。(2)"));

    // A name that is taken is not replaced; the author learns that another program took it.
    EXPECT_FALSE(a.app.CopyFileConfirm(source, target, true));
    EXPECT_EQ(a.host.calls.back().text,
              Cp932Literal(u8"ファイル 'dst.gif' は、保存している間に別のプログラムが同じ名前で作成しました。"
                           u8"そのファイルは上書きしていません。"));
    // Counts the directory entries: only the two files made by the test remain, so neither the
    // good copy nor the failed ones left a temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(NativePath(folder.Text())), fs::directory_iterator()), 2);
}

TEST(AppPaths, CopyOverAReadOnlyFileAsksFirst) {
    ScratchFolder folder;
    const std::string source = folder.MakeFile("src.gif", "new");
    const std::string target = folder.MakeFile("dst.gif", "old");
    fs::permissions(NativePath(target), fs::perms::owner_read | fs::perms::group_read);
    const std::string question =
        Cp932Literal(u8"現在のファイル 'dst.gif' は読み取り専用のファイルです。\n上書きしますか?");

    // No answer is queued for this host, and the unanswered question counts as a refusal.
    App declined;
    EXPECT_FALSE(declined.app.CopyFileConfirm(source, target, false));
    ASSERT_EQ(declined.host.CountOf(CallKind::Ask), 1u);
    EXPECT_EQ(declined.host.CallsOf(CallKind::Ask)[0].text, question);
    EXPECT_EQ(declined.host.CountOf(CallKind::ShowMessage), 1u);  // the failure is told too
    EXPECT_EQ(ReadFile(target), "old");

    // A second application with its own host starts with empty call records, so the counts do not
    // mix with those of the refusal.
    App accepted;
    accepted.host.askAnswers.push_back(AskAnswer::Yes);
    EXPECT_TRUE(accepted.app.CopyFileConfirm(source, target, false));
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(accepted.host.CountOf(CallKind::ShowMessage), 0u);
}

TEST(AppPaths, SplitAtASelectionCountsCharacters) {
    const std::string text = Cp932Literal(u8"漢字文");
    std::vector<std::string> parts;
    // Positions count characters, not bytes. Each of these characters takes two bytes in CP932, so
    // 1 and 2 cut the six bytes at 2 and 4.
    SplitTextAtSelection(text, 1, 2, &parts);
    EXPECT_EQ(parts, (std::vector<std::string>{Cp932Literal(u8"漢"), Cp932Literal(u8"字"),
                                               Cp932Literal(u8"文")}));
    parts.clear();
    // One-byte and two-byte characters count alike: start 3 falls after "ab" and one kanji, at
    // byte 4. The end of 99 is held to the end of the text, which leaves the third part empty.
    SplitTextAtSelection("ab" + text, 3, 99, &parts);
    EXPECT_EQ(parts, (std::vector<std::string>{"ab" + Cp932Literal(u8"漢"), Cp932Literal(u8"字文"), ""}));
    parts.clear();
    SplitTextAtSelection("abc", 2, 1, &parts);  // an end before the start selects nothing
    EXPECT_EQ(parts, (std::vector<std::string>{"ab", "", "c"}));
}

TEST(AppPaths, StatusAlertRestartsTheTimerWithTheLastText) {
    App a;
    a.app.ShowStatusAlert("first", true, 500);
    // The second alert takes over the text and the beep flag, and starts the timer again under the
    // same id, so both starts are recorded.
    a.app.ShowStatusAlert("second", false, 500);
    EXPECT_EQ(a.app.m_strAlertText, "second");
    EXPECT_EQ(a.app.m_bAlertBeep, 0);
    const auto timers = a.host.CallsOf(CallKind::StartTimer);
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[1].timerId, 104);
    EXPECT_EQ(timers[1].milliseconds, 500);
}

}  // namespace
}  // namespace kx
