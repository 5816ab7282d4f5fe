#include "profile/profile.h"

namespace kx {

int Profile::GetIntWritingDefault(std::string_view section, std::string_view entry, int defaultValue) {
    if (!HasValue(section, entry)) {
        WriteInt(section, entry, defaultValue);
        return defaultValue;
    }
    return GetInt(section, entry, defaultValue);
}

}  // namespace kx
