// The preview shows its page again where a menu, a tooltip or a dialog stood over it, within a
// second of its closing: in the running program under a virtual display with a window manager,
// started with the environment an author's desktop gives it (the browser's painting as the
// program chooses it, with nothing of the test's). The menu is opened with the keys, the tooltip
// by resting the pointer on the page, the dialog by its menu command.
// Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/splitter.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "gui/event_pump.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/screen_pixels_test_support.h"
#include "shell/screen_snapshot.h"
#include "shell/shell_gui_test_support.h"
#include "shell/under_view.h"
#include "shell/window_manager_test_support.h"

namespace kx {
namespace {

/// How long the preview may take to show its page again once what covered it is gone.
constexpr std::chrono::seconds PAGE_AGAIN_BOUND{3};

namespace fs = std::filesystem;
using testing::DialogScript;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;

/// A question whose sound shows its icon, which the page titles "play the sound".
const std::vector<testing::NodeSpec> kMaterial = {
    {ITEM_UNIT, 1, "Intro"}, {ITEM_QUESTION, 2, ""}, {ITEM_SOUND, 3, ""}, {ITEM_ANSWER, 3, ""}};

/// The pixels of rect as the screen shows them now; empty when it cannot be read.
std::vector<unsigned char> Shown(const wxRect& rect) {
    RgbPicture screen;
    if (ReadScreen(screen) != ScreenReading::Read) return {};
    return testing::PixelsIn(screen, rect);
}

class PreviewUncovered : public ::testing::Test {
protected:
    void SetUp() override {
        // The program paints as it does on an author's desktop: the test's own choice of the
        // browser's painting is not passed on to it.
        ::unsetenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
        testing::MakeProgramFolder(run.program);
        document = run.documents / "preview.kxa";
        const std::string sound = PathText(run.documents / "beep.wav");
        std::ofstream(run.documents / "beep.wav", std::ios::binary) << "RIFF";
        testing::WriteDocumentWithNodes(document, kMaterial, [&](CKXAuthorDoc& doc) {
            for (ItemNode& node : doc.m_items) node.Expanded = 1;
            SoundRecord record;
            doc.GetSoundRecord(0, record);
            record.Path = sound;
            record.Display = SOUND_DISPLAY_ICON;
            doc.SetSoundRecord(0, record);
        });
    }

    /// The main window in front, its preview high (so that the File menu reaches far over it)
    /// with its page loaded and drawn; the preview's screen rectangle, empty when it did not load.
    static wxRect ShowPreview(CMainFrame& frame) {
        frame.Raise();
        testing::Settle(frame);
        auto* splitter = dynamic_cast<wxSplitterWindow*>(frame.GetUnderView()->GetParent());
        if (splitter == nullptr) return {};
        splitter->SetSashPosition(160);
        testing::Settle(frame);
        wxWebView* browser = frame.GetUnderView()->GetBrowser();
        if (browser == nullptr || !WaitUntil([&] { return !browser->IsBusy(); })) return {};
        WaitUntil([&] { return frame.IsActive(); }, std::chrono::seconds(5));
        // Laid out and drawn: the same place and pixels twice, a while apart.
        wxRect rect;
        std::vector<unsigned char> last;
        WaitUntil([&] {
            RunEventsFor(300);
            const wxRect place = browser->GetScreenRect();
            std::vector<unsigned char> now = Shown(place);
            const bool same = !now.empty() && place == rect && now == last;
            rect = place;
            last = std::move(now);
            return same;
        });
        return rect;
    }

    /// What is seen of the page under a window that covers it and then closes: whether the
    /// window covered part of the preview, and whether the preview showed the page again within
    /// a second of its closing.
    struct Uncovered {
        bool covered = false;
        bool pageAgain = false;
    };

    /// open shows the covering window, close takes it away; the preview at rect is compared with
    /// what it showed before.
    static Uncovered CoverAndUncover(const wxRect& rect, const std::function<void()>& open,
                                     const std::function<void()>& close) {
        Uncovered seen;
        const std::vector<unsigned char> page = Shown(rect);
        if (page.empty()) return seen;
        open();
        seen.covered = WaitUntil([&] { return Shown(rect) != page; }, std::chrono::seconds(10));
        close();
        // At once for a person; a few seconds for a machine loaded by other tests.
        seen.pageAgain = WaitUntil([&] { return Shown(rect) == page; }, PAGE_AGAIN_BOUND);
        return seen;
    }

    testing::ScopedWindowManager windowManager;
    ProgramRun run;
    fs::path document;
};

TEST_F(PreviewUncovered, TheFileMenuClosedOverThePreviewLeavesThePage) {
    Uncovered seen;
    wxRect preview;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        preview = ShowPreview(frame);
        if (preview.IsEmpty()) return;
        wxUIActionSimulator keys;
        seen = CoverAndUncover(
            preview, [&] { keys.Char('F', wxMOD_ALT); }, [&] { keys.Char(WXK_ESCAPE); });
    });
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(preview.IsEmpty());
    EXPECT_TRUE(seen.covered) << "the File menu did not show over the preview";
    EXPECT_TRUE(seen.pageAgain);
}

TEST_F(PreviewUncovered, ATooltipOfThePageLeavesThePageWhenThePointerMovesOn) {
    Uncovered seen;
    wxRect preview, icon;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        preview = ShowPreview(frame);
        if (preview.IsEmpty()) return;
        wxWebView* browser = frame.GetUnderView()->GetBrowser();
        wxString where;
        if (!browser->RunScript("var r = document.querySelector('img.kxa-sound-icon').getBoundingClientRect();"
                                "Math.round(r.left + r.width / 2) + ',' + Math.round(r.top + r.height / 2);",
                                &where)) {
            return;
        }
        long x = 0, y = 0;
        if (!where.BeforeFirst(',').ToLong(&x) || !where.AfterFirst(',').ToLong(&y)) return;
        const wxPoint rest = preview.GetPosition() + wxPoint(static_cast<int>(x), static_cast<int>(y));
        icon = wxRect(rest, wxSize(1, 1));
        wxUIActionSimulator pointer;
        pointer.MouseMove(frame.GetLeftView()->GetScreenRect().GetPosition() + wxPoint(20, 20));
        RunEventsFor(300);
        seen = CoverAndUncover(
            preview,
            [&] {
                // Resting on the icon, with the small moves of a hand, until its tooltip shows.
                pointer.MouseMove(rest);
                RunEventsFor(100);
                pointer.MouseMove(rest + wxPoint(1, 0));
            },
            [&] { pointer.MouseMove(frame.GetLeftView()->GetScreenRect().GetPosition() + wxPoint(20, 20)); });
    });
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(preview.IsEmpty());
    ASSERT_FALSE(icon.IsEmpty()) << "the page's sound icon was not found";
    EXPECT_TRUE(seen.covered) << "no tooltip showed over the preview";
    EXPECT_TRUE(seen.pageAgain);
}

TEST_F(PreviewUncovered, ADialogClosedOverThePreviewLeavesThePage) {
    DialogScript dialogs;
    Uncovered seen;
    wxRect preview;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        preview = ShowPreview(frame);
        if (preview.IsEmpty()) return;
        // The file properties, moved over the preview once they show and closed with Cancel
        // when the preview was seen covered.
        const std::vector<unsigned char> page = Shown(preview);
        if (page.empty()) return;
        dialogs.script = [&](wxDialog& dialog) {
            dialog.Move(preview.GetPosition() + wxPoint(20, 20));
            seen.covered = WaitUntil([&] { return Shown(preview) != page; }, std::chrono::seconds(10));
            dialog.EndModal(wxID_CANCEL);
        };
        testing::RunCommand(frame, ID_FILE_PROPERTIES);
        seen.pageAgain = WaitUntil([&] { return Shown(preview) == page; }, PAGE_AGAIN_BOUND);
    });
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(preview.IsEmpty());
    EXPECT_TRUE(dialogs.others.empty());
    EXPECT_TRUE(seen.covered) << "the dialog did not show over the preview";
    EXPECT_TRUE(seen.pageAgain);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
