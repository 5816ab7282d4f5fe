/*
 * Keeps the find texts in the application's profile, newest first, as a count and one numbered
 * entry per text. Reading bounds the count and fetches that many entries; remembering reads the
 * whole list first, then writes back the entries from the front to the last one affected.
 */
#include "shell/find_history.h"

#include <algorithm>

#include "document/kx_author_app.h"

namespace kx {
namespace {

int StoredCount(CKXAuthorApp& app) {
    return std::clamp(app.GetProfileIntDefault(FIND_REPORT_SECTION, FIND_HISTORY_COUNT, 0), 0, FIND_HISTORY_SIZE);
}

}  // namespace

std::string FindHistoryEntry(int index) { return "K" + std::to_string(index); }

std::vector<std::string> ReadFindHistory(CKXAuthorApp& app) {
    const int count = StoredCount(app);
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        texts.push_back(app.GetProfileStringDefault(FIND_REPORT_SECTION, FindHistoryEntry(k), ""));
    }
    return texts;
}

void RememberFindText(CKXAuthorApp& app, std::string_view text) {
    std::vector<std::string> texts = ReadFindHistory(app);
    const auto found = std::find(texts.begin(), texts.end(), text);
    if (found != texts.end()) {
        // Entries 0 .. f-1 move down by one, the found text goes first; the rest stay.
        std::rotate(texts.begin(), found, found + 1);
        // The rotation leaves the iterator at its old position, so last is where the text stood:
        // "a" in c, b, a, z gives 2, and K0 to K2 are written while K3 keeps z.
        const auto last = static_cast<int>(found - texts.begin());
        for (int k = 0; k <= last; ++k) {
            app.WriteProfileStringValue(FIND_REPORT_SECTION, FindHistoryEntry(k), texts[static_cast<std::size_t>(k)]);
        }
        return;
    }
    const int count = std::min(static_cast<int>(texts.size()) + 1, FIND_HISTORY_SIZE);
    app.WriteProfileIntValue(FIND_REPORT_SECTION, FIND_HISTORY_COUNT, count);
    // With 16 texts stored count stays 16, so K15 takes texts[14] and texts[15] is dropped.
    for (int k = count - 1; k >= 1; --k) {
        app.WriteProfileStringValue(FIND_REPORT_SECTION, FindHistoryEntry(k), texts[static_cast<std::size_t>(k - 1)]);
    }
    app.WriteProfileStringValue(FIND_REPORT_SECTION, FindHistoryEntry(0), text);
}

}  // namespace kx
