// The page sequence of the two wizards: which page is shown, the state of Back, Next and
// Finish, and the caption with the step counter.
#pragma once

#include <string>

namespace kx {

/// The steps of a wizard of pageCount pages. Back is off on the first page, Next off on the
/// last; Finish is switched on when Next reaches the last page and stays on after that (going
/// Back does not switch it off), so Finish can be pressed on an earlier page too.
class WizardSteps {
public:
    explicit WizardSteps(int pageCount) : m_nPageCount(pageCount) {}

    [[nodiscard]] int Index() const { return m_nIndex; }
    [[nodiscard]] int PageCount() const { return m_nPageCount; }
    [[nodiscard]] bool CanGoBack() const { return m_bBack; }
    [[nodiscard]] bool CanGoNext() const { return m_bNext; }
    [[nodiscard]] bool CanFinish() const { return m_bFinish; }

    /// Moves width pages on (never past the last page).
    void Next(int width);
    /// Moves width pages back (never before the first page).
    void Back(int width);

private:
    int m_nPageCount;
    int m_nIndex = 0;
    bool m_bBack = false;
    bool m_bNext = true;
    bool m_bFinish = false;
};

/// "新規作成ウィザード - [%d/6]" with the page index + 1 (CP932).
[[nodiscard]] std::string NewDocWizardCaption(int index);
/// "穴埋め問題ウィザード - [%d/5]" with the page index + 1 (CP932).
[[nodiscard]] std::string ClozeWizardCaption(int index);

}  // namespace kx
