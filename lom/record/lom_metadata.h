// The LOM metadata record: nine category blocks in LOM order, lent as raw memory from the
// package builder to the LOM form library. The layouts are binding for both sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kx {

/// Category 1, General: one entry of 62,676 bytes.
struct LomGeneral {
    char title[1008];
    std::int32_t catalogIndex;
    char catalog[10][1008];
    char entry[10][1008];
    std::int32_t languageIndex;
    char language[10][104];
    std::int32_t descriptionIndex;
    char description[10][2008];
    std::int32_t keywordIndex;
    char keyword[10][1008];
    std::int32_t coverageIndex;
    char coverage[10][1008];
    char structure[104];
    char aggregationLevel[104];
};

/// Category 2, Life Cycle: one entry of 1,219,124 bytes (30 contributions of 40 entities).
struct LomLifeCycle {
    char version[50];
    char status[104];
    std::int32_t contributeIndex;
    char role[30][104];
    std::int32_t entityIndex;
    char vcard[30][40][1008];
    char date[30][208];
};

/// A category whose contents are reserved: only its size is fixed.
template <std::size_t Bytes>
struct LomReservedEntry {
    unsigned char bytes[Bytes];
};

using LomMetaMetadata = LomReservedEntry<124520>;
using LomTechnical = LomReservedEntry<48588>;
using LomEducational = LomReservedEntry<10852>;
using LomRights = LomReservedEntry<1216>;
using LomRelation = LomReservedEntry<21280>;
using LomAnnotation = LomReservedEntry<2228>;
using LomClassification = LomReservedEntry<194368>;

/// The nine block pointers of a LOM record, in LOM order. Each block is an array of its
/// category's entries; a zero-filled record is valid (empty texts, every index 0).
struct LomMetadata {
    LomGeneral* general;
    LomLifeCycle* lifeCycle;
    LomMetaMetadata* metaMetadata;
    LomTechnical* technical;
    LomEducational* educational;
    LomRights* rights;
    LomRelation* relation;
    LomAnnotation* annotation;
    LomClassification* classification;
};

/// Number of category blocks of a LOM record.
inline constexpr int LOM_CATEGORY_COUNT = 9;

/// Entry count and entry size of each category, in LOM order.
struct LomCategoryLayout {
    std::size_t entryCount;
    std::size_t entrySize;
};
inline constexpr LomCategoryLayout LOM_CATEGORY_LAYOUT[LOM_CATEGORY_COUNT] = {
    {1, sizeof(LomGeneral)},        {1, sizeof(LomLifeCycle)},  {1, sizeof(LomMetaMetadata)},
    {1, sizeof(LomTechnical)},      {1, sizeof(LomEducational)}, {1, sizeof(LomRights)},
    {100, sizeof(LomRelation)},     {30, sizeof(LomAnnotation)}, {40, sizeof(LomClassification)},
};

/// Bytes of all nine blocks together (11,436,536).
[[nodiscard]] constexpr std::size_t LomMetadataTotalBytes() {
    std::size_t total = 0;
    for (const LomCategoryLayout& c : LOM_CATEGORY_LAYOUT) total += c.entryCount * c.entrySize;
    return total;
}

static_assert(sizeof(LomGeneral) == 62676);
static_assert(sizeof(LomLifeCycle) == 1219124);
static_assert(offsetof(LomGeneral, catalogIndex) == 1008);
static_assert(offsetof(LomLifeCycle, contributeIndex) == 156);
static_assert(offsetof(LomLifeCycle, entityIndex) == 3280);
static_assert(LomMetadataTotalBytes() == 11436536);

/// Copies CP932 text into a zero-terminated field of N bytes, cut to N - 1 bytes on a
/// character boundary (and at an embedded zero byte).
void CopyToFixedField(char* field, std::size_t fieldSize, std::string_view text);

template <std::size_t N>
void CopyToFixedField(char (&field)[N], std::string_view text) {
    CopyToFixedField(field, N, text);
}

}  // namespace kx
