// Earlier versions through the program's open and save: what the material becomes after
// opening (file version, browser, modified flag, paths resolved beside the file), saving it in
// version 310, and damaged or cut-off files refused with the reader's words and replaced by a
// new empty material.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "docfile/docfile_test_support.h"
#include "docfile/document_file.h"
#include "document/doc_messages.h"
#include "document/fake_page_output.h"
#include "document/kx_author_doc.h"
#include "path/path_codec.h"
#include "versions/versions_test_support.h"

namespace kx {
namespace {

using testing::AddWithRecord;
using testing::EarlierFile;
using testing::EarlierLayout;
using testing::FileBytes;
using testing::LoadFromBytes;
using testing::ScratchFolder;
using testing::TestDocument;
using Call = RecordingDocumentHost::CallKind;

// One layout for each generation from 212 on. The tests that loop over the list write each file as
// the first version of its layout.
constexpr EarlierLayout kLayouts[] = {EarlierLayout::V212, EarlierLayout::V252, EarlierLayout::V300,
                                      EarlierLayout::V302, EarlierLayout::V305};

// Reads in binary so that no line end is translated. A file that cannot be opened gives an empty
// string, so a caller checks the size before cutting pieces out.
std::string Contents(const std::string& pathText) {
    std::ifstream in(NativePath(pathText), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& pathText, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the whole content is in the
    // file before the next step opens it.
    std::ofstream(NativePath(pathText), std::ios::binary) << bytes;
}

/// A document begun as a new material the way the program starts, with a fake page writer.
struct OpenFixture {
    ScratchFolder folder;
    TestDocument t;
    // Bound to the document inside t, so it has to stay declared after t.
    CKXAuthorDoc& doc = t.doc;
    testing::FakePageOutput pages;

    OpenFixture() {
        t.app.SetMyDocumentsFolder(folder.Text() + "documents");
        std::filesystem::create_directories(NativePath(folder.Text() + "documents"));
        doc.SetPageOutput(&pages);
        EXPECT_TRUE(doc.OnNewDocument());
        // Forgets what starting the new material reported, so that a test counts only the messages
        // of its own steps.
        t.host.calls.clear();
    }
};

/// The empty material of each layout, with a Unit: the smallest file in which every part of a
/// body is present, and where its Root and Unit counts stand (the Unit's from the end: the six
/// strings, thirteen empty sections and the Unit body before them).
struct SmallMaterial {
    std::string bytes;
    std::size_t rootCountAt = 0;
    std::size_t unitCountAt = 0;

    // Builds the file and works out both count positions from the same document, so that they keep
    // fitting when the contents of the empty material change.
    explicit SmallMaterial(EarlierLayout layout) {
        TestDocument t;
        testing::MakeEmptyMaterial(t);
        AddWithRecord(t, 1, "unit", testing::FilledUnitRecord(1));
        bytes = EarlierFile(t.doc, layout, testing::FirstVersionOf(layout));
        rootCountAt = testing::RootCountOffset(t.doc);
        std::size_t strings = 0;
        // Adds up the strings in their stored form, not their character counts, because the
        // position below is measured in file bytes.
        for (const std::string& text : t.doc.m_materialStrings) strings += FileBytes().S(text).size();
        // Goes back from the end over the strings, 13 section counts of 4 bytes, the Unit body of
        // 36 bytes and the Unit count itself. With the strings left out that is 52 + 36 + 4 = 92
        // bytes. A section added after the Unit, or a longer Unit body, needs this sum changed.
        unitCountAt = bytes.size() - strings - 13 * 4 - 9 * 4 - 4;
    }
};

TEST(EarlierVersionsOpen, AnOpenedMaterialIsUnmodifiedOfItsVersionWithPathsBesideTheFile) {
    OpenFixture f;
    const std::string figure = f.folder.MakeFile("img/fig.gif");
    f.folder.MakeFile("back.gif");
    TestDocument source;
    testing::MakeEmptyMaterial(source);
    source.doc.m_records.Of<RootRecord>()[0].BackgroundImage = "back.gif";
    source.doc.m_records.Of<RootRecord>()[0].NextMaterial = "C:\\next.kxa";
    ImageRecord image{};
    image.Path = "img\\fig.gif";
    AddWithRecord(source, 1, "", image);
    image.Path = "img\\missing.gif";
    AddWithRecord(source, 1, "", image);
    const std::string path = f.folder.Text() + "old.kxa";
    // 301 is not the first version of its range, so the version checked below must come from the
    // file and not from the generation's row.
    WriteFile(path, EarlierFile(source.doc, EarlierLayout::V300, 301));

    ASSERT_TRUE(f.doc.OpenDocumentFile(path));
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(f.doc.GetPathName(), path);
    EXPECT_EQ(f.t.app.m_nDocVersion, 301);
    EXPECT_EQ(f.t.app.m_nTargetBrowser, BROWSER_IE);
    // The Root and the two Images; the Image whose file is missing keeps its item too.
    EXPECT_EQ(f.doc.m_items.size(), 3u);
    EXPECT_EQ(f.t.host.CountOf(Call::ShowMessage), 0u);
    const RootRecord& root = f.doc.m_records.Of<RootRecord>().at(0);
    EXPECT_EQ(root.BackgroundImage.str(), f.folder.Text() + "back.gif");
    EXPECT_EQ(root.NextMaterial.str(), "C:\\next.kxa");  // a drive: kept as stored
    const auto& images = f.doc.m_records.Of<ImageRecord>();
    // Both sides go through NativePath, since the stored path has a backslash and the one from the
    // folder helper may be separated differently.
    EXPECT_EQ(NativePath(images.at(0).Path.str()), NativePath(figure));
    EXPECT_EQ(images.at(1).Path.str(), "img\\missing.gif");  // no such file: kept as stored
}

TEST(EarlierVersionsOpen, SavingWhatWasOpenedWritesTheCurrentVersion) {
    for (const EarlierLayout layout : kLayouts) {
        const std::int32_t version = testing::FirstVersionOf(layout);
        SCOPED_TRACE("version " + std::to_string(version));
        OpenFixture f;
        TestDocument source;
        testing::MakeEveryKindMaterial(source);
        const std::string path = f.folder.Text() + "old.kxa";
        WriteFile(path, EarlierFile(source.doc, layout, version));
        ASSERT_TRUE(f.doc.OpenDocumentFile(path));

        const std::string saved = f.folder.Text() + "saved.kxa";
        ASSERT_TRUE(f.doc.OnSaveDocument(saved));
        EXPECT_EQ(f.t.app.m_nDocVersion, DOC_VERSION_CURRENT);
        const std::string bytes = Contents(saved);
        ASSERT_GE(bytes.size(), 13u);
        // The version is the four-byte integer at offset 9, hence the minimum of 13 bytes checked
        // before.
        EXPECT_EQ(bytes.substr(9, 4), FileBytes().I(DOC_VERSION_CURRENT).str());

        TestDocument reopened;
        ASSERT_TRUE(ReadDocumentFile(reopened.doc, saved).Ok());
        // Compares with the opened document rather than the source, which still has the values
        // that the earlier layout could not carry.
        testing::ExpectSameContent(f.doc, reopened.doc);
        EXPECT_EQ(reopened.doc.m_records.Of<RootRecord>().at(0).TargetBrowser, BROWSER_IE);
        // The browser and the window setting filled in on opening must survive the save and the
        // second reading.
        EXPECT_EQ(reopened.doc.m_records.Of<LinkRecord>().at(0).NewWindow, 1);
    }
}

TEST(EarlierVersionsOpen, DamagedBodiesAreRefusedAndLeaveNothingOfThem) {
    for (const EarlierLayout layout : kLayouts) {
        SCOPED_TRACE("version " + std::to_string(testing::FirstVersionOf(layout)));
        const SmallMaterial small(layout);
        TestDocument check;
        // The undamaged bytes must load first; otherwise a mistake in building the file would pass
        // for a refused damage.
        ASSERT_TRUE(LoadFromBytes(check.doc, small.bytes).Ok());

        testing::ExpectDamagedVariantsRefused(small.bytes, small.rootCountAt, small.unitCountAt);
    }
}

TEST(EarlierVersionsOpen, ACutOffFileIsReportedAndGivesWayToANewEmptyMaterial) {
    OpenFixture f;
    TestDocument source;
    testing::MakeEveryKindMaterial(source);
    const std::string whole = EarlierFile(source.doc, EarlierLayout::V212, 240);
    const std::string path = f.folder.Text() + "cut.kxa";
    // Half of the bytes keep the start of the file but break off before its end, so the reader
    // fails after the work has begun.
    WriteFile(path, whole.substr(0, whole.size() / 2));
    // Sets a version other than the current one, so that the check at the end shows a real reset
    // by the failed opening.
    f.t.app.m_nDocVersion = 240;

    EXPECT_FALSE(f.doc.OpenDocumentFile(path));
    const auto messages = f.t.host.CallsOf(Call::ShowMessage);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "'" + path + "'\n\n" + MSG_FILE_DAMAGED);
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
    // A single Root item and no Question record: nothing read before the break may remain in the
    // lists or the record store.
    ASSERT_EQ(f.doc.m_items.size(), 1u);
    EXPECT_EQ(f.doc.m_items.front().Kind, ITEM_ROOT);
    EXPECT_EQ(f.doc.m_records.CountOfKind(ITEM_QUESTION), 0u);
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_EQ(f.t.app.m_nDocVersion, DOC_VERSION_CURRENT);
    // The new material has no path, so it is not tied to the file that could not be read.
    EXPECT_EQ(f.doc.GetPathName(), "");
}

}  // namespace
}  // namespace kx
