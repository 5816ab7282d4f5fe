#include "path/file_lock_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace kx {
namespace {

/// The other program a test starts to hold a lock goes with the test's process however it ends:
/// a test killed by its time limit leaves no process holding a lock in its folders.
TEST(OtherProgramHoldingLock, GoesWithTheTestsProcessEndedWithoutItsCleanUp) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kx_lock_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path file = std::filesystem::path(pattern) / "settings.ini";

    const pid_t test = ::fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        testing::OtherProgramHoldingLock holder(file);
        ::_exit(holder.Holds() ? 0 : 2);  // as a kill: no destructor runs
    }
    int status = 0;
    ASSERT_EQ(::waitpid(test, &status, 0), test);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other program never held the lock";

    FileLock::Outcome outcome = FileLock::Outcome::Busy;
    EXPECT_TRUE(FileLock::Take(file, std::chrono::seconds(10), &outcome));
    EXPECT_EQ(outcome, FileLock::Outcome::Held);
    std::filesystem::remove_all(pattern);
}

}  // namespace
}  // namespace kx
