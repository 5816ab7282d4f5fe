// Test helpers of saves into a team's shared folder as authors work there: each save runs as an
// ordinary account of the team (scripts/setup makes them where it runs as root), the author and
// a colleague, into a folder of the team's group. Root passes every permission check and no
// sticky folder stops it, so a test of rights that ran as root would show nothing.
#pragma once

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "path/path_codec.h"

namespace kx::testing {

/// An ordinary account of the team.
struct TeamAccount {
    std::string name;
    uid_t uid = 0;
    gid_t gid = 0;  ///< its own group
};

/// The author, the colleague and the group they share.
struct Team {
    TeamAccount author;
    TeamAccount colleague;
    gid_t group = 0;
};

/// A folder every account of the team must be able to read for the tests' saves (a copy of the
/// program folder); empty when there is none. RunAs fails at once where the account cannot.
inline std::string& TeamReadableFolder() {
    static std::string folder;
    return folder;
}

/// The team of scripts/setup: "kxa1" the author, "kxa2" the colleague, both of "kxteam". None,
/// with why in why, when this process cannot act as them (it is no root, or they are not made).
inline std::optional<Team> FindTeamAccounts(std::string& why) {
    if (::geteuid() != 0) {
        why = "the tests of a team's folder save as its accounts, which only root may act as";
        return std::nullopt;
    }
    Team team;
    for (auto [account, name] : {std::pair{&team.author, "kxa1"}, std::pair{&team.colleague, "kxa2"}}) {
        const passwd* entry = ::getpwnam(name);
        if (entry == nullptr) {
            why = std::string("no account ") + name + "; scripts/setup makes it";
            return std::nullopt;
        }
        *account = TeamAccount{name, entry->pw_uid, entry->pw_gid};
    }
    const group* shared = ::getgrnam("kxteam");
    if (shared == nullptr) {
        why = "no group kxteam; scripts/setup makes it";
        return std::nullopt;
    }
    team.group = shared->gr_gid;
    return team;
}

/// The team that find (FindTeamAccounts, or a finder that also prepares what the saves need)
/// gives, or the test skipped when this process cannot act as its accounts; under
/// KX_REQUIRE_TEAM_ACCOUNTS=1 (set by .ci/run) it fails instead.
#define KX_TEAM_ACCOUNTS_OR_SKIP(team, find)                                              \
    std::string team##Missing;                                                            \
    const std::optional<::kx::testing::Team> team##Found = find(team##Missing);           \
    if (!team##Found) {                                                                   \
        const char* required = std::getenv("KX_REQUIRE_TEAM_ACCOUNTS");                    \
        if (required != nullptr && std::string(required) == "1") FAIL() << team##Missing;  \
        GTEST_SKIP() << team##Missing;                                                    \
    }                                                                                     \
    const ::kx::testing::Team& team = *team##Found

/// Runs body in a process of its own (a fork of this one), which ends when body returns: with 1
/// when a test assertion failed there, else 0; body may end it with another status of its own.
/// The status waitpid gives, -1 when there was no such process.
inline int RunInChildProcess(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = -1;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return status;
}

/// Runs body in a process of its own as account (its groups, its group, its user; nothing of
/// root's kept), with the umask mask and a home and temporary folder of the account's own; the
/// test fails when anything fails there.
inline void RunAs(const TeamAccount& account, const std::function<void()>& body, mode_t mask = 022) {
    namespace fs = std::filesystem;
    std::string home = (fs::path("/tmp") / "kx_team_home_XXXXXX").string();
    ASSERT_NE(::mkdtemp(home.data()), nullptr);
    ASSERT_EQ(::chown(home.c_str(), account.uid, account.gid), 0);
    const int status = RunInChildProcess([&] {
        if (::initgroups(account.name.c_str(), account.gid) != 0 || ::setgid(account.gid) != 0 ||
            ::setuid(account.uid) != 0 || ::setuid(0) == 0) {
            std::fprintf(stderr, "kx test: cannot act as %s\n", account.name.c_str());
            ::_exit(2);
        }
        ::umask(mask);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("TMPDIR", home.c_str(), 1);
        const std::string& readable = TeamReadableFolder();
        if (!readable.empty() && ::access(readable.c_str(), R_OK | X_OK) != 0) {
            std::fprintf(stderr, "kx test: %s cannot read the folder %s\n", account.name.c_str(), readable.c_str());
            ::_exit(2);
        }
        body();
    });
    std::error_code ec;
    fs::remove_all(home, ec);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "as " << account.name << ": status " << status;
}

/// A folder of the team under the system's temporary folder: root's, of the team's group, with
/// mode (02775 setgid, 03775 sticky too), as an administrator makes a team's folder. Removed
/// with the object.
class TeamFolder {
public:
    TeamFolder(const Team& team, mode_t mode) {
        std::string pattern = (std::filesystem::path("/tmp") / "kx_team_folder_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        EXPECT_FALSE(path_.empty());
        EXPECT_EQ(::chown(path_.c_str(), 0, team.group), 0);
        EXPECT_EQ(::chmod(path_.c_str(), mode), 0);
    }
    ~TeamFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TeamFolder(const TeamFolder&) = delete;
    TeamFolder& operator=(const TeamFolder&) = delete;

    /// The folder as a path text, ending with '/'.
    [[nodiscard]] std::string Text() const { return PathText(path_) + "/"; }
    /// The facts of its file name, the link itself for a link.
    [[nodiscard]] struct stat Facts(const std::string& name) const {
        struct stat info {};
        EXPECT_EQ(::lstat((path_ / name).c_str(), &info), 0) << name;
        return info;
    }
    [[nodiscard]] std::filesystem::path Path(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace kx::testing
