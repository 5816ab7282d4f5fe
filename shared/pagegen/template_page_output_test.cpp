// The document's outputs through the template page writer: the preview after an edit, the empty
// page, a Web page, and the pictures a save copies.
#include "pagegen/template_page_output.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "document/kx_message_ids.h"
#include "pagegen/page_write_messages.h"
#include "pagegen/page_writer_test_support.h"
#include "path/path_codec.h"

namespace kx {
namespace {

using testing::Count;
using testing::PageDocument;

struct OutputDocument : PageDocument {
    TemplatePageOutput output;
    OutputDocument() {
        doc.SetPageOutput(&output);
        AddRoot(Cp932Literal(u8"小テスト"));
        AddComment(1, Cp932Literal(u8"はじめに"));
        doc.m_posCurrentItem = At(1);
    }
};

TEST(TemplatePageOutput, ThePreviewFollowsAnEditWhenItsTimerFires) {
    OutputDocument d;
    EXPECT_EQ(d.doc.SchedulePreviewUpdate(), 0);
    EXPECT_TRUE(d.Read("preview.htm").empty());
    for (int id : d.host.AdvanceClock(500)) {
        if (id == TIMER_AUTO_PREVIEW) {
            EXPECT_EQ(d.doc.UpdateOutput("", true, false, false, false, false), 0);
        }
    }
    const std::string page = d.Read("preview.htm");
    EXPECT_EQ(Count(page, Cp932Literal(u8"はじめに")), 1);
    EXPECT_TRUE(d.doc.IsModified());

    // Without the automatic preview the pane shows the empty page.
    d.app.m_bAutoPreview = 0;
    EXPECT_EQ(d.doc.UpdateOutput("", true, false, false, false, false), 0);
    const std::string empty = d.Read("preview.htm");
    EXPECT_EQ(Count(empty, "Dummy!!"), 1);
    EXPECT_EQ(Count(empty, Cp932Literal(u8"はじめに")), 0);
}

TEST(TemplatePageOutput, AnEmptyPageThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
    // The temporary folder of the preview went away while the program ran.
    OutputDocument d;
    d.app.m_bAutoPreview = 0;
    const std::string preview = d.folder.Text() + "gone/preview.htm";
    d.app.SetPreviewFilePath(preview);
    d.doc.RecreatePageWriter(BROWSER_IE);
    EXPECT_NE(d.doc.UpdateOutput("", true, false, false, false, false), 0);
    const auto messages = d.host.CallsOf(RecordingDocumentHost::CallKind::ShowMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, PageFileErrorMessage(PageFileError::Cause::CreateFailed, preview));
    EXPECT_EQ(d.host.CountOf(RecordingDocumentHost::CallKind::UpdateAllViews), 0u);

    // Once the folder is back the next empty page is written.
    std::filesystem::create_directories(NativePath(d.folder.Text() + "gone"));
    EXPECT_EQ(d.doc.UpdateOutput("", true, false, false, false, false), 0);
    EXPECT_EQ(Count(d.Read("gone/preview.htm"), "Dummy!!"), 1);
}

TEST(TemplatePageOutput, AWebPageIsWrittenToItsPathAndRecorded) {
    OutputDocument d;
    const std::string path = d.folder.Text() + "web.htm";
    EXPECT_EQ(d.doc.UpdateOutput(path, false, false, false, false, false), 0);
    EXPECT_EQ(Count(d.Read("web.htm"), Cp932Literal(u8"はじめに")), 1);
    ASSERT_FALSE(d.doc.m_outputPaths.empty());
    EXPECT_EQ(d.doc.m_outputPaths.front(), path);
    EXPECT_FALSE(d.doc.IsModified());

    // A page that cannot be created comes back as the writer's failure.
    EXPECT_NE(d.doc.UpdateOutput(d.folder.Text() + "missing/web.htm", false, false, false, false,
                                 false),
              0);
}

TEST(TemplatePageOutput, CopiesNothingWhenNoPictureWaitsInTheImageFolder) {
    OutputDocument d;
    d.app.SetMyDocumentsFolder(d.folder.Text() + "documents");
    d.app.SetMyPicturesFolder(d.folder.Text() + "pictures");
    TemplatePageOutput output;
    int copied = -1;
    EXPECT_TRUE(output.CopyTempImageFiles(d.doc, d.folder.Text() + "saved.kxa", &copied));
    EXPECT_EQ(copied, 0);
}

}  // namespace
}  // namespace kx
