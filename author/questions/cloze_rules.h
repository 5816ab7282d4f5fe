// The rules of the cloze wizard that need no window: the text and its cut, the ranges marked
// as blanks (cloze items) and their labels, and the candidates of each blank. The wizard's
// data live in the application (CKXAuthorApp::m_strClozeText, m_nClozeItemCount,
// m_bClozeFreeInput, m_clozeItems).
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/app_state_types.h"

namespace kx {

class CKXAuthorApp;

/// The most blanks of one text and the most candidates of one blank.
inline constexpr int MAX_CLOZE_ITEMS = CLOZE_ITEM_LIMIT;
inline constexpr int MAX_CLOZE_CANDIDATES = CLOZE_CANDIDATE_SLOTS;
/// The longest text the wizard takes, in bytes.
inline constexpr std::size_t MAX_CLOZE_TEXT_BYTES = 65535;
/// The bytes a word or candidate can keep: the candidate field of the answer it becomes.
inline constexpr std::size_t CLOZE_FIELD_BYTES = 255;

/// Empties the wizard's data, as every new run of the wizard does.
void ResetClozeData(CKXAuthorApp& app);

/// The bytes of a text file, unchanged, up to its first zero byte, and no more than one byte
/// past MAX_CLOZE_TEXT_BYTES (enough for CutClozeText to see that it is too long); empty when
/// the file is no regular file (a pipe or device is never waited for) or cannot be read.
[[nodiscard]] std::string ReadClozeTextFile(const std::filesystem::path& path);

/// Cuts a text longer than 65,535 bytes to its first 65,535 bytes, less a two-byte character
/// cut in half. True when it was cut: the author is then told ClozeTextTooLongMessage().
bool CutClozeText(std::string& text);
/// "文字列が長過ぎます。(65536 以下)" (CP932).
[[nodiscard]] std::string ClozeTextTooLongMessage();

/// A marked range of the text: first position and the position after it, counted in
/// characters as the edit controls count them.
struct ClozeRange {
    int start = 0;
    int end = 0;
    friend bool operator==(const ClozeRange&, const ClozeRange&) = default;
};

/// The label of a selection: "%d-%d 文字" with start + 1 and end, so characters 3 to 7 read
/// "3-7 文字" (CP932).
[[nodiscard]] std::string ClozeRangeLabel(ClozeRange range);
/// "(%d 項目)" with count; empty for none (CP932).
[[nodiscard]] std::string ClozeItemCountLabel(int count);

/// False when range overlaps one of items: it shares a start or an end with one, or begins or
/// ends inside one, or holds one. Ranges that only touch are free.
[[nodiscard]] bool IsFreeRange(const std::vector<ClozeRange>& items, ClozeRange range);

/// The text of range in the wizard's text.
[[nodiscard]] std::string ClozeRangeText(std::string_view text, ClozeRange range);

/// Adds range as a blank: refused (with the message, CP932) at 20 blanks, when it overlaps one
/// of items (the ranges of the blanks added so far) or when its text holds a line feed.
/// Otherwise the blank is appended to the application's items with its text as word and only
/// candidate (cut to CLOZE_FIELD_BYTES) and the count goes up.
[[nodiscard]] std::optional<std::string> AddClozeItem(CKXAuthorApp& app, const std::vector<ClozeRange>& items,
                                                      ClozeRange range);
/// Removes the blank of range from the application's items.
void RemoveClozeItem(CKXAuthorApp& app, ClozeRange range);
/// Puts the blanks in text order (ascending start).
void SortClozeItems(std::deque<ClozeItem>& items);

/// True when text is the blank's word (letter case ignored): the correct candidate.
[[nodiscard]] bool IsMarkedCandidate(const ClozeItem& item, std::string_view text);
/// The row of candidate k in the candidate list: the text, with "*" in front when it is the
/// word (the mark is only shown, never stored).
[[nodiscard]] std::string ClozeCandidateRow(const ClozeItem& item, int k);
/// Appends text (cut to CLOZE_FIELD_BYTES) as the blank's last candidate; refused with the
/// message (CP932) when the blank has 10 already or holds the same text (letter case counts).
[[nodiscard]] std::optional<std::string> AddClozeCandidate(ClozeItem& item, std::string_view text);
/// Removes candidate s; the later ones move up, the last slot becomes empty. The word's own
/// candidate is never removed.
void DeleteClozeCandidate(ClozeItem& item, int s);
/// Moves candidate s one place up or down; its new index.
int MoveClozeCandidate(ClozeItem& item, int s, bool up);
/// Leaves the word as the only candidate.
void DeleteAllClozeCandidates(ClozeItem& item);

/// The states of the candidate list's Delete, Up, Down and Delete-all buttons for the selected
/// row (-1: none). The word's row cannot be deleted.
struct ClozeCandidateButtons {
    bool remove = false;
    bool up = false;
    bool down = false;
    bool removeAll = false;
    friend bool operator==(const ClozeCandidateButtons&, const ClozeCandidateButtons&) = default;
};
[[nodiscard]] ClozeCandidateButtons ClozeCandidateButtonStates(const ClozeItem& item, int selected);

}  // namespace kx
