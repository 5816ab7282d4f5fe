// The change-and-output routine: the deferred preview on a test clock, the one-shot skip, the
// call variants with their switches, paths, modified flag and view updates, and failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/fake_page_output.h"
#include "document/kx_message_ids.h"
#include "document/test_document.h"

namespace kx {
namespace {

using testing::FakePageOutput;
using Call = RecordingDocumentHost::CallKind;

constexpr const char* kPreviewFile = "/tmp/kx-preview-page.htm";

/// A material of one Root on a document that writes through a fake page writer.
struct OutputFixture {
    testing::TestDocument t;
    FakePageOutput pages;

    OutputFixture() {
        t.Add(ITEM_ROOT, 0);
        t.doc.m_posCurrentItem = t.At(0);
        t.doc.SetPageOutput(&pages);
        t.app.SetPreviewFilePath(kPreviewFile);
        t.app.m_bAutoPreview = 1;
    }

    /// What the main window and the tree view do when timers fire: the preview timer is
    /// answered with an immediate preview.
    void Advance(int milliseconds) {
        for (int id : t.host.AdvanceClock(milliseconds)) {
            if (id == TIMER_AUTO_PREVIEW) t.doc.WriteDuePreview();
        }
    }

    [[nodiscard]] std::vector<int> ViewHints() const {
        std::vector<int> hints;
        for (const auto& call : t.host.CallsOf(Call::UpdateAllViews)) hints.push_back(call.hint);
        return hints;
    }
    [[nodiscard]] std::size_t LabelRefreshes() const {
        std::size_t n = 0;
        for (const auto& call : t.host.CallsOf(Call::SendToFrame)) {
            if (call.message == WM_COMMAND && call.wParam == ID_KX_REFRESH_LABEL) ++n;
        }
        return n;
    }
};

TEST(UpdateOutput, ABurstOfEditsWritesOnePageWhenTheUserPauses) {
    OutputFixture f;
    for (int edit = 0; edit < 3; ++edit) {
        EXPECT_EQ(f.t.doc.SchedulePreviewUpdate(), 0);
        f.Advance(100);
    }
    const auto starts = f.t.host.CallsOf(Call::StartTimer);
    ASSERT_EQ(starts.size(), 3u);
    for (const auto& start : starts) {
        EXPECT_EQ(start.timerId, TIMER_AUTO_PREVIEW);
        EXPECT_EQ(start.milliseconds, 500);
    }
    EXPECT_TRUE(f.pages.writes.empty());
    // The edits changed the material as they came.
    EXPECT_TRUE(f.t.doc.IsModified());

    f.Advance(399);  // 499 ms after the third edit
    EXPECT_TRUE(f.pages.writes.empty());
    f.Advance(1);
    ASSERT_EQ(f.pages.writes.size(), 1u);
    EXPECT_EQ(f.pages.writes[0].page, FakePageOutput::Page::Material);
    EXPECT_EQ(f.pages.writes[0].path, kPreviewFile);
    EXPECT_TRUE(f.pages.writes[0].previewPage);
    EXPECT_TRUE(f.t.doc.IsModified());
    EXPECT_EQ(f.ViewHints(), std::vector<int>{1});

    f.Advance(5000);  // the timer fired once and is gone
    EXPECT_EQ(f.pages.writes.size(), 1u);
}

// An edit, then a save within the pause (which leaves the material unchanged): the page that
// comes after the pause changes nothing, and a later edit marks the material again. A material
// still changed at the page stays so.
TEST(UpdateOutput, ThePageOfEditsSavedBeforeItLeavesTheMaterialUnchanged) {
    OutputFixture f;
    EXPECT_EQ(f.t.doc.SchedulePreviewUpdate(), 0);
    f.Advance(200);
    EXPECT_TRUE(f.t.doc.IsModified());
    f.t.doc.SetModifiedFlag(false);  // saved
    f.Advance(300);
    ASSERT_EQ(f.pages.writes.size(), 1u);
    EXPECT_FALSE(f.t.doc.IsModified());

    EXPECT_EQ(f.t.doc.SchedulePreviewUpdate(), 0);
    EXPECT_TRUE(f.t.doc.IsModified());
    f.Advance(500);
    EXPECT_EQ(f.pages.writes.size(), 2u);
    EXPECT_TRUE(f.t.doc.IsModified());

    // A page written at once for a change of its own (an option, a tree edit) still marks it.
    f.t.doc.SetModifiedFlag(false);
    EXPECT_EQ(f.t.doc.UpdateOutput("", true, false, false, false, false), 0);
    EXPECT_TRUE(f.t.doc.IsModified());
}

TEST(UpdateOutput, TheSkipFlagSwallowsTheNextImmediateCallOnly) {
    OutputFixture f;
    f.t.app.m_bSkipNextOutput = 1;
    // A deferred request does not reach the flag.
    EXPECT_EQ(f.t.doc.SchedulePreviewUpdate(), 0);
    EXPECT_EQ(f.t.app.m_bSkipNextOutput, 1);
    // A Web output's first call writes nothing, tells nobody and clears the flag.
    EXPECT_EQ(f.t.doc.UpdateOutput("/tmp/web/page.htm", false, false, false, false, false), 0);
    EXPECT_EQ(f.t.app.m_bSkipNextOutput, 0);
    EXPECT_TRUE(f.pages.writes.empty());
    EXPECT_EQ(f.LabelRefreshes(), 0u);
    EXPECT_TRUE(f.t.doc.IsModified());  // marked by the edit
    // The next call writes.
    EXPECT_EQ(f.t.doc.UpdateOutput("/tmp/web/page.htm", false, false, false, false, false), 0);
    EXPECT_EQ(f.pages.writes.size(), 1u);
    EXPECT_EQ(f.LabelRefreshes(), 1u);
}

TEST(UpdateOutput, EachCallVariantStoresItsSwitchesAndWritesItsPage) {
    struct Case {
        const char* what;
        const char* path;
        bool preview, browser, ftp, p2p;
        bool match;  // the preview follows the tree
        // Expected:
        const char* pagePath;
        bool previewPage;
        int scorm;  // with the material's SCORM switch on
        bool modified;
        std::vector<int> hints;
    };
    const Case cases[] = {
        {"preview", "", true, false, false, false, false, kPreviewFile, true, 0, true, {1}},
        {"preview at the item", "", true, false, false, false, true, kPreviewFile, true, 0, true, {2}},
        {"F5 preview", "/tmp/pv/f5.htm", true, true, false, false, true, "/tmp/pv/f5.htm", false, 0,
         false, {}},
        {"Web pages", "/tmp/web/a.htm", false, false, false, false, false, "/tmp/web/a.htm", false, 1,
         false, {}},
        {"P2P pages", "/tmp/p2p/a.htm", false, false, false, true, false, "/tmp/p2p/a.htm", false, 0,
         false, {}},
        {"FTP", "/tmp/ftp/a.htm", false, false, true, false, false, "/tmp/ftp/a.htm", false, 1, false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutputFixture f;
        f.t.doc.m_records.Of<RootRecord>()[0].ScormEnabled = 1;
        f.t.app.m_bMatchTree = c.match ? 1 : 0;
        f.t.doc.m_bSkipModifiedOnce = 0;
        EXPECT_EQ(f.t.doc.UpdateOutput(c.path, c.preview, c.browser, c.ftp, false, c.p2p), 0);

        ASSERT_EQ(f.pages.writes.size(), 1u);
        const FakePageOutput::Write& w = f.pages.writes[0];
        EXPECT_EQ(w.page, FakePageOutput::Page::Material);
        EXPECT_EQ(w.path, c.pagePath);
        EXPECT_EQ(w.previewPage, c.previewPage);
        EXPECT_EQ(w.browser, c.browser);
        EXPECT_EQ(w.outPreview, c.preview ? 1 : 0);
        EXPECT_EQ(w.outBrowser, c.browser ? 1 : 0);
        EXPECT_EQ(w.outFtp, c.ftp ? 1 : 0);
        EXPECT_EQ(w.outP2P, c.p2p ? 1 : 0);
        EXPECT_EQ(w.scorm, c.scorm);
        EXPECT_EQ(f.t.doc.m_strOutputPath, c.pagePath);
        EXPECT_EQ(f.t.doc.m_outputPaths, std::vector<std::string>{c.pagePath});
        EXPECT_EQ(f.t.doc.IsModified(), c.modified);
        EXPECT_EQ(f.ViewHints(), c.hints);
        EXPECT_EQ(f.LabelRefreshes(), 1u);  // the label is refreshed before the page is written
        EXPECT_EQ(f.t.host.calls.front().message, WM_COMMAND);
    }
}

TEST(UpdateOutput, TheFirstPreviewOfAFreshMaterialLeavesItUnmodifiedAndF5KeepsTheFlag) {
    OutputFixture f;
    f.t.doc.m_bSkipModifiedOnce = 1;
    // An F5 preview neither modifies nor consumes the flag.
    EXPECT_EQ(f.t.doc.UpdateOutput("/tmp/pv/f5.htm", true, true, false, false, false), 0);
    EXPECT_EQ(f.t.doc.m_bSkipModifiedOnce, 1);
    EXPECT_FALSE(f.t.doc.IsModified());
    // The first preview in the pane consumes it; the next one marks the document.
    EXPECT_EQ(f.t.doc.UpdateOutput("", true, false, false, false, false), 0);
    EXPECT_EQ(f.t.doc.m_bSkipModifiedOnce, 0);
    EXPECT_FALSE(f.t.doc.IsModified());
    EXPECT_EQ(f.t.doc.UpdateOutput("", true, false, false, false, false), 0);
    EXPECT_TRUE(f.t.doc.IsModified());
}

TEST(UpdateOutput, WithoutAutomaticPreviewTheEmptyPageIsWrittenAndTheDocumentStillModified) {
    OutputFixture f;
    f.t.app.m_bAutoPreview = 0;
    f.t.doc.m_outputPaths = {"left over"};
    EXPECT_EQ(f.t.doc.UpdateOutput("", true, false, false, false, false), 0);
    ASSERT_EQ(f.pages.writes.size(), 1u);
    EXPECT_EQ(f.pages.writes[0].page, FakePageOutput::Page::Empty);
    EXPECT_EQ(f.pages.writes[0].path, kPreviewFile);
    EXPECT_TRUE(f.t.doc.IsModified());
    EXPECT_TRUE(f.t.doc.m_outputPaths.empty());
    EXPECT_EQ(f.ViewHints(), std::vector<int>{1});
}

TEST(UpdateOutput, AFailedWriteIsPassedOnWithoutReloadingTheViews) {
    struct Case {
        const char* what;
        bool autoPreview;
        bool withWriter;
        int writerResult;
        int expected;
    };
    const Case cases[] = {
        {"material page", true, true, 3, 3},
        {"empty page", false, true, 2, 2},
        {"no page writer", true, false, 0, 1},
        {"no page writer, empty page", false, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OutputFixture f;
        f.t.app.m_bAutoPreview = c.autoPreview ? 1 : 0;
        f.pages.result = c.writerResult;
        if (!c.withWriter) f.t.doc.SetPageOutput(nullptr);
        EXPECT_EQ(f.t.doc.UpdateOutput("", true, false, false, false, false), c.expected);
        EXPECT_TRUE(f.t.doc.IsModified());  // the edit happened, whatever became of the page
        EXPECT_TRUE(f.ViewHints().empty());
    }
}

}  // namespace
}  // namespace kx
