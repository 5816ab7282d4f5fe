#include "path/runtime_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace kx {
namespace {

namespace fs = std::filesystem;

/// Sets an environment variable for one scope (unset with nullopt) and puts it back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The runtime folder is used only when it is private; otherwise a private folder of the program
// in the user's cache folder is made, and an open one there is not taken.
TEST(PrivateRuntimeFolder, OnlyAPrivateFolderOfTheUserIsUsed) {
    const fs::path root = fs::temp_directory_path() / ("kx_runtime_folder_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "run");
    fs::create_directories(root / "open");
    ::chmod((root / "run").c_str(), 0700);
    ::chmod((root / "open").c_str(), 0777);
    fs::create_directory_symlink(root / "run", root / "link");
    ScopedVariable cache("XDG_CACHE_HOME", (root / "cache").string());
    {
        ScopedVariable runtime("XDG_RUNTIME_DIR", (root / "run").string());
        EXPECT_EQ(PrivateRuntimeFolder("Prog"), root / "run");
    }
    for (const std::optional<std::string>& runtime :
         {std::optional<std::string>(), std::optional<std::string>((root / "open").string()),
          std::optional<std::string>((root / "link").string()), std::optional<std::string>("relative")}) {
        ScopedVariable variable("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(PrivateRuntimeFolder("Prog"), root / "cache" / "Prog") << runtime.value_or("(unset)");
        struct stat status {};
        ASSERT_EQ(::lstat((root / "cache" / "Prog").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);
    }
    {
        ScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
        ::chmod((root / "cache" / "Prog").c_str(), 0755);  // made open by someone: not taken
        EXPECT_EQ(PrivateRuntimeFolder("Prog"), fs::path());
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace kx
