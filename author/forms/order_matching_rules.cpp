#include "forms/order_matching_rules.h"

#include <algorithm>
#include <cstdio>

#include "text/cp932.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

std::string Message(const char8_t* format, int number) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, Cp932Literal(format).c_str(), number);
    return buffer;
}

}  // namespace

OrderTable OrdersForEditing(const AnswerRecord& record) {
    OrderTable orders{};
    const int candidates = std::clamp(record.CandidateCount, 0, ORDER_POSITION_SLOTS);
    const int count = std::clamp(record.OrderAnswerCount, 0, ORDER_ANSWER_SLOTS);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(candidates); ++j) {
            const std::int32_t value = record.OrderPositions[i][j];
            orders[i][j] = value > candidates || value < 0 ? 0 : value;
        }
    }
    return orders;
}

int OrderCountForEditing(const AnswerRecord& record) {
    return record.OrderAnswerCount >= 1 && record.OrderAnswerCount <= ORDER_ANSWER_SLOTS ? record.OrderAnswerCount : 1;
}

std::optional<OrderProblem> FindOrderProblem(const OrderTable& orders, int count, int candidateCount) {
    count = std::clamp(count, 0, ORDER_ANSWER_SLOTS);
    candidateCount = std::clamp(candidateCount, 0, ORDER_POSITION_SLOTS);
    for (int i = 0; i < count; ++i) {
        std::array<int, ORDER_POSITION_SLOTS + 1> used{};
        for (int j = 0; j < candidateCount; ++j) {
            const std::int32_t value = orders[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            if (value <= 0 || value > candidateCount) {
                return OrderProblem{Message(u8"正解その%dに順番を指定していない項目があります。", i + 1), i, j};
            }
            if (++used[static_cast<std::size_t>(value)] > 1) {
                return OrderProblem{Message(u8"正解その%dに同じ番号を指定している項目があります。", i + 1), i, j};
            }
        }
    }
    return std::nullopt;
}

std::string ConnectiveFieldText(std::string_view cp932) { return CutCp932(cp932, ORDER_CONNECTIVE_MAX_BYTES); }

void StoreOrders(AnswerRecord& record, int count, const OrderTable& orders, std::string_view connective, int layout) {
    count = std::clamp(count, 1, ORDER_ANSWER_SLOTS);
    const int candidates = std::clamp(record.CandidateCount, 0, ORDER_POSITION_SLOTS);
    record.OrderAnswerCount = count;
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(candidates); ++j) record.OrderPositions[i][j] = orders[i][j];
    }
    record.OrderConnective = ConnectiveFieldText(connective);
    record.OrderVertical = layout != 0 ? 1 : 0;
}

// ---- Matching ---------------------------------------------------------------------------------------

std::string MatchGroupText(const AnswerRecord& record, int row, int group) {
    if (row < 0 || row >= ANSWER_CANDIDATE_SLOTS || group < 0 || group >= ANSWER_GROUP_SLOTS) return {};
    return record.CandidateText[static_cast<std::size_t>(row)][static_cast<std::size_t>(group)].str();
}

std::string MakeCombinationKey(const std::vector<int>& chosen) {
    std::string key;
    for (const int row : chosen) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%02d", std::clamp(row, 0, 99));
        key += buffer;
    }
    return key;
}

std::vector<int> ParseCombinationKey(std::string_view key, int groupCount) {
    std::vector<int> chosen;
    for (int g = 0; g < groupCount; ++g) {
        const std::size_t at = static_cast<std::size_t>(2 * g);
        int value = -1;
        if (at + 2 <= key.size()) {
            const char a = key[at];
            const char b = key[at + 1];
            if (a >= '0' && a <= '9' && b >= '0' && b <= '9') value = (a - '0') * 10 + (b - '0');
        }
        chosen.push_back(value);
    }
    return chosen;
}

std::string MakeCombinationLabel(const AnswerRecord& record, const std::vector<int>& chosen) {
    std::string label;
    for (std::size_t g = 0; g < chosen.size(); ++g) {
        if (g > 0) label += " - ";
        const int row = chosen[g];
        label += "{";
        if (row >= 0 && row < record.CandidateCount) label += MatchGroupText(record, row, static_cast<int>(g));
        label += "}";
    }
    return label;
}

std::optional<std::string> CombinationLimitRefusal(int count) {
    if (count < MATCH_COMBO_SLOTS) return std::nullopt;
    return Message(u8"正解の組合せは%d個まで設定できます。", MATCH_COMBO_SLOTS);
}

std::optional<std::string> CombinationsRefusal(const std::vector<std::string>& labels) {
    if (labels.empty()) return Cp932Literal(u8"正解の組合せが設定できていません。");
    std::vector<std::string> folded;
    for (const std::string& label : labels) folded.push_back(LowerAsciiCp932(label));
    for (std::size_t i = 0; i < folded.size(); ++i) {
        if (std::find(folded.begin(), folded.begin() + static_cast<std::ptrdiff_t>(i), folded[i]) !=
            folded.begin() + static_cast<std::ptrdiff_t>(i)) {
            return Cp932Literal(u8"同じ正解の組合せがあります。");
        }
    }
    return std::nullopt;
}

void StoreCombinations(AnswerRecord& record, const std::vector<std::string>& keys, bool allCombinations) {
    const std::size_t count = std::min<std::size_t>(keys.size(), MATCH_COMBO_SLOTS);
    record.MatchComboCount = static_cast<std::int32_t>(count);
    for (std::size_t k = 0; k < count; ++k) record.MatchCombos[k] = keys[k];
    record.MatchAllCombos = allCombinations ? 1 : 0;
}

}  // namespace kx
