// The screenshot portal client against a portal of the test's own on a private session bus (run
// by run_with_keyring.sh --no-keyring), and the choice between the X server and the portal.
#include "shell/screenshot_portal.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fake_screenshot_portal.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::FakeScreenshotPortal;
using test::PortalAnswer;

/// The plain wait of a program without windows.
void Wait(const std::function<bool()>& ready) {
    while (!ready()) g_usleep(5000);
}

/// A limit that only bounds a failure of the test.
constexpr std::chrono::milliseconds ANSWER_LIMIT{std::chrono::seconds(30)};

/// Four colours over two rows: red, green, blue, white / black, grey, yellow, cyan.
const std::vector<unsigned char> COLOURS = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255,
                                            0,   0, 0, 128, 128, 128, 255, 255, 0, 0, 255, 255};

/// A picture the client must leave as it was.
RgbPicture Untouched() {
    RgbPicture picture;
    picture.Width = 1;
    picture.Height = 1;
    picture.Pixels = {1, 2, 3};
    return picture;
}

class ScreenshotPortal : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_STREQ(std::getenv("KX_TEST_KEYRING"), "none") << "run through run_with_keyring.sh --no-keyring";
        folder_ = fs::temp_directory_path() / ("kx-portal-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    /// Writes COLOURS as a 4 x 2 PNG file in the given format (RGB or opaque RGBA).
    fs::path WritePng(const fs::path& name, png_uint_32 format) const {
        std::vector<unsigned char> pixels;
        for (std::size_t i = 0; i < COLOURS.size(); i += 3) {
            pixels.insert(pixels.end(), COLOURS.begin() + static_cast<std::ptrdiff_t>(i),
                          COLOURS.begin() + static_cast<std::ptrdiff_t>(i + 3));
            if (format == PNG_FORMAT_RGBA) pixels.push_back(255);
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = 4;
        image.height = 2;
        image.format = format;
        const fs::path path = folder_ / name;
        EXPECT_NE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr), 0) << image.message;
        return path;
    }
    fs::path WriteText(const std::string& name) const {
        const fs::path path = folder_ / name;
        std::ofstream(path) << "not a picture\n";
        return path;
    }
    static std::string Uri(const fs::path& path) {
        g_autofree gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        return uri;
    }

    fs::path folder_;
};

/// Every way the portal can answer: the picture it names comes (with or without an alpha
/// channel, under a Japanese file name that the URI escapes), the author's cancelling is told
/// apart from a failure, and an answer whose file cannot be read fails.
TEST_F(ScreenshotPortal, AnswersOfThePortal) {
    struct Case {
        const char* name;
        guint32 code;
        std::string uri;
        ScreenReading expected;
    };
    const fs::path rgb = WritePng(fs::path(u8"画面 のコピー.png"), PNG_FORMAT_RGB);
    const fs::path rgba = WritePng("screen-rgba.png", PNG_FORMAT_RGBA);
    const Case cases[] = {
        {"a picture", 0, Uri(rgb), ScreenReading::Read},
        {"a picture with an alpha channel", 0, Uri(rgba), ScreenReading::Read},
        {"cancelled by the author", 1, Uri(rgb), ScreenReading::Cancelled},
        {"ended otherwise", 2, Uri(rgb), ScreenReading::Failed},
        {"done without a file", 0, "", ScreenReading::Failed},
        {"a file that is not there", 0, Uri(folder_ / "gone.png"), ScreenReading::Failed},
        {"a file that is not a PNG picture", 0, Uri(WriteText("text.png")), ScreenReading::Failed},
        {"not a local file", 0, "https://example.invalid/screen.png", ScreenReading::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScreenshotPortal portal(PortalAnswer{false, c.code, c.uri});
        ASSERT_TRUE(portal.Owned()) << portal.Error();
        RgbPicture picture = Untouched();
        EXPECT_EQ(TakePortalScreenshot(picture, Wait, ANSWER_LIMIT), c.expected);
        if (c.expected == ScreenReading::Read) {
            EXPECT_EQ(picture.Width, 4);
            EXPECT_EQ(picture.Height, 2);
            EXPECT_EQ(picture.Pixels, COLOURS);
        } else {
            EXPECT_EQ(picture.Pixels, Untouched().Pixels);
        }
        // The author is not asked to change the picture, and the desktop's file stays.
        const std::vector<std::string> calls = portal.Calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NE(calls[0].find("'interactive': <false>"), std::string::npos) << calls[0];
    }
    EXPECT_TRUE(fs::exists(rgb));
    EXPECT_TRUE(fs::exists(rgba));
}

/// A portal that takes the request and never answers fails the screenshot once the limit has
/// passed, and the request is closed so that the desktop stops asking.
TEST_F(ScreenshotPortal, PortalThatNeverAnswersFailsAtTheLimit) {
    FakeScreenshotPortal portal(PortalAnswer{true, 0, {}});
    ASSERT_TRUE(portal.Owned()) << portal.Error();
    RgbPicture picture = Untouched();
    int asked = 0;
    const auto counting = [&asked](const std::function<bool()>& ready) {
        Wait([&] {
            ++asked;
            return ready();
        });
    };
    EXPECT_EQ(TakePortalScreenshot(picture, counting, std::chrono::seconds(1)), ScreenReading::Failed);
    EXPECT_EQ(picture.Pixels, Untouched().Pixels);
    EXPECT_GT(asked, 1) << "the client did not wait through the wait it was given";
    const std::optional<std::string> closed = portal.WaitForClose();
    ASSERT_TRUE(closed.has_value()) << "the request was not closed";
    EXPECT_EQ(closed->rfind("/org/freedesktop/portal/desktop/request/", 0), 0u) << *closed;
}

/// Without a portal on the bus the screenshot fails.
TEST_F(ScreenshotPortal, NoPortalFails) {
    RgbPicture picture = Untouched();
    EXPECT_EQ(TakePortalScreenshot(picture, Wait, ANSWER_LIMIT), ScreenReading::Failed);
    EXPECT_EQ(picture.Pixels, Untouched().Pixels);
}

/// The X server is read where it shows the whole desktop; the portal is asked on a Wayland
/// display and on a Wayland desktop's X server.
TEST(ScreenSourceChoice, XServerOnlyWhereItShowsTheDesktop) {
    struct Case {
        const char* name;
        ScreenEnvironment environment;
        ScreenSource expected;
    };
    const Case cases[] = {
        {"an X server", {true, false}, ScreenSource::XServer},
        {"a Wayland desktop's X server", {true, true}, ScreenSource::Portal},
        {"a Wayland display", {false, false}, ScreenSource::Portal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseScreenSource(c.environment), c.expected);
    }
}

}  // namespace
}  // namespace kx
