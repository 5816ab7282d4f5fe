/*
 * Holds the label and value tables of four LOM vocabularies and turns a stored value into the
 * number of its list entry. An accessor hands out a vocabulary as two spans over its tables, and
 * the lookup searches the value span. Label and value are joined by position alone, so a change to
 * one table has to be made at the same place in the other. Entry 0 has no place in the tables,
 * which is why table position k is entry k + 1.
 */
#include "lom_vocabularies.h"

#include <cstddef>

#include "text/cp932_compare.h"

namespace kx {
namespace {

constexpr const char8_t* STRUCTURE_LABELS[] = {
    u8"集積型(Collection)", u8"混合型(Mixed)",     u8"直線型(Linear)",  u8"階層型(Hierarchical)",
    u8"ネットワーク型(Networked)", u8"分岐型(Branched)", u8"区分型(Parceled)", u8"アトム型(Atomic)"};
// The lookup compares with these texts, not with the labels, so a changed spelling here makes
// records stored with the old one select entry 0.
constexpr const char* STRUCTURE_VALUES[] = {"Collection", "Mixed",    "Linear",   "Hierarchical",
                                            "Networked",  "Branched", "Parceled", "Atomic"};

constexpr const char8_t* AGGREGATION_LABELS[] = {u8"1-最小レベル", u8"2-データ構造の基本要素",
                                                 u8"3-レベル2の資源の集合", u8"4-粒度の最大レベル"};
// Digits as text, because a stored value is compared as a string: "3" is at position 2 and selects
// entry 3.
constexpr const char* AGGREGATION_VALUES[] = {"1", "2", "3", "4"};

constexpr const char8_t* STATUS_LABELS[] = {u8"ドラフト(Draft)", u8"最終版(Final)", u8"改訂版(Revised)",
                                            u8"入手不可(Unavailable)"};
constexpr const char* STATUS_VALUES[] = {"Draft", "Final", "Revised", "Unavailable"};

// "Unknown" is a real role, entry 3, and differs from entry 0, which means that no role is
// selected.
constexpr const char8_t* ROLE_LABELS[] = {
    u8"製作者(Author)",
    u8"発行者(Publisher)",
    u8"不明(Unknown)",
    u8"発案者(Initiator)",
    u8"完成者(Terminator)",
    u8"検証者(Validator)",
    u8"編集者(Editor)",
    u8"グラフィックデザイナー(Graphical Designer)",
    u8"技術的実装者(Technical Implementer)",
    u8"コンテンツ提供者(Content Provider)",
    u8"技術的検証者(Technical Validator)",
    u8"教育的検証者(Educational Validator)",
    u8"執筆者(Script Writer)",
    u8"教育デザイナー(Instructional Designer)",
};
constexpr const char* ROLE_VALUES[] = {"Author",
                                       "Publisher",
                                       "Unknown",
                                       "Initiator",
                                       "Terminator",
                                       "Validator",
                                       "Editor",
                                       "Graphical Designer",
                                       "Technical Implementer",
                                       "Content Provider",
                                       "Technical Validator",
                                       "Educational Validator",
                                       "Script Writer",
                                       "Instructional Designer"};

// These checks compare lengths only. Two swapped values would still compile and show a wrong
// label.
static_assert(std::size(STRUCTURE_LABELS) == std::size(STRUCTURE_VALUES));
static_assert(std::size(AGGREGATION_LABELS) == std::size(AGGREGATION_VALUES));
static_assert(std::size(STATUS_LABELS) == std::size(STATUS_VALUES));
static_assert(std::size(ROLE_LABELS) == std::size(ROLE_VALUES));

}  // namespace

const LomVocabulary& LomStructureVocabulary() {
    // The spans own nothing; they point at constexpr arrays that live as long as the program.
    // Being static, v is the same object on each call, so callers may keep the reference or
    // compare addresses.
    static const LomVocabulary v{STRUCTURE_LABELS, STRUCTURE_VALUES};
    return v;
}

const LomVocabulary& LomAggregationLevelVocabulary() {
    static const LomVocabulary v{AGGREGATION_LABELS, AGGREGATION_VALUES};
    return v;
}

const LomVocabulary& LomStatusVocabulary() {
    static const LomVocabulary v{STATUS_LABELS, STATUS_VALUES};
    return v;
}

const LomVocabulary& LomRoleVocabulary() {
    static const LomVocabulary v{ROLE_LABELS, ROLE_VALUES};
    return v;
}

int LomVocabularyEntry(const LomVocabulary& vocabulary, std::string_view value) {
    for (std::size_t k = 0; k < vocabulary.values.size(); ++k) {
        // The whole text has to match, and the first match wins. "Revised" is at position 2 of the
        // status values and gives 3.
        if (EqualIgnoringCaseCp932(value, vocabulary.values[k])) return static_cast<int>(k) + 1;
    }
    // An empty value and an unlisted one both end here, so the result alone does not tell them
    // apart.
    return 0;
}

}  // namespace kx
