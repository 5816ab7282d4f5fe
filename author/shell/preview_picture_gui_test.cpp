// The preview draws a JPEG picture as the published page's browsers draw it, whatever EXIF
// segment holds its orientation: in the running program under a virtual display, its figures
// and the picture of its sound are read from the screen. Each picture is stored 120 x 80, red
// on its left half and blue on its right; an orientation of 6 turns it a quarter clockwise for
// showing, red on top.
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/splitter.h>
#include <wx/webview.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "gui/event_pump.h"
#include "pagegen/hostile_jpeg_test_support.h"
#include "pagegen/jpeg_picture.h"
#include "path/path_codec.h"
#include "shell/figure_pages_gui_test_support.h"
#include "shell/main_frame.h"
#include "shell/screen_pixels_test_support.h"
#include "shell/screen_snapshot.h"
#include "shell/shell_gui_test_support.h"
#include "shell/under_view.h"
#include "shell/window_manager_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;

/// The picture's bytes: 120 x 80 stored, red left and blue right, written by our JPEG writer.
std::string RedLeftBlueRight(const fs::path& scratch) {
    RgbPicture picture;
    picture.Width = 120;
    picture.Height = 80;
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const bool left = x < picture.Width / 2;
            picture.Pixels.insert(picture.Pixels.end(), {static_cast<unsigned char>(left ? 230 : 20), 20,
                                                         static_cast<unsigned char>(left ? 20 : 230)});
        }
    }
    if (!WriteJpegPicture(scratch, picture)) return {};
    return testing::ReadBytes(scratch);
}

/// A picture of the page: its file, the sides the page gives it and how it must be drawn.
struct Picture {
    std::string name;
    std::string segments;  ///< APP1 segments put before the picture's own
    int width, height;
    /// The colours at the centres of the box's quarters (top left, top right, bottom left,
    /// bottom right): R red, B blue.
    std::string quarters;
};

/// An EXIF segment giving orientation 6, and one of another tag alone.
const std::string kSix = test::ExifSegment({{0x0112, 3, 1, 6}}, true);
const std::string kMakerOnly = test::ExifSegment({{0x010F, 2, 4, 0}}, true);

/// Figures in order, then the sound's picture. A picture whose first EXIF segment gives no
/// orientation is shown unturned, its stored sides given, whatever a later segment says; one
/// whose first segment gives 6 is shown turned, its sides swapped.
const std::vector<Picture> kPictures = {
    {"later_segment.jpg", kMakerOnly + kSix, 120, 80, "RBRB"},
    {"first_segment.jpg", kSix, 80, 120, "RRBB"},
    {"no_exif.jpg", "", 120, 80, "RBRB"},
    {"sound_later_segment.jpg", kMakerOnly + kSix, 120, 80, "RBRB"},
};
constexpr std::size_t kFigures = 3;

/// R or B for a pixel plainly red or blue, else '?'.
char Colour(const unsigned char* rgb) {
    if (rgb[0] > 150 && rgb[2] < 100) return 'R';
    if (rgb[2] > 150 && rgb[0] < 100) return 'B';
    return '?';
}

/// What the preview shows of a picture: its box in the page and its quarters' colours.
struct Drawn {
    int width = 0, height = 0;
    std::string quarters;
};

class PreviewPicture : public ::testing::Test {
protected:
    void SetUp() override {
        // The program paints as it does on an author's desktop.
        ::unsetenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
        testing::MakeProgramFolder(run.program);
        const std::string stored = RedLeftBlueRight(run.documents / "stored.jpg");
        ASSERT_FALSE(stored.empty());
        for (const Picture& p : kPictures) {
            testing::WriteBytes(run.documents / p.name, test::WithSegment(stored, p.segments));
        }
        document = run.documents / "pictures.kxa";
        std::vector<testing::NodeSpec> nodes = {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}};
        nodes.insert(nodes.end(), kFigures, testing::NodeSpec{ITEM_IMAGE, 2, ""});
        nodes.push_back({ITEM_SOUND, 2, ""});
        std::ofstream(run.documents / "beep.wav", std::ios::binary) << "RIFF";
        testing::WriteDocumentWithNodes(document, nodes, [&](CKXAuthorDoc& doc) {
            testing::MakePassingQuiz(doc);
            for (auto& node : doc.m_items) node.Expanded = 1;
            for (std::size_t i = 0; i < kFigures; ++i) {
                ImageRecord image;
                doc.GetImageRecord(static_cast<int>(i), image);
                image.Path = PathText(run.documents / kPictures[i].name);
                image.LineBreakAfter = 1;
                image.Size.SizeGiven = 1;
                image.Size.WidthPx = kPictures[i].width;
                image.Size.HeightPx = kPictures[i].height;
                doc.SetImageRecord(static_cast<int>(i), image);
            }
            const Picture& icon = kPictures[kFigures];
            SoundRecord sound;
            doc.GetSoundRecord(0, sound);
            sound.Path = PathText(run.documents / "beep.wav");
            sound.Display = SOUND_DISPLAY_IMAGE;
            sound.ImagePath = PathText(run.documents / icon.name);
            sound.ImageSize.SizeGiven = 1;
            sound.ImageSize.WidthPx = icon.width;
            sound.ImageSize.HeightPx = icon.height;
            doc.SetSoundRecord(0, sound);
        });
    }

    testing::ScopedWindowManager windowManager;
    ProgramRun run;
    fs::path document;
};

/// The preview's pictures once loaded and drawn, in page order; empty when they did not load.
std::vector<Drawn> DrawnPictures(CMainFrame& frame) {
    frame.Raise();
    testing::Settle(frame);
    auto* splitter = dynamic_cast<wxSplitterWindow*>(frame.GetUnderView()->GetParent());
    if (splitter == nullptr) return {};
    splitter->SetSashPosition(120);
    testing::Settle(frame);
    wxWebView* browser = frame.GetUnderView()->GetBrowser();
    if (browser == nullptr || !WaitUntil([&] { return !browser->IsBusy(); })) return {};
    // Every JPEG picture (in a file or a data: URL) decoded: how many there are.
    const wxString count =
        "var n = 0; var all = true;"
        "for (const i of document.images) {"
        "  if (!/\\.jpg$|^data:image\\/jpeg/.test(i.getAttribute('src'))) continue;"
        "  ++n; if (!i.complete || i.naturalWidth === 0) all = false;"
        "}"
        "all ? String(n) : '';";
    wxString seen;
    long pictures = 0;
    if (!WaitUntil([&] { return browser->RunScript(count, &seen) && seen.ToLong(&pictures); })) return {};
    std::vector<Drawn> drawn;
    for (long k = 0; k < pictures; ++k) {
        // Brought into view: its box's left, top, width and height in the page's pixels.
        const wxString box = wxString::Format(
            "var i = Array.from(document.images).filter(i => /\\.jpg$|^data:image\\/jpeg/.test(i.getAttribute('src')))[%ld];"
            "i.scrollIntoView({block: 'center'}); var r = i.getBoundingClientRect();"
            "[r.left, r.top, r.width, r.height].map(Math.round).join(',');",
            k);
        if (!browser->RunScript(box, &seen)) return {};
        const wxArrayString n = wxSplit(seen, ',');
        long v[4] = {};
        for (std::size_t m = 0; m < 4 && m < n.size(); ++m) n[m].ToLong(&v[m]);
        const wxRect place(static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                           static_cast<int>(v[3]));
        // Drawn: the same pixels twice, a while apart.
        const wxRect preview = browser->GetScreenRect();
        std::vector<unsigned char> last;
        RgbPicture screen;
        WaitUntil([&] {
            RunEventsFor(300);
            if (ReadScreen(screen) != ScreenReading::Read) return false;
            std::vector<unsigned char> now = testing::PixelsIn(screen, preview);
            const bool same = !now.empty() && now == last;
            last = std::move(now);
            return same;
        });
        Drawn d{place.width, place.height, ""};
        for (const auto& [fx, fy] : {std::pair{1, 1}, {3, 1}, {1, 3}, {3, 3}}) {
            const wxRect dot(preview.GetPosition() + place.GetPosition() +
                                 wxPoint(place.width * fx / 4, place.height * fy / 4),
                             wxSize(1, 1));
            const std::vector<unsigned char> pixel = testing::PixelsIn(screen, dot);
            d.quarters += pixel.size() == 3 ? Colour(pixel.data()) : '-';
        }
        drawn.push_back(d);
    }
    return drawn;
}

TEST_F(PreviewPicture, DrawsEachJpegTurnedOnlyAsItsFirstExifSegmentSays) {
    std::vector<Drawn> drawn;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) { drawn = DrawnPictures(*app.GetMainFrame()); });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(drawn.size(), kPictures.size()) << "the preview's pictures did not load";
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        SCOPED_TRACE(kPictures[i].name);
        EXPECT_EQ(drawn[i].width, kPictures[i].width);
        EXPECT_EQ(drawn[i].height, kPictures[i].height);
        EXPECT_EQ(drawn[i].quarters, kPictures[i].quarters);
    }
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
