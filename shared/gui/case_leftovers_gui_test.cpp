// What a GUI test's case leaves behind once its process has ended goes with its temporary folder:
// the run leaves the temporary folder it was given as it found it (the CTest test runs it in a
// folder of its own and fails on anything left there). Each case does what the program's web
// view and its toolkit do: a helper process that writes its files when the case's process has
// ended, and a setting of the toolkit's stored (which the desktop's settings service would write
// out later, into the case's home, were the settings not kept in memory for the tests).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gui/gui_test_support.h"

extern char** environ;

namespace kx {
namespace {

namespace fs = std::filesystem;

/// The case's temporary folder, as the harness gives it.
fs::path CaseTemp() {
    const char* temp = std::getenv("TMPDIR");
    return temp != nullptr ? fs::path(temp) : fs::path();
}

/// The case keeps its settings below its temporary folder, as a program run of the tests does.
void SettingsInCaseTemp() {
    const fs::path home = CaseTemp() / "home";
    fs::create_directories(home / ".config");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
}

class CaseLeftovers : public ::testing::TestWithParam<int> {};

TEST_P(CaseLeftovers, AHelperWritingAfterTheCaseAndASettingStoredThroughTheBusLeaveNothing) {
    ASSERT_FALSE(CaseTemp().empty());
    SettingsInCaseTemp();

    // A helper that writes its file a moment after the case's process has ended: it reads until
    // the end of a pipe whose other end only the case holds, as a web view's helper process sees
    // its program go, and then takes its time, as such a helper on a loaded machine does.
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    const std::string script = "cat >/dev/null; sleep 1; mkdir -p \"$TMPDIR/helper\" && echo written >\"$TMPDIR/helper/file\"";
    std::string sh = "sh", c = "-c";
    char* argv[] = {sh.data(), c.data(), const_cast<char*>(script.c_str()), nullptr};
    pid_t helper = -1;
    ASSERT_EQ(::posix_spawnp(&helper, "sh", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    // ends[1] stays open until the process ends.

    // A setting the toolkit stores, as its file chooser does.
    GSettingsSchemaSource* schemas = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        schemas != nullptr ? g_settings_schema_source_lookup(schemas, "org.gtk.Settings.FileChooser", TRUE) : nullptr;
    if (schema == nullptr) GTEST_SKIP() << "the toolkit's settings are not installed";
    g_settings_schema_unref(schema);
    GSettings* settings = g_settings_new("org.gtk.Settings.FileChooser");
    EXPECT_TRUE(g_settings_set_boolean(settings, "show-hidden", GetParam() % 2 == 0));
    g_settings_sync();
    g_object_unref(settings);
}

// Two cases: the bus a first case has may outlive it and serve the second.
INSTANTIATE_TEST_SUITE_P(TwoCases, CaseLeftovers, ::testing::Values(1, 2));

/// A case that runs until the run is stopped, with a helper of its own and a file in its folder,
/// for the test of the run stopped (run with GTEST_ALSO_RUN_DISABLED_TESTS=1): it says it has
/// started on its standard output, which the helper holds too.
TEST(CaseStopped, DISABLED_RunsUntilTheRunIsStopped) {
    ASSERT_FALSE(CaseTemp().empty());
    std::ofstream(CaseTemp() / "written") << "the case's file";
    std::string sh = "sh", c = "-c", script = "exec sleep 600";
    char* argv[] = {sh.data(), c.data(), script.data(), nullptr};
    pid_t helper = -1;
    ASSERT_EQ(::posix_spawnp(&helper, "sh", nullptr, nullptr, argv, environ), 0);
    std::printf("started\n");
    std::fflush(stdout);
    ::pause();
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
