// The dialog of the material's own texts (the file properties).
#pragma once

#include <wx/dialog.h>

#include <array>
#include <string>

#include "publish/file_properties.h"

class wxTextCtrl;

namespace kx {

/// Dialog 200 "ファイルのプロパティ": the six texts of the material in their edits, each with
/// a button that puts its default back, and the counts of the items. OK hands the texts back as
/// they are; nothing is checked.
class CFilePropertiesDlg : public wxDialog {
public:
    static constexpr int IDD = 200;
    /// The edits of the texts by index 0 to 5, and their default buttons.
    static constexpr int TEXT_EDITS[MATERIAL_TEXT_COUNT] = {1171, 1172, 1173, 1177, 1179, 1181};
    static constexpr int DEFAULT_BUTTONS[MATERIAL_TEXT_COUNT] = {1174, 1175, 1176, 1178, 1180, 1182};
    static constexpr int IDC_ITEM_COUNTS = 1319;

    explicit CFilePropertiesDlg(wxWindow* parent);

    void SetInitialTexts(const MaterialTexts& texts);
    void SetItemCounts(const std::array<std::string, FILE_PROPERTIES_COUNT_LINES>& lines);
    /// The texts of the edits (CP932), read after OK.
    [[nodiscard]] MaterialTexts GetTexts() const;

    [[nodiscard]] wxTextCtrl* TextEdit(int index) const { return m_edits[static_cast<std::size_t>(index)]; }
    [[nodiscard]] wxTextCtrl* CountsEdit() const { return m_counts; }

private:
    std::array<wxTextCtrl*, MATERIAL_TEXT_COUNT> m_edits{};
    wxTextCtrl* m_counts = nullptr;
};

/// Command 32846: the dialog on the document's texts and counts; OK stores the texts.
void OnFileProperties(CKXAuthorDoc& doc, wxWindow* parent);

}  // namespace kx
