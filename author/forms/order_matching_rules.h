// The rules of the correct orders of an order-choice answer and of the correct combinations of a
// matching answer, as their settings dialogs apply them: what a complete order is, the
// connective's room, and the keys and labels of combinations.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/answer_record.h"

namespace kx {

/// [order][position]: 1-based candidate, 0 for a position without one.
using OrderTable = std::array<std::array<std::int32_t, ORDER_POSITION_SLOTS>, ORDER_ANSWER_SLOTS>;

/// Bytes the connective may hold (its field keeps a terminating zero too).
inline constexpr std::size_t ORDER_CONNECTIVE_MAX_BYTES = 31;

/// The orders as the order dialog starts from them: the record's first OrderAnswerCount orders
/// over its candidates; a stored candidate beyond the candidate count reads as 0.
[[nodiscard]] OrderTable OrdersForEditing(const AnswerRecord& record);

/// The number of correct orders the dialog starts with: the record's, 1 when it is outside 1..10.
[[nodiscard]] int OrderCountForEditing(const AnswerRecord& record);

/// A fault of the orders that keeps the dialog open: its message (CP932) and where to go.
struct OrderProblem {
    std::string message;
    int order = 0;
    int position = 0;
};

/// The first fault of the first count orders over candidateCount positions (an empty position,
/// then a candidate used twice, checked position by position); none when each order places every
/// candidate once.
[[nodiscard]] std::optional<OrderProblem> FindOrderProblem(const OrderTable& orders, int count, int candidateCount);

/// The connective as its field keeps it: at most 31 bytes, cut before a character that would
/// not fit whole.
[[nodiscard]] std::string ConnectiveFieldText(std::string_view cp932);

/// The orders confirmed by the dialog stored into the record: count, the positions of the first
/// count orders over the candidates, connective and layout (0 side by side, 1 one under the
/// other). Other entries keep their values.
void StoreOrders(AnswerRecord& record, int count, const OrderTable& orders, std::string_view connective, int layout);

// ---- Matching ---------------------------------------------------------------------------------------

/// The text of candidate row in group (0-based) of a matching answer.
[[nodiscard]] std::string MatchGroupText(const AnswerRecord& record, int row, int group);

/// The key of a combination: "%02d" of the chosen row of each group.
[[nodiscard]] std::string MakeCombinationKey(const std::vector<int>& chosen);

/// The chosen row of each of groupCount groups read from a key; -1 where the key has no number.
[[nodiscard]] std::vector<int> ParseCombinationKey(std::string_view key, int groupCount);

/// The list text of a combination: "{text}" of each group joined by " - "; a group without a
/// chosen candidate (or one beyond the candidate count) gives "{}".
[[nodiscard]] std::string MakeCombinationLabel(const AnswerRecord& record, const std::vector<int>& chosen);

/// The message that refuses one more combination when count are listed; none while there is room.
[[nodiscard]] std::optional<std::string> CombinationLimitRefusal(int count);

/// The message that keeps the matching dialog open for these labels: none listed, or two alike
/// when letter case is ignored; none when they may be stored.
[[nodiscard]] std::optional<std::string> CombinationsRefusal(const std::vector<std::string>& labels);

/// The combinations confirmed by the dialog stored into the record (at most ten keys; slots
/// beyond keep their bytes).
void StoreCombinations(AnswerRecord& record, const std::vector<std::string>& keys, bool allCombinations);

}  // namespace kx
