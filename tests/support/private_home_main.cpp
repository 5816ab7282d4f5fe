// The entry point of the GUI-free test programs: each run gets a home folder of its own.
//
// The core reads and makes the user's folders (documents, pictures, the captured-picture folder,
// templates, settings) below $HOME and the XDG folders. CTest starts many test programs at once,
// so tests that make files there would meet each other's files, and they would leave files in the
// home of whoever runs them. Here each run works in a fresh folder under the temporary folder,
// removed when the run ends. The run's temporary folder ($TMPDIR) is one of its own inside it,
// and the run fails when its tests leave anything there: a test removes what it makes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

/// A fresh folder set as $HOME (with the XDG folders unset) for the life of the object.
class PrivateHome {
public:
    PrivateHome() {
        std::string pattern = (fs::temp_directory_path() / "kx_test_home_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("kx test: no home folder of its own");
            std::exit(2);
        }
        folder_ = pattern;
        ::setenv("HOME", folder_.c_str(), 1);
        fs::create_directory(Temp());
        ::setenv("TMPDIR", Temp().c_str(), 1);
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                 "XDG_STATE_HOME"}) {
            ::unsetenv(name);
        }
    }
    ~PrivateHome() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

    [[nodiscard]] fs::path Temp() const { return folder_ / "tmp"; }

    /// What the tests left in the run's temporary folder, told on the error output; true when
    /// they left nothing.
    [[nodiscard]] bool TempLeftAsFound() const {
        bool empty = true;
        std::error_code ec;
        for (fs::directory_iterator it(Temp(), ec), end; !ec && it != end; it.increment(ec)) {
            std::fprintf(stderr, "kx test: left in the temporary folder: %s\n", it->path().filename().c_str());
            empty = false;
        }
        return empty;
    }

private:
    fs::path folder_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const PrivateHome home;
    const int result = RUN_ALL_TESTS();
    return home.TempLeftAsFound() ? result : 1;
}
