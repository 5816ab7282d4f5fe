// The dialog "マッチングの設定": the correct combinations of a matching answer, one candidate
// of each group per combination, at most ten. It reads the answer of the document's current
// item and never writes the document: on OK its results are valid and the answer form stores
// them.
#pragma once

#include <wx/dialog.h>

#include <array>
#include <string>
#include <vector>

#include "document/answer_record.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxStaticText;

namespace kx {

class CKXAuthorDoc;

class CMatchingDlg : public wxDialog {
public:
    static constexpr int IDC_ADD = 3;
    static constexpr int IDC_ALL_COMBINATIONS = 1057;
    static constexpr int IDC_DELETE = 1144;
    static constexpr int IDC_GROUP1 = 1241;  ///< groups 1, 2, 3: 1241, 1242, 1243
    static constexpr int IDC_COMBINATIONS = 1244;

    CMatchingDlg(CKXAuthorDoc& doc, wxWindow* parent);

    // The results, valid after OK.
    std::vector<std::string> m_combinations;  ///< keys in list order
    int m_bAllCombinations = 0;

    [[nodiscard]] wxChoice* GroupList(int g) const { return m_groups[static_cast<std::size_t>(g)]; }
    [[nodiscard]] wxListBox* Combinations() const { return m_list; }
    [[nodiscard]] wxButton* AddButton() const { return m_add; }
    [[nodiscard]] wxButton* DeleteButton() const { return m_delete; }
    [[nodiscard]] wxButton* OkButton() const { return m_ok; }
    [[nodiscard]] wxCheckBox* AllCombinations() const { return m_all; }
    [[nodiscard]] wxStaticText* LimitNote() const { return m_limitNote; }

private:
    void OnInitDialog();
    void AddCombination(const AnswerRecord& record, const std::vector<int>& chosen);
    [[nodiscard]] std::vector<int> ChosenEntries(const AnswerRecord& record) const;
    void OnAdd();
    void OnDelete();
    void OnOK();
    void UpdateAddButton();
    void UpdateDeleteButton();
    void UpdateOkButton();

    CKXAuthorDoc* m_pDoc;
    std::array<wxChoice*, ANSWER_GROUP_SLOTS> m_groups{};
    wxListBox* m_list = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_ok = nullptr;
    wxCheckBox* m_all = nullptr;
    wxStaticText* m_limitNote = nullptr;
};

}  // namespace kx
