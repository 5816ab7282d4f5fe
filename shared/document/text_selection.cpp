#include "document/text_selection.h"

#include <algorithm>

#include "text/cp932.h"

namespace kx {

void SplitTextAtSelection(std::string_view text, int start, int end, std::vector<std::string>* out) {
    if (out == nullptr) return;
    // Every CP932 character is one UTF-16 unit, so units count positions as the controls do.
    const std::u16string units = Utf16FromCp932(text);
    const int size = static_cast<int>(units.size());
    const auto cut = static_cast<std::size_t>(std::clamp(start, 0, size));
    const auto stop = std::max(cut, static_cast<std::size_t>(std::clamp(end, 0, size)));
    const std::u16string_view all(units);
    out->push_back(Cp932FromUtf16(all.substr(0, cut)).text);
    out->push_back(Cp932FromUtf16(all.substr(cut, stop - cut)).text);
    out->push_back(Cp932FromUtf16(all.substr(stop)).text);
}

}  // namespace kx
