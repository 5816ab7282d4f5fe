// The builders' step for the file or fragment that the main window is inserting.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "document/kx_author_doc.h"
#include "document/record_defaults.h"
#include "document/test_document.h"

namespace kx {
namespace {

using testing::ScratchFolder;
using testing::TestDocument;

/// The start of a GIF file whose logical screen is width x height.
std::string GifHeader(int width, int height) {
    std::string bytes = "GIF89a";
    for (const int v : {width, height}) {
        // GIF stores these sizes in two bytes, low byte first: 320 is 0x0140 and is written as
        // 0x40, 0x01. Values above 65535 would lose their upper bits.
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8 & 0xFF);
    }
    return bytes;
}

// Declared without a body, so a record type needs its own specialization below before a test can
// read it.
template <class R>
R RecordAt(const TestDocument& t, int index);
template <>
ImageRecord RecordAt(const TestDocument& t, int index) {
    ImageRecord r;
    t.doc.GetImageRecord(index, r);
    return r;
}
template <>
AnimationRecord RecordAt(const TestDocument& t, int index) {
    AnimationRecord r;
    t.doc.GetAnimationRecord(index, r);
    return r;
}

// Runs the same tests for image and animation records. Build and Append pick the document's method
// for R at compile time, so the test bodies need not know which type they are running with.
template <class R>
class NewMediaRecordTest : public ::testing::Test {
protected:
    int Build(const ItemNode* source) {
        if constexpr (std::is_same_v<R, ImageRecord>) {
            return t.doc.NewImageRecord(source);
        } else {
            return t.doc.NewAnimationRecord(source);
        }
    }
    // Stores a record exactly as the test filled it, without defaults or the pending step, to
    // serve as the source of a copy.
    int Append(const R& record) {
        if constexpr (std::is_same_v<R, ImageRecord>) {
            return t.doc.AppendImageRecord(record);
        } else {
            return t.doc.AppendAnimationRecord(record);
        }
    }
    ScratchFolder folder;
    TestDocument t;
};
using MediaRecordTypes = ::testing::Types<ImageRecord, AnimationRecord>;
// The fixture is a template, so the tests have to reach its members through this->.
TYPED_TEST_SUITE(NewMediaRecordTest, MediaRecordTypes);

TYPED_TEST(NewMediaRecordTest, AnInsertedPictureGivesItsPathAndSize) {
    // The name ends in .jpg but the content is a GIF header, so the expected 320 x 240 also shows
    // that the size comes from the content and not from the extension.
    const std::string picture = this->folder.MakeFile("drop.jpg", GifHeader(320, 240));
    this->t.app.SetInsertFilePath(picture);
    ASSERT_EQ(this->Build(nullptr), 0);
    const TypeParam record = RecordAt<TypeParam>(this->t, 0);
    EXPECT_EQ(record.Path, picture);
    EXPECT_EQ(record.Size, (MediaSize{.SizeGiven = 1, .WidthPx = 320, .HeightPx = 240,
                                      .WidthPercent = 100, .HeightPercent = 100, .KeepAspect = 1,
                                      .SizeUnit = 0}));
    EXPECT_EQ(record.Align, 1);  // the rest as the format state says

    const std::string text = this->folder.MakeFile("notes.txt", "no picture");
    this->t.app.SetInsertFilePath(text);
    ASSERT_EQ(this->Build(nullptr), 0);
    // The second build appended a second record, hence index 1. Without a size both pixel fields
    // are -1, while the percentages keep their defaults.
    const TypeParam unknown = RecordAt<TypeParam>(this->t, 1);
    EXPECT_EQ(unknown.Path, text);
    EXPECT_EQ(unknown.Size.SizeGiven, 0);
    EXPECT_EQ(unknown.Size.WidthPx, -1);
    EXPECT_EQ(unknown.Size.HeightPx, -1);
    EXPECT_EQ(unknown.Size.WidthPercent, 100);
}

TYPED_TEST(NewMediaRecordTest, ACopyTakesTheInsertedFileOnlyWhileOneIsInserted) {
    TypeParam source{};
    source.Path = "/old/a.gif";
    // Each field differs from what a new record would have, apart from the given flag, so a field
    // that is not copied shows up in the comparison.
    source.Size = MediaSize{.SizeGiven = 1, .WidthPx = 10, .HeightPx = 20, .WidthPercent = 50,
                            .HeightPercent = 60, .KeepAspect = 0, .SizeUnit = 1};
    ASSERT_EQ(this->Append(source), 0);
    // NewRecord reads only RecordIndex from the node; the kind is set to match the record type.
    const ItemNode node{.Kind = std::is_same_v<TypeParam, ImageRecord> ? ITEM_IMAGE : ITEM_ANIMATION,
                        .RecordIndex = 0};

    ASSERT_EQ(this->Build(&node), 0);
    // With no file inserted the copy equals its source in full, path and size included.
    EXPECT_EQ(RecordAt<TypeParam>(this->t, 1), source);

    const std::string picture = this->folder.MakeFile("b.gif", GifHeader(64, 32));
    this->t.app.SetInsertFilePath(picture);
    ASSERT_EQ(this->Build(&node), 0);
    // Index 0 is the source, 1 the plain copy and 2 this one, made while b.gif was being inserted.
    const TypeParam copy = RecordAt<TypeParam>(this->t, 2);
    EXPECT_EQ(copy.Path, picture);
    // Only the given flag and the pixels change.
    EXPECT_EQ(copy.Size, (MediaSize{.SizeGiven = 1, .WidthPx = 64, .HeightPx = 32, .WidthPercent = 50,
                                    .HeightPercent = 60, .KeepAspect = 0, .SizeUnit = 1}));
}

TEST(NewRecordBuilders, ASoundTakesTheInsertedPathOnlyAndAControlNothing) {
    ScratchFolder folder;
    TestDocument t;
    const std::string sound = folder.MakeFile("chime.wav", "RIFF");
    // The path stays set for both builds below, so the control is built while a file is being
    // inserted and must still come out with plain defaults.
    t.app.SetInsertFilePath(sound);
    ASSERT_EQ(t.doc.NewSoundRecord(nullptr), 0);
    ASSERT_EQ(t.doc.NewControlRecord(nullptr), 0);
    SoundRecord expected = MakeNewSoundRecord(CurrentNewRecordStyle(t.app));
    expected.Path = sound;
    SoundRecord record;
    t.doc.GetSoundRecord(0, record);
    EXPECT_EQ(record, expected);
    ControlRecord control;
    t.doc.GetControlRecord(0, control);
    EXPECT_EQ(control, MakeNewControlRecord(CurrentNewRecordStyle(t.app)));
}

TEST(NewRecordBuilders, AnHtmlItemTakesTheInsertedFileOrThePastedFragment) {
    ScratchFolder folder;
    const std::string page = folder.MakeFile("page.htm", "<html><body> <p>Hello</p> </body></html>");
    // Nothing is created at this path, so reading it fails.
    const std::string missing = folder.Text() + "gone.htm";
    struct Case {
        const char* what;
        std::string insertFile;
        std::string pasteHtml;
        std::string path;
        std::string text;
    };
    // The expected text of the page is what stands between the body tags, without the spaces
    // around it: "<p>Hello</p>". In the case with both, the path is empty too, because the
    // fragment replaces the file's path and text together.
    const Case cases[] = {
        {"a dropped file: its path and body", page, "", page, "<p>Hello</p>"},
        {"a file that cannot be read: its path, no text", missing, "", missing, ""},
        {"a pasted fragment: no path", "", "<b>pasted</b>", "", "<b>pasted</b>"},
        {"both: the fragment wins", page, "<b>pasted</b>", "", "<b>pasted</b>"},
        {"nothing pending: the defaults", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new document for each case, so the record is at index 0 and nothing pending is left
        // over from the case before.
        TestDocument t;
        t.app.SetInsertFilePath(c.insertFile);
        t.app.SetPasteHtml(c.pasteHtml);
        ASSERT_EQ(t.doc.NewHtmlRecord(nullptr), 0);
        HtmlRecord record;
        t.doc.GetHtmlRecord(0, record);
        EXPECT_EQ(record.Path, c.path);
        EXPECT_EQ(record.Text, c.text);
        EXPECT_EQ(record.Align, 1);  // the rest as the format state says
        EXPECT_EQ(record.LineBreakAfter, 1);
    }
}

TEST(NewRecordBuilders, ACopiedHtmlItemKeepsItsSourceUnlessAFragmentIsPasted) {
    TestDocument t;
    HtmlRecord source = MakeNewHtmlRecord(CurrentNewRecordStyle(t.app));
    source.Path = "/pages/a.htm";
    source.Text = "<i>a</i>";
    ASSERT_EQ(t.doc.AppendHtmlRecord(source), 0);
    const ItemNode node{.Kind = ITEM_HTML, .RecordIndex = 0};

    // The first copy is made with nothing pending and the second after the fragment is set, which
    // gives records 1 and 2 beside the source at 0.
    ASSERT_EQ(t.doc.NewHtmlRecord(&node), 0);
    t.app.SetPasteHtml("<b>new</b>");
    ASSERT_EQ(t.doc.NewHtmlRecord(&node), 0);

    HtmlRecord copy;
    t.doc.GetHtmlRecord(1, copy);
    EXPECT_EQ(copy, source);
    t.doc.GetHtmlRecord(2, copy);
    // The path of the source is dropped along with its text, so the copy does not name a page that
    // its text did not come from.
    EXPECT_EQ(copy.Path, "");
    EXPECT_EQ(copy.Text, "<b>new</b>");
    t.doc.GetHtmlRecord(0, copy);
    EXPECT_EQ(copy, source);  // the source is unchanged
}

TEST(NewRecordBuilders, AnInsertedPathLongerThanItsFieldIsCutToTheField) {
    TestDocument t;
    // The path has 1 + 300 + 4 = 305 characters, more than the field can hold.
    const std::string longPath = "/" + std::string(300, 'a') + ".png";
    t.app.SetInsertFilePath(longPath);
    ASSERT_EQ(t.doc.NewImageRecord(nullptr), 0);
    ImageRecord record;
    t.doc.GetImageRecord(0, record);
    // The first RECORD_PATH_SIZE - 1 characters are kept, so the extension is lost. The build
    // still succeeds.
    EXPECT_EQ(std::string_view(record.Path), longPath.substr(0, RECORD_PATH_SIZE - 1));
    EXPECT_EQ(record.Size.SizeGiven, 0);  // no such file
}

}  // namespace
}  // namespace kx
