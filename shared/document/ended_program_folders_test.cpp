// The private temporary folders that programs which are gone left behind, swept when a program
// makes its own: those of running programs stay, in whatever process namespace they run.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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

/// A process of its own that holds the lock of a folder as a program does (LockFolderForLife)
/// and then, unless it is to end at once, runs until the object goes.
class LockingProcess {
public:
    LockingProcess(const fs::path& folder, bool endsAtOnce) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            std::error_code ec;
            fs::create_directories(folder, ec);
            const char locked = LockFolderForLife(folder) >= 0 ? 'L' : 'F';
            static_cast<void>(::write(fds[1], &locked, 1));
            ::close(fds[1]);
            if (!endsAtOnce) ::pause();
            ::_exit(0);
        }
        ::close(fds[1]);
        char locked = 0;
        locked_ = ::read(fds[0], &locked, 1) == 1 && locked == 'L';
        ::close(fds[0]);
        if (endsAtOnce) End();
    }
    ~LockingProcess() { End(); }
    LockingProcess(const LockingProcess&) = delete;
    LockingProcess& operator=(const LockingProcess&) = delete;
    [[nodiscard]] bool Locked() const { return locked_; }

private:
    void End() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    pid_t pid_ = -1;
    bool locked_ = false;
};

/// A folder name of OwnedFolderPattern's form for the process id.
std::string OwnedName(const std::string& pid, const std::string& random) { return "KXAuthor-" + pid + "-" + random; }

/// A folder name as older programs made it, with the moment the process started after its id.
std::string OlderName(const std::string& pid, const std::string& random) {
    return "KXAuthor-" + pid + "-4242-" + random;
}

TEST(EndedProgramFolders, AFolderIsRemovedOnlyWhenItsLockProvesItsProgramGone) {
    // Whether a program runs is told by the lock it holds, never by the process id in the
    // folder's name: a program in another PID namespace (a sandbox or a container sharing the
    // temporary folder) names its folder with an id that no process here has, or one that
    // another process here has.
    const testing::ScratchFolder base;
    const fs::path root = base.Text();
    const std::string self = std::to_string(::getpid());
    const std::string unseen = "999999999";  // no process of this namespace has that id
    const LockingProcess running(root / OwnedName(self, "run001"), false);
    const LockingProcess elsewhere(root / OwnedName(unseen, "run002"), false);
    const LockingProcess killed(root / OwnedName(unseen, "end001"), true);
    const LockingProcess killedUnderALiveId(root / OwnedName(self, "end002"), true);
    const LockingProcess olderRunning(root / OlderName(unseen, "run003"), false);
    const LockingProcess olderKilled(root / OlderName(unseen, "end004"), true);
    ASSERT_TRUE(running.Locked() && elsewhere.Locked() && killed.Locked() && killedUnderALiveId.Locked() &&
                olderRunning.Locked() && olderKilled.Locked());

    const auto old = fs::file_time_type::clock::now() - kUnlockedFolderAge - std::chrono::hours(1);
    const auto make = [&](const std::string& name) {
        fs::create_directories(root / name / "sub");
        std::ofstream(root / name / "sub" / "page.htm") << "x";
        return root / name;
    };
    // Without a lock file (an older program's, or one that ended before it locked it): only a
    // long time untouched tells.
    make(OwnedName(unseen, "young0"));
    const fs::path aged = make(OwnedName(unseen, "aged00"));
    fs::last_write_time(aged / "sub", old);
    fs::last_write_time(aged, old);
    const fs::path touched = make(OwnedName(unseen, "touch0"));  // its folder is old, a file in it new
    fs::last_write_time(touched, old);
    std::ofstream(touched / "new.htm") << "x";
    fs::last_write_time(touched, old);
    // A lock file that is a link proves nothing.
    const fs::path linked = make(OwnedName(unseen, "link01"));
    std::ofstream(root / "target.lock") << "";
    fs::create_symlink(root / "target.lock", linked / std::string(kFolderLockName));
    for (const char* name : {"KXAuthor-abcdef", "KXAuthor-12-34-abc", "kxsb_999999999-4242-end003"}) make(name);
    // A link named as a gone program's folder is not followed into what it points at.
    const fs::path outside = root / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "kept.txt") << "x";
    fs::create_directory_symlink(outside, root / OwnedName(unseen, "link02"));

    RemoveFoldersOfEndedPrograms(root, "KXAuthor-");

    const std::pair<std::string, bool> stays[] = {
        {OwnedName(self, "run001"), true},    {OwnedName(unseen, "run002"), true},
        {OwnedName(unseen, "end001"), false}, {OwnedName(self, "end002"), false},
        {OwnedName(unseen, "young0"), true},  {OwnedName(unseen, "aged00"), false},
        {OwnedName(unseen, "touch0"), true},  {OwnedName(unseen, "link01"), true},
        {"KXAuthor-abcdef", true},            {"KXAuthor-12-34-abc", true},
        {"kxsb_999999999-4242-end003", true},
        {OlderName(unseen, "run003"), true},  {OlderName(unseen, "end004"), false},
    };
    for (const auto& [name, stay] : stays) EXPECT_EQ(fs::exists(root / name), stay) << name;
    EXPECT_TRUE(fs::exists(outside / "kept.txt"));
    EXPECT_TRUE(fs::exists(root / OwnedName(self, "run001") / std::string(kFolderLockName)));
}

TEST(EndedProgramFolders, MakingThePrivateFolderSweepsThemAndKeepsItsOwnName) {
    const testing::ScratchFolder base;
    const fs::path root = base.Text();
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string saved = oldTmp != nullptr ? oldTmp : "";
    ::setenv("TMPDIR", root.c_str(), 1);
    const LockingProcess killed(root / OwnedName("999999999", "end001"), true);
    ASSERT_TRUE(killed.Locked());
    {
        PrivateTempFolder folder("KXAuthor-");
        const fs::path made = folder.Folder();
        ASSERT_FALSE(made.empty());
        EXPECT_FALSE(fs::exists(root / OwnedName("999999999", "end001")));
        EXPECT_EQ(made.string().rfind(root.string(), 0), 0u) << made;
        // Its lock is held from the start: a second start at the same time leaves the folder.
        EXPECT_TRUE(fs::is_regular_file(made / std::string(kFolderLockName)));
        RemoveFoldersOfEndedPrograms(root, "KXAuthor-");
        EXPECT_TRUE(fs::is_directory(made));
        // The prefix, the process id and the random part: nothing else, which nothing would read.
        const std::string own = "KXAuthor-" + std::to_string(::getpid()) + "-";
        EXPECT_EQ(made.filename().string().rfind(own, 0), 0u) << made;
        EXPECT_EQ(made.filename().string().size(), own.size() + 6) << made;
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
