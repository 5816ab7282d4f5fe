/*
 * Clamps each move to the page range and updates the button flags; the captions show the
 * zero-based index plus one.
 */
#include "questions/wizard_steps.h"

#include <algorithm>

#include "text/cp932.h"

namespace kx {

void WizardSteps::Next(int width) {
    m_nIndex = std::min(m_nIndex + width, m_nPageCount - 1);
    // With 5 pages, index 2 and width 2 give min(4, 4), the last page.
    if (m_nIndex == m_nPageCount - 1) {
        m_bNext = false;
        m_bFinish = true;
    }
    m_bBack = true;
}

void WizardSteps::Back(int width) {
    m_nIndex = std::max(m_nIndex - width, 0);
    if (m_nIndex == 0) m_bBack = false;
    m_bNext = true;
}

std::string NewDocWizardCaption(int index) {
    return Cp932Literal(u8"新規作成ウィザード - [") + std::to_string(index + 1) + "/6]";
}

std::string ClozeWizardCaption(int index) {
    return Cp932Literal(u8"穴埋め問題ウィザード - [") + std::to_string(index + 1) + "/5]";
}

}  // namespace kx
