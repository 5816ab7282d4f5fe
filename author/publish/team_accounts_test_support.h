// Test helpers of page saves into a team's shared folder as its authors work there
// (document/team_accounts_test_support.h): the saves run with a copy of the program folder
// that every account of the team may read.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "document/team_accounts_test_support.h"
#include "publish/publish_test_support.h"

namespace kx::testing {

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

/// The team of FindTeamAccounts, the saves given a copy of the program folder the team may read.
/// None, with why in why, when this process cannot act as its accounts.
inline std::optional<Team> FindTeam(std::string& why) {
    std::optional<Team> team = FindTeamAccounts(why);
    if (!team) return std::nullopt;
    const std::string program = ProgramFolderForTeam();
    if (program.empty()) {
        why = "no copy of the program folder could be made in /tmp";
        return std::nullopt;
    }
    TestProgramFolder() = program;
    TeamReadableFolder() = program;
    return team;
}

/// The team of FindTeam, or the test skipped (failed under KX_REQUIRE_TEAM_ACCOUNTS=1).
#define KX_TEAM_OR_SKIP(team) KX_TEAM_ACCOUNTS_OR_SKIP(team, ::kx::testing::FindTeam)

}  // namespace kx::testing
