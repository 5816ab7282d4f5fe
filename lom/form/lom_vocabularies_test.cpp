// The lookup of a stored LOM value in the dialog's vocabularies.
#include "lom_vocabularies.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp932.h"

namespace kx {
namespace {

TEST(LomVocabularies, AStoredValueSelectsItsEntryWhateverItsCase) {
    struct Case {
        const LomVocabulary& vocabulary;
        std::string value;
        int entry;
    };
    // "Linear " gives 0 because the lookup does not trim, and the Japanese part of a label gives 0
    // because only the English values are searched.
    const Case cases[] = {
        {LomStructureVocabulary(), "linear", 3},
        {LomStructureVocabulary(), "LINEAR", 3},
        {LomStructureVocabulary(), "Atomic", 8},
        {LomStructureVocabulary(), "Linear ", 0},
        {LomStructureVocabulary(), "", 0},
        {LomAggregationLevelVocabulary(), "4", 4},
        {LomAggregationLevelVocabulary(), "5", 0},
        {LomStatusVocabulary(), "Final", 2},
        {LomRoleVocabulary(), "Editor", 7},
        {LomRoleVocabulary(), "instructional designer", 14},
        {LomRoleVocabulary(), Cp932Literal(u8"編集者"), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LomVocabularyEntry(c.vocabulary, c.value), c.entry) << c.value;
}

TEST(LomVocabularies, EveryValueHasItsLabel) {
    for (const LomVocabulary* v : {&LomStructureVocabulary(), &LomAggregationLevelVocabulary(),
                                   &LomStatusVocabulary(), &LomRoleVocabulary()}) {
        // ASSERT stops the test on unequal sizes, since the loop below indexes the labels by the
        // number of values.
        ASSERT_EQ(v->labels.size(), v->values.size());
        for (std::size_t k = 0; k < v->values.size(); ++k) {
            const std::string label = reinterpret_cast<const char*>(v->labels[k]);
            // The comparison is by address, which works because the accessor returns the same
            // object each time. Aggregation labels start with their digit and have no value in
            // parentheses.
            if (v != &LomAggregationLevelVocabulary()) {
                // The parentheses make the match exact: "Validator" alone would also be found in
                // the label of "Technical Validator", but "(Validator)" is not.
                EXPECT_NE(label.find(std::string("(") + v->values[k] + ")"), std::string::npos) << label;
            }
        }
    }
}

}  // namespace
}  // namespace kx
