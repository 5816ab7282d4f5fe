/*
 * Supplies the default Update of a profile and joins several pending stores into one. Update hands
 * the change a wrapper that forwards to the profile at once and remembers a failed write.
 * StorePending goes through the stores in order under one shared deadline, then merges what they
 * left into a single report.
 */
#include "profile/profile.h"

#include <algorithm>

namespace kx {
namespace {

/// The values of a profile that keeps no file of its own: its reads and writes as they are.
class DirectValues final : public ProfileValues {
public:
    explicit DirectValues(Profile& profile) : profile_(profile) {}
    bool HasValue(std::string_view section, std::string_view entry) const override {
        return profile_.HasValue(section, entry);
    }
    std::string GetString(std::string_view section, std::string_view entry,
                          std::string_view defaultValue) const override {
        return profile_.GetString(section, entry, defaultValue);
    }
    void WriteString(std::string_view section, std::string_view entry, std::string_view value) override {
        // The write stands before ok_, so an earlier failure does not skip later writes; once
        // false, ok_ stays false.
        ok_ = profile_.WriteString(section, entry, value) && ok_;
    }
    [[nodiscard]] bool Ok() const { return ok_; }

private:
    Profile& profile_;
    bool ok_ = true;
};

}  // namespace

// Nothing is rolled back: when one write of the change fails, the others stay and the result is
// false.
bool Profile::Update(ProfileChange change) {
    DirectValues values(*this);
    change(values);
    return values.Ok();
}

int Profile::GetIntWritingDefault(std::string_view section, std::string_view entry, int defaultValue) {
    if (!HasValue(section, entry)) {
        // A failed write is not reported here; the caller gets the default either way.
        WriteInt(section, entry, defaultValue);
        return defaultValue;
    }
    return GetInt(section, entry, defaultValue);
}

bool PendingStores::WaitingForLock() const {
    return std::any_of(stores_.begin(), stores_.end(), [](const PendingStore* store) { return store->WaitingForLock(); });
}

ProfileUnstored PendingStores::StorePending(std::chrono::milliseconds wait) {
    const auto until = std::chrono::steady_clock::now() + wait;
    std::vector<ProfileUnstored> parts;
    for (PendingStore* store : stores_) {
        const auto now = std::chrono::steady_clock::now();
        // With a wait of 2000 ms, a first store that takes 1500 leaves 500 for the second; past
        // the deadline the rest are still tried, with 0.
        const auto left = until > now ? std::chrono::duration_cast<std::chrono::milliseconds>(until - now)
                                      : std::chrono::milliseconds(0);
        ProfileUnstored part = store->StorePending(left);
        if (!part.settings.empty()) parts.push_back(std::move(part));
    }
    if (parts.empty()) return {};
    // What was told already is told no more: when something else is left, only that is named.
    const bool allTold = std::all_of(parts.begin(), parts.end(), [](const ProfileUnstored& part) { return part.told; });
    ProfileUnstored left;
    std::vector<std::string> kinds;
    for (ProfileUnstored& part : parts) {
        if (part.told && !allTold) continue;
        // The first part kept sets the cause and a later LockHeld replaces it, so Failed and
        // LockHeld give LockHeld in either order.
        if (left.cause == ProfileUnstored::Cause::None || part.cause == ProfileUnstored::Cause::LockHeld) left.cause = part.cause;
        // The parts that get here agree on told: all true, or all false once the told ones are
        // skipped.
        left.told = part.told;
        for (std::string& setting : part.settings) left.settings.push_back(std::move(setting));
        if (part.files.empty()) part.files.emplace_back();  // the program's settings file
        for (std::string& file : part.files) {
            if (std::find(left.files.begin(), left.files.end(), file) == left.files.end()) left.files.push_back(std::move(file));
        }
        kinds.push_back(part.kind);
    }
    // The program's file alone is named as a part names it; settings of several kinds are the
    // program's settings.
    if (left.files == std::vector<std::string>{std::string()}) left.files.clear();
    if (std::all_of(kinds.begin(), kinds.end(), [&](const std::string& kind) { return kind == kinds.front(); })) {
        left.kind = kinds.empty() ? std::string() : kinds.front();
    }
    return left;
}

}  // namespace kx
