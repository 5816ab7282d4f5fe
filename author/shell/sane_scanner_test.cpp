// Scanning through SANE with its own "test" backend, enabled by a private configuration folder,
// and with the tests' "kxstall" backend, whose scanner never sends its page.
#include "shell/sane_scanner.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "pagegen/hostile_jpeg_test_support.h"
#include "shell/shell_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::LimitDataMemory;

/// Keeps the run's SANE configuration folder until the run's tests are over, and then removes
/// it: a run leaves the temporary folder as it found it.
class SaneConfigFolder final : public ::testing::Environment {
public:
    [[nodiscard]] const fs::path& Path() {
        if (!folder_) folder_ = std::make_unique<testing::RunFolder>("sane");
        return folder_->Path();
    }
    void TearDown() override { folder_.reset(); }

private:
    std::unique_ptr<testing::RunFolder> folder_;
};

SaneConfigFolder& RunsSaneConfigFolder() {
    static auto* folder = static_cast<SaneConfigFolder*>(::testing::AddGlobalTestEnvironment(new SaneConfigFolder));
    return *folder;
}

/// The SANE configuration folder of this process (SANE reads where it lies once a process),
/// offering the devices of the backends named (SANE's "test" by default, with the settings
/// given).
struct TestScannerConfig {
    explicit TestScannerConfig(const std::string& settings, const char* backends = "test\n") {
        static const fs::path& folderPath = RunsSaneConfigFolder().Path();
        static testing::ScopedEnv env{"SANE_CONFIG_DIR", folderPath.string()};
        // SANE's dll backend also looks for backends in the folders of LD_LIBRARY_PATH.
        static testing::ScopedEnv libraries{"LD_LIBRARY_PATH", KX_SANE_STALL_BACKEND_DIR};
        std::ofstream(folderPath / "dll.conf") << backends;
        std::ofstream(folderPath / "test.conf")
            << "number_of_devices 2\nmode Gray\ndepth 8\nresolution 50.0\ntest-picture \"Color pattern\"\n"
               "br_x 20.0\nbr_y 10.0\n"
            << settings;
    }
};

RgbPicture ScanWith(const std::string& settings) {
    TestScannerConfig config(settings);
    SaneSession session;
    EXPECT_TRUE(session.IsOk());
    SaneScanner scanner(session);
    EXPECT_TRUE(scanner.Open(""));
    RgbPicture picture;
    int lastPercent = -1;
    EXPECT_EQ(scanner.Scan(picture, [&](int percent) { lastPercent = percent; }), ScanResult::Done);
    EXPECT_EQ(lastPercent, 100);
    return picture;
}

TEST(SaneScanner, ListsTheTestDevicesAndOpensTheOneChosenOrTheFirst) {
    TestScannerConfig config("");
    SaneSession session;
    ASSERT_TRUE(session.IsOk());
    std::set<std::string> names;
    for (const ScannerDevice& d : session.Devices()) names.insert(d.name);
    EXPECT_EQ(names, (std::set<std::string>{"test:0", "test:1"}));
    {
        SaneScanner scanner(session);
        ASSERT_TRUE(scanner.Open("test:1"));
        EXPECT_EQ(scanner.Name(), "test:1");
    }
    SaneScanner fallback(session);
    ASSERT_TRUE(fallback.Open("gone:0"));
    EXPECT_EQ(fallback.Name(), "test:0");
}

bool IsColoured(const RgbPicture& picture) {
    for (std::size_t i = 0; i + 2 < picture.Pixels.size(); i += 3) {
        if (picture.Pixels[i] != picture.Pixels[i + 1] || picture.Pixels[i + 1] != picture.Pixels[i + 2]) return true;
    }
    return false;
}

/// The page comes in colour however the scanner sends it: one frame of 8 or 16-bit samples, or
/// a frame for each colour.
TEST(SaneScanner, ScansOneColourPageFromEachFrameLayout) {
    const RgbPicture single = ScanWith("");
    EXPECT_EQ(single.Width, 39);  // 20 mm at 50 dpi
    EXPECT_EQ(single.Height, 19);
    EXPECT_TRUE(IsColoured(single)) << "the colour mode was not chosen";
    const RgbPicture threePass = ScanWith("three-pass true\n");
    EXPECT_EQ(threePass.Width, single.Width);
    EXPECT_EQ(threePass.Height, single.Height);
    EXPECT_EQ(threePass.Pixels, single.Pixels);
    // A scanner that reads without blocking is waited for on its descriptor; one that offers no
    // descriptor is read blocking.
    EXPECT_EQ(ScanWith("non-blocking true\nselect-fd true\n").Pixels, single.Pixels);
    EXPECT_EQ(ScanWith("non-blocking true\n").Pixels, single.Pixels);
    // The test pattern of 16-bit samples differs from the 8-bit one; the page is still whole.
    const RgbPicture deep = ScanWith("depth 16\n");
    EXPECT_EQ(deep.Width, single.Width);
    EXPECT_EQ(deep.Height, single.Height);
    EXPECT_TRUE(IsColoured(deep));
}

TEST(SaneScanner, NoScannerIsNotReadyAndACancelledScanGivesNoPage) {
    {
        TestScannerConfig none("", "");
        SaneSession session;
        EXPECT_TRUE(session.Devices().empty());
        SaneScanner scanner(session);
        EXPECT_FALSE(scanner.Open(""));
        RgbPicture picture;
        EXPECT_EQ(scanner.Scan(picture, {}), ScanResult::Failed);
    }
    TestScannerConfig config("");
    SaneSession session;
    SaneScanner scanner(session);
    ASSERT_TRUE(scanner.Open(""));
    scanner.Cancel();
    RgbPicture picture;
    EXPECT_EQ(scanner.Scan(picture, {}), ScanResult::Cancelled);
    EXPECT_TRUE(picture.Pixels.empty());
}

/// How often the stalling scanner was told to cancel; -1 when its backend is not loaded.
int StallCancels() {
    void* backend = ::dlopen(KX_SANE_STALL_BACKEND_DIR "/libsane-kxstall.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (backend == nullptr) return -1;
    auto* count = reinterpret_cast<int (*)()>(::dlsym(backend, "kxstall_cancel_count"));
    const int cancels = count != nullptr ? count() : -1;
    ::dlclose(backend);
    return cancels;
}

/// A scanner that starts its page and sends nothing, waited for on its descriptor or blocked in
/// its read: the scan ends as stalled once the read limit has passed, with the scanner told to
/// cancel, and neither sooner nor much later.
TEST(SaneScanner, AScanThatStallsIsCancelledAfterTheReadLimit) {
    TestScannerConfig config("", "kxstall\n");
    constexpr auto limit = std::chrono::milliseconds(400);
    for (const char* device : {"kxstall:select", "kxstall:block"}) {
        SCOPED_TRACE(device);
        SaneSession session;
        SaneScanner scanner(session);
        ASSERT_TRUE(scanner.Open(device));
        ASSERT_EQ(scanner.Name(), device);
        scanner.SetReadLimit(limit);
        const int cancelsBefore = StallCancels();
        ASSERT_GE(cancelsBefore, 0) << "the stalling backend is not loaded";
        RgbPicture picture;
        int calls = 0;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(scanner.Scan(picture, [&](int) { ++calls; }), ScanResult::Stalled);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_GE(took, limit);
        EXPECT_LT(took, limit + std::chrono::seconds(5)) << "the read was not cut short at its limit";
        // The blocked read was cancelled while it waited, and the page was ended after it.
        EXPECT_GE(StallCancels() - cancelsBefore, std::string(device) == "kxstall:block" ? 2 : 1);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(picture.Pixels.empty());
    }
}

/// Cancel from another thread ends a read that blocks, long before the read limit.
TEST(SaneScanner, CancelEndsAReadThatBlocks) {
    TestScannerConfig config("", "kxstall\n");
    SaneSession session;
    SaneScanner scanner(session);
    ASSERT_TRUE(scanner.Open("kxstall:block"));
    scanner.SetReadLimit(std::chrono::seconds(60));
    std::thread cancel([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        scanner.Cancel();
    });
    RgbPicture picture;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(scanner.Scan(picture, {}), ScanResult::Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    cancel.join();
}

/// Scans the page of the tests' backend that KXSTALL_PAGE describes ("WIDTH LINES DEPTH").
ScanResult ScanPage(const std::string& page, RgbPicture& picture) {
    const testing::ScopedEnv env{"KXSTALL_PAGE", page};
    SaneSession session;
    SaneScanner scanner(session);
    EXPECT_TRUE(scanner.Open("kxstall:page"));
    return scanner.Scan(picture, {});
}

/// A page is taken only within the picture bound: one that declares more pixels than we take is
/// refused before it is read, and a hand scanner's page that never ends is read no further than
/// the largest picture of its width, then fails.
TEST(SaneScanner, APageBeyondThePictureBoundFails) {
    TestScannerConfig config("", "kxstall\n");
    const struct {
        const char* page;
        ScanResult result;
        int width, height;
    } cases[] = {
        {"10 10 8", ScanResult::Done, 10, 10},
        {"32767 3 8", ScanResult::Done, 32767, 3},
        {"1 32767 1", ScanResult::Done, 1, 32767},
        {"40000 3 8", ScanResult::Failed, 0, 0},
        {"10 40000 8", ScanResult::Failed, 0, 0},
        {"8192 8193 8", ScanResult::Failed, 0, 0},
        {"8192 -1 8", ScanResult::Failed, 0, 0},
    };
    for (const auto& c : cases) {
        RgbPicture picture;
        EXPECT_EQ(ScanPage(c.page, picture), c.result) << c.page;
        EXPECT_EQ(picture.Width, c.width) << c.page;
        EXPECT_EQ(picture.Height, c.height) << c.page;
    }
}

/// A page within the bound that does not fit in the memory left fails as a scan; the program
/// goes on.
TEST(SaneScanner, APageThatRunsOutOfMemoryFails) {
    TestScannerConfig config("", "kxstall\n");
    for (const char* page : {"8192 8192 8", "8192 -1 8"}) {
        EXPECT_EXIT(
            {
                LimitDataMemory(std::size_t{24} << 20);
                RgbPicture picture;
                std::exit(ScanPage(page, picture) == ScanResult::Failed && picture.Pixels.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << page;
    }
}

/// SANE is initialised once at a time: a second session is not OK while the first is open.
TEST(SaneScanner, OneSessionAtATime) {
    TestScannerConfig config("");
    auto first = std::make_unique<SaneSession>();
    ASSERT_TRUE(first->IsOk());
    EXPECT_FALSE(SaneSession().IsOk());
    first.reset();
    EXPECT_TRUE(SaneSession().IsOk());
}

}  // namespace
}  // namespace kx
