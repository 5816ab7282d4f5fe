// The LOM preview's record: General and Life Cycle filled from a LOM file through the reader,
// values cut to their fields on a character boundary, hits beyond the record's slots left out.
#include "lom_metadata_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "builder_test_support.h"
#include "kxs_lom_io_app.h"
#include "kxsb_constants.h"
#include "manifest_library.h"
#include "recording_builder_host.h"
#include "recording_node_sink.h"

namespace kx {
namespace {

std::string J(const char8_t* utf8) { return Cp932Literal(utf8); }

struct RecordFixture {
    RecordingBuilderHost host;
    RecordingNodeSink sink;
    CKXSLomIOApp app{sink};
    LinkedManifestLibrary reader{app};
    CLomMetadataRecord record{host};
};

/// True when every byte of the reserved blocks (Meta-metadata to Classification) is zero.
bool ReservedBlocksZero(LomMetadata& r) {
    const auto* first = reinterpret_cast<const unsigned char*>(r.metaMetadata);
    const auto* end = reinterpret_cast<const unsigned char*>(r.classification + 40);
    return std::all_of(first, end, [](unsigned char b) { return b == 0; });
}

TEST(LomMetadataRecord, AllocatesNineZeroedBlocksInLomOrder) {
    RecordFixture f;
    ASSERT_TRUE(f.record.Allocate());
    LomMetadata& r = f.record.Record();
    EXPECT_EQ(reinterpret_cast<char*>(r.lifeCycle) - reinterpret_cast<char*>(r.general), 62676);
    EXPECT_EQ(reinterpret_cast<char*>(r.classification + 40) - reinterpret_cast<char*>(r.general), 11436536);
    EXPECT_EQ(f.record.General().title[0], '\0');
    EXPECT_EQ(f.record.LifeCycle().entityIndex, 0);
    EXPECT_TRUE(ReservedBlocksZero(r));
    f.record.Free();
    EXPECT_EQ(f.record.Record().general, nullptr);
    f.record.Free();  // twice is harmless
    EXPECT_FALSE(f.record.ReadLomFile(f.reader, std::string(KX_LOM_TESTDATA) + "/lom_course.xml"));
}

TEST(LomMetadataRecord, FillsGeneralAndLifeCycleInDocumentOrder) {
    RecordFixture f;
    ASSERT_TRUE(f.record.Allocate());
    ASSERT_TRUE(f.record.ReadLomFile(f.reader, std::string(KX_LOM_TESTDATA) + "/lom_course.xml"));
    const LomGeneral& g = f.record.General();
    EXPECT_STREQ(g.title, J(u8"情報セキュリティ入門").c_str());
    EXPECT_STREQ(g.catalog[0], "ISBN");
    EXPECT_STREQ(g.catalog[1], J(u8"社内教材番号").c_str());
    EXPECT_STREQ(g.entry[0], "4-00-000001-1");
    EXPECT_STREQ(g.entry[1], "SEC-2003-01");
    EXPECT_STREQ(g.language[1], "en");
    EXPECT_STREQ(g.keyword[1], J(u8"情報セキュリティ").c_str());
    EXPECT_STREQ(g.coverage[0], J(u8"社員研修").c_str());
    EXPECT_STREQ(g.structure, "Hierarchical");
    EXPECT_STREQ(g.aggregationLevel, "2");
    const LomLifeCycle& l = f.record.LifeCycle();
    EXPECT_STREQ(l.version, "1.0");
    EXPECT_STREQ(l.status, "Final");
    EXPECT_STREQ(l.role[1], "Publisher");
    EXPECT_STREQ(l.vcard[0][0], J(u8"BEGIN:VCARD FN:山田 太郎 END:VCARD").c_str());
    EXPECT_STREQ(l.vcard[1][2], J(u8"BEGIN:VCARD FN:高橋 次郎 END:VCARD").c_str());  // contribution 2, entity 3
    EXPECT_STREQ(l.vcard[1][3], "");
    EXPECT_STREQ(l.date[1], "2003-05-15");
    EXPECT_EQ(g.catalogIndex + l.contributeIndex + l.entityIndex, 0);  // indexes are not read
    // The reader was released: a later search finds nothing loaded.
    EXPECT_EQ(f.app.Reader(KXSLI_KIND_LOM), nullptr);
}

TEST(LomMetadataRecord, CutsLongValuesAndLeavesOutHitsBeyondTheSlots) {
    RecordFixture f;
    ASSERT_TRUE(f.record.Allocate());
    ASSERT_TRUE(f.record.ReadLomFile(f.reader, test::BuilderFixturePath("lom_overflowing.xml")));
    const LomGeneral& g = f.record.General();
    // 1,006 letters and a two-byte character that would end at byte 1,008: the character goes.
    EXPECT_EQ(std::string(g.title), std::string(1006, 'T'));
    // The reader's 2,008-byte buffer holds 1,003 two-byte characters; the field keeps them all.
    std::string description;
    for (int i = 0; i < 1003; ++i) description += J(u8"説");
    EXPECT_EQ(std::string(g.description[0]), description);
    EXPECT_STREQ(g.catalog[9], "C10");  // the eleventh entry is left out
    EXPECT_STREQ(g.entry[0], "E1");
    EXPECT_STREQ(g.entry[9], "E10");
    EXPECT_STREQ(g.language[9], "L10");
    EXPECT_STREQ(g.keyword[9], "K10");
    EXPECT_STREQ(g.description[1], "");
    EXPECT_EQ(g.descriptionIndex, 0);  // the fields after the last slots are untouched
    EXPECT_EQ(g.coverageIndex, 0);
    EXPECT_STREQ(g.coverage[0], "");
    EXPECT_EQ(std::string(g.structure), "linear" + std::string(97, 'x'));
    const LomLifeCycle& l = f.record.LifeCycle();
    EXPECT_EQ(std::string(l.version), std::string(49, 'V'));
    EXPECT_EQ(l.contributeIndex, 0);
    EXPECT_STREQ(l.role[29], "Editor");  // the 31st role ("Author") is left out
    EXPECT_EQ(l.entityIndex, 0);
    EXPECT_STREQ(l.vcard[0][39], "VC1.40");  // entity 41 is left out
    EXPECT_STREQ(l.vcard[1][0], "");  // the second contribution names no entity
    EXPECT_STREQ(l.vcard[2][0], "VC3.1");
    EXPECT_STREQ(l.vcard[29][0], "VC30.1");  // contribution 31 is left out
    EXPECT_STREQ(l.date[29], "D30");
    EXPECT_TRUE(ReservedBlocksZero(f.record.Record()));
}

TEST(LomMetadataRecord, AFileThatIsNoLomFileIsRefused) {
    RecordFixture f;
    ASSERT_TRUE(f.record.Allocate());
    EXPECT_FALSE(f.record.ReadLomFile(f.reader, test::BuilderFixturePath("not_xml.txt")));
    EXPECT_NE(f.app.m_nLastError, 0);  // the reader keeps its report
    EXPECT_STREQ(f.record.General().title, "");
}

TEST(LomMetadataRecord, NoMemoryTextNamesTheSizeInMegabytes) {
    EXPECT_EQ(LomNoMemoryText(LomMetadataTotalBytes()), MSG_KXSB_LOM_NO_MEMORY + " (10MB)");
    RecordFixture f;
    f.record.ReportNoMemory(4 * 1024 * 1024);
    ASSERT_EQ(f.host.boxes.size(), 1u);
    EXPECT_EQ(f.host.boxes[0].text, MSG_KXSB_LOM_NO_MEMORY + " (4MB)");
    EXPECT_EQ(f.host.boxes[0].icon, BuilderIcon::None);
}

/// The LOM form library as the preview calls it: it remembers what was lent and shown.
struct FakeLomForm {
    static inline int attachAnswer = 1;
    static inline int attaches = 0, shows = 0, detaches = 0;
    static inline std::string shownTitle;
    static inline void* shownParent = nullptr;
    static int Attach(void* record) {
        ++attaches;
        shownTitle = static_cast<LomMetadata*>(record)->general->title;
        return attachAnswer;
    }
    static int Disp(void* parent, const char*) {
        ++shows;
        shownParent = parent;
        return 0;  // cancelled: the preview does not care
    }
    static int Detach() { return ++detaches, 1; }
    static void Reset() {
        attachAnswer = 1;
        attaches = shows = detaches = 0;
        shownTitle.clear();
        shownParent = nullptr;
    }
};
constexpr LomFormExports FAKE_FORM{FakeLomForm::Attach, FakeLomForm::Disp, FakeLomForm::Detach};

/// A package's work folder holding a copy of a LOM file as "meta/lom.xml".
struct PreviewFixture : test::BuilderFixture {
    LinkedManifestLibrary reader{library};
    explicit PreviewFixture(const std::string& lomFile) {
        FakeLomForm::Reset();
        const std::string work = WorkFolder();
        std::filesystem::create_directories(work + "meta");
        std::filesystem::copy_file(lomFile, work + "meta/lom.xml", std::filesystem::copy_options::overwrite_existing);
    }
    bool Preview(std::string_view location) {
        int parent = 0;
        return PreviewLomFile(app, reader, FAKE_FORM, &parent, location);
    }
};

TEST(LomPreview, ShowsTheFileOfTheLocationOnTheForm) {
    PreviewFixture f(std::string(KX_LOM_TESTDATA) + "/lom_course.xml");
    EXPECT_TRUE(f.Preview("meta/lom.xml"));
    EXPECT_TRUE(f.BoxTexts().empty());
    EXPECT_EQ(FakeLomForm::shownTitle, J(u8"情報セキュリティ入門"));
    EXPECT_EQ(FakeLomForm::shows, 1);
    EXPECT_NE(FakeLomForm::shownParent, nullptr);
    EXPECT_EQ(FakeLomForm::detaches, 1);
    EXPECT_EQ(f.library.Reader(KXSLI_KIND_LOM), nullptr);  // the reader was let go
}

TEST(LomPreview, FailuresAreShownInTheirBoxesAndNothingIsShownOnTheForm) {
    struct Case {
        const char* fixture;
        const char* location;
        int attachAnswer;
        std::string box;
    };
    const Case cases[] = {
        {"not_xml.txt", "meta/lom.xml", 1, MSG_KXSB_LOM_FAILED},
        {"lom_overflowing.xml", "meta/other.xml", 1, "meta/other.xml\n\n" + MSG_KXSB_NOT_IN_PACKAGE},
        // A location outside the work folder is not read, even when the file exists.
        {"lom_overflowing.xml", "../lom.xml", 1, "../lom.xml\n\n" + MSG_KXSB_NOT_IN_PACKAGE},
        {"lom_overflowing.xml", "meta/lom.xml", 0, MSG_KXSB_LOM_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        PreviewFixture f(test::BuilderFixturePath(c.fixture));
        FakeLomForm::attachAnswer = c.attachAnswer;
        std::filesystem::copy_file(f.WorkFolder() + "meta/lom.xml", f.WorkFolder() + "../lom.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_FALSE(f.Preview(c.location));
        EXPECT_EQ(f.BoxTexts(), std::vector<std::string>{c.box});
        EXPECT_EQ(FakeLomForm::shows, 0);
    }
}

}  // namespace
}  // namespace kx
