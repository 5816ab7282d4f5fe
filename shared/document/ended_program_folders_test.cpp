// The private temporary folders that programs which are gone left behind, swept when a program
// makes its own: those of running programs stay.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "document/ended_program_folders.h"
#include "document/private_temp_folder.h"
#include "document/scratch_folder.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

/// A process of its own that names its folder as a program would and then, unless it is to end
/// at once, runs until the object goes.
class OtherProcess {
public:
    explicit OtherProcess(bool endsAtOnce) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string pattern = OwnedFolderPattern("KXAuthor-");
            static_cast<void>(::write(fds[1], pattern.data(), pattern.size()));
            ::close(fds[1]);
            if (!endsAtOnce) ::pause();
            ::_exit(0);
        }
        ::close(fds[1]);
        char buffer[256];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) pattern_.append(buffer, static_cast<std::size_t>(n));
        ::close(fds[0]);
        if (endsAtOnce) End();
    }
    ~OtherProcess() { End(); }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    /// Its folder's name with the random part filled in.
    [[nodiscard]] std::string FolderName(const std::string& random = "a1B2c3") const {
        return pattern_.substr(0, pattern_.size() - 6) + random;
    }

private:
    void End() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    std::string pattern_;
};

TEST(EndedProgramFolders, OnlyTheFoldersOfProgramsThatAreGoneAreRemoved) {
    const testing::ScratchFolder base;
    const fs::path root = base.Text();
    const OtherProcess running(false);
    const OtherProcess killed(true);
    ASSERT_FALSE(running.FolderName().empty());
    // The running process's id with another start: a later process took the id of one gone.
    std::string reused = running.FolderName();
    const std::size_t startEnd = reused.rfind('-');
    const std::size_t startBegin = reused.rfind('-', startEnd - 1) + 1;
    reused.replace(startBegin, startEnd - startBegin, "1" + reused.substr(startBegin, startEnd - startBegin));
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);

    struct Case {
        std::string name;
        bool stays;
    };
    const Case cases[] = {
        {running.FolderName(), true},  // another program running at the same time
        {OwnedFolderPattern("KXAuthor-").substr(0, OwnedFolderPattern("KXAuthor-").size() - 6) + "zzzzzz", true},
        {killed.FolderName(), false},
        {reused, false},
        {"KXAuthor-abcdef", true},      // not named as an owned folder: nobody's to judge
        {"KXAuthor-12-34-abc", true},   // nor this
        {"kxsb_" + killed.FolderName().substr(9), true},  // another program's prefix
    };
    for (const Case& c : cases) {
        fs::create_directories(root / c.name / "sub");
        std::ofstream(root / c.name / "sub" / "page.htm") << "x";
    }
    // A link named as a gone program's folder is not followed into what it points at.
    const std::string linkName = killed.FolderName("link00");
    fs::create_directory_symlink(elsewhere, root / linkName);
    std::ofstream(elsewhere / "kept.txt") << "x";

    RemoveFoldersOfEndedPrograms(root, "KXAuthor-");

    for (const Case& c : cases) EXPECT_EQ(fs::exists(root / c.name), c.stays) << c.name;
    EXPECT_TRUE(fs::exists(elsewhere / "kept.txt"));
}

TEST(EndedProgramFolders, AFolderWhoseProgramsStartCannotBeReadStays) {
    const testing::ScratchFolder base;
    const fs::path root = fs::path(base.Text()) / "temp";
    const fs::path processes = fs::path(base.Text()) / "proc";
    const OtherProcess running(false);
    const OtherProcess killed(true);
    ASSERT_FALSE(running.FolderName().empty());
    const std::string runningId = running.FolderName().substr(9, running.FolderName().find('-', 9) - 9);
    // The running program's entry cannot be read (here a folder where its stat should be; so it
    // is when the process list is not mounted, or the program runs out of file descriptors).
    fs::create_directories(processes / runningId / "stat");
    std::string startUnknown = running.FolderName("zero00");  // its owner could not read its start
    const std::size_t startEnd = startUnknown.rfind('-');
    const std::size_t startBegin = startUnknown.rfind('-', startEnd - 1) + 1;
    startUnknown.replace(startBegin, startEnd - startBegin, "0");
    for (const std::string& name : {running.FolderName(), killed.FolderName()}) fs::create_directories(root / name);

    RemoveFoldersOfEndedPrograms(root, "KXAuthor-", processes);
    EXPECT_TRUE(fs::exists(root / running.FolderName()));
    EXPECT_FALSE(fs::exists(root / killed.FolderName()));

    // With the process list read, a folder named with an unknown start by a program that runs stays.
    fs::create_directories(root / startUnknown);
    RemoveFoldersOfEndedPrograms(root, "KXAuthor-");
    EXPECT_TRUE(fs::exists(root / startUnknown));
}

TEST(EndedProgramFolders, MakingThePrivateFolderSweepsThemAndKeepsItsOwnName) {
    const testing::ScratchFolder base;
    const fs::path root = base.Text();
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string saved = oldTmp != nullptr ? oldTmp : "";
    ::setenv("TMPDIR", root.c_str(), 1);
    const OtherProcess killed(true);
    fs::create_directories(root / killed.FolderName());
    {
        PrivateTempFolder folder("KXAuthor-");
        const fs::path made = folder.Folder();
        ASSERT_FALSE(made.empty());
        EXPECT_FALSE(fs::exists(root / killed.FolderName()));
        EXPECT_EQ(made.string().rfind(root.string(), 0), 0u) << made;
        // A second start at the same time leaves the first one's folder.
        RemoveFoldersOfEndedPrograms(root, "KXAuthor-");
        EXPECT_TRUE(fs::is_directory(made));
        EXPECT_EQ(made.filename().string().rfind("KXAuthor-" + std::to_string(::getpid()) + "-", 0), 0u) << made;
    }
    if (oldTmp != nullptr) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
    EXPECT_TRUE(fs::is_empty(root));
}

}  // namespace
}  // namespace kx
