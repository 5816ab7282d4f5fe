// The LOM record's binding layout, the field copy and the binders over a caller's blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "lom_data_binders.h"
#include "lom_metadata.h"
#include "text/cp932.h"

namespace kx {
namespace {

TEST(LomMetadata, BlockSizesAndFieldOffsetsAreTheSharedLayout) {
    // Written out as numbers, not taken from sizeof, so that a change to a struct shows up here.
    const std::size_t sizes[] = {62676, 1219124, 124520, 48588, 10852, 1216, 21280, 2228, 194368};
    const std::size_t counts[] = {1, 1, 1, 1, 1, 1, 100, 30, 40};
    for (int i = 0; i < LOM_CATEGORY_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(LOM_CATEGORY_LAYOUT[i].entrySize, sizes[i]);
        EXPECT_EQ(LOM_CATEGORY_LAYOUT[i].entryCount, counts[i]);
    }
    // The six single entries make 1,466,976 bytes; 100 relations add 2,128,000, 30 annotations
    // 66,840 and 40 classifications 7,774,720.
    EXPECT_EQ(LomMetadataTotalBytes(), 11436536u);
    EXPECT_EQ(offsetof(LomGeneral, catalog), 1012u);
    EXPECT_EQ(offsetof(LomGeneral, languageIndex), 21172u);
    EXPECT_EQ(offsetof(LomGeneral, descriptionIndex), 22216u);
    EXPECT_EQ(offsetof(LomGeneral, keywordIndex), 42300u);
    EXPECT_EQ(offsetof(LomGeneral, coverageIndex), 52384u);
    EXPECT_EQ(offsetof(LomGeneral, structure), 62468u);
    // version and status end at byte 154, and two padding bytes align contributeIndex to 156. The
    // roles then run from 160 to 3280, where entityIndex takes four bytes.
    EXPECT_EQ(offsetof(LomLifeCycle, vcard), 3284u);
    EXPECT_EQ(offsetof(LomLifeCycle, date), 1212884u);
}

// One byte is kept for the terminator. A field of 6 has room for 5 bytes, so two of the three
// double-byte characters fit and the fifth byte stays unused.
TEST(CopyToFixedField, CutsOnACharacterBoundary) {
    struct Case {
        std::string text;
        std::size_t fieldSize;
        std::string expected;
    } cases[] = {
        {"abc", 8, "abc"},
        {"abcdefgh", 8, "abcdefg"},
        {Cp932Literal(u8"あいう"), 6, Cp932Literal(u8"あい")},
        {Cp932Literal(u8"aあい"), 5, Cp932Literal(u8"aあ")},  // no half character at the end
        {std::string("ab\0cd", 5), 8, "ab"},
        {"", 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Filled with x so that the comparison holds only if the copy writes its own terminator.
        std::vector<char> field(c.fieldSize, 'x');
        CopyToFixedField(field.data(), field.size(), c.text);
        EXPECT_STREQ(field.data(), c.expected.c_str());
    }
}

TEST(LomDataBinders, BindersPointIntoTheCallersBlocksWithoutCopying) {
    auto general = std::make_unique<LomGeneral>();
    auto lifeCycle = std::make_unique<LomLifeCycle>();
    auto relation = std::make_unique<LomRelation[]>(100);
    auto classification = std::make_unique<LomClassification[]>(40);
    std::memset(general.get(), 0, sizeof(LomGeneral));
    // Zeroed first, so the categories not set below have null blocks.
    LomMetadata record{};
    record.general = general.get();
    record.lifeCycle = lifeCycle.get();
    record.relation = relation.get();
    record.classification = classification.get();

    const auto binders = MakeLomBinders(record);
    ASSERT_EQ(binders.size(), 9u);
    EXPECT_EQ(binders[2], nullptr);  // no block, no binder

    // The cast is valid because position 0 is made as a CGeneralData.
    auto* generalData = static_cast<CGeneralData*>(binders[0].get());
    EXPECT_EQ(generalData->EntryAt(0), general.get());
    EXPECT_EQ(generalData->EntryAt(1), nullptr);
    // Written through the caller's block after the binders were made, and seen through the binder.
    CopyToFixedField(general->title, "T");
    EXPECT_STREQ(generalData->EntryAt(0)->title, "T");
    EXPECT_EQ(generalData->Commit(), 1);

    void* entry = nullptr;
    EXPECT_EQ(binders[6]->GetEntry(99, &entry), 1);
    EXPECT_EQ(entry, &relation[99]);
    // 100 is the first index outside the block; the failed call must also overwrite the address
    // left by the call before.
    EXPECT_EQ(binders[6]->GetEntry(100, &entry), 0);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(binders[8]->EntryCount(), 40);
    EXPECT_EQ(binders[8]->GetEntry(39, &entry), 1);
    EXPECT_EQ(entry, &classification[39]);
    EXPECT_EQ(binders[1]->m_nCurrentEntry, 0);
}

}  // namespace
}  // namespace kx
