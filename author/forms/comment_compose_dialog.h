// The dialog "コメントの構成": the ordered elements (texts, images, links, line breaks) of one
// candidate's comment. Moves and deletes keep each element's strings with it in the answer
// record at once; the element kinds themselves are stored by the comment settings after OK.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxButton;
class wxListBox;

namespace kx {

class CKXAuthorDoc;

class CCommentComposeDlg : public wxDialog {
public:
    static constexpr int IDC_KINDS = 1142;
    static constexpr int IDC_ADD = 1143;
    static constexpr int IDC_DELETE = 1144;
    static constexpr int IDC_DELETE_ALL = 1145;
    static constexpr int IDC_UP = 1146;
    static constexpr int IDC_DOWN = 1147;
    static constexpr int IDC_ELEMENTS = 1148;
    static constexpr int IDC_ADD_WITH_BREAK = 1149;

    /// names: the row's element names (CP932) in order; read back from m_names after OK.
    CCommentComposeDlg(CKXAuthorDoc& doc, int row, std::vector<std::string> names, wxWindow* parent);

    std::vector<std::string> m_names;

    [[nodiscard]] wxListBox* Kinds() const { return m_kinds; }
    [[nodiscard]] wxListBox* Elements() const { return m_elements; }
    [[nodiscard]] wxButton* Button(int id) const;

private:
    void AddSelected(bool withBreak);
    void OnSelChangeKinds();
    void OnSelChangeElements();
    void OnMoveUp();
    void OnMoveDown();
    void OnDelete();
    void OnDeleteAll();
    void OnOK();
    [[nodiscard]] std::vector<std::string> ListedNames() const;

    CKXAuthorDoc* m_pDoc;
    int m_nRow;
    wxListBox* m_kinds = nullptr;
    wxListBox* m_elements = nullptr;
};

}  // namespace kx
