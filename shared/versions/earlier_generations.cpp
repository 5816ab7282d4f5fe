// The table of reader generations by version range, and the choice of a reader for opening a
// document, importing a parts file and merging a database page.
#include "versions/earlier_versions.h"

#include <array>

#include "versions/earlier_generations.h"

namespace kx {
namespace {

/// Ordered by first version. The generations before 212 merge no database page (`merges`
/// false); those before 205 are read in one operation and have no body reader.
constexpr std::array kGenerations = {
    EarlierGeneration{107, 199, &LoadVersion107, nullptr, false},
    EarlierGeneration{200, 203, &LoadVersion200, nullptr, false},
    EarlierGeneration{204, 204, &LoadVersion204, nullptr, false},
    EarlierGeneration{205, 209, &LoadVersion205, &ReadDocument205, false},
    EarlierGeneration{210, 210, &LoadVersion210, &ReadDocument210, false},
    EarlierGeneration{211, 211, &LoadVersion211, &ReadDocument211, false},
    EarlierGeneration{212, 251, &LoadVersion212, &ReadDocument212, true},
    EarlierGeneration{252, 252, &LoadVersion252, &ReadDocument252, true},
    EarlierGeneration{300, 301, &LoadVersion300, &ReadDocument300, true},
    EarlierGeneration{302, 304, &LoadVersion302, &ReadDocument302, true},
    EarlierGeneration{305, 309, &LoadVersion305, &ReadDocument305, true},
};

/// Parts files of every version below this one are read with the body reader of generation
/// 205, whatever their own generation.
constexpr std::int32_t kFirstPartsVersionWithOwnReader = 252;
constexpr std::int32_t kPartsReaderOfOlderVersions = 205;

}  // namespace

const EarlierGeneration* FindEarlierGeneration(std::int32_t version) {
    for (const EarlierGeneration& generation : kGenerations) {
        if (version >= generation.firstVersion && version <= generation.lastVersion) {
            return &generation;
        }
    }
    return nullptr;
}

bool LoadEarlierVersion(CKXAuthorDoc& doc, Archive& ar, std::int32_t version) {
    const EarlierGeneration* generation = FindEarlierGeneration(version);
    if (generation == nullptr) return false;
    generation->load(doc, ar);
    return true;
}

EarlierBodyReader EarlierPartsReader(std::int32_t version) {
    if (version < DOC_VERSION_MIN) return nullptr;
    if (version < kFirstPartsVersionWithOwnReader) {
        const EarlierGeneration* older = FindEarlierGeneration(kPartsReaderOfOlderVersions);
        return older != nullptr ? older->body : nullptr;
    }
    const EarlierGeneration* generation = FindEarlierGeneration(version);
    if (generation == nullptr || generation->firstVersion != version) return nullptr;
    return generation->body;
}

EarlierBodyReader EarlierPageReader(std::int32_t version) {
    const EarlierGeneration* generation = FindEarlierGeneration(version);
    if (generation == nullptr || !generation->merges || generation->firstVersion != version) {
        return nullptr;
    }
    return generation->body;
}

}  // namespace kx
