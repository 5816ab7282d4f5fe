// The records that new items receive when no source item is given, and the style they take
// from the application's current format state.
#pragma once

#include <cstdint>
#include <string>

#include "document/answer_record.h"
#include "document/kx_author_app.h"
#include "document/media_records.h"
#include "document/root_record.h"
#include "document/text_records.h"

namespace kx {

/// The fixed beginning of a Web address that a new link offers for completion.
inline const std::string LINK_URL_PRESET = "http://www.";

/// The style fields of new records, converted from the application's format state (command
/// ids become positions in their command tables, -1 when a command is not in its table;
/// flags become 0 or 1).
struct NewRecordStyle {
    std::int32_t LineBreakAfter = 0;
    FontStyle Font;
    std::int32_t Align = 0;
    std::int32_t CharEffect = 0;
    std::int32_t ImageEffect = 0;
};

/// The style that new records get from the current format state of app.
[[nodiscard]] NewRecordStyle CurrentNewRecordStyle(const CKXAuthorApp& app);

// The default record of each kind. The Root record gets its material id and creation time
// when it is appended.
[[nodiscard]] RootRecord MakeNewRootRecord(const CKXAuthorApp& app, const NewRecordStyle& style,
                                           std::uint32_t windowColor);
[[nodiscard]] UnitRecord MakeNewUnitRecord(const NewRecordStyle& style);
[[nodiscard]] QuestionRecord MakeNewQuestionRecord(const NewRecordStyle& style,
                                                   std::int32_t initialPoint);
[[nodiscard]] CommentRecord MakeNewCommentRecord(const NewRecordStyle& style);
[[nodiscard]] SentenceRecord MakeNewSentenceRecord(const NewRecordStyle& style);
/// candidateCount is brought into 1..10; lineBreak is the format state's line-break flag.
[[nodiscard]] AnswerRecord MakeNewAnswerRecord(std::int32_t candidateCount, bool lineBreak);
[[nodiscard]] ImageRecord MakeNewImageRecord(const NewRecordStyle& style);
[[nodiscard]] AnimationRecord MakeNewAnimationRecord(const NewRecordStyle& style);
[[nodiscard]] SoundRecord MakeNewSoundRecord(const NewRecordStyle& style);
/// A hint does not follow the format state.
[[nodiscard]] HintRecord MakeNewHintRecord();
[[nodiscard]] LineRecord MakeNewLineRecord();
[[nodiscard]] HorizonRecord MakeNewHorizonRecord();
[[nodiscard]] HtmlRecord MakeNewHtmlRecord(const NewRecordStyle& style);
[[nodiscard]] LinkRecord MakeNewLinkRecord(const NewRecordStyle& style);
[[nodiscard]] ControlRecord MakeNewControlRecord(const NewRecordStyle& style);
[[nodiscard]] KxaFileRecord MakeNewKxaFileRecord(const NewRecordStyle& style);

}  // namespace kx
