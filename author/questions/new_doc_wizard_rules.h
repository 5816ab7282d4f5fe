// The rules of the new-document wizard that need no window: the numbers its edits correct as
// they are typed, the score page's flag, and the Finish step that checks every page and fills
// the application's outline of the new material.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "document/new_doc_outline.h"

namespace kx {

/// The most answer fields a material made by the wizard may have.
inline constexpr int MAX_WIZARD_ANSWERS = 900;
/// The most questions the wizard makes.
inline constexpr int MAX_WIZARD_QUESTIONS = 900;

/// A number edit that corrects itself as it is typed in (the candidate count 1-10, the number
/// of questions 1-900): the text it must show instead, or nothing when the typed text stands.
/// An empty edit counts as 0 and becomes the lowest value.
[[nodiscard]] std::optional<std::string> CorrectTypedNumber(const std::string& text, int lowest, int highest);

/// NewDocOutline::ScoreNotNeeded when the author moves on from the page at index: 1 only when
/// it is the answer page (index 2) with a hyperlink answer and score output.
[[nodiscard]] int ScoreNotNeededOnNext(int index, int answerForm, int outputKind);

/// What the pages hold when Finish is pressed: the composition rows (page 2), the answer form,
/// output kind and candidate count (page 3), the question score, automatic allocation and
/// total score (page 4) and the number of questions (page 5), the edits as typed.
struct NewDocWizardPages {
    std::vector<std::string> composition;
    int answerForm = 0;
    int outputKind = 0;
    std::string candidateCount;
    std::string questionScore;
    bool autoScore = false;
    std::string totalScore;
    std::string questionCount;
};

/// The Finish step: the outline's kinds from the composition (the kinds of the wizard's
/// table; HTML, links and controls are left out), then the answer, score and count fields, each
/// check refusing with its message (CP932) followed by the number of the page to mend, as
/// "問題構成に解答が含まれていません。[2/6]". Fields stored before a refusal keep their new
/// values; BuildPending is not touched. Nothing when the outline is complete.
[[nodiscard]] std::optional<std::string> FinishNewDocOutline(const NewDocWizardPages& pages, NewDocOutline& outline);

}  // namespace kx
