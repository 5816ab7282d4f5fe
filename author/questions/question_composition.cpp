/*
 * Holds the list logic of a question's composition and its storage, with no window involved. Rows
 * are plain strings: the answer is shown with a mark, which RowOfName adds on the way into the
 * lists and CompositionKindNames removes on the way out. Between the two, the add, delete and move
 * functions edit a vector of rows owned by the caller, taking selections as row indices.
 * ApplyQuestionLayout finally writes the switches to the document and the kinds to the profile.
 */
#include "questions/question_composition.h"

#include <algorithm>
#include <functional>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "text/cp932.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

bool IsSelected(const std::vector<int>& selected, const std::vector<std::string>& rows,
                const std::function<bool(const std::string&)>& test) {
    return std::any_of(selected.begin(), selected.end(), [&](int i) {
        // An index outside the rows counts as not selected, so a stale selection cannot read past
        // the end.
        return i >= 0 && i < static_cast<int>(rows.size()) && test(rows[static_cast<std::size_t>(i)]);
    });
}

/// The row of a kind name: the answer row for the answer's name, else the name.
std::string RowOfName(const std::string& name) {
    return EqualIgnoringCaseCp932(name, ITEM_KIND_NAMES[ITEM_ANSWER]) ? AnswerRowText() : name;
}

}  // namespace

const std::string& AnswerRowText() {
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference.
    static const std::string row = ITEM_KIND_NAMES[ITEM_ANSWER] + "*";
    return row;
}

bool IsAnswerRow(std::string_view row) { return EqualIgnoringCaseCp932(row, AnswerRowText()); }

bool HasAnswerRow(const std::vector<std::string>& rows) {
    return std::any_of(rows.begin(), rows.end(), [](const std::string& row) { return IsAnswerRow(row); });
}

std::vector<std::string> QuestionItemRows(int browser) {
    std::vector<std::string> rows;
    for (const std::string& name : QUESTION_CHILD_KIND_NAMES) {
        // A negative kind means that the browser does not allow the name.
        if (CKXAuthorApp::GetQuestionChildKind(browser, name) >= 0) rows.push_back(RowOfName(name));
    }
    return rows;
}

std::vector<std::string> DefaultCompositionRows(const CKXAuthorApp& app, int browser) {
    std::vector<std::string> rows;
    // The second bound holds even if the stored count is larger, keeping the index below the limit
    // that ApplyQuestionLayout also observes when writing.
    for (int i = 0; i < app.m_nDefaultItemCount && i < CKXAuthorApp::DEFAULT_ITEM_LIMIT; ++i) {
        const int kind = app.m_defaultItemKinds[static_cast<std::size_t>(i)];
        // Tested before the kind is used as an index into ITEM_KIND_NAMES.
        if (!CKXAuthorApp::IsQuestionChildKind(browser, kind)) continue;
        rows.push_back(RowOfName(ITEM_KIND_NAMES[kind]));
    }
    return rows;
}

bool CanAddItems(const std::vector<std::string>& itemRows, const std::vector<int>& selected,
                 const std::vector<std::string>& composition) {
    if (selected.empty()) return false;
    const bool answerSelected =
        IsSelected(selected, itemRows, [](const std::string& row) { return IsAnswerRow(row); });
    // The refusal covers the whole selection: with the answer already in the composition,
    // selecting it together with other rows adds none of them.
    return !(answerSelected && HasAnswerRow(composition));
}

bool AddItems(const std::vector<std::string>& itemRows, const std::vector<int>& selected,
              std::vector<std::string>& composition) {
    // Sorting a copy makes the result independent of the order of selection: {3, 1} appends row 1,
    // then row 3. The single-answer rule is not checked here, so ask CanAddItems first.
    std::vector<int> order = selected;
    std::sort(order.begin(), order.end());
    bool answer = false;
    for (const int i : order) {
        if (i < 0 || i >= static_cast<int>(itemRows.size())) continue;
        const std::string& row = itemRows[static_cast<std::size_t>(i)];
        composition.push_back(row);
        if (IsAnswerRow(row)) answer = true;
    }
    return answer;
}

void DeleteItems(std::vector<int> selected, std::vector<std::string>& composition) {
    // Erasing from the highest index down keeps the remaining indices valid, and dropping repeats
    // stops a second erase from hitting the row that moved up. For rows A B C D, {1, 3, 1} becomes
    // {3, 1} and leaves A C.
    std::sort(selected.begin(), selected.end(), std::greater<>());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    for (const int i : selected) {
        if (i >= 0 && i < static_cast<int>(composition.size())) composition.erase(composition.begin() + i);
    }
}

int MoveItem(std::vector<std::string>& composition, int s, bool up) {
    const int target = up ? s - 1 : s + 1;
    if (s < 0 || target < 0 || target >= static_cast<int>(composition.size())) return s;
    std::swap(composition[static_cast<std::size_t>(s)], composition[static_cast<std::size_t>(target)]);
    return target;
}

CompositionButtons CompositionButtonStates(const std::vector<int>& selected, int rowCount) {
    CompositionButtons buttons;
    buttons.remove = !selected.empty();
    // Moving works on one row, so a multiple selection enables Delete alone. Of 4 rows, selecting
    // row 3 allows Up but not Down.
    if (selected.size() == 1) {
        buttons.up = selected[0] > 0;
        buttons.down = selected[0] < rowCount - 1;
    }
    return buttons;
}

std::vector<std::string> CompositionKindNames(const std::vector<std::string>& rows, int browser) {
    std::vector<std::string> names;
    for (const std::string& row : rows) {
        const std::string name = IsAnswerRow(row) ? ITEM_KIND_NAMES[ITEM_ANSWER] : row;
        if (CKXAuthorApp::GetQuestionChildKind(browser, name) >= 0) names.push_back(name);
    }
    return names;
}

InitialCountCheck CheckInitialCandidateCount(int typed) {
    if (typed > MAX_INITIAL_CANDIDATES) return {MAX_INITIAL_CANDIDATES, true};
    return {std::max(typed, 1), false};
}

QuestionLayoutFlags ReadQuestionLayoutFlags(const CKXAuthorDoc& doc) {
    RootRecord root;
    if (!doc.m_items.empty()) doc.GetRootRecord(doc.m_items.front().RecordIndex, root);
    // Reducing each field to 0 or 1 lets the comparison in ApplyQuestionLayout work on plain
    // switches; a field holding 2 reads as off. Without items, the values come from a freshly
    // constructed RootRecord.
    return {root.SaveAnswerDetails == 1 ? 1 : 0, root.ShowRightWrong == 1 ? 1 : 0,
            root.AllCheckBoxes == 1 ? 1 : 0, root.ClickAreaRectangles == 1 ? 1 : 0};
}

void ApplyQuestionLayout(CKXAuthorDoc& doc, const QuestionLayoutFlags& flags,
                         const std::vector<std::string>& kindNames) {
    CKXAuthorApp& app = *doc.m_pApp;
    if (!doc.m_items.empty() && ReadQuestionLayoutFlags(doc) != flags) {
        const int index = doc.m_items.front().RecordIndex;
        RootRecord root;
        // The whole record is read again so that its other fields survive the write, and it is
        // stored before UpdateOutput so that the preview is made from the new switches.
        doc.GetRootRecord(index, root);
        root.SaveAnswerDetails = flags.saveAnswerDetails;
        root.ShowRightWrong = flags.showCorrectness;
        root.AllCheckBoxes = flags.allCheckBox;
        root.ClickAreaRectangles = flags.clickAnswerRect;
        doc.SetRootRecord(index, root);
        doc.UpdateOutput("", true, false, false, false, false);
    }
    int count = 0;
    for (const std::string& name : kindNames) {
        if (count >= CKXAuthorApp::DEFAULT_ITEM_LIMIT) break;
        const int kind = CKXAuthorApp::GetQuestionChildKind(app.GetTargetBrowser(), name);
        // The counter advances only for a stored kind, so the numbering has no gaps: an allowed, a
        // refused and an allowed name give N0, N1 and a Count of 2. This part runs even when the
        // document has no items.
        if (kind < 0) continue;
        app.WriteProfileIntValue("Default Item", "N" + std::to_string(count), kind);
        ++count;
    }
    // Entries of an earlier, longer list are not deleted; they simply lie beyond Count.
    app.WriteProfileIntValue("Default Item", "Count", count);
    // Brings the application's in-memory list, which DefaultCompositionRows reads, into line with
    // the profile.
    app.LoadDefaultItems();
}

}  // namespace kx
