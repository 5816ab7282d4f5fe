// Test helper: the current test run again in a process of its own under a library preloaded into
// it (one that records or answers calls of the C library), and the check a test makes to tell
// which of the two runs it is in.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kx::testing {

/// Whether this process runs with the library at path preloaded.
inline bool UnderPreloadedLibrary(const char* path) {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload != nullptr && std::strstr(preload, path) != nullptr;
}

/// Runs the current test again in a process of its own with the library at path preloaded, and
/// without the environment variable unset (when given); the test passes when that run does.
inline void RunCaseUnderPreloadedLibrary(const char* path, const char* unset = nullptr) {
    const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info.test_suite_name() + "." + info.name();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        ::setenv("LD_PRELOAD", path, 1);
        if (unset != nullptr) ::unsetenv(unset);
        ::execl("/proc/self/exe", "test", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run under the library: status " << status;
}

}  // namespace kx::testing
