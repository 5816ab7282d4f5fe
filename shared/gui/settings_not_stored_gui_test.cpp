// What the end of a program tells of the settings it could not store.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "gui/settings_not_stored.h"
#include "path/file_lock.h"
#include "profile/profile.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

/// Values that waited for another program's lock and that the store after it could not put in
/// the file (the file became a link into a share that is not mounted meanwhile): no write and no
/// read met that, so the end names them.
TEST(SettingsNotStored, ValuesTheStoreAfterAnotherProgramsLockCouldNotStoreAreNamedAtTheEnd) {
    const fs::path home = fs::temp_directory_path() / ("kx_settings_end_" + std::to_string(::getpid()));
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldConfig != nullptr ? oldConfig : "";
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    const fs::path file = UserProfilePath("KXAuthor");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "[DB]\nPath=/srv/db\n";
    std::string told;
    bool allStored = true;
    {
        auto profile = OpenUserProfile("KXAuthor");
        std::optional<FileLock> other = FileLock::Take(file);
        ASSERT_TRUE(other);
        EXPECT_TRUE(profile->WriteInt("Auto Preview", "Switch", 1));
        EXPECT_TRUE(profile->WaitingForLock());
        fs::remove(file);
        fs::create_symlink(home / "share-not-mounted" / "KXAuthor.ini", file);
        other.reset();
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             profile->WaitingForLock() && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::ostringstream errors;
        std::streambuf* const before = std::cerr.rdbuf(errors.rdbuf());
        allStored = StoreSettingsBeforeEnd(*profile, "KXAuthor", "KXAuthor", TellAtEnd::Stderr);
        std::cerr.rdbuf(before);
        told = errors.str();
    }
    if (oldConfig != nullptr) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ignored;
    fs::remove_all(home, ignored);
    EXPECT_FALSE(allStored);
    EXPECT_NE(told.find("Switch"), std::string::npos) << told;
    EXPECT_NE(told.find(reinterpret_cast<const char*>(u8"保存できませんでした")), std::string::npos) << told;
}

}  // namespace
}  // namespace kx
