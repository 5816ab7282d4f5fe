// Test helper: a test run again in a process of its own under the library that records and
// answers the calls that put files on the disk and name them (folder_calls_preload.cpp).
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kx::testing {

/// Whether this process runs under the library that records and answers the folder calls.
inline bool UnderFolderCalls() {
    const char* preload = std::getenv("LD_PRELOAD");
    return preload != nullptr && std::strstr(preload, KX_FOLDER_CALLS_PRELOAD) != nullptr;
}

/// Runs the current test again in a process of its own under that library; the test passes
/// when that run does.
inline void RunUnderFolderCalls() {
    const ::testing::TestInfo& info = *::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + info.test_suite_name() + "." + info.name();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        ::setenv("LD_PRELOAD", KX_FOLDER_CALLS_PRELOAD, 1);
        ::execl("/proc/self/exe", "publish_test", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(child, 0);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run under the library: status " << status;
}

}  // namespace kx::testing
