// The property form of an indent: its title and, through the format toolbar, the title's style.
#pragma once

#include "forms/chase_focus_form_view.h"

namespace kx {

class CTagEdit;

/// The indent form (dialog 161): the title edit 1003 writes the node's name (255 bytes at
/// most, one undo step of the tree per change); the toolbar formats write the UnitRecord.
class CUnitNameForm : public CChaseFocusFormView {
public:
    static constexpr int IDD = 161;
    static constexpr int IDC_TITLE = 1003;

    CUnitNameForm(wxWindow* parent, CKXAuthorDoc& doc);
    void OnInitialUpdate() override;

    [[nodiscard]] CTagEdit* TitleEdit() const { return m_title; }

private:
    void OnChangeTitle(wxCommandEvent& event);
    bool StoreFormatChange(FormatChange change) override;

    CTagEdit* m_title = nullptr;
};

}  // namespace kx
