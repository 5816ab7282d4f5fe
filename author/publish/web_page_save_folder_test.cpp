// A save into a local folder as the folder's file system sees it: file systems without the
// no-replace rename, what reaches the disk before a name is taken, long names, names a folder or
// a link bears, and what a save that ended in the middle left.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/doc_messages.h"
#include "document/output_folder.h"
#include "document/staged_output.h"
#include "publish/folder_calls_test_support.h"
#include "publish/ftp_upload_texts.h"
#include "publish/local_save_texts.h"
#include "publish/publish_test_support.h"
#include "publish/sound_material_test_support.h"
#include "publish/publish_texts.h"
#include "text/cp932.h"

namespace kx::testing {
namespace {

namespace fs = std::filesystem;

/// On a file system with neither the no-replace rename nor hard links, a material with and
/// without media saves, and a name another program holds is still never replaced; where the
/// file system cannot even create a file exclusively, the author is told what it lacks and the
/// folder is left as it was.
TEST(WebPageSaveFolder, AFileSystemWithoutTheNoReplaceRenameStillSaves) {
    if (!UnderFolderCalls()) {
        RunUnderFolderCalls();
        return;
    }
    ::setenv("KX_NO_SAFE_RENAME", "1", 1);
    {
        SCOPED_TRACE("no media");
        SoundMaterial m;
        EXPECT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        EXPECT_TRUE(m.OutHas("page.htm"));
        EXPECT_TRUE(m.OutHas("KXAuthorIE31004.asp"));
        EXPECT_EQ(m.Save(true), MSG_WEB_SAVE_DONE);  // republished, all replaced or unchanged
    }
    {
        SCOPED_TRACE("a sound, and a name another program holds meanwhile");
        SoundMaterial m;
        const ItemPosition replaced = m.AddSound("a.wav", "RIFF a");
        m.AddSound("first.wav", "RIFF first");
        EXPECT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        EXPECT_EQ(m.ReadOut("first.wav"), "RIFF first");
        // The page names a new sound, then a changed one: while the author is asked about the
        // changed one, another program makes a file of the new one's name.
        m.SetSoundBytes("third.wav", "RIFF third");
        m.EditSound(replaced, [&](SoundRecord& s) { s.Path = m.files.Text() + "media/third.wav"; });
        m.SetSoundBytes("first.wav", "RIFF first, changed");
        const std::string page = m.ReadOut("page.htm");
        m.host.whileAskingOverwrite = [&m] {
            const fs::path taken = NativePath(m.out.Text() + "third.wav");
            if (!fs::exists(taken)) std::ofstream(taken, std::ios::binary) << "the other program's";
        };
        EXPECT_EQ(m.Save(false), NameTakenMeanwhileMessage("third.wav") + "\n\n" + MSG_LOCAL_FOLDER_UNCHANGED);
        EXPECT_EQ(m.ReadOut("third.wav"), "the other program's");
        EXPECT_EQ(m.ReadOut("first.wav"), "RIFF first");
        EXPECT_EQ(m.ReadOut("page.htm"), page);
    }
    {
        SCOPED_TRACE("no exclusive create either");
        ::setenv("KX_NO_EXCLUSIVE_CREATE", "1", 1);
        SoundMaterial m;
        const std::string message = m.Save(false);
        ::unsetenv("KX_NO_EXCLUSIVE_CREATE");
        EXPECT_NE(message.find(MSG_LOCAL_NO_NAME_WITHOUT_REPLACING), std::string::npos) << message;
        EXPECT_NE(message.find(MSG_LOCAL_FOLDER_UNCHANGED), std::string::npos) << message;
        EXPECT_EQ(message.find(Cp932Literal(u8"許可がありません")), std::string::npos) << message;
        EXPECT_TRUE(m.OutFiles().empty());
    }
}

/// On a file system with neither the no-replace rename nor hard links, a new file's name is
/// taken by a placeholder that the file is then renamed over. A save killed in between leaves a
/// placeholder that no web server serves and that the next save takes for no file: the sound
/// gets its bytes and the folder's usual permissions, with no question about it. A rename that
/// fails after another program put a file of its own under the name leaves that file.
TEST(WebPageSaveFolder, APlaceholderOfANewNameIsNeverTakenForAFileOfTheAuthors) {
    if (!UnderFolderCalls()) {
        RunUnderFolderCalls();
        return;
    }
    const mode_t usual = [] {
        const mode_t mask = ::umask(022);
        ::umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    ::setenv("KX_NO_SAFE_RENAME", "1", 1);
    {
        SCOPED_TRACE("a save killed before its rename over the placeholder");
        SoundMaterial m;
        m.AddSound("first.wav", "RIFF first");
        ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        m.AddSound("second.wav", "RIFF second");
        const std::string page = m.ReadOut("page.htm");
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("KX_KILL_AT_RENAME", "second.wav", 1);
            (void)m.Save(false);
            ::_exit(0);
        }
        ASSERT_GT(child, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed at its rename: status " << status;
        EXPECT_EQ(m.ReadOut("page.htm"), page);
        EXPECT_EQ(m.Facts("second.wav").st_mode & 0444, 0u) << "a placeholder that a web server could serve";

        EXPECT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        EXPECT_EQ(m.ReadOut("second.wav"), "RIFF second");
        EXPECT_EQ(m.Facts("second.wav").st_mode & 07777, usual);
        for (const auto& call : m.host.calls) {
            EXPECT_FALSE(call.kind == RecordingDocumentHost::CallKind::AskOverwrite &&
                         call.text.find("second.wav") != std::string::npos)
                << call.text;
        }
    }
    {
        SCOPED_TRACE("another program's file put under the name before a failed rename");
        SoundMaterial m;
        m.AddSound("first.wav", "RIFF first");
        ::setenv("KX_RENAME_TAKEN", "first.wav", 1);
        const std::string message = m.Save(false);
        ::unsetenv("KX_RENAME_TAKEN");
        EXPECT_NE(message, MSG_WEB_SAVE_DONE);
        EXPECT_EQ(m.ReadOut("first.wav"), "the other program's");
    }
}

/// Every file of a republish (a changed sound, a new one, the support files, the page) is on
/// the disk, and then the folder, before the first of them takes its name; the page takes its
/// name last.
TEST(WebPageSaveFolder, EveryFileIsOnTheDiskBeforeTheFirstTakesItsName) {
    if (!UnderFolderCalls()) {
        RunUnderFolderCalls();
        return;
    }
    SoundMaterial m;
    m.AddSound("first.wav", "RIFF first");
    ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
    m.SetSoundBytes("first.wav", "RIFF first, changed");
    m.AddSound("second.wav", "RIFF second");
    const std::string log = m.home.Text() + "calls.log";
    ::setenv("KX_CALLS_LOG", NativePath(log).c_str(), 1);
    EXPECT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
    ::unsetenv("KX_CALLS_LOG");

    const std::string folder = NativePath(m.out.Text()).string();
    std::vector<std::string> flushed;
    std::vector<std::pair<std::string, std::string>> renamed;  // into the folder, in order
    bool folderFlushedFirst = false;
    std::ifstream in(NativePath(log));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string call, from, to;
        words >> call >> from >> to;
        if (call == "fsync") {
            if (renamed.empty()) flushed.push_back(from);
            if (renamed.empty() && (from + "/" == folder || from == folder)) folderFlushedFirst = true;
        } else if (to.starts_with(folder) && fs::path(from).filename().string().starts_with(".kxpart-")) {
            renamed.emplace_back(from, fs::path(to).filename().string());
        }
    }
    ASSERT_FALSE(renamed.empty());
    EXPECT_TRUE(folderFlushedFirst);
    for (const auto& [from, name] : renamed) {
        EXPECT_NE(std::ranges::find(flushed, from), flushed.end()) << name << " was not on the disk first";
    }
    EXPECT_EQ(renamed.back().second, "page.htm");
    EXPECT_EQ(m.ReadOut("first.wav"), "RIFF first, changed");
    EXPECT_EQ(m.ReadOut("second.wav"), "RIFF second");
}

/// Page names up to the longest a folder holds (255 bytes, here in kanji of three bytes each)
/// save, alone and in a batch; a longer one is told as too long before anything is written.
TEST(WebPageSaveFolder, EveryNameTheFolderHoldsSavesAndALongerOneIsTold) {
    const auto kanji = [](std::size_t n, std::string_view tail) {
        std::string name;
        for (std::size_t i = 0; i < n; ++i) name += U8(u8"漢");
        return ToCp932(name + std::string(tail));
    };
    for (const bool batch : {false, true}) {
        for (const auto& [name, fits] : {std::pair{kanji(76, ".htm"), true}, std::pair{kanji(81, ".htm"), true},
                                         std::pair{kanji(83, "ab.htm"), true}, std::pair{kanji(84, ".htm"), false}}) {
            SCOPED_TRACE(std::to_string(ToUtf8(name).size()) + (batch ? " bytes, batch" : " bytes"));
            SoundMaterial m;
            m.AddSound("first.wav", "RIFF first");
            const std::string message = m.Save(batch, name);
            if (fits) {
                EXPECT_EQ(message, MSG_WEB_SAVE_DONE);
                EXPECT_TRUE(m.OutHas(name));
                EXPECT_EQ(m.OutFiles().size(), 3u);  // the page, its sound, the runtime page
            } else {
                EXPECT_NE(message.find(PageNameTooLongMessage(name, 255)), std::string::npos) << message;
                EXPECT_NE(message.find(MSG_LOCAL_FOLDER_UNCHANGED), std::string::npos) << message;
                EXPECT_TRUE(m.OutFiles().empty());
            }
        }
    }
}

/// A republish whose page name a folder bears is stopped before any file is written, saying
/// so; a new sound's name that a link to nothing bears is told as such a link, and the link
/// stays.
TEST(WebPageSaveFolder, ANameAFolderOrALinkBearsIsToldForWhatItIs) {
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "single save");
        SoundMaterial m;
        m.AddSound("first.wav", "RIFF first");
        ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        m.SetSoundBytes("first.wav", "RIFF first, changed");
        const fs::path page = NativePath(m.out.Text() + "page.htm");
        fs::remove(page);
        fs::create_directory(page);

        const std::string message = m.Save(batch);
        EXPECT_NE(message.find(FolderOfPageNameMessage("page.htm") + "\n\n" + MSG_LOCAL_FOLDER_UNCHANGED),
                  std::string::npos)
            << message;
        EXPECT_EQ(m.ReadOut("first.wav"), "RIFF first");
        fs::remove(page);

        fs::create_symlink(NativePath(m.out.Text() + "nowhere.wav"), NativePath(m.out.Text() + "new.wav"));
        m.AddSound("new.wav", "RIFF new");
        m.Save(batch);
        // A batch, which asks nothing, gives the sound a name of its own beside the link.
        const std::vector<std::string> messages = m.Messages();
        if (!batch) {
            // Told once, for what happened: not as a page that could not be made.
            EXPECT_EQ(messages, std::vector<std::string>{DanglingLinkMessage("new.wav") + "\n\n" +
                                                         MSG_LOCAL_FOLDER_UNCHANGED});
        }
        EXPECT_TRUE(fs::is_symlink(NativePath(m.out.Text() + "new.wav")));
    }
}

/// A republish killed while its large sound is written leaves files under names of its own;
/// the next save into the folder names them, and not the files of a save still under way.
TEST(WebPageSaveFolder, TheNextSaveNamesWhatAKilledSaveLeft) {
    const std::string large(std::size_t{4} << 20, 'a');
    SoundMaterial m;
    m.AddSound("first.wav", "RIFF first");
    m.AddSound("large.wav", "RIFF" + large);
    ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
    m.SetSoundBytes("first.wav", "RIFF first, changed");
    m.SetSoundBytes("large.wav", "RIFF" + std::string(large.size(), 'b'));

    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        alarm(60);
        std::signal(SIGXFSZ, [](int) { ::kill(::getpid(), SIGKILL); });
        const rlimit limit{.rlim_cur = rlim_t{2} << 20, .rlim_max = rlim_t{2} << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        (void)m.Save(false);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // Those that hold bytes: the save makes each empty, locked, before it writes to it.
    std::vector<std::string> left;
    for (const std::string& name : m.OutFiles()) {
        if (name.starts_with(".kxpart-") && !m.ReadOut(name).empty()) left.push_back(name);
    }
    ASSERT_TRUE(std::ranges::any_of(left, [](const std::string& name) { return name.ends_with("-large.wav"); }));

    // Another save into the folder, under way: its file is not named.
    CStagedOutput running(m.out.Text());
    ASSERT_EQ(running.Copy(NativePath(m.files.Text() + "media/first.wav"), m.out.Text() + "other.wav", false), 0);

    EXPECT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
    std::string told = MSG_LOCAL_LEFT_BY_ENDED_SAVES + "\n";
    for (const std::string& name : left) told += "  " + name + "\n";
    EXPECT_EQ(m.Messages().front(), told);
    // Named, never removed.
    for (const std::string& name : left) EXPECT_TRUE(m.OutHas(name)) << name;
}

/// Another program moves a file of the save away from the save's own name before the names are
/// given and puts a link to another file there: the link takes no name and the file it leads to
/// stays as it was; the file the save was to replace keeps its old bytes, the link is not the
/// save's to remove, and the outcome says that the file was moved.
TEST(WebPageSaveFolder, AFileOfTheSaveMovedAwayTakesNoName) {
    SoundMaterial m;
    const fs::path out = NativePath(m.out.Text());
    std::ofstream(out / "first.wav", std::ios::binary) << "RIFF old";
    std::ofstream(out / "private.txt", std::ios::binary) << "private";
    const std::string source = m.files.MakeFile("media/first.wav", "RIFF new");
    CStagedOutput staged(m.out.Text());
    ASSERT_EQ(staged.Copy(NativePath(source), m.out.Text() + "first.wav", true), 0);
    std::string part;
    for (const auto& entry : fs::directory_iterator(out)) {
        if (entry.path().filename().string().starts_with(".kxpart-")) part = entry.path().filename().string();
    }
    ASSERT_FALSE(part.empty());
    fs::rename(out / part, out / "taken");
    fs::create_symlink(out / "private.txt", out / part);
    const StagedOutcome outcome = staged.Commit(m.out.Text() + "page.htm");
    EXPECT_FALSE(outcome.done);
    EXPECT_TRUE(outcome.moved);
    EXPECT_EQ(outcome.failedName, "first.wav");
    EXPECT_EQ(m.ReadOut("first.wav"), "RIFF old");
    EXPECT_FALSE(fs::is_symlink(out / "first.wav"));
    EXPECT_TRUE(fs::is_symlink(out / part));
    EXPECT_EQ(m.ReadOut("private.txt"), "private");
}

/// A page another program is saving into the folder, still under its save's own name, is no
/// page of the folder yet: the question about a changed sound neither names it as a page that
/// uses the sound nor counts it among the pages that may.
TEST(WebPageSaveFolder, AnotherSavesPageUnderItsOwnNameIsNoPageOfTheFolder) {
    SoundMaterial m;
    m.AddSound("first.wav", "RIFF first");
    ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
    std::ofstream(NativePath(m.outFolder + ".kxpart-a1b2c3d4-other.htm"), std::ios::binary)
        << "<html><audio src=\"first.wav\"></audio></html>";
    m.SetSoundBytes("first.wav", "RIFF first, changed");
    EXPECT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
    for (const auto& call : m.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite)) {
        for (const std::string& page : call.overwrite.otherPages) {
            EXPECT_EQ(page.find(".kxpart-"), std::string::npos) << page;
        }
        for (const std::string& page : call.overwrite.folderPages) {
            EXPECT_EQ(page.find(".kxpart-"), std::string::npos) << page;
        }
    }
}

/// A folder of three pages of other materials, of which only a.htm plays first.wav, and a sound
/// of the material of that name with other bytes: the question names a.htm alone as the page
/// that uses it, and a page that cannot be read whole (over the bound) as one too large to read.
/// Where no page plays it, the file is the material's to replace when its own earlier page
/// played it, as in a folder without other pages: a single save asks no question about other
/// pages, and a batch replaces it; where the material never had it, something else may use it:
/// a single save asks, saying so, and a batch gives the sound a name of its own.
TEST(WebPageSaveFolder, TheOverwriteQuestionNamesOnlyThePagesThatUseTheFile) {
    const struct {
        const char* what;
        bool aPlaysIt;
        bool unreadPage;  ///< big.htm, over the bound of a page
        bool ownEarlier;  ///< the material's earlier page.htm played it
        std::vector<std::string> otherPages;
        std::vector<std::string> largePages;
        bool contested;
    } cases[] = {
        {"a.htm plays it", true, false, false, {"a.htm"}, {}, true},
        {"a.htm plays it; big.htm cannot be read whole", true, true, false, {"a.htm"}, {"big.htm"}, true},
        {"no page plays it, the material never had it", false, false, false, {}, {}, true},
        {"no page plays it but the material's own earlier one", false, false, true, {}, {}, false},
    };
    for (const auto& c : cases) {
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (batch ? ", batch" : ", single save"));
            SoundMaterial m;
            m.AddSound("first.wav", "RIFF the material's sound");
            const auto page = [&](const std::string& name, const std::string& body) {
                std::ofstream(NativePath(m.outFolder + name), std::ios::binary)
                    << "<html><head>" << KXAUTHOR_GENERATOR_MARK << "</head><body>" << body << "</body></html>";
            };
            page("a.htm", c.aPlaysIt ? R"(<embed src="first.wav">)" : R"(<embed src="a.wav">)");
            page("b.htm", R"(<embed src="first.wav.bak"> myfirst.wav)");
            page("c.htm", "no sounds");
            if (c.ownEarlier) page("page.htm", R"(<embed src="first.wav">)");
            if (c.unreadPage) {
                page("big.htm", R"(<embed src="a.wav">)");
                fs::resize_file(NativePath(m.outFolder + "big.htm"), MAX_PAGE_READ_BYTES + 1);
            }
            std::ofstream(NativePath(m.outFolder + "first.wav"), std::ios::binary) << "RIFF another material's";
            EXPECT_EQ(m.Save(batch), MSG_WEB_SAVE_DONE);

            std::vector<OverwriteQuestion> aboutOthers;
            for (const auto& call : m.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite)) {
                if (!call.overwrite.alternative.empty()) aboutOthers.push_back(call.overwrite);
            }
            if (c.contested && !batch) {
                ASSERT_EQ(aboutOthers.size(), 1u);
                EXPECT_EQ(aboutOthers[0].otherPages, c.otherPages);
                EXPECT_TRUE(aboutOthers[0].folderPages.empty());
                EXPECT_EQ(aboutOthers[0].largePages, c.largePages);
                EXPECT_EQ(aboutOthers[0].alternative, "first2.wav");
            } else {
                EXPECT_TRUE(aboutOthers.empty());
            }
            // The single save's author said はい; a batch never replaces another page's file.
            const bool replaced = !c.contested || !batch;
            EXPECT_EQ(m.ReadOut("first.wav"), replaced ? "RIFF the material's sound" : "RIFF another material's");
            EXPECT_EQ(m.OutHas("first2.wav"), !replaced);
        }
    }
}

}  // namespace
}  // namespace kx::testing
