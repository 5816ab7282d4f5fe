// Scanning through SANE with its own "test" backend, enabled by a private configuration folder.
#include "shell/sane_scanner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "shell/shell_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

/// The SANE configuration folder of this process (SANE reads where it lies once a process),
/// offering the test backend's devices with the settings given.
struct TestScannerConfig {
    explicit TestScannerConfig(const std::string& settings, bool backend = true) {
        static testing::RunFolder folder{"sane"};
        static testing::ScopedEnv env{"SANE_CONFIG_DIR", folder.Path().string()};
        std::ofstream(folder.Path() / "dll.conf") << (backend ? "test\n" : "");
        std::ofstream(folder.Path() / "test.conf")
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
    // The test pattern of 16-bit samples differs from the 8-bit one; the page is still whole.
    const RgbPicture deep = ScanWith("depth 16\n");
    EXPECT_EQ(deep.Width, single.Width);
    EXPECT_EQ(deep.Height, single.Height);
    EXPECT_TRUE(IsColoured(deep));
}

TEST(SaneScanner, NoScannerIsNotReadyAndACancelledScanGivesNoPage) {
    {
        TestScannerConfig none("", false);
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

}  // namespace
}  // namespace kx
