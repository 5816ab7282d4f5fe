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

#include "path/path_codec.h"
#include "publish/publish_test_support.h"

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

/// A copy of the program folder every account may read, for this process's life: the build's
/// may lie where only its owner reaches (a home folder). Empty when it cannot be made.
inline std::string ProgramFolderForTeam() {
    namespace fs = std::filesystem;
    struct Copy {
        fs::path path;
        Copy() {
            std::string pattern = (fs::path("/tmp") / "kx_team_program_XXXXXX").string();
            if (::mkdtemp(pattern.data()) == nullptr) return;
            std::error_code ec;
            fs::copy(KX_PROGRAM_DIR, pattern, fs::copy_options::recursive, ec);
            // Every folder of it may be entered and every file read, as an installed program's.
            if (!ec) {
                fs::permissions(pattern, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec, ec);
            }
            for (auto entry = fs::recursive_directory_iterator(pattern, ec); !ec && entry != fs::recursive_directory_iterator();
                 entry.increment(ec)) {
                std::error_code each;
                fs::permissions(entry->path(),
                                entry->is_directory() ? fs::perms::group_exec | fs::perms::others_exec | fs::perms::group_read |
                                                            fs::perms::others_read
                                                      : fs::perms::group_read | fs::perms::others_read,
                                fs::perm_options::add, each);
            }
            if (!ec) path = pattern;
        }
        ~Copy() {
            std::error_code ec;
            if (!path.empty()) fs::remove_all(path, ec);
        }
    };
    static const Copy copy;
    return copy.path.string();
}

/// The team of scripts/setup: "kxa1" the author, "kxa2" the colleague, both of "kxteam". None,
/// with why in why, when this process cannot act as them (it is no root, or they are not made).
/// The materials of the tests save with a copy of the program folder the team may read.
inline std::optional<Team> FindTeam(std::string& why) {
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
    const std::string program = ProgramFolderForTeam();
    if (program.empty()) {
        why = "no copy of the program folder could be made in /tmp";
        return std::nullopt;
    }
    TestProgramFolder() = program;
    return team;
}

/// The team of FindTeam, or the test skipped when this process cannot act as its accounts; under
/// KX_REQUIRE_TEAM_ACCOUNTS=1 (set by .ci/run) it fails instead.
#define KX_TEAM_OR_SKIP(team)                                                             \
    std::string team##Missing;                                                            \
    const std::optional<::kx::testing::Team> team##Found = ::kx::testing::FindTeam(team##Missing); \
    if (!team##Found) {                                                                   \
        const char* required = std::getenv("KX_REQUIRE_TEAM_ACCOUNTS");                    \
        if (required != nullptr && std::string(required) == "1") FAIL() << team##Missing;  \
        GTEST_SKIP() << team##Missing;                                                    \
    }                                                                                     \
    const ::kx::testing::Team& team = *team##Found

/// Runs body in a process of its own as account (its groups, its group, its user; nothing of
/// root's kept), with the umask mask and a home and temporary folder of the account's own; the
/// test fails when anything fails there.
inline void RunAs(const TeamAccount& account, const std::function<void()>& body, mode_t mask = 022) {
    namespace fs = std::filesystem;
    std::string home = (fs::path("/tmp") / "kx_team_home_XXXXXX").string();
    ASSERT_NE(::mkdtemp(home.data()), nullptr);
    ASSERT_EQ(::chown(home.c_str(), account.uid, account.gid), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::initgroups(account.name.c_str(), account.gid) != 0 || ::setgid(account.gid) != 0 ||
            ::setuid(account.uid) != 0 || ::setuid(0) == 0) {
            std::fprintf(stderr, "kx test: cannot act as %s\n", account.name.c_str());
            ::_exit(2);
        }
        ::umask(mask);
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("TMPDIR", home.c_str(), 1);
        if (::access(TestProgramFolder().c_str(), R_OK | X_OK) != 0) {
            std::fprintf(stderr, "kx test: %s cannot read the program folder %s\n", account.name.c_str(),
                         TestProgramFolder().c_str());
            ::_exit(2);
        }
        body();
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ASSERT_GT(child, 0);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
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
