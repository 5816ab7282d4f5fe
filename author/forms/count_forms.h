// The property forms of line breaks and horizontal rules: how many the item puts on the page.
#pragma once

#include "document/text_records.h"
#include "forms/chase_focus_form_view.h"

class wxSpinButton;

namespace kx {

class CNumberEdit;

/// The line-break and horizontal-rule forms are twins: the count edit 1018 (two digits) with
/// its spin 1019 (1 to 99); a change stores the count (an empty edit stores 0) and schedules
/// the preview. They leave the format toolbar as it was.
template <ItemKind Kind>
class CCountForm : public CChaseFocusFormView {
public:
    static constexpr int IDC_COUNT = 1018;
    static constexpr int IDC_COUNT_SPIN = 1019;

    CCountForm(wxWindow* parent, CKXAuthorDoc& doc);
    void OnInitialUpdate() override;

    [[nodiscard]] CNumberEdit* CountEdit() const { return m_count; }
    [[nodiscard]] wxSpinButton* CountSpin() const { return m_spin; }

private:
    void OnChangeCount(wxCommandEvent& event);

    CNumberEdit* m_count = nullptr;
    wxSpinButton* m_spin = nullptr;
};

/// The line-break form (dialog 172).
class CLineForm : public CCountForm<ITEM_LINE> {
public:
    static constexpr int IDD = 172;
    using CCountForm::CCountForm;
};

/// The horizontal-rule form (dialog 186).
class CHorizonForm : public CCountForm<ITEM_HORIZON> {
public:
    static constexpr int IDD = 186;
    using CCountForm::CCountForm;
};

}  // namespace kx
