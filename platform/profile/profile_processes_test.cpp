// The settings file under two programs at once, and under a program killed while it stores:
// real processes (profile_writer), the second one killed at each step of its store.
#include "profile/profile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <stdlib.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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
        std::vector<std::string> args = {KX_PROFILE_WRITER, "KXAuthor", writer, std::to_string(rounds),
                                         std::to_string(kUntouched)};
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

}  // namespace
}  // namespace kx
