// The sixteen record stores of a document, one per item kind, in container slot order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <tuple>
#include <utility>

#include "constants/kx_constants.h"
#include "document/answer_record.h"
#include "document/media_records.h"
#include "document/root_record.h"
#include "document/text_records.h"

namespace kx {

/// The kind of each container slot. Slots follow ItemKind but for Sound (slot 8) and Hint,
/// Line and Horizon (slots 9 to 11); the record sections of the document file use this order.
inline constexpr std::int32_t KIND_BY_CONTAINER_SLOT[ITEM_KIND_COUNT] = {
    ITEM_ROOT,  ITEM_UNIT, ITEM_QUESTION, ITEM_COMMENT, ITEM_SENTENCE, ITEM_ANSWER,
    ITEM_IMAGE, ITEM_ANIMATION, ITEM_SOUND, ITEM_HINT, ITEM_LINE,     ITEM_HORIZON,
    ITEM_HTML,  ITEM_LINK, ITEM_CONTROL,  ITEM_KXAFILE};
/// The container slot of each ItemKind.
inline constexpr std::int32_t CONTAINER_SLOT_BY_KIND[ITEM_KIND_COUNT] = {
    0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 8, 12, 13, 14, 15};

/// The item kind a record type belongs to, and whether storing it marks the selected item's
/// question changed (every kind but Root, Unit and KxaFile).
template <class R>
struct RecordKind;
#define KX_RECORD_KIND(R, KIND, MARKS)                      \
    template <>                                             \
    struct RecordKind<R> {                                  \
        static constexpr ItemKind kKind = KIND;             \
        static constexpr bool kMarksQuestion = MARKS;       \
    }
KX_RECORD_KIND(RootRecord, ITEM_ROOT, false);
KX_RECORD_KIND(UnitRecord, ITEM_UNIT, false);
KX_RECORD_KIND(QuestionRecord, ITEM_QUESTION, true);
KX_RECORD_KIND(CommentRecord, ITEM_COMMENT, true);
KX_RECORD_KIND(SentenceRecord, ITEM_SENTENCE, true);
KX_RECORD_KIND(AnswerRecord, ITEM_ANSWER, true);
KX_RECORD_KIND(ImageRecord, ITEM_IMAGE, true);
KX_RECORD_KIND(AnimationRecord, ITEM_ANIMATION, true);
KX_RECORD_KIND(SoundRecord, ITEM_SOUND, true);
KX_RECORD_KIND(HintRecord, ITEM_HINT, true);
KX_RECORD_KIND(LineRecord, ITEM_LINE, true);
KX_RECORD_KIND(HorizonRecord, ITEM_HORIZON, true);
KX_RECORD_KIND(HtmlRecord, ITEM_HTML, true);
KX_RECORD_KIND(LinkRecord, ITEM_LINK, true);
KX_RECORD_KIND(ControlRecord, ITEM_CONTROL, true);
KX_RECORD_KIND(KxaFileRecord, ITEM_KXAFILE, false);
#undef KX_RECORD_KIND

/// The record containers, indexed by container slot: a record is addressed by its position
/// from 0, and a container grows only at its end.
using RecordStoreTuple =
    std::tuple<std::deque<RootRecord>, std::deque<UnitRecord>, std::deque<QuestionRecord>,
               std::deque<CommentRecord>, std::deque<SentenceRecord>, std::deque<AnswerRecord>,
               std::deque<ImageRecord>, std::deque<AnimationRecord>, std::deque<SoundRecord>,
               std::deque<HintRecord>, std::deque<LineRecord>, std::deque<HorizonRecord>,
               std::deque<HtmlRecord>, std::deque<LinkRecord>, std::deque<ControlRecord>,
               std::deque<KxaFileRecord>>;

namespace detail {
template <std::size_t... Slot>
constexpr bool SlotsMatchKinds(std::index_sequence<Slot...>) {
    return ((RecordKind<typename std::tuple_element_t<Slot, RecordStoreTuple>::value_type>::kKind ==
             KIND_BY_CONTAINER_SLOT[Slot]) && ...);
}
}  // namespace detail
static_assert(detail::SlotsMatchKinds(std::make_index_sequence<ITEM_KIND_COUNT>{}),
              "the record containers must stand in container slot order");

/// The sixteen record stores of a document.
class RecordStores {
public:
    /// The container of one record type.
    template <class R>
    [[nodiscard]] std::deque<R>& Of() {
        return std::get<std::deque<R>>(stores_);
    }
    template <class R>
    [[nodiscard]] const std::deque<R>& Of() const {
        return std::get<std::deque<R>>(stores_);
    }
    /// The container of one slot (compile-time slot number).
    template <std::size_t Slot>
    [[nodiscard]] auto& AtSlot() {
        return std::get<Slot>(stores_);
    }

    /// The number of records in the container of an ItemKind; 0 for a kind out of range.
    [[nodiscard]] std::size_t CountOfKind(int kind) const;
    /// Empties all sixteen containers.
    void Clear();

private:
    RecordStoreTuple stores_;
};

}  // namespace kx
