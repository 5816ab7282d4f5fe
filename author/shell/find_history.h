// The texts the find string dialog remembers: the last 16 texts searched for, kept in the
// profile section "Find Report" with the newest first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kx {

class CKXAuthorApp;

/// The profile section of the find dialogs: the remembered texts and the results window's place
/// ("Left", "Top").
inline const std::string FIND_REPORT_SECTION = "Find Report";
/// The number of remembered texts ("Count", 0 to FIND_HISTORY_SIZE); the texts are "K0" (the
/// newest) to "K15".
inline const std::string FIND_HISTORY_COUNT = "Count";
inline constexpr int FIND_HISTORY_SIZE = 16;

/// The name of remembered text `index`: "K0" .. "K15".
[[nodiscard]] std::string FindHistoryEntry(int index);

/// The remembered texts, the newest first (a stored count beyond 0 .. 16 is taken as the
/// nearest bound).
[[nodiscard]] std::vector<std::string> ReadFindHistory(CKXAuthorApp& app);

/// Remembers text as the newest: a text already remembered (bytes compared exactly, so case
/// matters) moves to the front and the texts newer than it move down by one, the count
/// unchanged; a new text goes in front of all, the oldest dropped when 16 are remembered.
void RememberFindText(CKXAuthorApp& app, std::string_view text);

}  // namespace kx
