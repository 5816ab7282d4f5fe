#include "profile/profile.h"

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
        ok_ = profile_.WriteString(section, entry, value) && ok_;
    }
    [[nodiscard]] bool Ok() const { return ok_; }

private:
    Profile& profile_;
    bool ok_ = true;
};

}  // namespace

bool Profile::Update(ProfileChange change) {
    DirectValues values(*this);
    change(values);
    return values.Ok();
}

int Profile::GetIntWritingDefault(std::string_view section, std::string_view entry, int defaultValue) {
    if (!HasValue(section, entry)) {
        WriteInt(section, entry, defaultValue);
        return defaultValue;
    }
    return GetInt(section, entry, defaultValue);
}

}  // namespace kx
