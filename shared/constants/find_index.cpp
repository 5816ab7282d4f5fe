/*
 * One template scan serves both look-ups, so they treat duplicates and empty lists alike; texts
 * are compared through the string_view without building a temporary string.
 */
#include "constants/find_index.h"

namespace kx {
namespace {

template <typename Value, typename Key>
int FindFirst(const Value* values, int count, const Key& key) {
    for (int i = 0; i < count; ++i) {
        if (values[i] == key) return i;
    }
    return -1;
}

}  // namespace

int FindIndexInt(const std::int32_t* values, int count, std::int32_t key) {
    return FindFirst(values, count, key);
}

int FindIndexString(const std::string* values, int count, std::string_view key) {
    return FindFirst(values, count, key);
}

}  // namespace kx
