// A save into a local folder that stops half-way: every page of the folder stays as it was with
// all its files, or is wholly new with all its files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "document/doc_messages.h"
#include "publish/ftp_upload_texts.h"
#include "publish/publish_test_support.h"
#include "publish/publish_texts.h"
#include "text/cp932.h"

namespace kx::testing {
namespace {

namespace fs = std::filesystem;

/// The files of a folder by name, with their bytes; without ownTemporaries, the files a killed
/// save left under names of its own.
using FolderBytes = std::map<std::string, std::string>;

FolderBytes ReadFolder(const std::string& folder, bool ownTemporaries = true) {
    FolderBytes files;
    for (const auto& entry : fs::directory_iterator(NativePath(folder))) {
        const std::string name = PathText(entry.path().filename());
        if (!ownTemporaries && name.starts_with(".kxpart-")) continue;
        if (!entry.is_regular_file()) {
            files[name] = "(no file)";
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        files[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

/// The names of a folder, without the bytes (a failure prints these).
std::vector<std::string> Names(const FolderBytes& files) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
}

/// A material of two sounds, first.wav and second.wav, published once into page.htm.
struct PublishedMaterial : PublishMaterial {
    PublishedMaterial(const std::string& firstBytes, const std::string& secondBytes) {
        for (const auto& [name, bytes] : {std::pair{std::string("first.wav"), firstBytes},
                                          std::pair{std::string("second.wav"), secondBytes}}) {
            const ItemPosition sound = Add(ITEM_SOUND, 2);
            const std::string path = files.MakeFile("media/" + name, bytes);
            EditSound(sound, [&](SoundRecord& s) { s.Path = path; });
        }
        Choose("page.htm");
        Answer({AskAnswer::Yes});  // no SCORM functions: go on
        doc.OnSaveAsWebPage();
        EXPECT_EQ(Messages(), std::vector<std::string>{MSG_WEB_SAVE_DONE});
        host.calls.clear();
    }

    /// The sound called name, given new bytes.
    void Change(const std::string& name, const std::string& bytes) { files.MakeFile("media/" + name, bytes); }

    /// Saves again into page.htm: as a single save, whose author agrees to replace every file,
    /// or as a page of a batch. 0 when the save was reported done.
    int SaveAgain(bool batch) {
        if (batch) {
            doc.m_nRunMode = 2;
            std::string error;
            const int result = doc.SaveAsWebPagesBatch(out.Text() + "page.htm", "page.htm", "status", &error, false, false);
            if (!error.empty()) host.ShowMessage(error, MessageIcon::Error);
            return result;
        }
        Choose("page.htm");
        Answer({AskAnswer::Yes});
        host.overwriteAnswers.assign({OverwriteAnswer::Yes, OverwriteAnswer::Yes});
        doc.OnSaveAsWebPage();
        return Messages() == std::vector<std::string>{MSG_WEB_SAVE_DONE} ? 0 : -1;
    }
};

/// Publishes m into page.htm with a sound of each name (media/NAME holding "RIFF NAME"); gives
/// the sounds' places in the tree.
std::vector<ItemPosition> PublishSounds(PublishMaterial& m, std::initializer_list<const char*> names) {
    std::vector<ItemPosition> sounds;
    for (const char* name : names) {
        sounds.push_back(m.Add(ITEM_SOUND, 2));
        const std::string path = m.files.MakeFile(std::string("media/") + name, std::string("RIFF ") + name);
        m.EditSound(sounds.back(), [&](SoundRecord& s) { s.Path = path; });
    }
    m.Choose("page.htm");
    m.Answer({AskAnswer::Yes});
    m.doc.OnSaveAsWebPage();
    EXPECT_EQ(m.Messages(), std::vector<std::string>{MSG_WEB_SAVE_DONE});
    m.host.calls.clear();
    return sounds;
}

/// Saves m into page.htm again, answering yes to each question; while the author is asked about
/// replacing a file (the last of asked such questions), another program makes third.wav in the
/// folder, holding others.
void SaveAgainWhileAnotherProgramMakesThird(PublishMaterial& m, const std::string& others, int asked = 1) {
    m.host.whileAskingOverwrite = [&m, others, asked, questions = 0]() mutable {
        const fs::path taken = NativePath(m.out.Text() + "third.wav");
        if (++questions == asked && !fs::exists(taken)) std::ofstream(taken, std::ios::binary) << others;
    };
    m.Choose("page.htm");
    m.Answer({AskAnswer::Yes});
    m.host.overwriteAnswers.assign(static_cast<std::size_t>(asked), OverwriteAnswer::Yes);
    m.doc.OnSaveAsWebPage();
}

/// A republish whose first sound changed and whose second cannot be read to its end (a read
/// error of the disk): the save stops before any file of the folder is replaced, removes what it
/// wrote, and says so; the page and both earlier sounds stay byte for byte.
TEST(WebPageSaveStop, ACopyThatFailsHalfWayReplacesNothing) {
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "single save");
        PublishedMaterial m("RIFF first, as published", "RIFF second, as published");
        const FolderBytes before = ReadFolder(m.out.Text());
        m.Change("first.wav", "RIFF first, changed since");
        // A file whose reading fails with an error of the system half-way (at its first byte).
        const fs::path second = NativePath(m.files.Text() + "media/second.wav");
        fs::remove(second);
        fs::create_symlink("/proc/self/mem", second);

        EXPECT_NE(m.SaveAgain(batch), 0);

        const FolderBytes after = ReadFolder(m.out.Text());
        EXPECT_EQ(Names(after), Names(before));
        EXPECT_TRUE(after == before);
        const std::vector<std::string> messages = m.Messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages.back().find(MSG_LOCAL_FOLDER_UNCHANGED), std::string::npos);
        EXPECT_EQ(m.doc.m_pStagedOutput, nullptr);
    }
}

/// A republish stopped after files of the folder took their new contents and before the page
/// took its name (another program put a folder, holding a file, in the page's place while the
/// author was asked about a sound): the author is told which file could not take its name and
/// why, in words, and which files were replaced.
TEST(WebPageSaveStop, AStopWhileTheFilesTakeTheirNamesNamesTheFilesReplaced) {
    PublishedMaterial m("RIFF first, as published", "RIFF second, as published");
    m.Change("first.wav", "RIFF first, changed since");
    m.host.whileAskingOverwrite = [&] {
        const fs::path page = NativePath(m.out.Text() + "page.htm");
        if (fs::is_regular_file(page)) {
            fs::remove(page);
            fs::create_directory(page);
            std::ofstream(page / "other.htm") << "another program's";
        }
    };

    EXPECT_NE(m.SaveAgain(false), 0);

    const std::vector<std::string> messages = m.Messages();
    ASSERT_FALSE(messages.empty());
    // The file named, and the system's words for a file renamed over a folder on the line
    // beneath, never its error number.
    EXPECT_TRUE(messages.back().starts_with(Cp932Literal(u8"ファイル 'page.htm") + MSG_LOCAL_RENAME_FAILED + "\n" +
                                            Cp932FromLocale(std::strerror(EISDIR)) + "\n\n"))
        << messages.back();
    EXPECT_EQ(messages.back().find("(" + std::to_string(EISDIR) + ")"), std::string::npos) << messages.back();
    EXPECT_NE(messages.back().find(MSG_SAVE_HALF_DONE + "\n  first.wav\n"), std::string::npos) << messages.back();
    EXPECT_EQ(m.ReadOut("first.wav"), "RIFF first, changed since");
    EXPECT_EQ(m.ReadOut("second.wav"), "RIFF second, as published");
    // Nothing of the save's own is left.
    for (const auto& [name, bytes] : ReadFolder(m.out.Text())) EXPECT_FALSE(name.starts_with(".")) << name;
}

/// A republish whose page names a changed sound (first.wav), then a new one (third.wav), then a
/// second changed one: while the author is asked about replacing the second, another program
/// makes a file third.wav. The new names are taken first, so the save stops at third.wav before
/// any file of the folder was replaced, although the page names first.wav before it: the other
/// program's file, the earlier page and its sounds stay as they were.
TEST(WebPageSaveStop, ANewNameTakenMeanwhileStopsTheSaveBeforeAnyFileIsReplaced) {
    PublishMaterial m;
    const std::vector<ItemPosition> sounds = PublishSounds(m, {"first.wav", "x.wav", "second.wav"});
    const FolderBytes before = ReadFolder(m.out.Text());

    m.files.MakeFile("media/first.wav", "RIFF first, changed since");
    const std::string third = m.files.MakeFile("media/third.wav", "RIFF third");
    m.EditSound(sounds[1], [&](SoundRecord& s) { s.Path = third; });
    m.files.MakeFile("media/second.wav", "RIFF second, changed since");
    const std::string others = "RIFF the other program's";
    SaveAgainWhileAnotherProgramMakesThird(m, others, 2);

    FolderBytes expected = before;
    expected["third.wav"] = others;
    const FolderBytes after = ReadFolder(m.out.Text());
    EXPECT_EQ(Names(after), Names(expected));
    EXPECT_TRUE(after == expected);
    const std::vector<std::string> messages = m.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), NameTakenMeanwhileMessage("third.wav") + "\n\n" + MSG_LOCAL_FOLDER_UNCHANGED);
}

/// As above, with a new name taken before the one another program takes: the save stops before
/// any file of the folder was replaced, and the file of the new name it made stays, named to the
/// author: another save into the folder may have found its very bytes there and be using it.
TEST(WebPageSaveStop, AFileOfANewNameMadeBeforeTheSaveStoppedStaysAndIsNamed) {
    PublishMaterial m;
    const std::vector<ItemPosition> sounds = PublishSounds(m, {"x.wav", "y.wav", "first.wav"});
    const FolderBytes before = ReadFolder(m.out.Text());

    const std::string placed = m.files.MakeFile("media/new.wav", "RIFF new");
    m.EditSound(sounds[0], [&](SoundRecord& s) { s.Path = placed; });
    const std::string third = m.files.MakeFile("media/third.wav", "RIFF third");
    m.EditSound(sounds[1], [&](SoundRecord& s) { s.Path = third; });
    m.files.MakeFile("media/first.wav", "RIFF first, changed since");
    const std::string others = "RIFF the other program's";
    SaveAgainWhileAnotherProgramMakesThird(m, others);

    FolderBytes expected = before;
    expected["third.wav"] = others;
    expected["new.wav"] = "RIFF new";
    const FolderBytes after = ReadFolder(m.out.Text());
    EXPECT_EQ(Names(after), Names(expected));
    EXPECT_TRUE(after == expected);
    const std::vector<std::string> messages = m.Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), NameTakenMeanwhileMessage("third.wav") + "\n\n" + MSG_LOCAL_FOLDER_UNCHANGED + "\n\n" +
                                   MSG_SAVE_NEW_NAMES_LEFT + "\n  new.wav\n");
}

/// A republish whose small first sound changed and whose large second one changed too, stopped
/// while the large one is written, past its first 2 MB (a file size limit of the system stops the
/// write there): the program is killed at that write, or the write is refused as on a full disk.
/// Either way the page and both sounds stay as they were; a refused write is told and leaves no
/// file of the save's own, a killed program only files of names of its own.
TEST(WebPageSaveStop, AStopWhileALargeFileIsWrittenLeavesTheEarlierPageWhole) {
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed while it writes" : "a write refused");
        const std::string large(std::size_t{8} << 20, 'a');
        PublishedMaterial m("RIFF first, as published", "RIFF" + large);
        const FolderBytes before = ReadFolder(m.out.Text());
        m.Change("first.wav", "RIFF first, changed since");
        m.Change("second.wav", "RIFF" + std::string(large.size(), 'b'));

        // The killed program's temporary files stay where it was killed: in a folder of its own.
        const fs::path childTemp = fs::path(m.home.Text()) / "stopped-program";
        fs::create_directory(childTemp);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            alarm(60);
            ::setenv("TMPDIR", childTemp.c_str(), 1);
            // Killed outright (no core file) at the write that passes the limit, or the write fails.
            if (killed) {
                std::signal(SIGXFSZ, [](int) { ::kill(::getpid(), SIGKILL); });
            } else {
                std::signal(SIGXFSZ, SIG_IGN);
            }
            const rlimit limit{.rlim_cur = rlim_t{2} << 20, .rlim_max = rlim_t{2} << 20};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const int result = m.SaveAgain(false);
            const std::vector<std::string> messages = m.Messages();
            const bool told = !messages.empty() && messages.back().find(MSG_LOCAL_FOLDER_UNCHANGED) != std::string::npos;
            _exit(result != 0 && told ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (killed) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }

        const FolderBytes after = ReadFolder(m.out.Text(), !killed);
        EXPECT_EQ(Names(after), Names(before));
        EXPECT_TRUE(after == before);
    }
}

}  // namespace
}  // namespace kx::testing
