// The vocabularies of the LOM dialog's data pages: each list's entries as the dialog shows them
// and the English values they stand for, and the lookup of a stored value.
#pragma once

#include <span>
#include <string_view>

namespace kx {

/// One vocabulary: entry 0 "--- 未選択 ---" (no value), entry k (k >= 1) shows labels[k - 1]
/// (UTF-8) and stands for values[k - 1].
struct LomVocabulary {
    std::span<const char8_t* const> labels;
    std::span<const char* const> values;
};

/// The label of entry 0 (UTF-8).
inline constexpr const char8_t* LOM_NOT_SELECTED = u8"--- 未選択 ---";

[[nodiscard]] const LomVocabulary& LomStructureVocabulary();
[[nodiscard]] const LomVocabulary& LomAggregationLevelVocabulary();
[[nodiscard]] const LomVocabulary& LomStatusVocabulary();
[[nodiscard]] const LomVocabulary& LomRoleVocabulary();

/// The entry that a stored value selects: k + 1 when it equals the k-th value (ASCII case
/// ignored), 0 when it equals none.
[[nodiscard]] int LomVocabularyEntry(const LomVocabulary& vocabulary, std::string_view value);

}  // namespace kx
