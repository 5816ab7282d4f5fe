// The choice of the controls the author always uses, and the command that opens it.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

namespace kx {

class CKXAuthorApp;
class CNotifyCheckListBox;

/// "コントロールの選択" (dialog 260): every control of the catalogue by name, in sorted order,
/// checked when the author enabled it; the caption counts the checked entries and follows
/// every click and key.
class CControlSelectDlg : public wxDialog {
public:
    static constexpr int IDD = 260;
    static constexpr int IDC_CONTROLS = 1283;

    CControlSelectDlg(wxWindow* parent, CKXAuthorApp& app);

    [[nodiscard]] CNotifyCheckListBox* ControlList() const { return m_listControls; }
    /// The names of the checked entries in list order (CP932): the result of OK.
    [[nodiscard]] std::vector<std::string> CheckedNames() const;
    /// The caption "コントロールの選択 - [checked/total]" from the list's checks.
    void ShowCount();

private:
    CNotifyCheckListBox* m_listControls = nullptr;
    /// The name of each list entry as the catalogue spells it, in list order.
    std::vector<std::string> m_names;
};

/// Command 32873: runs the dialog; on OK the checked names become the enabled controls (the
/// settings and the offered control list follow). Cancel changes nothing.
void OnOptionsSelectControls(wxWindow* parent, CKXAuthorApp& app);

}  // namespace kx
