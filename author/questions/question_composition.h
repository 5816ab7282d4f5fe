// The composition of a question: the two lists of the question composition dialog and of the
// new-document wizard's second page (the kinds a question may hold, and the kinds chosen, in
// order), the default items of new questions in the profile and the four display switches of
// the material that the dialog edits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

class CKXAuthorApp;
class CKXAuthorDoc;

/// The row of the answer: its kind name with "*" appended (CP932). The answer is compulsory
/// and may stand in a composition once.
[[nodiscard]] const std::string& AnswerRowText();
/// True when row is the answer row (compared without regard to letter case).
[[nodiscard]] bool IsAnswerRow(std::string_view row);
/// True when one of rows is the answer row.
[[nodiscard]] bool HasAnswerRow(const std::vector<std::string>& rows);

/// The item list: the twelve question-child kind names that browser allows, in their order,
/// the answer as the answer row.
[[nodiscard]] std::vector<std::string> QuestionItemRows(int browser);
/// The composition of a new question as the application keeps it, restricted to the kinds
/// browser allows: the kind names, the answer as the answer row.
[[nodiscard]] std::vector<std::string> DefaultCompositionRows(const CKXAuthorApp& app, int browser);

/// Whether the Add button may add the selected rows of the item list: some row is selected,
/// and not both the selection and the composition hold the answer row.
[[nodiscard]] bool CanAddItems(const std::vector<std::string>& itemRows, const std::vector<int>& selected,
                               const std::vector<std::string>& composition);
/// Appends the selected rows of the item list to the composition, in list order (rows may
/// repeat). True when an answer row was among them.
bool AddItems(const std::vector<std::string>& itemRows, const std::vector<int>& selected,
              std::vector<std::string>& composition);
/// Removes the selected rows of the composition.
void DeleteItems(std::vector<int> selected, std::vector<std::string>& composition);
/// Moves row s one place up or down; the row's new index (s itself when it cannot move).
int MoveItem(std::vector<std::string>& composition, int s, bool up);

/// The states of the composition's Up, Down and Delete buttons for its selection.
struct CompositionButtons {
    bool up = false;
    bool down = false;
    bool remove = false;
    friend bool operator==(const CompositionButtons&, const CompositionButtons&) = default;
};
[[nodiscard]] CompositionButtons CompositionButtonStates(const std::vector<int>& selected, int rowCount);

/// The kind names of the composition that browser allows, in order, the answer row as the
/// answer's name (解答, without the mark).
[[nodiscard]] std::vector<std::string> CompositionKindNames(const std::vector<std::string>& rows, int browser);

/// The largest initial candidate count of a new answer.
inline constexpr int MAX_INITIAL_CANDIDATES = 10;
/// The check of the initial candidate count when the dialog is confirmed: above 10 the edit is
/// put back to 10 and the dialog stays open (refused); 0 (or less) becomes 1, since an answer
/// without candidates cannot be written (a click answer with no area).
struct InitialCountCheck {
    int value = 1;
    bool refused = false;
};
[[nodiscard]] InitialCountCheck CheckInitialCandidateCount(int typed);

/// The four display switches of the material (1 on, 0 off): answer details saved, right or
/// wrong shown, every choice answer as check boxes, click areas framed.
struct QuestionLayoutFlags {
    std::int32_t saveAnswerDetails = 0;
    std::int32_t showCorrectness = 0;
    std::int32_t allCheckBox = 0;
    std::int32_t clickAnswerRect = 0;
    friend bool operator==(const QuestionLayoutFlags&, const QuestionLayoutFlags&) = default;
};
/// The switches of the material's Root record (1 where the field is 1).
[[nodiscard]] QuestionLayoutFlags ReadQuestionLayoutFlags(const CKXAuthorDoc& doc);

/// The question composition confirmed with OK: when a switch differs from the Root record, all
/// four are stored into it and the preview is rewritten (which marks the document modified);
/// then the kinds of kindNames that the target browser allows become the default items of new
/// questions ("Default Item", "N%d" and "Count") and are read back.
void ApplyQuestionLayout(CKXAuthorDoc& doc, const QuestionLayoutFlags& flags,
                         const std::vector<std::string>& kindNames);

}  // namespace kx
