// The settings file under two programs at once, and under a program killed while it stores:
// real processes (profile_writer), the second one killed at each step of its store.
#include "profile/profile.h"
#include "profile/recent_file_merge.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kx {
namespace {

constexpr int kUntouched = 50;

/// A settings folder of the test's own, a settings file whose "Untouched" section no writer
/// changes, and the writers started as programs of their own.
class ProfileProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kx_profile_processes_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
        file_ = UserProfilePath("KXAuthor");
        auto profile = OpenUserProfile("KXAuthor");
        ProfileWriteHold hold(*profile);
        for (int k = 0; k < kUntouched; ++k) profile->WriteInt("Untouched", "U" + std::to_string(k), k);
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(home_);
    }

    /// Starts profile_writer for writer with rounds writes; env is added to the environment.
    pid_t Start(const std::string& writer, int rounds, const std::vector<std::string>& env = {}) {
        return Spawn({KX_PROFILE_WRITER, "KXAuthor", writer, std::to_string(rounds), std::to_string(kUntouched)},
                     writer, env);
    }
    /// Starts profile_writer as a program that opened file and ends when go reaches its end;
    /// it writes a byte to ready once it has read the recent-file list.
    pid_t StartOpening(const std::string& writer, const std::string& file, int go, int ready) {
        return Spawn({KX_PROFILE_WRITER, "KXAuthor", writer, "recent", file}, writer, {}, go, ready);
    }
    /// Starts profile_writer with args; its standard error goes to "<writer>.err", its standard
    /// input and output come from in and go to out when given.
    pid_t Spawn(std::vector<std::string> args, const std::string& writer, const std::vector<std::string>& env,
                int in = -1, int out = -1) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> vars(env);
        for (char** e = environ; *e != nullptr; ++e) vars.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& v : vars) envp.push_back(v.data());
        envp.push_back(nullptr);
        const std::string err = (home_ / (writer + ".err")).string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in >= 0) posix_spawn_file_actions_adddup2(&actions, in, 0);
        if (out >= 0) posix_spawn_file_actions_adddup2(&actions, out, 1);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, KX_PROFILE_WRITER, &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }
    /// The wait status of the writer started as pid.
    static int Wait(pid_t pid) {
        int status = 0;
        EXPECT_EQ(waitpid(pid, &status, 0), pid);
        return status;
    }
    [[nodiscard]] std::string ErrorText(const std::string& writer) const {
        std::ifstream in(home_ / (writer + ".err"));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    /// How many of writer's values the file holds, checking that they are K0 .. K<n-1> and that
    /// every untouched value is there.
    int StoredRounds(const std::string& writer) const {
        auto profile = OpenUserProfile("KXAuthor");
        for (int k = 0; k < kUntouched; ++k) EXPECT_EQ(profile->GetInt("Untouched", "U" + std::to_string(k), -1), k);
        int n = 0;
        while (profile->HasValue(writer, "K" + std::to_string(n))) ++n;
        EXPECT_FALSE(profile->HasValue(writer, "K" + std::to_string(n + 1)));
        return n;
    }

    std::filesystem::path home_;
    std::filesystem::path file_;
};

TEST_F(ProfileProcesses, TwoProgramsStoringAtOnceLoseNothingAndNeverReadAValueMissing) {
    constexpr int kRounds = 300;
    const pid_t a = Start("A", kRounds);
    const pid_t b = Start("B", kRounds);
    const int statusA = Wait(a);
    const int statusB = Wait(b);
    EXPECT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0) << ErrorText("A");
    EXPECT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << ErrorText("B");
    EXPECT_EQ(StoredRounds("A"), kRounds);
    EXPECT_EQ(StoredRounds("B"), kRounds);
}

TEST_F(ProfileProcesses, AProgramKilledAtAnyStepOfAStoreLeavesTheOldFileOrTheNewOne) {
    struct Step {
        const char* call;
        bool taken;  ///< whether a store makes that call (a store never removes the file)
    };
    for (const Step step : {Step{"fdatasync", true}, Step{"rename", true}, Step{"unlink", false}, Step{"remove", false}}) {
        for (int count : {1, 2, 3}) {
            SCOPED_TRACE(std::string(step.call) + " #" + std::to_string(count));
            const std::string writer = std::string("W_") + step.call + std::to_string(count);
            // A sanitizer build would refuse a library loaded before its own without the option.
            const std::vector<std::string> env = {"LD_PRELOAD=" KX_KILL_AT_CALL, "ASAN_OPTIONS=verify_asan_link_order=0",
                                                  std::string("KX_KILL_AT=") + step.call,
                                                  "KX_KILL_AT_COUNT=" + std::to_string(count),
                                                  "KX_KILL_AT_PATH=KXAuthor.ini"};
            const int status = Wait(Start(writer, 4, env));
            if (step.taken) {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << ErrorText(writer);
            } else {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ErrorText(writer);
            }
            ASSERT_TRUE(std::filesystem::exists(file_));
            // The stores before the kill are there, and the one killed is there whole or not at all.
            const int stored = StoredRounds(writer);
            EXPECT_GE(stored, step.taken ? count - 1 : 4);
            EXPECT_LE(stored, step.taken ? count : 4);
        }
    }
}

/// Two programs that end at the same instant (a log-out ends every program of the author), each
/// having opened a file of its own: each file is in the recent-file list afterwards. Each merges
/// its list with the one the settings hold at its store, under the settings' lock.
TEST_F(ProfileProcesses, TwoProgramsEndingAtOnceEachKeepTheFileTheyOpenedInTheRecentFiles) {
    constexpr int kRounds = 40;
    int lost = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int go[2];
        int ready[2];
        ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        const std::string a = "/a" + std::to_string(round) + ".kxa";
        const std::string b = "/b" + std::to_string(round) + ".kxa";
        const pid_t first = StartOpening("A", a, go[0], ready[1]);
        const pid_t second = StartOpening("B", b, go[0], ready[1]);
        ::close(go[0]);
        ::close(ready[1]);
        // Both have read the list (as two programs that run side by side); then both end at once.
        char bytes[2];
        std::size_t got = 0;
        while (got < 2) {
            const ssize_t n = ::read(ready[0], bytes + got, 2 - got);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ::close(go[1]);
        ::close(ready[0]);
        const int statusA = Wait(first);
        const int statusB = Wait(second);
        ASSERT_EQ(got, 2u);
        ASSERT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0) << ErrorText("A");
        ASSERT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << ErrorText("B");
        const std::vector<std::string> list = StoredRecentFiles(*OpenUserProfile("KXAuthor"), 4);
        const auto holds = [&list](const std::string& file) { return std::find(list.begin(), list.end(), file) != list.end(); };
        if (!holds(a) || !holds(b)) ++lost;
    }
    EXPECT_EQ(lost, 0) << "rounds in which a file was lost, of " << kRounds;
}

/// Another program stopped in the middle of its store, its lock held (a debugger, a suspended
/// job): this program's writes neither freeze it nor get lost, and its end waits a bounded time
/// and names what it could not store.
TEST_F(ProfileProcesses, AProgramStoppedInItsStoreFreezesNoWriteAndWhatWasWrittenIsStoredOnceItGoesOn) {
    using Clock = std::chrono::steady_clock;
    const std::vector<std::string> env = {"LD_PRELOAD=" KX_KILL_AT_CALL, "ASAN_OPTIONS=verify_asan_link_order=0",
                                          "KX_KILL_AT=rename", "KX_KILL_AT_COUNT=1", "KX_KILL_SIGNAL=STOP",
                                          "KX_KILL_AT_PATH=KXAuthor.ini"};
    const pid_t other = Start("Other", 1, env);
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, WUNTRACED), other);
    ASSERT_TRUE(WIFSTOPPED(status)) << ErrorText("Other");

    int notStored = 0;
    auto profile = OpenUserProfile("KXAuthor", [&notStored] { ++notStored; });
    // One command's writes (the window's place at the close, say): at most one short wait in all.
    const auto began = Clock::now();
    for (int k = 0; k < 8; ++k) EXPECT_TRUE(profile->WriteInt("Window Position", "V" + std::to_string(k), k));
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(1));
    EXPECT_EQ(notStored, 0);
    EXPECT_TRUE(profile->WaitingForLock());
    EXPECT_EQ(profile->GetInt("Window Position", "V7", -1), 7);  // read back from memory

    // The end of the program while the other is still stopped: a bounded wait, then the values
    // named with their cause.
    const auto endBegan = Clock::now();
    const ProfileUnstored left = profile->StorePending(std::chrono::milliseconds(300));
    EXPECT_LT(Clock::now() - endBegan, std::chrono::milliseconds(1300));
    EXPECT_EQ(left.cause, ProfileUnstored::Cause::LockHeld);
    ASSERT_EQ(left.settings.size(), 8u);
    EXPECT_EQ(left.settings.front(), "[Window Position] V0");

    // The other program goes on: its store ends, and this one's values are stored at once, unasked.
    ASSERT_EQ(kill(other, SIGCONT), 0);
    const int otherStatus = Wait(other);
    EXPECT_TRUE(WIFEXITED(otherStatus) && WEXITSTATUS(otherStatus) == 0) << ErrorText("Other");
    const auto until = Clock::now() + std::chrono::seconds(20);
    while (profile->WaitingForLock() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(profile->WaitingForLock());
    auto reread = OpenUserProfile("KXAuthor");
    for (int k = 0; k < 8; ++k) EXPECT_EQ(reread->GetInt("Window Position", "V" + std::to_string(k), -1), k) << k;
    EXPECT_EQ(StoredRounds("Other"), 1);
    EXPECT_TRUE(profile->StorePending(std::chrono::milliseconds(0)).settings.empty());
    EXPECT_EQ(notStored, 0);
}

/// Lock files as some systems leave them: one only readable (a run under another user made it),
/// or a file system that takes no locks. Two programs storing at once still keep every value
/// where the lock works; where there is none the stores go on, and that is told once.
TEST_F(ProfileProcesses, StoresGoOnWithALockFileThatCanOnlyBeReadAndWhereTheFileSystemTakesNoLocks) {
    struct Case {
        const char* what;
        const char* variable;
        bool twoAtOnce;  ///< whether the lock holds, so two writers may run at once
    };
    const Case cases[] = {
        {"a lock file that can only be read", "KX_LOCK_FILE_READ_ONLY=1", true},
        {"no locks (ENOLCK)", "KX_FLOCK_ERRNO=ENOLCK", false},
        {"no locks (EOPNOTSUPP)", "KX_FLOCK_ERRNO=EOPNOTSUPP", false},
    };
    constexpr int kRounds = 40;
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> env = {"LD_PRELOAD=" KX_LOCK_FILE_PRELOAD, "ASAN_OPTIONS=verify_asan_link_order=0",
                                              c.variable};
        const std::string a = "A" + std::to_string(number);
        const std::string b = "B" + std::to_string(number++);
        // Without locks the two run one after the other: nothing keeps them apart.
        const pid_t first = Start(a, kRounds, env);
        if (!c.twoAtOnce) {
            EXPECT_EQ(Wait(first), 0) << ErrorText(a);
        }
        const pid_t second = Start(b, kRounds, env);
        if (c.twoAtOnce) {
            EXPECT_EQ(Wait(first), 0) << ErrorText(a);
        }
        EXPECT_EQ(Wait(second), 0) << ErrorText(b);
        EXPECT_EQ(StoredRounds(a), kRounds);
        EXPECT_EQ(StoredRounds(b), kRounds);
        // Told once in each program, and only where there are no locks.
        for (const std::string& writer : {a, b}) {
            const std::string err = ErrorText(writer);
            std::size_t told = 0;
            for (std::size_t at = 0; (at = err.find("told: no locks", at)) != std::string::npos; ++at) ++told;
            EXPECT_EQ(told, c.twoAtOnce ? 0u : 1u) << err;
        }
    }
}

}  // namespace
}  // namespace kx
