#include "profile/recent_file_merge.h"

#include <algorithm>
#include <string_view>

namespace kx {
namespace {

bool Holds(const std::vector<std::string>& list, const std::string& path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}

}  // namespace

std::vector<std::string> MergeRecentFiles(const std::vector<std::string>& read, const std::vector<std::string>& own,
                                          const std::vector<std::string>& stored, std::size_t count) {
    // The end of the own list that is still in the order it was read is what the program left
    // as it was; what comes before it, it opened or saved.
    std::size_t untouched = own.size();
    std::size_t readBefore = read.size();
    while (untouched > 0) {
        const auto at = std::find(read.rend() - static_cast<std::ptrdiff_t>(readBefore), read.rend(), own[untouched - 1]);
        if (at == read.rend()) break;
        readBefore = static_cast<std::size_t>(read.rend() - at) - 1;
        --untouched;
    }
    std::vector<std::string> merged;
    for (std::size_t i = 0; i < untouched; ++i)
        if (!Holds(merged, own[i])) merged.push_back(own[i]);
    for (const std::string& path : stored) {
        const bool takenOff = Holds(read, path) && !Holds(own, path);
        if (!path.empty() && !takenOff && !Holds(merged, path)) merged.push_back(path);
    }
    if (merged.size() > count) merged.resize(count);
    return merged;
}

namespace {

constexpr std::string_view kSection = "Recent File List";

std::string Entry(std::size_t number) { return "File" + std::to_string(number); }

template <typename Values>
std::vector<std::string> ReadList(const Values& values, std::size_t count) {
    std::vector<std::string> files;
    for (std::size_t i = 1; i <= count; ++i) {
        std::string path = values.GetString(kSection, Entry(i), "");
        if (!path.empty()) files.push_back(std::move(path));
    }
    return files;
}

}  // namespace

std::vector<std::string> StoredRecentFiles(const Profile& profile, std::size_t count) {
    return ReadList(profile, count);
}

std::vector<std::string> StoredRecentFiles(const ProfileValues& values, std::size_t count) {
    return ReadList(values, count);
}

bool StoreRecentFiles(Profile& profile, const std::vector<std::string>& read, const std::vector<std::string>& own,
                      std::size_t count, std::vector<std::string>* stored) {
    // Made again against the list as it stands at the store: another program may store its own
    // until this one holds the lock.
    const bool ok = profile.Update([read, own, count](ProfileValues& values) {
        const std::vector<std::string> merged = MergeRecentFiles(read, own, StoredRecentFiles(values, count), count);
        for (std::size_t i = 1; i <= count; ++i) {
            if (i <= merged.size()) {
                values.WriteString(kSection, Entry(i), merged[i - 1]);
            } else if (values.HasValue(kSection, Entry(i))) {
                // An entry of a longer list before reads as none.
                values.WriteString(kSection, Entry(i), "");
            }
        }
    });
    if (stored != nullptr) *stored = StoredRecentFiles(profile, count);
    return ok;
}

}  // namespace kx
