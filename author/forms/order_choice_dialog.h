// The dialog "順番選択の設定": the correct orders of an order-choice answer (which candidate
// stands at each position, up to ten orders), the connective shown between the items and their
// layout. It reads the answer of the document's current item and never writes the document: on
// OK its results are valid and the answer form stores them.
#pragma once

#include <wx/dialog.h>

#include <array>
#include <string>

#include "forms/order_matching_rules.h"

class wxChoice;
class wxComboBox;
class wxRadioButton;
class wxSpinButton;

namespace kx {

class CKXAuthorDoc;
class CNumberEdit;

class COrderChoiceDlg : public wxDialog {
public:
    static constexpr int IDC_ANSWER_COUNT = 1018;
    static constexpr int IDC_ANSWER_COUNT_SPIN = 1019;
    static constexpr int IDC_FIRST_POSITION = 1245;  ///< 1245 .. 1254
    static constexpr int IDC_CONNECTIVE = 1255;
    static constexpr int IDC_VERTICAL = 1256;
    static constexpr int IDC_HORIZONTAL = 1257;
    static constexpr int IDC_ANSWER_LIST = 1258;

    COrderChoiceDlg(CKXAuthorDoc& doc, wxWindow* parent);

    // The results, valid after OK.
    int m_nAnswerCount = 1;
    OrderTable m_order{};
    std::string m_szConnective;  ///< CP932, at most 31 bytes
    int m_nLayout = 0;           ///< 0 side by side, 1 one under the other

    [[nodiscard]] CNumberEdit* AnswerCountEdit() const { return m_editAnswerCount; }
    [[nodiscard]] wxChoice* AnswerList() const { return m_answerList; }
    [[nodiscard]] wxChoice* PositionList(int j) const { return m_positions[static_cast<std::size_t>(j)]; }
    [[nodiscard]] wxComboBox* Connective() const { return m_connective; }

    void SetAnswerCount(int n);
    void ShowAnswerOrder(int k);
    void OnSelChangePosition(int j);

private:
    void OnInitDialog();
    void OnChangeAnswerCount();
    void OnChangeConnective();
    void OnOK();
    void ShowProblemAt(int order, int position);

    CKXAuthorDoc* m_pDoc;
    int m_bInitializing = 1;
    int m_bPuttingBack = 0;
    CNumberEdit* m_editAnswerCount = nullptr;
    wxSpinButton* m_spin = nullptr;
    wxChoice* m_answerList = nullptr;
    std::array<wxChoice*, ORDER_POSITION_SLOTS> m_positions{};
    wxComboBox* m_connective = nullptr;
    wxRadioButton* m_horizontal = nullptr;
    wxRadioButton* m_vertical = nullptr;
};

}  // namespace kx
