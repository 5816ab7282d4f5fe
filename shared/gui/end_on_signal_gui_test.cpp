// The end asked for from outside when the program cannot end in order: its last steps run on
// the signal's thread, and the process ends even when they cannot finish.
#include <gtest/gtest.h>

#include <glib.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "gui/end_on_signal.h"
#include "gui/gui_test_support.h"

namespace kx {
namespace {

/// The case's process: its error output a pipe that nobody reads and that is full (a session's
/// log reader that stalled), its user-interface thread stuck in a step, and then SIGTERM. The
/// last steps' line then never gets out.
TEST(EndOnSignalCase, DISABLED_StuckWithAFullErrorOutput) {
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    ASSERT_EQ(::fcntl(pipe[1], F_SETFL, O_NONBLOCK), 0);
    const char block[4096] = {};
    while (::write(pipe[1], block, sizeof block) > 0) {
    }
    ASSERT_EQ(::fcntl(pipe[1], F_SETFL, 0), 0);
    ASSERT_EQ(::dup2(pipe[1], STDERR_FILENO), STDERR_FILENO);
    EndOnSignal::Steps steps;
    steps.lastResort = [] { std::cerr << "the end took too long" << std::endl; };
    const EndOnSignal end(std::move(steps), std::chrono::milliseconds(200));
    ::kill(::getpid(), SIGTERM);
    std::this_thread::sleep_for(std::chrono::minutes(3));
}

TEST(EndOnSignal, TheBoundEndsTheProcessWhenItsLastStepsCannotFinish) {
    const std::filesystem::path output =
        std::filesystem::temp_directory_path() / ("kx_end_on_signal_" + std::to_string(::getpid()) + ".txt");
    // The end itself takes a few seconds at most; the limit only bounds a failure.
    const testing::CaseRun run =
        testing::RunCaseInNewProcess("EndOnSignalCase.DISABLED_StuckWithAFullErrorOutput", {}, std::chrono::seconds(60), output);
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    ASSERT_TRUE(run.ended) << "the process ran on after the bound\n" << run.output;
    EXPECT_EQ(run.exitCode, 1) << run.output;
}

/// The case's process: SIGTERM comes, and the watch goes before the user-interface thread ran
/// the end it asked for (the program's own end was under way). What runs the loop afterwards
/// runs nothing of the watch that went.
TEST(EndOnSignalCase, DISABLED_TheWatchGoesBeforeTheEndRuns) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    {
        EndOnSignal::Steps steps;
        steps.tell = [] { std::_Exit(3); };
        const EndOnSignal end(std::move(steps), std::chrono::minutes(5));
        ::kill(::getpid(), SIGTERM);
        // The signal's thread asks the user-interface thread for the end.
        for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             !g_main_context_pending(nullptr) && std::chrono::steady_clock::now() < until;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    for (int i = 0; i < 20; ++i) g_main_context_iteration(nullptr, FALSE);
    std::_Exit(7);
}

TEST(EndOnSignal, AWatchThatWentRunsNothingWhenTheLoopRunsAfterIt) {
    const std::filesystem::path output =
        std::filesystem::temp_directory_path() / ("kx_end_on_signal_" + std::to_string(::getpid()) + ".txt");
    const testing::CaseRun run =
        testing::RunCaseInNewProcess("EndOnSignalCase.DISABLED_TheWatchGoesBeforeTheEndRuns", {}, std::chrono::seconds(60), output);
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_EQ(run.exitCode, 7) << run.output;
}

}  // namespace
}  // namespace kx
