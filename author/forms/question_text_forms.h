// The property forms of a question's explanation and question text: the text, its style and
// character effect through the format toolbar, and the vertical-writing box.
#pragma once

#include <vector>

#include "document/text_records.h"
#include "forms/chase_focus_form_view.h"

class wxCheckBox;
class wxSpinButton;
class wxStaticText;

namespace kx {

class CNumberEdit;
class CTagEdit;

/// The explanation and question-text forms are twins on their own record: the text edit 1005
/// (65535 bytes at most, preview 500 ms after the last edit), the vertical-writing check box
/// 1344 with its spacing (0-99), width and height (0-999) edits, stored with an immediate
/// preview, and the toolbar's heading, size, alignment, line break and character effect. With a
/// target browser other than Internet Explorer the vertical-writing group is hidden.
template <ItemKind Kind>
class CTextBodyForm : public CChaseFocusFormView {
public:
    using Record = TextBodyRecord<Kind>;
    static constexpr int IDC_TEXT = 1005;
    static constexpr int IDC_VERTICAL = 1344;
    static constexpr int IDC_SPACING = 1345;
    static constexpr int IDC_SPACING_SPIN = 1346;
    static constexpr int IDC_WIDTH = 1045;
    static constexpr int IDC_WIDTH_SPIN = 1046;
    static constexpr int IDC_HEIGHT = 1020;
    static constexpr int IDC_HEIGHT_SPIN = 1021;

    CTextBodyForm(wxWindow* parent, CKXAuthorDoc& doc);
    void OnInitialUpdate() override;
    void OnEditFormatted(wxWindow* edit) override;

    [[nodiscard]] CTagEdit* TextEdit() const { return m_text; }
    [[nodiscard]] wxCheckBox* VerticalCheck() const { return m_vertical; }
    [[nodiscard]] CNumberEdit* SpacingEdit() const { return m_spacing; }
    [[nodiscard]] CNumberEdit* WidthEdit() const { return m_width; }
    [[nodiscard]] CNumberEdit* HeightEdit() const { return m_height; }

private:
    void OnChangeText(wxCommandEvent& event);
    void OnVerticalClicked(wxCommandEvent& event);
    void OnChangeNumber(wxCommandEvent& event);
    bool StoreFormatChange(FormatChange change) override;
    void EnableVerticalControls(bool enable);
    void GetRecord(Record& out) const;
    void SetRecord(const Record& record);
    /// One of the vertical-writing number edits with its spin and labels, as a row.
    CNumberEdit* AddNumberRow(wxSizer* rows, int editId, int spinId, const wxString& label, const wxString& unit,
                              int maximum);

    CTagEdit* m_text = nullptr;
    wxCheckBox* m_vertical = nullptr;
    CNumberEdit* m_spacing = nullptr;
    CNumberEdit* m_width = nullptr;
    CNumberEdit* m_height = nullptr;
    wxSizer* m_verticalGroup = nullptr;
    std::vector<wxWindow*> m_verticalControls;  ///< the edits and spins enabled with the box
};

/// The explanation form (dialog 163).
class CQuestionCommentForm : public CTextBodyForm<ITEM_COMMENT> {
public:
    static constexpr int IDD = 163;
    using CTextBodyForm::CTextBodyForm;
};

/// The question-text form (dialog 165).
class CQuestionSentenceForm : public CTextBodyForm<ITEM_SENTENCE> {
public:
    static constexpr int IDD = 165;
    using CTextBodyForm::CTextBodyForm;
};

}  // namespace kx
