// The blanks page and the candidates page of the cloze wizard.
#pragma once

#include <wx/timer.h>

#include <vector>

#include "questions/cloze_rules.h"
#include "questions/wizard_page_dlg.h"

class wxButton;
class wxComboBox;
class wxListBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

namespace kx {

class CKXAuthorApp;

/// Page 3: the text, read-only, in which the author selects the ranges that become blanks; the
/// selection is watched every 250 ms and shown as "3-7 文字". Add makes the selection a blank
/// (at most 20, no overlap, no line break); the blanks are listed in the order they were added,
/// and Delete removes the chosen one. The answer form is chosen here for all blanks.
class CClozeItemPage : public CWizardPageDlg {
public:
    CClozeItemPage(wxWindow* frame, CKXAuthorApp& app);
    ~CClozeItemPage() override;

    void OnPageShown(int index) override;
    /// The watch of the selection (timer IDT_CLOZE_SELECTION).
    void OnTimer();
    void OnAdd();
    void OnDelete();
    void OnCloseUpItems();
    void OnAnswerForm(int form);

    [[nodiscard]] wxTextCtrl* GetTextEdit() const { return m_editText; }
    [[nodiscard]] wxStaticText* GetRangeLabel() const { return m_rangeLabel; }
    [[nodiscard]] wxStaticText* GetCountLabel() const { return m_countLabel; }
    [[nodiscard]] wxButton* GetAddButton() const { return m_add; }
    [[nodiscard]] wxButton* GetDeleteButton() const { return m_delete; }
    [[nodiscard]] wxComboBox* GetItemCombo() const { return m_items; }
    [[nodiscard]] wxRadioButton* GetFormButton(int form) const { return m_form[form]; }

private:
    void UpdateItemCount();

    CKXAuthorApp* m_pApp;
    wxTextCtrl* m_editText = nullptr;
    wxStaticText* m_rangeLabel = nullptr;
    wxStaticText* m_countLabel = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_delete = nullptr;
    wxComboBox* m_items = nullptr;
    wxRadioButton* m_form[2] = {};
    wxTimer m_timer;
    long m_prevStart = -1;
    long m_prevEnd = -1;
    ClozeRange m_current{-1, -1};
    /// The ranges of the blanks, in the order of the combo box.
    std::vector<ClozeRange> m_ranges;
};

/// Page 4 (combo boxes only): the words of the blanks in text order and the candidates of the
/// chosen one, the word marked "*" and never deleted; candidates are added (at most 10, no
/// duplicates), moved, deleted and all deleted. The candidate box empties once its word is
/// added and when another blank is chosen; a word refused stays in it.
class CClozeAnswerPage : public CWizardPageDlg {
public:
    CClozeAnswerPage(wxWindow* frame, CKXAuthorApp& app);

    void OnPageShown(int index) override;
    /// The candidate box: the author types the chosen blank's candidates there.
    [[nodiscard]] wxWindow* StartControl() const override;
    void OnSelChangeCorrect();
    void OnAddCandidate();
    void OnSelChangeCandidate();
    void OnMoveUp();
    void OnMoveDown();
    void OnDeleteCandidate();
    void OnDeleteAllCandidates();
    void OnCandidateTextChanged();

    [[nodiscard]] wxListBox* GetCorrectList() const { return m_correct; }
    [[nodiscard]] wxListBox* GetCandidateList() const { return m_candidates; }
    [[nodiscard]] wxTextCtrl* GetCandidateEdit() const { return m_editCandidate; }
    [[nodiscard]] wxButton* GetButton(int id) const;

private:
    /// The blank chosen in the list of words; null when none.
    ClozeItem* ChosenItem();
    void FillCandidates(int select);
    /// Empties the candidate box (what it held was typed for the blank chosen before) and
    /// disables Add with it.
    void EmptyCandidateBox();

    CKXAuthorApp* m_pApp;
    wxListBox* m_correct = nullptr;
    wxListBox* m_candidates = nullptr;
    wxTextCtrl* m_editCandidate = nullptr;
    wxButton* m_add = nullptr;
    wxButton* m_up = nullptr;
    wxButton* m_down = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_deleteAll = nullptr;
};

}  // namespace kx
