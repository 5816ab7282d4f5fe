/*
 * Holds the data changes behind the cloze wizard: a text is read and cut, ranges of it become
 * blanks in the application's items, and each blank's candidates are added, moved and deleted. A
 * refused add comes back as a message, and an empty optional means that the change was made. The
 * ranges live both in the caller's list, which new ranges are checked against, and in the
 * application's items, so the caller must bring its own list up to date after an add or a removal.
 */
#include "questions/cloze_rules.h"

#include <algorithm>

#include "document/kx_author_app.h"
#include "document/text_selection.h"
#include "forms/form_rules.h"
#include "path/regular_file.h"
#include "text/cp932.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

// Bounds the stored count so that it can limit indexes into the candidate slots: 12 reads as 10,
// and -1 as 0.
int CandidateCount(const ClozeItem& item) { return std::clamp(item.CandidateCount, 0, MAX_CLOZE_CANDIDATES); }

}  // namespace

void ResetClozeData(CKXAuthorApp& app) {
    app.m_strClozeText.clear();
    app.m_nClozeItemCount = 0;
    app.m_bClozeFreeInput = 0;
    app.m_clozeItems.clear();
}

std::string ReadClozeTextFile(const std::filesystem::path& path) {
    // One byte past the limit tells a text that is too long from one that just fits.
    std::optional<std::string> bytes = ReadRegularFile(path, MAX_CLOZE_TEXT_BYTES + 1);
    if (!bytes) return {};
    std::string text = std::move(*bytes);
    const std::size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

bool CutClozeText(std::string& text) {
    // The limit passed is one more than the bytes kept: 65,535 bytes pass, 70,000 are cut to
    // 65,535. Without a cut, text stays untouched.
    std::optional<std::string> cut = CutTooLongText(text, MAX_CLOZE_TEXT_BYTES + 1);
    if (!cut) return false;
    text = std::move(*cut);
    return true;
}

std::string ClozeTextTooLongMessage() { return TooLongTextMessage(MAX_CLOZE_TEXT_BYTES + 1); }

std::string ClozeRangeLabel(ClozeRange range) {
    // end is already one past the last character, so only start needs the 1 added.
    return std::to_string(range.start + 1) + "-" + std::to_string(range.end) + Cp932Literal(u8" 文字");
}

std::string ClozeItemCountLabel(int count) {
    if (count <= 0) return {};
    return "(" + std::to_string(count) + Cp932Literal(u8" 項目)");
}

bool IsFreeRange(const std::vector<ClozeRange>& items, ClozeRange range) {
    const int s = range.start;
    const int e = range.end;
    // The inner comparisons are strict, so a shared start or end needs its own test. Against {10,
    // 20}, {5, 12} ends inside and {5, 25} holds it, while {20, 30} passes because 20 < 20 is
    // false.
    return std::none_of(items.begin(), items.end(), [&](const ClozeRange& item) {
        return s == item.start || e == item.end || (item.start < s && s < item.end) ||
               (item.start < e && e < item.end) || (s < item.start && item.end < e);
    });
}

std::string ClozeRangeText(std::string_view text, ClozeRange range) {
    std::vector<std::string> parts;
    SplitTextAtSelection(text, range.start, range.end, &parts);
    return parts.size() == 3 ? parts[1] : std::string();
}

std::optional<std::string> AddClozeItem(CKXAuthorApp& app, const std::vector<ClozeRange>& items, ClozeRange range) {
    if (static_cast<int>(items.size()) >= MAX_CLOZE_ITEMS) {
        return Cp932Literal(u8"穴埋め項目に設定できる数は") + std::to_string(MAX_CLOZE_ITEMS) + Cp932Literal(u8"個までです。");
    }
    if (!IsFreeRange(items, range)) return Cp932Literal(u8"既に追加した穴埋め項目と重複しています。");
    const std::string word = ClozeRangeText(app.m_strClozeText, range);
    // Tested before the word is cut, so a line feed past byte 255 is refused too.
    if (word.find('\n') != std::string::npos) return Cp932Literal(u8"改行が含まれています。");

    ClozeItem item;
    item.CandidateCount = 1;
    item.Start = range.start;
    item.End = range.end;
    item.Word = CutCp932(word, CLOZE_FIELD_BYTES);
    // Copied from the cut word, not the full text, so that IsMarkedCandidate recognises it.
    item.Candidates[0] = item.Word;
    app.m_clozeItems.push_back(std::move(item));
    app.m_nClozeItemCount = static_cast<std::int32_t>(app.m_clozeItems.size());
    return std::nullopt;
}

void RemoveClozeItem(CKXAuthorApp& app, ClozeRange range) {
    // Matched by range, not by index, because SortClozeItems can leave the items in another order
    // than the caller's list.
    std::erase_if(app.m_clozeItems,
                  [&](const ClozeItem& item) { return item.Start == range.start && item.End == range.end; });
    app.m_nClozeItemCount = static_cast<std::int32_t>(app.m_clozeItems.size());
}

void SortClozeItems(std::deque<ClozeItem>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const ClozeItem& a, const ClozeItem& b) { return a.Start < b.Start; });
}

bool IsMarkedCandidate(const ClozeItem& item, std::string_view text) { return EqualIgnoringCaseCp932(text, item.Word); }

std::string ClozeCandidateRow(const ClozeItem& item, int k) {
    if (k < 0 || k >= MAX_CLOZE_CANDIDATES) return {};
    const std::string& text = item.Candidates[static_cast<std::size_t>(k)];
    return IsMarkedCandidate(item, text) ? "*" + text : text;
}

std::optional<std::string> AddClozeCandidate(ClozeItem& item, std::string_view text) {
    const int count = CandidateCount(item);
    if (count >= MAX_CLOZE_CANDIDATES) {
        return Cp932Literal(u8"解答候補に設定できる数は") + std::to_string(MAX_CLOZE_CANDIDATES) + Cp932Literal(u8"個までです。");
    }
    // Cut before the comparison, so two long texts that differ only past the cut count as
    // duplicates.
    const std::string candidate = CutCp932(text, CLOZE_FIELD_BYTES);
    for (int k = 0; k < count; ++k) {
        if (item.Candidates[static_cast<std::size_t>(k)] == candidate) {
            return Cp932Literal(u8"既に追加した解答候補と重複しています。");
        }
    }
    item.Candidates[static_cast<std::size_t>(count)] = candidate;
    item.CandidateCount = count + 1;
    return std::nullopt;
}

void DeleteClozeCandidate(ClozeItem& item, int s) {
    const int count = CandidateCount(item);
    if (s < 0 || s >= count || IsMarkedCandidate(item, item.Candidates[static_cast<std::size_t>(s)])) return;
    auto& slots = item.Candidates;
    // Every later slot shifts down, empty ones included. When s is the last slot nothing shifts,
    // and the clear below does the deletion.
    std::move(slots.begin() + s + 1, slots.end(), slots.begin() + s);
    slots.back().clear();
    item.CandidateCount = count - 1;
}

int MoveClozeCandidate(ClozeItem& item, int s, bool up) {
    const int target = up ? s - 1 : s + 1;
    // A move past either end swaps nothing and returns s, so the result is still the candidate's
    // row.
    if (s < 0 || target < 0 || s >= CandidateCount(item) || target >= CandidateCount(item)) return s;
    std::swap(item.Candidates[static_cast<std::size_t>(s)], item.Candidates[static_cast<std::size_t>(target)]);
    return target;
}

void DeleteAllClozeCandidates(ClozeItem& item) {
    for (std::string& candidate : item.Candidates) candidate.clear();
    // The word returns to the first slot even if it had been moved down, and spellings of it in
    // another case are gone.
    item.Candidates[0] = item.Word;
    item.CandidateCount = 1;
}

ClozeCandidateButtons ClozeCandidateButtonStates(const ClozeItem& item, int selected) {
    const int rows = CandidateCount(item);
    const bool valid = selected >= 0 && selected < rows;
    ClozeCandidateButtons buttons;
    buttons.remove = valid && !IsMarkedCandidate(item, item.Candidates[static_cast<std::size_t>(selected)]);
    buttons.up = rows > 1 && valid && selected > 0;
    buttons.down = rows > 1 && valid && selected < rows - 1;
    buttons.removeAll = rows > 1;
    return buttons;
}

}  // namespace kx
